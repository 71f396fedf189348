// Bank and VAT report windows of the nominal chooser: the client balancing statement, the highest value
// bank transactions, the bank register and the VAT payments. Each collects its criteria and lays its
// report out through BankReports.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "reports/nominal/windows/NominalReportWindow.h"

#include <QVector>

namespace nominalreports {

class frmNR_Balancing : public NominalReportWindow
{
    Q_OBJECT
public:
    frmNR_Balancing();

    QGroupBox *fraType;
    QRadioButton *optCurrent, *optPeriod;
    QLabel *lblPeriod;
    QLineEdit *txtPeriod;
    QCheckBox *chkZeroBalances, *chkZeroClosed;

protected:
    bool Form_Load() override;
    bool okChecks() override;
    int Build_Report() override;

private:
    void Set_Criteria_State();
    // The last period the statement may be drawn to.
    int periodLimit() const;
    int currentPeriod = 0;
};

class frmNR_HighValue : public NominalReportWindow
{
    Q_OBJECT
public:
    frmNR_HighValue();

    QLineEdit *txtNumberTrans;

protected:
    bool Form_Load() override;
    bool okChecks() override;
    int Build_Report() override;

private:
    bool countAccepted() const;
};

class frmNR_BankRegister : public NominalReportWindow
{
    Q_OBJECT
public:
    frmNR_BankRegister();

protected:
    int Build_Report() override;
};

class frmNR_VATPayments : public NominalReportWindow
{
    Q_OBJECT
public:
    frmNR_VATPayments();

    QCheckBox *chkIncludeRefunds;

protected:
    bool Form_Load() override;
    int Build_Report() override;
};

} // namespace nominalreports
