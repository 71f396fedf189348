// What a server's address is, how it is read and shown (the address's side of ServerAddress.h, and the
// readings the TLS and the connection's own bounds take from it).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace platform::db {

// An address as libpq reads it: its own parse, a service (`service=`, or PGSERVICE) expanded from the
// service file libpq would read, the host and its address from the environment where the address names
// none. `refused` says why it cannot be used (a service not found, more than one host to know by its
// certificate); empty when it can.
struct PgAddressReading
{
    QHash<QByteArray, QByteArray> named;
    QString refused;
};
PgAddressReading pgReadAddress(const QByteArray &uri);

// The keywords the URI names, as libpq's parse reads them alone (empty when it cannot).
QHash<QByteArray, QByteArray> parsedKeywords(const QByteArray &uri, bool *read = nullptr);
// A location's address (its schema's `#` left out) read as pgReadAddress reads it, and its keywords.
PgAddressReading readingOf(const QString &address);
QHash<QByteArray, QByteArray> namedOf(const QString &address);

// A keyword's comma-separated values (hosts, ports).
QList<QByteArray> listOf(const QByteArray &value);
bool overTcp(const QHash<QByteArray, QByteArray> &named);
QByteArray portOf(const QHash<QByteArray, QByteArray> &named);
// An sslmode that checks the certificate itself, and one that asks for less than TLS.
bool verifies(const QByteArray &sslmode);
bool asksLessThanTls(const QByteArray &sslmode);

// How the server's certificate is checked over TCP where the address leaves it to the program.
enum class CertificateCheck { AsAsked, RootNamed, KnownHost };
CertificateCheck certificateCheckOf(const QHash<QByteArray, QByteArray> &named);
// The one host and port a known host is kept under, or empty where the address names more than one.
QString knownHostKey(const QHash<QByteArray, QByteArray> &named);

// This side's bounds on a server that has gone away, added to the URI where it says nothing of them.
QString withClientBounds(const QString &uri, int ms);

} // namespace platform::db
