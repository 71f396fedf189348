#include "common/Compacting.h"

#include "common/CounterRebuild.h"
#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "platform/ask/Ask.h"
#include "platform/ask/Pointer.h"
#include "platform/db/AttachedComputers.h"
#include "platform/db/Connection.h"
#include "platform/db/DataContent.h"
#include "platform/db/Office.h"
#include "platform/files/Disks.h"
#include "platform/files/FileOps.h"
#include "platform/os/Clock.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <optional>

namespace common {

using namespace platform::ask::boxes;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTitle = QStringLiteral("Compact Database");

void removeIfThere(const QString &path)
{
    if (platform::files::fileExists(path))
        platform::files::removeFile(path);
}

QString errorText(const std::exception &e)
{
    return Error_Text(e);
}

bool heldNow(bool archiveToo)
{
    return platform::db::dataHeldElsewhere(datafiles::fileAt(DataPath, datafiles::kMainFile),
                                           archiveToo ? datafiles::fileAt(DataPath, datafiles::kArchiveFile)
                                                      : QString());
}

// The main file's folder; empty on a server, which keeps no copy beside its data and whose compaction
// needs no room of this computer's.
QString dataFolder()
{
    return platform::db::folderOf(datafiles::fileAt(DataPath, datafiles::kMainFile));
}

} // namespace

bool Data_Files_Held_Elsewhere(bool archiveToo)
{
    QElapsedTimer waited;
    waited.start();
    while (heldNow(archiveToo)) {
        if (waited.elapsed() >= 1000)
            return true;
        platform::os::Wait_Seconds(0.05f);
    }
    return false;
}

bool Enough_Space_To_Compact(qint64 fileKB, qint64 freeKB)
{
    return fileKB + kCompactingMarginKB < freeKB;
}

CompactOutcome Compact_Data_Files(const CompactingSeams &seams)
{
    if (Refuse_Unless_Manager())
        return CompactOutcome::NotManager;
    if (MsgBox(QStringLiteral(
                   "Please make sure you have a current backup before running this option.  Continue?"),
               MsgButtons::vbYesNo, MsgIcon::vbExclamation,
               QStringLiteral("Compact Data Files")) != MsgResult::vbYes)
        return CompactOutcome::Declined;

    const QString mainFile = datafiles::fileAt(DataPath, datafiles::kMainFile);
    const QString folder = dataFolder();
    const bool onNetwork = folder.isEmpty() ||
                           (seams.onNetwork ? seams.onNetwork(folder) : platform::files::isOnNetwork(folder));
    if (!onNetwork) {
        const qint64 freeKB =
            seams.freeSpaceKB ? seams.freeSpaceKB(folder) : platform::files::freeSpaceKB(folder);
        if (!Enough_Space_To_Compact(QFileInfo(mainFile).size() / 1024, freeKB)) {
            MsgBox(QStringLiteral("You do not have enough free disk space to perform this operation.") +
                       kCrLf + QStringLiteral("Close the program and clear some disk space"),
                   MsgButtons::vbOKOnly, MsgIcon::vbCritical, kTitle);
            return CompactOutcome::NotEnoughSpace;
        }
    }

    if (Check_No_Other_Windows(true, 1))
        return CompactOutcome::OtherWindows;
    if (Check_Other_Users_Active(CurrentUser))
        return CompactOutcome::OtherUsers;
    const auto tellLocked = [] {
        platform::ask::NormalPointer normal;
        MsgBox(QStringLiteral("Unable to compact data files as they are locked.") + kCrLf + kCrLf +
                   QStringLiteral("If you are using a third party application such as Case Managment that "
                                  "accesses Tolvane ") +
                   QStringLiteral("it may be locking the data files.  Get the users of the Case Management "
                                  "to exit it and try again.") +
                   kCrLf + kCrLf +
                   QStringLiteral("If you still cannot compact the data files restart your server."),
               MsgButtons::vbOKOnly, MsgIcon::vbCritical, kTitle);
    };
    const auto alone = platform::db::PracticeHold::take(datafiles::fileAt(DataPath, datafiles::kMainFile),
                                                        static_cast<int>(ManagerProcess::Compacting));
    if (!alone) {
        tellLocked();
        return CompactOutcome::Locked;
    }

    std::optional<platform::ask::Hourglass> busy(std::in_place);
    Set_Manager_Process(ManagerProcess::Compacting);
    const ClosedDataConnection closed;

    // Anyone else at all, this machine's other programs and readers included, is told to leave first.
    if (Data_Files_Held_Elsewhere(true)) {
        tellLocked();
        closed.reopen();
        Set_Manager_Process(ManagerProcess::None);
        return CompactOutcome::Locked;
    }

    // One that comes in after the check is not refused but loses nothing: each file is compacted where
    // it is, and its writes wait for the compaction's or come before it. The copy beside the file that
    // earlier programs made is no longer needed.
    QString current;
    try {
        if (!folder.isEmpty())
            removeIfThere(DataPath + datafiles::kTempCopyFile);
        for (const QString &name : {datafiles::kMainFile, datafiles::kArchiveFile}) {
            current = name;
            const QString file = datafiles::fileAt(DataPath, name);
            if (seams.beforeReplace)
                seams.beforeReplace(file);
            platform::db::compactDataFile(file);
        }
    } catch (const std::exception &e) {
        closed.reopen();
        Set_Manager_Process(ManagerProcess::None);
        busy.reset();
        MsgBox(QStringLiteral("Unable to compact ") + current +
                   QStringLiteral("; it has been left as it was.") + kCrLf + kCrLf + errorText(e),
               MsgButtons::vbOKOnly, MsgIcon::vbCritical, kTitle);
        return CompactOutcome::Failed;
    }
    closed.reopen();
    Rebuild_Counter_Columns();
    Set_Manager_Process(ManagerProcess::None);
    return CompactOutcome::Compacted;
}

