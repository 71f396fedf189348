// The matter lists: by client reference, by fee earner, by client partner, limitation date and diary
// date (one builder), by date opened and by status. Each is a definition on the shared list run.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "reports/client/MatterLedger.h"
#include "reports/client/windows/ClientReportWindow.h"

namespace clientreports {

class frmCR_MattersByRef : public ClientReportWindow
{
    Q_OBJECT
public:
    frmCR_MattersByRef();
    // These control pointers have no initialisers, so they hold indeterminate values until the
    // constructor assigns them; nothing may read one before that.
    QLineEdit *txtCliRef[2];
    QAbstractButton *cmdClientList[2];
    QCheckBox *chkClientBal, *chkOfficeBal, *chkZeroBal, *chkNegativeBal, *chkInterest, *chkClientSubTotal;

protected:
    // An override has to pass on a false from ClientReportWindow::Form_Load, as the statement
    // window does, or a failed load would look like a good one.
    bool Form_Load() override;
    int Build_Report() override;

private:
    void optionClicked(QCheckBox *box);
    void Reset_Balance_Options();
};

class frmCR_MattersByFE : public ClientReportWindow
{
    Q_OBJECT
public:
    frmCR_MattersByFE();
    QLineEdit *txtFeeEarner[2];
    QAbstractButton *cmdFeeList[2];
    QLineEdit *txtCliRef;
    QAbstractButton *cmdClientList;
    QCheckBox *chkZeroBal;

protected:
    bool Form_Load() override;
    int Build_Report() override;
};

class frmCR_MattersByMT : public ClientReportWindow
{
    Q_OBJECT
public:
    frmCR_MattersByMT();
    QLineEdit *txtMatterType[2];
    QAbstractButton *cmdMatterTypeList[2];
    QLineEdit *txtCliRef;
    QAbstractButton *cmdClientList;
    QCheckBox *chkZeroBal;

protected:
    // With no Form_Load override here, the inherited one runs unchanged, so start values for these
    // boxes must come from the constructor or the base.
    int Build_Report() override;
};

class frmCR_MattersNeg : public ClientReportWindow
{
    Q_OBJECT
public:
    frmCR_MattersNeg();
    QLineEdit *txtDate[2];
    QAbstractButton *cmdDate[2];
    QLineEdit *txtFeeEarner;
    QAbstractButton *cmdFeeList;

protected:
    int Build_Report() override;
};

class frmCR_MattersValue : public ClientReportWindow
{
    Q_OBJECT
public:
    frmCR_MattersValue();
    QRadioButton *optOverall, *optLoan, *optSettlement;
    QLineEdit *txtMatterType;
    QAbstractButton *cmdMatList;
    QLineEdit *txtDate[2];
    QAbstractButton *cmdDate[2];

protected:
    bool Form_Load() override;
    int Build_Report() override;
};

// The three lists grouped by a code, in one builder: they differ in the table of `DatedList`.
enum class DatedList { Diary, Limitation, ClientPartner };

// One class serves three windows: the kind given at construction picks the controls and the table
// entry, while loading and building are shared. Controls that a kind does not use stay null, so
// shared code must go by the kind or test a pointer before it touches one.
class frmCR_MattersDiary : public ClientReportWindow
{
    Q_OBJECT
public:
    // Delegates to the protected constructor, which also applies the null initialisers below, so a
    // diary window starts from the same state as the two derived ones.
    frmCR_MattersDiary() : frmCR_MattersDiary(DatedList::Diary) {}
    // Diary and limitation: the date pair and one fee earner; client partner: the partner pair.
    QLineEdit *txtDate[2] = {};
    QAbstractButton *cmdDate[2] = {};
    QLineEdit *txtFeeEarner = nullptr;
    QAbstractButton *cmdFeeList = nullptr;
    QLineEdit *txtCliPartner[2] = {};
    QAbstractButton *cmdPartnerList[2] = {};
    QCheckBox *chkZeroBal = nullptr;

protected:
    // Takes the kind as an argument because a virtual call made from this constructor would not
    // reach a derived class. It is protected so that outside code cannot choose the kind directly.
    explicit frmCR_MattersDiary(DatedList kind);
    bool Form_Load() override;
    int Build_Report() override;

private:
    // Has no default value, so the constructor must set it before any shared code reads it.
    DatedList kind_;
};

// Adds no behaviour: the kind alone makes it the limitation list. Q_OBJECT gives it a meta-object
// of its own, so qobject_cast can tell it from the diary window.
class frmCR_MattersLimit : public frmCR_MattersDiary
{
    Q_OBJECT
public:
    frmCR_MattersLimit() : frmCR_MattersDiary(DatedList::Limitation) {}
};

// Inherits the diary fields too, but its kind works with the partner pair, so the date pair and
// fee earner box stay null.
class frmCR_MatterByCP : public frmCR_MattersDiary
{
    Q_OBJECT
public:
    frmCR_MatterByCP() : frmCR_MattersDiary(DatedList::ClientPartner) {}
};

class frmCR_MattersDate : public ClientReportWindow
{
    Q_OBJECT
public:
    frmCR_MattersDate();
    QLineEdit *txtDate[2];
    QAbstractButton *cmdDate[2];
    QLineEdit *txtPartner, *txtFeeEarner, *txtMatterType;
    QAbstractButton *cmdFeeList, *cmdFeeList1, *cmdMatList;

protected:
    bool Form_Load() override;
    int Build_Report() override;
};

class frmCR_MatterStatus : public ClientReportWindow
{
    Q_OBJECT
public:
    frmCR_MatterStatus();
    QComboBox *cboStatus;
    QCheckBox *chkZeroBalances, *chkIncTransactions;
    QLineEdit *txtFeeEarner;
    QAbstractButton *cmdFeeList;

protected:
    bool Form_Load() override;
    int Build_Report() override;

private:
    void cboStatus_Click();
};

class frmCR_MattersPeriod : public ClientReportWindow
{
    Q_OBJECT
public:
    frmCR_MattersPeriod();
    QRadioButton *optBalanceType[2];
    QLineEdit *txtPeriod, *txtDate;
    QAbstractButton *cmdDate;
    QCheckBox *chkZeroBal;
    QLineEdit *txtMatterRef[2];
    QAbstractButton *cmdMatterList[2];

    // Of the windows declared here, only this one replaces the OK handler, so what
    // ClientReportWindow's version does happens only if this override calls it.
    void cmdOk_Click() override;

protected:
    bool Form_Load() override;
    int Build_Report() override;

private:
    void optBalanceType_Click();
    // Starts at 0, so a read before the window has set it gives 0 and not an arbitrary number.
    int currentPeriod_ = 0;
};

class frmCR_MattersDormant : public ClientReportWindow
{
    Q_OBJECT
public:
    frmCR_MattersDormant();
    QLineEdit *txtCliRef[2];
    QAbstractButton *cmdClientList[2];
    QLineEdit *txtFeeEarner;
    QAbstractButton *cmdFeeList;
    QLineEdit *txtMatterType[2];
    QAbstractButton *cmdMatterTypeList[2];
    QLineEdit *txtDate;
    QAbstractButton *cmdDate;
    QCheckBox *chkOfficeTrans, *chkClientTrans, *chkZeroBal;

protected:
    bool Form_Load() override;
    int Build_Report() override;
};

} // namespace clientreports
