/*
 * Creates, changes and deletes clients, matters, database codes and undertakings, and answers the
 * questions asked before such a step. Each write runs as a unit through common::runRecordUnit,
 * whose body fills a result by reference; callers must look at the outcome and at flags such as
 * rowMissing or countersFull together. A client reference is three characters from the name plus a
 * counter kept in ClientRefs. A matter number is the client reference plus a counter kept in the
 * client's LastMatter. References are matched without regard to ASCII case, and notices of client
 * and matter changes are noted inside the unit.
 */
#include "clients/ClientRecords.h"

#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/RecordLookups.h"
#include "platform/db/ChangeNotices.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionGuard.h"
#include "platform/db/Values.h"

namespace clients {

using namespace platform::db::units;
using platform::db::toDb;

namespace {

bool refIsAsciiCapital(QChar c)
{
    // Plain A to Z only: accented letters, digits, apostrophes and spaces do not count, so they
    // cannot get into a reference.
    return c.unicode() >= 'A' && c.unicode() <= 'Z';
}

bool recordRowsExist(Connection &conn, const QString &sql, const Params &params)
{
    return !conn.query(sql, params).eof();
}

QVariant recordDateOrNull(const QDate &d)
{
    // A date not filled in is stored as NULL, which also empties the column when an existing row
    // is updated.
    return d.isValid() ? toDb(d) : QVariant();
}

Params recordClientValues(const ClientFields &f)
{
    // These 19 values are bound by position. Their order must match kRecordClientColumns for the
    // INSERT and the SET list in updateClient; a field added or moved in one place has to follow
    // in the other two.
    return {f.title,       f.oldRef,     f.lastName,   f.firstName,
            f.address[0],  f.address[1], f.address[2], f.address[3],
            f.postCode,    f.taxNumber,  f.workPhone,  f.homePhone,
            f.mobilePhone, f.email,      f.fax,        recordDateOrNull(f.takeOn),
            f.will,        f.memo,       f.partner};
}

const QString kRecordClientColumns = QStringLiteral(
    "Title, OldRef, Last_Name, First_Name, Address1, Address2, Address3, Address4, PostCode, TaxNumber, "
    "Work_Phone, Home_Phone, Mobile_Phone, Email, Fax, TakeOnDate, Will, Memo, Partner");

QDateTime recordStampOf(Connection &conn, const QString &sql, const QString &key)
{
    auto rs = conn.query(sql, {key});
    // A missing row and a row without a stamp both give an invalid time, which stampsDiffer takes
    // as no difference.
    if (rs.eof() || rs.isNull(QStringLiteral("TimeStamp")))
        return {};
    return rs.dateTime(QStringLiteral("TimeStamp"));
}

Params recordMatterValues(const MatterFields &f)
{
    // The 13 values follow kRecordMatterColumns and the SET list in updateMatter, position by
    // position. Status is not among them: addMatter and updateMatter append it themselves.
    return {f.oldRef,
            f.feeEarner,
            f.typeCode,
            f.description,
            recordDateOrNull(f.start),
            recordDateOrNull(f.limitation),
            recordDateOrNull(f.diary),
            f.budget,
            f.value,
            f.loanValue,
            f.settleValue,
            f.memo,
            f.undertaking};
}

const QString kRecordMatterColumns = QStringLiteral(
    "OldRef, Fee_Earner, Description_Code, Description, Start_Date, Limitation_Date, Diary_Date, Budget, "
    "TransValue, LoanValue, SettleValue, Memo, Undertaking");

// The first reference after `counter` that no row holds yet (`takenSql` finds a holder), with `counter`
// moved to it; empty when the counter would pass kMaxCounter.
QString nextFreeReference(Connection &c, const QString &prefix, int &counter, const QString &takenSql)
{
    QString reference;
    do {
        // The limit is tested before the step, so kMaxCounter itself can still be given out. With
        // prefix "SMJ", counter 7 and SMJ008 already held, the loop tries 008, then 009, and
        // returns "SMJ009" with the counter at 9.
        if (counter >= kMaxCounter)
            return {};
        ++counter;
        reference = prefix + threeDigits(counter);
    } while (recordRowsExist(c, takenSql, {reference}));
    return reference;
}

// The next free reference of the letter part, its counter in ClientRefs moved on; empty when it is full.
QString New_Client_Reference(Connection &c, const QString &letters)
{
    const QVariant stored =
        c.scalar(QStringLiteral(R"(SELECT Number FROM ClientRefs WHERE Initials = ?)"), {letters});
    // Letters not used before have no row and start from 0, so the first number tried is 001.
    int counter = stored.isValid() ? stored.toInt() : 0;
    // A number a client already holds is skipped and stays spent.
    const QString reference = nextFreeReference(
        c, letters, counter,
        QStringLiteral("SELECT 1 FROM Client_Details WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"));
    if (reference.isEmpty())
        return {};
    // Whether a row was found above decides between UPDATE and INSERT. The counter is written in
    // the caller's unit, along with the client that uses the number.
    if (stored.isValid())
        c.execute(QStringLiteral(R"(UPDATE ClientRefs SET Number = ? WHERE Initials = ?)"),
                  {counter, letters});
    else
        c.execute(QStringLiteral(R"(INSERT INTO ClientRefs (Initials, Number) VALUES (?, ?))"),
                  {letters, counter});
    return reference;
}

// The client's next free matter number after `counter`, which moves to it and is stored as LastMatter;
// empty when the client has no number left.
QString Next_Matter_Number(Connection &c, const QString &clientRef, int &counter)
{
    const QString number = nextFreeReference(
        c, clientRef, counter,
        QStringLiteral(R"(SELECT 1 FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE)"));
    // When the numbers have run out LastMatter is left as it was, although the caller's counter
    // may have moved.
    if (!number.isEmpty())
        c.execute(
            QStringLiteral(
                "UPDATE Client_Details SET LastMatter = ? WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
            {counter, clientRef});
    return number;
}

void Delete_Client_Codes(Connection &c, const QString &reference)
{
    // No row count is checked, since a client without code rows is no obstacle to deleting.
    c.execute(QStringLiteral("DELETE FROM ClientsDB WHERE CliReference COLLATE NOCASE = ? COLLATE NOCASE"),
              {reference});
}

// One UPDATE of a record's row in a unit of its own, the row stamped `now`; Cancelled, with rowMissing,
// when another workstation has deleted the row.
template <class Result>
Result updateRecordRow(Connection &conn, const QString &sql, const Params &values, const QDateTime &now,
                       platform::db::ChangeKind kind, const QString &key)
{
    Result result;
    result.outcome = common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        // Zero rows changed is how a deleted record shows itself; no separate lookup is needed
        // before the UPDATE.
        result.rowMissing = unit.connection().execute(sql, values) == 0;
        platform::db::noteChange(unit.connection(), kind, key);
        // The stamp is set before the unit has ended, so it holds good only if the outcome is
        // Committed. The caller can keep it as the new loaded stamp.
        if (!result.rowMissing)
            result.stamp = now;
    });
    // The body returns normally even if it found no row, so the outcome is changed here; otherwise
    // a save that wrote nothing could look committed.
    if (result.rowMissing)
        result.outcome = UnitOutcome::Cancelled;
    return result;
}

} // namespace

