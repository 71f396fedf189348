/*
 * Opens a pick list near the key in the target box and lets typing move through it by that key.
 * Binding loads the rows, chooses the current row and hands the same rows and grid to the key
 * search, so it must come before the first typed key.
 */
#include "widgets/KeyedPickList.h"

#include "common/Globals.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

namespace widgets {

using platform::db::Recordset;

KeyedPickList::KeyedPickList(const QString &keyField)
    : PickList(4410, 2460, QRect(15, 15, 4350, 2415)), m_keyField(keyField)
{
}

int KeyedPickList::startRow(const Recordset &rows, const QString &keyField, const QString &boxText)
{
    QString search = boxText;
    // With O'B in the box the search is for "O B".
    search.replace(QLatin1Char('\''), QLatin1Char(' '));
    if (search.isEmpty())
        search = QStringLiteral(" ");
    // The walk moves the row position, which the const argument does not allow.
    Recordset r = rows;
    int row = 0;
    for (r.moveFirst(); !r.eof(); r.moveNext(), ++row)
        if (!r.isNull(keyField) && compareNoCase(r.text(keyField), search) >= 0)
            return row;
    return 0;
}

void KeyedPickList::bindKeyedRows(Recordset rows, QVector<PickListModel::Column> columns)
{
    bindRows(std::move(rows), std::move(columns));
    if (m_rows.recordCount() > 0)
        setCurrentRow(startRow(m_rows, m_keyField, PickTarget ? PickTarget->text() : QString()));
    // The search holds a pointer to the member, so it works on the rows bound just above.
    m_keyFind.rstSearchSet = &m_rows;
    m_keyFind.dgdGridList = dgdGridList;
}

void KeyedPickList::choose()
{
    chooseCurrent(true, m_keyField);
}

bool KeyedPickList::gridKey(QKeyEvent *event)
{
    const QString text = event->text();
    if (text.size() != 1 || !text.at(0).isPrint())
        return false; // moving keys are the grid's
    int key = text.at(0).unicode();
    QString criterion = m_keyField + QStringLiteral(" >= ");
    // A refused key beeps there.
    m_keyFind.JumpList(criterion, key);
    return true;
}

} // namespace widgets
