// What the two request windows share of their amounts: gross, VAT code, VAT and the net shown beside them.
#pragma once

#include "platform/runtime/Currency.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QVariant;
class QWidget;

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

// Wide enough to show `sample` whole.
void fitTo(QWidget *control, const QString &sample);

// "The following warnings occured :-" with the lines, as every request check shows them; false when any.
bool showWarnings(const QStringList &lines);

} // namespace cheques