QString clientLetterPart(const QString &lastName, const QString &firstName)
{
    // Takes up to three capitals from the last name, fills up with "#", then puts the first
    // capital of the first name in third place. "O'Brien", "Mary" gives OBR and then OBM; "Ng"
    // with no first name gives "NG#"; two empty names give "###".
    QString part;
    for (QChar c : lastName.toUpper()) {
        if (part.size() == 3)
            break;
        if (refIsAsciiCapital(c))
            part += c;
    }
    part = (part + QStringLiteral("###")).left(3);
    for (QChar c : firstName.toUpper()) {
        if (refIsAsciiCapital(c)) {
            // Replaces the third character even when the last name had supplied a letter there.
            // The index is valid because the part was brought to exactly three characters above.
            part[2] = c;
            break;
        }
    }
    return part;
}

QString threeDigits(int counter)
{
    // Pads on the left with zeros, 7 becoming "007". The width is a minimum: a number of four
    // digits would come out whole, which is why the counters are held to kMaxCounter.
    return QStringLiteral("%1").arg(counter, 3, 10, QLatin1Char('0'));
}

bool isSystemMatter(const QString &matterNumber)
{
    // Raised to capitals first, because the queries also match numbers without regard to case.
    const QString n = matterNumber.toUpper();
    return n == QStringLiteral("ZZZ999001") || n == QStringLiteral("ZZZ999002") ||
           n == QStringLiteral("ZZZ999003") || n == QStringLiteral("ZZZ999004");
}

