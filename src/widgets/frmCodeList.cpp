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

frmCodeList::frmCodeList() : PickList(4410, 2460, QRect(15, 15, 4350, 2415)) {}

void frmCodeList::open(QLineEdit *box, const QString &table, PickAdjust adjust)
{
    common::CodeListSQL = codeListSql(table);
    openUnder(platform::ui::Forms::instance<frmCodeList>(), box, adjust);
}

int frmCodeList::startRow(const Recordset &rows, const QString &boxText)
{
    QString search = boxText;
    search.replace(QLatin1Char('\''), QLatin1Char(' '));
    if (search.isEmpty())
        search = QStringLiteral(" ");
    Recordset r = rows;
    int row = 0;
    for (r.moveFirst(); !r.eof(); r.moveNext(), ++row)
        if (!r.isNull(QStringLiteral("Code")) && compareNoCase(r.text(QStringLiteral("Code")), search) >= 0)
            return row;
    return 0;
}

bool frmCodeList::Form_Load()
{
    platform::ui::Hourglass wait;
    // Only the statements of the fixed list run: a table name never comes from elsewhere.
    const QString table = codeListTableOf(common::CodeListSQL);
    if (table.isEmpty())
        throw platform::runtime::InvalidProcedureCall();
    bindRows(common::DataConnection.query(codeListSql(table)),
             {{QStringLiteral("Code"), QStringLiteral("Code"), 720, {}},
              {QStringLiteral("Description"), QStringLiteral("Description"), 3375, {}}});
    if (rows().recordCount() > 0)
        setCurrentRow(startRow(rows(), common::PickTarget ? common::PickTarget->text() : QString()));
    m_keyFind.rstSearchSet = &m_rows;
    m_keyFind.dgdGridList = dgdGridList;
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

void frmCodeList::choose()
{
    chooseCurrent(true);
}

bool frmCodeList::gridKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Backspace) {
        setCurrentRow(0);
        return true;
    }
    const QString text = event->text();
    if (text.size() != 1 || !text.at(0).isPrint())
        return false; // moving keys are the grid's
    int key = text.at(0).unicode();
    QString criterion = QStringLiteral("Code >= ");
    // A refused key beeps there.
    m_keyFind.JumpList(criterion, key);
    return true;
}

} // namespace widgets
