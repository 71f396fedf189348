// Billing performance: every billed matter's bills against the time they took off its time ledger and
// against its budget, grouped by client partner or matter fee earner with a total each, and a summary
// page comparing each group's bills with its budget and its time, this period and to date.
#pragma once

#include "reports/time/windows/GroupRangeWindow.h"

namespace timereports {

class frmTR_BillingPerform : public GroupRangeWindow
{
    Q_OBJECT
public:
    frmTR_BillingPerform();

protected:
    int Build_Report() override;
};

} // namespace timereports
