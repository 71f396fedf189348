// Where updates come from and who signs them: settings of the installation, read from one file in the
// program folder that both the accounts program and the updater read.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace updater {

// programFolder() + "/TolvaneUpdate.ini": [DownloadSite] Address=<http or https address>,
// PublicKey=<the Ed25519 public key, 64 hexadecimal digits>; where that is a link (a package's, to /etc),
// the file it links to.
QString updateSettingsFile();

inline const QString kDefaultSiteAddress = QStringLiteral("https://downloads.tolvane.example");

struct UpdateSite
{
    QString address;      // without a trailing "/"
    QByteArray publicKey; // 32 bytes; empty when the setting is missing or malformed, so nothing verifies
};

UpdateSite updateSite();
// Writes both settings (installation and tests).
void saveUpdateSite(const QString &address, const QByteArray &publicKey);

// The address of a product's download folder ending in "/": "L" the accounts program's folder "Law",
// "P" the sister product's "Property".
QString downloadFolder(const UpdateSite &site, const QString &productCode);
// The folder's address with a file name appended, the name percent-encoded as it stands.
QUrl fileUrl(const QString &folder, const QString &fileName);

} // namespace updater
