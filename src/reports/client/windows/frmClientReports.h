// The client report chooser: the 33 client reports (five without the right to all reports), the output,
// copies, orientation and printer, and Start, which opens the chosen report window.
#pragma once

#include "reportout/windows/ReportChooser.h"

namespace clientreports {

class frmClientReports : public reportout::ReportChooser
{
    Q_OBJECT
public:
    frmClientReports();

    // List positions of the entries that other windows start.
    static constexpr int MatterDetailsEntry = 3;

    // The record window's Print: the matter details of one matter, in the preview, from this chooser
    // (opened and put on the entry first). `matter` is used only when it is a whole matter number.
    static void printMatterDetails(const QString &matter, bool runningBalance);

protected:
    reportout::ChooserTable chooserTable() const override;
    bool Form_Load() override;

private:
    // Opened by the record window's Print, which the record's rights allow, rather than by the reports'.
    bool forMatterRecord = false;
};

} // namespace clientreports
