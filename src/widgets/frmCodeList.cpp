#include "widgets/frmCodeList.h"

#include "common/Globals.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

namespace widgets {

using platform::db::Recordset;

frmCodeList::frmCodeList() : KeyedPickList(QStringLiteral("Code")) {}

void frmCodeList::open(QLineEdit *box, const QString &table, PickAdjust adjust)
{
    auto *list = platform::ui::Forms::instance<frmCodeList>();
    list->CodeListSQL = codeListSql(table);
    openUnder(list, box, adjust);
}

int frmCodeList::startRow(const Recordset &rows, const QString &boxText)
{
    return KeyedPickList::startRow(rows, QStringLiteral("Code"), boxText);
}

bool frmCodeList::Form_Load()
{
    platform::ui::Hourglass wait;
    // Only the statements of the fixed list run: a table name never comes from elsewhere.
    const QString table = codeListTableOf(CodeListSQL);
    if (table.isEmpty())
        throw platform::runtime::InvalidProcedureCall();
    bindKeyedRows(common::DataConnection.query(codeListSql(table)),
                  {{QStringLiteral("Code"), QStringLiteral("Code"), 720, {}},
                   {QStringLiteral("Description"), QStringLiteral("Description"), 3375, {}}});
    return true;
}

void frmCodeList::Form_Activate()
{
    // An empty list has nothing to choose: the picker goes as soon as it is up.
    if (!dgdGridList->isEnabled())
        QTimer::singleShot(0, this, [this] {
            if (isLoaded())
                guarded(this, [this] { unload(); });
        });
}

bool frmCodeList::gridKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Backspace) {
        setCurrentRow(0);
        return true;
    }
    return KeyedPickList::gridKey(event);
}

} // namespace widgets
