// The windows and routines built so far, by the names the menus and the task list use. A subsystem's
// windows are added here when they land; the shell tests list what is still missing.
#include "shell/windows/WindowCatalogue.h"

#include "archive/windows/frmAR_AuditTrail.h"
#include "archive/windows/frmAR_Clients.h"
#include "archive/windows/frmAR_Matters.h"
#include "archive/windows/frmAR_MattersByFE.h"
#include "archive/windows/frmAR_MattersDate.h"
#include "archive/windows/frmAR_Undertakings.h"
#include "archive/windows/frmArchive.h"
#include "archive/windows/frmArchiveDelete.h"
#include "archive/windows/frmArchiveDetails.h"
#include "archive/windows/frmArchiveReports.h"
#include "billing/windows/frmCancelPaidBill.h"
#include "billing/windows/frmCostPayBatch.h"
#include "billing/windows/frmCostPayment.h"
#include "billing/windows/frmCreditNote.h"
#include "billing/windows/frmIssueCosts.h"
#include "cheques/windows/frmChequeCalibrate.h"
#include "cheques/windows/frmChequePrinting.h"
#include "cheques/windows/frmChequeSelect.h"
#include "cheques/windows/frmRR_ProcRequests.h"
#include "cheques/windows/frmRR_UnProcRequests.h"
#include "cheques/windows/frmRequestCheque.h"
#include "cheques/windows/frmRequestDelete.h"
#include "cheques/windows/frmRequestProcess.h"
#include "cheques/windows/frmRequestReports.h"
#include "clientledger/windows/frmClientBatchTransfer.h"
#include "clientledger/windows/frmClientMemo.h"
#include "clientledger/windows/frmClientPayments.h"
#include "clientledger/windows/frmClientReceipts.h"
#include "clientledger/windows/frmExportMatterTrans.h"
#include "clientledger/windows/frmMisCharges.h"
#include "clientledger/windows/frmTransfers.h"
#include "clients/windows/MatterViews.h"
#include "clients/windows/frmClientDetails.h"
#include "clients/windows/frmClientSearch.h"
#include "clients/windows/frmClients.h"
#include "clients/windows/frmMatterSearch.h"
#include "common/Compacting.h"
#include "common/DataConnection.h"
#include "common/modGeneralProcedures.h"
#include "invoices/windows/DocumentOutput.h"
#include "invoices/windows/frmInvoiceDefaults.h"
#include "invoices/windows/frmInvoicePrinting.h"
#include "invoices/windows/frmInvoiceSetup.h"
#include "nominal/windows/frmBankRec.h"
#include "nominal/windows/frmCancelPettyCash.h"
#include "nominal/windows/frmJournalEntries.h"
#include "nominal/windows/frmNominal.h"
#include "nominal/windows/frmNominalDetails.h"
#include "nominal/windows/frmNominalMemo.h"
#include "nominal/windows/frmNominalPayments.h"
#include "nominal/windows/frmNominalTrans.h"
#include "nominal/windows/frmNominalTransfers.h"
#include "periodend/Interest.h"
#include "periodend/PeriodRoutines.h"
#include "periodend/YearEnd.h"
#include "periodend/windows/frmBalanceVer.h"
#include "periodend/windows/frmEditTransaction.h"
#include "periodend/windows/frmTransNums.h"
#include "periodend/windows/frmYearEnd.h"
#include "platform/ui/Form.h"
#include "reportout/windows/frmProgress.h"
#include "reports/client/windows/frmCR_Bills.h"
#include "reports/client/windows/frmCR_Clients.h"
#include "reports/client/windows/frmCR_ClientsDB.h"
#include "reports/client/windows/frmCR_Interest.h"
#include "reports/client/windows/frmCR_MatterLabels.h"
#include "reports/client/windows/frmCR_MatterLists.h"
#include "reports/client/windows/frmCR_MatterStat.h"
#include "reports/client/windows/frmCR_Matters.h"
#include "reports/client/windows/frmCR_MattersBatch.h"
#include "reports/client/windows/frmCR_NamesAddresses.h"
#include "reports/client/windows/frmCR_RefCodes.h"
#include "reports/client/windows/frmCR_Undertakings.h"
#include "reports/client/windows/frmClientChart.h"
#include "reports/client/windows/frmClientReports.h"
#include "reports/nominal/windows/frmNR_AuditTrail.h"
#include "reports/nominal/windows/frmNR_BankRec.h"
#include "reports/nominal/windows/frmNR_BankRecItems.h"
#include "reports/nominal/windows/frmNR_BankReports.h"
#include "reports/nominal/windows/frmNR_ControlAccs.h"
#include "reports/nominal/windows/frmNR_Daybooks.h"
#include "reports/nominal/windows/frmNR_FinStatement.h"
#include "reports/nominal/windows/frmNR_NomNames.h"
#include "reports/nominal/windows/frmNR_NomTrans.h"
#include "reports/nominal/windows/frmNR_SavedBankRec.h"
#include "reports/nominal/windows/frmNR_TrialBalance.h"
#include "reports/nominal/windows/frmNR_VatReturn.h"
#include "reports/nominal/windows/frmNominalReports.h"
#include "reports/time/windows/frmTR_BillingPerform.h"
#include "reports/time/windows/frmTR_FeeEarnerTime.h"
#include "reports/time/windows/frmTR_LastTimeInput.h"
#include "reports/time/windows/frmTR_MattersByRef.h"
#include "reports/time/windows/frmTR_TimeDisb.h"
#include "reports/time/windows/frmTR_TimeLedger.h"
#include "reports/time/windows/frmTR_TimeUtil.h"
#include "reports/time/windows/frmTR_WIP.h"
#include "reports/time/windows/frmTimeReports.h"
#include "settings/windows/frmCodes.h"
#include "settings/windows/frmCompanyPrefs.h"
#include "settings/windows/frmFeeEarner.h"
#include "settings/windows/frmIntBands.h"
#include "settings/windows/frmPayeeNames.h"
#include "settings/windows/frmTimeSettings.h"
#include "settings/windows/frmUserDetails.h"
#include "settings/windows/frmUsers.h"
#include "settings/windows/frmVatRates.h"
#include "setup/windows/frmBackupData.h"
#include "setup/windows/frmDefaultCodes.h"
#include "setup/windows/frmInitCompany.h"
#include "setup/windows/frmRestoreData.h"
#include "shell/windows/frmAbout.h"
#include "shell/windows/frmAttachedDevices.h"
#include "shell/windows/frmBackup.h"
#include "shell/windows/frmCheckFields.h"
#include "shell/windows/frmMessageSend.h"
#include "shell/windows/frmMessages.h"
#include "shell/windows/frmPassword.h"
#include "shell/windows/frmStats.h"
#include "shell/windows/frmUpdater.h"
#include "suppliers/windows/frmCancelCreditorPayment.h"
#include "suppliers/windows/frmCreditorAllocPayment.h"
#include "suppliers/windows/frmCreditorCredit.h"
#include "suppliers/windows/frmCreditorDetails.h"
#include "suppliers/windows/frmCreditorInvoice.h"
#include "suppliers/windows/frmCreditorMemo.h"
#include "suppliers/windows/frmCreditorPayments.h"
#include "suppliers/windows/frmCreditorReports.h"
#include "suppliers/windows/frmCreditorTrans.h"
#include "suppliers/windows/frmCreditors.h"
#include "suppliers/windows/frmSR_AgedSupplier.h"
#include "suppliers/windows/frmSR_S239Returns.h"
#include "suppliers/windows/frmSR_SupplierDetails.h"
#include "time/windows/frmTime.h"
#include "time/windows/frmTimeEntry.h"
#include "time/windows/frmTimeImport.h"
#include "time/windows/frmTimeMemo.h"
#include "time/windows/frmTimeRec.h"
#include "time/windows/frmTimeSheets.h"
#include "time/windows/frmTimeTransfers.h"
#include "time/windows/frmTimeWriteOff.h"
#include "widgets/frmMonthDate.h"

