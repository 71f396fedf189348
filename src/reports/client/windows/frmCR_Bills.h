// The bills and costs reports: all bills by fee earner, matter type or client type (one builder), cost
// payments by fee earner or matter type (one builder), outstanding bills, client statements, unbilled
// disbursements, the bills issued to one client and the top billed clients. Each reads its figures in a
// few ordered or grouped reads, never one per matter or per bill.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "reports/client/windows/ClientReportWindow.h"

namespace clientreports {

// What the three bills reports group by.
enum class BillGroup { FeeEarner, MatterType, ClientType };

class frmCR_BillsFeeEarner : public ClientReportWindow
{
    Q_OBJECT
public:
    frmCR_BillsFeeEarner() : frmCR_BillsFeeEarner(BillGroup::FeeEarner) {}
    QLineEdit *txtDate[2];
    QAbstractButton *cmdDate[2];
    QLineEdit *txtCode; // txtFeeEarner, txtMatterType or txtClientType
    QAbstractButton *cmdCodeList;
    QCheckBox *chkSubMatterType = nullptr, *chkPageBreaks = nullptr; // by fee earner
    QCheckBox *chkGroupSub = nullptr, *chkSummary = nullptr;         // by matter type
    QCheckBox *chkClientName, *chkIncCNotes;
    QLabel *Label2;

protected:
    explicit frmCR_BillsFeeEarner(BillGroup group);
    bool Form_Load() override;
    int Build_Report() override;

private:
    void chkClientName_Click();
    void chkGroupSub_Click();
    void chkSummary_Click();
    BillGroup group_;
};

class frmCR_BillsMatType : public frmCR_BillsFeeEarner
{
    Q_OBJECT
public:
    frmCR_BillsMatType() : frmCR_BillsFeeEarner(BillGroup::MatterType) {}
};

class frmCR_BillsClientType : public frmCR_BillsFeeEarner
{
    Q_OBJECT
public:
    frmCR_BillsClientType() : frmCR_BillsFeeEarner(BillGroup::ClientType) {}
};

class frmCR_CostPaymentsFE : public ClientReportWindow
{
    Q_OBJECT
public:
    frmCR_CostPaymentsFE() : frmCR_CostPaymentsFE(false) {}
    QLineEdit *txtDate[2];
    QAbstractButton *cmdDate[2];
    QLineEdit *txtCode; // txtFeeEarner or txtMatterType
    QAbstractButton *cmdCodeList;
    QCheckBox *chkExcludeCanceled, *chkBudget, *chkBreakdown, *chkPageBreaks;

protected:
    explicit frmCR_CostPaymentsFE(bool byMatterType);
    bool Form_Load() override;
    int Build_Report() override;

private:
    void layoutClicked(QCheckBox *box, QCheckBox *other);
    bool byMatterType_;
};

class frmCR_CostPaymentsMT : public frmCR_CostPaymentsFE
{
    Q_OBJECT
public:
    frmCR_CostPaymentsMT() : frmCR_CostPaymentsFE(true) {}
};

class frmCR_Outstanding : public ClientReportWindow
{
    Q_OBJECT
public:
    frmCR_Outstanding();
    QLineEdit *txtDate[2];
    QAbstractButton *cmdDate[2];
    QLineEdit *txtFeeEarner;
    QAbstractButton *cmdFeeList;
    QGroupBox *Frame1, *Frame2;
    QRadioButton *optAgeing[2];
    QRadioButton *optDetails[3];

protected:
    bool Form_Load() override;
    int Build_Report() override;
};

class frmCR_Statements : public ClientReportWindow
{
    Q_OBJECT
public:
    frmCR_Statements();
    QLineEdit *txtCliRef[2];
    QAbstractButton *cmdClientList[2];
    QLineEdit *txtDate[2];
    QAbstractButton *cmdDate[2];
    QCheckBox *chkHeader;
    QLineEdit *txtDepth;

protected:
    bool Form_Load() override;
    int Build_Report() override;
};

class frmCR_Unbilled : public ClientReportWindow
{
    Q_OBJECT
public:
    frmCR_Unbilled();
    QLineEdit *txtMatterRef[2];
    QAbstractButton *cmdMatterList[2];
    QLineEdit *txtFeeEarner;
    QAbstractButton *cmdFeeList;
    QGroupBox *Frame1;
    QRadioButton *optAgeing[2];
    QLineEdit *txtDate;
    QAbstractButton *cmdDate;
    QCheckBox *chkExcludeZero, *chkExcludeZZZ, *chkPageBreaks;

protected:
    bool Form_Load() override;
    int Build_Report() override;

private:
    void optAgeing_Click();
};

class frmCR_BillsToClient : public ClientReportWindow
{
    Q_OBJECT
public:
    frmCR_BillsToClient();
    QLineEdit *txtCliRef;
    QAbstractButton *cmdClientList;
    QCheckBox *chkExcludeCanceled, *chkIncOutstanding;

protected:
    bool Form_Load() override;
    int Build_Report() override;
};

class frmCR_TopBilledClients : public ClientReportWindow
{
    Q_OBJECT
public:
    frmCR_TopBilledClients();
    QLineEdit *txtDate[2];
    QAbstractButton *cmdDate[2];
    QLineEdit *txtTopAmount;
    QGroupBox *Frame1;
    QRadioButton *optOrder[2];
    QCheckBox *chkExcludeCanceled;

protected:
    bool Form_Load() override;
    int Build_Report() override;
};

} // namespace clientreports
