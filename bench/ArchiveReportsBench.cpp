// The archive reports over an archive of a whole practice: every matter of the practice, with its clients
// and office and client lines, copied into an archive file of its own (as a year end archiving all of them
// would leave it), then the one-line-a-matter lists, the matter blocks and the audit trail of every archived
// line, each laid out into the print-command file (no output), timed, with the process's peak memory.
#include "BenchSupport.h"
#include "Benchmarks.h"
#include "ReportStatements.h"

#include "archive/windows/frmAR_AuditTrail.h"
#include "archive/windows/frmAR_Matters.h"
#include "archive/windows/frmAR_MattersByFE.h"
#include "archive/windows/frmAR_MattersDate.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "datafiles/Schema.h"
#include "platform/db/Connection.h"
#include "platform/ui/Form.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

#include <optional>

namespace bench {

namespace {

// The report's statements are caught on the window's own archive connection, from its opening until the
// report is laid out, before the window closes that connection.
template <class W> double timedArchiveReport(std::optional<StatementCatcher> &catcher)
{
    W *window = platform::ui::Forms::instance<W>();
    window->PrintType = 0;
    platform::ui::Form::setModalHook([&catcher](platform::ui::Form &form) {
        if (auto *w = qobject_cast<W *>(&form)) {
            catcher.emplace(w->archiveConnection());
            w->cmdOk->click();
            catcher->stop();
        }
    });
    const double seconds = secondsOf([window] { window->exec(); });
    platform::ui::Form::setModalHook({});
    return seconds;
}

} // namespace

int runArchiveReportsBench(const Args &args)
{
    const QString data = args.text(QStringLiteral("data"));
    QTemporaryDir work;
    pointFoldersAt(work.path(), data);
    openPractice(data);
    readyForReports();
    common::CurrentUser = QStringLiteral("BENCH");
    common::UserRights.Archive = true;

    // On a server the archive is a schema of the practice's database beside its main one, made afresh.
    const bool onServer = platform::db::namesServer(data);
    const QString folder = work.path() + QStringLiteral("/archive/");
    QDir().mkpath(folder);
    const QString file =
        onServer ? datafiles::fileAt(data, datafiles::kArchiveFile) : folder + datafiles::kArchiveFile;
    if (onServer)
        common::DataConnection.execute(QStringLiteral("DROP SCHEMA IF EXISTS archive CASCADE"));
    datafiles::createEmptyDataFile(file, datafiles::FileKind::Archive);
    const QString practice = onServer ? QStringLiteral("main.") : QStringLiteral("practice.");
    const double fill = secondsOf([&] {
        platform::db::Connection archive;
        archive.open(file);
        if (!onServer)
            archive.execute(QStringLiteral("ATTACH DATABASE ? AS practice"),
                            {QDir(data).filePath(datafiles::kMainFile)});
        archive.beginImmediate();
        archive.execute(
            QStringLiteral("INSERT INTO ArchiveClients (Reference, First_Name, Last_Name, Address1, "
                           "Partner) SELECT Reference, First_Name, Last_Name, Address1, Partner "
                           "FROM %1Client_Details")
                .arg(practice));
        archive.execute(
            QStringLiteral("INSERT INTO ArchiveMatters (Reference, Number, Description_Code, Description, "
                           "Fee_Earner, Start_Date, ArchiveDate) SELECT Reference, Number, "
                           "Description_Code, Description, Fee_Earner, Start_Date, '2026-04-05' FROM "
                           "%1Matter_Details")
                .arg(practice));
        archive.execute(
            QStringLiteral("INSERT INTO ArchiveTrans (Matter, Date, Number, Reference, Details, "
                           "Type, Net, Vat, DebitCredit) SELECT mt.MatterRef, t.Date, t.Number, "
                           "t.Reference, t.Details, t.Type, t.Net, t.Vat, mt.DebitCredit FROM "
                           "%1MatterTrans mt JOIN %1Transactions t ON t.Number = mt.TransLink AND "
                           "t.SubNumber = mt.SubLink")
                .arg(practice));
        archive.commit();
        if (!onServer)
            archive.execute(QStringLiteral("DETACH DATABASE practice"));
    });
    figure(QStringLiteral("archive of every matter made"), fill, QStringLiteral("s"));
    // The planner's figures for the new tables, as the server's autovacuum would soon have them: left to it,
    // they arrive at some moment of the run, and a read planned before them and its limit planned after are
    // two different reads.
    if (onServer)
        common::DataConnection.execute(
            QStringLiteral("ANALYZE archive.ArchiveClients, archive.ArchiveMatters, archive.ArchiveTrans"));
    if (!onServer)
        common::DataPath = folder;

    // Beside what one would write for each list by hand: its one ordered read of the rows it prints, with
    // no count before it; ordered by the case-blind keys, or by each key's text lower-cased once a row (the
    // same order: a case-blind key is compared lower-cased), a sort that does not fold both sides of every
    // comparison; the faster the limit.
    const auto timed = [&file](const QString &name, double (*run)(std::optional<StatementCatcher> &),
                               const QString &read, const QString &caseBlind, const QString &lowered) {
        reportBesideFastestStatements(name, file, run, {{read.arg(caseBlind)}, {read.arg(lowered)}});
    };
    timed(QStringLiteral("archived matters by fee earner, every matter"),
          &timedArchiveReport<archive::frmAR_MattersByFE>,
          QStringLiteral(
              "SELECT m.Number, c.First_Name, c.Last_Name, m.Description, m.Fee_Earner, "
              "m.ArchiveDate FROM ArchiveMatters m LEFT JOIN ArchiveClients c ON c.Reference COLLATE "
              "NOCASE = m.Reference COLLATE NOCASE ORDER BY %1"),
          QStringLiteral("m.Fee_Earner COLLATE NOCASE NULLS FIRST, m.Number COLLATE NOCASE"),
          QStringLiteral("lower(CAST(m.Fee_Earner AS TEXT)) NULLS FIRST, lower(CAST(m.Number AS TEXT))"));
    timed(
        QStringLiteral("archived matters by date opened, every matter"),
        &timedArchiveReport<archive::frmAR_MattersDate>,
        QStringLiteral("SELECT m.Start_Date, m.Number, c.First_Name, c.Last_Name, m.Description_Code, "
                       "m.Description, m.Fee_Earner, m.ArchiveDate FROM ArchiveMatters m LEFT JOIN "
                       "ArchiveClients c ON c.Reference COLLATE NOCASE = m.Reference COLLATE NOCASE ORDER BY "
                       "m.Start_Date NULLS FIRST, %1"),
        QStringLiteral("m.Number COLLATE NOCASE"), QStringLiteral("lower(CAST(m.Number AS TEXT))"));
    timed(QStringLiteral("archived matter details, every matter without lines"),
          &timedArchiveReport<archive::frmAR_Matters>,
          QStringLiteral("SELECT m.Number, m.Description, m.Description_Code, m.Fee_Earner, m.ArchiveDate, "
                         "m.Start_Date, m.LimitDate, m.Budget, m.Undertaking, c.First_Name, c.Last_Name FROM "
                         "ArchiveMatters m LEFT JOIN ArchiveClients c ON c.Reference COLLATE NOCASE = "
                         "m.Reference COLLATE NOCASE ORDER BY %1"),
          QStringLiteral("m.Number COLLATE NOCASE"), QStringLiteral("lower(CAST(m.Number AS TEXT))"));
    timed(QStringLiteral("archived audit trail, every line"), &timedArchiveReport<archive::frmAR_AuditTrail>,
          QStringLiteral("SELECT Date, Matter, Reference, Details, Type, Net, Vat, DebitCredit FROM "
                         "ArchiveTrans ORDER BY Date, %1, Number"),
          QStringLiteral("Matter COLLATE NOCASE"), QStringLiteral("lower(CAST(Matter AS TEXT))"));
    figure(QStringLiteral("peak memory"), peakMemoryMiB(), QStringLiteral("MiB"));
    return 0;
}

} // namespace bench