namespace shell {

// Fills the window catalogue, and has to run before anything is opened by name. Forms are entered
// by type, routines as a function to run, and procedures as a method of a form already there. The
// names are plain text that the compiler does not compare with the type beside them, and they must
// match those in the menus, the task table and buildWindowRights to the letter. The lambdas
// capture nothing from this function, so they look up open windows and data when they are run, not
// now.
void registerKnownWindows()
{
    // Only a Locked outcome is acted on here: the list of attached devices opens, so that the user
    // can see who is still connected. The other outcomes need nothing further from this routine.
    registerRoutine(QStringLiteral("Compact_Data_Files"), [] {
        if (common::Compact_Data_Files() == common::CompactOutcome::Locked)
            openWindow(QStringLiteral("frmAttachedDevices"), OpenKind::Modal);
    });
    registerRoutine(QStringLiteral("Run_Month_End"), [] {
        // The period-end code knows no windows of its own; it asks, reports progress and announces
        // the new period through these functions. They are all set before Run_Month_End is called,
        // as it is given the finished set.
        periodend::MonthEndSeams seams;
        seams.askReverseDate = [] { return widgets::frmMonthDate::ask(); };
        seams.progress = reportout::progressWindow();
        seams.periodChanged = [] {
            // There may be no main window, for instance when the routine runs without the shell,
            // and then there is no title to renew.
            if (platform::ui::Form *main = platform::ui::Forms::mainForm())
                main->setWindowTitle(periodend::Main_Caption());
        };
        periodend::Run_Month_End(seams);
    });
    registerRoutine(QStringLiteral("Run_Year_End"), [] {
        // Works as the month end does, but with more to ask and show: the options come from
        // frmYearEnd, and the attached devices can be listed from within the run.
        periodend::YearEndSeams seams;
        seams.askOptions = [] { return periodend::frmYearEnd::ask(); };
        // Modal, so the year end waits until the user has closed the list.
        seams.showAttachedDevices = [] { openWindow(QStringLiteral("frmAttachedDevices"), OpenKind::Modal); };
        // The three progress functions share one progress window: it is shown with a caption and a
        // maximum, stepped, and closed. The month end above gets its progress as one ready-made
        // object instead.
        seams.showProgress = [](const QString &caption, int maximum) {
            reportout::Show_Progress(caption, maximum);
        };
        seams.stepProgress = [] { reportout::Step_Progress(); };
        seams.closeProgress = [] { reportout::Close_Progress(); };
        seams.periodChanged = [] {
            // The settings are loaded again before the caption is built, so that whatever
            // Main_Caption takes from them is already that of the new year. In the other order the
            // title could still show the old one.
            common::Load_System_Settings();
            if (platform::ui::Form *main = platform::ui::Forms::mainForm())
                main->setWindowTitle(periodend::Main_Caption());
        };
        periodend::Run_Year_End(seams);
    });
    // The year-end form has two ways in: by this name, and through frmYearEnd::ask() in the
    // routine above. Both names, frmYearEnd and Run_Year_End, are the manager's in
    // buildWindowRights, so neither is a way round the other.
    registerForm<periodend::frmYearEnd>(QStringLiteral("frmYearEnd"));
    registerForm<periodend::frmBalanceVer>(QStringLiteral("frmBalanceVer"));
    registerForm<periodend::frmTransNums>(QStringLiteral("frmTransNums"));
    registerForm<periodend::frmEditTransaction>(QStringLiteral("frmEditTransaction"));
    // A routine and not a form, so opening this name runs the check and need not show a window.
    registerRoutine(QStringLiteral("Check_New_Messages"), [] { common::Check_New_Messages(); });
    // The shell's own windows need no namespace before their type, as this function is in the same
    // one. Windows of the other subsystems have to be qualified.
    registerForm<frmAbout>(QStringLiteral("frmAbout"));
    // The compacting and year-end routines open this window by name. It may be registered after
    // them, because they look the name up only when they run. It needs the manager, as both of
    // those routines do, so whoever gets as far as the list may also see it.
    registerForm<frmAttachedDevices>(QStringLiteral("frmAttachedDevices"));
    registerForm<frmBackup>(QStringLiteral("frmBackup"));
    registerForm<frmCheckFields>(QStringLiteral("frmCheckFields"));
    registerForm<frmMessages>(QStringLiteral("frmMessages"));
    registerForm<frmPassword>(QStringLiteral("frmPassword"));
    registerForm<frmStats>(QStringLiteral("frmStats"));
    registerForm<frmUpdater>(QStringLiteral("frmUpdater"));
    registerForm<setup::frmBackupData>(QStringLiteral("frmBackupData"));
    registerForm<setup::frmRestoreData>(QStringLiteral("frmRestoreData"));
    // This window and frmDefaultCodes carry a setup step in buildWindowRights and can be opened
    // before anybody has logged in, while their step is due. The names here must stay equal to the
    // ones there, or the waiver would no longer reach them.
    registerForm<setup::frmInitCompany>(QStringLiteral("frmInitCompany"));
    registerForm<setup::frmDefaultCodes>(QStringLiteral("frmDefaultCodes"));
    registerForm<settings::frmCodes>(QStringLiteral("frmCodes"));
    registerForm<settings::frmCompanyPrefs>(QStringLiteral("frmCompanyPrefs"));
    registerForm<settings::frmFeeEarner>(QStringLiteral("frmFeeEarner"));
    registerForm<settings::frmIntBands>(QStringLiteral("frmIntBands"));
    registerForm<settings::frmPayeeNames>(QStringLiteral("frmPayeeNames"));
    registerForm<settings::frmTimeSettings>(QStringLiteral("frmTimeSettings"));
    registerForm<settings::frmUserDetails>(QStringLiteral("frmUserDetails"));
    registerForm<settings::frmUsers>(QStringLiteral("frmUsers"));
    registerForm<settings::frmVatRates>(QStringLiteral("frmVatRates"));
    // The first of the five module windows; the others are frmCreditors, frmTime, frmNominal and
    // frmArchive, further down. EntryRights.cpp gives each of them its module's right by these
    // same names, held there in an array of its own.
    registerForm<clients::frmClients>(QStringLiteral("frmClients"));
    registerForm<billing::frmIssueCosts>(QStringLiteral("frmIssueCosts"));
    registerForm<billing::frmCostPayment>(QStringLiteral("frmCostPayment"));
    registerForm<billing::frmCreditNote>(QStringLiteral("frmCreditNote"));
    registerForm<billing::frmCancelPaidBill>(QStringLiteral("frmCancelPaidBill"));
    registerForm<billing::frmCostPayBatch>(QStringLiteral("frmCostPayBatch"));
    registerForm<invoices::frmInvoiceSetup>(QStringLiteral("frmInvoiceSetup"));
    // No header of this name is among the includes; the class comes in with another of the invoice
    // headers. The same holds for several of the report windows below, so a search for the class
    // finds more than one for the file.
    registerForm<invoices::frmCreditNoteSetup>(QStringLiteral("frmCreditNoteSetup"));
    registerForm<invoices::frmInvoicePrinting>(QStringLiteral("frmInvoicePrinting"));
    registerForm<invoices::frmInvoiceDefaults>(QStringLiteral("frmInvoiceDefaults"));
    registerForm<clients::frmClientDetails>(QStringLiteral("frmClientDetails"));
    registerForm<cheques::frmChequePrinting>(QStringLiteral("frmChequePrinting"));
    // The one printer choice, of cheque runs and of a document before its preview (frmInvoicePSelect is
    // no window of its own).
    registerForm<cheques::frmChequeSelect>(QStringLiteral("frmChequeSelect"));
    registerForm<cheques::frmChequeCalibrate>(QStringLiteral("frmChequeCalibrate"));
    // The request windows need the right to process cheque requests, whereas the cheque printing
    // windows above go with the Tools menu. A user may hold either without the other.
    registerForm<cheques::frmRequestProcess>(QStringLiteral("frmRequestProcess"));
    registerForm<cheques::frmRequestDelete>(QStringLiteral("frmRequestDelete"));
    registerForm<cheques::frmRequestReports>(QStringLiteral("frmRequestReports"));
    registerForm<cheques::frmRR_ProcRequests>(QStringLiteral("frmRR_ProcRequests"));
    registerForm<cheques::frmRR_UnProcRequests>(QStringLiteral("frmRR_UnProcRequests"));
    // Raised from a matter's ledger view: the matter on view there is the one the requests are for.
    registerWindow(QStringLiteral("frmRequestCheque"), [](bool fresh) -> platform::ui::Form * {
        // A fresh window is a new object on each call; otherwise the one shared instance is used
        // again, which may be open already with a matter in it.
        auto *requests = fresh ? new cheques::frmRequestCheque
                               : platform::ui::Forms::instance<cheques::frmRequestCheque>();
        // Three things must hold before the matter is filled in: the client details window exists,
        // its matter views have been made, and the requests window is not loaded yet. The last
        // keeps an open window on its own matter. If it was opened for matter A and the user has
        // since moved on to matter B, asking for it again brings back A.
        if (auto *details = platform::ui::Forms::find<clients::frmClientDetails>();
            details && details->matterViews && !requests->isLoaded()) {
            // Set before the form is handed back, so that the values are in place by the time it
            // loads. The reference and description are read from the labels of the view, and so
            // are those of the matter on screen at this moment.
            requests->WhichLedger = 1;
            requests->LedgerReference = details->matterViews->labTransMatRef_0->text();
            requests->LedgerDescription = details->matterViews->labTransMatDes_0->text();
        }
        // Without a client details window the form is returned all the same, with its ledger
        // fields untouched.
        return requests;
    });
    registerForm<clients::frmClientSearch>(QStringLiteral("frmClientSearch"));
    registerForm<clients::frmMatterSearch>(QStringLiteral("frmMatterSearch"));
    registerForm<clientledger::frmClientBatchTransfer>(QStringLiteral("frmClientBatchTransfer"));
    registerForm<clientledger::frmClientMemo>(QStringLiteral("frmClientMemo"));
    registerForm<clientledger::frmTransfers>(QStringLiteral("frmTransfers"));
    // Needs the client posting right, the same as the menu entry mnuExportClientTrans; the two are
    // set in separate tables and should be changed together.
    registerForm<clientledger::frmExportMatterTrans>(QStringLiteral("frmExportMatterTrans"));
    registerForm<suppliers::frmCreditors>(QStringLiteral("frmCreditors"));
    registerForm<suppliers::frmCreditorDetails>(QStringLiteral("frmCreditorDetails"));
    registerForm<suppliers::frmCreditorTrans>(QStringLiteral("frmCreditorTrans"));
    registerForm<suppliers::frmCreditorReports>(QStringLiteral("frmCreditorReports"));
    registerForm<suppliers::frmCreditorMemo>(QStringLiteral("frmCreditorMemo"));
    registerForm<suppliers::frmCreditorInvoice>(QStringLiteral("frmCreditorInvoice"));
    registerForm<suppliers::frmCreditorCredit>(QStringLiteral("frmCreditorCredit"));
    registerForm<suppliers::frmCreditorPayments>(QStringLiteral("frmCreditorPayments"));
    registerForm<suppliers::frmCreditorAllocPayment>(QStringLiteral("frmCreditorAllocPayment"));
    registerForm<suppliers::frmCancelCreditorPayment>(QStringLiteral("frmCancelCreditorPayment"));
    // Of the three supplier reports this one is open to holders of either report right,
    // SupAllReports or SupRecReports. The two after it ask for SupAllReports.
    registerForm<suppliers::frmSR_SupplierDetails>(QStringLiteral("frmSR_SupplierDetails"));
    registerForm<suppliers::frmSR_AgedSupplier>(QStringLiteral("frmSR_AgedSupplier"));
    registerForm<suppliers::frmSR_S239Returns>(QStringLiteral("frmSR_S239Returns"));
    // Lets a named method of an open form be run from outside, here the one behind its record
    // button. The catalogue passes a plain Form, and the static_cast checks nothing, so the form
    // name given and the type in the cast must belong together. With a wrong pair the call would
    // be undefined behaviour, not an error message.
    registerProcedure(QStringLiteral("frmCreditors"), QStringLiteral("cmdCreditorRecord_Click"),
                      [](platform::ui::Form &form) {
                          static_cast<suppliers::frmCreditors &>(form).cmdCreditorRecord_Click();
                      });
    // The method is called directly and has to be public for that; no click of the button is
    // simulated.
    registerProcedure(QStringLiteral("frmCreditors"), QStringLiteral("cmdCreditorTrans_Click"),
                      [](platform::ui::Form &form) {
                          static_cast<suppliers::frmCreditors &>(form).cmdCreditorTrans_Click();
                      });
    registerForm<clientledger::frmClientPayments>(QStringLiteral("frmClientPayments"));
    registerForm<clientledger::frmClientReceipts>(QStringLiteral("frmClientReceipts"));
    registerForm<clientledger::frmMisCharges>(QStringLiteral("frmMisCharges"));
    registerForm<timerec::frmTime>(QStringLiteral("frmTime"));
    registerForm<timerec::frmTimeEntry>(QStringLiteral("frmTimeEntry"));
    // This one is listed by name in buildWindowRights with the TimeRec right alone. Time windows
    // that are tasks get theirs from the task table instead, where further rights can be added to
    // the module's.
    registerForm<timerec::frmTimeImport>(QStringLiteral("frmTimeImport"));
    registerForm<timerec::frmTimeMemo>(QStringLiteral("frmTimeMemo"));
    registerForm<timerec::frmTimeRec>(QStringLiteral("frmTimeRec"));
    registerForm<timerec::frmTimeSheets>(QStringLiteral("frmTimeSheets"));
    registerForm<timerec::frmTimeTransfers>(QStringLiteral("frmTimeTransfers"));
    registerForm<timerec::frmTimeWriteOff>(QStringLiteral("frmTimeWriteOff"));
    registerForm<timereports::frmTimeReports>(QStringLiteral("frmTimeReports"));
    registerForm<timereports::frmTR_MattersByRef>(QStringLiteral("frmTR_MattersByRef"));
    registerForm<timereports::frmTR_TimeLedger>(QStringLiteral("frmTR_TimeLedger"));
    registerForm<timereports::frmTR_LastTimeInput>(QStringLiteral("frmTR_LastTimeInput"));
    // This window, frmTR_TimeWrittenOff and frmTR_WorkingCap have no header of their own name
    // among the includes. They are declared in headers named after something else, so removing an
    // include that seems unused can break these lines.
    registerForm<timereports::frmTR_TimeSheets>(QStringLiteral("frmTR_TimeSheets"));
    registerForm<timereports::frmTR_TimeWrittenOff>(QStringLiteral("frmTR_TimeWrittenOff"));
    registerForm<timereports::frmTR_TimeUtil>(QStringLiteral("frmTR_TimeUtil"));
    registerForm<timereports::frmTR_TimeDisb>(QStringLiteral("frmTR_TimeDisb"));
    registerForm<timereports::frmTR_WIP>(QStringLiteral("frmTR_WIP"));
    registerForm<timereports::frmTR_WorkingCap>(QStringLiteral("frmTR_WorkingCap"));
    registerForm<timereports::frmTR_BillingPerform>(QStringLiteral("frmTR_BillingPerform"));
    registerForm<nominal::frmNominal>(QStringLiteral("frmNominal"));
    registerForm<nominal::frmNominalDetails>(QStringLiteral("frmNominalDetails"));
    registerForm<nominal::frmNominalTrans>(QStringLiteral("frmNominalTrans"));
    // Print_Bank_Rec_Statement below finds this window by its type and reads the account from it,
    // so it works only while a reconciliation is open.
    registerForm<nominal::frmBankRec>(QStringLiteral("frmBankRec"));
    registerForm<nominal::frmNominalTransfers>(QStringLiteral("frmNominalTransfers"));
    registerForm<nominal::frmNominalMemo>(QStringLiteral("frmNominalMemo"));
    // Not a task of the nominal module, so its needs are written out by hand in buildWindowRights:
    // the nominal ledger and the right to post to it.
    registerForm<nominal::frmCancelPettyCash>(QStringLiteral("frmCancelPettyCash"));
    registerForm<nominal::frmNominalPayments>(QStringLiteral("frmNominalPayments"));
    // Comes without a header of its own name, like the report windows noted above.
    registerForm<nominal::frmNominalReceipts>(QStringLiteral("frmNominalReceipts"));
    registerForm<nominal::frmJournalEntries>(QStringLiteral("frmJournalEntries"));
    // The same arrangement as for frmCreditors, with the same condition: the name and the cast
    // must both mean frmNominal.
    registerProcedure(
        QStringLiteral("frmNominal"), QStringLiteral("cmdNominalRecord_Click"),
        [](platform::ui::Form &form) { static_cast<nominal::frmNominal &>(form).cmdNominalRecord_Click(); });
    registerProcedure(
        QStringLiteral("frmNominal"), QStringLiteral("cmdNominalTrans_Click"),
        [](platform::ui::Form &form) { static_cast<nominal::frmNominal &>(form).cmdNominalTrans_Click(); });
    registerForm<clientreports::frmClientReports>(QStringLiteral("frmClientReports"));
    registerForm<nominalreports::frmNominalReports>(QStringLiteral("frmNominalReports"));
    // This window and frmNR_NomTrans can be opened with either nominal report right. The other
    // frmNR_ windows require NomAllReports, so a user with NomRecReports alone gets these two
    // only.
    registerForm<nominalreports::frmNR_NomNames>(QStringLiteral("frmNR_NomNames"));
    registerForm<nominalreports::frmNR_Balancing>(QStringLiteral("frmNR_Balancing"));
    registerForm<nominalreports::frmNR_HighValue>(QStringLiteral("frmNR_HighValue"));
    registerForm<nominalreports::frmNR_SavedBankRec>(QStringLiteral("frmNR_SavedBankRec"));
    registerForm<nominalreports::frmNR_BankRegister>(QStringLiteral("frmNR_BankRegister"));
    registerForm<nominalreports::frmNR_VATPayments>(QStringLiteral("frmNR_VATPayments"));
    registerForm<nominalreports::frmNR_FinStatement>(QStringLiteral("frmNR_FinStatement"));
    registerForm<nominalreports::frmNR_ControlAccs>(QStringLiteral("frmNR_ControlAccs"));
    registerForm<nominalreports::frmNR_Daybooks>(QStringLiteral("frmNR_Daybooks"));
    registerForm<nominalreports::frmNR_NomTrans>(QStringLiteral("frmNR_NomTrans"));
    registerForm<nominalreports::frmNR_AuditTrail>(QStringLiteral("frmNR_AuditTrail"));
    registerForm<nominalreports::frmNR_TrialBalance>(QStringLiteral("frmNR_TrialBalance"));
    registerForm<nominalreports::frmNR_VatReturn>(QStringLiteral("frmNR_VatReturn"));
    registerForm<nominalreports::frmNR_BankRec>(QStringLiteral("frmNR_BankRec"));
    registerForm<nominalreports::frmNR_BankRecItems>(QStringLiteral("frmNR_BankRecItems"));
    // The bank reconciliation window's print offer: the account just reconciled.
    registerRoutine(QStringLiteral("Print_Bank_Rec_Statement"), [] {
        // find() looks for a window that is already there, where instance() would serve to obtain
        // one in any case. A newly made window would have no account to print.
        auto *rec = platform::ui::Forms::find<nominal::frmBankRec>();
        // With the window gone there is nothing to print, and the routine ends without a message.
        if (!rec)
            return;
        // The account is read from the box when the routine runs, so it is whatever stands there
        // at that moment.
        nominalreports::frmNR_BankRec::printStatementOf(rec->txtBankAccount->text());
    });
    // The nominal transactions window's Print: the account on view.
    registerRoutine(QStringLiteral("Print_Nominal_Transactions"), [] {
        // Built like the bank statement routine, but on the transactions window: no open window,
        // no print. It needs the right to update or to view nominal records, not a report right,
        // because it serves the record side.
        auto *view = platform::ui::Forms::find<nominal::frmNominalTrans>();
        if (!view)
            return;
        nominalreports::frmNominalReports::printAccountTransactions(view->txtNomAccount->text());
    });
    registerForm<clientreports::frmClientChart>(QStringLiteral("frmClientChart"));
    registerForm<clientreports::frmCR_Clients>(QStringLiteral("frmCR_Clients"));
    // This and the eleven registrations after it, down to frmCR_MattersDormant, are lists of
    // matters without headers of their own names. They share one entry in buildWindowRights, the
    // client ledger with CliAllReports, so a new list of this kind has to be added in both places.
    registerForm<clientreports::frmCR_MattersByRef>(QStringLiteral("frmCR_MattersByRef"));
    registerForm<clientreports::frmCR_MattersByFE>(QStringLiteral("frmCR_MattersByFE"));
    registerForm<clientreports::frmCR_MattersDiary>(QStringLiteral("frmCR_MattersDiary"));
    registerForm<clientreports::frmCR_MattersLimit>(QStringLiteral("frmCR_MattersLimit"));
    registerForm<clientreports::frmCR_MatterByCP>(QStringLiteral("frmCR_MatterByCP"));
    registerForm<clientreports::frmCR_MattersDate>(QStringLiteral("frmCR_MattersDate"));
    registerForm<clientreports::frmCR_MatterStatus>(QStringLiteral("frmCR_MatterStatus"));
    registerForm<clientreports::frmCR_MattersValue>(QStringLiteral("frmCR_MattersValue"));
    registerForm<clientreports::frmCR_MattersByMT>(QStringLiteral("frmCR_MattersByMT"));
    registerForm<clientreports::frmCR_MattersNeg>(QStringLiteral("frmCR_MattersNeg"));
    registerForm<clientreports::frmCR_MattersPeriod>(QStringLiteral("frmCR_MattersPeriod"));
    registerForm<clientreports::frmCR_MattersDormant>(QStringLiteral("frmCR_MattersDormant"));
    registerForm<clientreports::frmCR_InterestAccount>(QStringLiteral("frmCR_InterestAccount"));
    registerForm<clientreports::frmCR_InterestClient>(QStringLiteral("frmCR_InterestClient"));
    registerForm<clientreports::frmCR_ClientsDB>(QStringLiteral("frmCR_ClientsDB"));
    // Has the widest access of the client reports, as the record window prints through it as well.
    // With ClientLedger and CliViewRec a user can open this one, but not frmCR_MattersBatch on the
    // next line, which asks for one of the two report rights.
    registerForm<clientreports::frmCR_Matters>(QStringLiteral("frmCR_Matters"));
    registerForm<clientreports::frmCR_MattersBatch>(QStringLiteral("frmCR_MattersBatch"));
    registerForm<clientreports::frmCR_MatterLabels>(QStringLiteral("frmCR_MatterLabels"));
    registerForm<clientreports::frmCR_MatterStat>(QStringLiteral("frmCR_MatterStat"));
    registerForm<clientreports::frmCR_NamesAddresses>(QStringLiteral("frmCR_NamesAddresses"));
    registerForm<clientreports::frmCR_RefCodes>(QStringLiteral("frmCR_RefCodes"));
    registerForm<clientreports::frmCR_Undertakings>(QStringLiteral("frmCR_Undertakings"));
    // The ten bill and payment reports from here to frmCR_TopBilledClients again lack headers of
    // their own names, and again need the client ledger together with CliAllReports.
    registerForm<clientreports::frmCR_BillsFeeEarner>(QStringLiteral("frmCR_BillsFeeEarner"));
    registerForm<clientreports::frmCR_BillsMatType>(QStringLiteral("frmCR_BillsMatType"));
    registerForm<clientreports::frmCR_BillsClientType>(QStringLiteral("frmCR_BillsClientType"));
    registerForm<clientreports::frmCR_CostPaymentsFE>(QStringLiteral("frmCR_CostPaymentsFE"));
    registerForm<clientreports::frmCR_CostPaymentsMT>(QStringLiteral("frmCR_CostPaymentsMT"));
    registerForm<clientreports::frmCR_Outstanding>(QStringLiteral("frmCR_Outstanding"));
    registerForm<clientreports::frmCR_Statements>(QStringLiteral("frmCR_Statements"));
    registerForm<clientreports::frmCR_Unbilled>(QStringLiteral("frmCR_Unbilled"));
    registerForm<clientreports::frmCR_BillsToClient>(QStringLiteral("frmCR_BillsToClient"));
    registerForm<clientreports::frmCR_TopBilledClients>(QStringLiteral("frmCR_TopBilledClients"));
    // The record window's Print: the matter on view, with the ledger's running-balance choice.
    registerRoutine(QStringLiteral("Print_Matter_Details"), [] {
        // The record window is looked up afresh at each run and never kept, so closing and opening
        // it again between two prints does no harm.
        auto *record = platform::ui::Forms::find<clients::frmClientDetails>();
        // The views are tested separately because the window can exist without them. The order of
        // the two tests matters: the second reads through the pointer that the first has checked.
        if (!record || !record->matterViews)
            return;
        // Both values are taken from the same views, so the print follows the matter and the
        // running-balance choice the user has in front of them.
        clientreports::frmClientReports::printMatterDetails(record->matterViews->labTransMatRef_0->text(),
                                                            record->matterViews->ShowRunning);
    });
    // The record window's Calc. Interest: what the client money of the matter on view has earned to today.
    registerRoutine(QStringLiteral("Calc_Matter_Interest"), [] {
        auto *record = platform::ui::Forms::find<clients::frmClientDetails>();
        if (!record || !record->matterViews)
            return;
        // The calculation gets only the connection and the matter's reference, not the figures on
        // the screen. Its result goes straight back to the views it was asked from, so this
        // routine shows its answer inside the record window and opens no other.
        record->matterViews->showInterest(periodend::Calc_Matter_Interest(
            common::DataConnection, record->matterViews->labTransMatRef_0->text()));
    });
    // The record window's View Invoice: the printed invoice of the bill chosen on its Bills tab.
    registerRoutine(QStringLiteral("Print_Invoice"), [] {
        auto *record = platform::ui::Forms::find<clients::frmClientDetails>();
        if (!record || !record->matterViews)
            return;
        // The bill is given by the matter's reference and SelectedBill together. The reference is
        // read from labTransMatRef_1, where the print and interest routines use labTransMatRef_0.
        invoices::View_Printed_Invoice(record->matterViews->labTransMatRef_1->text(),
                                       record->matterViews->SelectedBill);
    });
    registerForm<archive::frmArchive>(QStringLiteral("frmArchive"));
    registerForm<archive::frmArchiveDetails>(QStringLiteral("frmArchiveDetails"));
    registerForm<archive::frmArchiveReports>(QStringLiteral("frmArchiveReports"));
    // The one archive window that needs the manager on top of its ordinary rights. That flag is
    // tied to this exact name in buildWindowRights, so renaming the window here alone would leave
    // the flag on the old name.
    registerForm<archive::frmArchiveDelete>(QStringLiteral("frmArchiveDelete"));
    // The archive's reports need the Archive right and nothing more; there is no division into all
    // reports and record reports as in the client, supplier and nominal ledgers.
    registerForm<archive::frmAR_Clients>(QStringLiteral("frmAR_Clients"));
    registerForm<archive::frmAR_AuditTrail>(QStringLiteral("frmAR_AuditTrail"));
    registerForm<archive::frmAR_Matters>(QStringLiteral("frmAR_Matters"));
    registerForm<archive::frmAR_MattersByFE>(QStringLiteral("frmAR_MattersByFE"));
    registerForm<archive::frmAR_MattersDate>(QStringLiteral("frmAR_MattersDate"));
    registerForm<archive::frmAR_Undertakings>(QStringLiteral("frmAR_Undertakings"));
    // Follows the pattern of the creditor and nominal procedures, but the method here is called
    // just cmdRecord_Click, without the module's name in it.
    registerProcedure(
        QStringLiteral("frmArchive"), QStringLiteral("cmdRecord_Click"),
        [](platform::ui::Form &form) { static_cast<archive::frmArchive &>(form).cmdRecord_Click(); });
    // With the module window open, the record task goes through its own button.
    registerProcedure(
        QStringLiteral("frmClients"), QStringLiteral("cmdClientRecord_Click"),
        [](platform::ui::Form &form) { static_cast<clients::frmClients &>(form).cmdClientRecord_Click(); });
}

} // namespace shell
