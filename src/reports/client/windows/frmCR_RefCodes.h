// The reference codes report: one of the seven code tables, two codes to a line.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "reports/client/windows/ClientReportWindow.h"

namespace clientreports {

class frmCR_RefCodes : public ClientReportWindow
{
    Q_OBJECT
public:
    static constexpr int Tables = 7;
    frmCR_RefCodes();

    QGroupBox *Frame1;
    QRadioButton *optReftype[Tables];

protected:
    bool Form_Load() override;
    int Build_Report() override;
};

} // namespace clientreports