void Compact_To_File(const QString &fileName)
{
    if (dataFolder().isEmpty())
        return;
    const ClosedDataConnection closed;
    const QString target = DataPath + fileName;
    try {
        removeIfThere(target);
        platform::db::exportSnapshot({{DataPath + datafiles::kMainFile, target}}, {});
    } catch (...) {
        try {
            removeIfThere(target);
        } catch (const std::exception &) {
            // Deleted by the next run before it compacts.
        }
        closed.reopen();
        throw;
    }
    closed.reopen();
}

CopyBackOutcome Copy_Back_Database(const QString &source, const QString &target, const CompactingSeams &seams)
{
    const bool inFolder = !dataFolder().isEmpty();
    const QString from = inFolder ? DataPath + source : QString();
    const QString to =
        inFolder ? QFileInfo(DataPath + target).absoluteFilePath() : datafiles::fileAt(DataPath, target);
    const ClosedDataConnection closed;
    const auto report = [](const std::exception &e) {
        // A full disk is no fault to report: it says so, and that nothing was damaged.
        MsgBox((Is_Disk_Full(e) ? QStringLiteral("Unable to compact database.")
                                : QStringLiteral("Unable to compact database. Please report error to Tolvane "
                                                 "Software ASAP")) +
                   kCrLf + kCrLf + errorText(e),
               MsgButtons::vbOKOnly, MsgIcon::vbCritical, QStringLiteral("Warning!!!"));
    };
    // The copy shows the file compacts and what it holds; putting it over the file would lose whatever
    // was committed to the file since, so the file itself is compacted, where it is.
    try {
        if (inFolder && !platform::files::fileExists(from))
            throw platform::db::DbError(platform::db::ErrorCategory::FileMissing, -1,
                                        QStringLiteral("%1 is not there.").arg(source));
        if (seams.beforeReplace)
            seams.beforeReplace(to);
        platform::db::compactDataFile(to);
    } catch (const platform::db::DbError &e) {
        const bool locked = e.category() == platform::db::ErrorCategory::RecordLocked;
        try {
            closed.reopen();
        } catch (const std::exception &) {
            // Told below; the program's next opening reports it again.
        }
        if (locked)
            return CopyBackOutcome::Locked;
        report(e);
        return CopyBackOutcome::Failed;
    } catch (const std::exception &e) {
        try {
            closed.reopen();
        } catch (const std::exception &) {
            // As above.
        }
        report(e);
        return CopyBackOutcome::Failed;
    }
    try {
        if (inFolder)
            removeIfThere(from);
    } catch (const std::exception &e) {
        report(e); // the copy is left over; the next compaction deletes it first
    }
    try {
        closed.reopen();
        Rebuild_Counter_Columns();
    } catch (const std::exception &e) {
        report(e);
        return CopyBackOutcome::Failed;
    }
    return CopyBackOutcome::Replaced;
}

} // namespace common
