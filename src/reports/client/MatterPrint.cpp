/*
 * Turns a matter's record and its ledger lines into printed rows for the client reports. Small
 * helpers shape names, dates, money and status; layout functions fix the column widths; the block
 * printer and the transaction printer fill a layout's cells and print them row by row. The listing
 * needs its lines in date order, because it sums those up to the opening date in a MatterReplay
 * and carries the same replay on for the running balances. Cell numbers are written out in the
 * code, so a column added to a layout must be followed wherever that layout is filled.
 */
#include "reports/client/MatterPrint.h"

#include "common/Globals.h"
#include "platform/runtime/Format.h"
#include "posting/Codes.h"
#include "reportout/ReportTexts.h"

#include <algorithm>

namespace clientreports {

using platform::runtime::Format;
using reportout::ReportColumns;

namespace {
namespace matterprint {

QString money(Currency value)
{
    return reportout::moneyText(value);
}

// A transaction number and a reference (a cheque's number, a bill's), kept whole.
const QString WidestNumber = QStringLiteral("000000");
const QString WidestReference = QStringLiteral("0000000");
// A line's type, kept whole: a receipt "CR" and a payment "CP" cut to "C" look alike.
const QString WidestType = QStringLiteral("WW");

// The first number is the indent and the rest are widths. Both forms come to 99 with the indent,
// so the two balance columns are paid for by the others: the description falls from 29 to 20, the
// reference from 11 to 6 and the amounts from 11 to 9.
reportout::ReportColumns archivedListingLayout(bool running)
{
    if (running) {
        ReportColumns c{1, 10, 6, 20, 4, 9, 9, 11, 9, 9, 11};
        c.headings({QStringLiteral("Date"), QStringLiteral("Ref."), QStringLiteral("Description"),
                    QStringLiteral("TT"), QStringLiteral("Office Dr"), QStringLiteral("Office Cr"),
                    QStringLiteral("Balance"), QStringLiteral("Client Dr"), QStringLiteral("Client Cr"),
                    QStringLiteral("Balance")});
        c.amounts({4, 5, 6, 7, 8, 9}).whole({0}, reportout::WidestDate).whole({3}, WidestType);
        return c;
    }
    ReportColumns c{1, 10, 11, 29, 4, 11, 11, 11, 11};
    c.headings({QStringLiteral("Date"), QStringLiteral("Ref."), QStringLiteral("Description"),
                QStringLiteral("TT"), QStringLiteral("Office Dr"), QStringLiteral("Office Cr"),
                QStringLiteral("Client Dr"), QStringLiteral("Client Cr")});
    c.amounts({4, 5, 6, 7}).whole({0}, reportout::WidestDate).whole({3}, WidestType);
    return c;
}

// With running balances the date column is only 8 wide, so its widest text is the two-digit year
// form; the other form has 10 and keeps the full year. printMatterTransactions chooses the date's
// form by the same test, and the two must agree.
reportout::ReportColumns listingLayout(bool running)
{
    if (running) {
        ReportColumns c{1, 8, 6, 5, 14, 4, 3, 9, 9, 10, 9, 9, 10};
        c.headings({QStringLiteral("Date"), QStringLiteral("Num."), QStringLiteral("Ref."),
                    QStringLiteral("Description"), QStringLiteral("TT"), QStringLiteral("Bl"),
                    QStringLiteral("Office Dr"), QStringLiteral("Office Cr"), QStringLiteral("Balance"),
                    QStringLiteral("Client Dr"), QStringLiteral("Client Cr"), QStringLiteral("Balance")});
        c.right({1, 2});
        // Cells count from 0 after the indent: 6 to 8 are the office debit, credit and balance, 9
        // to 11 the client ones. Without balances the client pair moves down to 8 and 9.
        c.amounts({6, 7, 8, 9, 10, 11})
            .whole({0}, QStringLiteral("00/00/00"))
            .whole({1}, WidestNumber)
            .whole({2}, WidestReference)
            .keeping(3, QStringLiteral("Balance at 00/00/00"));
        return c;
    }
    ReportColumns c{1, 10, 8, 9, 24, 4, 3, 10, 10, 10, 10};
    c.headings({QStringLiteral("Date"), QStringLiteral("Num."), QStringLiteral("Ref."),
                QStringLiteral("Description"), QStringLiteral("TT"), QStringLiteral("Bl"),
                QStringLiteral("Office Dr"), QStringLiteral("Office Cr"), QStringLiteral("Client Dr"),
                QStringLiteral("Client Cr")});
    c.right({2});
    c.amounts({6, 7, 8, 9})
        .whole({0}, reportout::WidestDate)
        .whole({1}, WidestNumber)
        .whole({2}, WidestReference)
        .keeping(3, QStringLiteral("Balance at 00/00/0000"));
    return c;
}

// Made once: every matter's listing has the same columns and headings, so the page engine knows its
// lists again at once and a matter costs only its rows.
const ReportColumns &listingLayoutOf(bool archived, bool running)
{
    // The order must match the index below: archived adds 2 and running adds 1, so an archived
    // listing with balances takes layouts[3], the last.
    static const ReportColumns layouts[] = {listingLayout(false), listingLayout(true),
                                            archivedListingLayout(false), archivedListingLayout(true)};
    return layouts[(archived ? 2 : 0) + (running ? 1 : 0)];
}

// By status, only the line's own bill status counts. By side, a bill number other than 0 is enough
// unless the line is on the client side; a side that sideOf does not know is not taken for a
// client one, so such a line with a number reads as billed.
bool billed(const MatterLine &line, BilledBy by)
{
    if (by == BilledBy::Status)
        return line.billStatus == static_cast<qint16>(posting::BillStatus::Billed) ||
               line.billStatus == static_cast<qint16>(posting::BillStatus::BillVat);
    const std::optional<posting::Side> side = posting::sideOf(line.side);
    return !(side && posting::isClientSide(*side)) && line.billNumber != 0;
}

void printBalanceAt(reportout::RepPrint &rep, ReportColumns &c, const MatterReplay &b,
                    const ListingOptions &o)
{
    c.clear();
    const bool running = o.runningBalances;
    c.texts[0] = dateText(o.openingDate, running);
    c.texts[3] = QStringLiteral("Balance at ") + dateText(o.openingDate);
    if (b.office > Currency())
        c.texts[6] = money(b.office);
    else
        c.texts[7] = money(-b.office);
    if (running) {
        if (b.client > Currency())
            c.texts[10] = money(b.client);
        else
            c.texts[9] = money(-b.client);
        // The balance columns take the signed values, beside the unsigned ones in the debit and
        // credit columns.
        c.texts[8] = money(b.office);
        c.texts[11] = money(b.client);
    } else if (b.client > Currency()) {
        c.texts[9] = money(b.client);
    } else {
        c.texts[8] = money(-b.client);
    }
    c.print(rep);
    rep.Skip_Y(0.25f);
}

} // namespace matterprint
} // namespace

// The first suffix is for a positive balance: 125.50 reads as Dr here, but as Cr in
// clientBalanceText, because a positive client balance is money held.
QString officeBalanceText(Currency balance)
{
    return reportout::moneyTextSided(balance, QLatin1StringView("Dr"), QLatin1StringView("Cr"));
}

QString clientBalanceText(Currency balance)
{
    return reportout::moneyTextSided(balance, QLatin1StringView("Cr"), QLatin1StringView("Dr"));
}

// The cut comes before the replacing, so 80 characters that hold two line breaks come out as 78.
QString memoLine(const QString &memo)
{
    QString line = memo.left(80);
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return line;
}

QString dateText(const QDate &date, bool shortYear)
{
    return reportout::dateText(date, shortYear);
}

QString moneyText(const std::optional<Currency> &value)
{
    return value ? matterprint::money(*value) : QString();
}

// The codes are compared exactly, capitals included; any other code gives an empty text.
QString statusText(const QString &status)
{
    if (status == QLatin1String("O"))
        return QStringLiteral("Open");
    if (status == QLatin1String("C"))
        return QStringLiteral("Closed");
    if (status == QLatin1String("A"))
        return QStringLiteral("Archive");
    return {};
}

// Both value columns are 4 narrower than valueWidth, so the default 35 gives 31. The subtraction
// yields an int, hence the casts.
ReportColumns clientRecordLayout(qint16 indent, qint16 valueWidth)
{
    // The label columns hold their longest labels whole ("Take On Date:", "Limitation Date:").
    ReportColumns c{indent, 13, static_cast<qint16>(valueWidth - 4), 17, static_cast<qint16>(valueWidth - 4)};
    c.boldAt({0, 2});
    return c;
}

ReportColumns matterBlockLayout()
{
    // Each label whole ("Prop. Value:", "Limitation Date:", "Settlement:"), its value beside it.
    ReportColumns c{0, 13, 22, 17, 12, 12, 12, 14};
    c.boldAt({0, 2, 5});
    return c;
}

namespace {

// The three texts written into `to`, in its own buffer where that holds them.
void writeJoined(QString &to, const QString &first, QLatin1StringView between, const QString &second)
{
    to.resize(first.size() + between.size() + second.size());
    QChar *at = to.data();
    std::copy_n(first.constData(), first.size(), at);
    at += first.size();
    for (const char c : between)
        *at++ = QLatin1Char(c);
    std::copy_n(second.constData(), second.size(), at);
}

} // namespace

QString joined(const QString &first, QLatin1StringView between, const QString &second)
{
    QString text;
    writeJoined(text, first, between, second);
    return text;
}

QString personName(const QString &first, const QString &last)
{
    return joined(first.trimmed(), QLatin1StringView(" "), last.trimmed()).trimmed();
}

namespace {
namespace matterprint {

// The block's own texts, kept from matter to matter: by the next block its rows have left the layout's
// cells, so each is written into its own buffer rather than made and freed at every matter.
struct BlockTexts
{
    QString name;
    QString feeEarner;
    QString start;
    QString details;
    QString diary;
    QString transValue;
    QString loanValue;
    QString settleValue;
    QString limitation;
    QString budget;
    QString office;
    QString client;
};

// Trims only the ends of the joined text, and only when there is a blank to remove, so the usual
// case keeps its buffer. "Ann " and "Smith" therefore keep two blanks between them, where
// personName leaves one.
void setJoined(QString &to, const QString &first, QLatin1StringView between, const QString &second, bool trim)
{
    writeJoined(to, first, between, second);
    if (trim && !to.isEmpty() && (to.front().isSpace() || to.back().isSpace()))
        to = std::move(to).trimmed();
}

// A missing value empties the text. Truncating keeps a buffer that belongs to this string alone; a
// shared one is let go with clear(), since truncating it would first make a copy.
void setMoney(QString &to, const std::optional<Currency> &value)
{
    if (value)
        reportout::setMoneyText(to, *value);
    else if (to.isDetached())
        to.truncate(0);
    else
        to.clear();
}

} // namespace matterprint
} // namespace

void printMatterBlock(reportout::RepPrint &rep, ReportColumns &c, const MatterRecord &m,
                      const QString &feeEarner, MatterBlock form)
{
    // Both labels are made at the first block and kept, so the terms must be loaded by then and a
    // later change to them would not show.
    static const QString feeEarnerLabel = common::FeeEarnerTerm + u':';
    static const QString limitationLabel = common::LimitationTerm + u':';
    // One set of texts for each thread, so that blocks printed on different threads do not write
    // into each other's buffers.
    thread_local matterprint::BlockTexts t;
    if (form.setUp)
        c.setUp(rep);
    if (form.clientName) {
        matterprint::setJoined(t.name, m.firstName, QLatin1StringView(" "), m.lastName, true);
        c.print(rep, {QStringLiteral("Client Name:"), t.name});
    }
    c.print(rep, {QStringLiteral("Reference:"), m.number, QStringLiteral("Old Reference:"), m.oldRef});
    matterprint::setJoined(t.feeEarner, m.feeEarner, QLatin1StringView("  "), feeEarner, true);
    reportout::setDateText(t.start, m.start);
    c.print(rep, {feeEarnerLabel, t.feeEarner, QStringLiteral("Start Date:"), t.start});
    // Not trimmed: a matter without a code keeps the two blanks before its description.
    matterprint::setJoined(t.details, m.code, QLatin1StringView("  "), m.description, false);
    reportout::setDateText(t.diary, m.diary);
    c.print(rep, {QStringLiteral("Details:"), t.details, QStringLiteral("Diary Date:"), t.diary});
    matterprint::setMoney(t.transValue, m.transValue);
    matterprint::setMoney(t.loanValue, m.loanValue);
    matterprint::setMoney(t.settleValue, m.settleValue);
    // The empty text fills column 4, so that "Settlement:" falls in column 5, which
    // matterBlockLayout makes bold, and its value in column 6.
    c.print(rep, {QStringLiteral("Prop. Value:"), t.transValue, QStringLiteral("Loan Value:"), t.loanValue,
                  QString(), QStringLiteral("Settlement:"), t.settleValue});
    reportout::setDateText(t.limitation, m.limitation);
    c.print(rep, {QStringLiteral("Status:"), statusText(m.status), limitationLabel, t.limitation});
    matterprint::setMoney(t.budget, m.budget);
    c.print(rep, {QStringLiteral("Budget:"), t.budget, QStringLiteral("Undertaking:"),
                  m.undertaking ? QStringLiteral("Yes") : QStringLiteral("No")});
    if (form.memo)
        c.print(rep, {QStringLiteral("Memo:"), memoLine(m.memo)});
    reportout::setMoneyTextSided(t.office, m.office, QLatin1StringView("Dr"), QLatin1StringView("Cr"));
    reportout::setMoneyTextSided(t.client, m.client, QLatin1StringView("Cr"), QLatin1StringView("Dr"));
    // Set and put back in place: a copy of the flags to restore would detach them at every matter.
    const bool plain = c.bold[3];
    c.bold[3] = true;
    c.print(rep, {QString(), QString(), QString(), QStringLiteral("Office:"), t.office,
                  QStringLiteral("Client:"), t.client});
    // Left bold, column 3 would make the values of the next matter's rows bold too, such as its
    // old reference and start date.
    c.bold[3] = plain;
}

// Fills a private copy of the shared layout, whose cells start empty. Lines up to the opening date
// only feed the replay; the first later one prints the balance row, then itself. With an opening
// date of 31/03, lines of 30/03 and 31/03 are summed and one of 02/04 is listed below the balance.
void printMatterTransactions(reportout::RepPrint &rep, const QVector<MatterLine> &lines,
                             const ListingOptions &o)
{
    const bool running = o.runningBalances;
    const bool archived = o.archived;
    ReportColumns c = matterprint::listingLayoutOf(archived, running);
    // The archive's layout has no number (1) and no billed column (5): the others move left.
    const auto at = [archived](int column) {
        return !archived ? column : column >= 6 ? column - 2 : column >= 2 ? column - 1 : column;
    };
    c.setUp(rep);
    rep.DoColumnHeader();
    if (lines.isEmpty()) {
        c.texts[at(3)] = QStringLiteral("No Transactions");
        c.print(rep);
        return;
    }
    const bool opening = o.openingDate.isValid();
    MatterReplay b;
    bool started = !opening;
    bool printed = false;
    for (const MatterLine &line : lines) {
        // Once a later line has been met the date is not tested again, which is why the lines must
        // be in date order.
        if (!started) {
            if (line.date <= o.openingDate) {
                b.apply(line);
                continue;
            }
            started = true;
            matterprint::printBalanceAt(rep, c, b, o);
        }
        // A cell not filled for this line, such as the amounts of a memo, would otherwise still
        // show the text of the row before.
        c.clear();
        reportout::setDateText(c.texts[0], line.date, running && !archived);
        // The archive must skip these two: at(1) is the cell its reference uses and at(5) its
        // office debit.
        if (!archived) {
            c.texts[1] = QString::number(line.number);
            c.texts[5] = matterprint::billed(line, o.billed) ? QStringLiteral("Y") : QStringLiteral("N");
        }
        c.texts[at(2)] = line.reference;
        c.texts[at(3)] = line.details;
        c.texts[at(4)] = line.type;
        // A memo shows no amount, and neither does a line whose side is unknown, since an empty
        // optional equals none of the four sides.
        if (!line.isMemo()) {
            const std::optional<posting::Side> side = posting::sideOf(line.side);
            if (side == posting::Side::OfficeDebit)
                reportout::setMoneyText(c.texts[at(6)], line.net);
            else if (side == posting::Side::OfficeCredit)
                reportout::setMoneyText(c.texts[at(7)], line.net);
            else if (side == posting::Side::ClientDebit)
                reportout::setMoneyText(c.texts[at(running ? 9 : 8)], line.net);
            else if (side == posting::Side::ClientCredit)
                reportout::setMoneyText(c.texts[at(running ? 10 : 9)], line.net);
        }
        // Applied before the balances are written, so that they include this line's own amount.
        b.apply(line);
        if (running) {
            reportout::setMoneyText(c.texts[at(8)], b.office);
            reportout::setMoneyText(c.texts[at(11)], b.client);
        }
        c.print(rep);
        printed = true;
    }
    // All the lines were on or before the opening date, so the loop never reached the balance row
    // and it is printed here alone.
    if (opening && !printed)
        matterprint::printBalanceAt(rep, c, b, o);
}

} // namespace clientreports
