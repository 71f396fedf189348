// Matter labels: a label for every matter opened between two dates and numbered within a range, on a
// laser sheet of two labels across and seven down or on continuous stock of one across and eight a page.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "reports/client/windows/ClientReportWindow.h"

namespace clientreports {

class frmCR_MatterLabels : public ClientReportWindow
{
    Q_OBJECT
public:
    frmCR_MatterLabels();

    QLabel *Label1[4];
    QLineEdit *txtDate[2];
    QAbstractButton *cmdDate[2];
    QLineEdit *txtMatterRef[2];
    QAbstractButton *cmdMatterList[2];
    QComboBox *cboLabelType;
    QLineEdit *txtCopies;
    QToolButton *UpDown1Up;
    QToolButton *UpDown1Down;

protected:
    bool Form_Load() override;
    int Build_Report() override;

private:
    bool txtCopies_Validate();
};

} // namespace clientreports
