// The archived audit trail: every archived office and client line of a range of dates, in date, matter and
// transaction order, with its net, VAT and gross.
#pragma once

#include "archive/windows/ArchiveReportWindow.h"
#include "reportout/ReportColumns.h"

namespace archive {

class frmAR_AuditTrail : public ArchiveReportWindow
{
    Q_OBJECT
public:
    frmAR_AuditTrail();

    QLineEdit *txtDate[2];
    QAbstractButton *cmdDate[2];

protected:
    int Build_Report() override { return Print_Archived_Audit_Trail(); }

private:
    int Print_Archived_Audit_Trail();

    void Set_Report_Columns(reportout::RepPrint &rep, reportout::ReportColumns &columns);
};

} // namespace archive
