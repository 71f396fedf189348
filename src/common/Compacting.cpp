#include "common/Compacting.h"

#include "common/CounterRebuild.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "datafiles/FileNames.h"
#include "platform/ask/Ask.h"
#include "platform/ask/Pointer.h"
#include "platform/db/AttachedComputers.h"
#include "platform/db/Connection.h"
#include "platform/files/Disks.h"
#include "platform/files/FileOps.h"
#include "platform/os/Clock.h"

#include <QFileInfo>

#include <optional>

namespace common {

using platform::ask::MsgBox;
using platform::ask::MsgButtons;
using platform::ask::MsgIcon;
using platform::ask::MsgResult;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTitle = QStringLiteral("Compact Database");
constexpr int kBusyCode = 5; // SQLite's BUSY, as the layer reports a lock held elsewhere
const QString kSideFiles[] = {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};

void removeIfThere(const QString &path)
{
    if (platform::files::fileExists(path))
        platform::files::removeFile(path);
}

// The copy is made by a connection of its own, never the shared one, and is left beside the file.
void compactFile(const QString &file, const QString &temp, const CompactingSeams &seams)
{
    removeIfThere(temp);
    try {
        platform::db::Connection source;
        source.open(file);
        source.execute(QStringLiteral("VACUUM INTO ?"), {temp});
        source.close();
        // The last connection to close folds the WAL into the file and deletes it; a WAL still there
        // belongs to someone who opened the file meanwhile, and its pages would be written into the
        // new file at the next opening.
        if (platform::files::fileExists(file + QStringLiteral("-wal")) ||
            platform::db::fileHeldByAnotherProcess(file))
            throw platform::db::DbError(
                platform::db::ErrorCategory::RecordLocked, kBusyCode,
                QStringLiteral("%1 was opened by another program.").arg(QFileInfo(file).fileName()));
        if (seams.beforeReplace)
            seams.beforeReplace(file);
        // Whatever is left beside the old file describes it, not its copy.
        for (const QString &side : kSideFiles)
            removeIfThere(file + side);
        platform::files::renameReplacing(temp, file);
    } catch (...) {
        try {
            removeIfThere(temp);
        } catch (const std::exception &) {
            // The leftover copy is deleted by the next run; the first failure is the one to tell.
        }
        throw;
    }
}

QString errorText(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const platform::runtime::Error *>(&e))
        return QString::number(own->number()) + QStringLiteral(" - ") + own->description();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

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

    const QString mainFile = QFileInfo(DataPath + datafiles::kMainFile).absoluteFilePath();
    const QString folder = QFileInfo(mainFile).absolutePath();
    const bool onNetwork = seams.onNetwork ? seams.onNetwork(folder) : platform::files::isOnNetwork(folder);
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

    std::optional<platform::ask::Hourglass> busy(std::in_place);
    Set_Manager_Process(ManagerProcess::Compacting);
    const bool wasRegistered = DataConnection.isRegisteredAttached();
    DataConnection.close();
    platform::os::Wait_Seconds(1);

    // The copies come back with the process code 4; it is cleared on the reopened connection.
    const auto reopen = [&] {
        Open_Data_Connection();
        if (wasRegistered)
            DataConnection.registerAttached({}, CurrentUser);
    };

    // Anyone else at all, this machine's other programs and readers included: a file replaced under an
    // open connection is lost to it, and its WAL would be played into the new file.
    if (platform::db::otherWorkstationAttached(mainFile) ||
        platform::db::fileHeldByAnotherProcess(DataPath + datafiles::kArchiveFile)) {
        {
            platform::ask::NormalPointer normal;
            MsgBox(
                QStringLiteral("Unable to compact data files as they are locked.") + kCrLf + kCrLf +
                    QStringLiteral("If you are using a third party application such as Case Managment that "
                                   "accesses Tolvane ") +
                    QStringLiteral(
                        "it may be locking the data files.  Get the users of the Case Management to "
                        "exit it and try again.") +
                    kCrLf + kCrLf +
                    QStringLiteral("If you still cannot compact the data files restart your server."),
                MsgButtons::vbOKOnly, MsgIcon::vbCritical, kTitle);
        }
        reopen();
        Set_Manager_Process(ManagerProcess::None);
        return CompactOutcome::Locked;
    }

    const QString temp = DataPath + datafiles::kTempCopyFile;
    QString current;
    try {
        for (const QString &name : {datafiles::kMainFile, datafiles::kArchiveFile}) {
            current = name;
            compactFile(DataPath + name, temp, seams);
        }
    } catch (const std::exception &e) {
        reopen();
        Set_Manager_Process(ManagerProcess::None);
        busy.reset();
        MsgBox(QStringLiteral("Unable to compact ") + current +
                   QStringLiteral("; it has been left as it was.") + kCrLf + kCrLf + errorText(e),
               MsgButtons::vbOKOnly, MsgIcon::vbCritical, kTitle);
        return CompactOutcome::Failed;
    }
    reopen();
    Rebuild_Counter_Columns();
    Set_Manager_Process(ManagerProcess::None);
    return CompactOutcome::Compacted;
}

void Compact_To_File(const QString &fileName)
{
    const bool wasRegistered = DataConnection.isRegisteredAttached();
    DataConnection.close();
    const auto reopen = [&] {
        Open_Data_Connection();
        if (wasRegistered)
            DataConnection.registerAttached({}, CurrentUser);
    };
    const QString target = DataPath + fileName;
    try {
        removeIfThere(target);
        platform::db::Connection source;
        source.open(DataPath + datafiles::kMainFile);
        source.execute(QStringLiteral("VACUUM INTO ?"), {target});
        source.close();
    } catch (...) {
        try {
            removeIfThere(target);
        } catch (const std::exception &) {
            // Deleted by the next run before it compacts.
        }
        reopen();
        throw;
    }
    reopen();
}

CopyBackOutcome Copy_Back_Database(const QString &source, const QString &target, const CompactingSeams &seams)
{
    const QString from = DataPath + source;
    const QString to = QFileInfo(DataPath + target).absoluteFilePath();
    const bool wasRegistered = DataConnection.isRegisteredAttached();
    DataConnection.close();
    const auto reopen = [&] {
        Open_Data_Connection();
        if (wasRegistered)
            DataConnection.registerAttached({}, CurrentUser);
    };
    const auto report = [](const std::exception &e) {
        MsgBox(QStringLiteral("Unable to compact database. Please report error to Tolvane Software ASAP") +
                   kCrLf + kCrLf + errorText(e),
               MsgButtons::vbOKOnly, MsgIcon::vbCritical, QStringLiteral("Warning!!!"));
    };
    // A file replaced under another connection is lost to it, and its WAL would be played into the copy.
    if (platform::db::otherWorkstationAttached(to) ||
        platform::files::fileExists(to + QStringLiteral("-wal"))) {
        reopen();
        return CopyBackOutcome::Locked;
    }
    try {
        if (seams.beforeReplace)
            seams.beforeReplace(to);
        for (const QString &side : kSideFiles)
            removeIfThere(to + side);
        platform::files::renameReplacing(from, to);
    } catch (const std::exception &e) {
        try {
            reopen();
        } catch (const std::exception &) {
            // Told below; the program's next opening reports it again.
        }
        report(e);
        return CopyBackOutcome::Failed;
    }
    try {
        reopen();
        Rebuild_Counter_Columns();
    } catch (const std::exception &e) {
        report(e);
        return CopyBackOutcome::Failed;
    }
    return CopyBackOutcome::Replaced;
}

} // namespace common
