// The archived matter details report: the block of every archived matter of a range of numbers and archive
// dates, followed, when asked, by its office and client lines (with or without running balances) or by its
// time lines. The record window's Print opens it on the matter shown.
#pragma once

#include "archive/windows/ArchiveReportWindow.h"

namespace archive {

class frmAR_Matters : public ArchiveReportWindow
{
    Q_OBJECT
public:
    frmAR_Matters();

    // Read once when the window loads.
    QString FromReference;
    QString ToReference;
    bool IncludeTrans = false;

    QLineEdit *txtMatterRef[2];
    QAbstractButton *cmdMatterList[2];
    QLineEdit *txtDate[2];
    QAbstractButton *cmdDate[2];
    QCheckBox *chkIncTransactions;
    QCheckBox *chkShowBalance;
    QCheckBox *chkIncTime;

protected:
    bool Form_Load() override;
    int Build_Report() override;

private:
    void chkIncTransactions_Click();
    void chkIncTime_Click();
};

} // namespace archive
