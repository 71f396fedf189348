/*
 * Lays out a saved bank reconciliation, working down from the bank statement balance to the
 * nominal balance. The items are walked once, and headings and totals are printed where cheques
 * give way to lodgements, or after the walk for a kind that had no items. One row of cells and
 * bold flags is shared throughout, so it is cleared before each new use.
 */
#include "reports/nominal/BankReports.h"

#include "platform/runtime/Format.h"
#include "reports/nominal/BankRecReports.h"

namespace nominalreports {

using platform::runtime::Currency;
using platform::runtime::Format;

namespace {

QString savedAmount(Currency amount)
{
    return Format(amount, QStringLiteral("0.00"));
}

QString savedDay(const QDate &date)
{
    return Format(date, QStringLiteral("dd/mm/yyyy"));
}

} // namespace

void Print_Saved_Bank_Rec(reportout::RepPrint &rep, const SavedReconciliation &rec)
{
    // One row of six cells serves the headings and every line, as the live statement's does.
    QStringList cells(6);
    QList<bool> bold(6, false);
    Clear_Row_Cells(cells);
    // A nominal balance of 1000.00 with cheques of 200.00 and lodgements of 50.00 gives 1150.00.
    // The page then shows 200.00, 950.00 after the cheques, 50.00 and finally 1000.00.
    const Currency statement = rec.statementBalance();

    bold[0] = true;
    cells[0] = QStringLiteral("SAVED Bank reconciliation statement for period ") +
               QString::number(rec.period) + QStringLiteral(".  Date saved:") +
               (rec.saved.isNull() ? QString() : QStringLiteral(" ") + savedDay(rec.saved));
    rep.Setup_Columns(cells, {0, 60, 13}, {reportout::JustifyLeft, reportout::JustifyRight}, 2);
    rep.DoDetail(cells, bold);
    cells[0] = QStringLiteral("Bank Account: ") + rec.code + QStringLiteral("  ") + rec.description;
    rep.DoDetail(cells, bold);
    rep.Skip_Y(0.3f);
    bold[0] = false;

    bold[0] = bold[1] = true;
    cells[0] = QStringLiteral("Balance as per bank statement");
    cells[1] = savedAmount(statement);
    rep.DoDetail(cells, bold);
    bold[0] = bold[1] = false;
    cells[0] = QStringLiteral("(negative balance = overdraft)");
    cells[1].clear();
    rep.DoDetail(cells, bold);
    rep.Skip_Y(0.3f);

    Clear_Row_Cells(cells);
    cells[1] = QStringLiteral("Date");
    cells[2] = QStringLiteral("Reference");
    cells[3] = QStringLiteral("Value");
    rep.Setup_Columns(cells, {0, 30, 11, 12, 12, 13},
                      {reportout::JustifyLeft, reportout::JustifyLeft, reportout::JustifyLeft,
                       reportout::JustifyRight, reportout::JustifyRight},
                      5);

    // Relies on the five-column layout set just above, because it repeats that layout's column
    // headings under the section's text.
    auto section = [&](const QString &text) {
        Clear_Row_Cells(cells);
        cells[0] = text;
        rep.DoDetail(cells, bold);
        rep.DoColumnHeader();
        cells[0].clear();
    };
    // Two lines close the cheques: their sum, then the statement balance less that sum.
    auto chequesTotal = [&](Currency total) {
        Clear_Row_Cells(cells);
        cells[4] = savedAmount(total);
        rep.DoSubTotal(cells);
        cells[4] = savedAmount(statement - total);
        rep.DoSubTotal(cells);
    };
    const QString chequesHeading = QStringLiteral("(Add)/Deduct outstanding cheques");
    const QString lodgementsHeading = QStringLiteral("(Deduct)/Add outstanding lodgements");
    bool chequesDue = true, lodgementsDue = true;
    Currency cheques, lodgements;
    // Cheques must come before lodgements, as SavedReconciliation orders them, because the first
    // lodgement closes the cheques' total.
    for (const SavedItem &item : rec.items) {
        if (!item.lodgement) {
            if (chequesDue) {
                section(chequesHeading);
                chequesDue = false;
            }
            cheques += item.amount;
        } else {
            if (lodgementsDue) {
                // With no cheques their heading still has to appear, followed by a total of 0.00.
                if (chequesDue) {
                    section(chequesHeading);
                    chequesDue = false;
                }
                chequesTotal(cheques);
                cheques = Currency();
                section(lodgementsHeading);
                lodgementsDue = false;
            }
            lodgements += item.amount;
        }
        Clear_Row_Cells(cells);
        cells[1] = savedDay(item.date);
        cells[2] = item.reference;
        cells[3] = savedAmount(item.amount);
        rep.DoDetail(cells, bold);
    }
    // Without items both headings are printed here with totals of 0.00, so the page keeps the same
    // shape.
    if (chequesDue)
        section(chequesHeading);
    if (lodgementsDue) {
        chequesTotal(cheques);
        section(lodgementsHeading);
    }
    Clear_Row_Cells(cells);
    cells[4] = savedAmount(lodgements);
    rep.DoSubTotal(cells);
    Clear_Row_Cells(cells);
    cells[0] = QStringLiteral("Balance as per Nominal Bank Account");
    // This is the balance stored with the reconciliation, not one worked out from the items above.
    cells[4] = savedAmount(rec.balance);
    rep.DoTotal(cells);
}

} // namespace nominalreports
