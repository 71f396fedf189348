/*
 * Runs four report windows for bank and VAT figures. Each constructor lays out its criteria and
 * calls finish(); where there are starting values, Form_Load sets them once the base class's
 * Form_Load has succeeded. okChecks in the first two windows keeps OK back and moves the focus to
 * the box at fault. Build_Report then opens a RepPrint, fetches the figures through the shared
 * data connection, hands them to the matching print function and returns the page count.
 */
#include "reports/nominal/windows/frmNR_BankReports.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/ui/Validation.h"
#include "reportout/windows/frmProgress.h"
#include "reports/nominal/BankReports.h"
#include "widgets/Controls.h"
#include "widgets/KeyPress.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace nominalreports {

namespace {

std::function<void()> progressStep()
{
    return [] { reportout::Step_Progress(); };
}

} // namespace

// Client balancing statement

frmNR_Balancing::frmNR_Balancing()
    : NominalReportWindow(ReportRight::AllReports),
      fraType(widgets::named<QGroupBox>(this, "fraType", QStringLiteral("Type"))),
      optCurrent(
          widgets::named<QRadioButton>(this, "optCurrent", QStringLiteral("Current Balancing Statement"))),
      optPeriod(
          widgets::named<QRadioButton>(this, "optPeriod", QStringLiteral("Periodic Balancing Statement"))),
      lblPeriod(widgets::named<QLabel>(this, "lblPeriod", QStringLiteral("To end of period"))),
      txtPeriod(widgets::named<QLineEdit>(this, "txtPeriod")),
      chkZeroBalances(widgets::named<QCheckBox>(this, "chkZeroBalances",
                                                QStringLiteral("Include zero balanced bank accounts"))),
      chkZeroClosed(widgets::named<QCheckBox>(this, "chkZeroClosed",
                                              QStringLiteral("Exclude zero balanced closed accounts")))
{
    setWindowTitle(QStringLiteral("Client Balancing Statement"));
    auto *inner = new QGridLayout(fraType);
    inner->addWidget(optCurrent, 0, 0, 1, 3);
    inner->addWidget(optPeriod, 1, 0, 1, 3);
    inner->addWidget(lblPeriod, 2, 0);
    inner->addWidget(txtPeriod, 2, 1);
    inner->addWidget(chkZeroBalances, 3, 0, 1, 3);
    inner->addWidget(chkZeroClosed, 4, 0, 1, 3);
    txtPeriod->setMaximumWidth(40);
    grid->addWidget(fraType, 0, 0);
    finish();
    // The two options exclude each other, so watching optCurrent alone catches a change either
    // way.
    on(optCurrent, &QRadioButton::toggled, [this](bool) { Set_Criteria_State(); });
    on(chkZeroBalances, &QCheckBox::toggled, [this](bool) { Set_Criteria_State(); });
}

// In period 5 the last closed period is 4, in 14 it is 12, and in period 1 the result is 0,
// meaning no period can be chosen. Form_Load must have set currentPeriod first.
int frmNR_Balancing::periodLimit() const
{
    // A year holds twelve periods; the year end's period 13 has no month end of its own.
    return std::min(currentPeriod - 1, 12);
}

bool frmNR_Balancing::Form_Load()
{
    if (!NominalReportWindow::Form_Load())
        return false;
    currentPeriod = common::Get_Current_Period();
    // The box's range is kept at 1 or more even when periodLimit() is 0; optPeriod is then
    // disabled below, and okChecks tests the limit again.
    criteria.period(txtPeriod, std::max(periodLimit(), 1));
    txtPeriod->setMaxLength(2);
    txtPeriod->setText(QStringLiteral("1"));
    optCurrent->setChecked(true);
    optPeriod->setEnabled(periodLimit() >= 1);
    chkZeroBalances->setChecked(true);
    // Ticked after the other two, because their toggles run Set_Criteria_State, which clears this
    // box while chkZeroBalances is off.
    chkZeroClosed->setChecked(true);
    // toggled fires only when a state changes, so this call settles the boxes even when the ticks
    // above changed nothing.
    Set_Criteria_State();
    return true;
}

// chkZeroClosed can be used only for a current statement that includes zero balances. In any other
// state it is cleared as well as disabled, since Build_Report reads the tick and not the enabled
// state; coming back enables it but does not tick it again.
void frmNR_Balancing::Set_Criteria_State()
{
    const bool current = optCurrent->isChecked();
    txtPeriod->setEnabled(!current);
    if (current && chkZeroBalances->isChecked()) {
        chkZeroClosed->setEnabled(true);
    } else {
        chkZeroClosed->setChecked(false);
        chkZeroClosed->setEnabled(false);
    }
}

bool frmNR_Balancing::okChecks()
{
    // The box's check runs only on leaving it; OK must not draw a statement to a period never closed.
    if (optPeriod->isChecked() && (periodLimit() < 1 || !criteria.check(txtPeriod))) {
        txtPeriod->setFocus();
        return false;
    }
    return true;
}

