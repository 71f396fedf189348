// The month end and the year end stopped at the file level, each run by MANAGER in a second process on the
// test's data files through the tests' fault VFS: killed at each of their commit points and at each write
// in turn on a WAL folder (where the files commit one after the other unless the unit is made whole), the
// disk filling at the archive's and at the main file's writes, and a second program posting beside them.
// Afterwards both files open whole, the ledger balances, each routine is wholly there or not at all, what the
// program said is what happened, and every row a poster was told was posted is in the file.
#include "LedgerInvariant.h"
#include "PeriodEndFixture.h"

#include "common/Globals.h"
#include "datafiles/FileNames.h"
#include "datafiles/Schema.h"
#include "periodend/PeriodRoutines.h"
#include "periodend/YearEnd.h"
#include "platform/ask/Ask.h"
#include "platform/files/FileOps.h"
#include "posting/ClientBatchPoster.h"
#include "support/FaultVfs.h"
#include "support/SecondProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

using namespace periodend;
using periodendtest::PeriodEndTest;
using platform::ui::MsgResult;
using posting::Side;
using posting::TransType;
using postingtest::money;
using testsupport::SecondProcess;
namespace faultvfs = testsupport::faultvfs;
using Journal = platform::db::OpenSettings::Journal;

namespace {

const QString kDone = QStringLiteral("Year End Completed Successfully.");
const QString kNothingChanged = QStringLiteral("nothing has been changed");
const QString kLiveMatter = QStringLiteral("KEP001001");
const QStringList kDataFiles = {QStringLiteral("TolLaw.db*"), QStringLiteral("TArchive.db*")};
const char *const kStopBeforePlaced = "TOLVANE_YEAR_END_STOP_BEFORE_PLACED";

YearEndOptions yearEndOptions()
{
    YearEndOptions o;
    o.YearEndDeleteClosed = true;
    o.YearEndZZZBalances = true;
    o.YearEndOBalDate = QDate(2026, 4, 1);
    o.YearEndRecDate = QDate(2025, 4, 1);
    o.YearEndRequestDate = QDate(2026, 1, 1);
    o.YearEndSupplierDate = QDate(2025, 10, 1);
    return o;
}

YearEndSeams yearEndSeams()
{
    YearEndSeams s;
    s.askOptions = [] { return std::optional<YearEndOptions>(yearEndOptions()); };
    s.onNetwork = [](const QString &) { return true; };
    return s;
}

MonthEndSeams monthEndSeams()
{
    MonthEndSeams s;
    s.askReverseDate = [] { return std::optional<QDate>(QDate(2026, 7, 1)); };
    return s;
}

void useJournal(const QString &word)
{
    platform::db::OpenSettings settings = platform::db::openSettings();
    settings.journal = word == QLatin1String("rollback") ? Journal::Rollback : Journal::Wal;
    platform::db::setOpenSettings(settings);
}

// A peer's boxes: each is said to the test on one line and answered as MANAGER would, Yes to going on,
// to compacting as the test chose, OK to a notice and Cancel where a box offers it.
class SayingBoxes : public platform::ask::MessageAnswerer
{
public:
    explicit SayingBoxes(bool compact) : compact_(compact)
    {
        previous_ = platform::ask::setMessageAnswerer(this);
    }
    ~SayingBoxes() override { platform::ask::setMessageAnswerer(previous_); }
    SayingBoxes(const SayingBoxes &) = delete;
    SayingBoxes &operator=(const SayingBoxes &) = delete;

