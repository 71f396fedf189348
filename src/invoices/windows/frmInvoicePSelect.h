// The printer choice before one document is previewed: the chosen printer becomes the program's current
// printer, and the caller's CancelPrint says whether to go on. Kept in a file of its own so that the one
// printer choice of cheques and documents can take it over whole.
#pragma once

#include "platform/ui/Form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace invoices {

// The window that shows the choice; the choice writes its answer here.
struct PrintChoiceCaller
{
    bool CancelPrint = false;
};

class frmInvoicePSelect : public platform::ui::Form
{
    Q_OBJECT
public:
    frmInvoicePSelect();

    PrintChoiceCaller *CallingForm = nullptr;

    QLabel *labInfo;
    QGroupBox *Frame1;
    QComboBox *cboPrinters;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;

    // Shows the choice modally for `caller` with the line `info`; true when the caller is to go on.
    static bool choose(PrintChoiceCaller &caller, const QString &info);

protected:
    bool Form_Load() override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;

private:
    void cmdOk_Click();
    void cmdCancel_Click();
};

} // namespace invoices
