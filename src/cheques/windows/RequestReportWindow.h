// What the two cheque request reports share: the date pair with its calendars, the requester's box filled
// only by the user picker, OK and Cancel, and the read of the requests of one kind between two dates.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "reportout/windows/CriteriaWindow.h"

namespace cheques {

class RequestReportWindow : public reportout::CriteriaWindow
{
public:
    QLabel *Label1[4] = {};
    QLineEdit *txtDate[2];
    QAbstractButton *cmdDate[2];
    QLineEdit *txtRequestedBy;
    QAbstractButton *cmdUserList1;

    // OK: the checks of the window, then the report.
    void cmdOk_Click() override;

protected:
    explicit RequestReportWindow(const QString &fromLabel);
    // A user box that only its picker fills.
    QLineEdit *userRow(int row, int labelIndex, const char *boxName, const char *buttonName,
                       const QString &label, QAbstractButton **button);
    virtual bool okAllowed() { return true; }
    // The dates of the boxes, open ends for empty ones.
    QDate fromDate() const;
    QDate toDate() const;
    // "0.00" and "dd/mm/yyyy" as the reports print them.
    static QString shownDate(const QVariant &stored);
};

} // namespace cheques
