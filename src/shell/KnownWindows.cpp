// The windows and routines built so far, by the names the menus and the task list use. A subsystem's
// windows are added here when they land; the shell tests list what is still missing.
#include "shell/WindowCatalogue.h"

#include "common/Compacting.h"
#include "common/modGeneralProcedures.h"
#include "setup/frmBackupData.h"
#include "setup/frmDefaultCodes.h"
#include "setup/frmInitCompany.h"
#include "setup/frmRestoreData.h"
#include "shell/frmAbout.h"
#include "shell/frmBackup.h"
#include "shell/frmCheckFields.h"
#include "shell/frmMessages.h"
#include "shell/frmPassword.h"
#include "shell/frmStats.h"
#include "shell/frmUpdater.h"

namespace shell {

void registerKnownWindows()
{
    registerRoutine(QStringLiteral("Compact_Data_Files"), [] { common::Compact_Data_Files(); });
    registerRoutine(QStringLiteral("Check_New_Messages"), [] { common::Check_New_Messages(); });
    registerForm<frmAbout>(QStringLiteral("frmAbout"));
    registerForm<frmBackup>(QStringLiteral("frmBackup"));
    registerForm<frmCheckFields>(QStringLiteral("frmCheckFields"));
    registerForm<frmMessages>(QStringLiteral("frmMessages"));
    registerForm<frmPassword>(QStringLiteral("frmPassword"));
    registerForm<frmStats>(QStringLiteral("frmStats"));
    registerForm<frmUpdater>(QStringLiteral("frmUpdater"));
    registerForm<setup::frmBackupData>(QStringLiteral("frmBackupData"));
    registerForm<setup::frmRestoreData>(QStringLiteral("frmRestoreData"));
    registerForm<setup::frmInitCompany>(QStringLiteral("frmInitCompany"));
    registerForm<setup::frmDefaultCodes>(QStringLiteral("frmDefaultCodes"));
}

} // namespace shell
