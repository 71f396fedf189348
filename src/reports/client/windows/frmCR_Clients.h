// The client details report: the clients of a reference range, narrowed by partner, client type,
// locality, general code and will, one line each or, with "Full details", each client's record with, when
// asked, its matters and their transaction listings.
#pragma once

#include "reports/client/windows/ClientReportWindow.h"

class QComboBox;

namespace clientreports {

struct ClientRecord;

class frmCR_Clients : public ClientReportWindow
{
    Q_OBJECT
public:
    frmCR_Clients();

    QLabel *Label1[3];
    QLineEdit *txtCliRef[2];
    QAbstractButton *cmdClientList[2];
    QLineEdit *txtPartner;
    QAbstractButton *cmdFeeList;
    QLineEdit *txtClientType;
    QAbstractButton *cmdCTList;
    QLineEdit *txtLocality;
    QAbstractButton *cmdLocalList;
    QLineEdit *txtGeneralRef;
    QAbstractButton *cmdGeneralList;
    QComboBox *cboWillMade;
    QCheckBox *chkFullDets;
    QCheckBox *chkIncMatters;
    QCheckBox *chkIncTransactions;

protected:
    bool Form_Load() override;
    int Build_Report() override;

private:
    void chkFullDets_Click();
    void chkIncMatters_Click();
    void chkIncTransactions_Click();
    void Print_Client_List_Line(reportout::RepPrint &rep, const QString &sql,
                                const platform::db::Params &params, int count);
    void Print_Client_Details(reportout::RepPrint &rep, const QString &sql,
                              const platform::db::Params &params, int count);
};

} // namespace clientreports
