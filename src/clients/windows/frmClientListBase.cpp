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
    for (const QString &column : std::as_const(m_order))
        m_orderBy << column + QStringLiteral(" NULLS FIRST");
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

const QVector<QVariant> *PagedRows::rowAt(int row) const
{
    if (row < 0 || row >= m_count)
        return nullptr;
    const int page = row / PageSize;
    auto found = m_pages.constFind(page);
    if (found == m_pages.constEnd()) {
        if (m_pages.size() >= PickPagesKept)
            m_pages.clear();
        platform::db::Recordset rs =
            m_conn.query(QStringLiteral("SELECT ") + m_fields.join(QLatin1Char(',')) +
                             QStringLiteral(" FROM ") + m_table + QStringLiteral(" ORDER BY ") +
                             m_orderBy.join(QLatin1Char(',')) + QStringLiteral(" LIMIT ? OFFSET ?"),
                         {PageSize, page * PageSize});
        QVector<QVector<QVariant>> rows;
        rows.reserve(rs.recordCount());
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QVector<QVariant> values(m_fields.size());
            for (int i = 0; i < m_fields.size(); ++i)
                values[i] = rs.value(i);
            rows.append(std::move(values));
        }
        found = m_pages.insert(page, std::move(rows));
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
                        m_order.first() + QStringLiteral(" >= ?"),
                    {text})
            .toLongLong();
    return atOrAfter == 0 ? 0 : int(m_count - atOrAfter);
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
