// The client reports over a whole practice: the matter details of every matter with its listing and
// running balances, and the client details with every client's matters and their listings, each laid out
// into the print-command file (no output), timed, with the process's peak memory.
#include "BenchSupport.h"
#include "Benchmarks.h"
#include "ReportStatements.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "datafiles/FileNames.h"
#include "platform/db/Connection.h"
#include "platform/db/postgres/PgEngine.h"
#include "platform/os/Clock.h"
#include "platform/os/Folders.h"
#include "platform/ui/Form.h"
#include "reportout/windows/ReportWindow.h"
#include "reports/client/MatterLedger.h"
#include "reports/client/windows/frmCR_Bills.h"
#include "reports/client/windows/frmCR_Clients.h"
#include "reports/client/windows/frmCR_Interest.h"
#include "reports/client/windows/frmCR_MatterLists.h"
#include "reports/client/windows/frmCR_Matters.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>

namespace bench {

namespace {

// What the reads took, so that no column is left unread.
qint64 g_taken = 0;

// A page cache far larger than SQLite's own 2 MiB, to show what one would give the lists' read.
constexpr int kLargeCacheKiB = 256 * 1024;

// The read alone, on a connection of SQLite's own: every row stepped and every column taken, as the
// least the list could cost. With `cacheKiB`, a page cache of that size.
double statementSeconds(const QString &file, const QString &sql, int cacheKiB, qint64 *rows)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open the practice");
    if (cacheKiB > 0)
        sqlite3_exec(db, QStringLiteral("PRAGMA cache_size = -%1").arg(cacheKiB).toUtf8().constData(),
                     nullptr, nullptr, nullptr);
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) {
        const std::string why = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error("prepare: " + why);
    }
    qint64 count = 0;
    qint64 bytes = 0;
    int rc = SQLITE_ROW;
    const double seconds = secondsOf([&] {
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            ++count;
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                bytes += sqlite3_column_type(s, c) == SQLITE_INTEGER ? sqlite3_column_int64(s, c) & 1
                                                                     : sqlite3_column_bytes(s, c);
        }
    });
    sqlite3_finalize(s);
    sqlite3_close(db);
    if (rc != SQLITE_DONE)
        throw std::runtime_error("step failed");
    g_taken += bytes;
    if (rows)
        *rows = count;
    return seconds;
}

