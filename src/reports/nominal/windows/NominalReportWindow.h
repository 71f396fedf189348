// What the nominal report windows share beyond every report's criteria window: the rights they open and
// run under, and the From and To nominal code boxes.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "reportout/windows/CriteriaWindow.h"

namespace reportout {
class RepPrint;
}

namespace nominalreports {

// The rights of a nominal report: the account reports are open to the holders of either nominal report
// right, the others to those of all reports.
enum class ReportRight { AnyReports, AllReports };
// False, after saying so, when the user may not run a report of this right.
bool mayRunReport(ReportRight right);

class NominalReportWindow : public reportout::CriteriaWindow
{
public:
    // The From and To code boxes of a window that has them.
    QLineEdit *txtNomAccount[2] = {nullptr, nullptr};
    QAbstractButton *cmdNominalList[2] = {nullptr, nullptr};

    // OK: the window's own checks (none refused), then the report run.
    void cmdOk_Click() override;

protected:
    explicit NominalReportWindow(ReportRight right);

    bool Form_Load() override;
    // The checks of OK before the run; false keeps the window open.
    virtual bool okChecks() { return true; }

    // The From and To nominal code boxes on one row, with their pickers.
    void nominalPair(int row, const QString &fromLabel, const QString &tip, reportout::BoxKind kind);

private:
    ReportRight right_;
};

// The widest nominal code, transaction number and transaction reference as the reports print them, kept
// whole.
inline const QString WidestCode = QStringLiteral("0000");
inline const QString WidestNumber = QStringLiteral("00000000");
inline const QString WidestReference = QStringLiteral("WWW0000000");
// A debit or a credit prints without its sign.
inline const QString WidestSide = QStringLiteral("999,999.99");

// The bound of a code box: its text when it holds a whole code, else the widest.
QString codeFrom(const QString &text, const QString &widest = QStringLiteral("0000"));
QString codeTo(const QString &text, const QString &widest = QStringLiteral("9999"));
// An amount as the reports print it.
QString money(platform::runtime::Currency amount);
QString moneyGrouped(platform::runtime::Currency amount);

} // namespace nominalreports
