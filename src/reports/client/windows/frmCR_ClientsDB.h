// Client details by database codes: the clients that hold every one of up to five database codes, a line
// each or each client's full details.
#pragma once

#include "reports/client/windows/ClientReportWindow.h"

namespace clientreports {

class frmCR_ClientsDB : public ClientReportWindow
{
    Q_OBJECT
public:
    static constexpr int Codes = 5;
    frmCR_ClientsDB();

    QLabel *Label1;
    QLineEdit *txtDBCode[Codes];
    QAbstractButton *cmdDBCode[Codes];
    QLabel *labDBCode[Codes];
    QCheckBox *chkFullDets;

    // OK: without a code the window just closes.
    void cmdOk_Click() override;

protected:
    int Build_Report() override;

private:
    bool txtDBCode_Validate(int index);
};

} // namespace clientreports
