// The three supplier reports without a window: the figures each one prints, read over the lines' indexes, and
// their layout on the report page engine. The report windows collect the criteria and send the file to its
// output.
#pragma once

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"
#include "reportout/RepPrint.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <array>
#include <functional>

namespace platform::printer {
class MeasuringSurface;
}

namespace suppliers {

// The progress window of a report run, shown by the report window ("Creating Report", one step a supplier
// read); empty parts do nothing.
struct ReportProgress
{
    std::function<void(int suppliers)> show;
    std::function<void()> step;
    std::function<void()> close;
};

// The page set-up every supplier report shares: Arial, margins 250 and 200, the practice name on the first
// page, the title on every page; starts the report.
void startSupplierReport(reportout::RepPrint &rep, platform::printer::MeasuringSurface &surface,
                         const QString &title, int orientation);

// Supplier balances

struct BalancesCriteria
{
    QString from, to; // as typed; an empty From starts at the first supplier, a To short of 6 runs to ZZZZZZ
    QString type;     // empty: every type
    bool zeroBalances = false;
    bool creditOnly = false;
    bool withTransactions = false;
    bool grouped = false;
    bool withMatter = false;
    bool runningBalance = false;
    QDate openingBalanceDate; // null: none
    QString openingBalanceText;
};

// Builds the report into the print-command file started on rep.
void Print_Supplier_Balances(reportout::RepPrint &rep, platform::db::Connection &conn,
                             const BalancesCriteria &criteria, const ReportProgress &progress = {});

// Payments to third parties

// A flagged supplier's return total: its bank and petty-cash payments and the matter lines that name it,
// of the current financial year (numbered above yearStart) and dated from..to.
struct ThirdPartyTotal
{
    QString reference;
    platform::runtime::Currency total;
};
// The statements of a supplier's return total (reference, BP, PP, year start, from, to / reference, year
// start, from, to)
// and of the aged analysis' open items (first and last reference).
extern const QString ThirdPartyLedgerTotalsSql;
extern const QString ThirdPartyMatterTotalsSql;
extern const QString AgedOpenItemsSql;

platform::runtime::Currency Sum_S239_Payments(platform::db::Connection &conn, const QString &reference,
                                              qint32 yearStart, const QDate &from, const QDate &to);
// Every supplier flagged for the return, in reference order, with its total.
QVector<ThirdPartyTotal> thirdPartyTotals(platform::db::Connection &conn, qint32 yearStart, const QDate &from,
                                          const QDate &to);

struct ThirdPartyCriteria
{
    QString fromText, toText; // the boxes as they stand
    QDate from, to;           // null: open at that end
    platform::runtime::Currency limit;
    bool details = false;
    qint32 yearStart = 0;
};
// The practice's limit of the return (SystemSettings.S239Limit); 0 without a settings row.
platform::runtime::Currency Get_S239_Limit(platform::db::Connection &conn);
void Print_S239_Return(reportout::RepPrint &rep, platform::db::Connection &conn, const ThirdPartyCriteria &c,
                       const ReportProgress &progress = {});

// Aged supplier analysis

enum AgeBucket { Future = 0, Current = 1, Days30 = 2, Days60 = 3, Days90 = 4 };
// Below 0 Future; 0-30 Current; 31-60 30 Days; 61-90 60 Days; above 90 90+ Days.
AgeBucket ageBucket(qint64 days);

struct AgedItem
{
    QDate date;
    QString reference, details;
    platform::runtime::Currency amount; // owed to the supplier positive; a debit line negative
    AgeBucket bucket = Current;
};

struct AgedSupplier
{
    QString reference, name;
    platform::runtime::Currency balance; // the record's Balance negated
    std::array<platform::runtime::Currency, 5> buckets{};
    QVector<AgedItem> items;
};

struct AgedAnalysis
{
    int suppliersInRange = 0;
    QVector<AgedSupplier> suppliers; // those with an open item
};
// The suppliers of the range that have an open item (empty Allocated, Net and Vat count as 0), with their
// items aged against `ageDate`. A To short of 6 characters runs to ZZZZZZ.
AgedAnalysis agedSuppliers(platform::db::Connection &conn, const QString &from, const QString &to,
                           const QDate &ageDate);

void Print_Aged_Suppliers(reportout::RepPrint &rep, platform::db::Connection &conn, const QString &fromText,
                          const QString &toText, const QString &ageDateText, const QDate &ageDate,
                          bool detailed, const ReportProgress &progress = {});

} // namespace suppliers
