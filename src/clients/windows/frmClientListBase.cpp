#include "clients/windows/frmClientListBase.h"
#include "widgets/ColumnFit.h"

#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/Twips.h"

#include <QKeyEvent>
#include <QTableView>

#include <algorithm>

namespace clients {

namespace {
// Pages kept before the cache starts again: enough for a user paging up and down a long way.
constexpr int PickPagesKept = 64;
} // namespace

PagedRows::PagedRows(platform::db::Connection &conn, QString table, QStringList fields, QStringList order,
                     QVector<Column> columns, QObject *parent)
    : QAbstractTableModel(parent), m_conn(conn), m_table(std::move(table)), m_fields(std::move(fields)),
      m_order(std::move(order)), m_columns(std::move(columns))
{
    // Nulls first, as the data files sort them: firstAtOrAfter counts on them standing before every text.
    for (const QString &column : std::as_const(m_order)) {
        m_orderBy << column + QStringLiteral(" NULLS FIRST");
        m_keyAt << int(m_fields.indexOf(QString(column).remove(QLatin1StringView(" COLLATE NOCASE"))));
        Q_ASSERT(m_keyAt.last() >= 0);
    }
    m_count = int(m_conn.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + m_table).toLongLong());
}

int PagedRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

int PagedRows::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// A page is read from where a neighbouring page or the typed text left off, along the key's index, so
// that no read counts its way past the rows before it (on a server a long list's far pages would each sort
// or step over it all). The rows whose first key is Null stand first and are read apart from the others:
// a server's index keeps them last. Only a page with nothing known beside it is read by its offset.
namespace {

// A key named `col COLLATE NOCASE` meets its values case-blind too: a server reads both sides as lower().
QString mark(const QString &key)
{
    return key.endsWith(QLatin1StringView(" COLLATE NOCASE")) ? QStringLiteral("? COLLATE NOCASE")
                                                              : QStringLiteral("?");
}

// Where the rows stand after (`after`) or before the key values, the keys from the `from`th on, each
// key's Null before every text; `params` gets the values for its marks. Empty where no row can.
QString beyond(const QStringList &keys, qsizetype from, const QVector<QVariant> &values, bool after,
               QVector<QVariant> &params)
{
    if (from >= keys.size())
        return {};
    const QString &key = keys.at(from);
    const QVariant &value = values.at(from);
    QVector<QVariant> restParams;
    const QString rest = beyond(keys, from + 1, values, after, restParams);
    QStringList either;
    if (value.isNull()) {
        if (after)
            either << key + QStringLiteral(" IS NOT NULL");
        if (!rest.isEmpty())
            either << QStringLiteral("(") + key + QStringLiteral(" IS NULL AND (") + rest +
                          QStringLiteral("))");
        params += restParams;
    } else {
        // The first key's Nulls are read apart (and a server's index would not be followed past an OR).
        if (!after && from > 0)
            either << key + QStringLiteral(" IS NULL");
        either << key + (after ? QStringLiteral(" > ") : QStringLiteral(" < ")) + mark(key);
        params << value;
        if (!rest.isEmpty()) {
            either << QStringLiteral("(") + key + QStringLiteral(" = ") + mark(key) +
                          QStringLiteral(" AND (") + rest + QStringLiteral("))");
            params << value << restParams;
        }
    }
    return either.join(QStringLiteral(" OR "));
}

QVector<QVector<QVariant>> rowsOf(platform::db::Recordset &rs, int fields)
{
    QVector<QVector<QVariant>> rows;
    rows.reserve(rs.recordCount());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QVector<QVariant> values(fields);
        for (int i = 0; i < fields; ++i)
            values[i] = rs.value(i);
        rows.append(std::move(values));
    }
    return rows;
}

} // namespace

QVector<QVector<QVariant>> PagedRows::readRows(const QString &where, const QVector<QVariant> &params,
                                               bool nullFirst, bool backward, int limit) const
{
    QStringList order;
    for (qsizetype i = nullFirst ? 1 : 0; i < m_order.size(); ++i) {
        // The first key's own order is the index's; the others keep their Nulls first among equal firsts.
        if (i == 0)
            order << m_order.at(i) + (backward ? QStringLiteral(" DESC") : QString());
        else
            order << m_order.at(i) +
                         (backward ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" NULLS FIRST"));
    }
    QString sql = QStringLiteral("SELECT ") + m_fields.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                  m_table + QStringLiteral(" WHERE ") + m_order.first() +
                  (nullFirst ? QStringLiteral(" IS NULL") : QStringLiteral(" IS NOT NULL"));
    if (!where.isEmpty())
        sql += QStringLiteral(" AND (") + where + u')';
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QLatin1Char(','));
    sql += QStringLiteral(" LIMIT ?");
    QVector<QVariant> bound = params;
    bound << limit;
    platform::db::Recordset rs = m_conn.query(sql, bound);
    return rowsOf(rs, int(m_fields.size()));
}

