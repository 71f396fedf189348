// The one printer choice of the program's print runs: before a cheque run, and before one invoice or credit
// note is previewed. OK makes the chosen printer the program's current one (a document's choice must also
// be ready, and is remembered as the last printer used); Cancel, and a close by the window's frame, give
// none, so nothing is printed on a choice the user did not confirm. With the program printing to a PDF
// file, that file is offered first.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

namespace cheques {

// What the printer is chosen for.
enum class PrintChoice { Cheques, Documents };

class frmChequeSelect : public platform::ui::Form
{
    Q_OBJECT
public:
    frmChequeSelect();

    // Shows the choice modally with the line `info` (the run, or the document about to be previewed); true
    // when a printer was chosen and made the program's current one.
    static bool choose(const QString &info, PrintChoice what = PrintChoice::Cheques);

    QLabel *labInfo;
    QGroupBox *Frame1;
    QComboBox *cboPrinters;
    QPushButton *cmdOk, *cmdCancel;

    bool CancelPrint = true;
    PrintChoice What = PrintChoice::Cheques;

protected:
    bool Form_Load() override;

private:
    void cmdOk_Click();
};

} // namespace cheques
