#include "updater/engine/UpdateSite.h"

#include "platform/crypto/Signature.h"
#include "platform/os/Folders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace updater {

namespace {
const QString kAddressKey = QStringLiteral("DownloadSite/Address");
const QString kKeyKey = QStringLiteral("DownloadSite/PublicKey");
} // namespace

QString updateSettingsFile()
{
    // A package keeps the setting in /etc, linked from beside the programs: the file is named as the
    // administrator edits it.
    const QString beside = platform::os::programFolder() + QStringLiteral("/TolvaneUpdate.ini");
    const QFileInfo info(beside);
    return info.isSymLink() ? QDir::cleanPath(info.symLinkTarget()) : beside;
}

UpdateSite updateSite()
{
    const QSettings settings(updateSettingsFile(), QSettings::IniFormat);
    UpdateSite site;
    site.address = settings.value(kAddressKey, kDefaultSiteAddress).toString().trimmed();
    while (site.address.endsWith(QLatin1Char('/')))
        site.address.chop(1);
    const QByteArray hex = settings.value(kKeyKey).toString().trimmed().toLatin1();
    const QByteArray key = QByteArray::fromHex(hex);
    if (key.size() == platform::crypto::kSignPublicKeyBytes && hex.size() == 2 * key.size() &&
        key.toHex() == hex.toLower())
        site.publicKey = key;
    return site;
}

void saveUpdateSite(const QString &address, const QByteArray &publicKey)
{
    QSettings settings(updateSettingsFile(), QSettings::IniFormat);
    settings.setValue(kAddressKey, address);
    settings.setValue(kKeyKey, QString::fromLatin1(publicKey.toHex()));
    settings.sync();
}

QString downloadFolder(const UpdateSite &site, const QString &productCode)
{
    return site.address +
           (productCode == QLatin1String("P") ? QStringLiteral("/Property/") : QStringLiteral("/Law/"));
}

QUrl fileUrl(const QString &folder, const QString &fileName)
{
    // Encoded by hand so that a name's "?", "#" or line break stays part of the path.
    return QUrl(folder + QString::fromLatin1(QUrl::toPercentEncoding(fileName)), QUrl::StrictMode);
}

} // namespace updater
