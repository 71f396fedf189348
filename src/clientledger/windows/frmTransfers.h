// "Transfers": one amount out of a matter's office or client account through one bank account and into a
// matter's office or client account through a second (or the same) bank account, posted as one transaction
// of two lines. Each transfer is checked, posted and the window cleared on its own.
#pragma once

#include "clientledger/windows/TransferWindow.h"
#include "platform/ui/ControlTypes.h"

#include <QDate>

namespace clientledger {

class frmTransfers : public TransferWindow
{
    Q_OBJECT
public:
    explicit frmTransfers(QWidget *parent = nullptr);

    QPushButton *cmdQuickDes;
    QPushButton *cmdUpdateLedgers;

    bool Check_Entry();

protected:
    bool Form_Load() override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;

private:
    // The controls of one side (0 From, 1 To).
    struct SideControls
    {
        QGroupBox *frame;
        QLineEdit *bank;
        QLabel *accountName;
        QLabel *bankBalance;
        QLineEdit *matter;
        QLabel *matDetails;
        QLabel *balType;
        QLabel *matBalance;
        QString caption;
    };
    SideControls sideControls(int side) const;

    // False when the transfer was not committed (said to the user).
    bool Post_Transfer();
    void Clear_Transfer();
    bool txtBankAccount_Validate(int side) override;
    bool txtTrans_Validate(int side) override;
    bool txtTransDate_Validate() override;
    void cmdUpdateLedgers_Click();
    void gotFocus(QWidget *control);

    QDate RememberedDate;
};

} // namespace clientledger
