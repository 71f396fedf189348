// The TLS a connection to a server asks libpq for, after what its address says.
#pragma once

#include <QByteArray>
#include <utility>
#include <vector>

namespace platform::db {

// Over TCP, where the address names none: `sslmode=require` and `channel_binding=require` (the latter
// too where it asks for `sslmode=require` alone), so the password leaves only inside TLS and only to a server
// that knew it (SCRAM cannot be answered by a stand-in). Nothing for a Unix socket.
std::vector<std::pair<QByteArray, QByteArray>> pgTlsKeywords(const QByteArray &uri);

// A connection's keywords and values (ending in null) with the TLS keywords after them.
class PgTlsParams
{
public:
    PgTlsParams(const QByteArray &uri, const char *const *keywords, const char *const *values);
    const char *const *keywords() const { return keywords_.data(); }
    const char *const *values() const { return values_.data(); }

private:
    std::vector<std::pair<QByteArray, QByteArray>> added_;
    std::vector<const char *> keywords_;
    std::vector<const char *> values_;
};

} // namespace platform::db
