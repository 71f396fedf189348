// The archived matters by date opened: one line an archived matter, in opening order, within a range of
// opening dates and for a client partner, a fee earner and a matter type when asked, with their count.
#pragma once

#include "archive/windows/ArchiveReportWindow.h"

namespace archive {

class frmAR_MattersDate : public ArchiveReportWindow
{
    Q_OBJECT
public:
    frmAR_MattersDate();

    QLabel *Label1[5];
    QLineEdit *txtDate[2];
    QAbstractButton *cmdDate[2];
    QLineEdit *txtPartner;
    QAbstractButton *cmdFeeList;
    QLineEdit *txtFeeEarner;
    QAbstractButton *cmdFeeList1;
    QLineEdit *txtMatterType;
    QAbstractButton *cmdMatList;

protected:
    bool Form_Load() override;
    int Build_Report() override { return Print_Archived_Matters_By_Date(); }

private:
    int Print_Archived_Matters_By_Date();
};

} // namespace archive
