#include "reports/client/frmClientReports.h"

#include "common/Globals.h"
#include "platform/ui/MessageBox.h"
#include "reports/client/frmCR_Clients.h"
#include "reports/client/frmCR_ClientsDB.h"
#include "reports/client/frmCR_MatterLabels.h"
#include "reports/client/frmCR_MatterStat.h"
#include "reports/client/frmCR_Matters.h"
#include "reports/client/frmCR_MattersBatch.h"
#include "reports/client/frmCR_NamesAddresses.h"
#include "reports/client/frmCR_RefCodes.h"
#include "reports/client/frmCR_Undertakings.h"

namespace clientreports {

using common::MatterTerm;
namespace ui = platform::ui;

namespace {
namespace chooser {

// An entry whose report window comes with a later piece of work.
std::function<reportout::ReportWindow *()> notYet(const QString &name)
{
    return [name]() -> reportout::ReportWindow * {
        ui::MsgBox(name + QStringLiteral(" is not available yet."), ui::MsgButtons::vbOKOnly,
                   ui::MsgIcon::vbInformation);
        return nullptr;
    };
}

template <class T> std::function<reportout::ReportWindow *()> window()
{
    return [] { return ui::Forms::instance<T>(); };
}

} // namespace chooser
} // namespace

frmClientReports::frmClientReports()
{
    setWindowTitle(QStringLiteral("Client/Matter Reports"));
}

bool frmClientReports::Form_Load()
{
    setWindowTitle(QStringLiteral("Client\\") + MatterTerm + QStringLiteral(" Reports"));
    return ReportChooser::Form_Load();
}

reportout::ChooserTable frmClientReports::chooserTable() const
{
    using chooser::notYet;
    const QString by = QStringLiteral("       ...... By ");
    const QString fe = common::FeeEarnerTerm;
    const QString mt = common::MatterTypeTerm;
    const QString cost = common::CostTerm;
    reportout::ChooserTable t;
    const auto later = [&t](const QString &name) { t.entries.push_back({name, notYet(name)}); };
    t.entries.push_back({QStringLiteral("Client Details"), chooser::window<frmCR_Clients>()});
    t.entries.push_back(
        {QStringLiteral("Client Names and Addresses"), chooser::window<frmCR_NamesAddresses>()});
    t.entries.push_back(
        {QStringLiteral("Client Details By Database Codes"), chooser::window<frmCR_ClientsDB>()});
    t.entries.push_back({MatterTerm + QStringLiteral(" Details"), chooser::window<frmCR_Matters>()});
    t.entries.push_back(
        {MatterTerm + QStringLiteral(" Details Batch"), chooser::window<frmCR_MattersBatch>()});
    later(MatterTerm + QStringLiteral(" Balances to Period/Date"));
    later(MatterTerm + QStringLiteral("s By Reference"));
    later(by + fe);
    later(by + mt);
    later(QStringLiteral("       ...... By Date Opened"));
    later(QStringLiteral("       ...... By Status"));
    later(QStringLiteral("       ...... By Client ") + common::PartnerTerm);
    later(by + common::LimitationTerm);
    later(QStringLiteral("       ...... By Diary Date"));
    later(QStringLiteral("       ...... By Property/Loan/Settlement Value"));
    later(QStringLiteral("       ...... Having Had Negative Balances"));
    later(QStringLiteral("Interest On Client Accounts"));
    later(QStringLiteral("Interest On Account"));
    later(QStringLiteral("Dormant ") + MatterTerm + QStringLiteral("s"));
    t.entries.push_back({MatterTerm + QStringLiteral(" Labels"), chooser::window<frmCR_MatterLabels>()});
    later(QStringLiteral("Unbilled ") + common::DisbursementsTerm);
    later(QStringLiteral("Outstanding Bills"));
    later(QStringLiteral("Top Billed Clients"));
    later(QStringLiteral("All Bills By ") + fe);
    later(by + mt);
    later(QStringLiteral("       ...... By Client Type"));
    later(cost + QStringLiteral(" Payments By ") + fe);
    later(cost + QStringLiteral(" Payments By ") + mt);
    later(QStringLiteral("Bills Issued To Client"));
    later(QStringLiteral("Statements"));
    t.entries.push_back(
        {MatterTerm + QStringLiteral(" Ledger Statements"), chooser::window<frmCR_MatterStat>()});
    t.entries.push_back({QStringLiteral("Reference Codes"), chooser::window<frmCR_RefCodes>()});
    t.entries.push_back({QStringLiteral("Undertakings"), chooser::window<frmCR_Undertakings>()});
    t.openToAll = 5;
    t.holdsRight = common::UserRights.CliAllReports;
    t.withoutCsv = {0, 2, 3, 4};
    return t;
}

void frmClientReports::printMatterDetails(const QString &matter, bool runningBalance)
{
    frmClientReports *chooser = ui::Forms::instance<frmClientReports>();
    if (!chooser->isVisible() && !chooser->showModeless())
        return;
    frmCR_Matters *report = ui::Forms::instance<frmCR_Matters>();
    if (!chooser->prepareRecordReport(MatterDetailsEntry, *report)) {
        report->unload();
        return;
    }
    if (matter.size() == 9) {
        report->FromReference = matter;
        report->ToReference = matter;
    }
    report->IncludeTrans = true;
    report->ShowRunBalance = runningBalance;
    report->exec();
}

} // namespace clientreports
