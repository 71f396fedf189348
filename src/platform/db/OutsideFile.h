// A database file that came from outside (a download), read without trusting it: opened read-only and
// unchanged, its schema allowed to hold nothing but tables and indexes (a view or a trigger could run
// anything when read), and one plain column of one table read under a time bound.
#pragma once

#include <QString>
#include <QVariant>

#include <chrono>

namespace platform::db {

struct OutsideValue
{
    enum class Outcome {
        Read,   // `value` is the column of the first row (Null as a null QVariant of a whole number)
        NoRow,  // the table is empty
        Refused // no database, not the table or column asked for, a schema holding anything else, or too slow
    };
    Outcome outcome = Outcome::Refused;
    QVariant value;
    QString why; // for a refusal
};

// `table` and `column` are names of our own (letters, digits and "_"), never outside text.
OutsideValue readFirstValue(const QString &filePath, const QString &table, const QString &column,
                            std::chrono::milliseconds bound = std::chrono::milliseconds(2000));

// The other way: a database file the program made to go outside on its own (a release's Version.dat), closed,
// put in the rollback journal, so that it is one file with no journal beside it wherever it is read. Throws
// DbError.
void leaveAsOneFile(const QString &filePath);

} // namespace platform::db