QVector<QVariant> PagedRows::keysOf(const QVector<QVariant> &row) const
{
    QVector<QVariant> keys;
    for (int at : m_keyAt)
        keys << row.at(at);
    return keys;
}

QVector<QVector<QVariant>> PagedRows::rowsAfter(const QVector<QVariant> *last, int limit) const
{
    QVector<QVector<QVariant>> rows;
    if (!last || last->first().isNull()) {
        QVector<QVariant> params;
        const QString where = last ? beyond(m_order, 1, *last, true, params) : QString();
        if (!last || !where.isEmpty())
            rows = readRows(where, params, true, false, limit);
        if (rows.size() < limit)
            rows += readRows({}, {}, false, false, limit - int(rows.size()));
        return rows;
    }
    QVector<QVariant> params{last->first()};
    QVector<QVariant> rest;
    const QString where = m_order.first() + QStringLiteral(" >= ") + mark(m_order.first()) +
                          QStringLiteral(" AND (") + beyond(m_order, 0, *last, true, rest) + u')';
    return readRows(where, params + rest, false, false, limit);
}

QVector<QVector<QVariant>> PagedRows::rowsBefore(const QVector<QVariant> *first, int limit) const
{
    QVector<QVector<QVariant>> rows;
    if (first && first->first().isNull()) {
        QVector<QVariant> params;
        const QString where = beyond(m_order, 1, *first, false, params);
        if (!where.isEmpty())
            rows = readRows(where, params, true, true, limit);
    } else {
        QString where;
        QVector<QVariant> params;
        if (first) {
            params << first->first();
            QVector<QVariant> rest;
            where = m_order.first() + QStringLiteral(" <= ") + mark(m_order.first()) +
                    QStringLiteral(" AND (") + beyond(m_order, 0, *first, false, rest) + u')';
            params += rest;
        }
        rows = readRows(where, params, false, true, limit);
        if (rows.size() < limit)
            rows += readRows({}, {}, true, true, limit - int(rows.size()));
    }
    std::reverse(rows.begin(), rows.end());
    return rows;
}

QVector<QVector<QVariant>> PagedRows::readPage(int page) const
{
    const int start = page * PageSize;
    const int size = std::min(PageSize, m_count - start);
    const auto before = m_pages.constFind(page - 1);
    if (before != m_pages.constEnd() && before->size() == PageSize) {
        const QVector<QVariant> last = keysOf(before->last());
        return rowsAfter(&last, size);
    }
    const auto after = m_pages.constFind(page + 1);
    if (after != m_pages.constEnd() && !after->isEmpty()) {
        const QVector<QVariant> first = keysOf(after->first());
        return rowsBefore(&first, size);
    }
    if (page == 0)
        return rowsAfter(nullptr, size);
    if (start + size == m_count)
        return rowsBefore(nullptr, size);
    if (m_anchorRow >= start && m_anchorRow < start + size) {
        // The rows from the typed text on, and those before it back to the page's start.
        QVector<QVector<QVariant>> rows;
        if (m_anchorRow > start) {
            rows = readRows(m_order.first() + QStringLiteral(" < ") + mark(m_order.first()), {m_anchorText},
                            false, true, m_anchorRow - start);
            if (rows.size() < m_anchorRow - start)
                rows += readRows({}, {}, true, true, m_anchorRow - start - int(rows.size()));
            std::reverse(rows.begin(), rows.end());
        }
        rows += readRows(m_order.first() + QStringLiteral(" >= ") + mark(m_order.first()), {m_anchorText},
                         false, false, size - int(rows.size()));
        return rows;
    }
    platform::db::Recordset rs =
        m_conn.query(QStringLiteral("SELECT ") + m_fields.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                         m_table + QStringLiteral(" ORDER BY ") + m_orderBy.join(QLatin1Char(',')) +
                         QStringLiteral(" LIMIT ? OFFSET ?"),
                     {PageSize, start});
    return rowsOf(rs, int(m_fields.size()));
}

