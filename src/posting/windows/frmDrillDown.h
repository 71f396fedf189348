// The pop-up over a record window's transaction list that shows every account one transaction touched:
// its matters (or their time ledgers), its supplier and its nominal accounts, each with its side. It only
// reads, and goes as soon as it loses the focus or the mouse moves over its own surface.
#pragma once

#include "platform/ui/Form.h"

#include <QString>

class QLabel;

namespace platform::db {
class Connection;
}

namespace posting {

// The accounts of transaction `number` with their sides, each account and side once ("N/A" without lines).
// Read on DataConnection. The transaction tools use the supplier text too.
QString List_Matter_Lines(qint32 number);
QString List_Time_Lines(qint32 number);
QString List_Supplier_Lines(qint32 number);

class frmDrillDown : public platform::ui::Form
{
    Q_OBJECT
public:
    frmDrillDown();

    // What a record window does on a click on a list line: nothing when the line's number column is not a
    // number; else the drill-down of that transaction, its top left at `at` (global), as a pop-up of the
    // opener's window. True when it opened.
    static bool open(QWidget *opener, const QString &numberText, const QString &date, const QString &reference,
                     const QString &details, const QString &type, const QPoint &at);

    // Set before the window loads.
    qint32 TransNumber = 0;
    QString TranDate;
    QString TranRef;
    QString TranDetails;
    QString TranType;

    // The nominal accounts and sides; without nominal lines "Transaction from prior financial year" for a
    // number before the current year's first, else "None".
    QString List_Nominal_Lines(qint32 number);

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8;
    QLabel *labTransNumber, *labDate, *labReference, *labDetails, *labMatters, *labSupplier, *labNominal,
        *labType;

protected:
    bool Form_Load() override;
    void Form_Unload() override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
};

} // namespace posting