bool isUndeletableMatter(const QString &matterNumber)
{
    // Of the four system matters ZZZ999004 alone may be deleted, provided nothing stands on it.
    return isSystemMatter(matterNumber) && matterNumber.toUpper() != QStringLiteral("ZZZ999004");
}

ClientSave addClient(Connection &conn, const ClientFields &fields, const QDateTime &now)
{
    ClientSave save;
    const QString letters = clientLetterPart(fields.lastName, fields.firstName);
    save.outcome = common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        // The results are set afresh at the start of the body, so nothing from an earlier run of
        // it could survive if it were run again.
        save.reference.clear();
        save.countersFull = false;
        Connection &c = unit.connection();
        const QString reference = New_Client_Reference(c, letters);
        // Leaves before anything has been written; the flag makes the outcome Cancelled further
        // down and tells the caller why.
        if (reference.isEmpty()) {
            save.countersFull = true;
            return;
        }
        // The 19 field values are followed by reference and stamp, filling the 21 placeholders in
        // column order. The other columns get literals; LastMatter starts at 0, so the client's
        // first matter is tried as 001.
        Params values = recordClientValues(fields);
        values.append(reference);
        values.append(now);
        c.execute(QStringLiteral("INSERT INTO Client_Details (") + kRecordClientColumns +
                      QStringLiteral(", Reference, TimeStamp, LastMatter, ClientType, Local, GenRef) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                     "0, '', '', '')"),
                  values);
        platform::db::noteChange(c, platform::db::ChangeKind::Client, reference);
        // The code rows are made in the same unit as the client, so that one is not stored without
        // the other.
        common::Create_ClientsDB_Rows(unit, reference);
        save.reference = reference;
        save.stamp = now;
    });
    if (save.countersFull)
        save.outcome = UnitOutcome::Cancelled;
    return save;
}

ClientUpdate updateClient(Connection &conn, const QString &reference, const ClientFields &fields,
                          const QDateTime &now)
{
    // Here the stamp comes before the reference, the reverse of addClient, because the reference
    // belongs to the WHERE clause at the end.
    Params values = recordClientValues(fields);
    values.append(now);
    values.append(reference);
    return updateRecordRow<ClientUpdate>(
        conn,
        QStringLiteral(
            "UPDATE Client_Details SET Title = ?, OldRef = ?, Last_Name = ?, First_Name = ?, "
            "Address1 = ?, Address2 = ?, Address3 = ?, Address4 = ?, PostCode = ?, TaxNumber = ?, "
            "Work_Phone = ?, Home_Phone = ?, Mobile_Phone = ?, Email = ?, Fax = ?, TakeOnDate = ?, "
            "Will = ?, Memo = ?, Partner = ?, TimeStamp = ? WHERE Reference COLLATE NOCASE = ? COLLATE "
            "NOCASE"),
        values, now, platform::db::ChangeKind::Client, reference);
}

