// The practice the year end's and the month end's fault tests stop their routines on, and what they check
// afterwards: a peer forked from the test runs the routine as MANAGER through the fault VFS on a folder of
// its own, and the files it left are compared with those of a clean run.
#pragma once

#include "LedgerInvariant.h"
#include "PeriodEndFixture.h"

#include "common/Globals.h"
#include "datafiles/FileNames.h"
#include "datafiles/Schema.h"
#include "periodend/PeriodRoutines.h"
#include "periodend/YearEnd.h"
#include "platform/ask/Ask.h"
#include "platform/db/sqlite/FolderJournal.h"
#include "platform/files/FileOps.h"
#include "support/FaultVfs.h"
#include "support/SecondProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

namespace periodendfaults {

using namespace periodend;
using periodendtest::PeriodEndTest;
using platform::ui::MsgResult;
using posting::Side;
using posting::TransType;
using postingtest::money;
using testsupport::SecondProcess;
namespace faultvfs = testsupport::faultvfs;
using Journal = platform::db::FolderSettings::Journal;

inline const QString kDone = QStringLiteral("Year End Completed Successfully.");
inline const QString kNothingChanged = QStringLiteral("nothing has been changed");
// A year end whose unit committed but whose last steps failed: a step to finish, never a restore.
inline const QString kStoredStepsLeft =
    QStringLiteral("The year end has been completed and its changes are stored");
inline const QString kRestoreBackup = QStringLiteral("Restore your year end backup");
inline const QString kLiveMatter = QStringLiteral("KEP001001");
inline const QStringList kDataFiles = {QStringLiteral("TolLaw.db*"), QStringLiteral("TArchive.db*")};
inline constexpr const char *kStopBeforePlaced = "TOLVANE_YEAR_END_STOP_BEFORE_PLACED";

using periodendtest::yearEndOptions;

inline YearEndSeams yearEndSeams()
{
    YearEndSeams s;
    s.askOptions = [] { return std::optional<YearEndOptions>(yearEndOptions()); };
    s.onNetwork = [](const QString &) { return true; };
    return s;
}

inline MonthEndSeams monthEndSeams()
{
    MonthEndSeams s;
    s.askReverseDate = [] { return std::optional<QDate>(QDate(2026, 7, 1)); };
    return s;
}

inline void useJournal(const QString &word)
{
    platform::db::OpenSettings settings = platform::db::openSettings();
    settings.folder.journal = word == QLatin1String("rollback") ? Journal::Rollback : Journal::Wal;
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
inline int runRoutine(const QString &routine, bool compact)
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

// The number of the logged call that deleted the unit's super-journal (the year end's commit), or 0.
inline int commitCallOf(const QString &logPath)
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

// What a peer said, and how it ended.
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
inline QStringList contentOf(platform::db::Connection &c)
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
    // `more`: run once the folder's journal is chosen, to make the practice's other files in it; every
    // earlier year's file there is then kept and put back too.
    void prepare(const char *journal, int period, const std::function<void()> &more = {})
    {
        journal_ = QString::fromLatin1(journal);
        conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = ?"), {period});
        conn().close();
        useJournal(journal_);
        // The practice was made in WAL: a folder marked for the rollback journal has its files turned over
        // to it as they are opened where nobody else has them.
        if (journal_ == QLatin1String("rollback")) {
            QFile marker(common::DataPath + platform::db::journalMarkerName());
            ASSERT_TRUE(marker.open(QIODevice::WriteOnly | QIODevice::Truncate));
            marker.write("delete\n");
        }
        // Each file opened once: in the folder's journal from then on.
        for (const QString &file : {QString(datafiles::kMainFile), QString(datafiles::kArchiveFile)}) {
            platform::db::Connection c;
            c.open(common::DataPath + file);
        }
        if (more)
            more();
        kept_ = QStringList{datafiles::kMainFile, datafiles::kArchiveFile};
        for (const QString &file : datafiles::kEarlierYearFiles)
            if (QFile::exists(common::DataPath + file))
                kept_ << file;
        ASSERT_TRUE(pristine_.isValid());
        for (const QString &file : kept_)
            ASSERT_TRUE(QFile::copy(common::DataPath + file, pristine_.filePath(file)));
        before_ = files(true);
    }
    // Puts the practice back as prepare() left it.
    void restore()
    {
        if (conn().isOpen())
            conn().close();
        QDir folder(common::DataPath);
        // With what a stopped run left beside them: journals, working copies, a copy's temporary.
        for (const QString &name : folder.entryList(
                 {QStringLiteral("TolLaw.db*"), QStringLiteral("TArchive.db*"), QStringLiteral("TempTL.bak*"),
                  QStringLiteral("TempNY.db*"), QStringLiteral("TempME.db*"), QStringLiteral("LYData*"),
                  QStringLiteral(".LYData*"), QStringLiteral(".TolLaw*")},
                 QDir::Files | QDir::Hidden))
            ASSERT_TRUE(folder.remove(name)) << name.toStdString();
        for (const QString &file : kept_)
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
    // its unit left them (period 14, which the next start finishes), or both as after it; never anything
    // between. A peer that ended said which.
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
            // Cancelled at a box before it began (a full disk at the manager's mark), it has changed nothing.
            EXPECT_TRUE(done || r.said(kNothingChanged) || r.said(kStoredStepsLeft) ||
                        (before && r.outcome == int(YearEndOutcome::Cancelled)))
                << "a failure that did not say what it left: "
                << r.lines.join(QLatin1Char('|')).toStdString();
            // One box says one thing: a year end that committed or changed nothing is never to be restored.
            EXPECT_FALSE(r.said(kRestoreBackup)) << r.lines.join(QLatin1Char('|')).toStdString();
            for (const QString &box : r.boxes)
                EXPECT_FALSE(box.contains(QStringLiteral("could not be read back")) &&
                             box.contains(QStringLiteral("as they were")))
                    << box.toStdString();
            if (r.said(kStoredStepsLeft)) {
                EXPECT_TRUE(unit) << r.lines.join(QLatin1Char('|')).toStdString();
            }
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
    QStringList kept_;
    QTemporaryDir pristine_;
    Files before_;
    Files afterUnit_;
    Files afterCompaction_;
    Files done_;
    QStringList lastYear_;
};

} // namespace periodendfaults