    platform::ask::MsgResult answerMessage(const platform::ask::MessageRequest &request) override
    {
        QString line = request.text;
        line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        testsupport::peerSay(QStringLiteral("box ") + line);
        using platform::ask::MsgButtons;
        using platform::ask::MsgResult;
        switch (request.buttons) {
        case MsgButtons::vbYesNo:
        case MsgButtons::vbYesNoCancel:
            return request.text.contains(QStringLiteral("compact")) && !compact_ ? MsgResult::vbNo
                                                                                 : MsgResult::vbYes;
        case MsgButtons::vbOKCancel:
        case MsgButtons::vbRetryCancel:
            return MsgResult::vbCancel;
        case MsgButtons::vbOKOnly:
            break;
        }
        return MsgResult::vbOK;
    }
    QString answerInput(const platform::ask::InputRequest &) override { return QString(); }
    void beep() override {}

private:
    bool compact_;
    platform::ask::MessageAnswerer *previous_ = nullptr;
};

// Runs the routine as MANAGER, in a peer forked from the test, and says its boxes, its outcome and the
// calls the fault VFS counted.
int runRoutine(const QString &routine, bool compact)
{
    SayingBoxes boxes(compact);
    try {
        common::Open_Data_Connection();
        // The year end's stop between its compacted copy written and put in place: "kill" or "fail".
        YearEndSeams seams = yearEndSeams();
        const QByteArray stop = qgetenv(kStopBeforePlaced);
        if (!stop.isEmpty())
            seams.beforeCopyPlaced = [stop] {
                if (stop == "kill")
                    ::raise(SIGKILL);
                throw std::runtime_error("planted failure");
            };
        const int outcome =
            routine == QLatin1String("year") ? int(Run_Year_End(seams)) : int(Run_Month_End(monthEndSeams()));
        testsupport::peerSay(QStringLiteral("outcome %1").arg(outcome));
    } catch (const std::exception &e) {
        testsupport::peerSay(QStringLiteral("error %1").arg(QString::fromLocal8Bit(e.what())));
    }
    testsupport::peerSay(QStringLiteral("count %1").arg(faultvfs::count()));
    common::DataConnection.close();
    return 0;
}

// args: data folder, journal, reference prefix, rows, then "hold" to keep the file open after the rows
// until told, and post as many again. Each row is one client receipt on the live matter, posted through
// the batch poster; says "posted REF" for each it was told was posted, "refused" when the file would not
// open and "box ..." for each question (answered Cancel).
const bool posterRegistered =
    testsupport::registerPeer(QStringLiteral("yearend-poster"), [](const QStringList &args) {
        useJournal(args.value(1));
        platform::db::OpenSettings settings = platform::db::openSettings();
        settings.busyWaitMs = 300;
        platform::db::setOpenSettings(settings);
        common::DataPath = args.value(0);
        common::CurrentUser = QStringLiteral("ANN");
        SayingBoxes boxes(false);
        const int rows = args.value(3).toInt();
        int posted = 0;
        const auto post = [&] {
            for (int i = 0; i < rows; ++i) {
                const QString ref = args.value(2) + QString::number(++posted);
                posting::EntryBatch batch;
                posting::Open_Batch(batch, posting::kBatchSize);
                batch.moveTo(0);
                posting::Save_Batch_Row(batch, kLiveMatter, QDate(2026, 6, 1),
                                        QStringLiteral("Receipt ") + ref, ref, money(10), money(10), money(0),
                                        QStringLiteral("1"), 0, QString(), QString(), posting::kBatchSize);
                const posting::BatchResult result =
                    posting::Post_Client_Batch(batch, TransType::BankReceipt, QStringLiteral("8000"),
                                               QStringLiteral("7700"), posting::ChequeOptions{});
                if (result.postedCount() == 1)
                    testsupport::peerSay(QStringLiteral("posted ") + ref);
                else
                    testsupport::peerSay(
                        QStringLiteral("not posted %1 %2")
                            .arg(ref)
                            .arg(result.rows.isEmpty() ? -1 : int(result.rows.first().outcome)));
            }
        };
        try {
            common::Open_Data_Connection();
        } catch (const std::exception &) {
            testsupport::peerSay(QStringLiteral("refused"));
            return 0;
        }
        try {
            post();
            if (args.value(4) == QLatin1String("hold")) {
                testsupport::peerSay(QStringLiteral("holding"));
                testsupport::peerListen();
                post();
            }
        } catch (const std::exception &e) {
            testsupport::peerSay(QStringLiteral("error %1").arg(QString::fromLocal8Bit(e.what())));
        }
        common::DataConnection.close();
        testsupport::peerSay(QStringLiteral("done"));
        return 0;
    });

// What a peer said, and how it ended.
// The number of the logged call that deleted the unit's super-journal (the year end's commit), or 0.
int commitCallOf(const QString &logPath)
{
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    int committed = 0;
    for (const QByteArray &line : log.readAll().split('\n'))
        if (line.contains(" delete TolLaw.db-mj"))
            committed = line.split(' ').value(0).toInt();
    return committed;
}

struct PeerRun
{
    QStringList lines;
    bool killed = false;
    int outcome = -1;
    int count = 0;
    QStringList boxes;
    bool escaped() const
    {
        return std::any_of(lines.cbegin(), lines.cend(),
                           [](const QString &l) { return l.startsWith(QStringLiteral("error ")); });
    }
    bool said(const QString &part) const
    {
        return std::any_of(boxes.cbegin(), boxes.cend(), [&](const QString &b) { return b.contains(part); });
    }
};

// Every row of every table of a file but the manager's running process (a killed routine leaves it set and
// the manager's next login clears it), a table to a line, rows in order of their text. Read in one query,
// made once for each file from its tables.
QStringList contentOf(platform::db::Connection &c)
{
    static QHash<QString, QString> queries;
    const QString file = QFileInfo(c.filePath()).fileName();
    QString &sql = queries[file];
    if (sql.isEmpty()) {
        QStringList tables;
        for (auto rs =
                 c.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                                        "LIKE 'sqlite%' ORDER BY name"));
             !rs.eof(); rs.moveNext())
            tables << rs.text(QStringLiteral("name"));
        QStringList parts;
        for (const QString &table : tables) {
            QStringList columns;
            for (auto rs = c.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
                 !rs.eof(); rs.moveNext())
                if (!(table == QLatin1String("Users") &&
                      rs.text(QStringLiteral("name")) == QLatin1String("Process")))
                    columns << QStringLiteral("quote(\"%1\")").arg(rs.text(QStringLiteral("name")));
            parts << QStringLiteral(
                         "SELECT '%1: ' || COALESCE((SELECT group_concat(r, char(10)) FROM (SELECT %2 AS r "
                         "FROM \"%1\" ORDER BY r)), '')")
                         .arg(table, columns.join(QStringLiteral(" || '|' || ")));
        }
        sql = parts.join(QStringLiteral(" UNION ALL "));
    }
    QStringList out;
    for (auto rs = c.query(sql); !rs.eof(); rs.moveNext())
        out << rs.value(0).toString();
    return out;
}

