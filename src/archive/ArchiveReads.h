// What the archive windows read of the archive file (TArchive.db), without a window: the connection each
// window opens for itself, the mark that says whether the file changed since it was last read, and one
// archived matter's office and client lines (with their running balances), time lines and undertakings.
#pragma once

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

namespace archive {

using platform::runtime::Currency;

// Opens the archive file of the data folder on `archive`, a connection of the calling window's own.
// Throws DbError (the file missing or unusable).
void Open_Archive_Connection(platform::db::Connection &archive);

// A value that changes whenever another connection has changed the archived clients since the last call.
QString archiveVersion(platform::db::Connection &archive);

struct ArchivedLine
{
    QDate date;
    qint64 number = 0;
    QString reference, details, type, side;
    Currency net, vat;
    // Where the line's amount stands; none for a memo line or a line of no side.
    std::optional<Currency> officeDebit, officeCredit, clientDebit, clientCredit;
    // The running balances after the line: office debits less credits, client credits less debits.
    Currency office, client;
};

// The matter's office and client lines in date and transaction order, with the balances run from zero; a
// memo line ("MM") moves nothing.
QVector<ArchivedLine> archivedLines(platform::db::Connection &archive, const QString &matter);

struct ArchivedTimeLine
{
    QDate date;
    qint64 number = 0;
    QString reference, details, type, side;
    qint64 units = 0;
    Currency net;
};
QVector<ArchivedTimeLine> archivedTime(platform::db::Connection &archive, const QString &matter);

struct ArchivedUndertaking
{
    QDate given, discharged;
    QString details, givenReceived, type;
};
QVector<ArchivedUndertaking> archivedUndertakings(platform::db::Connection &archive, const QString &matter);

// The lines as `archivedLines` reads them (Date, Number, Reference, Details, Type, Net, Vat, DebitCredit),
// with their amounts placed and the balances run: what the record window and the printed listing share.
void runBalances(QVector<ArchivedLine> &lines);

} // namespace archive