int frmNR_Balancing::Build_Report()
{
    BalancingCriteria c;
    c.periodic = optPeriod->isChecked();
    c.period = txtPeriod->text().trimmed().toInt();
    c.includeZero = chkZeroBalances->isChecked();
    c.excludeZeroClosed = chkZeroClosed->isChecked();
    reportout::RepPrint rep;
    openReport(rep, Heading(), balancingTitleSuffix(c));
    reportout::Show_Progress(QStringLiteral("Creating Report"), 3);
    // The figures are read as an argument of this call, after Show_Progress, so the progress
    // display is already up during the queries.
    Print_Balancing_Statement(rep, clientBalancing(common::DataConnection, c), c, progressStep());
    rep.EndPrint();
    reportout::Close_Progress();
    return rep.MaxPage;
}

// Highest value bank transactions

frmNR_HighValue::frmNR_HighValue()
    : NominalReportWindow(ReportRight::AllReports),
      txtNumberTrans(widgets::named<QLineEdit>(this, "txtNumberTrans"))
{
    setWindowTitle(QStringLiteral("Highest Value Bank Transactions"));
    grid->addWidget(widgets::named<QLabel>(this, "Label1", QStringLiteral("Print the top ")), 0, 0);
    grid->addWidget(txtNumberTrans, 0, 1);
    grid->addWidget(
        widgets::named<QLabel>(this, "Label2", QStringLiteral("highest value transactions this year")), 0, 2);
    txtNumberTrans->setMaxLength(3);
    txtNumberTrans->setMaximumWidth(50);
    widgets::filterKeys(txtNumberTrans, widgets::KeyFilter::NumberOnly);
    validation()->setCheck(txtNumberTrans, [this] { return countAccepted(); });
    finish();
}

bool frmNR_HighValue::Form_Load()
{
    if (!NominalReportWindow::Form_Load())
        return false;
    txtNumberTrans->setText(QStringLiteral("50"));
    return true;
}

// Both the box's own check and okChecks use this. toInt sets numeric to false for empty text, so
// an empty box and "0" are refused while "1" to "999" pass, three characters being the box's
// limit.
bool frmNR_HighValue::countAccepted() const
{
    // A count of nothing would print an empty list as though no line qualified.
    bool numeric = false;
    const int n = txtNumberTrans->text().trimmed().toInt(&numeric);
    return numeric && n >= 1;
}

bool frmNR_HighValue::okChecks()
{
    if (countAccepted())
        return true;
    txtNumberTrans->setFocus();
    txtNumberTrans->selectAll();
    return false;
}

int frmNR_HighValue::Build_Report()
{
    reportout::RepPrint rep;
    openReport(rep, Heading(), QStringLiteral(" This Year"));
    // The count goes in twice: as a number to highValueLines and as typed to the printing.
    Print_High_Value(rep, highValueLines(common::DataConnection, txtNumberTrans->text().trimmed().toInt()),
                     txtNumberTrans->text());
    rep.EndPrint();
    return rep.MaxPage;
}

// Bank register

frmNR_BankRegister::frmNR_BankRegister() : NominalReportWindow(ReportRight::AllReports)
{
    setWindowTitle(QStringLiteral("Bank Register"));
    nominalPair(0, QStringLiteral("From Bank"), QStringLiteral("Select bank account"),
                reportout::BoxKind::Bank);
    finish();
}

int frmNR_BankRegister::Build_Report()
{
    const QVector<RegisterAccount> accounts =
        bankRegister(common::DataConnection, txtNomAccount[0]->text(), txtNomAccount[1]->text());
    reportout::RepPrint rep;
    openReport(rep);
    // With no accounts the progress display is not opened, but Print_Bank_Register still runs and
    // Close_Progress is still called.
    if (!accounts.isEmpty())
        reportout::Show_Progress(QStringLiteral("Creating Report"), static_cast<int>(accounts.size()));
    Print_Bank_Register(rep, accounts, txtNomAccount[0]->text(), txtNomAccount[1]->text(), progressStep());
    reportout::Close_Progress();
    rep.EndPrint();
    return rep.MaxPage;
}

// VAT payments

frmNR_VATPayments::frmNR_VATPayments() : NominalReportWindow(ReportRight::AllReports)
{
    setWindowTitle(QStringLiteral("Vat Payments"));
    chkIncludeRefunds = checkRow(0, "chkIncludeRefunds", QStringLiteral("Include VAT refunds"));
    finish();
}

bool frmNR_VATPayments::Form_Load()
{
    if (!NominalReportWindow::Form_Load())
        return false;
    chkIncludeRefunds->setChecked(true);
    return true;
}

int frmNR_VATPayments::Build_Report()
{
    reportout::RepPrint rep;
    openReport(rep);
    // vatPayments takes no criteria, so the refunds tick acts only in the printing.
    Print_Vat_Payments(rep, vatPayments(common::DataConnection), chkIncludeRefunds->isChecked());
    rep.EndPrint();
    return rep.MaxPage;
}

} // namespace nominalreports