struct Files
{
    QStringList main;
    QStringList archive;
    bool operator==(const Files &other) const { return main == other.main && archive == other.archive; }
};

class PeriodEndFaults : public PeriodEndTest
{
protected:
    void SetUp() override
    {
        PeriodEndTest::SetUp();
        datafiles::createEmptyDataFile(archivePath(), datafiles::FileKind::Archive);
        for (const char *code : {"4999", "5100", "5120"})
            conn().execute(
                QStringLiteral("INSERT INTO Nominal (Code, Description, TransType) VALUES (?, ?, 'N')"),
                {QString::fromLatin1(code), QStringLiteral("Account")});
        platform::db::TransactionGuard unit(conn());
        qint32 number = 0;
        const QDate d(2025, 9, 1);
        // Six finished matters to archive, each with office lines in and out, time and an undertaking.
        for (int i = 1; i <= 6; ++i) {
            const QString client = QStringLiteral("ARC%1").arg(i, 3, 10, QLatin1Char('0'));
            const QString matter = client + QStringLiteral("001");
            conn().execute(QStringLiteral("INSERT INTO Client_Details (Reference, Last_Name) VALUES (?, ?)"),
                           {client, QStringLiteral("Client ") + client});
            addMatter(matter);
            conn().execute(QStringLiteral("UPDATE Matter_Details SET Status = 'A' WHERE Number = ?"),
                           {matter});
            post(++number, d, TransType::BankPayment, 100 + i).matter(matter, Side::OfficeDebit);
            post(number, d, TransType::BankPayment, 100 + i, 0, 2)
                .nominal(QStringLiteral("7650"), Side::Credit);
            post(++number, d, TransType::BankReceipt, 100 + i).matter(matter, Side::OfficeCredit);
            post(number, d, TransType::BankReceipt, 100 + i, 0, 2)
                .nominal(QStringLiteral("7650"), Side::Debit);
            post(++number, d, TransType::TimeCharged, 50).time(matter, Side::Debit, {.units = 5});
            post(++number, d, TransType::TimeWrittenOff, 50).time(matter, Side::Credit, {.units = 5});
            conn().execute(
                QStringLiteral("INSERT INTO Undertakings (MatterRef, DateOfUT, DetailsOfUT) VALUES (?, "
                               "'2025-05-01', 'Keys')"),
                {matter});
        }
        // A closed matter at nothing, and three live ones with client money and a bill of costs.
        addMatter(QStringLiteral("CLO001001"));
        conn().execute(QStringLiteral("UPDATE Matter_Details SET Status = 'C' WHERE Number = 'CLO001001'"));
        post(++number, d, TransType::BankPayment, 25).matter(QStringLiteral("CLO001001"), Side::OfficeDebit);
        post(++number, d, TransType::BankReceipt, 25).matter(QStringLiteral("CLO001001"), Side::OfficeCredit);
        for (int i = 1; i <= 3; ++i) {
            const QString matter =
                QStringLiteral("KEP%1").arg(i, 3, 10, QLatin1Char('0')) + QStringLiteral("001");
            addMatter(matter);
            post(++number, d, TransType::BankReceipt, 300).matter(matter, Side::ClientCredit);
            post(number, d, TransType::BankReceipt, 300, 0, 2).nominal(QStringLiteral("7700"), Side::Debit);
            post(++number, d, TransType::CostsIssued, 200).matter(matter, Side::OfficeDebit);
            post(number, d, TransType::CostsIssued, 200, 0, 2).nominal(QStringLiteral("4150"), Side::Credit);
        }
        // Suppliers: one invoice paid, one owed.
        addSupplier(QStringLiteral("S1"));
        addSupplier(QStringLiteral("S2"));
        post(++number, QDate(2025, 6, 1), TransType::SupplierInvoice, 100)
            .creditor(QStringLiteral("S1"), Side::Credit, money(100));
        post(++number, QDate(2025, 6, 2), TransType::BankPayment, 100)
            .creditor(QStringLiteral("S1"), Side::Debit, money(100));
        post(++number, QDate(2025, 7, 1), TransType::SupplierInvoice, 120)
            .creditor(QStringLiteral("S2"), Side::Credit);
        // Journals, one of them (both its sides) marked for reversal at the next month end.
        for (int i = 0; i < 4; ++i) {
            post(++number, d, TransType::JournalDebit, 70 + i)
                .nominal(QStringLiteral("7800"), Side::Debit,
                         i == 0 ? posting::Reversing::Yes : posting::Reversing::No);
            post(number, d, TransType::JournalCredit, 70 + i, 0, 2)
                .nominal(QStringLiteral("5120"), Side::Credit,
                         i == 0 ? posting::Reversing::Yes : posting::Reversing::No);
        }
        conn().execute(QStringLiteral("UPDATE SystemSettings SET TransNumber = ?, CurrentPeriod = 13"),
                       {number + 1});
        // Nothing for the bank items to catch up on, so a routine stopped before its unit has changed
        // nothing.
        conn().execute(QStringLiteral("UPDATE Nominal SET LastBankRec = ? WHERE BankAccount <> 0"),
                       {number + 1});
        conn().execute(QStringLiteral("INSERT INTO Messages (FromUser, ToUser, MessSubject, SenderDelete, "
                                      "ReceiverDelete) VALUES ('ANN', 'MANAGER', 'gone', 1, 1), ('ANN', "
                                      "'MANAGER', 'kept', 1, 0)"));
        conn().execute(
            QStringLiteral("INSERT INTO Cheques (Payee, Printed) VALUES ('printed', 1), ('waiting', 0)"));
        unit.commit();
    }
    void TearDown() override
    {
        if (!conn().isOpen())
            common::Open_Data_Connection();
        PeriodEndTest::TearDown();
    }

