// The archived client details report: the record of every archived client of a reference range, with its
// archived matters when asked.
#pragma once

#include "archive/windows/ArchiveReportWindow.h"

namespace archive {

class frmAR_Clients : public ArchiveReportWindow
{
    Q_OBJECT
public:
    frmAR_Clients();

    QLineEdit *txtCliRef[2];
    QAbstractButton *cmdClientList[2];
    QCheckBox *chkIncMatters;

protected:
    bool Form_Load() override;
    int Build_Report() override;
};

} // namespace archive
