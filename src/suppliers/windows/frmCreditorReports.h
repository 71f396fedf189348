// The supplier report chooser: the balances report for everyone with a supplier report right, the aged
// analysis and the return of payments to third parties only with SupAllReports.
#pragma once

#include "reportout/windows/ReportChooser.h"

namespace suppliers {

class frmCreditorReports : public reportout::ReportChooser
{
    Q_OBJECT
public:
    frmCreditorReports();

protected:
    bool Form_Load() override;
    reportout::ChooserTable chooserTable() const override;
};

} // namespace suppliers
