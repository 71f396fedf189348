/*
 * Turns versions into integers that can be compared, and integers back into dotted text. The
 * published code is read from the first row of a database, less an offset, and the lowest platform
 * version from a text holding one number. Input that cannot be read gives no value, which callers
 * must keep apart from the valid code 0.
 */
#include "updater/engine/VersionCheck.h"

#include "platform/db/OutsideFile.h"

#include <QRegularExpression>
#include <QStringList>

#include <limits>

namespace updater {

int versionCode(int major, int minor, int revision)
{
    return (QString::number(major) + QString::number(minor) + QString::number(revision)).toInt();
}

QString runningVersion()
{
    return QStringLiteral(TOLVANE_VERSION);
}

int runningVersionCode()
{
    // value() gives an empty string for a missing part, which counts as 0.
    const QStringList parts = runningVersion().split(QLatin1Char('.'));
    return versionCode(parts.value(0).toInt(), parts.value(1).toInt(), parts.value(2).toInt());
}

QString versionText(int code)
{
    const QString d = QString::number(code);
    const QChar dot = QLatin1Char('.');
    if (d.size() == 4)
        return d.left(2) + dot + d.mid(2, 1) + dot + d.mid(3, 1);
    if (d.size() > 4)
        return d.left(3) + dot + d.mid(3, 1) + dot + d.right(1);
    // Shorter codes come from single-digit versions such as 1.0.0; the rule for longer ones would garble
    // them ("100..0").
    QStringList digits;
    for (QChar c : d)
        digits << QString(c);
    return digits.join(dot);
}

std::optional<int> publishedVersionCode(const QString &updateFilePath, QString *why)
{
    using platform::db::OutsideValue;
    const OutsideValue read = platform::db::readFirstValue(updateFilePath, QStringLiteral("MainParam"),
                                                           QStringLiteral("CliParameter"));
    if (read.outcome == OutsideValue::Outcome::NoRow)
        return 0;
    if (read.outcome == OutsideValue::Outcome::Refused) {
        if (why)
            *why = read.why;
        return std::nullopt;
    }
    bool ok = false;
    // A stored 6634 gives 1163. A null value converts to 0 and is let through as -5471, below any
    // real version; text that is no number is refused.
    const qlonglong code = read.value.toLongLong(&ok) - kVersionOffset;
    if ((!ok && !read.value.isNull()) || code < std::numeric_limits<qint16>::min() ||
        code > std::numeric_limits<qint16>::max()) {
        if (why)
            *why = QStringLiteral("holds no version code");
        return std::nullopt;
    }
    return static_cast<int>(code);
}

std::optional<int> minimumPlatformVersion(const QString &text)
{
    // At most nine digits, so the conversion below cannot overflow an int.
    static const QRegularExpression whole(QStringLiteral("^\\s*(\\d{1,9})\\s*$"));
    const QRegularExpressionMatch m = whole.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}

} // namespace updater
