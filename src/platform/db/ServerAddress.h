// What a server's address asks of the network, and the address as it may be shown.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform::db {

// Whether the address reaches its server over TCP and asks for less than the program's own protection
// there (TLS with channel binding, or a verified certificate): `sslmode=disable`, `allow` or `prefer`,
// or `channel_binding=disable` (or `prefer` without a verified certificate). The books and the password
// then cross the network unprotected: the office's own choice, made openly.
bool serverAddressAsksLessThanTls(const QString &address);

// The address (or a location: the address, `#` and a schema) with any password in it masked, for every
// message that shows one: the password is found by libpq's own parse, whatever it holds (`#` too).
QString shownServerAddress(const QString &address);
// Whether the address, as libpq reads it, carries a password.
bool serverAddressHasPassword(const QString &address);

// A server's certificate as it showed it: PEM, SHA-256 fingerprint (hex pairs and colons) and whether it
// is its own issuer (only such a one can be kept: libpq checks a kept certificate as a root).
struct ServerCertificate
{
    QByteArray pem;
    QString fingerprint;
    bool selfSigned = false;
};

// Whether the address's server is to be known by a certificate kept on this computer (over TCP, no root
// certificate named, no less than TLS asked) and none is kept for it yet.
bool serverCertificateToLearn(const QString &address);
// The certificate the address's server shows, fetched by a TLS handshake alone: no start-up message, no
// user name, no password. Throws DbError when none is had (08004: no TLS, 08001: not reached).
ServerCertificate fetchServerCertificate(const QString &address);
// Kept beside DataPath.Dat as the certificate the address's host and port are known by from now on, and
// the file it is kept in.
void keepServerCertificate(const QString &address, const ServerCertificate &certificate);
QString keptServerCertificateFile(const QString &address);
// The native code of an opening refused for the server's certificate: not known yet, or not the one kept.
inline constexpr const char *kServerCertificateCode = "certificate";

// The database the address names, and the start of the `.pgpass` line libpq looks for with it
// (`host:port:database:user:`, the host exactly as the address names it).
QString serverAddressDatabase(const QString &address);
QString passwordFileLineFor(const QString &address);

// The native code of an opening refused for what was planted in the practice's schema or beside `citext`.
inline constexpr const char *kPlantedObjectsCode = "planted";
// The native code of an opening refused for a schema none of whose tables is the program's.
inline constexpr const char *kOtherProgramSchemaCode = "other program";

} // namespace platform::db
