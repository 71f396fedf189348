// What the audit trail and the day books share: the choice of their transaction lines by a range of dates,
// of transaction numbers or of periods (and for the audit trail by one reference), the boxes of each
// choice, the statement's condition and order, the criteria line and the leading number and date columns.
#pragma once

#include "reports/nominal/windows/NominalReportWindow.h"

#include "platform/db/Values.h"
#include "platform/ui/ControlTypes.h"

namespace reportout {
class ReportColumns;
}

namespace nominalreports {

// The selection of a run over Transactions t.
struct TransSelection
{
    QString where;               // conditions on t, joined by AND
    platform::db::Params params; // in the order of the question marks
    QString order;               // the ORDER BY list
    QString criteria;            // the criteria line
    bool byDate = false;         // the date column comes first
};

class TransSelectionWindow : public NominalReportWindow
{
public:
    enum SelectBy { ByDate = 0, ByNumber = 1, ByPeriod = 2, ByReference = 3 };

    QRadioButton *optSort[4] = {nullptr, nullptr, nullptr, nullptr};
    QLineEdit *txtDate[2];
    QToolButton *cmdDate[2];
    QLineEdit *txtTrans[2];
    QLineEdit *txtPeriod[2];
    QLineEdit *txtTransRef = nullptr;

    // The selection of the boxes of the chosen option.
    TransSelection selection() const;

protected:
    // `byReference`: a fourth choice, one transaction reference. `numberCaption`: the option's caption.
    TransSelectionWindow(bool byReference, const QString &numberCaption);

    bool Form_Load() override;
    void showEvent(QShowEvent *event) override;
    SelectBy selectBy() const;
    // The number and date columns in the order of the selection, then `rest`.
    void leadingColumns(reportout::ReportColumns &c) const;
    int periodLimit_ = 0;

private:
    void optSort_Click();
    bool transPairInOrder() const;
    bool shownOnce = false;
};

} // namespace nominalreports
