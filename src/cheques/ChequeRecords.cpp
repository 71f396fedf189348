/*
 * Keeps the cheque marks, the cheque settings and the cheque requests in the database. Every write
 * runs inside common::runRecordUnit, and those that touch cheques or requests also note the
 * account or matter concerned within the same unit. Conditions such as still unprinted or still
 * unprocessed sit in the SQL itself, and the count of changed rows tells whether they held. For
 * requests, whyUnchanged looks up the reason only after a change has matched nothing.
 */
#include "cheques/ChequeRecords.h"

#include "common/DataErrors.h"
#include "platform/db/ChangeNotices.h"
#include "platform/db/Database.h"
#include "platform/db/Values.h"

namespace cheques {

using namespace platform::db::units;

namespace {

// A null setting counts as 0, which means no offset or a switch that is off.
int intOf(const QVariant &v)
{
    return v.isNull() ? 0 : v.toInt();
}

// A cheque's marks are shown with its bank account's cheques.
void noteChequeAccount(Connection &conn, qint64 idNumber)
{
    platform::db::noteChange(
        conn, platform::db::ChangeKind::Account,
        conn.scalar(QStringLiteral("SELECT Account FROM Cheques WHERE IDNumber = ?"), {idNumber}).toString());
}

// A request is shown with its matter's.
void noteRequestMatter(Connection &conn, qint64 ident)
{
    // The matter is read from the request's own row, so a delete has to call this while the row
    // still exists.
    platform::db::noteChange(
        conn, platform::db::ChangeKind::Matter,
        conn.scalar(QStringLiteral("SELECT CR_Account FROM ChequeRequest WHERE CR_Ident = ?"), {ident})
            .toString());
}

} // namespace

// Test and mark are one UPDATE, so two runs can't both win the same cheque: the second finds
// Printed already 1 and changes no row.
bool Claim_Cheque(Connection &conn, qint64 idNumber)
{
    int claimed = 0;
    const UnitOutcome outcome = common::runRecordUnit(conn, [&](TransactionGuard &) {
        claimed = conn.execute(
            QStringLiteral("UPDATE Cheques SET Printed = 1 WHERE IDNumber = ? AND Printed = 0"), {idNumber});
        noteChequeAccount(conn, idNumber);
    });
    // Both tests are needed, since a row can be counted in a unit that then fails to commit.
    return outcome == UnitOutcome::Committed && claimed == 1;
}

// Clears the mark whatever its present state, so callers must pass only cheques they claimed
// themselves.
void Release_Cheques(Connection &conn, const QVector<qint64> &idNumbers)
{
    if (idNumbers.isEmpty())
        return;
    common::runRecordUnit(conn, [&](TransactionGuard &) {
        for (qint64 id : idNumbers) {
            conn.execute(QStringLiteral("UPDATE Cheques SET Printed = 0 WHERE IDNumber = ?"), {id});
            noteChequeAccount(conn, id);
        }
    });
}

// Offsets and switches come from two tables, and only the first row of each is read. A table
// without a row leaves the defaults: zero offsets, both switches off.
ChequeSettings Load_Cheque_Settings(Connection &conn)
{
    ChequeSettings s;
    platform::db::Recordset offsets =
        conn.query(QStringLiteral("SELECT ChequeHoriz, ChequeVert FROM SystemSettings"));
    if (!offsets.eof()) {
        s.horiz = intOf(offsets.value(0));
        s.vert = intOf(offsets.value(1));
    }
    platform::db::Recordset layout =
        conn.query(QStringLiteral("SELECT ChequeLedger, ExChequeRef FROM Settings1"));
    if (!layout.eof()) {
        s.ledgerRef = intOf(layout.value(0)) != 0;
        s.excludeRef = intOf(layout.value(1)) != 0;
    }
    return s;
}

bool Save_Cheque_Settings(Connection &conn, const ChequeSettings &s)
{
    // Limits are inclusive: a horizontal offset of -10 is saved, -11 is refused before anything is
    // written.
    if (s.horiz < -10 || s.horiz > 10 || s.vert < -15 || s.vert > 15)
        return false;
    // One unit covers both tables, so true means both were saved. Neither UPDATE has a WHERE, so
    // each sets every row of its table.
    return common::runRecordUnit(conn, [&](TransactionGuard &) {
               conn.execute(QStringLiteral("UPDATE SystemSettings SET ChequeHoriz = ?, ChequeVert = ?"),
                            {s.horiz, s.vert});
               conn.execute(QStringLiteral("UPDATE Settings1 SET ChequeLedger = ?, ExChequeRef = ?"),
                            {s.ledgerRef ? 1 : 0, s.excludeRef ? 1 : 0});
           }) == UnitOutcome::Committed;
}

int Load_Cheque_Type(Connection &conn)
{
    const int type = intOf(conn.scalar(QStringLiteral("SELECT ChequeType FROM SystemSettings")));
    // Keeps the result a valid index of the format list: a stored 4 comes back as 0, the euro
    // matrix sheet.
    return type >= 0 && type <= 3 ? type : 0;
}

// Writes the number as given; the range is checked when Load_Cheque_Type reads it.
void Save_Cheque_Type(Connection &conn, int format)
{
    common::runRecordUnit(conn, [&](TransactionGuard &) {
        conn.execute(QStringLiteral("UPDATE SystemSettings SET ChequeType = ?"), {format});
    });
}

UnitOutcome Add_Request(Connection &conn, const RequestFields &f, const QString &requestedBy)
{
    return common::runRecordUnit(conn, [&](TransactionGuard &) {
        // CR_ProcessedBy is written as empty text and not left null, because in SQL a null meets
        // neither the = nor the <> tests that later sort processed requests from unprocessed ones.
        // The thirteen values bound follow the order of the columns before it.
        conn.execute(
            QStringLiteral("INSERT INTO ChequeRequest (CR_DateRequested, CR_Reference, CR_Details, "
                           "CR_Payee, CR_Net, CR_Vat, CR_Gross, CR_VatCode, CR_RequestedBy, CR_BankAc, "
                           "CR_Account, CR_ChequeType, CR_Notes, CR_ProcessedBy) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '')"),
            {f.dateRequested, f.reference, f.details, f.payee, f.net, f.vat, f.gross, f.vatCode, requestedBy,
             f.bankAc, f.account, f.chequeType, f.notes});
        platform::db::noteChange(conn, platform::db::ChangeKind::Matter, f.account);
    });
}

namespace {

// Why a change of an unprocessed request wrote nothing.
RequestChange whyUnchanged(Connection &conn, qint64 ident, const RequestUser &user)
{
    platform::db::Recordset r = conn.query(
        QStringLiteral("SELECT CR_ProcessedBy, CR_RequestedBy FROM ChequeRequest WHERE CR_Ident = ?"),
        {ident});
    // A request that no longer exists is reported as processed too.
    if (r.eof() || !r.value(0).toString().isEmpty())
        return RequestChange::Processed;
    // Names compare without regard to case, as in the condition of the change itself, and a
    // processor is never told the request belongs to someone else.
    if (!user.mayProcess && r.value(1).toString().compare(user.name, Qt::CaseInsensitive) != 0)
        return RequestChange::NotYours;
    // Also the answer when neither test explains it, so a change that wrote nothing never comes
    // back as Done.
    return RequestChange::Processed;
}

// The condition of every change from a matter: still unprocessed, and the user's own unless a processor's.
const QString kChangeable = QStringLiteral(" WHERE CR_Ident = ? AND CR_ProcessedBy = '' AND (? = 1 OR "
                                           "CR_RequestedBy COLLATE NOCASE = ? COLLATE NOCASE)");

} // namespace

// Changes the request only if kChangeable holds at the moment of writing, and with keepPayee
// leaves the stored payee alone. The matter, CR_Account, isn't among the columns set.
RequestChange Update_Request(Connection &conn, qint64 ident, const RequestFields &f, const RequestUser &user,
                             bool keepPayee)
{
    int changed = 0;
    const UnitOutcome outcome = common::runRecordUnit(conn, [&](TransactionGuard &) {
        // In the order of the placeholders in the SET list below; moving a column means moving its
        // value.
        platform::db::Params params{f.bankAc, f.dateRequested, f.details, f.notes,   f.reference,
                                    f.gross,  f.net,           f.vat,     f.vatCode, f.chequeType};
        QString sql =
            QStringLiteral("UPDATE ChequeRequest SET CR_BankAc = ?, CR_DateRequested = ?, "
                           "CR_Details = ?, CR_Notes = ?, CR_Reference = ?, CR_Gross = ?, CR_Net = ?, "
                           "CR_Vat = ?, CR_VatCode = ?, CR_ChequeType = ?");
        // The payee joins the end of the SET list, so its value must be added after the ten above
        // and before those of the condition.
        if (!keepPayee) {
            sql += QStringLiteral(", CR_Payee = ?");
            params.append(f.payee);
        }
        // These three fill kChangeable's placeholders in order: id, processor flag, user name. A
        // flag of 1 satisfies the OR, so the name no longer matters.
        params.append(ident);
        params.append(user.mayProcess ? 1 : 0);
        params.append(user.name);
        changed = conn.execute(sql + kChangeable, params);
        noteRequestMatter(conn, ident);
    });
    // Checked before the count, which could read 1 for a unit that was not committed.
    if (outcome != UnitOutcome::Committed)
        return RequestChange::NotWritten;
    return changed == 1 ? RequestChange::Done : whyUnchanged(conn, ident, user);
}

RequestChange Delete_Unprocessed_Request(Connection &conn, qint64 ident, const RequestUser &user)
{
    int deleted = 0;
    const UnitOutcome outcome = common::runRecordUnit(conn, [&](TransactionGuard &) {
        // Has to come before the DELETE, as the matter is looked up through the request's row.
        noteRequestMatter(conn, ident);
        deleted = conn.execute(QStringLiteral("DELETE FROM ChequeRequest") + kChangeable,
                               {ident, user.mayProcess ? 1 : 0, user.name});
    });
    if (outcome != UnitOutcome::Committed)
        return RequestChange::NotWritten;
    return deleted == 1 ? RequestChange::Done : whyUnchanged(conn, ident, user);
}

// Tests neither the processed mark nor the user, so the caller must have settled that the request
// may go. An id that matches no row gives false.
bool Delete_Request(Connection &conn, qint64 ident)
{
    int deleted = 0;
    const UnitOutcome outcome = common::runRecordUnit(conn, [&](TransactionGuard &) {
        noteRequestMatter(conn, ident);
        deleted = conn.execute(QStringLiteral("DELETE FROM ChequeRequest WHERE CR_Ident = ?"), {ident});
    });
    return outcome == UnitOutcome::Committed && deleted == 1;
}

// Clears old requests in bulk, with each flag picking one group. Both flags together remove every
// kind; with neither, nothing is deleted. The date is exclusive: for 1 March, a request dated 1
// March stays.
UnitOutcome Delete_Requests(Connection &conn, const QDate &before, bool processed, bool unprocessed)
{
    return common::runRecordUnit(conn, [&](TransactionGuard &) {
        // The rows can belong to many matters, so no single one is named.
        platform::db::noteChange(conn, platform::db::ChangeKind::Matter, QString());
        if (processed)
            conn.execute(QStringLiteral("DELETE FROM ChequeRequest WHERE CR_ProcessedBy <> ? AND "
                                        "CR_DateRequested < ?"),
                         {QStringLiteral(""), before});
        if (unprocessed)
            conn.execute(QStringLiteral("DELETE FROM ChequeRequest WHERE CR_ProcessedBy = ? AND "
                                        "CR_DateRequested < ?"),
                         {QStringLiteral(""), before});
    });
}

} // namespace cheques
