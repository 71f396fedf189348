// What the single transfer (frmTransfers) and the batch of transfers (frmClientBatchTransfer) share: the two
// sides' bank account and matter boxes, the date, reference, details and amount, their keys, checks and
// pickers, a bank account shown by its box, and the warnings of an entry.
// Each window makes the controls itself, in its own order and places, then wires them here.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "posting/TransferPosting.h"
#include "posting/windows/FreshBalances.h"

#include <QString>
#include <optional>

namespace clientledger {

class TransferWindow : public posting::BalancesWindow
{
    Q_OBJECT
public:
    explicit TransferWindow(QWidget *parent);

    QGroupBox *Frame1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QGroupBox *Frame3 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtBankAccount1 = nullptr;
    QPushButton *cmdBankList1 = nullptr;
    QLabel *labAccountName1 = nullptr;
    QLabel *labBankBalance1 = nullptr;
    QLabel *Label7 = nullptr;
    QLineEdit *txtBankAccount2 = nullptr;
    QPushButton *cmdBankList2 = nullptr;
    QLabel *labAccountName2 = nullptr;
    QLabel *labBankBalance2 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *txtTrans1 = nullptr;
    QPushButton *cmdMatterList1 = nullptr;
    QLabel *labMatDetails1 = nullptr;
    QLabel *labBalType1 = nullptr;
    QLabel *labMatBalance1 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *txtTrans2 = nullptr;
    QPushButton *cmdMatterList2 = nullptr;
    QLabel *labMatDetails2 = nullptr;
    QLabel *labBalType2 = nullptr;
    QLabel *labMatBalance2 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *txtTransDate = nullptr;
    QPushButton *cmdTransDate = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *txtTransRef = nullptr;
    QLabel *Label6 = nullptr;
    QLineEdit *txtTransDetails = nullptr;
    QLabel *labAmount = nullptr;
    QLineEdit *txtTransGross = nullptr;
    QPushButton *cmdAbandon = nullptr;

protected:
    void followBalances(posting::FreshBalances &balances) override;
    // The balances of both sides' bank accounts and matters as they stand now; before a posting's check.
    void Refresh_Balances();

    // Once the controls are made: the boxes' keys, checks (run again at every change of a bank account or
    // matter box, their verdict ignored, so the labels follow the typing) and pickers, and Abandon.
    void Wire_Transfer_Boxes();
    // Every box but the reference and details has its text selected when it gets the focus.
    void selectOnFocus(QWidget *control);

    virtual bool txtBankAccount_Validate(int side) = 0;
    virtual bool txtTrans_Validate(int side) = 0;
    virtual bool txtTransDate_Validate() = 0;
    bool txtTransGross_Validate();

    QLineEdit *bankBox(int side) const { return side == 0 ? txtBankAccount1 : txtBankAccount2; }
    // The side's bank account by its box: name and balance shown; none (with a beep and "Invalid or Closed
    // Account" for a full code) when the code is not a bank account in use.
    std::optional<posting::BankAccountInfo> Show_Bank_Account(int side);

    // The warnings of an entry, a line each, said together.
    void Warn_Bank(QString &warnings, int side) const;
    void Warn_Matter(QString &warnings, int side) const;
    void Warn_Date(QString &warnings) const;
    void Warn_Amount(QString &warnings);

    bool DateChecked = false;

private:
};

} // namespace clientledger
