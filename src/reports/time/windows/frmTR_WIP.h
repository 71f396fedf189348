// The two reports of the matters' balances by client partner or by matter fee earner, over one read of
// the matters: work in progress (each matter with its budget, balances and working capital, a client
// sub-total, a group total on a page of its own, and the overall total) and working capital (a line per
// group and the total, and on request the same over the matters whose net is below zero).
#pragma once

#include "reports/time/windows/GroupRangeWindow.h"

#include <functional>

namespace platform::db {
class RowView;
}

namespace timereports {

// One matter of the read.
struct MatterBalance
{
    QString group;
    QString number;
    QString feeEarner;
    QString description;
    platform::runtime::Currency office;
    platform::runtime::Currency client;
    platform::runtime::Currency time;
    platform::runtime::Currency budget;
    // What the client money held leaves of the office and time balances.
    platform::runtime::Currency net() const { return client - (office + time); }
};

class MatterBalancesWindow : public GroupRangeWindow
{
protected:
    // The matters of the range in group and number order, one at a time; the count first.
    int countMatters() const;
    void forEachMatter(const std::function<void(const MatterBalance &)> &each) const;
    // Each group of the range in order: its code, then the count and office, time and client sums of its
    // matters, then the same of those short of client money.
    void forEachGroupCapital(const std::function<void(const platform::db::RowView &)> &each) const;

private:
    QString fromJoin() const;
};

class frmTR_WIP : public MatterBalancesWindow
{
    Q_OBJECT
public:
    frmTR_WIP();
    QCheckBox *chkIncZeroBal;

protected:
    int Build_Report() override;
};

class frmTR_WorkingCap : public MatterBalancesWindow
{
    Q_OBJECT
public:
    frmTR_WorkingCap();
    QCheckBox *chkExposure;

protected:
    int Build_Report() override;
};

} // namespace timereports
