/*
 * Prints two balance reports over the matters of a range of client partners or fee earners. Both
 * read through fromJoin and bounds, so they cover the same matters. Work in progress walks the
 * matters one by one and rolls their sums up from client to group to overall while it prints, so
 * it relies on the order of the read. Working capital lets the database sum by group, keeps the
 * groups in memory and prints them once, or twice with the exposure section.
 */
#include "reports/time/windows/frmTR_WIP.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "common/RecordLookups.h"
#include "platform/db/Connection.h"
#include "reportout/windows/frmProgress.h"
#include "reports/client/MatterLedger.h"
#include "reports/time/TimeReportFormats.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVector>

namespace timereports {

using common::FeeEarnerTerm;
using common::MatterTerm;
using common::PartnerTerm;
using platform::runtime::Currency;
using reportout::ReportColumns;

namespace {
namespace balances {

// Budget, office, time and client summed over a client, a group or the report.
struct Sums
{
    Currency budget, office, time, client;
    // A matter's balances or another line's sums: the same four fields.
    template <class Balances> void add(const Balances &b)
    {
        budget += b.budget;
        office += b.office;
        time += b.time;
        client += b.client;
    }
    // Cells 4 to 9 of the work-in-progress columns.
    QStringList wipCells() const
    {
        // With office 100, time 50 and client 30 the gross is 150 and the net -120. Callers put
        // three cells in front to fill the nine columns.
        return {money(budget),        money(office), money(time),
                money(office + time), money(client), money(client - (office + time))};
    }
};

// A working-capital line: matters counted and their three sums.
struct Capital
{
    int matters = 0;
    Currency office, time, client;
    void add(const MatterBalance &m)
    {
        ++matters;
        office += m.office;
        time += m.time;
        client += m.client;
    }
    // Merges a whole line, so the count grows by that line's matters and not by one.
    void add(const Capital &c)
    {
        matters += c.matters;
        office += c.office;
        time += c.time;
        client += c.client;
    }
    // Tests each sum by itself: office 50 with time -50 is not zero, though they cancel out.
    bool allZero() const { return office.isZero() && time.isZero() && client.isZero(); }
};

} // namespace balances
} // namespace

// Leaves two placeholders, the lower bound and then the upper, which each caller fills from
// bounds(). The alias c exists only by partner, so nothing outside that case may select from it.
QString MatterBalancesWindow::fromJoin() const
{
    // By partner a matter whose client is missing falls out; by fee earner it stays, and as a matter has one
    // client at most and nothing of the client is read, the clients are not joined.
    return (byPartner()
                ? QStringLiteral(" FROM Matter_Details m JOIN Client_Details c ON c.Reference COLLATE "
                                 "NOCASE = m.Reference COLLATE NOCASE")
                : QStringLiteral(" FROM Matter_Details m")) +
           QStringLiteral(" WHERE ") + groupKey() + QStringLiteral(" >= ? COLLATE NOCASE AND ") + groupKey() +
           QStringLiteral(" <= ? COLLATE NOCASE");
}

// Counts before zero balances are filtered out, so it gives the number of progress steps and not
// of printed lines.
int MatterBalancesWindow::countMatters() const
{
    return common::DataConnection.scalar(QStringLiteral("SELECT COUNT(*)") + fromJoin(), bounds()).toInt();
}

void MatterBalancesWindow::forEachMatter(const std::function<void(const MatterBalance &)> &each) const
{
    // The report finds a new client or group by comparing a matter with the one printed before it,
    // so equal keys must come together.
    common::DataConnection.forEachStep(
        QStringLiteral("SELECT ") + groupColumn() +
            QStringLiteral(", m.Number, m.Fee_Earner, m.Description, m.Office_Bal, m.Client_Bal, m.Time_Bal, "
                           "m.Budget") +
            fromJoin() + QStringLiteral(" ORDER BY ") + groupKey() +
            QStringLiteral(", m.Number COLLATE NOCASE"),
        bounds(), [&](const platform::db::RowView &r) {
            // Filled by position: the select list and the members of MatterBalance must keep the
            // same order, with client ahead of time. A swap of two balances would still compile,
            // as all four are Currency.
            const MatterBalance m{r.text(0),     r.text(1),     r.text(2),     r.text(3),
                                  r.currency(4), r.currency(5), r.currency(6), r.currency(7)};
            each(m);
        });
}

void MatterBalancesWindow::forEachGroupCapital(
    const std::function<void(const platform::db::RowView &)> &each) const
{
    // A matter is short of client money when its net (client less office and time) is below zero.
    const QString office = QStringLiteral("COALESCE(m.Office_Bal, 0)");
    // A null balance counts as nothing. Without this one null would make the comparison below
    // null, and the matter would drop out of the short sums.
    const QString time = QStringLiteral("COALESCE(m.Time_Bal, 0)");
    const QString client = QStringLiteral("COALESCE(m.Client_Bal, 0)");
    // An open CASE that each use completes with a value and ELSE 0 END. With office 100, time 50
    // and client 120 the matter is short, as 120 < 150, and adds 1, 100, 50 and 120; with client
    // 150 it adds nothing.
    const QString shortOf = QStringLiteral("CASE WHEN %1 < %2 + %3 THEN ").arg(client, office, time);
    // MIN picks one spelling of the code for the group. The binary comparison makes the choice
    // definite where spellings differ only in case: AB comes before ab.
    common::DataConnection.forEachStep(
        QStringLiteral(
            "SELECT MIN(%1 COLLATE BINARY), COUNT(*), SUM(%2), SUM(%3), SUM(%4), SUM(%5 1 ELSE 0 END), "
            "SUM(%5 %2 ELSE 0 END), SUM(%5 %3 ELSE 0 END), SUM(%5 %4 ELSE 0 END)")
                .arg(groupColumn(), office, time, client, shortOf) +
            fromJoin() + QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(groupKey()),
        bounds(), each);
}

frmTR_WIP::frmTR_WIP()
{
    setWindowTitle(QStringLiteral("Work In Progress"));
    chkIncZeroBal = checkRow(2, "chkIncZeroBal", QStringLiteral("Include zero balances"));
    finish();
}

int frmTR_WIP::Build_Report()
{
    const bool zeros = chkIncZeroBal->isChecked();
    const bool partner = byPartner();
    reportout::RepPrint rep;
    openTimeReport(rep);
    printCriteria(rep);

    // Nine figures follow the 0, one for each heading, and add up to 100.
    ReportColumns cols{0, 11, 17, 7, 10, 11, 11, 11, 11, 11};
    cols.headings({MatterTerm + QStringLiteral(" Ref."), MatterTerm + QStringLiteral(" Details"),
                   QStringLiteral("FE"), QStringLiteral("Budget"), QStringLiteral("Office Bal."),
                   QStringLiteral("Time Bal."), QStringLiteral("WC Gross"), QStringLiteral("Client Bal"),
                   QStringLiteral("WC Net")});
    cols.amounts({3, 4, 5, 6, 7, 8}).whole({0}, reportout::WidestMatter);
    const QString level =
        partner ? QStringLiteral("client ") + PartnerTerm.toLower() : FeeEarnerTerm.toLower();

    const int count = countMatters();
    if (count > 0)
        reportout::Show_Progress(QStringLiteral("Creating Report"), count);
    balances::Sums clientSums, groupSums, overall;
    bool starting = true;
    bool printedAny = false;
    QString lastClient, lastGroup;
    // The sub-total prints only by partner, but the sums move up to the group in both cases. They
    // are then cleared so that the next client starts from nothing.
    const auto clientTotal = [&] {
        if (partner)
            subTotal(rep, cols, QStringList{QString(), QString(), QString()} + clientSums.wipCells());
        rep.Skip_Y(0.25f);
        groupSums.add(clientSums);
        clientSums = {};
    };
    // Setting starting makes the next printed matter write a new heading. The last group leaves
    // out DoPageNumber, since no other group follows and the overall total comes below it.
    const auto groupTotal = [&](bool last) {
        starting = true;
        total(rep, cols,
              QStringList{QString(), QStringLiteral("Total for ") + level + QStringLiteral(": "), QString()} +
                  groupSums.wipCells());
        overall.add(groupSums);
        groupSums = {};
        if (!last)
            rep.DoPageNumber();
    };
    // Read before the matters: a look-up while they are being read would fetch the rest of them first.
    const clientreports::DescriptionCache feeEarners(QStringLiteral("FeeEarners"));
    forEachMatter([&](const MatterBalance &m) {
        reportout::Step_Progress();
        // Comes after the progress step, so progress counts each matter read. The budget is not
        // tested: a matter with only a budget is left out, and its budget is missing from the
        // totals.
        if (!zeros && m.office.isZero() && m.time.isZero() && m.client.isZero())
            return;
        // The first six characters stand for the client: 0001230001 and 0001230002 both give
        // 000123.
        const QString client = m.number.left(6);
        if (printedAny && client != lastClient)
            clientTotal();
        if (printedAny && m.group.compare(lastGroup, Qt::CaseInsensitive) != 0)
            groupTotal(false);
        // Waits for a matter that is really printed, so a group whose matters are all left out
        // gets no heading.
        if (starting) {
            starting = false;
            reportout::printBoldLine(rep, QStringLiteral("Work in progress report for ") + level +
                                              QStringLiteral(": ") + m.group + u' ' + feeEarners.of(m.group));
            cols.setUp(rep);
            rep.DoColumnHeader();
        }
        // Cells 3 to 8 hold the same figures in the same order as wipCells, which keeps the totals
        // under their columns.
        cols.texts[0] = m.number;
        cols.texts[1] = m.description;
        cols.texts[2] = m.feeEarner;
        cols.texts[3] = money(m.budget);
        cols.texts[4] = money(m.office);
        cols.texts[5] = money(m.time);
        cols.texts[6] = money(m.office + m.time);
        cols.texts[7] = money(m.client);
        cols.texts[8] = money(m.net());
        cols.print(rep);
        clientSums.add(m);
        printedAny = true;
        // These remember the last matter printed, not the last one read, because the return for
        // zero balances comes earlier.
        lastClient = client;
        lastGroup = m.group;
    });
    // The same test that opened the progress display, so it is closed only if it was opened.
    if (count > 0) {
        if (printedAny) {
            // No further matter comes to close the last client and group. The client goes first,
            // because groupSums gets its figures only from clientTotal.
            clientTotal();
            groupTotal(true);
        }
        // The overall total in the report's own columns, also when every matter was left out.
        cols.setUp(rep);
        rep.Skip_Y(0.4f);
        total(rep, cols,
              QStringList{QString(), QStringLiteral("Overall Total:"), QString()} + overall.wipCells());
        reportout::Close_Progress();
    }
    rep.EndPrint();
    return rep.MaxPage;
}

frmTR_WorkingCap::frmTR_WorkingCap()
{
    setWindowTitle(QStringLiteral("Working Capital"));
    chkExposure = checkRow(2, "chkExposure", QStringLiteral("Include write off exposure"));
    finish();
}

int frmTR_WorkingCap::Build_Report()
{
    const bool exposure = chkExposure->isChecked();
    reportout::RepPrint rep;
    openTimeReport(rep);
    printCriteria(rep);
    ReportColumns cols{0, 6, 24, 10, 12, 12, 12, 12, 12};
    cols.headings(
        {QStringLiteral("Code"), byPartner() ? QStringLiteral("Client ") + PartnerTerm : FeeEarnerTerm,
         MatterTerm + QStringLiteral("s"), QStringLiteral("Office Bal."), QStringLiteral("Time Bal."),
         QStringLiteral("Gross"), QStringLiteral("Client Bal."), QStringLiteral("Net")});
    cols.right({2});
    cols.amounts({3, 4, 5, 6, 7});
    cols.setUp(rep);
    rep.DoColumnHeader();

    // Both sections come from one read summed by group on the database: every matter, and the matters
    // short of client money.
    struct Group
    {
        QString code;
        balances::Capital all, exposed;
    };
    // Kept in memory because each section walks the groups again.
    QVector<Group> groups;
    forEachGroupCapital([&](const platform::db::RowView &r) {
        // Filled by position: columns 1 to 4 cover every matter of the group and 5 to 8 the short
        // ones, each in the order count, office, time, client.
        groups.push_back({r.text(0),
                          {int(r.integer(1)), r.currency(2), r.currency(3), r.currency(4)},
                          {int(r.integer(5)), r.currency(6), r.currency(7), r.currency(8)}});
    });
    // With no matter in the range the report ends after the column headings, without a total of
    // zeros.
    if (groups.isEmpty()) {
        rep.EndPrint();
        return rep.MaxPage;
    }
    // Made once the read has ended; names are only looked up while printing.
    const clientreports::DescriptionCache names(QStringLiteral("FeeEarners"));

    const auto line = [&](const QString &code, const QString &name, const balances::Capital &c, bool counted,
                          bool grand) {
        const QStringList cells{code,
                                name,
                                counted ? QString::number(c.matters) : QString(),
                                money(c.office),
                                money(c.time),
                                money(c.office + c.time),
                                money(c.client),
                                money(c.client - (c.office + c.time))};
        if (grand)
            total(rep, cols, cells);
        else
            cols.print(rep, cells);
    };
    // A group with one matter at net -20 and another at 50 shows 30 in the first section but -20
    // in the exposed one. Groups skipped here have only zero sums, so the total loses nothing.
    const auto section = [&](bool exposed) {
        balances::Capital grand;
        for (const Group &g : groups) {
            const balances::Capital &c = exposed ? g.exposed : g.all;
            if (exposed && c.allZero())
                continue;
            line(g.code, names.of(g.code), c, !exposed, false);
            grand.add(c);
        }
        line(QString(), QString(), grand, !exposed, true);
    };
    section(false);
    if (exposure) {
        rep.Skip_Y(0.25f);
        reportout::printBoldLine(rep, QStringLiteral("Write off exposure:-"));
        cols.setUp(rep);
        section(true);
    }
    rep.EndPrint();
    return rep.MaxPage;
}

} // namespace timereports
