/*
 * Writes the accounts of the nominal ledger and the state of their bank reconciliations. Each
 * writing procedure puts its checks and its statements in one unit, so a decision rests on rows
 * read in the same transaction that changes them, and an early return from the body leaves the
 * remaining statements unrun. Results come back through variables the body captures by reference.
 * Account codes are compared without regard to case throughout. The reconciliation lock is a pair
 * of columns on the account's own row, Process and UserName, which must be read and written
 * together.
 */
#include "nominal/NominalRecords.h"

#include "common/DataErrors.h"
#include "datafiles/Schema.h"
#include "nominal/Chart.h"
#include "platform/db/ChangeNotices.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionGuard.h"

namespace nominal {

using namespace platform::db::units;

namespace {

const QString kDuplicateCode =
    QStringLiteral("Code for this nominal account is already in use.  Record will not be updated.");

// An invalid QVariant is bound as Null, which keeps "not given" apart from an empty text in the
// table.
QVariant nullWhenEmpty(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

platform::db::Param nullWhenNoDate(const QDate &date)
{
    return date.isValid() ? platform::db::Param(date) : platform::db::Param(QVariant());
}

// Money as a list shows it: to whole pence.
Currency toPence(Currency amount)
{
    // A penny is 100 raw units, and halves round away from zero. Raw 12350 gives 12400 / 100 = 124
    // pence, raw 12349 gives 123. The negative branch rounds the positive value and puts the sign
    // back, so -12350 gives -124; integer division cuts towards zero and would otherwise treat the
    // two signs differently.
    const qint64 raw = amount.raw();
    const qint64 pence = raw >= 0 ? (raw + 50) / 100 : -((-raw + 50) / 100);
    return Currency::fromRaw(pence * 100);
}

// The window's fields into the account's row; the bank details only for a flagged bank account.
void Save_Nominal_Fields(Connection &conn, const AccountFields &f, bool bankAccount, const QDateTime &now)
{
    // The statement is built piece by piece with positional placeholders, so each column added to
    // the text needs its value appended in the same order. A value out of step would land in the
    // wrong column.
    QString sql = QStringLiteral("UPDATE Nominal SET Description = ?, Status = ?");
    Params values{f.description.trimmed(), f.closed ? QStringLiteral("C") : QStringLiteral("O")};
    for (int n = 1; n <= 12; ++n) {
        sql += QStringLiteral(", ") + datafiles::periodColumn(datafiles::NominalPeriod::Budget, n) +
               QStringLiteral(" = ?");
        // Period columns are numbered from 1 and the array from 0, so period 1 takes budget[0] and
        // period 12 takes budget[11].
        values.append(f.budget.at(size_t(n - 1)));
    }
    // When the flag is off the columns are left out of the statement, so last year's stored
    // figures stay as they are.
    if (f.writeLastYear)
        for (int n = 1; n <= 12; ++n) {
            sql += QStringLiteral(", ") + datafiles::periodColumn(datafiles::NominalPeriod::LastYear, n) +
                   QStringLiteral(" = ?");
            values.append(f.lastYear.at(size_t(n - 1)));
        }
    // Both the row's flag and the code's band must agree. Otherwise whatever the caller put in the
    // bank fields is ignored and the stored columns are not touched.
    if (bankAccount && isAnyBankCode(f.code)) {
        sql += QStringLiteral(
            ", Branch = ?, Designation = ?, BIC = ?, IBAN = ?, DateOpened = ?, DateClosed = ?, "
            "Sig1 = ?, Sig2 = ?, Sig3 = ?, Sig4 = ?, Sig5 = ?");
        values.append(f.bank.branch);
        values.append(f.bank.designation);
        values.append(nullWhenEmpty(f.bank.bic));
        values.append(nullWhenEmpty(f.bank.iban));
        values.append(nullWhenNoDate(f.bank.opened));
        values.append(nullWhenNoDate(f.bank.closed));
        // The five signatories fill Sig1 to Sig5 in array order; the array's size has to match the
        // placeholders above.
        for (const QString &s : f.bank.signatories)
            values.append(s);
    }
    sql += QStringLiteral(", TimeStamp = ? WHERE Code COLLATE NOCASE = ? COLLATE NOCASE");
    values.append(now);
    values.append(f.code);
    conn.execute(sql, values);
}

bool Has_Nominal_Trans(Connection &conn, const QString &code)
{
    // Only the presence of a row matters: the constant 1 comes back as a valid value when at least
    // one line exists, and an invalid one means there is none.
    return conn
        .scalar(QStringLiteral("SELECT 1 FROM NominalTrans WHERE NomCode COLLATE NOCASE = ? COLLATE NOCASE"),
                {code})
        .isValid();
}

bool Has_Unreconciled_Items(Connection &conn, const QString &code)
{
    return conn
        .scalar(
            QStringLiteral(
                "SELECT 1 FROM BankRec WHERE BankCode COLLATE NOCASE = ? COLLATE NOCASE AND Reconciled = ?"),
            {code, false})
        .isValid();
}

} // namespace

// An account being added is first inserted as a bare row with a zero balance and its defaults,
// then filled by the same update that serves an existing one. Both steps are in one unit, so a
// failure in the second leaves no half-made account. The result's written flag is set only after
// the update has run.
SaveResult saveAccount(Connection &conn, const AccountFields &fields, bool adding, const QString &loadedStamp,
                       const QDateTime &now, const std::function<bool()> &overwriteOthersSave)
{
    SaveResult result;
    // The duplicate message is passed only when adding, since that is the path with an insert that
    // can meet a code already in use.
    result.unit =
        common::DataUpdate(conn, common::recordLockedQuestion(), adding ? kDuplicateCode : QString())
            .run([&](TransactionGuard &unit) {
                Connection &c = unit.connection();
                platform::db::noteChange(c, platform::db::ChangeKind::Account, fields.code);
                result.written = false;
                bool bankAccount = false;
                if (adding) {
                    const NewAccountDefaults d = newAccountDefaults(fields.code);
                    bankAccount = d.bankAccount;
                    // Outside the partners' band PartnerType keeps the table's default.
                    if (d.partnerType)
                        c.execute(
                            QStringLiteral("INSERT INTO Nominal (Code, Balance, TransType, PartnerType, "
                                           "BankAccount) VALUES (?, 0, ?, ?, ?)"),
                            {fields.code, d.transType, *d.partnerType, d.bankAccount});
                    else
                        c.execute(
                            QStringLiteral("INSERT INTO Nominal (Code, Balance, TransType, BankAccount) "
                                           "VALUES (?, 0, ?, ?)"),
                            {fields.code, d.transType, d.bankAccount});
                } else {
                    const platform::db::Recordset row =
                        c.query(QStringLiteral("SELECT TimeStamp, BankAccount FROM Nominal WHERE Code "
                                               "COLLATE NOCASE = ? COLLATE NOCASE"),
                                {fields.code});
                    if (row.eof())
                        return; // deleted meanwhile: nothing to save
                    // Read from the stored row and not from the caller's fields, so the window
                    // cannot turn bank details on for an account that is not flagged.
                    bankAccount = row.yesNo(QStringLiteral("BankAccount"));
                    const QString stored = row.text(QStringLiteral("TimeStamp"));
                    // The callback returns true to overwrite; false leaves the body with nothing
                    // updated and written still false. It is asked only when the stamps differ,
                    // and with no callback given the save goes ahead unasked.
                    if (stored != loadedStamp && overwriteOthersSave && !overwriteOthersSave())
                        return;
                }
                Save_Nominal_Fields(c, fields, bankAccount, now);
                result.written = true;
                // Read back as text in the form the database returns it, so the caller can pass it
                // as loadedStamp to its next save.
                result.savedStamp =
                    c.scalar(
                         QStringLiteral(
                             "SELECT TimeStamp FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
                         {fields.code})
                        .toString();
            });
    // The body may have finished and set the flag before the unit failed to commit, so the outcome
    // has the last word.
    if (result.unit != UnitOutcome::Committed)
        result.written = false;
    return result;
}

// The refusals are tested in a fixed order and the first that applies is the one reported: a
// control account that also has lines comes back as ControlAccount.
DeleteResult deleteAccount(Connection &conn, const QString &code)
{
    DeleteResult result;
    result.unit = common::DataUpdate(conn, common::recordLockedQuestion()).run([&](TransactionGuard &unit) {
        Connection &c = unit.connection();
        platform::db::noteChange(c, platform::db::ChangeKind::Account, code);
        result.refused = DeleteRefusal::None;
        if (c.query(QStringLiteral(
                        "SELECT ControlAccount FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
                    {code})
                .yesNo(QStringLiteral("ControlAccount"))) {
            result.refused = DeleteRefusal::ControlAccount;
            return;
        }
        if (Has_Nominal_Trans(c, code)) {
            result.refused = DeleteRefusal::HasTransactions;
            return;
        }
        if (Has_Unreconciled_Items(c, code)) {
            result.refused = DeleteRefusal::UnreconciledItems;
            return;
        }
        c.execute(QStringLiteral("DELETE FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"), {code});
        // The detail lines must go before the BankRec rows, because the subquery finds them
        // through DetailLink on those rows. Links of 0 or less are passed over as pointing to no
        // detail.
        c.execute(
            QStringLiteral("DELETE FROM BankRecDetails WHERE LinkNumber IN (SELECT DetailLink FROM BankRec "
                           "WHERE BankCode COLLATE NOCASE = ? COLLATE NOCASE AND DetailLink > 0)"),
            {code});
        c.execute(QStringLiteral("DELETE FROM BankRec WHERE BankCode COLLATE NOCASE = ? COLLATE NOCASE"),
                  {code});
    });
    return result;
}

QString bankRecLockHolder(Connection &conn, const QString &code)
{
    const platform::db::Recordset row = conn.query(
        QStringLiteral("SELECT Process, UserName FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
        {code});
    // Process 1 marks the lock as held. Any other value, or an account that is not there, gives an
    // empty name whatever UserName contains.
    if (row.eof() || row.integer(QStringLiteral("Process")) != 1)
        return {};
    return row.text(QStringLiteral("UserName"));
}

// The holder is read and replaced within one unit, so the decision and the write belong together.
// An account that does not exist gives false.
bool takeBankRecLock(Connection &conn, const QString &code, const QString &user, const QStringList &attached)
{
    bool held = false;
    common::DataUpdate(conn, common::recordLockedQuestion()).run([&](TransactionGuard &unit) {
        Connection &c = unit.connection();
        held = false;
        const platform::db::Recordset row =
            c.query(QStringLiteral(
                        "SELECT Process, UserName FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
                    {code});
        if (row.eof())
            return;
        const QString holder = row.text(QStringLiteral("UserName"));
        // A lock marked as held but with no name against it counts as free, since there is nobody
        // it could belong to.
        bool free = row.integer(QStringLiteral("Process")) != 1 || holder.isEmpty() || holder == user;
        if (!free) {
            // A holder whose workstation has gone left the lock behind.
            const QString computer =
                c.scalar(
                     QStringLiteral(
                         "SELECT ComputerName FROM Users WHERE UserName COLLATE NOCASE = ? COLLATE NOCASE"),
                     {holder})
                    .toString();
            // The lock is taken over only when the holder's computer is known and absent from the
            // attached list. With PC1 recorded and only PC2 attached it is free; with no computer
            // recorded nothing shows that the holder has gone, so the lock stands. Computer names
            // are compared without regard to case.
            free = !computer.isEmpty() && !attached.contains(computer, Qt::CaseInsensitive);
        }
        if (!free)
            return;
        c.execute(
            QStringLiteral(
                "UPDATE Nominal SET UserName = ?, Process = ? WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
            {user, 1, code});
        held = true;
    });
    return held;
}

void releaseBankRecLock(Connection &conn, const QString &code, const QString &user)
{
    common::DataUpdate(conn, common::recordLockedQuestion()).run([&](TransactionGuard &unit) {
        // The user is part of the WHERE clause, so if somebody else has taken the lock meanwhile
        // the update matches no row and their lock stays.
        unit.connection().execute(
            QStringLiteral(
                "UPDATE Nominal SET UserName = ?, Process = ? WHERE Code "
                "COLLATE NOCASE = ? COLLATE NOCASE AND UserName COLLATE NOCASE = ? COLLATE NOCASE"),
            {QString(), 0, code, user});
    });
}

// Each item takes one of two routes: a ticked one changes its BankRec row, an unticked one goes
// into the saved copy if there is one. The copy's period is its own and may differ from the period
// stamped on the reconciled items.
UnitOutcome updateBankRec(Connection &conn, const QString &code, bool reconcile,
                          const QVector<RecItem> &items, int period, const QDate &today,
                          const std::optional<SavedCopy> &copy, const common::ProgressSink &progress)
{
    return common::DataUpdate(conn, common::recordLockedQuestion()).run([&](TransactionGuard &unit) {
        Connection &c = unit.connection();
        // The old rows for this account and period go first, so saving the same period twice
        // replaces the copy and does not double it. Copies for other periods are kept.
        if (copy) {
            c.execute(QStringLiteral("DELETE FROM SavedBankRec WHERE BankCode COLLATE NOCASE = ? COLLATE "
                                     "NOCASE AND PeriodSaved = ?"),
                      {code, copy->period});
            c.execute(QStringLiteral("INSERT INTO SavedBankRec (BankCode,Ref,Amount,Type,PeriodSaved,TDate) "
                                     "VALUES (?,?,?,?,?,?)"),
                      {code, QStringLiteral("Balance"), toPence(copy->balance), QStringLiteral("B"),
                       copy->period, today});
        }
        // Titled as the window is.
        const common::ProgressScope bar(progress, QStringLiteral("Bank Reconciliation"),
                                        static_cast<int>(items.size()));
        for (const RecItem &item : items) {
            bar.step();
            // Undoing puts back all three columns, with period 0 and a Null date, so no trace of
            // the earlier reconciliation stays on the row.
            if (item.ticked) {
                if (reconcile)
                    c.execute(QStringLiteral("UPDATE BankRec SET Reconciled = ?, RecPeriod = ?, RecDate = ? "
                                             "WHERE Number = ?"),
                              {true, period, today, item.number});
                else
                    c.execute(QStringLiteral("UPDATE BankRec SET Reconciled = ?, RecPeriod = ?, RecDate = ? "
                                             "WHERE Number = ?"),
                              {false, 0, QVariant(), item.number});
            } else if (copy && item.date.isValid()) {
                // Type "L" marks a lodgement and "C" every other item, beside "B" for the balance
                // row. An item without a valid date is left out of the copy. Rounding applies to
                // the saved amount alone; BankRec keeps its own.
                c.execute(
                    QStringLiteral("INSERT INTO SavedBankRec (BankCode,TDate,Ref,Amount,Type,PeriodSaved) "
                                   "VALUES (?,?,?,?,?,?)"),
                    {code, item.date, item.ref, toPence(item.amount),
                     item.lodgement ? QStringLiteral("L") : QStringLiteral("C"), copy->period});
            }
        }
    });
}

} // namespace nominal