QDateTime storedClientStamp(Connection &conn, const QString &reference)
{
    // updateClient does not compare stamps itself. To notice a save made elsewhere since loading,
    // a caller has to fetch this stamp and pass it to stampsDiffer before saving.
    return recordStampOf(
        conn,
        QStringLiteral(
            "SELECT TimeStamp FROM Client_Details WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
        reference);
}

QDateTime storedMatterStamp(Connection &conn, const QString &matterNumber)
{
    return recordStampOf(
        conn,
        QStringLiteral(
            R"(SELECT TimeStamp FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE)"),
        matterNumber);
}

bool stampsDiffer(const QDateTime &loaded, const QDateTime &stored)
{
    // Without two valid stamps nothing can be compared, and the answer is false. So false does not
    // prove that the record is unchanged or still there; a deleted row shows up as rowMissing in
    // the update.
    return loaded.isValid() && stored.isValid() && loaded != stored;
}

ClientDeletion deleteClient(Connection &conn, const QString &reference)
{
    // Stopped is the answer if the unit fails before its body reaches a decision.
    ClientDeletion result = ClientDeletion::Stopped;
    const UnitOutcome outcome = common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        Connection &c = unit.connection();
        // Tested inside the unit and before the first DELETE, so a client with matters keeps its
        // codes as well.
        if (recordRowsExist(
                c,
                QStringLiteral(
                    "SELECT 1 FROM Matter_Details WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
                {reference})) {
            result = ClientDeletion::HasMatters;
            return;
        }
        Delete_Client_Codes(c, reference);
        if (c.execute(QStringLiteral(
                          "DELETE FROM Client_Details WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
                      {reference}) == 0) {
            result = ClientDeletion::Missing;
            return;
        }
        platform::db::noteChange(c, platform::db::ChangeKind::Client, reference);
        result = ClientDeletion::Deleted;
    });
    // Deleted is set in the body, before the outcome of the unit is known; if it did not commit,
    // the row is still there and the answer must be taken back. HasMatters and Missing stand as
    // found.
    if (outcome != UnitOutcome::Committed && result == ClientDeletion::Deleted)
        result = ClientDeletion::Stopped;
    return result;
}

UnitOutcome saveClientCodes(Connection &conn, const QString &reference, const ClientCodes &codes)
{
    return common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        Connection &c = unit.connection();
        c.execute(QStringLiteral("UPDATE Client_Details SET Local = ?, GenRef = ?, ClientType = ? "
                                 "WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
                  {codes.local, codes.genRef, codes.clientType, reference});
        // Slots 0 to 9 are updated, not created, so the ten code rows must exist already;
        // addClient and loadDatabaseCodes see to that. An emptied code is stored as empty text and
        // its row stays.
        for (int slot = 0; slot < 10; ++slot)
            c.execute(
                QStringLiteral(
                    R"(UPDATE ClientsDB SET DBCode = ? WHERE CliReference COLLATE NOCASE = ? COLLATE NOCASE AND Number = ?)"),
                {codes.dbCodes[size_t(slot)].trimmed(), reference, slot});
    });
}

