/*
 * Moves money between matters and bank accounts, writes memos, and warns about balances a transfer
 * would overdraw. A bank's code alone decides whether it is an office or a client account, and
 * that kind picks the control account and the matter side. Post_Transfer and Post_Batch_Transfers
 * both write through Write_Transfer inside a unit run by BatchRowRunner, so single and batch
 * transfers leave the same lines. Check_Transfer_Balances writes nothing: it compares the stored
 * balances with the amounts still waiting in the batch and asks the user.
 */
#include "posting/TransferPosting.h"

#include "common/DataErrors.h"
#include "platform/ask/Ask.h"
#include "platform/ask/Pointer.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Text.h"
#include "posting/LedgerLines.h"
#include "posting/Writers.h"

using namespace platform::ask::boxes;
using platform::db::TransactionGuard;
using platform::runtime::vbCrLf;

namespace posting {

// The length test is needed because the bands are compared as text: "76505" sorts between "7650"
// and "7699" and would otherwise pass as an office bank. With four characters, "7699" is office
// and "7700" is client.
std::optional<BankKind> bankKindOf(const QString &code)
{
    if (code.size() != 4)
        return std::nullopt;
    if (code >= BankBand::OfficeFrom && code <= BankBand::OfficeTo)
        return BankKind::Office;
    if (code >= BankBand::ClientFrom && code <= BankBand::ClientTo)
        return BankKind::Client;
    return std::nullopt;
}

QString bankKindName(BankKind kind)
{
    return kind == BankKind::Office ? QStringLiteral("Office") : QStringLiteral("Client");
}

QString controlAccountOf(BankKind kind)
{
    return kind == BankKind::Office ? FixedNominal::OfficeControl : FixedNominal::ClientControl;
}

Side transferFromSide(BankKind kind)
{
    return kind == BankKind::Office ? Side::OfficeDebit : Side::ClientDebit;
}

Side transferToSide(BankKind kind)
{
    return kind == BankKind::Office ? Side::OfficeCredit : Side::ClientCredit;
}

std::optional<BankAccountInfo> Find_Bank_Account(const QString &code, platform::db::Connection &conn)
{
    if (code.size() != 4)
        return std::nullopt;
    // An account whose Status is null is not found either, since SQL does not count null as
    // different from "C".
    const platform::db::Recordset rs =
        conn.query(QStringLiteral("SELECT Code,Description,Balance FROM Nominal WHERE Code COLLATE NOCASE = "
                                  "? COLLATE NOCASE AND Status <> ? "
                                  "AND BankAccount = ?"),
                   {code, QStringLiteral("C"), true});
    // The bank flag alone is not enough: a flagged account outside both bands has no kind, so no
    // control account could be chosen for it.
    const std::optional<BankKind> kind = bankKindOf(code);
    if (rs.eof() || !kind)
        return std::nullopt;
    return BankAccountInfo{rs.text(QStringLiteral("Description")), rs.currency(QStringLiteral("Balance")),
                           *kind};
}

namespace {

// Throws where bankKindOf answers none, because inside a posting unit only an exception makes the
// unit roll back.
BankKind kindOrMissing(const QString &bank)
{
    const std::optional<BankKind> kind = bankKindOf(bank);
    if (!kind)
        throw MissingAccount(MissingAccount::Kind::Nominal, bank);
    return *kind;
}

} // namespace

void Write_Transfer(platform::db::Connection &conn, const TransferEntry &entry, qint32 number)
{
    // Both banks are resolved before the first line is written, so a code outside the bands fails
    // with nothing inserted.
    const BankKind fromKind = kindOrMissing(entry.from.bank);
    const BankKind toKind = kindOrMissing(entry.to.bank);
    // Both lines carry the whole amount, under VAT code 1.
    const auto transferLine = [&](qint16 sub, TransType type) {
        return LedgerLines(conn, {entry.date,
                                  entry.details,
                                  entry.reference,
                                  QStringLiteral("1"),
                                  {},
                                  entry.amount,
                                  number,
                                  sub,
                                  type});
    };
    {
        LedgerLines out = transferLine(1, TransType::TransferDebit);
        out.matter(entry.from.matter, transferFromSide(fromKind));
        out.nominal(entry.from.bank, Side::Credit);
        out.nominal(controlAccountOf(fromKind), Side::Debit);
    }
    LedgerLines in = transferLine(2, TransType::TransferCredit);
    in.matter(entry.to.matter, transferToSide(toKind));
    in.nominal(entry.to.bank, Side::Debit);
    in.nominal(controlAccountOf(toKind), Side::Credit);
}

RowResult Post_Transfer(const TransferEntry &entry, platform::db::Connection &conn)
{
    const platform::ask::Hourglass busy;
    BatchRowRunner runner(conn, common::accountsLockedQuestion(QStringLiteral("transfer")));
    // No existence check is passed to the runner: a missing matter or account shows up as
    // MissingAccount thrown by the writes, after the number was taken in the same unit.
    return runner.post(1, {entry.from.matter, entry.reference, entry.details, entry.amount},
                       [&](TransactionGuard &, qint32 number) { Write_Transfer(conn, entry, number); });
}

RowResult Post_Client_Memo(const MemoEntry &entry, platform::db::Connection &conn)
{
    const platform::ask::Hourglass busy;
    BatchRowRunner runner(conn, common::ledgerLockedQuestion(QStringLiteral("memo")));
    return runner.post(1, {entry.matter, entry.reference, entry.details, {}},
                       [&](TransactionGuard &, qint32 number) {
                           LedgerLines memo(conn, {entry.date,
                                                   entry.details,
                                                   entry.reference,
                                                   QStringLiteral("1"),
                                                   {},
                                                   {},
                                                   number,
                                                   1,
                                                   TransType::Memo});
                           // The status must be given. Left to follow the side, an office debit
                           // would be stored as Unbilled and the memo would look like something to
                           // bill.
                           memo.matter(entry.matter, Side::OfficeDebit, {.status = BillStatus::NotBillable});
                       });
}

BatchResult Post_Batch_Transfers(EntryBatch &Batch, const TransferBatchHeader &header,
                                 platform::db::Connection &conn)
{
    const platform::ask::Hourglass busy;
    BatchRowRunner runner(conn, common::accountsLockedQuestion(QStringLiteral("transfer")));
    MatterT matters(conn);
    // The check comes before runner.post, which is why a missing matter costs no number. The From
    // matter is tried first, and only the first one missing is reported.
    return postRows(Batch, [&](const BatchRow &row) -> RowResult {
        // A matter gone since the row was entered: the row stays in the batch, reported, and takes no number.
        for (const QString &matter : {row.Matter, row.Reference})
            if (!matters.MatterExist(matter))
                return {row.EntryNumber,
                        matter,
                        RowOutcome::MissingAccount,
                        0,
                        MissingAccount(MissingAccount::Kind::Matter, matter).description(),
                        0};
        // In these rows Reference holds the To matter, so the transaction's own reference has to
        // come from the header.
        const TransferEntry entry{header.date,
                                  header.reference,
                                  header.details,
                                  row.Gross,
                                  {header.fromBank, row.Matter},
                                  {header.toBank, row.Reference}};
        return runner.post(row.EntryNumber,
                           {row.Matter, header.reference, header.details, row.Gross, row.inDoubt},
                           [&](TransactionGuard &, qint32 number) { Write_Transfer(conn, entry, number); });
    });
}

bool Check_Transfer_Balances(EntryBatch &Batch, const QString &FromMatter, const QString &ToMatter,
                             Currency Amount, int EntryNumber, BankKind fromKind, BankKind toKind,
                             platform::db::Connection &conn)
{
    Currency fromSum;
    Currency toSum;
    for (const BatchRow &row : Batch.rows()) {
        if (!row.used())
            break;
        // The entry being checked is left out because its value arrives as Amount; counting its
        // stored row too would take it twice.
        if (row.EntryNumber == EntryNumber)
            continue;
        if (row.Matter == FromMatter)
            fromSum += row.Gross;
        if (row.Reference == ToMatter)
            toSum += row.Gross;
    }
    // Entry numbers start at 1 and batch positions at 0, so entry 3 is position 2. A number of 0
    // leaves the batch's position alone.
    if (EntryNumber > 0)
        Batch.moveTo(EntryNumber - 1);

    const QString combined = QStringLiteral("in combination with other entries in this batch, ");
    const auto balancesOf = [&](const QString &matter) {
        return conn.query(QStringLiteral("SELECT Office_Bal,Client_Bal FROM Matter_Details WHERE Number "
                                         "COLLATE NOCASE = ? COLLATE NOCASE"),
                          {matter});
    };
    QString warning;
    if (fromKind == BankKind::Client) {
        const platform::db::Recordset rs = balancesOf(FromMatter);
        // A matter that is not found gives no warning; the posting itself reports it.
        if (!rs.eof()) {
            const Currency balance = rs.currency(QStringLiteral("Client_Bal"));
            const QString p = fromSum.isZero() ? QString() : combined;
            // With a balance of 100, an Amount of 60 and 50 in other rows, 100 - 110 is below zero
            // and warns. Reaching exactly zero does not.
            if (balance - (Amount + fromSum) < Currency())
                warning = QStringLiteral("This transfer ") + p +
                          QStringLiteral("will put the CLIENT account into DEBIT.") + vbCrLf;
            // This assignment replaces the text above, so an account already in debit gets only
            // the "further into" wording.
            if (balance < Currency())
                warning = QStringLiteral("This transfer ") + p +
                          QStringLiteral("will put the CLIENT account further into DEBIT.") + vbCrLf;
        }
    }
    // The office balance runs the other way: money arriving lowers it, and below zero means
    // credit. A balance of 100 with 110 arriving goes to -10 and warns.
    if (toKind == BankKind::Office) {
        const platform::db::Recordset rs = balancesOf(ToMatter);
        if (!rs.eof()) {
            const Currency balance = rs.currency(QStringLiteral("Office_Bal"));
            const QString q = toSum.isZero() ? QString() : combined;
            // The text is appended, so a client-to-office transfer can show both warnings in one
            // box.
            if (balance < Currency())
                warning += QStringLiteral("This transfer ") + q +
                           QStringLiteral("will put the OFFICE account further into CREDIT.");
            else if (balance - (Amount + toSum) < Currency())
                warning += QStringLiteral("This transfer ") + q +
                           QStringLiteral("will put the OFFICE account into CREDIT.");
        }
    }
    if (warning.isEmpty())
        return true;
    // Only an answer of No holds the entry back.
    return MsgBox(warning + vbCrLf + QStringLiteral("Do you want to process the transaction anyway?"),
                  MsgButtons::vbYesNo, MsgIcon::vbExclamation,
                  QStringLiteral("Warning !!!!")) != MsgResult::vbNo;
}

} // namespace posting
