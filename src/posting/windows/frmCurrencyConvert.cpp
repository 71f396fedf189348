/*
 * Converts an amount and its VAT into the base currency and writes the results into boxes of
 * another window. open fills the fields of the shared instance before load, because Form_Load
 * reads them to choose captions and to enable boxes. The check of each box refuses or reformats
 * what was typed, and the check of the VAT code also works out the VAT. cmdReturn_Click converts
 * and writes, while cancelling or losing activation only hands the focus back. VatListOpen and
 * Closing tell event which deactivations must leave the window alone.
 */
#include "posting/windows/frmCurrencyConvert.h"

#include "common/Globals.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScreenArea.h"
#include "platform/ui/Validation.h"
#include "posting/PostingRules.h"
#include "widgets/Controls.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/Twips.h"
#include "widgets/frmVatList.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace posting {

namespace rt = platform::runtime;
namespace ui = platform::ui;
using rt::Currency;

namespace {

const QString kZero = QStringLiteral("0.00");

Currency typedAmount(const QLineEdit *box)
{
    return rt::CCurOrZero(box->text());
}

// Null counts as unusable too, so a box destroyed while the converter was open is passed over when
// the focus goes back.
bool usable(const QLineEdit *box)
{
    return box && box->isEnabled() && box->isVisible();
}

} // namespace

// At a rate of 1.25 an amount of 100.00 becomes 125.00 when baseCurrency is 1 and 80.00 otherwise.
std::optional<Currency> Convert_To_Base(Currency amount, int baseCurrency, float rate)
{
    // Testing for "not above zero" also catches a rate that is not a number, which a plain "rate
    // <= 0" would let through.
    if (!(rate > 0.0f))
        return std::nullopt;
    return baseCurrency == 1 ? amount * static_cast<double>(rate)
                             : amount.dividedBy(static_cast<double>(rate));
}

frmCurrencyConvert::frmCurrencyConvert()
    : Form(nullptr), labAmount(widgets::label(this, "labAmount", QStringLiteral("Gross"))),
      txtTransGross(widgets::lineBox(this, "txtTransGross", 12)),
      Label8(widgets::label(this, "Label8", QStringLiteral("Vat"))),
      txtVatCode(widgets::lineBox(this, "txtVatCode", 2)),
      cmdVatList(
          widgets::button(this, "cmdVatList", QStringLiteral("..."), QStringLiteral("Select Vat Rate"))),
      txtTransVat(widgets::lineBox(this, "txtTransVat", 12)), Line1(widgets::named<QFrame>(this, "Line1")),
      labTotal(widgets::label(this, "labTotal", QStringLiteral("Net"))),
      labTransNet(widgets::panelLabel(this, "labTransNet")),
      cmdReturn(widgets::button(this, "cmdReturn", QStringLiteral("Return"))),
      cmdCancel(widgets::button(this, "cmdCancel", QStringLiteral("Cancel")))
{
    setWindowFlags(Qt::Tool);
    txtTransGross->setAlignment(Qt::AlignRight);
    txtTransVat->setAlignment(Qt::AlignRight);
    labTransNet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Line1->setFrameShape(QFrame::HLine);
    // Click focus keeps the button out of the Tab chain, so Tab goes from the VAT code straight to
    // the VAT amount.
    cmdVatList->setFocusPolicy(Qt::ClickFocus);
    txtTransGross->setFixedWidth(widgets::pixelsFromTwipsX(this, 1250));
    txtTransVat->setFixedWidth(widgets::pixelsFromTwipsX(this, 1250));
    labTransNet->setFixedWidth(widgets::pixelsFromTwipsX(this, 1250));
    txtVatCode->setFixedWidth(widgets::pixelsFromTwipsX(this, 450));
    cmdVatList->setFixedWidth(widgets::pixelsFromTwipsX(this, 300));

    auto *grid = new QGridLayout(this);
    grid->addWidget(labAmount, 0, 0);
    grid->addWidget(txtTransGross, 0, 3);
    grid->addWidget(Label8, 1, 0);
    grid->addWidget(txtVatCode, 1, 1);
    grid->addWidget(cmdVatList, 1, 2);
    grid->addWidget(txtTransVat, 1, 3);
    grid->addWidget(Line1, 2, 0, 1, 4);
    grid->addWidget(labTotal, 3, 0);
    grid->addWidget(labTransNet, 3, 3);
    grid->addLayout(widgets::buttonRow({}, {cmdReturn, cmdCancel}), 4, 0, 1, 4);
    setTabOrder(txtTransGross, txtVatCode);
    setTabOrder(txtVatCode, txtTransVat);
    setTabOrder(txtTransVat, cmdReturn);
    setTabOrder(cmdReturn, cmdCancel);

    widgets::filterKeys(txtTransGross, widgets::KeyFilter::CurrencyOnly);
    widgets::filterKeys(txtTransVat, widgets::KeyFilter::CurrencyOnly);
    widgets::filterKeys(txtVatCode, widgets::KeyFilter::NumberOnly);
    ui::ValidationModel *model = validation();
    model->setCheck(txtTransGross, [this] { return txtTransGross_Validate(); });
    model->setCheck(txtVatCode, [this] { return txtVatCode_Validate(); });
    model->setCheck(txtTransVat, [this] { return txtTransVat_Validate(); });
    model->setDefaultButton(cmdReturn);
    model->setCancelButton(cmdCancel);
    // Cancel has to work even while a box holds text that its check would refuse.
    ui::setCausesValidation(cmdCancel, false);
    // With the whole text selected on entry, the first key typed replaces the preset 0.00 instead
    // of adding to it.
    on(model, &ui::ValidationModel::gotFocus, [](QWidget *w) {
        if (auto *box = qobject_cast<QLineEdit *>(w))
            box->selectAll();
    });
    on(cmdVatList, &QPushButton::clicked, &frmCurrencyConvert::cmdVatList_Click);
    on(cmdReturn, &QPushButton::clicked, &frmCurrencyConvert::cmdReturn_Click);
    on(cmdCancel, &QPushButton::clicked, &frmCurrencyConvert::cmdCancel_Click);
}