const QVector<QVariant> *PagedRows::rowAt(int row) const
{
    if (row < 0 || row >= m_count)
        return nullptr;
    const int page = row / PageSize;
    auto found = m_pages.constFind(page);
    if (found == m_pages.constEnd()) {
        if (m_pages.size() >= PickPagesKept)
            m_pages.clear();
        found = m_pages.insert(page, readPage(page));
    }
    const int within = row - page * PageSize;
    // Rows deleted by another user since the count leave the last page short.
    return within < found->size() ? &found->at(within) : nullptr;
}

QString PagedRows::text(int row, const QString &field) const
{
    const int column = int(m_fields.indexOf(field));
    const QVector<QVariant> *values = rowAt(row);
    if (!values || column < 0)
        return {};
    return values->at(column).isNull() ? QString() : values->at(column).toString();
}

QVariant PagedRows::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.column() >= m_columns.size())
        return {};
    return text(index.row(), m_columns.at(index.column()).field);
}

QVariant PagedRows::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section < m_columns.size())
        return m_columns.at(section).caption;
    return {};
}

int PagedRows::firstAtOrAfter(const QString &text) const
{
    // The rows at or after the text are the last ones of the order: the count of them gives the first.
    const qint64 atOrAfter =
        m_conn
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + m_table + QStringLiteral(" WHERE ") +
                        m_order.first() + QStringLiteral(" >= ") + mark(m_order.first()),
                    {text})
            .toLongLong();
    if (atOrAfter == 0)
        return 0;
    m_anchorRow = int(m_count - atOrAfter);
    m_anchorText = text;
    // Its page read now, from the text: the grid may ask for the rows around it first, which are then
    // read from this page's keys.
    rowAt(m_anchorRow);
    return m_anchorRow;
}

ClientsPickList::ClientsPickList(int widthTwips, int heightTwips, QRect gridTwips, bool beepOnEscape)
    : PickList(widthTwips, heightTwips, gridTwips), DataGrid1(dgdGridList), m_beepOnEscape(beepOnEscape)
{
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
}

void ClientsPickList::bindPaged(PagedRows *rows)
{
    Deactivated = false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    m_paged = rows;
    DataGrid1->setModel(rows);
    for (int i = 0; i < rows->columnCount(); ++i)
        DataGrid1->setColumnWidth(i, widgets::pixelsFromTwipsX(this, rows->columns().at(i).width));
    widgets::Keep_Columns_Fitted(*DataGrid1);
    DataGrid1->setEnabled(rows->rowCount() > 0);
    showRow(0);
    if (DataGrid1->isEnabled())
        DataGrid1->setFocus(Qt::OtherFocusReason);
}

void ClientsPickList::showRow(int row)
{
    if (m_paged) {
        if (row < 0 || row >= m_paged->rowCount())
            return;
        const QModelIndex index = m_paged->index(row, 0);
        DataGrid1->setCurrentIndex(index);
        DataGrid1->scrollTo(index);
        return;
    }
    setCurrentRow(row);
}

int ClientsPickList::keyAsciiOf(const QKeyEvent *event)
{
    if (event->key() == Qt::Key_Backspace)
        return widgets::KeyBackspace;
    const QString typed = event->text();
    if (typed.size() != 1 || !typed.at(0).isPrint() || (event->modifiers() & Qt::ControlModifier))
        return 0;
    return typed.at(0).unicode();
}

void ClientsPickList::jumpPaged(int keyAscii)
{
    widgets::KeyPress &keys = widgets::KeyPress::shared();
    keys.MakeCaps(keyAscii);
    keys.CapsOnly(keyAscii);
    if (keyAscii == 0 || !m_paged || m_paged->rowCount() == 0)
        return;
    if (keyAscii == widgets::KeyBackspace) {
        showRow(0);
        return;
    }
    showRow(m_paged->firstAtOrAfter(QString(QChar(char16_t(keyAscii)))));
}

QString ClientsPickList::startText(const QString &boxText)
{
    QString text = boxText;
    text.replace(QLatin1Char('\''), QLatin1Char(' '));
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

bool ClientsPickList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DataGrid1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        if (m_beepOnEscape)
            platform::ui::Beep();
        return true;
    }
    return PickList::eventFilter(watched, event);
}

void ClientsPickList::keyPressEvent(QKeyEvent *event)
{
    // With an empty list the keys come here; Escape still leaves the picker open.
    if (event->key() == Qt::Key_Escape) {
        if (m_beepOnEscape)
            platform::ui::Beep();
        event->accept();
        return;
    }
    Form::keyPressEvent(event);
}

} // namespace clients
