// A published file together with its detached signature "<name>.sig" beside it on the site.
#pragma once

#include "updater/engine/UpdateSite.h"

#include <QByteArray>
#include <QString>

namespace updater {

enum class Fetched {
    Verified,    // the bytes are the maker's
    NotFetched,  // the file or its signature could not be fetched
    BadSignature // fetched, but not signed by the installation's key: never write or start it
};

struct SignedFile
{
    Fetched outcome = Fetched::NotFetched;
    QByteArray bytes;     // the file as received (also when it failed its check, for nothing but tests)
    QByteArray signature; // as received
    bool ok() const { return outcome == Fetched::Verified; }
};

inline const QString kSignatureSuffix = QStringLiteral(".sig");

SignedFile fetchSigned(const UpdateSite &site, const QString &folder, const QString &fileName);

// Whether `bytes` carry the signature `signature` under the site's key.
bool signedByMaker(const UpdateSite &site, const QByteArray &bytes, const QByteArray &signature);

} // namespace updater