// The lists that replay every matter's lines, the interest reports, and beside them their one ordered
// join read straight from SQLite, in the order it reads now and in the order by the transaction line it
// read before, with SQLite's own cache and with a large one.
void timeMatterLists()
{
    const QString busiest =
        common::DataConnection
            .scalar(
                QStringLiteral("SELECT MatterRef FROM MatterTrans GROUP BY MatterRef ORDER BY COUNT(*) DESC "
                               "LIMIT 1"))
            .toString();
    // Beside the interest reports, what one would write for their answer by hand: the rates, and each
    // matter's client-account lines alone (no memo) with the few columns the list prints, in the matter's
    // order along the matter lines' date index.
    const QStringList rates = {
        QStringLiteral("SELECT BandNumber, Amount FROM InterestBands ORDER BY Amount DESC"),
        QStringLiteral(
            "SELECT Band, RateDate, Rate FROM InterestRates ORDER BY Band COLLATE NOCASE, RateDate")};
    const QString lines = QStringLiteral(
        "SELECT m.Number, c.First_Name, c.Last_Name, m.Description, m.Fee_Earner, m.Office_Bal, "
        "m.Client_Bal, mt.TransDate, mt.DebitCredit, t.Net FROM MatterTrans mt INNER JOIN Transactions t ON "
        "t.Number = mt.TransLink AND t.SubNumber = mt.SubLink INNER JOIN Matter_Details m ON m.Number "
        "COLLATE NOCASE = "
        "mt.MatterRef COLLATE NOCASE LEFT JOIN Client_Details c ON c.Reference COLLATE NOCASE = m.Reference "
        "COLLATE NOCASE WHERE "
        "mt.DebitCredit IN ('CC', "
        "'CD') AND (t.Type IS NULL OR t.Type <> 'MM')%1 ORDER BY mt.MatterRef COLLATE NOCASE, mt.TransDate, "
        "mt.TransLink, "
        "mt.SubLink");
    const auto clientLines = [&rates, &lines](const QString &where) {
        return QVector<QStringList>{rates + QStringList{lines.arg(where)}};
    };
    // Beside the lists that replay every matter's lines, the same answer by hand in one pass: each line's
    // move of its matter's office and client balances (a memo moves neither), summed to the date, or run
    // along each matter's lines in order with the balances looked at as each new date begins and after the
    // last line, as the list looks at them.
    const QString moves = QStringLiteral(
        "SELECT mt.MatterRef, mt.TransDate, mt.TransLink, mt.SubLink, CASE WHEN t.Type = 'MM' THEN 0 WHEN "
        "mt.DebitCredit = 'OD' THEN COALESCE(t.Net, 0) WHEN mt.DebitCredit = 'OC' THEN -COALESCE(t.Net, 0) "
        "ELSE 0 END AS Office, CASE WHEN t.Type = 'MM' THEN 0 WHEN mt.DebitCredit = 'CC' THEN "
        "COALESCE(t.Net, 0) WHEN mt.DebitCredit = 'CD' THEN -COALESCE(t.Net, 0) ELSE 0 END AS Client FROM "
        "MatterTrans mt INNER JOIN Transactions t ON t.Number = mt.TransLink AND t.SubNumber = mt.SubLink");
    const QString today = platform::os::today().toString(QStringLiteral("yyyy-MM-dd"));
    const QString balancesTo =
        QStringLiteral(
            "SELECT m.Number, c.First_Name, c.Last_Name, m.Description, m.Fee_Earner, b.Office, b.Client "
            "FROM (SELECT MatterRef COLLATE NOCASE AS MatterRef, SUM(Office) AS Office, SUM(Client) AS "
            "Client "
            "FROM (%1 WHERE mt.TransDate <= '%2') l GROUP BY MatterRef COLLATE NOCASE) b INNER JOIN "
            "Matter_Details m ON m.Number COLLATE NOCASE = "
            "b.MatterRef COLLATE NOCASE LEFT JOIN Client_Details c ON c.Reference COLLATE NOCASE = "
            "m.Reference COLLATE NOCASE WHERE "
            "b.Office <> 0 OR "
            "b.Client <> 0 ORDER BY m.Number COLLATE NOCASE")
            .arg(moves, today);
    const QString hadNegative =
        QStringLiteral(
            "SELECT m.Number, c.First_Name, c.Last_Name, m.Description, m.Fee_Earner FROM Matter_Details m "
            "LEFT JOIN Client_Details c ON c.Reference COLLATE NOCASE = m.Reference COLLATE NOCASE WHERE "
            "m.Number COLLATE NOCASE IN "
            "(SELECT "
            "MatterRef COLLATE NOCASE FROM (SELECT MatterRef, TransDate, LAG(TransDate) OVER w AS Previous, "
            "LEAD(TransDate) OVER w AS "
            "Next, SUM(Office) OVER w AS Office, SUM(Client) OVER w AS Client FROM (%1) l WINDOW w AS "
            "(PARTITION BY MatterRef COLLATE NOCASE ORDER BY TransDate, TransLink, SubLink)) r WHERE (Office "
            "< 0 OR Client "
            "< 0) AND (Previous IS NULL OR Previous <> TransDate OR Next IS NULL)) ORDER BY m.Fee_Earner "
            "COLLATE NOCASE NULLS FIRST, m.Number COLLATE NOCASE")
            .arg(moves);
    // Every matter with a balance and its client-account lines, for the list with the interest.
    const QString withInterest = QStringLiteral(
        "SELECT m.Number, c.First_Name, c.Last_Name, m.Description, m.Fee_Earner, m.Office_Bal, "
        "m.Client_Bal, l.TransDate, l.DebitCredit, l.Net FROM Matter_Details m LEFT JOIN Client_Details c ON "
        "c.Reference COLLATE NOCASE = m.Reference COLLATE NOCASE LEFT JOIN (SELECT mt.MatterRef, "
        "mt.TransDate, mt.TransLink, mt.SubLink, "
        "mt.DebitCredit, t.Net FROM MatterTrans mt INNER JOIN Transactions t ON t.Number = mt.TransLink AND "
        "t.SubNumber = mt.SubLink WHERE mt.DebitCredit IN ('CC', 'CD') AND (t.Type IS NULL OR t.Type <> "
        "'MM')) l ON l.MatterRef COLLATE NOCASE = m.Number COLLATE NOCASE WHERE COALESCE(m.Office_Bal, 0) <> "
        "0 OR COALESCE(m.Client_Bal, "
        "0) <> 0 ORDER BY m.Number COLLATE NOCASE, l.TransDate, l.TransLink, l.SubLink");
    const struct
    {
        const char *name;
        std::function<double()> run;
        QVector<QStringList> handWritten = {};
        bool warm = false;
    } lists[] = {
        {"matters by reference, every matter",
         [] {
             return timedReport<clientreports::frmCR_MattersByRef>(
                 [](clientreports::frmCR_MattersByRef &) {});
         },
         {{QStringLiteral(
             "SELECT m.Number, m.Reference, m.OldRef, m.Fee_Earner, m.Description_Code, m.Description, "
             "m.Status, m.Memo, c.First_Name, c.Last_Name, m.Start_Date, m.Diary_Date, m.Limitation_Date, "
             "m.TransValue, m.LoanValue, m.SettleValue, m.Budget, m.Office_Bal, m.Client_Bal, m.Undertaking "
             "FROM Matter_Details m LEFT JOIN Client_Details c ON c.Reference COLLATE NOCASE = m.Reference "
             "COLLATE NOCASE ORDER BY "
             "m.Number COLLATE NOCASE")}}},
        {"matters by reference with interest to today",
         [] {
             return timedReport<clientreports::frmCR_MattersByRef>(
                 [](clientreports::frmCR_MattersByRef &w) { w.chkInterest->setChecked(true); });
         },
         {rates + QStringList{withInterest}}},
        {"interest on client accounts, every matter",
         [] {
             return timedReport<clientreports::frmCR_InterestClient>(
                 [](clientreports::frmCR_InterestClient &) {});
         },
         clientLines(QString())},
        {"interest on account, the busiest matter",
         [&busiest] {
             return timedReport<clientreports::frmCR_InterestAccount>(
                 [&busiest](clientreports::frmCR_InterestAccount &w) { w.txtMatterRef->setText(busiest); });
         },
         clientLines(QStringLiteral(" AND mt.MatterRef COLLATE NOCASE = '%1' COLLATE NOCASE").arg(busiest)),
         true},
        {"matter balances to today's date, replayed",
         [] {
             return timedReport<clientreports::frmCR_MattersPeriod>(
                 [](clientreports::frmCR_MattersPeriod &w) {
                     w.optBalanceType[1]->setChecked(true);
                     w.txtDate->setText(platform::os::today().toString(QStringLiteral("dd/MM/yyyy")));
                 });
         },
         {{balancesTo}}},
        {"matters having had negative balances",
         [] {
             return timedReport<clientreports::frmCR_MattersNeg>([](clientreports::frmCR_MattersNeg &) {});
         },
         {{hadNegative}}},
    };
    for (const auto &timed : lists) {
        if (timed.handWritten.isEmpty())
            reportBesideStatements(QString::fromLatin1(timed.name), timed.run);
        else
            reportBesideFastestStatements(QString::fromLatin1(timed.name), timed.run, timed.handWritten,
                                          timed.warm);
    }
    // Beside what one would write for the list by hand: each open matter's last line on either account
    // from the matter lines' own dates, the matters with none since the date (the window's default); the
    // lines grouped by the case-blind matter, or by its text in one case (a plain compare) and the groups
    // then joined to the matters on the same key, which SQLite seeks through an index of its own (a join
    // on UPPER of both sides was a loop over both).
    const QString yearAgo = platform::os::today().addDays(-365).toString(QStringLiteral("yyyy-MM-dd"));
    reportBesideFastestStatements(
        QStringLiteral("dormant matters"),
        [] {
            return timedReport<clientreports::frmCR_MattersDormant>(
                [](clientreports::frmCR_MattersDormant &) {});
        },
        {{QStringLiteral(
              "SELECT m.Number, c.First_Name, c.Last_Name, m.Description, m.Fee_Earner, m.Description_Code, "
              "d.LastDate, m.Office_Bal, m.Client_Bal FROM Matter_Details m LEFT JOIN Client_Details c ON "
              "c.Reference COLLATE NOCASE = m.Reference COLLATE NOCASE INNER JOIN (SELECT MatterRef COLLATE "
              "NOCASE AS MatterRef, "
              "MAX(TransDate) AS "
              "LastDate FROM MatterTrans WHERE substr(DebitCredit, 1, 1) IN ('O', 'C') GROUP BY MatterRef "
              "COLLATE "
              "NOCASE HAVING "
              "MAX(TransDate) < '%1') d ON d.MatterRef COLLATE NOCASE = m.Number COLLATE NOCASE WHERE "
              "m.Status = 'O' ORDER BY m.Number COLLATE "
              "NOCASE")
              .arg(yearAgo)},
         {QStringLiteral(
              "SELECT m.Number, c.First_Name, c.Last_Name, m.Description, m.Fee_Earner, m.Description_Code, "
              "MAX(d.LastDate), m.Office_Bal, m.Client_Bal FROM Matter_Details m LEFT JOIN Client_Details c "
              "ON c.Reference COLLATE NOCASE = m.Reference COLLATE NOCASE INNER JOIN (SELECT "
              "UPPER(MatterRef) AS MatterKey, MAX(TransDate) "
              "AS LastDate FROM MatterTrans WHERE substr(DebitCredit, 1, 1) IN ('O', 'C') GROUP BY "
              "UPPER(MatterRef)) d ON d.MatterKey = UPPER(m.Number) WHERE m.Status = "
              "'O' GROUP BY m.Number, c.First_Name, c.Last_Name, m.Description, m.Fee_Earner, "
              "m.Description_Code, m.Office_Bal, m.Client_Bal HAVING MAX(d.LastDate) < '%1' ORDER "
              "BY m.Number COLLATE NOCASE")
              .arg(yearAgo)}});
    // The reads below give SQLite a 256 MiB cache of its own: the reports' peak is the one before them.
    figure(QStringLiteral("peak memory of the reports, before the reads with a large cache"), peakMemoryMiB(),
           QStringLiteral("MiB"));

    using namespace clientreports;
    const QString file = mainFileLocation();
    const bool onServer = platform::db::namesServer(file);
    const QString read =
        QStringLiteral("SELECT ") + matterColumns() + QStringLiteral(", ") + lineColumns() +
        QStringLiteral(" FROM Matter_Details m LEFT JOIN Client_Details c ON c.Reference COLLATE NOCASE = "
                       "m.Reference COLLATE NOCASE") +
        linesJoin() + QStringLiteral(" ORDER BY ");
    const struct
    {
        const char *name;
        QString order;
    } orders[] = {{"by matter", QStringLiteral("m.Number COLLATE NOCASE")},
                  {"by fee earner and matter (negative balances)",
                   QStringLiteral("m.Fee_Earner, m.Number COLLATE NOCASE")}};
    for (const auto &o : orders) {
        for (const auto &[lineOrder, how] :
             {std::pair{linesOrder(), "matter lines' date index"},
              std::pair{QStringLiteral("t.Date, t.Number, t.SubNumber"), "transaction lines' date"}}) {
            // The server's cache is its own: the read once, through libpq.
            if (onServer) {
                CaughtStatement statement;
                statement.text =
                    platform::db::serverDdl(read + o.order + QStringLiteral(", ") + lineOrder).toUtf8();
                const StatementsRun alone = runStatements(file, {statement});
                figure(QStringLiteral("  the lists' read alone on the server, %1, in the %2 order (%3 rows)")
                           .arg(QLatin1String(o.name), QLatin1String(how))
                           .arg(alone.rows),
                       alone.seconds, QStringLiteral("s"));
                continue;
            }
            for (const int cache : {0, kLargeCacheKiB}) {
                qint64 rows = 0;
                const double seconds =
                    statementSeconds(file, read + o.order + QStringLiteral(", ") + lineOrder, cache, &rows);
                figure(QStringLiteral(
                           "  the lists' read alone in SQLite, %1, in the %2 order, %3 cache (%4 rows)")
                           .arg(QLatin1String(o.name), QLatin1String(how),
                                cache ? QStringLiteral("256 MiB") : QStringLiteral("default"))
                           .arg(rows),
                       seconds, QStringLiteral("s"));
            }
        }
    }
}