void frmCurrencyConvert::open(QLineEdit *amountBox, QLineEdit *vatCodeBox, QLineEdit *vatBox, bool grossToNet)
{
    auto *window = ui::Forms::instance<frmCurrencyConvert>();
    window->ReturnBox1 = amountBox;
    window->ReturnBox2 = vatCodeBox;
    window->ReturnBox3 = vatBox;
    window->GrossToNet = grossToNet;
    // The flags are passed again because setParent without them clears the window flags and would
    // turn this tool window into a child widget drawn inside the opener.
    window->setParent(amountBox->window(), window->windowFlags());
    if (!window->load())
        return;
    // Sized before it is placed, since the position below subtracts the window's height.
    window->adjustSize();
    // Beside the amount box, its foot 1000 twips below the box's top.
    const QPoint at =
        amountBox->mapToGlobal(QPoint(widgets::pixelsFromTwipsX(amountBox, 120),
                                      widgets::pixelsFromTwipsY(amountBox, 1000) - window->height()));
    window->move(ui::keptInside(QRect(at, window->frameGeometry().size()), ui::screenArea(amountBox)));
    window->showModeless();
    window->txtTransGross->setFocus(Qt::OtherFocusReason);
}

bool frmCurrencyConvert::Form_Load()
{
    if (common::FontSize > 0)
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // The title names the currency to be typed, not that of the books: with BaseCurrency 1 the
    // books are in pounds, so euros are asked for.
    setWindowTitle(common::BaseCurrency == 1 ? QStringLiteral("Enter Euro Amount")
                                             : QStringLiteral("Enter Pound Amount"));
    labAmount->setText(GrossToNet ? QStringLiteral("Gross") : QStringLiteral("Net"));
    labTotal->setText(GrossToNet ? QStringLiteral("Net") : QStringLiteral("Gross"));
    VatListOpen = false;
    txtTransGross->setText(kZero);
    txtTransVat->setText(kZero);
    labTransNet->setText(kZero);
    txtVatCode->setText(QStringLiteral("1"));
    // Without an enabled code box at the opener the preset code 1 stands, as the user can then
    // neither type a code nor pick one from the list.
    const bool code = ReturnBox2 && ReturnBox2->isEnabled();
    txtVatCode->setEnabled(code);
    cmdVatList->setEnabled(code);
    txtTransVat->setEnabled(ReturnBox3 && ReturnBox3->isEnabled());
    return true;
}

bool frmCurrencyConvert::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate && isLoaded() && !Closing) {
        // Opening the VAT list excuses one deactivation. The flag is used up here, so the next
        // deactivation, when the user really goes elsewhere, closes the converter.
        const bool close = !VatListOpen;
        VatListOpen = false;
        if (close) {
            // Set before focusBack, which activates the opener's window and so deactivates this
            // one; without the flag that event would come back here and start a second unload.
            Closing = true;
            focusBack(ReturnBox1);
            unload(ui::UnloadMode::Code);
            return true;
        }
    }
    return Form::event(event);
}

