/*
 * Fills a picker with a matter's bills and writes the chosen number back to the box it was opened
 * for. Opening sets the two target boxes; Form_Load then queries by the matter box, binds the rows
 * and moves to the one startRow finds. choose copies the number and unloads the picker, and
 * Form_Unload returns the focus to the bill box.
 */
#include "clients/windows/frmBillList.h"

#include "common/Globals.h"
#include "platform/runtime/Format.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace clients {

using platform::db::Recordset;

BillPickList::BillPickList(int widthTwips, bool outstandingOnly)
    : ClientsPickList(widthTwips, 2460, QRect(15, 15, 5160, 2415), false), m_outstandingOnly(outstandingOnly)
{
}

// Rows are in date order, so the first match need not be the closest number: with "120" in the box
// and bills 118, 125, 121, it returns row 1, bill 125.
int BillPickList::startRow(const Recordset &rows, const QString &boxText)
{
    bool whole = false;
    const int wanted = boxText.trimmed().toInt(&whole);
    const int from = whole ? wanted : 1;
    Recordset r = rows;
    int row = 0;
    for (r.moveFirst(); !r.eof(); r.moveNext(), ++row)
        if (r.integer(QStringLiteral("BillNumber")) >= from)
            return row;
    return 0;
}

bool BillPickList::Form_Load()
{
    const auto shortDate = [](const QVariant &stored) {
        return platform::runtime::Format(QDate::fromString(stored.toString(), Qt::ISODate),
                                         platform::runtime::ShortDate);
    };
    const auto amount = [](const QVariant &stored) {
        return platform::runtime::Format(platform::db::currencyOf(stored), QStringLiteral("0.00"));
    };
    QString sql =
        QStringLiteral("SELECT Bills.Outstanding, Bills.BillNumber, Transactions.Date, Transactions.Details "
                       "FROM Transactions INNER JOIN Bills ON (Transactions.SubNumber = Bills.SubLink) "
                       "AND (Transactions.Number = Bills.TransLink) WHERE Bills.MatterRef COLLATE NOCASE = ? "
                       "COLLATE NOCASE ");
    // Goes in ahead of ORDER BY; each piece ends in a space so that the joined SQL stays valid.
    if (m_outstandingOnly)
        sql += QStringLiteral("AND Bills.Outstanding <> 0 ");
    sql += QStringLiteral("ORDER BY Transactions.Date,Bills.BillNumber");
    // Details gives up 1140 twips to make room for the amount column, so both layouts total 4905.
    QVector<widgets::PickListModel::Column> columns{
        {QStringLiteral("Date"), QStringLiteral("Date"), 1095, shortDate},
        {QStringLiteral("Num."), QStringLiteral("BillNumber"), 780, {}},
        {QStringLiteral("Details"), QStringLiteral("Details"), m_outstandingOnly ? 1890 : 3030, {}}};
    if (m_outstandingOnly)
        columns.append({QStringLiteral("Amt. Due"), QStringLiteral("Outstanding"), 1140, amount, true});
    bindRows(common::DataConnection.query(sql, {PickTarget2 ? PickTarget2->text() : QString()}), columns);
    if (rows().recordCount() > 0)
        showRow(startRow(rows(), PickTarget ? PickTarget->text() : QString()));
    return true;
}

void BillPickList::choose()
{
    const int row = currentRow();
    // With no current row the picker stays open and the box is unchanged.
    if (row < 0)
        return;
    m_rows.setPosition(row);
    if (QLineEdit *box = PickTarget)
        box->setText(QString::number(m_rows.integer(QStringLiteral("BillNumber"))));
    unload();
}

void BillPickList::refocusBillBox()
{
    QLineEdit *box = PickTarget;
    if (box && box->isVisible()) {
        // The window is activated first, because a box receives keys only in the active window.
        box->window()->activateWindow();
        box->setFocus(Qt::OtherFocusReason);
    }
}

bool BillPickList::gridKey(QKeyEvent *event)
{
    return keyAsciiOf(event) != 0;
}

frmBillList::frmBillList() : BillPickList(5205, true) {}

void frmBillList::open(QLineEdit *billBox, QLineEdit *matterBox, widgets::PickAdjust adjust)
{
    openFor<frmBillList>(billBox, matterBox, adjust);
}

void frmBillList::Form_Unload()
{
    // When Deactivated is set, the focus is left where it is.
    if (!Deactivated)
        refocusBillBox();
}

} // namespace clients
