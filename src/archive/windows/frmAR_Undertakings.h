// The archived undertakings: the undertakings of archived matters within a range of matter numbers, of
// dates given and of dates discharged, each as the undertakings report prints its block.
#pragma once

#include "archive/windows/ArchiveReportWindow.h"

namespace archive {

class frmAR_Undertakings : public ArchiveReportWindow
{
    Q_OBJECT
public:
    frmAR_Undertakings();

    QLabel *Label1[2];
    QLineEdit *txtMatterRef[2];
    QAbstractButton *cmdMatterList[2];
    QLineEdit *txtDateGiven[2];
    QAbstractButton *cmdDateGiven[2];
    QLineEdit *txtDateDischarged[2];
    QAbstractButton *cmdDateDischarged[2];

protected:
    bool Form_Load() override;
    int Build_Report() override { return Print_Archived_Undertakings(); }

private:
    int Print_Archived_Undertakings();
};

} // namespace archive