std::array<QString, 10> loadDatabaseCodes(Connection &conn, const QString &reference)
{
    const QString sql = QStringLiteral(
        R"(SELECT DBCode, Number FROM ClientsDB WHERE CliReference COLLATE NOCASE = ? COLLATE NOCASE ORDER BY Number)");
    auto rs = conn.query(sql, {reference});
    // A client without code rows gets them on first loading, so this read may write.
    if (rs.eof()) {
        common::runRecordUnit(conn, [&](TransactionGuard &unit) {
            // Looked up again inside the unit, because another workstation may have made the rows
            // since the first query; a second set would give the slots duplicate rows.
            if (!recordRowsExist(
                    unit.connection(),
                    QStringLiteral(
                        "SELECT 1 FROM ClientsDB WHERE CliReference COLLATE NOCASE = ? COLLATE NOCASE"),
                    {reference}))
                common::Create_ClientsDB_Rows(unit, reference);
        });
        // The recordset from before the unit is empty, so the rows are read again. If they could
        // not be made, the caller simply gets ten empty codes.
        rs = conn.query(sql, {reference});
    }
    std::array<QString, 10> codes;
    for (; !rs.eof(); rs.moveNext()) {
        const qint64 slot = rs.integer(QStringLiteral("Number"));
        // Guards the array index: a row numbered outside 0 to 9 is passed over.
        if (slot >= 0 && slot < 10)
            codes[size_t(slot)] = rs.text(QStringLiteral("DBCode"));
    }
    return codes;
}

MatterSave addMatter(Connection &conn, const QString &clientRef, const MatterFields &fields,
                     const QDateTime &now)
{
    MatterSave save;
    save.outcome = common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        save.counter.clear();
        save.countersFull = false;
        save.rowMissing = false;
        Connection &c = unit.connection();
        const QVariant last = c.scalar(
            QStringLiteral(
                "SELECT LastMatter FROM Client_Details WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
            {clientRef});
        // No value means there is no client row to hang the matter on, for instance because it was
        // deleted while the window was open.
        if (!last.isValid()) {
            save.rowMissing = true;
            return;
        }
        // LastMatter is the last number given out, and the search starts after it. For client
        // SMJ001 with LastMatter 4 the first number tried is SMJ001005.
        int counter = last.toInt();
        const QString number = Next_Matter_Number(c, clientRef, counter);
        if (number.isEmpty()) {
            save.countersFull = true;
            return;
        }
        // The 13 field values are followed by status, client reference, number and stamp, in the
        // order the INSERT names them. A new matter starts with status "O".
        Params values = recordMatterValues(fields);
        values.append(QStringLiteral("O"));
        values.append(clientRef);
        values.append(number);
        values.append(now);
        c.execute(QStringLiteral("INSERT INTO Matter_Details (") + kRecordMatterColumns +
                      QStringLiteral(R"(, Status, Reference, Number, TimeStamp) )"
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  values);
        // Two notices, because the client row has changed as well: its LastMatter was moved on.
        platform::db::noteChange(c, platform::db::ChangeKind::Client, clientRef);
        platform::db::noteChange(c, platform::db::ChangeKind::Matter, number);
        // Only the three digits are returned, such as "005"; the caller has to put the client
        // reference in front to get the full number.
        save.counter = threeDigits(counter);
        save.stamp = now;
    });
    // In both cases the body returned early without adding a matter, so the outcome must not read
    // as a successful save.
    if (save.countersFull || save.rowMissing)
        save.outcome = UnitOutcome::Cancelled;
    return save;
}

MatterSave updateMatter(Connection &conn, const QString &matterNumber, const MatterFields &fields,
                        const QDateTime &now)
{
    Params values = recordMatterValues(fields);
    QString sql = QStringLiteral(
        "UPDATE Matter_Details SET OldRef = ?, Fee_Earner = ?, Description_Code = ?, Description = ?, "
        "Start_Date = ?, Limitation_Date = ?, Diary_Date = ?, Budget = ?, TransValue = ?, LoanValue = ?, "
        "SettleValue = ?, Memo = ?, Undertaking = ?, ");
    // An empty status means leave the stored one alone. The placeholder and its value are added
    // together and before the stamp, which keeps text and values in step; the matter number has to
    // stay last for the WHERE clause.
    if (!fields.status.isEmpty()) {
        sql += QStringLiteral("Status = ?, ");
        values.append(fields.status);
    }
    sql += QStringLiteral(R"(TimeStamp = ? WHERE Number COLLATE NOCASE = ? COLLATE NOCASE)");
    values.append(now);
    values.append(matterNumber);
    return updateRecordRow<MatterSave>(conn, sql, values, now, platform::db::ChangeKind::Matter,
                                       matterNumber);
}

