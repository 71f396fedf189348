// The two reports of each fee earner's time lines, each fee earner on a page of their own with a total row:
// the time sheets (the time entries of a range of weeks or of dates) and the time written off (the
// write-offs filed under the fee earner in a range of dates). One builder; the twins differ by a table.
#pragma once

#include "reports/time/windows/TimeReportWindow.h"

class QRadioButton;

namespace timereports {

class FeeEarnerTimeWindow : public TimeReportWindow
{
public:
    QLabel *Label1[2];
    QLineEdit *txtFeeEarner[2];
    QAbstractButton *cmdFeeList[2];
    QLineEdit *txtDate[2];
    QAbstractButton *cmdDate[2];

protected:
    // `writeOffs`: the written-off twin (dates only, the write-off lines).
    explicit FeeEarnerTimeWindow(bool writeOffs);
    int Build_Report() override;

    // Whether the rows are chosen by week number (the time sheets' first option).
    virtual bool byWeek() const { return false; }
    virtual int weekFrom() const { return 1; }
    virtual int weekTo() const { return 53; }
    virtual QString rangeLine() const;

    const bool writeOffs_;
};

class frmTR_TimeSheets : public FeeEarnerTimeWindow
{
    Q_OBJECT
public:
    frmTR_TimeSheets();

    QRadioButton *optSort[2];
    QLineEdit *txtWeek[2];

protected:
    bool byWeek() const override;
    int weekFrom() const override;
    int weekTo() const override;
    QString rangeLine() const override;
};

class frmTR_TimeWrittenOff : public FeeEarnerTimeWindow
{
    Q_OBJECT
public:
    frmTR_TimeWrittenOff();
};

} // namespace timereports
