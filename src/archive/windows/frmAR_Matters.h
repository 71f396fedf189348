// The archived matter details report: the block of every archived matter of a range of numbers and archive
// dates, followed, when asked, by its office and client lines (with or without running balances) or by its
// time lines. The record window's Print opens it on the matter shown.
#pragma once

#include "archive/windows/ArchiveReportWindow.h"
#include "reports/client/MatterLedger.h"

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
    int Build_Report() override { return Print_Archived_Matters(); }

private:
    int Print_Archived_Matters();
    // A time line as the listing prints it.
    struct ArchivedTime
    {
        QDate date;
        QString reference, details, type, side;
        qint64 units = 0;
        Currency net;
    };
    static void Print_Archived_Matter_Trans(reportout::RepPrint &rep,
                                            const QVector<clientreports::MatterLine> &lines, bool running);
    static void Print_Archived_Matter_Time(reportout::RepPrint &rep, const QVector<ArchivedTime> &lines);

    void chkIncTransactions_Click();
    void chkIncTime_Click();
};

} // namespace archive