bool Allow_Matter_Delete(Connection &conn, const QString &matterNumber)
{
    // Looks at the matter's ledger lines only. deleteMatter also refuses for time entries and
    // undertakings, so true here does not promise that the deletion will go through.
    if (isUndeletableMatter(matterNumber))
        return false;
    return !recordRowsExist(
        conn, QStringLiteral("SELECT 1 FROM MatterTrans WHERE MatterRef COLLATE NOCASE = ? COLLATE NOCASE"),
        {matterNumber});
}

MatterLines matterLines(Connection &conn, const QString &matterNumber)
{
    MatterLines lines;
    // Ledger and time lines share one flag, and the time table is asked only if the ledger has
    // none.
    lines.transactions =
        recordRowsExist(
            conn,
            QStringLiteral("SELECT 1 FROM MatterTrans WHERE MatterRef COLLATE NOCASE = ? COLLATE NOCASE"),
            {matterNumber}) ||
        recordRowsExist(
            conn, QStringLiteral("SELECT 1 FROM TimeTrans WHERE MatterRef COLLATE NOCASE = ? COLLATE NOCASE"),
            {matterNumber});
    lines.undertakings = recordRowsExist(
        conn, QStringLiteral("SELECT 1 FROM Undertakings WHERE MatterRef COLLATE NOCASE = ? COLLATE NOCASE"),
        {matterNumber});
    return lines;
}

QString matterDeleteRefusal(const MatterLines &lines)
{
    // Both reasons can appear, a line each, and the text is empty if neither applies. It has no
    // wording for a system matter, which deleteMatter refuses even when this text is empty.
    QString text;
    if (lines.transactions)
        text += common::MatterTerm +
                QStringLiteral(" cannot be deleted as transactions have been passed on it.\r\n");
    if (lines.undertakings)
        text +=
            common::MatterTerm + QStringLiteral(" cannot be deleted as there are undertakings on it.\r\n");
    return text;
}

MatterDeletion deleteMatter(Connection &conn, const QString &matterNumber)
{
    MatterDeletion deletion;
    deletion.outcome = common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        deletion.deleted = false;
        // Counted in the same unit as the DELETE, so the decision rests on the lines as they are
        // at that moment and not on an earlier check by the window.
        deletion.lines = matterLines(unit.connection(), matterNumber);
        // A refusal is not an error: the outcome may be Committed with deleted still false. The
        // caller finds the reason in lines, which holds nothing for a system matter.
        if (deletion.lines.any() || isUndeletableMatter(matterNumber))
            return;
        deletion.deleted =
            unit.connection().execute(
                QStringLiteral(
                    R"(DELETE FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE)"),
                {matterNumber}) > 0;
        platform::db::noteChange(unit.connection(), platform::db::ChangeKind::Matter, matterNumber);
    });
    // The flag was set before the unit ended; without a commit the matter is still there.
    if (deletion.outcome != UnitOutcome::Committed)
        deletion.deleted = false;
    return deletion;
}

bool Has_Outstanding_Bill(Connection &conn, const QString &matterNumber)
{
    // Counts only amounts above zero: a bill paid down to 0 is not outstanding, while one with a
    // part left to pay is.
    return recordRowsExist(conn,
                           QStringLiteral("SELECT Outstanding FROM Bills WHERE MatterRef COLLATE NOCASE = ? "
                                          "COLLATE NOCASE AND Outstanding > ?"),
                           {matterNumber, 0});
}

