// The TLS a connection to a server asks libpq for, after what its address says.
#pragma once

#include "platform/db/postgres/PgAddress.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <utility>
#include <vector>

typedef struct pg_conn PGconn;

namespace platform::db {

// Over TCP, where the address names none: `channel_binding=require`, and the server's certificate
// checked — `verify-full` against the root certificate the address names, else `verify-ca` against the
// certificate kept on this computer when the manager accepted it (the server is known as a known host).
// An address that asks for less, or for a verified certificate itself, is taken at its word. Nothing for a
// Unix socket.
std::vector<std::pair<QByteArray, QByteArray>> pgTlsKeywords(const QByteArray &uri);

// A connection's keywords and values (ending in null) with the TLS keywords after them.
class PgTlsParams
{
public:
    PgTlsParams(const QByteArray &uri, const char *const *keywords, const char *const *values);
    const char *const *keywords() const { return keywords_.data(); }
    const char *const *values() const { return values_.data(); }

    // Throws, before anything is sent, where the address cannot be used as read, or its server is to be
    // known by a certificate this computer does not keep yet (its fingerprint fetched to be named).
    void refuseUnsent(const QString &shown) const;
    // After libpq refused the TLS: throws where the server showed a certificate other than the one kept,
    // naming both.
    void refuseChangedCertificate(const QString &shown) const;
    // After connecting, before any statement: what differs from the address's reading (TLS not in use,
    // another host or port reached); empty when nothing does.
    QString unlikeReached(PGconn *conn) const;

private:
    PgAddressReading reading_;
    QString keptCertificate_; // the file `sslrootcert` names, for a known host
    std::vector<std::pair<QByteArray, QByteArray>> added_;
    std::vector<const char *> keywords_;
    std::vector<const char *> values_;
};

} // namespace platform::db