void frmCurrencyConvert::workOutLabel()
{
    const Currency amount = typedAmount(txtTransGross);
    const Currency vat = typedAmount(txtTransVat);
    labTransNet->setText(rt::Format(GrossToNet ? amount - vat : amount + vat, kZero));
}

// The total is taken with the VAT box as it stands. The VAT itself is worked out from a new amount
// when the check of the code box runs.
bool frmCurrencyConvert::txtTransGross_Validate()
{
    if (!rt::IsNumeric(txtTransGross->text()))
        return false;
    txtTransGross->setText(rt::Format(rt::CCur(txtTransGross->text()), kZero));
    workOutLabel();
    return true;
}

bool frmCurrencyConvert::txtVatCode_Validate()
{
    const QString text = txtVatCode->text();
    if (!rt::IsNumeric(text))
        return false;
    const double code = rt::CDbl(text);
    // Codes run from 1 to 15. Outside that range, as with 0 or 16, the check fails without a
    // message; a code inside it that has no rate is named to the user below.
    if (code < 1 || code > 15)
        return false;
    if (!Vat_Code_Has_Rate(text)) {
        ui::MsgBox(QStringLiteral("VAT code ") + text + QStringLiteral(" has no rate."),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation, QStringLiteral("Warning!"));
        return false;
    }
    // GrossToNet decides how the typed figure is read: as an amount that already contains the VAT,
    // or as one to which it is still to be added.
    const Currency vat =
        Get_Vat_Rate(typedAmount(txtTransGross), text, GrossToNet ? AmountIs::Gross : AmountIs::Net);
    txtTransVat->setText(rt::Format(vat, kZero));
    return true;
}

bool frmCurrencyConvert::txtTransVat_Validate()
{
    // An emptied box is taken as no VAT and becomes 0.00 before the numeric test, so clearing it
    // is a valid entry.
    if (txtTransVat->text().isEmpty())
        txtTransVat->setText(kZero);
    if (!rt::IsNumeric(txtTransVat->text()))
        return false;
    txtTransVat->setText(rt::Format(rt::CCur(txtTransVat->text()), kZero));
    workOutLabel();
    return true;
}

void frmCurrencyConvert::cmdVatList_Click()
{
    // Set before the list opens, because the list takes the activation away and event would
    // otherwise close the converter under it.
    VatListOpen = true;
    widgets::frmVatList::open(txtVatCode);
}

void frmCurrencyConvert::cmdReturn_Click()
{
    // Both amounts are converted before anything is written, so a rate that cannot convert leaves
    // the opener's boxes as they were.
    const std::optional<Currency> amount =
        Convert_To_Base(typedAmount(txtTransGross), common::BaseCurrency, common::CurrencyRate);
    const std::optional<Currency> vat =
        Convert_To_Base(typedAmount(txtTransVat), common::BaseCurrency, common::CurrencyRate);
    if (!amount || !vat) {
        // The message box deactivates this window, and Closing keeps event from unloading it
        // meanwhile. It is cleared afterwards so that the window stays open and reacts to later
        // deactivations again.
        Closing = true;
        ui::MsgBox(QStringLiteral("The currency rate must be above zero: no amount can be converted at ") +
                       rt::Format(common::CurrencyRate, QStringLiteral("0.000000")) +
                       QStringLiteral(", the rate that Practice Preferences shows."),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation, QStringLiteral("Warning!"));
        Closing = false;
        return;
    }
    Closing = true;
    // The three boxes are guarded pointers: one that was never given, or has been destroyed since,
    // is null and is skipped. The test is for null alone, so a disabled box is still written.
    if (ReturnBox1)
        ReturnBox1->setText(rt::Format(*amount, kZero));
    if (ReturnBox2)
        ReturnBox2->setText(txtVatCode->text());
    if (ReturnBox3)
        ReturnBox3->setText(rt::Format(*vat, kZero));
    // The focus goes to the VAT box, the last one filled, when it can take it; otherwise it
    // returns to the amount box.
    focusBack(usable(ReturnBox3) ? ReturnBox3.data() : ReturnBox1.data());
    unload(ui::UnloadMode::Code);
}

void frmCurrencyConvert::cmdCancel_Click()
{
    Closing = true;
    focusBack(ReturnBox1);
    unload(ui::UnloadMode::Code);
}

void frmCurrencyConvert::focusBack(QLineEdit *box)
{
    if (!usable(box))
        return;
    // The window is activated first, because a focus set in an inactive window takes effect only
    // once that window becomes active.
    box->window()->activateWindow();
    box->setFocus(Qt::OtherFocusReason);
}

} // namespace posting