StatusCheck Check_Matter_Status_Change(Connection &conn, int statusIndex, const QString &matterNumber)
{
    StatusCheck check;
    // Index 0 needs no conditions and is allowed without a query, so rowMissing is not found out
    // for it.
    if (statusIndex == 0)
        return check;
    auto rs = conn.query(
        QStringLiteral(
            R"(SELECT Office_Bal, Client_Bal, Time_Bal FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE)"),
        {matterNumber});
    if (rs.eof()) {
        check.rowMissing = true;
        return check;
    }
    const QString lineEnd = QStringLiteral("\n\r");
    // A balance in either direction blocks the change, as the test is for zero and not for money
    // owed. The reasons are collected, so the user sees each open balance at once; empty reasons
    // with rowMissing false mean the change may go ahead.
    if (!rs.currency(QStringLiteral("Office_Bal")).isZero())
        check.reasons += QStringLiteral("Office balance is not zero.") + lineEnd;
    if (!rs.currency(QStringLiteral("Client_Bal")).isZero())
        check.reasons += QStringLiteral("Client balance is not zero.") + lineEnd;
    if (!rs.currency(QStringLiteral("Time_Bal")).isZero())
        check.reasons += QStringLiteral("Time balance is not zero.") + lineEnd;
    auto uts = conn.query(
        QStringLiteral(
            "SELECT DischargeDate FROM Undertakings WHERE MatterRef COLLATE NOCASE = ? COLLATE NOCASE"),
        {matterNumber});
    for (; !uts.eof(); uts.moveNext()) {
        // An undertaking without a discharge date is still open. One is enough for the reason, so
        // the loop stops at the first.
        if (!uts.date(QStringLiteral("DischargeDate")).isValid()) {
            check.reasons += QStringLiteral("There are undischarged undertakings for this matter.");
            break;
        }
    }
    return check;
}

UndertakingChange saveUndertaking(Connection &conn, const QString &matterNumber, std::optional<qint64> id,
                                  const UndertakingFields &f)
{
    UndertakingChange change;
    change.outcome = common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        // Without an id a row is added: the first in an empty table gets 1, and with 41 as the
        // highest the next gets 42. If the highest row is deleted, its number is given out again.
        if (!id) {
            // The number above the highest, as the files give a row of theirs; a server numbers nothing
            // by itself here. The unit holds the office's write lock, so no other writer takes it.
            unit.connection().execute(
                QStringLiteral(
                    "INSERT INTO Undertakings (IDNumber,MatterRef,DateOfUT,DetailsOfUT,"
                    "DischargeDate,GivenRecUT,TypeOfUT) VALUES ((SELECT COALESCE(MAX(IDNumber), 0) "
                    "+ 1 FROM Undertakings),?,?,?,?,?,?)"),
                {matterNumber, f.given, f.details, f.discharged, f.givenRec, f.type});
            change.rowMissing = false;
        } else {
            // Both matter and id must match, so an id belonging to another matter changes nothing.
            // Unlike updateClient, the outcome is not turned into Cancelled here; the caller has
            // to test rowMissing as well.
            change.rowMissing =
                unit.connection().execute(
                    QStringLiteral(
                        "UPDATE Undertakings SET DateOfUT = ?, DetailsOfUT = ?, DischargeDate = ?, "
                        "GivenRecUT = ?, TypeOfUT = ? WHERE MatterRef COLLATE NOCASE = ? COLLATE NOCASE AND "
                        "IDNumber = ?"),
                    {f.given, f.details, f.discharged, f.givenRec, f.type, matterNumber, *id}) == 0;
        }
    });
    return change;
}

UndertakingChange deleteUndertaking(Connection &conn, const QString &matterNumber, qint64 id)
{
    UndertakingChange change;
    change.outcome = common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        // As in saveUndertaking, a row already gone is reported through rowMissing alone and the
        // outcome is left as it is.
        change.rowMissing =
            unit.connection().execute(QStringLiteral("DELETE FROM Undertakings WHERE MatterRef COLLATE "
                                                     "NOCASE = ? COLLATE NOCASE AND IDNumber = ?"),
                                      {matterNumber, id}) == 0;
    });
    return change;
}

} // namespace clients
