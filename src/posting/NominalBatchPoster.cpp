#include "posting/NominalBatchPoster.h"

#include "platform/ask/Pointer.h"
#include "posting/Codes.h"
#include "posting/Writers.h"

using platform::db::TransactionGuard;

namespace posting {

NominalSides nominalSides(const QString &BatchType)
{
    if (BatchType == TransType::BankReceipt || BatchType == TransType::PettyCashReceipt)
        return {Side::Debit, Side::Credit};
    return {Side::Credit, Side::Debit};
}

bool isVatAccount(const QString &code)
{
    return code == FixedNominal::VatControl || code == FixedNominal::VatSuspense;
}

BatchResult Post_Nominal_Batch(EntryBatch &Batch, const QString &BatchType, const QString & /*ControlCode*/,
                               const QString &LedgerCode, bool ChequePerEntry, bool OneCheque,
                               platform::db::Connection &conn)
{
    const platform::ask::Hourglass busy;
    const NominalSides sides = nominalSides(BatchType);
    BatchRowRunner runner(conn);
    Transaction transactions(conn);
    NominalT nominals(conn);
    Cheques cheques(conn);

    Currency chequeTotal;
    BatchRow first; // entry 1: the one cheque's payee, reference and date

    BatchResult result = postRows(Batch, [&](const BatchRow &row) {
        if (OneCheque && row.EntryNumber == 1)
            first = row;
        // On a VAT account the whole amount is VAT, so every line matches the part its account's kind names.
        const bool vatAccount = isVatAccount(row.Matter);
        const Currency lineNet = vatAccount ? Currency() : row.Net;
        const Currency lineVat = vatAccount ? row.Net : row.Vat;

        const RowResult posted = runner.post(
            row.EntryNumber, {row.Matter, row.Reference, row.Details, row.Net + row.Vat},
            MissingAccount::Kind::Nominal, [&] { return nominals.NominalExist(row.Matter); },
            [&](TransactionGuard &, qint32 number) {
                transactions.AddTrans(row.Date, row.Details, row.Reference, row.VatCode, lineVat, lineNet,
                                      number, 0, BatchType);
                nominals.AddTrans(LedgerCode, number, 0, sides.bank, false);
                nominals.UpdateBalance(LedgerCode, lineNet + lineVat, sides.bank);
                nominals.AddTrans(row.Matter, number, 0, sides.account, false);
                nominals.UpdateBalance(row.Matter, vatAccount ? lineVat : lineNet, sides.account);
                if (!row.Vat.isZero()) {
                    nominals.AddTrans(FixedNominal::VatControl, number, 0, sides.account, false);
                    nominals.UpdateBalance(FixedNominal::VatControl, row.Vat, sides.account);
                }
                if (ChequePerEntry && !row.Payee.trimmed().isEmpty())
                    cheques.AddCheque(LedgerCode, row.Payee, row.Reference, row.Date, lineNet + lineVat,
                                      row.Matter, row.Details, QString());
            });
        if (posted.posted())
            chequeTotal += row.Net + row.Vat;
        return posted;
    });

    if (OneCheque)
        Queue_Batch_Cheque(runner, result, cheques, LedgerCode, first, chequeTotal);
    return result;
}

} // namespace posting
