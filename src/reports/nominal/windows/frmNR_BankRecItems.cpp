/*
 * Lists the reconciled items of one bank account, picked by one of three ranges. Three radio
 * buttons choose the range, and optSort_Click enables only the pair of boxes that belongs to the
 * chosen one. okChecks insists on a known account, then Build_Reconciled_Items copies the account
 * and the enabled pair into a ReconciledCriteria, reads the list and prints it. Form_Load must run
 * first, because it sets the period limit and the starting option.
 */
#include "reports/nominal/windows/frmNR_BankRecItems.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/ui/Validation.h"
#include "reportout/windows/frmProgress.h"
#include "reports/nominal/BankRecReports.h"
#include "reports/nominal/NominalReportRun.h"
#include "widgets/Controls.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLineEdit>

#include <QPalette>
#include <QRadioButton>
#include <algorithm>

namespace nominalreports {

frmNR_BankRecItems::frmNR_BankRecItems() : NominalReportWindow(ReportRight::AllReports)
{
    setWindowTitle(QStringLiteral("Reconciled Items"));
    const QString dateTip = QStringLiteral("Select date");
    txtNomAccount[0] =
        boxRow(0, 0, "lblNomAccount_0", QStringLiteral("Bank A/c"), "txtNomAccount_0", "cmdNominalList_0",
               QStringLiteral("Select bank account"), nullptr, &cmdNominalList[0]);
    // Each option is made just before its boxes, so the tab order runs option, From, To.
    const char *options[] = {"Select by Date Entered", "Select by Date Reconciled",
                             "Select by Period Reconciled"};
    // Options 0, 1 and 2 go on grid rows 1, 3 and 5, since 1 + 2 * i leaves the row below each for
    // its own boxes.
    const auto option = [this, &options](int i) {
        optSort[i] = widgets::named<QRadioButton>(this, QStringLiteral("optSort_%1").arg(i),
                                                  QString::fromLatin1(options[i]));
        grid->addWidget(optSort[i], 1 + 2 * i, 0, 1, 6);
    };
    option(0);
    datePair(2, QStringLiteral("From Date"), txtDate, cmdDate,
             {.from = "lblDate_0", .to = "lblDate_1", .tip = dateTip});
    option(1);
    txtRecDate[0] = boxRow(4, 0, "lblRecDate_0", QStringLiteral("From Date"), "txtRecDate_0", "cmdRecDate_0",
                           dateTip, nullptr, &cmdRecDate[0]);
    txtRecDate[1] = boxRow(4, 1, "lblRecDate_1", QStringLiteral("To"), "txtRecDate_1", "cmdRecDate_1",
                           dateTip, nullptr, &cmdRecDate[1]);
    option(2);
    txtPeriod[0] = boxRow(6, 0, "lblPeriod_0", QStringLiteral("From Period"), "txtPeriod_0", nullptr, {});
    txtPeriod[1] = boxRow(6, 1, "lblPeriod_1", QStringLiteral("To"), "txtPeriod_1", nullptr, {});
    finish();
    criteria.box(txtNomAccount[0], cmdNominalList[0], reportout::BoxKind::Bank);
    // The report is of one account: unlike a range's bound, the box may not be left empty.
    validation()->setCheck(txtNomAccount[0], [this] {
        // A four-character code skips refuseUnknown and goes to the criteria check; any other
        // length, empty included, is put to refuseUnknown first.
        return (txtNomAccount[0]->text().size() == 4 ||
                reportout::refuseUnknown(QStringLiteral("Bank account"), txtNomAccount[0]->text())) &&
               criteria.check(txtNomAccount[0]);
    });
    criteria.pair(txtRecDate[0], cmdRecDate[0], txtRecDate[1], cmdRecDate[1], reportout::BoxKind::Date);
    for (QRadioButton *o : optSort)
        on(o, &QRadioButton::clicked, &frmNR_BankRecItems::optSort_Click);
}

bool frmNR_BankRecItems::Form_Load()
{
    if (!NominalReportWindow::Form_Load())
        return false;
    // 13 after the last month end, 14 in a year end; 0 without a settings row, which no period passes.
    PeriodLimit = std::clamp(common::Get_Current_Period(), 0, 12);
    // In period 5 the limit is 5; 13 and 14 both come down to 12.
    criteria.periods(txtPeriod[0], txtPeriod[1], PeriodLimit);
    optSort[0]->setChecked(true);
    // setChecked does not emit clicked, the signal optSort_Click is connected to, so it is called
    // by hand to set the boxes' first state.
    optSort_Click();
    txtNomAccount[0]->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmNR_BankRecItems::optSort_Click()
{
    // The palette is set as well as the enabled state, giving a box that is off the window's
    // disabled background and the active one when it comes back on.
    const auto enable = [this](QLineEdit *const *pair, bool on) {
        for (int i = 0; i < 2; ++i) {
            pair[i]->setEnabled(on);
            QPalette p = pair[i]->palette();
            p.setColor(QPalette::Base,
                       palette().color(on ? QPalette::Active : QPalette::Disabled, QPalette::Base));
            pair[i]->setPalette(p);
        }
    };
    enable(txtDate, optSort[0]->isChecked());
    enable(txtRecDate, optSort[1]->isChecked());
    enable(txtPeriod, optSort[2]->isChecked());
}

bool frmNR_BankRecItems::okChecks()
{
    // The account is the report's one required box: an empty one keeps OK back, silently.
    if (txtNomAccount[0]->text().size() != 4 || !reportout::isKnownBank(txtNomAccount[0]->text())) {
        txtNomAccount[0]->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

int frmNR_BankRecItems::Build_Report()
{
    return Build_Reconciled_Items();
}

int frmNR_BankRecItems::Build_Reconciled_Items()
{
    ReconciledCriteria c;
    c.bank = txtNomAccount[0]->text();
    // With neither later option chosen, c.by keeps its default and the entered dates are used.
    // Each branch must read the pair that matches its ReconciledBy value, as dates and periods
    // both travel as plain text.
    if (optSort[1]->isChecked()) {
        c.by = ReconciledBy::DateReconciled;
        c.fromText = txtRecDate[0]->text();
        c.toText = txtRecDate[1]->text();
    } else if (optSort[2]->isChecked()) {
        c.by = ReconciledBy::PeriodReconciled;
        c.fromText = txtPeriod[0]->text();
        c.toText = txtPeriod[1]->text();
    } else {
        c.fromText = txtDate[0]->text();
        c.toText = txtDate[1]->text();
    }
    // The same c selects the list and goes to the printing, so it must not change in between.
    const ReconciledList list = reconciledItems(common::DataConnection, c);
    reportout::RepPrint rep;
    openReport(rep);
    Print_Reconciled_Items(rep, list, c,
                           {[](int n) { reportout::Show_Progress(QStringLiteral("Creating Report"), n); },
                            [] { reportout::Step_Progress(); }, [] { reportout::Close_Progress(); }});
    rep.EndPrint();
    return rep.MaxPage;
}

} // namespace nominalreports
