// The windows and routines built so far, by the names the menus and the task list use. A subsystem's
// windows are added here when they land; the shell tests list what is still missing.
#include "shell/WindowCatalogue.h"

#include "billing/frmCostPayment.h"
#include "billing/frmIssueCosts.h"
#include "clients/frmClientDetails.h"
#include "clients/frmClientSearch.h"
#include "clients/frmClients.h"
#include "clients/frmMatterSearch.h"
#include "common/Compacting.h"
#include "common/modGeneralProcedures.h"
#include "periodend/PeriodRoutines.h"
#include "periodend/windows/frmBalanceVer.h"
#include "periodend/windows/frmEditTransaction.h"
#include "periodend/windows/frmTransNums.h"
#include "platform/ui/Form.h"
#include "settings/frmCodes.h"
#include "settings/frmCompanyPrefs.h"
#include "settings/frmFeeEarner.h"
#include "settings/frmIntBands.h"
#include "settings/frmPayeeNames.h"
#include "settings/frmTimeSettings.h"
#include "settings/frmUserDetails.h"
#include "settings/frmUsers.h"
#include "settings/frmVatRates.h"
#include "setup/frmBackupData.h"
#include "setup/frmDefaultCodes.h"
#include "setup/frmInitCompany.h"
#include "setup/frmRestoreData.h"
#include "shell/frmAbout.h"
#include "shell/frmAttachedDevices.h"
#include "shell/frmBackup.h"
#include "shell/frmCheckFields.h"
#include "shell/frmMessageSend.h"
#include "shell/frmMessages.h"
#include "shell/frmPassword.h"
#include "shell/frmStats.h"
#include "shell/frmUpdater.h"
#include "time/windows/frmTime.h"
#include "time/windows/frmTimeEntry.h"
#include "time/windows/frmTimeImport.h"
#include "time/windows/frmTimeMemo.h"
#include "time/windows/frmTimeRec.h"
#include "time/windows/frmTimeTransfers.h"
#include "time/windows/frmTimeWriteOff.h"
#include "widgets/frmMonthDate.h"

