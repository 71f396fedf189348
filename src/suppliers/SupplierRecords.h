// The supplier record's work on the data file, without a window: reading a supplier, adding, saving and
// deleting one, and the checks around them. Every write runs as one unit through common::DataUpdate; what
// happened comes back as a value and the window says it.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/UnitRunner.h"
#include "platform/runtime/Currency.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

namespace suppliers {

// The columns of Creditors that the record window edits. Texts are stored as typed, empty rather than Null.
struct SupplierFields
{
    QString name;
    std::array<QString, 4> address;
    QString contact, phone, fax, email, web, memo;
    QString terms; // the typed digits; empty stores 0
    QString type, vatNumber;
    bool s239 = true;
    QString defaultNominal;
    QString indFirstName, indLastName;
    std::array<QString, 4> indAddress;
    QString bank, bic, iban;

    bool operator==(const SupplierFields &) const = default;
};

struct SupplierRow
{
    QString reference;
    SupplierFields fields;
    platform::runtime::Currency balance;
    QDateTime stamp; // invalid when the row has none
};

// A supplier reference: exactly six digits or capitals A to Z.
bool isSupplierReference(const QString &text);

std::optional<SupplierRow> loadSupplier(platform::db::Connection &conn, const QString &reference);
bool supplierExists(platform::db::Connection &conn, const QString &reference);
// True when no CreditorTrans line names the supplier.
bool Allow_Delete(platform::db::Connection &conn, const QString &reference);
// Whatever the user can change counts, the default nominal account included.
bool Supplier_Changed(const SupplierFields &loaded, const SupplierFields &shown);

// Two stamps differ unless both are missing or both are set and equal.
bool supplierStampsDiffer(const QDateTime &kept, const QDateTime &stored);
// The stored TimeStamp of the row; invalid when the row or its stamp is missing.
QDateTime storedSupplierStamp(platform::db::Connection &conn, const QString &reference);

struct SupplierSave
{
    platform::db::UnitOutcome outcome = platform::db::UnitOutcome::Cancelled;
    bool rowMissing = false;       // an existing supplier's row was gone: nothing written
    bool changedMeanwhile = false; // its TimeStamp was no longer the one expected: nothing written
    QDateTime stamp;               // the TimeStamp written
};
// A new supplier with Balance 0; a reference already held gives DuplicateKey (after the save's message).
SupplierSave addSupplier(platform::db::Connection &conn, const QString &reference,
                         const SupplierFields &fields, const QDateTime &now);
// Writes only while the stored TimeStamp is still `expected` (the one loaded, or the one the user agreed to
// overwrite), compared inside the unit.
SupplierSave updateSupplier(platform::db::Connection &conn, const QString &reference,
                            const SupplierFields &fields, const QDateTime &now, const QDateTime &expected);

enum class SupplierDeletion { Deleted, HasLines, Missing, Stopped };
// Refused inside the unit when a ledger line names the supplier by then.
SupplierDeletion deleteSupplier(platform::db::Connection &conn, const QString &reference);

} // namespace suppliers
