/*
 * Fills a list with the transactions of one nominal account, adds up its debits and credits, and
 * opens the detail of a chosen row. The functions are tied together by column position: the set-up
 * fixes the order, the loader fills and aligns by it, and the drill-down reads its arguments back
 * from the cells' text. The set-up therefore has to run before the list is loaded.
 */
#include "nominal/windows/AccountLines.h"

#include "common/Globals.h"
#include "nominal/Chart.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Hourglass.h"
#include "posting/windows/frmDrillDown.h"

#include <QApplication>
#include <QHeaderView>
#include <QPalette>
#include <QTreeWidget>

namespace nominal {

using platform::runtime::Currency;
using platform::runtime::Format;

void setUpAccountLines(QTreeWidget *list)
{
    list->setColumnCount(7);
    list->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Number"), QStringLiteral("Reference"),
                           QStringLiteral("Details"), QStringLiteral("Type"), QStringLiteral("Debit"),
                           QStringLiteral("Credit")});
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setToolTip(QStringLiteral("Click on a transaction for more detail"));
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->header()->setSectionsMovable(false);
}

LineTotals Load_Account_Lines(QTreeWidget *list, const QString &code, const QString &transType,
                              const common::ProgressSink &progress)
{
    platform::ui::Hourglass wait;
    list->clear();
    // Hidden while it is refilled, so the rows are not painted one by one; it is shown again once
    // all are in and aligned.
    list->hide();
    LineTotals totals;
    // Number and line number are both needed in the join, as the lines of one transaction share
    // its number. The list has a row for each nominal entry, so a line that posts twice to this
    // account appears twice.
    const platform::db::Recordset rows = common::DataConnection.query(
        QStringLiteral(
            "SELECT t.Date, t.Number, t.Reference, t.Details, t.Type, t.Net, t.Vat, "
            "n.DebitCredit FROM Transactions t INNER JOIN NominalTrans n ON t.Number = n.TransLink "
            "AND t.SubNumber = n.SubLink WHERE n.NomCode COLLATE NOCASE = ? COLLATE NOCASE ORDER BY t.Date, "
            "t.Number, "
            "t.SubNumber"),
        {code});
    const QString blank = QStringLiteral(" ");
    // The placeholder keeps all seven columns filled, and both totals stay at zero.
    if (rows.recordCount() == 0) {
        list->addTopLevelItem(new QTreeWidgetItem(
            QStringList{blank, blank, blank, QStringLiteral("No Transactions"), blank, blank, blank}));
    } else {
        const QColor text = QApplication::palette().color(QPalette::Text);
        const common::ProgressScope bar(progress, QStringLiteral("Fetching Transactions"),
                                        rows.recordCount());
        int n = 0;
        // The walk moves a copy of the recordset, because rows is const; n counts from 0 beside it
        // and serves the row colours.
        for (platform::db::Recordset r = rows; !r.eof(); r.moveNext(), ++n) {
            bar.step();
            // What counts as the amount depends on the account's transType, applied to the line's
            // net and VAT. The same figure is shown and added to the totals: 25.00 on a "D" entry
            // goes into the Debit cell and totals.debit, and leaves Credit blank.
            const Currency amount = amountForTransType(transType, r.currency(QStringLiteral("Net")),
                                                       r.currency(QStringLiteral("Vat")));
            const bool debit = r.text(QStringLiteral("DebitCredit")) == QStringLiteral("D");
            (debit ? totals.debit : totals.credit) += amount;
            const QString shown = Format(amount, QStringLiteral("#,##0.00"));
            auto *item = new QTreeWidgetItem(
                QStringList{Format(r.date(QStringLiteral("Date")), QStringLiteral("dd/mm/yyyy")),
                            QString::number(r.integer(QStringLiteral("Number"))),
                            r.text(QStringLiteral("Reference")), r.text(QStringLiteral("Details")),
                            r.text(QStringLiteral("Type")), debit ? shown : blank, debit ? blank : shown});
            // Rows alternate, starting with blue for the first (n = 0). The other colour comes
            // from the palette, so it follows the desktop's theme.
            for (int c = 0; c < 7; ++c)
                item->setForeground(c, n % 2 == 0 ? QColor(0, 0, 255) : text);
            list->addTopLevelItem(item);
        }
    }
    // Columns 1, 5 and 6 are Number, Debit and Credit. Aligning after the fill covers the
    // placeholder row too.
    for (int c : {1, 5, 6})
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setTextAlignment(4, Qt::AlignHCenter | Qt::AlignVCenter);
    list->show();
    return totals;
}

void drillDownAccountLine(QTreeWidget *list, int row, const QPoint &globalPos)
{
    // A row outside the list gives a null item, so a click on empty space does nothing.
    QTreeWidgetItem *item = list->topLevelItem(row);
    if (!item)
        return;
    // The arguments go as number, date, reference, details and type, which is why column 1 comes
    // before column 0. They are the texts as displayed, so a change to the date format in the
    // loader also changes what is passed here.
    posting::frmDrillDown::open(list->window(), item->text(1), item->text(0), item->text(2), item->text(3),
                                item->text(4), globalPos);
}

} // namespace nominal
