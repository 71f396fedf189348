// The code picker: lists a reference-code table, Code and Description, opens at the first code at or after
// what the box holds, jumps by a typed character, and writes the chosen code into the box.
#pragma once

#include "widgets/KeyedPickList.h"

class QLineEdit;

namespace widgets {

class frmCodeList : public KeyedPickList
{
    Q_OBJECT
public:
    frmCodeList();

    // The statement over the table the list shows; only those of codeListSql() run.
    QString CodeListSQL;

    // What a code button does: PickTarget becomes the box, CodeListSQL the statement over the table (one
    // of codeListTables()), and the picker opens under the box, modeless from a child window of the main
    // window, else modally (returning once it closed).
    static void open(QLineEdit *box, const QString &table, PickAdjust adjust = PickAdjust::None);

    // The first row whose code is at or after the text, apostrophes read as blanks and an empty text as
    // one blank; the first row when none is (also for an empty list).
    static int startRow(const platform::db::Recordset &rows, const QString &boxText);

protected:
    bool Form_Load() override;
    void Form_Activate() override;
    bool gridKey(QKeyEvent *event) override;
};

} // namespace widgets