// The practice open for a user with every client report's right, the output folders in `work`.
void openForReports(const QTemporaryDir &work, const QString &data)
{
    pointFoldersAt(work.path(), data);
    openPractice(data);
    common::CurrentUser = QStringLiteral("BENCH");
    common::UserRights.CliAllReports = true;
    readyForReports();
}

} // namespace

int runClientReportsBench(const Args &args)
{
    const QString data = args.text(QStringLiteral("data"));
    QTemporaryDir work;
    openForReports(work, data);
    const QString printFile = work.path() + QStringLiteral("/user/PriTemp.fso");
    // With --print-files DIR each report's print-command file is kept there (1.fso, 2.fso ...), so that the
    // output of two builds can be compared byte for byte.
    const QString keepIn = args.text(QStringLiteral("print-files"));
    int kept = 0;
    const auto keep = [&] {
        ++kept;
        if (keepIn.isEmpty())
            return;
        const QString to = keepIn + QStringLiteral("/%1.fso").arg(kept);
        QFile::remove(to);
        if (!QFile::copy(printFile, to))
            throw std::runtime_error("cannot keep the print-command file");
    };

    // The first report window of the process also pays for Qt's fonts, style and printer being made ready:
    // the list again shows the report alone.
    // Beside what one would write for each by hand: its one ordered read of the rows it prints, with no
    // count before it.
    const QString clients = QStringLiteral(
        "SELECT c.Reference, c.Title, c.OldRef, c.Last_Name, c.First_Name, c.Address1, c.Address2, "
        "c.Address3, c.Address4, c.PostCode, c.TaxNumber, c.Work_Phone, c.Home_Phone, c.Mobile_Phone, "
        "c.Email, c.Fax, c.TakeOnDate, c.Will, c.Memo, c.Partner, c.ClientType, c.Local, c.GenRef FROM "
        "Client_Details c ORDER BY c.Reference COLLATE NOCASE");
    // A line a client prints nine of its columns.
    const QString clientLines = QStringLiteral(
        "SELECT c.Reference, c.First_Name, c.Last_Name, c.Home_Phone, c.Will, c.Partner, c.ClientType, "
        "c.Local, c.GenRef FROM Client_Details c ORDER BY c.Reference COLLATE NOCASE");
    for (const QString &name :
         {QStringLiteral("client details, a line a client"), QStringLiteral("  the same again")})
        reportBesideFastestStatements(
            name,
            [] { return timedReport<clientreports::frmCR_Clients>([](clientreports::frmCR_Clients &) {}); },
            {{clients}, {clientLines}});
    keep();
    // The matters with the fee earners' names read apart, or joined to each matter.
    const QString matters = QStringLiteral(
        "SELECT m.Number, m.Reference, m.OldRef, m.Fee_Earner, m.Description_Code, m.Description, m.Status, "
        "m.Memo, c.First_Name, c.Last_Name, m.Start_Date, m.Diary_Date, m.Limitation_Date, m.TransValue, "
        "m.LoanValue, m.SettleValue, m.Budget, m.Office_Bal, m.Client_Bal, m.Undertaking%1 FROM "
        "Matter_Details m INNER JOIN Client_Details c ON c.Reference COLLATE NOCASE = m.Reference COLLATE "
        "NOCASE%2 ORDER BY m.Number "
        "COLLATE "
        "NOCASE");
    reportBesideFastestStatements(
        QStringLiteral("matter details, every matter without its lines"),
        [] {
            return timedReport<clientreports::frmCR_Matters>(
                [](clientreports::frmCR_Matters &w) { w.chkIncTransactions->setChecked(false); });
        },
        {{QStringLiteral("SELECT Code, Description FROM FeeEarners"), matters.arg(QString(), QString())},
         {matters.arg(
             QStringLiteral(", f.Description"),
             QStringLiteral(
                 " LEFT JOIN FeeEarners f ON f.Code COLLATE NOCASE = m.Fee_Earner COLLATE NOCASE"))}});
    keep();
    // With their lines: in one read, each matter's columns on each of its lines, or the matters and their
    // lines read apart in the same order, to be walked side by side.
    const QString matterLines =
        QStringLiteral("SELECT mt.MatterRef, %1 FROM MatterTrans mt INNER JOIN "
                       "Transactions t ON t.Number = mt.TransLink "
                       "AND t.SubNumber = mt.SubLink ORDER BY mt.MatterRef COLLATE NOCASE, %2")
            .arg(clientreports::lineColumns(), clientreports::linesOrder());
    reportBesideFastestStatements(
        QStringLiteral("matter details, every matter with its lines"),
        [] { return timedReport<clientreports::frmCR_Matters>([](clientreports::frmCR_Matters &) {}); },
        {{QStringLiteral("SELECT Code, Description FROM FeeEarners"),
          QStringLiteral("SELECT %1, %2 FROM Matter_Details m INNER JOIN Client_Details c ON c.Reference "
                         "COLLATE NOCASE = "
                         "m.Reference COLLATE NOCASE%3 ORDER BY m.Number COLLATE NOCASE, %4")
              .arg(clientreports::matterColumns(), clientreports::lineColumns(), clientreports::linesJoin(),
                   clientreports::linesOrder())},
         {QStringLiteral("SELECT Code, Description FROM FeeEarners"), matters.arg(QString(), QString()),
          matterLines}});
    keep();
    figure(QStringLiteral("  print-command file"), double(QFileInfo(printFile).size()) / (1024.0 * 1024.0),
           QStringLiteral("MiB"));
    // The clients with their matters and lines: in one read, or the clients, their matters and the lines
    // read apart, each in the clients' order.
    reportBesideFastestStatements(
        QStringLiteral("client details, full, with matters and lines"),
        [] {
            return timedReport<clientreports::frmCR_Clients>([](clientreports::frmCR_Clients &w) {
                w.chkFullDets->setChecked(true);
                w.chkIncMatters->setChecked(true);
                w.chkIncTransactions->setChecked(true);
            });
        },
        {{QStringLiteral(
              "SELECT %1, %2, %3 FROM Client_Details c LEFT JOIN Matter_Details m ON m.Reference COLLATE "
              "NOCASE = "
              "c.Reference COLLATE NOCASE%4 ORDER BY c.Reference COLLATE NOCASE, m.Number COLLATE NOCASE, %5")
              .arg(clientreports::clientColumns(), clientreports::matterColumns(),
                   clientreports::lineColumns(), clientreports::linesJoin(), clientreports::linesOrder())},
         {clients,
          QStringLiteral(
              "SELECT %1 FROM Matter_Details m INNER JOIN Client_Details c ON c.Reference COLLATE NOCASE = "
              "m.Reference COLLATE NOCASE ORDER BY m.Reference COLLATE NOCASE, m.Number COLLATE NOCASE")
              .arg(clientreports::matterColumns()),
          QStringLiteral(
              "SELECT mt.MatterRef, %1 FROM MatterTrans mt INNER JOIN Transactions t ON t.Number = "
              "mt.TransLink AND t.SubNumber = mt.SubLink INNER JOIN Matter_Details m ON m.Number COLLATE "
              "NOCASE = "
              "mt.MatterRef COLLATE NOCASE ORDER BY m.Reference COLLATE NOCASE, m.Number COLLATE NOCASE, %2")
              .arg(clientreports::lineColumns(), clientreports::linesOrder())}});
    keep();
    if (args.has(QStringLiteral("client-only")))
        return 0;

    // The one-line-a-matter lists that replay every matter's lines, and the interest reports, whose bands
    // and rates are read once a run.
    timeMatterLists();
    figure(QStringLiteral("peak memory"), peakMemoryMiB(), QStringLiteral("MiB"));
    return 0;
}

