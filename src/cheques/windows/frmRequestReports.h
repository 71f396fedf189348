// The cheque request reports' chooser: the processed and the unprocessed requests.
#pragma once

#include "reportout/windows/ReportChooser.h"

namespace cheques {

class frmRequestReports : public reportout::ReportChooser
{
    Q_OBJECT
public:
    frmRequestReports();

protected:
    reportout::ChooserTable chooserTable() const override;
    bool Form_Load() override;
};

} // namespace cheques
