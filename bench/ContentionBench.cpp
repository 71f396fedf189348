// Several workstations of one host on one data folder, or on one practice on a server: posters (separate
// processes of this program) post 30-row client batches flat out through the posting engine, opening the data
// file afresh before each batch, while readers open it again and again and read matter ledgers (balances and
// lines in one read). Counts every lock question, failed open and failed read, and every matter whose
// balances missed its lines in one read, and on a server every unit the server undid (a rerun).
#include "Benchmarks.h"

#include "BenchSupport.h"

#include "clients/windows/MatterViews.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "platform/db/Connection.h"
#include "platform/db/WriteLockSeam.h"
#include "platform/ui/MessageBox.h"
#include "posting/ClientBatchPoster.h"
#include "posting/Codes.h"
#include "posting/EntryBatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

using platform::runtime::Currency;

namespace bench {

namespace {

// Answers the lock questions with Retry and counts them; any other box ends the run, as everywhere here.
class LockQuestions : public NoBoxes
{
public:
    // Read once, at the end of runPoster, as the Q of its result line; the coordinating run then
    // adds up the posters' counts.
    int asked = 0;
    platform::ui::MsgResult answerMessage(const platform::ui::MessageRequest &request) override
    {
        // Only the box's title tells a lock question from the others, so it must match to the
        // letter. If the title changed elsewhere, the question would fall through to NoBoxes and
        // no longer be counted.
        if (request.title != QStringLiteral("Data Access Warning"))
            return NoBoxes::answerMessage(request);
        // Each asking counts, so one lock that leads to three questions before it clears adds
        // three, not one.
        ++asked;
        return platform::ui::MsgResult::vbRetry;
    }
};

// Gives the reader the main data file to open by itself. A server name is not a folder, so its
// path is built by fileAt and not by QDir.
QString mainFileOf(const QString &data)
{
    if (platform::db::namesServer(data))
        return datafiles::fileAt(data, datafiles::kMainFile);
    return QDir(data).filePath(datafiles::kMainFile);
}

// Returns at most `limit` matter numbers. The fixed order matters: each poster process runs this
// query for itself, and the row arithmetic in runPoster spreads the posters as meant only if they
// hold the same list in the same order.
QStringList mattersOf(platform::db::Connection &conn, int limit)
{
    QStringList matters;
    for (platform::db::Recordset rs =
             conn.query(QStringLiteral("SELECT Number FROM Matter_Details ORDER BY Number LIMIT ?"), {limit});
         !rs.eof(); rs.moveNext())
        matters << rs.text(QStringLiteral("Number"));
    // The callers take a remainder by the list's size or draw a random index below it, so an empty
    // list has to stop here.
    if (matters.isEmpty())
        throw std::runtime_error("the practice has no matters");
    return matters;
}

// One poster: `batches` client receipt batches; prints "posted Q O R P N U" (questions, failed opens,
// failed reads, rows posted, rows not posted, units the server undid).
int runPoster(const Args &args)
{
    LockQuestions questions;
    // Installed before the practice is opened, so that a lock question raised during the opening
    // is answered and counted too.
    platform::ui::setMessageAnswerer(&questions);
    openPractice(args.text(QStringLiteral("data")));
    common::CurrentUser = QStringLiteral("MANAGER");
    const int index = int(args.number(QStringLiteral("index"), 0));
    const int batches = int(args.number(QStringLiteral("batches"), 10));
    const QStringList matters = mattersOf(common::DataConnection, 400);
    int failedOpens = 0, failedReads = 0, posted = 0, notPosted = 0;
    for (int b = 0; b < batches; ++b) {
        try {
            // The data file is opened afresh for each batch, which makes the opening itself part
            // of the contention. When it fails, the batch is skipped and its rows count neither as
            // posted nor as not posted; only the failed open shows.
            common::Open_Data_Connection();
        } catch (const std::exception &e) {
            ++failedOpens;
            std::fprintf(stderr, "poster open: %s\n", e.what());
            continue;
        }
        posting::EntryBatch batch;
        posting::Open_Batch(batch, posting::kBatchSize);
        for (int i = 0; i < posting::kBatchSize; ++i) {
            posting::BatchRow &row = batch.row(i);
            row.UserName = common::CurrentUser;
            // Posters start 37 matters apart and move on by one batch each time, so their ranges
            // soon overlap and they write to the same matters. With 400 matters and 30 rows,
            // poster 0's batch 1 takes places 30 to 59 and poster 1's batch 0 takes 37 to 66,
            // sharing 37 to 59. The remainder wraps the walk round when the list is shorter.
            row.Matter = matters.at((index * 37 + b * posting::kBatchSize + i) % matters.size());
            row.Date = QDate(2026, 6, 1).addDays(i);
            row.Details = QStringLiteral("Received from client");
            // Poster, batch and row number make the reference unique within one run: poster 2's
            // first row of its first batch is C2-0-1. A second run on the same data repeats the
            // references.
            row.Reference = QStringLiteral("C%1-%2-%3").arg(index).arg(b).arg(i + 1);
            // Amounts differ from row to row within a batch: the raw value is 1000000 for the
            // first row and grows by 10000 with each one after it.
            row.Net = Currency::fromRaw(qint64(10000) * (100 + i));
            row.Gross = row.Net;
            row.VatCode = QStringLiteral("0");
        }
        const posting::BatchResult result = posting::Post_Client_Batch(
            batch, posting::TransType::BankReceipt, posting::FixedNominal::ClientControl,
            QStringLiteral("7900"), posting::ChequeOptions{});
        posted += result.postedCount();
        // Rows that came back without being posted are the difference: a result of 30 rows with 28
        // posted adds 2 here.
        notPosted += int(result.rows.size()) - result.postedCount();
        // A plain read straight after the posting, while other posters may be writing. Its value
        // is not used; only whether it throws counts.
        try {
            common::DataConnection.scalar(QStringLiteral(
                "SELECT Balance FROM Nominal WHERE Code COLLATE NOCASE = '7900' COLLATE NOCASE"));
        } catch (const std::exception &e) {
            ++failedReads;
            std::fprintf(stderr, "poster read: %s\n", e.what());
        }
    }
    // The coordinating run takes this line apart by position and expects the word and six numbers,
    // so a field added or moved here must change there as well.
    std::printf("posted %d %d %d %d %d %d\n", questions.asked, failedOpens, failedReads, posted, notPosted,
                platform::db::serverRerunsSeen());
    std::fflush(stdout);
    common::DataConnection.close();
    // The answerer is a local of this function, so it is taken out before it goes out of scope;
    // otherwise the message code would be left with a dangling pointer.
    platform::ui::setMessageAnswerer(nullptr);
    return 0;
}

// One reader: until the stop file appears, opens the file, reads a matter's balances and lines, checks
// that the balances are those of the lines; prints "read R O F T" (reads, failed opens, failed reads,
// torn views).
int runReader(const Args &args)
{
    const QString file = mainFileOf(args.text(QStringLiteral("data")));
    const QString stop = args.text(QStringLiteral("stop"));
    int reads = 0, failedOpens = 0, failedReads = 0, torn = 0;
    QStringList matters;
    QElapsedTimer limit;
    limit.start();
    // The stop file is the normal end; the limit of 600000 ms, ten minutes, ends a reader whose
    // stop file never appears. Both are looked at only between openings, so a reader first
    // finishes the reads it has begun.
    while (!QFile::exists(stop) && limit.elapsed() < 600000) {
        // A new connection for each pass, so that the opening is tried again and again and not
        // just once per reader.
        platform::db::Connection conn;
        try {
            conn.open(file);
        } catch (const std::exception &e) {
            ++failedOpens;
            std::fprintf(stderr, "reader open: %s\n", e.what());
            continue;
        }
        try {
            // Fetched on the first pass that gets this far and kept afterwards. If the query
            // throws, the list stays empty and the next pass tries again.
            if (matters.isEmpty())
                matters = mattersOf(conn, 400);
            for (int i = 0; i < 10; ++i) {
                const QString matter =
                    matters.at(int(QRandomGenerator::global()->bounded(qsizetype(matters.size()))));
                // Balances and lines have to come from this one call: read separately, a batch
                // posted in between would show up as a torn view although nothing was wrong.
                const clients::MatterLedgerRead read = clients::Read_Matter_With_Lines(matter, false, conn);
                ++reads;
                Currency office, client;
                // Rebuilds both balances from the lines. Memos and sides that move nothing are
                // left out; the others add or take off their net on the office or client side.
                // Client lines of 100 raising and 40 lowering give 60, which Client_Bal must
                // equal.
                for (const clients::MatterLedgerLine &line : read.lines) {
                    const posting::MatterMove m = posting::matterMoveOf(line.side);
                    if (posting::transTypeOf(line.type) != posting::TransType::Memo && m.moves)
                        (m.office ? office : client) += m.raises ? line.net : -line.net;
                }
                // A matter without a record has no balances to compare, so it counts as a read but
                // not as torn. A difference on either side, or on both, counts once.
                if (!read.matter.eof() && (office != read.matter.currency(QStringLiteral("Office_Bal")) ||
                                           client != read.matter.currency(QStringLiteral("Client_Bal"))))
                    ++torn;
            }
        } catch (const std::exception &e) {
            // One exception gives up what is left of the ten reads and counts as a single failed
            // read; the next pass opens the file again.
            ++failedReads;
            std::fprintf(stderr, "reader read: %s\n", e.what());
        }
    }
    std::printf("read %d %d %d %d\n", reads, failedOpens, failedReads, torn);
    std::fflush(stdout);
    return 0;
}

// Only the last line is the result, so anything printed before it does no harm. With no output at
// all the list holds one empty string, which the callers' size check turns away.
QStringList lastLineOf(QProcess &p)
{
    const QList<QByteArray> lines = p.readAllStandardOutput().trimmed().split('\n');
    return QString::fromUtf8(lines.isEmpty() ? QByteArray() : lines.last()).split(QLatin1Char(' '));
}

} // namespace

// Without a role this is the coordinating run: it starts the readers, then the posters, waits for
// the posters, stops the readers and adds up the result lines. The processes it starts come back
// into this same function with a role.
int runContentionBench(const Args &args)
{
    const QString role = args.text(QStringLiteral("role"));
    if (role == QStringLiteral("poster"))
        return runPoster(args);
    if (role == QStringLiteral("reader"))
        return runReader(args);

    const QString data = args.text(QStringLiteral("data"));
    const int posters = int(args.number(QStringLiteral("posters"), 8));
    const int readers = int(args.number(QStringLiteral("readers"), 2));
    const int batches = int(args.number(QStringLiteral("batches"), 10));
    const bool onServer = platform::db::namesServer(data);
    // Readers watch for this file. A server has no local data folder to put it in, so it goes to
    // the temporary folder, with the process id keeping simultaneous runs apart.
    const QString stop =
        onServer ? QDir::temp().filePath(
                       QStringLiteral("tolvane-contention-%1.stop").arg(QCoreApplication::applicationPid()))
                 : QDir(data).filePath(QStringLiteral("contention.stop"));
    // A stop file left behind by an earlier run would end the new readers before their first read.
    QFile::remove(stop);
    const QString self = QCoreApplication::applicationFilePath();

    std::vector<std::unique_ptr<QProcess>> readerProcesses, posterProcesses;
    auto start = [&](std::vector<std::unique_ptr<QProcess>> &into, const QStringList &arguments) {
        auto p = std::make_unique<QProcess>();
        // Errors go straight to the console, while standard output stays piped for lastLineOf to
        // read.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(self, arguments);
        if (!p->waitForStarted(30000))
            throw std::runtime_error("a workstation did not start");
        into.push_back(std::move(p));
    };
    for (int r = 0; r < readers; ++r)
        start(readerProcesses,
              {QStringLiteral("contention"), QStringLiteral("--data"), data, QStringLiteral("--role"),
               QStringLiteral("reader"), QStringLiteral("--stop"), stop});
    QElapsedTimer wall;
    // Started before the posters are launched, so the posting rate includes their start and the
    // opening of the practice, not just the posting.
    wall.start();
    for (int i = 0; i < posters; ++i)
        start(posterProcesses, {QStringLiteral("contention"), QStringLiteral("--data"), data,
                                QStringLiteral("--role"), QStringLiteral("poster"), QStringLiteral("--index"),
                                QString::number(i), QStringLiteral("--batches"), QString::number(batches)});
    int questions = 0, failedOpens = 0, failedReads = 0, posted = 0, notPosted = 0, reruns = 0, broken = 0;
    for (auto &p : posterProcesses) {
        p->waitForFinished(-1);
        const QStringList r = lastLineOf(*p);
        // A poster that failed or printed no proper result line is counted as broken, and nothing
        // of it enters the totals.
        if (p->exitCode() != 0 || r.size() != 7 || r.at(0) != QStringLiteral("posted")) {
            ++broken;
            continue;
        }
        questions += r.at(1).toInt();
        failedOpens += r.at(2).toInt();
        failedReads += r.at(3).toInt();
        posted += r.at(4).toInt();
        notPosted += r.at(5).toInt();
        reruns += r.at(6).toInt();
    }
    const double seconds = double(wall.elapsed()) / 1000.0;
    // The file's mere existence is the signal. It is made only after the last poster has ended, so
    // the readers keep reading throughout the posting, and after the time was taken, so their
    // winding down does not lower the rate.
    QFile(stop).open(QIODevice::WriteOnly);
    int reads = 0, torn = 0;
    for (auto &p : readerProcesses) {
        p->waitForFinished(-1);
        const QStringList r = lastLineOf(*p);
        if (p->exitCode() != 0 || r.size() != 5 || r.at(0) != QStringLiteral("read")) {
            ++broken;
            continue;
        }
        reads += r.at(1).toInt();
        // Added to the posters' own counts: the failed opens and failed reads reported below cover
        // both kinds of workstation.
        failedOpens += r.at(2).toInt();
        failedReads += r.at(3).toInt();
        torn += r.at(4).toInt();
    }
    QFile::remove(stop);
    // Taken once the workstations have ended. QFileInfo gives 0 for a file that is not there, so a
    // log already removed shows as 0 MB; on a server the figure is not printed.
    const qint64 wal = QFileInfo(QDir(data).filePath(QStringLiteral("TolLaw.db-wal"))).size();
    std::printf("contention: %d posters x %d batches of %d rows, %d readers\n", posters, batches,
                posting::kBatchSize, readers);
    figure(QStringLiteral("contention lock questions"), questions, QStringLiteral(""));
    figure(QStringLiteral("contention failed opens"), failedOpens, QStringLiteral(""));
    figure(QStringLiteral("contention failed reads"), failedReads, QStringLiteral(""));
    figure(QStringLiteral("contention rows not posted"), notPosted, QStringLiteral(""));
    if (onServer)
        figure(QStringLiteral("contention units the server undid (reruns)"), reruns, QStringLiteral(""));
    figure(QStringLiteral("contention torn ledger views"), torn, QStringLiteral(""));
    figure(QStringLiteral("contention rows posted"), posted, QStringLiteral(""));
    figure(QStringLiteral("contention posting rate"), posted / seconds, QStringLiteral("rows/s"));
    figure(QStringLiteral("contention ledger reads"), reads, QStringLiteral(""));
    if (!onServer)
        figure(QStringLiteral("contention WAL at the end"), double(wal) / 1048576.0, QStringLiteral("MB"));
    // The figures are printed even then, but they lack the broken workstations' share, so the exit
    // code marks the run as failed.
    if (broken) {
        std::fprintf(stderr, "%d workstations broke\n", broken);
        return 1;
    }
    return 0;
}

} // namespace bench
