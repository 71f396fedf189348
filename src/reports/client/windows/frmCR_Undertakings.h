// The undertakings report: the undertakings of a range of matters, all of them, those not discharged
// (given within dates) or those discharged (within dates), of one direction and one type if asked.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "reports/client/windows/ClientReportWindow.h"

namespace clientreports {

class frmCR_Undertakings : public ClientReportWindow
{
    Q_OBJECT
public:
    frmCR_Undertakings();

    QLineEdit *txtMatterRef[2];
    QAbstractButton *cmdMatterList[2];
    QRadioButton *optUnderType[3];
    QLineEdit *txtDateGiven[2];
    QAbstractButton *cmdDateGiven[2];
    QLineEdit *txtDateDischarged[2];
    QAbstractButton *cmdDateDischarged[2];
    QComboBox *cboUTGiven;
    QLineEdit *txtUTType;
    QAbstractButton *cmdUTList;

protected:
    bool Form_Load() override;
    int Build_Report() override;

private:
    void Set_Undertaking_Dates();
};

} // namespace clientreports
