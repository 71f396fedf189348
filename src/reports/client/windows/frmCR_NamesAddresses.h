// Client names and addresses: one line per client of a reference range.
#pragma once

#include "reports/client/windows/ClientReportWindow.h"

namespace clientreports {

class frmCR_NamesAddresses : public ClientReportWindow
{
    Q_OBJECT
public:
    frmCR_NamesAddresses();

    QLabel *Label1[2];
    QLineEdit *txtCliRef[2];
    QAbstractButton *cmdClientList[2];

protected:
    int Build_Report() override;
};

} // namespace clientreports