    static QString archivePath() { return common::DataPath + datafiles::kArchiveFile; }
    static posting::LedgerLines post(qint32 number, const QDate &date, TransType type, qint64 net,
                                     qint64 vat = 0, qint16 sub = 1)
    {
        return posting::LedgerLines(conn(), {date, QStringLiteral("Line %1").arg(number),
                                             QStringLiteral("R%1").arg(number), QStringLiteral("0"),
                                             money(vat), money(net), number, sub, type});
    }

    // The practice as a folder of its own: the data files in the folder's journal, closed, with a copy of
    // each put aside to start every run from.
    void prepare(const char *journal, int period)
    {
        journal_ = QString::fromLatin1(journal);
        conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = ?"), {period});
        conn().close();
        useJournal(journal_);
        // Each file opened once: in the folder's journal from then on.
        for (const QString &file : {QString(datafiles::kMainFile), QString(datafiles::kArchiveFile)}) {
            platform::db::Connection c;
            c.open(common::DataPath + file);
        }
        ASSERT_TRUE(pristine_.isValid());
        for (const QString &file : {QString(datafiles::kMainFile), QString(datafiles::kArchiveFile)})
            ASSERT_TRUE(QFile::copy(common::DataPath + file, pristine_.filePath(file)));
        before_ = files(true);
    }
    // Puts the practice back as prepare() left it.
    void restore()
    {
        if (conn().isOpen())
            conn().close();
        QDir folder(common::DataPath);
        for (const QString &name : folder.entryList(
                 {QStringLiteral("TolLaw.db*"), QStringLiteral("TArchive.db*"), QStringLiteral("TempTL.bak"),
                  QStringLiteral("TempME.db"), QStringLiteral("LYData*")},
                 QDir::Files))
            ASSERT_TRUE(folder.remove(name)) << name.toStdString();
        for (const QString &file : {QString(datafiles::kMainFile), QString(datafiles::kArchiveFile)})
            ASSERT_TRUE(QFile::copy(pristine_.filePath(file), common::DataPath + file));
    }

