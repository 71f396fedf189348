// The archived matters by fee earner: one line an archived matter, by fee earner and number, within a range
// of fee-earner codes and for one archived client when asked.
#pragma once

#include "archive/windows/ArchiveReportWindow.h"

namespace archive {

class frmAR_MattersByFE : public ArchiveReportWindow
{
    Q_OBJECT
public:
    frmAR_MattersByFE();

    QLabel *Label1[3];
    QLineEdit *txtFeeEarner[2];
    QAbstractButton *cmdFeeList[2];
    QLineEdit *txtCliRef;
    QAbstractButton *cmdClientList;

protected:
    bool Form_Load() override;
    int Build_Report() override { return Print_Archived_Matters_By_FE(); }

private:
    int Print_Archived_Matters_By_FE();
};

} // namespace archive
