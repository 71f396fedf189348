/*
 * Parses a release manifest strictly: one bad line rejects the whole of it, so a caller gets a
 * complete manifest or none. It does not check the signature.
 */
#include "updater/engine/Manifest.h"

#include "platform/crypto/Hash.h"
#include "updater/engine/VersionCheck.h"

#include <QList>
#include <QRegularExpression>

#include <limits>

namespace updater {

// Names match exactly, case included; an unlisted name gives none.
std::optional<QByteArray> Manifest::digestOf(const QString &fileName) const
{
    const auto it = digests.constFind(fileName);
    if (it == digests.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<Manifest> readManifest(const QByteArray &bytes)
{
    // The closing LF leaves an empty last piece after the split, which is dropped.
    if (!bytes.endsWith('\n'))
        return std::nullopt;
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();
    if (lines.size() < 2 || !lines[0].startsWith("Product: ") || !lines[1].startsWith("Version: "))
        return std::nullopt;

    Manifest manifest;
    manifest.product = QString::fromUtf8(lines[0].mid(9));
    static const QRegularExpression dotted(QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"));
    const QRegularExpressionMatch v = dotted.match(QString::fromLatin1(lines[1].mid(9)));
    if (!v.hasMatch() || manifest.product.isEmpty())
        return std::nullopt;
    // Compared while still wide, before narrowing to int.
    const qlonglong code = versionCode(v.captured(1).toInt(), v.captured(2).toInt(), v.captured(3).toInt());
    if (code > std::numeric_limits<qint16>::max())
        return std::nullopt;
    manifest.version = static_cast<int>(code);

    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        // 64 digits, two spaces and at least one character of name make 67.
        if (line.size() < 67 || line.mid(64, 2) != "  ")
            return std::nullopt;
        const QByteArray hex = line.left(64);
        // fromHex skips characters that are not hexadecimal, so turning the digest back into text
        // is what catches them.
        const QByteArray digest = QByteArray::fromHex(hex);
        if (digest.size() != platform::crypto::kSha256Bytes || digest.toHex() != hex.toLower())
            return std::nullopt;
        const QString name = QString::fromUtf8(line.mid(66));
        // Inserting again would silently replace the first digest.
        if (manifest.digests.contains(name))
            return std::nullopt;
        manifest.digests.insert(name, digest);
    }
    return manifest;
}

// Any code other than "P" gives "Law", an empty one included.
QString productFolderName(const QString &productCode)
{
    return productCode == QLatin1String("P") ? QStringLiteral("Property") : QStringLiteral("Law");
}

} // namespace updater
