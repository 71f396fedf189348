// "Transfers": one amount out of a matter's office or client account through one bank account and into a
// matter's office or client account through a second (or the same) bank account, posted as one transaction
// of two lines. Each transfer is checked, posted and the window cleared on its own.
#pragma once

#include "platform/ui/Form.h"

#include <QDate>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace clientledger {

class frmTransfers : public platform::ui::Form
{
    Q_OBJECT
public:
    explicit frmTransfers(QWidget *parent = nullptr);

    QGroupBox *Frame1;
    QLabel *Label1;
    QLineEdit *txtBankAccount1;
    QPushButton *cmdBankList1;
    QLabel *labAccountName1;
    QLabel *labBankBalance1;
    QLabel *Label2;
    QLineEdit *txtTrans1;
    QPushButton *cmdMatterList1;
    QLabel *labMatDetails1;
    QLabel *labBalType1;
    QLabel *labMatBalance1;

    QGroupBox *Frame2;
    QLabel *Label7;
    QLineEdit *txtBankAccount2;
    QPushButton *cmdBankList2;
    QLabel *labAccountName2;
    QLabel *labBankBalance2;
    QLabel *Label3;
    QLineEdit *txtTrans2;
    QPushButton *cmdMatterList2;
    QLabel *labMatDetails2;
    QLabel *labBalType2;
    QLabel *labMatBalance2;

    QGroupBox *Frame3;
    QLabel *Label4;
    QLineEdit *txtTransDate;
    QPushButton *cmdTransDate;
    QLabel *Label5;
    QLineEdit *txtTransRef;
    QLabel *Label6;
    QLineEdit *txtTransDetails;
    QPushButton *cmdQuickDes;
    QLabel *labAmount;
    QLineEdit *txtTransGross;
    QPushButton *cmdUpdateLedgers;
    QPushButton *cmdAbandon;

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
    bool txtBankAccount_Validate(int side);
    bool txtTrans_Validate(int side);
    bool txtTransDate_Validate();
    bool txtTransGross_Validate();
    void cmdUpdateLedgers_Click();
    void gotFocus(QWidget *control);

    QDate RememberedDate;
    bool DateChecked = false;
};

} // namespace clientledger
