// The printer choice before a cheque run. OK gives the printer chosen; Cancel, and a close by the window's
// frame, give none, so a run is never started on a printer the user did not confirm.
#pragma once

#include "platform/ui/Form.h"

#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace cheques {

class frmChequeSelect : public platform::ui::Form
{
    Q_OBJECT
public:
    frmChequeSelect();

    // Shows the chooser for the run named; true when a printer was chosen and made the program's current one.
    static bool choose(const QString &info);

    QLabel *labInfo;
    QGroupBox *Frame1;
    QComboBox *cboPrinters;
    QPushButton *cmdOk, *cmdCancel;

    bool CancelPrint = true;

protected:
    bool Form_Load() override;

private:
    void cmdOk_Click();
};

} // namespace cheques
