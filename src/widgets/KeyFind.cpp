#include "widgets/KeyFind.h"

#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QRegularExpression>

#include <algorithm>

namespace widgets {

using platform::db::Recordset;
using platform::runtime::InvalidProcedureCall;

namespace {

char foldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

QByteArray folded(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    for (char &c : bytes)
        c = foldAscii(c);
    return bytes;
}

bool beginsWithNoCase(const QString &text, const QString &prefix)
{
    return folded(text).startsWith(folded(prefix));
}

// A column of the rows, as the rows spell it: the only names that ever reach a statement.
QString columnOf(const Recordset &rows, const QString &name)
{
    const int index = rows.columnIndex(name);
    if (index < 0)
        throw InvalidProcedureCall();
    return rows.columns().at(index);
}

QString quotedName(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// A list's column in ORDER BY: one of text case-blind, as a file orders it, which a server reads through
// lower() (its codes and references are plain text there); a number as it is.
QString orderKey(const Recordset &list, const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    Recordset rows = list;
    const int column = rows.columnIndex(name);
    for (rows.moveFirst(); column >= 0 && !rows.eof(); rows.moveNext()) {
        const QVariant value = rows.value(column);
        if (value.isNull())
            continue;
        if (value.typeId() == QMetaType::QString && plain.match(name).hasMatch())
            return name + QStringLiteral(" COLLATE NOCASE");
        break;
    }
    return quotedName(name);
}

// The list's query with the WHERE or AND that would have led into the narrowing taken off.
QString withoutTrailingJoin(const QString &query)
{
    static const QRegularExpression trailing(QStringLiteral("(^|\\s)(WHERE|AND)\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString text = query;
    const QRegularExpressionMatch m = trailing.match(text);
    if (m.hasMatch())
        text.truncate(m.capturedStart(2));
    return text.trimmed();
}

// "Number >= " gives the column Number of the rows.
QString jumpColumn(const Recordset &rows, const QString &criterionStart)
{
    static const QRegularExpression shape(
        QStringLiteral("^\\s*[\\[\"]?([A-Za-z_][A-Za-z0-9_]*)[\\]\"]?\\s*>=\\s*$"));
    const QRegularExpressionMatch m = shape.match(criterionStart);
    if (!m.hasMatch())
        throw InvalidProcedureCall();
    return columnOf(rows, m.captured(1));
}

} // namespace

int compareNoCase(const QString &a, const QString &b)
{
    const QByteArray x = folded(a);
    const QByteArray y = folded(b);
    const qsizetype n = std::min(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) {
        const auto cx = static_cast<unsigned char>(x[i]);
        const auto cy = static_cast<unsigned char>(y[i]);
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

Recordset ListQuery::run() const
{
    if (!connection)
        throw InvalidProcedureCall();
    Recordset all = connection->query(commandText, params);
    if (prefix.isEmpty())
        return all;
    const int column = all.columnIndex(prefixColumn);
    if (column < 0)
        throw InvalidProcedureCall();
    const int width = int(all.columns().size());
    QVector<QVector<QVariant>> kept;
    for (all.moveFirst(); !all.eof(); all.moveNext()) {
        // As LIKE does, a Null begins with nothing.
        if (all.value(column).isNull())
            continue;
        const QString shown = shownText ? shownText(all, column) : all.value(column).toString();
        if (!beginsWithNoCase(shown, prefix))
            continue;
        QVector<QVariant> row(width);
        for (int i = 0; i < width; ++i)
            row[i] = all.value(i);
        kept.append(std::move(row));
    }
    return Recordset(all.columns(), std::move(kept));
}

bool KeyFind::takeKey(int &KeyAscii)
{
    m_keyFilter.MakeCaps(KeyAscii);
    m_keyFilter.CapsOnly(KeyAscii);
    // Backspace passes the capitals filter but is nothing to search for: the list stays as it is.
    if (KeyAscii == KeyBackspace)
        KeyAscii = 0;
    return KeyAscii != 0;
}

void KeyFind::JumpList(QString &strSearch, int &KeyAscii)
{
    if (!takeKey(KeyAscii))
        return;
    if (!rstSearchSet)
        throw InvalidProcedureCall();
    Recordset &rows = *rstSearchSet;
    const QString typed = QString(QChar(char16_t(KeyAscii)));
    m_lastSearch = typed;
    // An empty list has nothing to move to and may not even know its columns.
    const int column = rows.recordCount() == 0 ? -1 : rows.columnIndex(jumpColumn(rows, strSearch));
    strSearch += QLatin1Char('\'') + typed + QLatin1Char('\'');
    if (column < 0)
        return;

    rows.moveFirst();
    while (!rows.eof()) {
        const QVariant value = rows.value(column);
        if (!value.isNull() && compareNoCase(value.toString(), typed) >= 0)
            break;
        rows.moveNext();
    }
    if (rows.eof())
        rows.moveFirst();

    if (!dgdGridList || !dgdGridList->model())
        return;
    QAbstractItemModel *model = dgdGridList->model();
    if (rows.position() >= model->rowCount())
        return;
    const QModelIndex index =
        model->index(rows.position(), std::max(0, dgdGridList->currentIndex().column()));
    dgdGridList->setCurrentIndex(index);
    dgdGridList->scrollTo(index);
}

void KeyFind::NarrowList(const QString &strSearch, const QString &strField, int &KeyAscii,
                         const QString &strSecondSort, const QString &FromParam, const QVariant &ToParam)
{
    if (!takeKey(KeyAscii))
        return;
    if (!rstSearchSet || !cmdQueryCmd)
        throw InvalidProcedureCall();
    const QString field = columnOf(*rstSearchSet, strField);
    const QString typed = QString(QChar(char16_t(KeyAscii)));
    m_lastSearch = typed + QLatin1Char('%');

    ListQuery query = *cmdQueryCmd;
    query.commandText =
        withoutTrailingJoin(strSearch) + QStringLiteral(" ORDER BY ") + orderKey(*rstSearchSet, field);
    // Nulls first, as the data files sort them (a server sorts them last).
    if (!strSecondSort.isEmpty())
        query.commandText += QStringLiteral(", ") +
                             orderKey(*rstSearchSet, columnOf(*rstSearchSet, strSecondSort)) +
                             QStringLiteral(" NULLS FIRST");
    if (!keyColumn.isEmpty())
        query.commandText +=
            QStringLiteral(", ") + orderKey(*rstSearchSet, columnOf(*rstSearchSet, keyColumn));
    query.prefixColumn = field;
    query.prefix = typed;
    if (!FromParam.isEmpty()) {
        platform::db::Params values;
        values.append(FromParam);
        values.append(ToParam);
        for (int i = 2; i < query.params.size(); ++i)
            values.append(query.params.at(i));
        query.params = values;
    }

    // A failed query leaves the list and its query as they were.
    Recordset narrowed = query.run();
    *cmdQueryCmd = std::move(query);
    *rstSearchSet = std::move(narrowed);
    if (rowsChanged)
        rowsChanged();
}

} // namespace widgets
