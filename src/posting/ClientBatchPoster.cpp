#include "posting/ClientBatchPoster.h"

#include "platform/ask/Pointer.h"
#include "posting/Codes.h"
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
    Transaction transactions(conn);
    MatterT matters(conn);
    NominalT nominals(conn);
    Cheques cheques(conn);

    Currency chequeTotal;
    BatchRow first; // entry 1: the one cheque's payee, reference and date

    BatchResult result = postRows(Batch, [&](const BatchRow &row) {
        if (OneCheque && row.EntryNumber == 1)
            first = row;
        const Currency gross = row.Net + row.Vat;

        const RowResult posted = runner.post(
            row.EntryNumber, {row.Matter, row.Reference, row.Details, gross}, MissingAccount::Kind::Matter,
            [&] { return matters.MatterExist(row.Matter); },
            [&](TransactionGuard &, qint32 number) {
                transactions.AddTrans(row.Date, row.Details, row.Reference, row.VatCode, row.Vat, row.Net,
                                      number, 0, BatchType);
                matters.AddTrans(row.Matter, number, 0, sides.matter, static_cast<qint16>(BillStatus::BySide),
                                 0, Currency(), Currency(), row.SuppCode);
                matters.UpdateBalance(row.Matter, row.Net, sides.matter);
                nominals.AddTrans(LedgerCode, number, 0, sides.ledger, false);
                nominals.UpdateBalance(LedgerCode, charge ? row.Net : gross, sides.ledger);
                nominals.AddTrans(ControlCode, number, 0, sides.control, false);
                nominals.UpdateBalance(ControlCode, row.Net, sides.control);
                if (!row.Vat.isZero() && !charge) {
                    nominals.AddTrans(FixedNominal::VatControl, number, 0, sides.control, false);
                    nominals.UpdateBalance(FixedNominal::VatControl, row.Vat, sides.control);
                }
                if (ChequePerEntry && !row.Payee.trimmed().isEmpty())
                    cheques.AddCheque(LedgerCode, row.Payee, row.Reference, row.Date, gross, row.Matter,
                                      row.Details, QString());
            });
        if (posted.posted())
            chequeTotal += gross;
        return posted;
    });

    if (OneCheque)
        Queue_Batch_Cheque(runner, result, cheques, LedgerCode, first, chequeTotal);
    return result;
}

} // namespace posting
