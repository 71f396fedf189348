// The printed forms of a matter that the client reports share: the matter block (its record and balances)
// and the transaction listing (its lines in ledger order, with running balances and an opening balance
// when asked).
#pragma once

#include "reportout/ReportColumns.h"
#include "reports/client/MatterLedger.h"

namespace clientreports {

// "0.00 Dr" / "0.00 Cr" without a sign (office: positive owes the firm; client: positive is held), a zero
// as "0.00" and five blanks.
QString officeBalanceText(Currency balance);
QString clientBalanceText(Currency balance);
// The first 80 characters, each CR LF pair then one blank.
QString memoLine(const QString &memo);
// dd/mm/yyyy (or dd/mm/yy); empty for no date.
QString dateText(const QDate &date, bool shortYear = false);
// Two texts and what goes between them, made in one string (a name, a code and its description).
QString joined(const QString &first, QLatin1StringView between, const QString &second);
// A person's first and last names with one blank between, each and the whole trimmed.
QString personName(const QString &first, const QString &last);
// "0.00", empty for a value that is not there.
QString moneyText(const std::optional<Currency> &value);
QString statusText(const QString &status);

// The seven columns of the matter block: labels bold, no headings.
reportout::ReportColumns matterBlockLayout();
// The four columns of a client's record (label, value, label, value), `indent` from the margin.
reportout::ReportColumns clientRecordLayout(qint16 indent = 0, qint16 valueWidth = 35);

struct MatterBlock
{
    bool clientName = true; // the "Client Name:" row first
    bool memo = true;       // the "Memo:" row
    bool setUp = true;      // the layout set up first (false: the caller's rows since have kept it)
};
// The block's rows in `layout` (matterBlockLayout()); `feeEarner` is the fee earner's description.
void printMatterBlock(reportout::RepPrint &rep, reportout::ReportColumns &layout, const MatterRecord &matter,
                      const QString &feeEarner, MatterBlock form = {});

enum class BilledBy {
    Side,   // an office line with a bill number
    Status, // a billed disbursement or the VAT line of a bill
};
struct ListingOptions
{
    bool runningBalances = true;
    // Lines on or before it are summed into a "Balance at" line (a null date: every line printed).
    QDate openingDate;
    BilledBy billed = BilledBy::Side;
    // The archive's lines: no transaction number and no billed column, dates always with the full year.
    bool archived = false;
};
// The listing's headings, then its lines; the caller sets its own layout again afterwards.
void printMatterTransactions(reportout::RepPrint &rep, const QVector<MatterLine> &lines,
                             const ListingOptions &options);

} // namespace clientreports
