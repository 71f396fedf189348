// The archived client details report: the record of every archived client of a reference range, with its
// archived matters when asked.
#pragma once

#include "archive/windows/ArchiveReportWindow.h"
#include "reportout/ReportColumns.h"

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
    int Build_Report() override { return Print_Archived_Clients(); }

private:
    int Print_Archived_Clients();
    static reportout::ReportColumns Set_Client_Block_Layout();
    static reportout::ReportColumns Set_Matter_Block_Layout();
    // One archived matter of the client (the row's matter columns from `first` on), then a small gap.
    static void Print_Archived_Client_Matters(reportout::RepPrint &rep, reportout::ReportColumns &block,
                                              const QVector<QVariant> &row, int first);
};

} // namespace archive