// The replaying lists alone, each beside the one read it makes.
int runMatterListsBench(const Args &args)
{
    const QString data = args.text(QStringLiteral("data"));
    QTemporaryDir work;
    openForReports(work, data);
    timeMatterLists();
    figure(QStringLiteral("peak memory"), peakMemoryMiB(), QStringLiteral("MiB"));
    return 0;
}

// The bills and costs reports over the whole practice: every unbilled line aged, the outstanding bills
// aged, all bills by fee earner with credit notes and the summary, the cost payments split, the statements of
// every client and the top fifty.
int runBillReportsBench(const Args &args)
{
    using namespace clientreports;
    const QString data = args.text(QStringLiteral("data"));
    QTemporaryDir work;
    openForReports(work, data);
    // Beside what one would write for each by hand: its ordered reads of the rows it prints (and the
    // names it looks up), with no count before them.
    const auto timed = [](const QString &name, const std::function<double()> &run,
                          const QVector<QStringList> &handWritten) {
        reportBesideFastestStatements(name, run, handWritten);
    };
    const QString today = platform::os::today().toString(QStringLiteral("yyyy-MM-dd"));
    timed(
        QStringLiteral("unbilled disbursements, aged, every matter"),
        [] {
            return timedReport<frmCR_Unbilled>([](frmCR_Unbilled &w) { w.chkExcludeZZZ->setChecked(false); });
        },
        {{QStringLiteral("SELECT Code, Description FROM FeeEarners"),
          QStringLiteral(
              "SELECT m.Number, m.Office_Bal, mt.DebitCredit, COALESCE(m.Fee_Earner, ''), t.Date, t.Details, "
              "t.Type, t.Net, t.Vat, t.VatCode FROM MatterTrans mt INNER JOIN Matter_Details m ON m.Number "
              "COLLATE NOCASE = "
              "mt.MatterRef COLLATE NOCASE INNER JOIN Transactions t ON t.Number = mt.TransLink AND "
              "t.SubNumber = "
              "mt.SubLink WHERE mt.BillStatus = 0 ORDER BY lower(COALESCE(m.Fee_Earner, '')), m.Number, "
              "t.Date, "
              "t.Number, t.SubNumber")}});
    timed(QStringLiteral("outstanding bills, aged"),
          [] { return timedReport<frmCR_Outstanding>([](frmCR_Outstanding &) {}); },
          {{QStringLiteral(
                "SELECT t.Date, t.Details, b.MatterRef, b.BillNumber, b.CostsNet, b.CostsVat, b.DisbNet, "
                "b.DisbVat, b.Outstanding, m.Fee_Earner, m.Description, c.Reference, c.First_Name, "
                "c.Last_Name FROM Bills b INNER JOIN Transactions t ON t.Number = b.TransLink AND "
                "t.SubNumber = b.SubLink LEFT JOIN Matter_Details m ON m.Number COLLATE NOCASE = b.MatterRef "
                "COLLATE NOCASE LEFT JOIN "
                "Client_Details c ON c.Reference COLLATE NOCASE = m.Reference COLLATE NOCASE WHERE t.Date <= "
                "'%1' AND b.Outstanding > 0 "
                "ORDER BY t.Date, b.MatterRef COLLATE NOCASE, b.BillNumber")
                .arg(today)}});
    // The matters, the bills not cancelled, the credit notes and their split by nominal code, each read
    // once in the order the report walks them.
    // Both by fee earner: the matters in order by the case-blind fee earner and number, or by each
    // lower-cased once a row (the same order, a sort that does not fold both sides of every comparison),
    // the faster the limit.
    const auto inBothOrders = [](const QStringList &way) {
        QStringList lowered = way;
        lowered.replaceInStrings(QStringLiteral("ORDER BY lower(COALESCE(m.Fee_Earner, '')), m.Number"),
                                 QStringLiteral("ORDER BY lower(COALESCE(m.Fee_Earner, '')), "
                                                "lower(CAST(m.Number AS TEXT))"));
        return QVector<QStringList>{way, lowered};
    };
    timed(
        QStringLiteral("all bills by fee earner, with credit notes"),
        [] {
            return timedReport<frmCR_BillsFeeEarner>(
                [](frmCR_BillsFeeEarner &w) { w.chkIncCNotes->setChecked(true); });
        },
        inBothOrders(
            {QStringLiteral("SELECT Code, Description FROM FeeEarners"),
             QStringLiteral("SELECT Code, Description FROM MatterTypes"),
             QStringLiteral("SELECT COALESCE(m.Fee_Earner, ''), m.Number, COALESCE(m.Description_Code, ''), "
                            "c.Reference, c.First_Name, c.Last_Name FROM Matter_Details m LEFT JOIN "
                            "Client_Details c ON c.Reference COLLATE NOCASE = m.Reference COLLATE NOCASE "
                            "ORDER BY lower(COALESCE(m.Fee_Earner, '')), "
                            "m.Number"),
             QStringLiteral(
                 "SELECT b.MatterRef, t.Date, t.Details, b.DisbNet, b.CostsNet, b.DisbVat, "
                 "b.CostsVat, b.Outstanding FROM Bills b INNER JOIN Transactions t ON b.TransLink = "
                 "t.Number AND b.SubLink = t.SubNumber WHERE t.Number > 0 AND t.Date <= '%1' AND "
                 "b.BillNumber >= 0 AND COALESCE(b.Canceled, 0) = 0 ORDER BY t.Date, t.Number, "
                 "t.SubNumber")
                 .arg(today),
             QStringLiteral(
                 "SELECT mt.MatterRef, t.Date, t.Details, t.Number, s.Costs, s.Outlay, s.CostsVat, "
                 "s.OutlayVat FROM MatterTrans mt INNER JOIN Transactions t ON mt.TransLink = t.Number "
                 "AND mt.SubLink = t.SubNumber LEFT JOIN (SELECT n.TransLink, SUM(CASE WHEN "
                 "n.NomCode = '4150' THEN t2.Net ELSE 0 END) AS Costs, SUM(CASE WHEN n.NomCode = "
                 "'0050' THEN t2.Net ELSE 0 END) AS Outlay, SUM(CASE WHEN n.NomCode = '8200' THEN "
                 "t2.Vat END) AS CostsVat, SUM(CASE WHEN n.NomCode = '7501' THEN t2.Vat END) AS "
                 "OutlayVat FROM Transactions t2 INNER JOIN NominalTrans n ON n.TransLink = t2.Number "
                 "AND n.SubLink = t2.SubNumber WHERE t2.Type = 'CC' GROUP BY n.TransLink) s ON "
                 "s.TransLink = t.Number WHERE t.Type = 'CC' AND t.Number > 0 AND t.Date <= '%1' AND "
                 "mt.BillNumber > 0 ORDER BY t.Date, t.Number, t.SubNumber")
                 .arg(today)}));
    timed(
        QStringLiteral("cost payments by fee earner, split"),
        [] {
            return timedReport<frmCR_CostPaymentsFE>(
                [](frmCR_CostPaymentsFE &w) { w.chkBreakdown->setChecked(true); });
        },
        inBothOrders(
            {QStringLiteral("SELECT Code, Description FROM FeeEarners"),
             QStringLiteral("SELECT COALESCE(m.Fee_Earner, ''), m.Number, m.Description, m.Budget FROM "
                            "Matter_Details m ORDER BY lower(COALESCE(m.Fee_Earner, '')), m.Number"),
             QStringLiteral(
                 "SELECT bp.PaidTransNumber, SUM(CASE WHEN l.Type = 'CI' THEN bp.Net ELSE 0 END), "
                 "SUM(CASE WHEN l.Type = 'CI' THEN 0 ELSE bp.Net END), SUM(bp.Vat) FROM BillPayments "
                 "bp LEFT JOIN Transactions l ON l.Number = bp.TransLink AND l.SubNumber = bp.SubLink "
                 "WHERE bp.PaidTransNumber IN (SELECT p.Number FROM Transactions p WHERE p.Type = "
                 "'CP' AND p.Date <= '%1') GROUP BY bp.PaidTransNumber")
                 .arg(today),
             QStringLiteral(
                 "SELECT mt.MatterRef, t.Date, t.Details, t.Reference, t.Net, t.Vat, mt.BillNumber, "
                 "t.Number, b.Canceled FROM MatterTrans mt INNER JOIN Transactions t ON mt.TransLink "
                 "= t.Number AND mt.SubLink = t.SubNumber LEFT JOIN Bills b ON b.MatterRef COLLATE NOCASE = "
                 "mt.MatterRef COLLATE NOCASE AND b.BillNumber = mt.BillNumber WHERE t.Type = 'CP' AND "
                 "t.Date <= "
                 "'%1' ORDER BY t.Date, t.Number, t.SubNumber")
                 .arg(today)}));
    timed(QStringLiteral("client statements, every client"),
          [] { return timedReport<frmCR_Statements>([](frmCR_Statements &) {}); },
          {{QStringLiteral("SELECT * FROM CompanyDetails"),
            QStringLiteral(
                "SELECT c.Reference, c.Title, c.First_Name, c.Last_Name, c.Address1, c.Address2, c.Address3, "
                "c.Address4, t.Date, b.MatterRef, t.Reference, m.Description, b.CostsNet, b.CostsVat, "
                "b.DisbNet, b.DisbVat, b.Outstanding FROM Client_Details c INNER JOIN Matter_Details m ON "
                "m.Reference COLLATE NOCASE = c.Reference COLLATE NOCASE INNER JOIN Bills b ON b.MatterRef "
                "COLLATE NOCASE = m.Number "
                "COLLATE NOCASE INNER JOIN "
                "Transactions t ON t.Number = b.TransLink AND t.SubNumber = b.SubLink WHERE t.Date <= '%1' "
                "AND b.Outstanding > 0 ORDER BY c.Reference COLLATE NOCASE, t.Date, t.Number, t.SubNumber")
                .arg(today)}});
    // Beside what one would write for it by hand: the bills not cancelled summed by client in one pass, the
    // fifty with most fees, and their names (the window's defaults: every date, by net fees).
    reportBesideStatements(
        QStringLiteral("top fifty billed clients"),
        [] {
            return timedReport<frmCR_TopBilledClients>(
                [](frmCR_TopBilledClients &w) { w.txtTopAmount->setText(QStringLiteral("50")); });
        },
        {QStringLiteral(
            "SELECT s.Client, c.First_Name, c.Last_Name, s.Bills, s.Costs, s.Outlay, s.Vat FROM (SELECT "
            "substr(b.MatterRef, 1, 6) AS Client, COUNT(*) AS Bills, SUM(COALESCE(b.CostsNet, 0)) AS Costs, "
            "SUM(COALESCE(b.DisbNet, 0)) AS Outlay, SUM(COALESCE(b.CostsVat, 0) + COALESCE(b.DisbVat, 0)) "
            "AS Vat FROM Bills b INNER JOIN Transactions t ON t.Number = b.TransLink AND t.SubNumber = "
            "b.SubLink WHERE t.Date >= '0100-01-01' AND t.Date <= '9999-12-31' AND b.BillNumber > 0 AND "
            "COALESCE(b.Canceled, 0) = 0 GROUP BY substr(b.MatterRef, 1, 6) ORDER BY Costs DESC LIMIT 50) s "
            "LEFT JOIN Client_Details c ON c.Reference COLLATE NOCASE = s.Client COLLATE NOCASE ORDER BY "
            "s.Costs DESC")});
    figure(QStringLiteral("peak memory"), peakMemoryMiB(), QStringLiteral("MiB"));
    return 0;
}

} // namespace bench
