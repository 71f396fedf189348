// A statement's values as the server takes them and a result's rows as the program reads them.
#pragma once

#include "platform/db/Engine.h"

#include <QByteArray>
#include <libpq-fe.h>
#include <memory>
#include <vector>

namespace platform::db {

// The server's type numbers (pg_type.oid) the program binds and reads.
enum : Oid {
    kPgBool = 16,
    kPgBytea = 17,
    kPgInt8 = 20,
    kPgInt2 = 21,
    kPgInt4 = 23,
    kPgText = 25,
    kPgOid = 26,
    kPgFloat4 = 700,
    kPgFloat8 = 701,
    kPgNumeric = 1700,
};

using PgResult = std::unique_ptr<PGresult, void (*)(PGresult *)>;

inline PgResult adoptResult(PGresult *r)
{
    return PgResult(r, &PQclear);
}

// Whether a result is an answer the statement gave (no error, no loss).
inline bool pgAnswered(const PGresult *r)
{
    const ExecStatusType status = PQresultStatus(r);
    return r && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK);
}

// The values of one statement as the server takes them: each with its type, in text but for bytes.
struct BoundValues
{
    std::vector<Oid> types;
    std::vector<QByteArray> data;
    std::vector<const char *> values;
    std::vector<int> lengths;
    std::vector<int> formats;

    // `textType`: what a text (or a date, kept as text) is bound as: the database's case-blind text where
    // it has one, so a value compared with a case-blind column is compared as SQLite's NOCASE compares.
    BoundValues(const Params &params, Oid textType);
};

// One row of a result in the server's text form.
class PgRow final : public RowSource
{
public:
    PgRow(const PGresult *result, int row) : r_(result), row_(row) {}

    int columns() const override { return PQnfields(r_); }
    bool isNull(int column) const override { return PQgetisnull(r_, row_, column) != 0; }
    qint64 integer(int column) const override;
    QString text(int column) const override;
    void textInto(int column, QString &to) const override;
    platform::runtime::Currency currency(int column) const override;
    QDate date(int column) const override;
    QVariant value(int column) const override;

private:
    const char *raw(int column) const { return PQgetvalue(r_, row_, column); }

    const PGresult *r_;
    int row_;
};

} // namespace platform::db
