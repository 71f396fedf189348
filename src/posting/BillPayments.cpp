/*
 * Stores the effects of a payment on a bill and asks the questions that can stop a posting: an
 * account about to be overdrawn, or a matter somebody is working on. The three writers use the
 * caller's TransactionGuard and open no unit themselves, so their changes stand or fall with the
 * rest of that posting. The overdraw check changes no data; it weighs the stored balance against
 * the entry and its batch and leaves the decision to the user. The matter lock is a mark in
 * Matter_Details, written and cleared in units of its own, so it stays after Take_Matter_Lock
 * returns until it is cleared or written over.
 */
#include "posting/BillPayments.h"

#include "common/DataErrors.h"
#include "platform/ask/Ask.h"
#include "platform/db/ChangeNotices.h"
#include "platform/db/Database.h"
#include "platform/runtime/Text.h"
#include "posting/Terms.h"

using namespace platform::ask::boxes;
using namespace platform::db::units;
using platform::runtime::vbCrLf;

namespace posting {

void Reduce_Bill_Outstanding(TransactionGuard &unit, const QString &matter, qint16 billNumber,
                             Currency amount)
{
    // The subtraction is done by the database on the value stored at that moment, so an amount
    // read earlier cannot overwrite another payment. A negative amount raises the debt again.
    unit.connection().execute(QStringLiteral("UPDATE Bills SET Outstanding = Outstanding - ? WHERE MatterRef "
                                             "COLLATE NOCASE = ? COLLATE NOCASE AND BillNumber = ?"),
                              {amount, matter, billNumber});
    platform::db::noteChange(unit.connection(), platform::db::ChangeKind::Matter, matter);
}

void Set_Outstanding_Amounts(TransactionGuard &unit, Currency outNet, Currency outVat, qint32 transLink,
                             qint16 subLink)
{
    // These values replace the stored ones, unlike in Reduce_Bill_Outstanding, so the caller works
    // out the remainder first: a line of 100.00 and 17.50 that is half paid is passed as 50.00 and
    // 8.75.
    unit.connection().execute(
        QStringLiteral("UPDATE MatterTrans SET OutNet = ?, OutVat = ? WHERE TransLink = ? AND SubLink = ?"),
        {outNet, outVat, transLink, subLink});
}

void Add_Bill_Payment(TransactionGuard &unit, Currency net, Currency vat, qint32 billTrans, qint16 billSub,
                      qint32 paidTrans, qint16 paidSub)
{
    // The amounts lead in the parameter list but come last in the columns, so the bound list is in
    // another order than the signature. The two line keys have the same types, and swapping them
    // would compile and link the payment backwards.
    unit.connection().execute(QStringLiteral("INSERT INTO BillPayments (TransLink, SubLink, PaidTransNumber, "
                                             "PaidTransSub, Net, Vat) VALUES (?, ?, ?, ?, ?, ?)"),
                              {billTrans, billSub, paidTrans, paidSub, net, vat});
}

bool Check_Overdraw_Warning(const QString &matter, Currency amount, Side side, EntryBatch *batch,
                            int entryNumber, platform::db::Connection &conn)
{
    Currency others;
    QString phrase;
    if (batch) {
        // Kept because an entry number of 0 names no row to return to afterwards.
        const int stoodOn = batch->position();
        for (const BatchRow &row : batch->rows()) {
            // The first unused row ends the scan: used rows are taken to stand together from the
            // start of the batch.
            if (!row.used())
                break;
            // The row being edited is left out because its new amount already arrives as `amount`;
            // counting it would test the entry twice.
            if (row.EntryNumber != entryNumber && row.Matter == matter)
                others += row.Net + row.Vat;
        }
        // Entry numbers start at 1 and positions at 0, so entry 3 is position 2.
        batch->moveTo(entryNumber > 0 ? entryNumber - 1 : stoodOn);
        if (!others.isZero())
            phrase = QStringLiteral("in combination with other entries in this batch, ");
    }
    const Currency tested = amount + others;

    const platform::db::Recordset rs =
        conn.query(QStringLiteral("SELECT Office_Bal, Client_Bal FROM Matter_Details WHERE Number COLLATE "
                                  "NOCASE = ? COLLATE NOCASE LIMIT 1"),
                   {matter});
    if (rs.eof())
        return true;

    QString message;
    // An office credit and a client debit both lower their balance, so one test serves both. With
    // 50.00 stored, an amount of 40.00 and 20.00 in other rows, 50.00 - 60.00 is below zero and
    // the user is asked. Reaching exactly zero raises no question. A balance already negative
    // picks the "further" wording.
    const auto test = [&](Currency balance, const QString &into, const QString &further) {
        if (balance - tested < Currency())
            message = QStringLiteral("This transaction ") + phrase + (balance < Currency() ? further : into);
    };
    if (side == Side::OfficeCredit)
        test(rs.currency(QStringLiteral("Office_Bal")),
             QStringLiteral("will put the OFFICE account into CREDIT."),
             QStringLiteral("will put the OFFICE account further into CREDIT."));
    else if (side == Side::ClientDebit)
        test(rs.currency(QStringLiteral("Client_Bal")),
             QStringLiteral("will put the CLIENT account into DEBIT."),
             QStringLiteral("will put the CLIENT account further into DEBIT."));
    if (message.isEmpty())
        return true;
    // Anything but No lets the entry through, the reverse of the lock question, where anything but
    // Yes gives up.
    return MsgBox(message + vbCrLf + QStringLiteral("Do you want to process the transaction anyway?"),
                  MsgButtons::vbYesNo, MsgIcon::vbExclamation,
                  QStringLiteral("Warning !!!!")) != MsgResult::vbNo;
}

MatterLockAnswer Check_Matter_Lock(MatterProcess process, const QString &userName)
{
    QString phrase;
    if (process == MatterProcess::Billing)
        phrase = QStringLiteral("  is currently issuing a bill for this ");
    else if (process == MatterProcess::TimeTransfer)
        phrase = QStringLiteral("  is currently transfering or writing off time on this ");
    else
        return MatterLockAnswer::Continue;
    const QString text = QStringLiteral("User  ") + userName + phrase + MatterTerm.toLower() +
                         QStringLiteral(".") + vbCrLf +
                         QStringLiteral("If you continue you could cause a corruption in the system.") +
                         vbCrLf + vbCrLf + QStringLiteral("Do you want to continue?");
    return MsgBox(text, MsgButtons::vbYesNo, MsgIcon::vbCritical, QStringLiteral("Warning!!!!"),
                  MsgDefault::vbDefaultButton2) == MsgResult::vbYes
               ? MatterLockAnswer::Continue
               : MatterLockAnswer::GiveUp;
}

bool Take_Matter_Lock(const QString &matter, MatterProcess process, platform::db::Connection &conn)
{
    for (;;) {
        const platform::db::Recordset rs =
            conn.query(QStringLiteral("SELECT UserName, Process FROM Matter_Details WHERE Number COLLATE "
                                      "NOCASE = ? COLLATE NOCASE LIMIT 1"),
                       {matter});
        if (rs.eof())
            return false;
        const QString holder = rs.text(QStringLiteral("UserName"));
        const qint64 held = rs.integer(QStringLiteral("Process"));
        // A stored number that is neither process counts as Free for the question, but the raw
        // `held` is still what the update compares, so such a mark can be replaced.
        const MatterProcess heldFor = held == qint64(MatterProcess::Billing) ? MatterProcess::Billing
                                      : held == qint64(MatterProcess::TimeTransfer)
                                          ? MatterProcess::TimeTransfer
                                          : MatterProcess::Free;
        if (Check_Matter_Lock(heldFor, holder) != MatterLockAnswer::Continue)
            return false;
        int written = 0;
        common::DataUpdate update(conn, common::recordLockedQuestion());
        const UnitOutcome outcome = update.run([&](TransactionGuard &unit) {
            // Written only while name and process are still as read. Of two users who both read a
            // free matter, the second finds no matching row, and the loop then shows him the first
            // one's mark.
            written = unit.connection().execute(
                QStringLiteral("UPDATE Matter_Details SET UserName = ?, Process = ? WHERE Number COLLATE "
                               "NOCASE = ? COLLATE NOCASE "
                               "AND COALESCE(UserName, '') = ? AND COALESCE(Process, 0) = ?"),
                {common::CurrentUser, static_cast<int>(process), matter, holder, held});
        });
        if (outcome != UnitOutcome::Committed)
            return false;
        if (written == 1)
            return true;
        // Someone took or freed it since it was read: ask again about what is there now.
    }
}

bool Clear_Matter_Lock(const QString &matter, platform::db::Connection &conn)
{
    int freed = 0;
    common::DataUpdate update(conn, common::recordLockedQuestion());
    const UnitOutcome outcome = update.run([&](TransactionGuard &unit) {
        // No process is compared here, unlike in Clear_Bill_Lock: either kind of mark goes,
        // provided it carries the current user's name.
        freed = unit.connection().execute(
            QStringLiteral("UPDATE Matter_Details SET UserName = '', Process = 0 WHERE Number COLLATE NOCASE "
                           "= ? COLLATE NOCASE AND UserName COLLATE NOCASE = ? COLLATE NOCASE"),
            {matter, common::CurrentUser});
    });
    // False also when the matter no longer carried this user's mark, so it need not mean that the
    // database failed.
    return outcome == UnitOutcome::Committed && freed == 1;
}

} // namespace posting
