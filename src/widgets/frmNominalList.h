// The nominal account picker: lists the accounts of a code range (optionally bank accounts only, optionally
// closed ones too), opens at the first code at or after what the box holds, jumps by a typed character, and
// writes the chosen code into the box. Every box that takes a nominal or bank code opens it through open().
#pragma once

#include "widgets/KeyedPickList.h"

class QLineEdit;

namespace widgets {

// What the picker lists: codes from..to (inclusive, as text); bank accounts only; closed accounts too.
struct NominalListLimits
{
    QString from;
    QString to;
    bool banksOnly = false;
    bool includeClosed = false;
};

class frmNominalList : public KeyedPickList
{
    Q_OBJECT
public:
    frmNominalList();

    // Set by open() before the list loads; every opening sets all of them again.
    QString NomListFrom;
    QString NomListTo;
    bool BanksOnly = false;
    bool IncludeClosed = false;

    // What a nominal list button does: PickTarget becomes the box, the limits those given, and the picker
    // opens under the box, modeless from a child window of the main window, else modally (returning once
    // it closed).
    static void open(QLineEdit *box, const NominalListLimits &limits, PickAdjust adjust = PickAdjust::None);

    // The statement and its values for the limits.
    static QString listSql(const NominalListLimits &limits);
    static platform::db::Params listParams(const NominalListLimits &limits);

protected:
    bool Form_Load() override;
    void Form_Activate() override;
};

} // namespace widgets
