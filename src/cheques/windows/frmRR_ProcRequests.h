// The processed cheque requests between two dates processed, by processor, requester and cheque type, one
// line a request or one request a page.
#pragma once

#include "cheques/windows/RequestReportWindow.h"

class QCheckBox;

namespace cheques {

class frmRR_ProcRequests : public RequestReportWindow
{
    Q_OBJECT
public:
    frmRR_ProcRequests();

    QLineEdit *txtProcessedBy;
    QAbstractButton *cmdUserList;
    QCheckBox *chkClient, *chkOffice, *chkOnePerPage;

protected:
    bool Form_Load() override;
    bool okAllowed() override;
    int Build_Report() override;
};

} // namespace cheques
