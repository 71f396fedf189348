// The cheque requests still waiting, requested between two dates, by requester, one line a request.
#pragma once

#include "cheques/windows/RequestReportWindow.h"

namespace cheques {

class frmRR_UnProcRequests : public RequestReportWindow
{
    Q_OBJECT
public:
    frmRR_UnProcRequests();

protected:
    int Build_Report() override;
};

} // namespace cheques
