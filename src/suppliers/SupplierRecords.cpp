/*
 * Keeps the rows of Creditors: reads one into a SupplierRow, and adds, updates or deletes it
 * inside a unit run by runSupplierUnit. The writers turn the fields into positional values through
 * Save_Supplier_Fields, so the column list, the value order and the SQL must stay in step. Checks
 * that a write depends on (row still there, stamp unchanged, no ledger lines) run in the same
 * unit, just before it. The TimeStamp links a load to a later save: the caller passes back the one
 * it read, and a successful save returns the one it wrote. References match without regard to
 * case.
 */
#include "suppliers/SupplierRecords.h"

#include "common/DataErrors.h"
#include "platform/db/ChangeNotices.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/TransactionGuard.h"
#include "platform/db/Values.h"

namespace suppliers {

using namespace platform::db::units;

namespace {

// 25 columns in a fixed order. addSupplier pairs them with the values by position and
// updateSupplier repeats the order in its SET list, so a column added or moved here must also
// change in Save_Supplier_Fields, in both statements and in loadSupplier.
const QString kSupplierColumns = QStringLiteral(
    "Name, Address1, Address2, Address3, Address4, Contact, Phone, Fax, Email, Web, Memo, Terms, Type, "
    "VatNumber, S239, DefaultNominal, IndFirstName, IndLastName, IndAddress1, IndAddress2, IndAddress3, "
    "IndAddress4, Bank, BIC, IBAN");

// An empty box is stored as empty text, never Null.
QString stored(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// Gives 25 values in the order of kSupplierColumns: eleven texts from Name to Memo, then Terms,
// Type, VatNumber and S239, then ten texts from DefaultNominal to IBAN.
Params Save_Supplier_Fields(const SupplierFields &f)
{
    bool digits = false;
    // Text that is not a whole number, or is too large for an int, leaves digits false and is
    // stored as 0: " 30 " gives 30, "30 days" gives 0.
    const int terms = f.terms.trimmed().toInt(&digits);
    Params values;
    for (const QString *text : {&f.name, &f.address[0], &f.address[1], &f.address[2], &f.address[3],
                                &f.contact, &f.phone, &f.fax, &f.email, &f.web, &f.memo})
        values.append(stored(*text));
    values.append(digits ? terms : 0);
    values.append(stored(f.type));
    values.append(stored(f.vatNumber));
    values.append(f.s239);
    for (const QString *text :
         {&f.defaultNominal, &f.indFirstName, &f.indLastName, &f.indAddress[0], &f.indAddress[1],
          &f.indAddress[2], &f.indAddress[3], &f.bank, &f.bic, &f.iban})
        values.append(stored(*text));
    return values;
}

// Add, update and delete all write through here. Only addSupplier passes a duplicate key message,
// because its insert can meet a reference already held.
UnitOutcome runSupplierUnit(Connection &conn, const platform::db::UnitRunner::Body &body,
                            const QString &duplicateKeyMessage = {})
{
    return common::DataUpdate(conn, common::recordLockedQuestion(), duplicateKeyMessage).run(body);
}

} // namespace

bool isSupplierReference(const QString &text)
{
    if (text.size() != 6)
        return false;
    // Compares against the ASCII ranges, so small and accented letters fail: "ABC001" passes,
    // "abc001" does not.
    for (const QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            return false;
    return true;
}

// row.reference takes the spelling stored in the row, which may differ in case from the one asked
// for. No row gives nullopt.
std::optional<SupplierRow> loadSupplier(Connection &conn, const QString &reference)
{
    auto rs = conn.query(
        QStringLiteral("SELECT Reference, ") + kSupplierColumns +
            QStringLiteral(
                ", Balance, TimeStamp FROM Creditors WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
        {reference});
    if (rs.eof())
        return std::nullopt;
    SupplierRow row;
    row.reference = rs.text(QStringLiteral("Reference"));
    SupplierFields &f = row.fields;
    f.name = rs.text(QStringLiteral("Name"));
    for (int i = 0; i < 4; ++i) {
        f.address[size_t(i)] = rs.text(QStringLiteral("Address%1").arg(i + 1));
        f.indAddress[size_t(i)] = rs.text(QStringLiteral("IndAddress%1").arg(i + 1));
    }
    f.contact = rs.text(QStringLiteral("Contact"));
    f.phone = rs.text(QStringLiteral("Phone"));
    f.fax = rs.text(QStringLiteral("Fax"));
    f.email = rs.text(QStringLiteral("Email"));
    f.web = rs.text(QStringLiteral("Web"));
    f.memo = rs.text(QStringLiteral("Memo"));
    // A Null Terms becomes empty text, kept apart from a stored 0, which shows as "0". Saving that
    // empty text then stores 0.
    f.terms =
        rs.isNull(QStringLiteral("Terms")) ? QString() : QString::number(rs.integer(QStringLiteral("Terms")));
    f.type = rs.text(QStringLiteral("Type"));
    f.vatNumber = rs.text(QStringLiteral("VatNumber"));
    f.s239 = rs.integer(QStringLiteral("S239")) != 0;
    f.defaultNominal = rs.text(QStringLiteral("DefaultNominal"));
    f.indFirstName = rs.text(QStringLiteral("IndFirstName"));
    f.indLastName = rs.text(QStringLiteral("IndLastName"));
    f.bank = rs.text(QStringLiteral("Bank"));
    f.bic = rs.text(QStringLiteral("BIC"));
    f.iban = rs.text(QStringLiteral("IBAN"));
    row.balance = rs.currency(QStringLiteral("Balance"));
    if (!rs.isNull(QStringLiteral("TimeStamp")))
        row.stamp = rs.dateTime(QStringLiteral("TimeStamp"));
    return row;
}

bool supplierExists(Connection &conn, const QString &reference)
{
    return !conn.query(
                    QStringLiteral(
                        "SELECT Reference FROM Creditors WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
                    {reference})
                .eof();
}

// One line is enough to refuse, whatever its amount or date. deleteSupplier asks again inside its
// unit, so an earlier yes from here is not final.
bool Allow_Delete(Connection &conn, const QString &reference)
{
    return conn.scalar(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM CreditorTrans WHERE "
                                      "CreditorRef COLLATE NOCASE = ? COLLATE NOCASE) "
                                      "THEN 1 ELSE 0 END"),
                       {reference})
               .toInt() == 0;
}

// Compares the texts as typed, so terms "030" against "30" count as a change, while a null and an
// empty QString are equal.
bool Supplier_Changed(const SupplierFields &loaded, const SupplierFields &shown)
{
    return !(loaded == shown);
}

// A stamp on one side alone is a difference: a row loaded without one and since saved with one has
// changed.
bool supplierStampsDiffer(const QDateTime &kept, const QDateTime &stored)
{
    if (!kept.isValid() && !stored.isValid())
        return false;
    return kept != stored;
}

// A missing row and a missing stamp give the same invalid value, so updateSupplier asks
// supplierExists first to tell them apart.
QDateTime storedSupplierStamp(Connection &conn, const QString &reference)
{
    auto rs = conn.query(
        QStringLiteral("SELECT TimeStamp FROM Creditors WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
        {reference});
    if (rs.eof() || rs.isNull(QStringLiteral("TimeStamp")))
        return {};
    return rs.dateTime(QStringLiteral("TimeStamp"));
}

SupplierSave addSupplier(Connection &conn, const QString &reference, const SupplierFields &fields,
                         const QDateTime &now)
{
    SupplierSave result;
    Params values = Save_Supplier_Fields(fields);
    // TimeStamp and Reference follow the 25 field values, matching the 27 placeholders of the
    // INSERT; Balance is the literal 0.
    values.append(now);
    values.append(reference);
    result.outcome = runSupplierUnit(
        conn,
        [&](TransactionGuard &unit) {
            unit.connection().execute(
                QStringLiteral("INSERT INTO Creditors (") + kSupplierColumns +
                    QStringLiteral(", TimeStamp, Reference, Balance) VALUES (?, ?, ?, ?, "
                                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                   "?, ?, ?, ?, ?, ?, 0)"),
                values);
            platform::db::noteChange(unit.connection(), platform::db::ChangeKind::Supplier, reference);
        },
        QStringLiteral("Reference for this supplier is already in use.  Record will not be updated."));
    if (result.outcome == UnitOutcome::Committed)
        result.stamp = now;
    return result;
}

// The checks end the unit early without an error, so the outcome can be Committed with nothing
// written. A caller must read rowMissing and changedMeanwhile as well.
SupplierSave updateSupplier(Connection &conn, const QString &reference, const SupplierFields &fields,
                            const QDateTime &now, const QDateTime &expected)
{
    SupplierSave result;
    Params values = Save_Supplier_Fields(fields);
    values.append(now);
    values.append(reference);
    result.outcome = runSupplierUnit(conn, [&](TransactionGuard &unit) {
        Connection &c = unit.connection();
        platform::db::noteChange(c, platform::db::ChangeKind::Supplier, reference);
        // Both flags are assigned afresh whenever the body runs, so a repeated run cannot keep an
        // earlier answer.
        result.rowMissing = !supplierExists(c, reference);
        result.changedMeanwhile =
            !result.rowMissing && supplierStampsDiffer(expected, storedSupplierStamp(c, reference));
        if (result.rowMissing || result.changedMeanwhile)
            return;
        c.execute(
            QStringLiteral("UPDATE Creditors SET Name = ?, Address1 = ?, Address2 = ?, Address3 = ?, "
                           "Address4 = ?, Contact = ?, Phone = ?, Fax = ?, Email = ?, Web = ?, Memo = ?, "
                           "Terms = ?, Type = ?, VatNumber = ?, S239 = ?, DefaultNominal = ?, "
                           "IndFirstName = ?, IndLastName = ?, IndAddress1 = ?, IndAddress2 = ?, "
                           "IndAddress3 = ?, IndAddress4 = ?, Bank = ?, BIC = ?, IBAN = ?, TimeStamp = ? "
                           "WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
            values);
    });
    // A stamp is returned only for a row really written; the caller can pass it as `expected` in
    // the next save.
    if (result.outcome == UnitOutcome::Committed && !result.rowMissing && !result.changedMeanwhile)
        result.stamp = now;
    return result;
}

SupplierDeletion deleteSupplier(Connection &conn, const QString &reference)
{
    // Stays Stopped unless the body reaches an answer.
    SupplierDeletion result = SupplierDeletion::Stopped;
    const UnitOutcome outcome = runSupplierUnit(conn, [&](TransactionGuard &unit) {
        Connection &c = unit.connection();
        platform::db::noteChange(c, platform::db::ChangeKind::Supplier, reference);
        if (!Allow_Delete(c, reference)) {
            result = SupplierDeletion::HasLines;
            return;
        }
        result = c.execute(QStringLiteral(
                               "DELETE FROM Creditors WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
                           {reference}) == 0
                     ? SupplierDeletion::Missing
                     : SupplierDeletion::Deleted;
    });
    // The body sets Deleted before the unit commits, so a unit that ends otherwise must take it
    // back. HasLines and Missing stand, as nothing was deleted in either case.
    if (outcome != UnitOutcome::Committed && result == SupplierDeletion::Deleted)
        result = SupplierDeletion::Stopped;
    return result;
}

} // namespace suppliers
