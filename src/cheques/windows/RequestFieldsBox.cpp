/*
 * Holds the amount, date and bank handling that the request windows call on. The boxes' text is
 * itself the state: each check reads a box, rewrites it in its standard form and updates the VAT
 * box or net label that depends on it. connectRequestBoxes hangs these checks on the window's
 * validation model and connects the pick lists, while the remaining functions build and lay out
 * the controls.
 */
#include "cheques/windows/RequestFieldsBox.h"

#include "cheques/ChequeRecords.h"
#include "cheques/windows/ChequeWindows.h"
#include "platform/ui/Change.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/Form.h"
#include "platform/ui/Validation.h"
#include "settings/windows/frmPayeeList.h"
#include "widgets/KeyPress.h"
#include "widgets/frmMonthView.h"
#include "widgets/frmNominalList.h"
#include "widgets/frmVatList.h"

#include "platform/db/Values.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/ui/MessageBox.h"
#include "posting/PostingRules.h"
#include "posting/windows/AccountPanels.h"
#include "widgets/Controls.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include <QLabel>
#include <QLineEdit>
#include <QStringList>

namespace cheques {

namespace rt = platform::runtime;
namespace ui = platform::ui;

rt::Currency moneyIn(const QLineEdit *box)
{
    return rt::CCurOrZero(box->text());
}

QString moneyText(rt::Currency amount)
{
    return rt::Format(amount, QStringLiteral("0.00"));
}

// Rewrites the box only when its text is a number, so 12.5 becomes 12.50 and a wrong entry stays
// as typed for the user to correct. An empty box passes only with emptyIsZero.
bool checkMoneyBox(QLineEdit *box, bool emptyIsZero)
{
    if (emptyIsZero && box->text().isEmpty())
        box->setText(QStringLiteral("0.00"));
    if (!rt::IsNumeric(box->text()))
        return false;
    box->setText(moneyText(rt::CCur(box->text())));
    return true;
}

// Each successful check overwrites the VAT box, so an amount typed there by hand lasts only until
// the code is next checked. The gross is read through moneyIn, so an unreadable gross is worked
// out as zero.
bool checkVatCode(QLineEdit *code, const QLineEdit *gross, QLineEdit *vat)
{
    if (!rt::IsNumeric(code->text()))
        code->setText(QStringLiteral("1"));
    // The fraction is cut off and the whole number written back before the range test: 3.7 becomes
    // 3 and passes, while 16 stays in the box and is refused with the VAT unchanged.
    const int n = static_cast<int>(rt::CCur(code->text()).toDouble());
    code->setText(QString::number(n));
    if (n < 1 || n > 15)
        return false;
    vat->setText(moneyText(posting::Get_Vat_Rate(moneyIn(gross), code->text(), posting::AmountIs::Gross)));
    return true;
}

// Gross 120.00 with VAT 20.00 shows 100.00. A box that is not a number counts as zero, so this can
// run while the other box is still unfinished.
void showNet(QLabel *net, const QLineEdit *gross, const QLineEdit *vat)
{
    net->setText(moneyText(moneyIn(gross) - moneyIn(vat)));
}

QString storedDateText(const QVariant &v)
{
    // Only the first ten characters are parsed, which drops a time stored after the date. A null
    // or unreadable value gives an invalid date and so an empty text.
    const QDate d = QDate::fromString(v.toString().left(10), platform::db::StoredDateFormat);
    return d.isValid() ? d.toString(kShownDate) : QString();
}

QPushButton *pickButton(QWidget *parent, const char *name, const QString &tip)
{
    QPushButton *b = widgets::button(parent, name, QStringLiteral("..."), tip);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    return b;
}

void fitTo(QWidget *control, const QString &sample)
{
    control->setMinimumWidth(control->fontMetrics().horizontalAdvance(sample) + 16);
}

// True means there was nothing to warn about and the caller may go on.
bool showWarnings(const QStringList &lines)
{
    if (lines.isEmpty())
        return true;
    QString text = QStringLiteral("The following warnings occured :-\r\n\r\n");
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    ui::MsgBox(text, ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation, QStringLiteral("Warning!"));
    return false;
}

// The lambdas copy RequestBoxes, so the struct itself may be a temporary, but the widgets it
// points to must live as long as the window. The cheque type is taken as a function and asked for
// at each check, so a change of type takes effect without wiring the boxes again.
void connectRequestBoxes(platform::ui::Form &window, const RequestBoxes &b,
                         std::function<QString()> chequeType, std::function<bool()> dateCheck,
                         bool netAfterVatCode)
{
    namespace ui = platform::ui;
    widgets::filterKeys(b.bank, widgets::KeyFilter::NumberOnly);
    widgets::filterKeys(b.vatCode, widgets::KeyFilter::NumberOnly);
    widgets::filterKeys(b.date, widgets::KeyFilter::DateOnly);
    widgets::filterKeys(b.gross, widgets::KeyFilter::CurrencyOnly);
    widgets::filterKeys(b.vat, widgets::KeyFilter::CurrencyOnly);
    ui::ValidationModel *model = window.validation();
    model->setCheck(b.bank, [b, chequeType] {
        // Emptied passes here because Check_Request_Bank has already shown its message and cleared
        // the box. Refused comes back silently, so the message for it is given below.
        if (Check_Request_Bank(b.bank, b.bankName, b.bankBalance, chequeType()) != BankCheck::Refused)
            return true;
        // Not a bank account on file, or not four digits: said as a bank of the other kind is.
        posting::Refuse_Once(b.bank,
                             b.bank->text() +
                                 (chequeType() == kOfficeCheque
                                      ? QStringLiteral(" is not a valid Office Bank Account code")
                                      : QStringLiteral(" is not a valid Client Bank Account code")),
                             QStringLiteral("Warning"));
        return false;
    });
    model->setCheck(b.date, std::move(dateCheck));
    // A new gross refreshes the net but leaves the VAT box as it is; the VAT is worked out again
    // when the VAT code is checked.
    model->setCheck(b.gross, [b] {
        if (!checkMoneyBox(b.gross, false))
            return false;
        showNet(b.net, b.gross, b.vat);
        return true;
    });
    model->setCheck(b.vat, [b] {
        if (!checkMoneyBox(b.vat, true))
            return false;
        showNet(b.net, b.gross, b.vat);
        return true;
    });
    model->setCheck(b.vatCode, [b, netAfterVatCode] {
        if (!checkVatCode(b.vatCode, b.gross, b.vat))
            return false;
        if (netAfterVatCode)
            showNet(b.net, b.gross, b.vat);
        return true;
    });
    model->attachPicker(b.bank, b.bankList);
    model->attachPicker(b.date, b.dateButton);
    // The result is ignored on a change, since a half-typed code is simply Refused without a
    // message. The call is for the name and balance, though a complete code of the other kind is
    // still reported and emptied at this point.
    ui::onChange(b.bank, &window,
                 [b, chequeType] { Check_Request_Bank(b.bank, b.bankName, b.bankBalance, chequeType()); });
    ui::connectGuarded(&window, b.bankList, &QPushButton::clicked, [b, chequeType] {
        // The range offered follows the cheque type at the moment of the click. The client range
        // spans 7800 to 7810 too, codes which Check_Request_Bank does not accept for a client
        // request.
        const bool office = chequeType() == kOfficeCheque;
        widgets::frmNominalList::open(b.bank,
                                      {office ? QStringLiteral("7650") : QStringLiteral("7700"),
                                       office ? QStringLiteral("7699") : QStringLiteral("7999"), true});
    });
    ui::connectGuarded(&window, b.dateButton, &QPushButton::clicked,
                       [b] { widgets::frmMonthView::open(b.date); });
    ui::connectGuarded(&window, b.payeeList, &QPushButton::clicked,
                       [b] { settings::frmPayeeList::open(b.payee); });
    ui::connectGuarded(&window, b.vatList, &QPushButton::clicked,
                       [b] { widgets::frmVatList::open(b.vatCode); });
}

QHBoxLayout *boxBeside(QWidget *box, QWidget *button)
{
    // The row has no parent yet, so the caller must add it to another layout, which then takes
    // ownership.
    auto *row = new QHBoxLayout;
    row->addWidget(box);
    row->addWidget(button);
    return row;
}

// Uses columns 0 to 5 of two rows, so the caller's next free row is row + 2. The details box spans
// columns 1 to 3, under the date and reference, which keeps the gross and VAT boxes aligned in
// column 5.
void Lay_Out_Amount_Rows(QGridLayout *grid, QWidget *frame, int row, QLineEdit *date, QPushButton *dateButton,
                         QLineEdit *reference, QLineEdit *gross, QLineEdit *details, QLineEdit *vatCode,
                         QPushButton *vatList, QLineEdit *vat)
{
    grid->addWidget(new QLabel(QStringLiteral("Date"), frame), row, 0);
    grid->addLayout(boxBeside(date, dateButton), row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Reference"), frame), row, 2);
    grid->addWidget(reference, row, 3);
    grid->addWidget(widgets::label(frame, "labAmount", QStringLiteral("Gross")), row, 4);
    grid->addWidget(gross, row, 5);
    grid->addWidget(new QLabel(QStringLiteral("Details"), frame), row + 1, 0);
    grid->addWidget(details, row + 1, 1, 1, 3);
    QHBoxLayout *vatRow = boxBeside(widgets::label(frame, "Label8", QStringLiteral("Vat")), vatCode);
    vatRow->addWidget(vatList);
    grid->addLayout(vatRow, row + 1, 4);
    grid->addWidget(vat, row + 1, 5);
}

} // namespace cheques
