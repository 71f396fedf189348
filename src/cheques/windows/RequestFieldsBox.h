// What the two request windows share of their amounts: gross, VAT code, VAT and the net shown beside them;
// and how their bank, date and amount boxes are wired.
#pragma once

#include "platform/runtime/Currency.h"
#include "platform/ui/ControlTypes.h"

#include <QString>
#include <functional>

class QVariant;

namespace platform::ui {
class Form;
}

namespace cheques {

// The currency a box holds, 0 when it is not a number.
platform::runtime::Currency moneyIn(const QLineEdit *box);
QString moneyText(platform::runtime::Currency amount);
// Gross and VAT boxes: a number, rewritten with two decimals (an empty VAT box is 0.00).
bool checkMoneyBox(QLineEdit *box, bool emptyIsZero);
// VAT code box: not a number is "1"; 1 to 15; the VAT within the gross worked out into the VAT box.
bool checkVatCode(QLineEdit *code, const QLineEdit *gross, QLineEdit *vat);
void showNet(QLabel *net, const QLineEdit *gross, const QLineEdit *vat);

inline const QString kShownDate = QStringLiteral("dd/MM/yyyy");
// A stored date as shown, empty for none.
QString storedDateText(const QVariant &stored);
// A small "..." button that opens a pick list.
QPushButton *pickButton(QWidget *parent, const char *name, const QString &tip);

// A box (or label) with its button beside it, in a row.
QHBoxLayout *boxBeside(QWidget *box, QWidget *button);
// Two rows of a request's grid in `frame` from `row` on: date, reference and gross; details, VAT code (with
// its picker) and VAT.
void Lay_Out_Amount_Rows(QGridLayout *grid, QWidget *frame, int row, QLineEdit *date, QPushButton *dateButton,
                         QLineEdit *reference, QLineEdit *gross, QLineEdit *details, QLineEdit *vatCode,
                         QPushButton *vatList, QLineEdit *vat);

// Wide enough to show `sample` whole.
void fitTo(QWidget *control, const QString &sample);

// "The following warnings occured :-" with the lines, as every request check shows them; false when any.
bool showWarnings(const QStringList &lines);

// The boxes of a request's bank, date and amounts, with the buttons beside them.
struct RequestBoxes
{
    QLineEdit *bank;
    QLabel *bankName;
    QLabel *bankBalance;
    QPushButton *bankList;
    QLineEdit *date;
    QPushButton *dateButton;
    QLineEdit *gross;
    QLineEdit *vatCode;
    QPushButton *vatList;
    QLineEdit *vat;
    QLabel *net;
    QLineEdit *payee;
    QPushButton *payeeList;
};

// Wires the boxes on the window's validation model: their keys; the bank checked for the cheque type
// `chequeType` gives (on every change too), its list of that type's banks; the date by `dateCheck`, with
// its calendar; gross and VAT as money, the net shown after each, and after the VAT code's check too when
// `netAfterVatCode`; the VAT and payee lists.
void connectRequestBoxes(platform::ui::Form &window, const RequestBoxes &boxes,
                         std::function<QString()> chequeType, std::function<bool()> dateCheck,
                         bool netAfterVatCode);

} // namespace cheques
