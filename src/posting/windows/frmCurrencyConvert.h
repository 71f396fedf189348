// The amount and VAT of an entry typed in the practice's other currency: "Return" writes them, converted at
// the practice's rate, with the VAT code into the opener's three boxes; Cancel, or clicking anywhere else,
// writes nothing. One instance at a time, gone when it closes.
#pragma once

#include "platform/runtime/Currency.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <QLineEdit>
#include <QPointer>
#include <optional>

namespace posting {

// An amount in the other currency in the base currency: times CurrencyRate when the books are kept in
// pounds (BaseCurrency 1), else divided by it; none for a rate of 0 or less, which cannot convert.
std::optional<platform::runtime::Currency> Convert_To_Base(platform::runtime::Currency amount,
                                                           int baseCurrency, float rate);

class frmCurrencyConvert : public platform::ui::Form
{
    Q_OBJECT
public:
    frmCurrencyConvert();

    // The opener's "C" button: its amount, VAT code and VAT boxes and its "Calculate Gross to Net" state;
    // the converter opens beside the amount box.
    static void open(QLineEdit *amountBox, QLineEdit *vatCodeBox, QLineEdit *vatBox, bool grossToNet);

    bool GrossToNet = true;
    QPointer<QLineEdit> ReturnBox1;
    QPointer<QLineEdit> ReturnBox2;
    QPointer<QLineEdit> ReturnBox3;

    QLabel *labAmount;
    QLineEdit *txtTransGross;
    QLabel *Label8;
    QLineEdit *txtVatCode;
    QPushButton *cmdVatList;
    QLineEdit *txtTransVat;
    QFrame *Line1;
    QLabel *labTotal;
    QLabel *labTransNet;
    QPushButton *cmdReturn;
    QPushButton *cmdCancel;

protected:
    bool Form_Load() override;
    bool event(QEvent *event) override;

private:
    bool txtTransGross_Validate();
    bool txtVatCode_Validate();
    bool txtTransVat_Validate();
    void cmdVatList_Click();
    void cmdReturn_Click();
    void cmdCancel_Click();
    void workOutLabel();
    void focusBack(QLineEdit *box);

    bool VatListOpen = false;
    bool Closing = false;
};

} // namespace posting
