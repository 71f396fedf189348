// The time recording module window: a strip of buttons that open the time windows and the time reports.
// From the year end on only the reports stay available.
#pragma once

#include "platform/ui/Form.h"

class QPushButton;

namespace timerec {

class frmTime : public platform::ui::Form
{
    Q_OBJECT
public:
    frmTime();

    QWidget *Picture1;
    QPushButton *cmdTimeReports, *cmdTimeSheet, *cmdTimeRec, *cmdTimeEntry, *cmdTransferTime, *cmdTimeWO,
        *cmdMemo, *cmdTimeImport;

protected:
    bool Form_Load() override;
    void Form_Activate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool WindowActive = false;
};

} // namespace timerec
