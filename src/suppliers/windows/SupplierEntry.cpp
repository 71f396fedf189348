/*
 * Looks up a supplier or nominal account by the code in a text box, shows its name and balance in
 * two labels, and builds the controls these lookups work on. The Check functions run the matching
 * Show function and add a refusal message when it returns false. How a balance reads is left to
 * the caller's function. The Make functions create controls without laying them out, and
 * Place_Entry_Details sets the entry boxes into the caller's grid.
 */
#include "suppliers/windows/SupplierEntry.h"

#include "common/DataConnection.h"
#include "platform/ui/MessageBox.h"
#include "posting/windows/AccountPanels.h"
#include "suppliers/SupplierRecords.h"
#include "suppliers/windows/SupplierWindows.h"

#include "widgets/Controls.h"
#include "widgets/KeyPress.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace suppliers {

namespace ui = platform::ui;

bool Show_Supplier(QLineEdit *box, QLabel *name, QLabel *balance, const BalanceShown &shown)
{
    // Cleared before any test, so a failed lookup cannot leave the previous supplier's name beside
    // a new code.
    name->clear();
    balance->clear();
    // Five characters return here without touching the database; the sixth triggers the lookup.
    if (box->text().size() != 6)
        return false;
    const std::optional<SupplierRow> row = loadSupplier(common::DataConnection, box->text());
    if (!row)
        return false;
    name->setText(row->fields.name);
    balance->setText(shown(row->balance));
    return true;
}

bool Show_Payment_Account(QLineEdit *box, QLabel *name, QLabel *balance, const BalanceShown &shown)
{
    name->clear();
    balance->clear();
    const QString code = box->text();
    if (code.size() != 4)
        return false;
    const platform::db::Recordset account = openNominalAccount(code);
    // Only a full code without an open account beeps; a code still being typed fails silently
    // above.
    if (account.eof()) {
        ui::Beep();
        return false;
    }
    name->setText(account.text(QStringLiteral("Description")));
    balance->setText(shown(account.currency(QStringLiteral("Balance"))));
    return true;
}

bool Check_Supplier(QLineEdit *box, QLabel *name, QLabel *balance, const BalanceShown &shown)
{
    // An empty or short code fails as well, so it is refused just like a full code without a
    // record.
    if (Show_Supplier(box, name, balance, shown))
        return true;
    posting::Refuse_Unknown(box, QStringLiteral("Supplier"));
    return false;
}

bool Check_Payment_Account(QLineEdit *box, QLabel *name, QLabel *balance, const BalanceShown &shown)
{
    if (Show_Payment_Account(box, name, balance, shown))
        return true;
    posting::Refuse_Once(box, QStringLiteral("Nominal account ") + box->text() +
                                  QStringLiteral(" is invalid or closed."));
    return false;
}

namespace {

QPushButton *picker(QWidget *frame, const char *name, const QString &tip)
{
    QPushButton *button = widgets::button(frame, name, QStringLiteral("..."), tip);
    // A click still takes the focus, so a code box that held it loses it before the button's click
    // arrives.
    button->setFocusPolicy(Qt::ClickFocus);
    return button;
}

QLabel *balanceLabel(QWidget *frame, const char *name)
{
    QLabel *label = widgets::panelLabel(frame, name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

std::tuple<QLineEdit *, QPushButton *, QLabel *, QLabel *> Make_Supplier_Boxes(QWidget *frame,
                                                                               const char *nameLabel)
{
    QLineEdit *box = widgets::lineBox(frame, "txtTrans", 6);
    QPushButton *list = picker(frame, "cmdCreditorList", QStringLiteral("Select supplier account"));
    makeSupplierBox(box, list);
    // A braced list is evaluated left to right, so the name label is created before the balance
    // label.
    return {box, list, widgets::panelLabel(frame, nameLabel), balanceLabel(frame, "labBalance")};
}

std::tuple<QLineEdit *, QPushButton *, QLabel *, QLabel *> Make_Payment_Account_Boxes(QWidget *frame)
{
    QLineEdit *box = widgets::lineBox(frame, "txtNomAccount", 4);
    widgets::filterKeys(box, widgets::KeyFilter::NumberOnly);
    // No click handler is attached here, so the window has to connect the returned picker.
    QPushButton *list = picker(frame, "cmdNominalList", QStringLiteral("Select account"));
    return {box, list, widgets::panelLabel(frame, "labAccountName"), balanceLabel(frame, "labNomBalance")};
}

std::tuple<QLineEdit *, QPushButton *, QLineEdit *, QLineEdit *> Make_Entry_Details(QWidget *frame,
                                                                                    int detailsLength)
{
    QLineEdit *date = widgets::lineBox(frame, "txtTransDate", 10);
    widgets::filterKeys(date, widgets::KeyFilter::DateOnly);
    QPushButton *dateList = picker(frame, "cmdTransDate", QStringLiteral("Select date"));
    QLineEdit *details = widgets::lineBox(frame, "txtTransDetails", detailsLength);
    widgets::selectOnEntry(details);
    // Reference comes before details in the tuple; three of its members share one type, so the
    // compiler will not catch a swap when unpacking.
    return {date, dateList, widgets::lineBox(frame, "txtTransRef", 10), details};
}

void Place_Entry_Details(QGridLayout *grid, int row, QLineEdit *date, QPushButton *dateList, QLineEdit *ref,
                         QLineEdit *details)
{
    // The captions take the grid's own widget as parent, so the grid must already be installed on
    // its frame.
    QWidget *frame = grid->parentWidget();
    grid->addWidget(new QLabel(QStringLiteral("Date"), frame), row, 0);
    grid->addWidget(date, row, 1);
    grid->addWidget(dateList, row, 2);
    grid->addWidget(new QLabel(QStringLiteral("Reference"), frame), row + 1, 0);
    grid->addWidget(ref, row + 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Details"), frame), row + 2, 0);
    grid->addWidget(details, row + 2, 1, 1, 3);
}

} // namespace suppliers
