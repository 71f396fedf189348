/*
 * Posts a bank transfer, a memo or a petty-cash cancellation to the nominal ledger. The three
 * public functions share one path: each hands postNominal the lock question to ask, a check that
 * says whether the entry may go ahead, and a writer that builds its lines. postNominal runs check,
 * number and writer in that order inside one unit, on that unit's connection, so the accounts are
 * judged in the same transaction that writes to them. The lines go out through LedgerLines under
 * the number the writer is given.
 */
#include "nominal/NominalPostings.h"

#include "common/DataErrors.h"
#include "nominal/Chart.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionGuard.h"
#include "posting/LedgerLines.h"
#include "posting/PostingRules.h"
#include "posting/TransNumber.h"

#include <functional>

namespace nominal {

using namespace platform::db::units;
using platform::runtime::Currency;
using posting::LedgerLines;
using posting::Side;
using posting::TransLine;
using posting::TransType;

namespace {

// False for a code with no row as well as for status "C"; any other status counts as open. The
// code is matched without regard to case.
bool openAccount(Connection &conn, const QString &code)
{
    const platform::db::Recordset row = conn.query(
        QStringLiteral("SELECT Status FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"), {code});
    return !row.eof() && row.text(QStringLiteral("Status")) != QStringLiteral("C");
}

// One posting of the nominal ledger in a unit of its own: refused when `allowed` says no, else its lines
// written under a new transaction number; a unit that did not post leaves no number.
PostingResult postNominal(Connection &conn, const common::LockQuestionText &question,
                          const std::function<bool(Connection &)> &allowed,
                          const std::function<void(Connection &, qint32)> &write)
{
    PostingResult result;
    try {
        result.unit = common::DataUpdate(conn, question).run([&](TransactionGuard &unit) {
            Connection &c = unit.connection();
            // Number and refusal are set afresh at the top of the body, so the result describes
            // this run of it and nothing left from before.
            result.transNumber = 0;
            result.refused = !allowed(c);
            if (result.refused)
                return;
            // Taken only after the check has passed, so a refused entry uses up no transaction
            // number.
            const qint32 number = posting::Take_Trans_Number(unit);
            write(c, number);
            result.transNumber = number;
        });
    } catch (const platform::runtime::Error &e) {
        // Rolled back: the refusal goes back to the window, which says it in its own words.
        result.unit = platform::db::UnitOutcome::Cancelled;
        // An error also sets refused, so reason is what tells the two apart: it stays empty when
        // the check said no and carries the error's text when the unit was rolled back.
        result.refused = true;
        result.reason = e.description();
    }
    // The body may have stored a number before the unit failed to commit; clearing it here keeps
    // the rule that a number other than 0 means a posted entry.
    if (!result.posted())
        result.transNumber = 0;
    return result;
}

} // namespace

PostingResult Post_Bank_Transfer(Connection &conn, const QString &from, const QString &to, const QDate &date,
                                 const QString &reference, const QString &details, Currency amount)
{
    return postNominal(
        conn, common::accountsLockedQuestion(QStringLiteral("transfer")),
        [&](Connection &c) {
            // A zero or negative amount is refused, as the direction is given by from and to and
            // not by a sign. The tests that need no query come first, so the database is read only
            // when they pass.
            return isOfficeBankCode(from) && isOfficeBankCode(to) && from != to && amount > Currency() &&
                   openAccount(c, from) && openAccount(c, to);
        },
        [&](Connection &c, qint32 number) {
            LedgerLines paying(c, TransLine{date, details, reference, QStringLiteral("1"), Currency(), amount,
                                            number, 1, TransType::TransferDebit});
            paying.nominal(from, Side::Credit);
            LedgerLines receiving(c, TransLine{date, details, reference, QStringLiteral("1"), Currency(),
                                               amount, number, 2, TransType::TransferCredit});
            receiving.nominal(to, Side::Debit);
        });
}

PostingResult Post_Nominal_Memo(Connection &conn, const QString &code, const QDate &date,
                                const QString &reference, const QString &details)
{
    return postNominal(
        conn, common::ledgerLockedQuestion(QStringLiteral("memo")),
        [&](Connection &c) {
            // The open check must stay first: it proves that the row exists before BankAccount is
            // read from it.
            return openAccount(c, code) &&
                   posting::Posting_Allowed(code,
                                            c.query(QStringLiteral("SELECT BankAccount FROM Nominal WHERE "
                                                                   "Code COLLATE NOCASE = ? COLLATE NOCASE"),
                                                    {code})
                                                .yesNo(QStringLiteral("BankAccount")),
                                            TransType::Memo);
        },
        [&](Connection &c, qint32 number) {
            LedgerLines memo(c, TransLine{date, details, reference, QStringLiteral("1"), Currency(),
                                          Currency(), number, 1, TransType::Memo});
            memo.nominal(code, Side::Debit);
        });
}

PostingResult Post_Petty_Cash_Cancel(Connection &conn, const QString &pettyCash, const QString &bank,
                                     const QDate &date, const QString &reference, const QString &details,
                                     Currency amount)
{
    const common::LockQuestionText question{
        QStringLiteral("Unable to update, the ledger to be updated is locked by another user."),
        QStringLiteral("Data Access Warning.")};
    return postNominal(
        conn, question,
        [&](Connection &c) {
            return isPettyCashCode(pettyCash) && isOfficeBankCode(bank) && amount > Currency() &&
                   openAccount(c, pettyCash) && openAccount(c, bank);
        },
        [&](Connection &c, qint32 number) {
            LedgerLines line(c, TransLine{date, details, reference, QStringLiteral("1"), Currency(), amount,
                                          number, 1, TransType::BankReceipt});
            line.nominal(pettyCash, Side::Credit);
            line.nominal(bank, Side::Debit);
        });
}

} // namespace nominal
