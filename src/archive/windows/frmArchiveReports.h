// The archive report chooser: the six archive reports (the first two without CSV output), open to every
// user who may open the archive, and the record window's Print of one archived matter.
#pragma once

#include "reportout/windows/ReportChooser.h"

namespace archive {

class frmArchiveReports : public reportout::ReportChooser
{
    Q_OBJECT
public:
    frmArchiveReports();

    static constexpr int MatterDetailsEntry = 1;

    // The record window's Print: the archived matter details of `matter` (a whole number, else the boxes
    // stay empty) in the preview, with its lines, from this chooser shown on the entry first.
    static void printMatterDetails(const QString &matter);

protected:
    reportout::ChooserTable chooserTable() const override { return Fill_Archive_Report_List(); }

private:
    // The six entries in list order, with the windows they open.
    static reportout::ChooserTable Fill_Archive_Report_List();
    bool Form_Load() override;
};

} // namespace archive
