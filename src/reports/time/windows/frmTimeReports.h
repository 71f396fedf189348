// The time report chooser: the ten time reports, all open to every holder of the time recording right,
// which the chooser checks itself whichever way it is opened.
#pragma once

#include "reportout/windows/ReportChooser.h"

namespace timereports {

class frmTimeReports : public reportout::ReportChooser
{
    Q_OBJECT
public:
    frmTimeReports();

protected:
    reportout::ChooserTable chooserTable() const override;
    bool Form_Load() override;
};

} // namespace timereports
