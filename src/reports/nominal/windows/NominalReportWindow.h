// What the nominal report windows share beyond every report window's run: the rights they open under, the
// criteria boxes, a grid of labelled boxes, and OK and Cancel.
#pragma once

#include "reportout/windows/ReportCriteria.h"
#include "reportout/windows/ReportWindow.h"

class QAbstractButton;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace reportout {
class RepPrint;
}

namespace nominalreports {

// The rights of a nominal report: the account reports are open to the holders of either nominal report
// right, the others to those of all reports.
enum class ReportRight { AnyReports, AllReports };
// False, after saying so, when the user may not run a report of this right.
bool mayRunReport(ReportRight right);

class NominalReportWindow : public reportout::ReportWindow
{
public:
    QPushButton *cmdOk;
    QPushButton *cmdCancel;
    // The From and To code boxes of a window that has them.
    QLineEdit *txtNomAccount[2] = {nullptr, nullptr};
    QAbstractButton *cmdNominalList[2] = {nullptr, nullptr};

    // OK: the window's own checks (none refused), then the report run.
    void cmdOk_Click();

protected:
    explicit NominalReportWindow(ReportRight right);

    bool Form_Load() override;
    // The checks of OK before the run; false keeps the window open.
    virtual bool okChecks() { return true; }

    // A row of the grid: the label, the box and its picker button (tool tip `tip`; none when empty), at
    // `column` triples from the left.
    QLineEdit *boxRow(int row, int column, const char *labelName, const QString &label, const char *boxName,
                      const char *buttonName, const QString &tip, QAbstractButton **buttonOut = nullptr);
    QCheckBox *checkRow(int row, const char *name, const QString &caption);
    // The From and To nominal code boxes on one row, with their pickers.
    void nominalPair(int row, const QString &fromLabel, const QString &tip, reportout::BoxKind kind);
    // The OK and Cancel row under everything.
    void finish();

    QGridLayout *grid;
    reportout::ReportCriteria criteria;

private:
    ReportRight right_;
};

// The criteria line under the page heading: one bold row across the page.
void printCriteria(reportout::RepPrint &rep, const QString &text);

// The bound of a code box: its text when it holds a whole code, else the widest.
QString codeFrom(const QString &text, const QString &widest = QStringLiteral("0000"));
QString codeTo(const QString &text, const QString &widest = QStringLiteral("9999"));
// An amount as the reports print it.
QString money(platform::runtime::Currency amount);
QString moneyGrouped(platform::runtime::Currency amount);

} // namespace nominalreports
