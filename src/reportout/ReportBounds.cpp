/*
 * Turns the texts of criteria boxes into range bounds and into a WHERE clause with its parameters.
 * The bound functions replace a text that cannot serve with an open bound, so a range condition
 * can be written whatever the box holds. SqlConditions gathers conditions and parameters side by
 * side: the placeholders are positional, so a call has to append its values in the order of its
 * question marks, and where() joins the conditions in the order of the calls.
 */
#include "reportout/ReportBounds.h"

#include "platform/runtime/Dates.h"

namespace reportout {

QString clientTo(const QString &text)
{
    return text.size() == 6 ? text : QStringLiteral("ZZZZZZ");
}

QString matterTo(const QString &text)
{
    return text.size() == 9 ? text : QStringLiteral("ZZZZZZZZZ");
}

QString matterKey(const QString &number)
{
    QString key = number;
    // Only a to z are changed, where toUpper() would also change accented letters: abé000001 gives
    // ABé000001.
    for (QChar &c : key)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return key;
}

QDate boxDate(const QString &text)
{
    const std::optional<QDate> d = platform::runtime::parseDate(text);
    return d ? *d : QDate();
}

QDate dateFrom(const QString &text)
{
    const QDate d = boxDate(text);
    return d.isValid() ? d : QDate(100, 1, 1);
}

QDate dateTo(const QString &text)
{
    const QDate d = boxDate(text);
    return d.isValid() ? d : QDate(9999, 12, 31);
}

namespace {

// A column named `col COLLATE NOCASE` meets its values case-blind too: a server reads both sides as lower().
QString valueFor(const QString &column)
{
    // The suffix must stand last in the name, in capitals and after one space; another spelling
    // gets the plain placeholder.
    return column.endsWith(QLatin1StringView(" COLLATE NOCASE")) ? QStringLiteral("? COLLATE NOCASE")
                                                                 : QStringLiteral("?");
}

} // namespace

SqlConditions &SqlConditions::equals(const QString &column, const QString &text)
{
    if (!text.isEmpty()) {
        conditions_ << column + QStringLiteral(" = ") + valueFor(column);
        params_.append(text);
    }
    return *this;
}

SqlConditions &SqlConditions::between(const QString &column, const platform::db::Param &from,
                                      const platform::db::Param &to)
{
    const QString value = valueFor(column);
    conditions_ << column + QStringLiteral(" >= ") + value + QStringLiteral(" AND ") + column +
                       QStringLiteral(" <= ") + value;
    // A box never typed in holds a null text, which would bind as Null and select nothing.
    const auto bound = [](const platform::db::Param &p) {
        const QVariant &v = p.value();
        return v.typeId() == QMetaType::QString && v.toString().isNull()
                   ? platform::db::Param(QStringLiteral(""))
                   : p;
    };
    params_.append(bound(from));
    params_.append(bound(to));
    return *this;
}

SqlConditions &SqlConditions::add(const QString &condition, std::initializer_list<platform::db::Param> values)
{
    conditions_ << condition;
    for (const platform::db::Param &v : values)
        params_.append(v);
    return *this;
}

QString SqlConditions::where() const
{
    // AND binds tighter than OR, so a condition with an OR must come to add() in its own brackets.
    return conditions_.isEmpty() ? QString()
                                 : QStringLiteral(" WHERE ") + conditions_.join(QStringLiteral(" AND "));
}

} // namespace reportout
