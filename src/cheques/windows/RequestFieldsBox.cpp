#include "cheques/windows/RequestFieldsBox.h"

#include "platform/db/Values.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/ui/MessageBox.h"
#include "posting/PostingRules.h"
#include "widgets/Controls.h"

#include <QDate>
#include <QPushButton>

#include <QLabel>
#include <QLineEdit>
#include <QStringList>

namespace cheques {

namespace rt = platform::runtime;
namespace ui = platform::ui;

rt::Currency moneyIn(const QLineEdit *box)
{
    return rt::IsNumeric(box->text()) ? rt::CCur(box->text()) : rt::Currency();
}

QString moneyText(rt::Currency amount)
{
    return rt::Format(amount, QStringLiteral("0.00"));
}

bool checkMoneyBox(QLineEdit *box, bool emptyIsZero)
{
    if (emptyIsZero && box->text().isEmpty())
        box->setText(QStringLiteral("0.00"));
    if (!rt::IsNumeric(box->text()))
        return false;
    box->setText(moneyText(rt::CCur(box->text())));
    return true;
}

bool checkVatCode(QLineEdit *code, const QLineEdit *gross, QLineEdit *vat)
{
    if (!rt::IsNumeric(code->text()))
        code->setText(QStringLiteral("1"));
    const int n = static_cast<int>(rt::CCur(code->text()).toDouble());
    code->setText(QString::number(n));
    if (n < 1 || n > 15)
        return false;
    vat->setText(moneyText(posting::Get_Vat_Rate(moneyIn(gross), code->text(), posting::AmountIs::Gross)));
    return true;
}

void showNet(QLabel *net, const QLineEdit *gross, const QLineEdit *vat)
{
    net->setText(moneyText(moneyIn(gross) - moneyIn(vat)));
}

QString storedDateText(const QVariant &v)
{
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

} // namespace cheques
