#include "posting/ClientBatchPoster.h"

#include "platform/ask/Pointer.h"
#include "posting/Codes.h"
#include "posting/LedgerLines.h"
#include "posting/Writers.h"

using platform::db::TransactionGuard;

namespace posting {

ClientSides clientSides(const QString &BatchType, const QString &ControlCode)
{
    const bool receipt = BatchType == TransType::BankReceipt;
    const bool client =
        (BatchType == TransType::BankPayment || receipt) && ControlCode == FixedNominal::ClientControl;
    if (receipt)
        return {client ? Side::ClientCredit : Side::OfficeCredit, Side::Debit, Side::Credit};
    return {client ? Side::ClientDebit : Side::OfficeDebit, Side::Credit, Side::Debit};
}

BatchResult Post_Client_Batch(EntryBatch &Batch, const QString &BatchType, const QString &ControlCode,
                              const QString &LedgerCode, bool ChequePerEntry, bool OneCheque,
                              platform::db::Connection &conn)
{
    const platform::ask::Hourglass busy;
    const ClientSides sides = clientSides(BatchType, ControlCode);
    const bool charge = BatchType == TransType::MiscCharge;
    BatchRowRunner runner(conn);
    MatterT matters(conn);
    Cheques cheques(conn);

    Currency chequeTotal;
    const BatchRow first = OneCheque ? Batch.keepFirstRow() : BatchRow();

    BatchResult result = postRows(Batch, [&](const BatchRow &row) {
        // An amount out of range, or a cheque total that would be, refuses the row before it takes a number.
        const Currency gross = row.Net + row.Vat;
        const Currency total = OneCheque ? chequeTotal + gross : Currency();

        const RowResult posted = runner.post(
            row.EntryNumber, {row.Matter, row.Reference, row.Details, gross}, MissingAccount::Kind::Matter,
            [&] { return matters.MatterExist(row.Matter); },
            [&](TransactionGuard &, qint32 number) {
                LedgerLines lines(conn, {row.Date, row.Details, row.Reference, row.VatCode, row.Vat, row.Net,
                                         number, 0, BatchType});
                lines.matter(row.Matter, sides.matter, static_cast<qint16>(BillStatus::BySide), 0, Currency(),
                             Currency(), row.SuppCode);
                lines.nominal(LedgerCode, sides.ledger);
                lines.nominal(ControlCode, sides.control);
                if (!row.Vat.isZero() && !charge)
                    lines.nominal(FixedNominal::VatControl, sides.control);
                if (ChequePerEntry && !row.Payee.trimmed().isEmpty())
                    cheques.AddCheque(LedgerCode, row.Payee, row.Reference, row.Date, gross, row.Matter,
                                      row.Details, QString());
            });
        if (posted.posted())
            chequeTotal = total;
        return posted;
    });

    if (OneCheque)
        Queue_Batch_Cheque(runner, result, cheques, LedgerCode, first, chequeTotal);
    return result;
}

} // namespace posting
