// The signed manifest of a release, one in each product's download folder beside its files, signed as
// "<name>.sig": which product, which version, and every file's name with its SHA-256. A signature of
// the manifest binds each file to its name and to its release, which a signature of the file alone
// cannot. Lines end with LF:
//   Product: Law
//   Version: 11.6.4
//   <64 hexadecimal digits>  <file name exactly as it stands, to the end of the line>
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace updater {

inline const QString kManifestName = QStringLiteral("Manifest.txt");

struct Manifest
{
    QString product;                    // the download folder's name: "Law" or "Property"
    int version = 0;                    // the version code (11.6.4 gives 1164)
    QHash<QString, QByteArray> digests; // file name -> 32-byte SHA-256

    std::optional<QByteArray> digestOf(const QString &fileName) const;
};

// None unless every line is as above, the version fits 16 bits and no name comes twice.
std::optional<Manifest> readManifest(const QByteArray &bytes);

// "Law" for "L", "Property" for "P".
QString productFolderName(const QString &productCode);

} // namespace updater
