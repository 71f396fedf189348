// What the bills and costs reports share of their figures: the age band of an item, the price of a credit
// note taken from its nominal lines (read for a whole year at once), and the letterhead of the statements.
#pragma once

#include "platform/runtime/Currency.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

namespace reportout {
class RepPrint;
class ReportColumns;
} // namespace reportout

namespace clientreports {

using platform::runtime::Currency;

// The widest code a report groups by (a fee earner, a matter type or a client type: six letters), and a bill
// number, kept whole.
inline const QString WidestCode = QStringLiteral("WWWWWW");
inline const QString WidestBill = QStringLiteral("00000");

// The four age bands, both ends included: 0 to 30 days, 31 to 60, 61 to 90, over 90. An item dated after
// the base date counts as the youngest.
int ageBand(const QDate &base, const QDate &date);
// "30 Days", "60 Days", "90 Days" and the last band's heading as the report spells it.
QStringList ageBandHeadings(const QString &last);

// What a credit note takes back from a bill: outlay (the bad debts control's lines), profit cost (the
// costs control's) and VAT (the VAT control's, else the VAT suspense's under the cash basis).
struct CreditNotePrice
{
    Currency outlay, costs, vat;
    Currency total() const { return outlay + costs + vat; }
};
// The price of every credit note numbered above `yearStart`, by transaction number: one grouped read.
QHash<qint64, CreditNotePrice> creditNotePrices(qint32 yearStart);

// The practice's letterhead: name, four address lines, then phone, fax and VAT number with their labels.
QStringList readLetterhead();
// The lines into the second column of `layout` (two columns), the name and address bold.
void printLetterhead(reportout::RepPrint &rep, reportout::ReportColumns &layout, const QStringList &lines);

} // namespace clientreports