namespace shell {

// Ties each name to the code that runs or builds it. The same spellings key the rights in
// EntryRights.cpp, so a name changed here alone no longer finds its entry through windowNeeds.
// Each form is registered by its type, which is why its header is included above.
void registerKnownWindows()
{
    registerRoutine(QStringLiteral("Compact_Data_Files"), [] {
        // Locked is the one outcome acted on here: the attached computers are then shown, as after
        // a restore that finds the files locked.
        if (common::Compact_Data_Files() == common::CompactOutcome::Locked)
            openWindow(QStringLiteral("frmAttachedDevices"), OpenKind::Modal);
    });
    registerRoutine(QStringLiteral("Run_Month_End"), [] {
        // Run_Month_End is handed its window work as two callbacks: one asks for the reversing
        // date, the other reacts to the new period. Neither captures anything, so they do not
        // depend on this lambda's locals.
        periodend::MonthEndSeams seams;
        seams.askReverseDate = [] { return widgets::frmMonthDate::ask(); };
        seams.periodChanged = [] {
            // There may be no main form, and then there is no title to set. The caption is worked
            // out when the callback runs, not when it is registered, so it can show the period
            // just begun.
            if (platform::ui::Form *main = platform::ui::Forms::mainForm())
                main->setWindowTitle(periodend::Main_Caption());
        };
        periodend::Run_Month_End(seams);
    });
    registerForm<periodend::frmBalanceVer>(QStringLiteral("frmBalanceVer"));
    registerForm<periodend::frmTransNums>(QStringLiteral("frmTransNums"));
    registerForm<periodend::frmEditTransaction>(QStringLiteral("frmEditTransaction"));
    registerRoutine(QStringLiteral("Check_New_Messages"), [] { common::Check_New_Messages(); });
    registerForm<frmAbout>(QStringLiteral("frmAbout"));
    // Opened by this text from the compaction routine above and from frmRestoreData::cmdOk_Click,
    // so all three spellings must agree.
    registerForm<frmAttachedDevices>(QStringLiteral("frmAttachedDevices"));
    registerForm<frmBackup>(QStringLiteral("frmBackup"));
    registerForm<frmCheckFields>(QStringLiteral("frmCheckFields"));
    registerForm<frmMessages>(QStringLiteral("frmMessages"));
    // windowNeeds asks for the SettingsMenu right for this name, not for a manager.
    registerForm<frmPassword>(QStringLiteral("frmPassword"));
    registerForm<frmStats>(QStringLiteral("frmStats"));
    registerForm<frmUpdater>(QStringLiteral("frmUpdater"));
    registerForm<setup::frmBackupData>(QStringLiteral("frmBackupData"));
    // Restore_Data_Files reaches this form by its type and not by this name, so its first question
    // about overwriting belongs to that path alone. The question in cmdOk_Click belongs to the
    // window and is asked on either path.
    registerForm<setup::frmRestoreData>(QStringLiteral("frmRestoreData"));
    registerForm<setup::frmInitCompany>(QStringLiteral("frmInitCompany"));
    registerForm<setup::frmDefaultCodes>(QStringLiteral("frmDefaultCodes"));
    registerForm<settings::frmCodes>(QStringLiteral("frmCodes"));
    // This name, frmUserDetails and frmUsers are listed for managers in buildWindowRights.
    registerForm<settings::frmCompanyPrefs>(QStringLiteral("frmCompanyPrefs"));
    registerForm<settings::frmFeeEarner>(QStringLiteral("frmFeeEarner"));
    registerForm<settings::frmIntBands>(QStringLiteral("frmIntBands"));
    registerForm<settings::frmPayeeNames>(QStringLiteral("frmPayeeNames"));
    registerForm<settings::frmTimeSettings>(QStringLiteral("frmTimeSettings"));
    registerForm<settings::frmUserDetails>(QStringLiteral("frmUserDetails"));
    registerForm<settings::frmUsers>(QStringLiteral("frmUsers"));
    registerForm<settings::frmVatRates>(QStringLiteral("frmVatRates"));
    // The type must remain clients::frmClients: the procedure registered at the end under the same
    // name casts the form to it with static_cast, which checks nothing at run time.
    registerForm<clients::frmClients>(QStringLiteral("frmClients"));
    registerForm<billing::frmIssueCosts>(QStringLiteral("frmIssueCosts"));
    registerForm<billing::frmCostPayment>(QStringLiteral("frmCostPayment"));
    registerForm<clients::frmClientDetails>(QStringLiteral("frmClientDetails"));
    registerForm<clients::frmClientSearch>(QStringLiteral("frmClientSearch"));
    registerForm<clients::frmMatterSearch>(QStringLiteral("frmMatterSearch"));
    // As a module window it takes its rights from moduleNeeds, through the list of module windows
    // in EntryRights.cpp.
    registerForm<timerec::frmTime>(QStringLiteral("frmTime"));
    // This name is not in the fixed lists of buildWindowRights, so a right for it can come only
    // from a task row that names the window.
    registerForm<timerec::frmTimeEntry>(QStringLiteral("frmTimeEntry"));
    registerForm<timerec::frmTimeImport>(QStringLiteral("frmTimeImport"));
    registerForm<timerec::frmTimeMemo>(QStringLiteral("frmTimeMemo"));
    registerForm<timerec::frmTimeRec>(QStringLiteral("frmTimeRec"));
    registerForm<timerec::frmTimeTransfers>(QStringLiteral("frmTimeTransfers"));
    registerForm<timerec::frmTimeWriteOff>(QStringLiteral("frmTimeWriteOff"));
    // With the module window open, the record task goes through its own button.
    registerProcedure(
        QStringLiteral("frmClients"), QStringLiteral("cmdClientRecord_Click"),
        [](platform::ui::Form &form) { static_cast<clients::frmClients &>(form).cmdClientRecord_Click(); });
}

} // namespace shell