    // Both files as a program opens them next (which puts back what a stopped commit left half-written):
    // whole, the ledger balancing, and their content. Leaves the main file open on DataConnection.
    // `ledger`: the ledger invariant checked too; a state found equal to one that was checked holds it.
    Files files(bool ledger = false)
    {
        common::Open_Data_Connection();
        EXPECT_EQ(conn().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        if (ledger)
            postingtest::expectLedgerInvariant(conn());
        Files f;
        f.main = contentOf(conn());
        platform::db::Connection archive;
        archive.open(archivePath());
        EXPECT_EQ(archive.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        f.archive = contentOf(archive);
        return f;
    }
    static int storedPeriod()
    {
        return conn().scalar(QStringLiteral("SELECT CurrentPeriod FROM SystemSettings")).toInt();
    }

    PeerRun run(const QString &routine, const faultvfs::Rule &rule, bool compact = true)
    {
        if (conn().isOpen())
            conn().close();
        const testsupport::ForkedRun forked =
            testsupport::runForked(rule, [&] { return runRoutine(routine, compact); });
        EXPECT_FALSE(forked.timedOut);
        PeerRun r;
        r.lines = forked.lines;
        r.killed = forked.killed;
        for (const QString &line : r.lines) {
            if (line.startsWith(QStringLiteral("box ")))
                r.boxes << line.mid(4);
            else if (line.startsWith(QStringLiteral("outcome ")))
                r.outcome = line.mid(8).toInt();
            else if (line.startsWith(QStringLiteral("count ")))
                r.count = line.mid(6).toInt();
        }
        if (!r.killed) {
            EXPECT_EQ(forked.exitCode, 0) << r.lines.join(QLatin1Char('|')).toStdString();
        }
        return r;
    }

    // The year end run once whole in this process: the files as its unit left them (period 14, before and
    // after the new year is compacted) and as it ends.
    void referenceYearEnd()
    {
        YearEndSeams seams = yearEndSeams();
        seams.afterFileStep = [this](int step) {
            postingtest::expectLedgerInvariant(conn());
            Files f;
            f.main = contentOf(conn());
            platform::db::Connection archive;
            archive.open(archivePath());
            f.archive = contentOf(archive);
            (step == 20 ? afterUnit_ : afterCompaction_) = f;
        };
        common::Open_Data_Connection();
        messages().answer(MsgResult::vbOK, kDone);
        ASSERT_EQ(Run_Year_End(seams), YearEndOutcome::Done);
        messages().verifyAllUsed();
        conn().close();
        done_ = files(true);
        lastYear_ = lastYearFile();
        restore();
    }
    QStringList lastYearFile()
    {
        platform::db::Connection last;
        last.open(common::DataPath + datafiles::kLastYearFile);
        return contentOf(last);
    }
    void referenceMonthEnd()
    {
        common::Open_Data_Connection();
        messages()
            .answer(MsgResult::vbYes, QStringLiteral("SEPARATE BACKUP"))
            .answer(MsgResult::vbNo, QStringLiteral("compact"));
        ASSERT_EQ(Run_Month_End(monthEndSeams()), MonthEndOutcome::Done);
        messages().verifyAllUsed();
        conn().close();
        done_ = files(true);
        restore();
    }

    // What a year end that was stopped left, against what it said: both files as before it, or both as
    // its unit left them (period 14, which the next start reports for the backup to be restored), or both
    // as after it; never anything between. A peer that ended said which.
    void expectWholeYearEnd(const PeerRun &r)
    {
        const Files now = files();
        const int period = storedPeriod();
        const bool before = now == before_;
        const bool unit = now == afterUnit_ || now == afterCompaction_;
        const bool done = now == done_;
        EXPECT_TRUE(before || unit || done) << "the year end was left between: period " << period << ", "
                                            << r.lines.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(before, period == 13);
        EXPECT_EQ(done, period == 1);
        if (done) {
            EXPECT_EQ(lastYearFile(), lastYear_) << "last year's file is not the closed year";
        }
        // Said only when so (a peer may be killed after it said it, as it puts the manager's mark back).
        if (r.said(kDone)) {
            EXPECT_TRUE(done) << r.lines.join(QLatin1Char('|')).toStdString();
        }
        if (r.said(kNothingChanged)) {
            EXPECT_TRUE(before) << r.lines.join(QLatin1Char('|')).toStdString();
        }
        if (r.escaped()) {
            // Only the first steps, before anything is changed, let a database error go on to the caller.
            EXPECT_TRUE(before) << r.lines.join(QLatin1Char('|')).toStdString();
        } else if (!r.killed) {
            EXPECT_EQ(r.said(kDone), done);
            EXPECT_EQ(r.outcome == int(YearEndOutcome::Done), done);
            EXPECT_TRUE(done || r.said(kNothingChanged) ||
                        r.said(QStringLiteral("Restore your year end backup")))
                << "a failure that did not say what it left: "
                << r.lines.join(QLatin1Char('|')).toStdString();
        }
        EXPECT_EQ(platform::files::fileExists(common::DataPath + platform::db::journalMarkerName()), true);
        QFile marker(common::DataPath + platform::db::journalMarkerName());
        marker.open(QIODevice::ReadOnly);
        EXPECT_EQ(QString::fromLatin1(marker.readAll().trimmed()),
                  journal_ == QLatin1String("wal") ? QStringLiteral("wal") : QStringLiteral("delete"));
    }
    void expectWholeMonthEnd(const PeerRun &r)
    {
        const Files now = files();
        const bool before = now == before_;
        const bool done = now == done_;
        EXPECT_TRUE(before || done) << "the month end was left between: "
                                    << r.lines.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(done, storedPeriod() == 6);
        if (r.said(kNothingChanged)) {
            EXPECT_TRUE(before) << r.lines.join(QLatin1Char('|')).toStdString();
        }
        if (!r.killed) {
            EXPECT_EQ(r.outcome == int(MonthEndOutcome::Done), done)
                << r.lines.join(QLatin1Char('|')).toStdString();
        }
    }

    // Which of the counted calls a sweep stops at. Every: each in turn. StretchEnds: every call but a
    // write inside a run of writes to one file, whose writes are all alike (the pages of one journal, of one
    // transaction, of one checkpoint): its first and its last (the commit) are stopped at. Every call of
    // either with TOLVANE_EVERY_FAULT set.
    enum class Stops { Every, StretchEnds };

    // Runs `routine` once clean, logging the calls of `names` the rule picks out, then once stopped at each
    // call the sweep chooses; gives the number of calls it makes.
    template <typename Check>
    int killAtEachCall(const QString &routine, const QStringList &names, unsigned calls, Stops stops,
                       bool compact, Check check)
    {
        faultvfs::Rule rule;
        rule.names = names;
        rule.calls = calls;
        rule.log = tempFile(QStringLiteral("calls.log"));
        QFile::remove(rule.log);
        const PeerRun clean = run(routine, rule, compact);
        check(clean);
        restore();
        QVector<QList<QByteArray>> logged;
        QFile log(rule.log);
        EXPECT_TRUE(log.open(QIODevice::ReadOnly));
        for (const QByteArray &line : log.readAll().split('\n'))
            if (!line.isEmpty())
                logged << line.split(' ');
        // The log has the calls after the count was said too: the connection's closing.
        EXPECT_GE(logged.size(), clean.count);
        EXPECT_GT(clean.count, 0);
        const bool every = stops == Stops::Every || qEnvironmentVariableIsSet("TOLVANE_EVERY_FAULT");
        const auto sameStretch = [&](qsizetype i, qsizetype j) {
            return j >= 0 && j < logged.size() && logged[j].value(1) == "write" &&
                   logged[j].value(2) == logged[i].value(2);
        };
        rule.log.clear();
        for (qsizetype i = 0; i < logged.size(); ++i) {
            if (!every && logged[i].value(1) == "write" && sameStretch(i, i - 1) && sameStretch(i, i + 1))
                continue;
            const int at = logged[i].value(0).toInt();
            SCOPED_TRACE(at);
            rule.at = at;
            rule.action = faultvfs::Action::Kill;
            const PeerRun r = run(routine, rule, compact);
            ++killed_;
            EXPECT_TRUE(r.killed) << "not stopped at call " << at << ": "
                                  << r.lines.join(QLatin1Char('|')).toStdString();
            check(r);
            restore();
        }
        return int(logged.size());
    }

    int killed_ = 0;
    QString journal_;
    QTemporaryDir pristine_;
    Files before_;
    Files afterUnit_;
    Files afterCompaction_;
    Files done_;
    QStringList lastYear_;
};

// The writes of both files in turn, on a practice this small: its own unit, last year's file and the
// compaction of the new year, each run of pages to one file at its first and its last.
TEST_F(PeriodEndFaults, AYearEndKilledAtEachWriteInTurnIsWhollyThereOrNot)
{
    prepare("wal", 13);
    referenceYearEnd();
    const int writes = killAtEachCall(QStringLiteral("year"), kDataFiles, faultvfs::Write, Stops::StretchEnds,
                                      true, [this](const PeerRun &r) { expectWholeYearEnd(r); });
    std::fprintf(stderr, "year end: %d writes, %d runs\n", writes, killed_);
}

TEST_F(PeriodEndFaults, AMonthEndKilledAtAnyCommitPointOrWriteIsWhollyThereOrNot)
{
    prepare("wal", 5);
    referenceMonthEnd();
    const auto check = [this](const PeerRun &r) { expectWholeMonthEnd(r); };
    // With its compaction, at every commit point; without, at every write.
    const int commits = killAtEachCall(QStringLiteral("month"), kDataFiles, faultvfs::Sync | faultvfs::Delete,
                                       Stops::Every, true, check);
    const int writes =
        killAtEachCall(QStringLiteral("month"), kDataFiles, faultvfs::Write, Stops::Every, false, check);
    std::fprintf(stderr, "month end: %d commit points, %d writes, %d runs\n", commits, writes, killed_);
}

// The commit points are the syncs and deletions of both files, their journals and the unit's
// super-journal; the year end, on a WAL folder, is stopped at every one of them in turn.
TEST_F(PeriodEndFaults, AYearEndKilledAtAnyCommitPointIsWhollyThereOrNot)
{
    prepare("wal", 13);
    referenceYearEnd();
    const int calls = killAtEachCall(QStringLiteral("year"), kDataFiles, faultvfs::Sync | faultvfs::Delete,
                                     Stops::Every, true, [this](const PeerRun &r) { expectWholeYearEnd(r); });
    std::fprintf(stderr, "year end: %d commit points, %d runs\n", calls, killed_);
}

// A full disk at each file's writes: the year end stops, both files are as before or as its unit left
// them, and it says which. The disk fills at the first write that would grow the file named, or, for the
// compaction, at the first write after the unit's commit.
TEST_F(PeriodEndFaults, AFullDiskStopsTheYearEndWhollyAndItSaysWhatItLeft)
{
    prepare("wal", 13);
    referenceYearEnd();
    // Where the unit commits: the deletion of its super-journal.
    faultvfs::Rule counting;
    counting.names = kDataFiles;
    counting.calls = faultvfs::Write | faultvfs::Delete;
    counting.log = tempFile(QStringLiteral("calls.log"));
    const PeerRun clean = run(QStringLiteral("year"), counting);
    ASSERT_EQ(clean.outcome, int(YearEndOutcome::Done));
    restore();
    const int committed = commitCallOf(counting.log);
    ASSERT_GT(committed, 0) << "the unit did not commit through a super-journal";

    // What the program says: the error itself, before the year end has begun; that nothing has been
    // changed; that its backup is to be restored.
    enum class Said { Error, NothingChanged, Restore };
    const struct
    {
        const char *name;
        QStringList names;
        int at;
        Said said;
    } cases[] = {
        // The manager's mark, the year end's first write.
        {"the main file's WAL", {QStringLiteral("TolLaw.db-wal")}, 1, Said::Error},
        {"the archive's journal", {QStringLiteral("TArchive.db-journal")}, 1, Said::NothingChanged},
        {"the main file's journal", {QStringLiteral("TolLaw.db-journal")}, 1, Said::NothingChanged},
        {"the super-journal", {QStringLiteral("TolLaw.db-mj*")}, 1, Said::NothingChanged},
        {"the compaction of the new year", kDataFiles, committed + 1, Said::Restore},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        faultvfs::Rule rule;
        rule.names = c.names;
        rule.calls = c.at > 1 ? counting.calls : faultvfs::Write;
        rule.at = c.at;
        rule.action = faultvfs::Action::Full;
        rule.times = 0;
        const PeerRun r = run(QStringLiteral("year"), rule);
        ASSERT_FALSE(r.killed);
        const QString said = r.lines.join(QLatin1Char('|'));
        EXPECT_EQ(r.escaped(), c.said == Said::Error) << said.toStdString();
        if (c.said != Said::Error) {
            EXPECT_EQ(r.outcome, int(YearEndOutcome::Failed)) << said.toStdString();
        }
        EXPECT_EQ(r.said(kNothingChanged), c.said == Said::NothingChanged) << said.toStdString();
        EXPECT_EQ(r.said(QStringLiteral("Restore your year end backup")), c.said == Said::Restore)
            << said.toStdString();
        expectWholeYearEnd(r);
        EXPECT_EQ(storedPeriod(), c.said == Said::Restore ? 14 : 13);
        restore();
    }
}

// The new year's compacted copy is written beside the main file and then takes its place: killed, failed
// or out of disk before that, the main file is the new year as the unit committed it, whole, the copy gone
// or never used, and the year end says so or is reported as unfinished at the next start.
TEST_F(PeriodEndFaults, AYearEndStoppedBeforeItsCompactedCopyIsInPlaceLeavesTheCommittedFile)
{
    prepare("wal", 13);
    referenceYearEnd();
    // The compaction's first write of the copy: the copy's first write after the unit's super-journal went.
    faultvfs::Rule counting;
    counting.names = {QStringLiteral("TempTL.bak"), QStringLiteral("TolLaw.db-mj*")};
    counting.calls = faultvfs::Write | faultvfs::Delete;
    counting.log = tempFile(QStringLiteral("calls.log"));
    ASSERT_EQ(run(QStringLiteral("year"), counting).outcome, int(YearEndOutcome::Done));
    restore();
    const int committed = commitCallOf(counting.log);
    ASSERT_GT(committed, 0);

    const struct
    {
        const char *name;
        const char *stop;
        int fullAt;
    } cases[] = {{"killed", "kill", 0}, {"failed", "fail", 0}, {"out of disk", "", committed + 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        faultvfs::Rule rule;
        if (c.fullAt > 0) {
            rule.names = counting.names;
            rule.calls = counting.calls;
            rule.at = c.fullAt;
            rule.action = faultvfs::Action::Full;
            rule.times = 0;
        }
        qputenv(kStopBeforePlaced, c.stop);
        const PeerRun r = run(QStringLiteral("year"), rule);
        qunsetenv(kStopBeforePlaced);
        EXPECT_EQ(r.killed, QByteArray(c.stop) == "kill");
        if (!r.killed) {
            EXPECT_EQ(r.outcome, int(YearEndOutcome::Failed));
            EXPECT_TRUE(r.said(QStringLiteral("Restore your year end backup")))
                << r.lines.join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(platform::files::fileExists(common::DataPath + datafiles::kTempCopyFile));
        }
        expectWholeYearEnd(r);
        EXPECT_EQ(files(), afterUnit_);
        EXPECT_EQ(storedPeriod(), 14);
        EXPECT_EQ(lastYearFile(), lastYear_);
        restore();
    }
}

// A year end that stopped at period 14 is not run again over the half-made new year in the same session:
// the backup comes first, as the start-up says.
TEST_F(PeriodEndFaults, AYearEndLeftAtPeriod14IsNotRunAgain)
{
    YearEndSeams seams = yearEndSeams();
    seams.afterFileStep = [](int step) {
        if (step == 20)
            throw std::runtime_error("disk gone");
    };
    messages().answer(MsgResult::vbOK, QStringLiteral("Restore your year end backup"));
    ASSERT_EQ(Run_Year_End(seams), YearEndOutcome::Failed);
    ASSERT_EQ(storedPeriod(), 14);
    const QStringList left = contentOf(conn());
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("It appears that your year end did not complete successfully."));
    EXPECT_EQ(Run_Year_End(yearEndSeams()), YearEndOutcome::Unfinished);
    messages().verifyAllUsed();
    EXPECT_EQ(contentOf(conn()), left);
}

// A program that posts while the year end would run: one that has the file open when it starts keeps it
// from starting (nothing changed) and goes on posting; one that starts while it runs is kept out until it
// is over. Every row it was told was posted is there: in last year's file for the closed year, in the main
// file for the new one.
TEST_F(PeriodEndFaults, APosterBesideTheYearEndLosesNoRowAndNoYearIsClosedTwice)
{
    prepare("wal", 13);
    const auto refs = [](const QStringList &lines) {
        QStringList posted;
        for (const QString &line : lines)
            if (line.startsWith(QStringLiteral("posted ")))
                posted << line.mid(7);
        return posted;
    };
    const auto transactionRefs = [](platform::db::Connection &c, const QString &prefix) {
        QStringList found;
        for (auto rs =
                 c.query(QStringLiteral("SELECT DISTINCT Reference FROM Transactions WHERE Reference LIKE ? "
                                        "ORDER BY Reference"),
                         {prefix + QLatin1Char('%')});
             !rs.eof(); rs.moveNext())
            found << rs.text(QStringLiteral("Reference"));
        return found;
    };
    const auto readAll = [](SecondProcess &peer, const QString &until) {
        QStringList lines;
        for (QString line = peer.readLine(30000); !line.isEmpty(); line = peer.readLine(30000)) {
            lines << line;
            if (line == until)
                break;
        }
        return lines;
    };

    // In before it: the year end cannot start.
    common::Open_Data_Connection();
    SecondProcess early(QStringLiteral("yearend-poster"), {common::DataPath, journal_, QStringLiteral("E"),
                                                           QStringLiteral("3"), QStringLiteral("hold")});
    ASSERT_TRUE(early.start());
    QStringList earlyLines = readAll(early, QStringLiteral("holding"));
    ASSERT_EQ(earlyLines.last(), QStringLiteral("holding")) << early.errorOutput().toStdString();
    const QStringList beforeYearEnd = contentOf(conn());
    messages().answer(MsgResult::vbOK, QStringLiteral("Your year end CAN NOT be run at this time."));
    EXPECT_EQ(Run_Year_End(yearEndSeams()), YearEndOutcome::Locked);
    messages().verifyAllUsed();
    EXPECT_EQ(contentOf(conn()), beforeYearEnd);
    early.writeLine(QStringLiteral("go on"));
    earlyLines << readAll(early, QStringLiteral("done"));
    ASSERT_TRUE(early.finish());
    const QStringList earlyPosted = refs(earlyLines);
    EXPECT_EQ(earlyPosted.size(), 6) << earlyLines.join(QLatin1Char('|')).toStdString();

    // Started while it runs, inside its unit and after it: kept out each time.
    YearEndSeams seams = yearEndSeams();
    QStringList lateLines;
    int tries = 0;
    const auto tryToPost = [&] {
        SecondProcess late(
            QStringLiteral("yearend-poster"),
            {common::DataPath, journal_, QStringLiteral("L%1-").arg(++tries), QStringLiteral("2")});
        ASSERT_TRUE(late.start());
        const QStringList lines = readAll(late, QStringLiteral("done"));
        ASSERT_TRUE(late.finish());
        lateLines << lines;
        EXPECT_TRUE(lines.contains(QStringLiteral("refused"))) << lines.join(QLatin1Char('|')).toStdString();
    };
    seams.afterStep = [&](int step) {
        if (step == 5)
            tryToPost();
    };
    seams.afterFileStep = [&](int) { tryToPost(); };
    messages().answer(MsgResult::vbOK, kDone);
    ASSERT_EQ(Run_Year_End(seams), YearEndOutcome::Done);
    messages().verifyAllUsed();
    EXPECT_EQ(tries, 3);
    EXPECT_EQ(refs(lateLines), QStringList{});

    // And once it is over, into the new year.
    SecondProcess after(QStringLiteral("yearend-poster"),
                        {common::DataPath, journal_, QStringLiteral("N"), QStringLiteral("3")});
    ASSERT_TRUE(after.start());
    const QStringList afterLines = readAll(after, QStringLiteral("done"));
    ASSERT_TRUE(after.finish());
    const QStringList afterPosted = refs(afterLines);
    EXPECT_EQ(afterPosted.size(), 3) << afterLines.join(QLatin1Char('|')).toStdString();

    conn().close();
    common::Open_Data_Connection();
    EXPECT_EQ(transactionRefs(conn(), QStringLiteral("N")), afterPosted);
    EXPECT_EQ(storedPeriod(), 1);
    platform::db::Connection last;
    last.open(common::DataPath + datafiles::kLastYearFile);
    QStringList sortedEarly = earlyPosted;
    sortedEarly.sort();
    EXPECT_EQ(transactionRefs(last, QStringLiteral("E")), sortedEarly);
    EXPECT_EQ(last.scalar(QStringLiteral("SELECT CurrentPeriod FROM SystemSettings")).toInt(), 13);
}

} // namespace
