#include "suppliers/windows/SupplierEntry.h"

#include "common/DataConnection.h"
#include "platform/ui/MessageBox.h"
#include "posting/windows/AccountPanels.h"
#include "suppliers/SupplierRecords.h"
#include "suppliers/windows/SupplierWindows.h"

#include <QLabel>
#include <QLineEdit>

namespace suppliers {

namespace ui = platform::ui;

bool Show_Supplier(QLineEdit *box, QLabel *name, QLabel *balance, const BalanceShown &shown)
{
    name->clear();
    balance->clear();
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

bool Keep_Entry(const QString &question)
{
    return ui::MsgBox(question, ui::MsgButtons::vbYesNo, ui::MsgIcon::vbExclamation,
                      QStringLiteral("Warning!")) == ui::MsgResult::vbNo;
}

} // namespace suppliers
