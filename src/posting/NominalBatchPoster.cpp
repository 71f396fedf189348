#include "posting/NominalBatchPoster.h"

#include "platform/ask/Pointer.h"
#include "posting/Codes.h"
#include "posting/LedgerLines.h"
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
    NominalT nominals(conn);
    Cheques cheques(conn);

    Currency chequeTotal;
    const BatchRow first = OneCheque ? Batch.keepFirstRow() : BatchRow();

    BatchResult result = postRows(Batch, [&](const BatchRow &row) {
        // An amount out of range, or a cheque total that would be, refuses the row before it takes a number.
        const Currency gross = row.Net + row.Vat;
        const Currency total = OneCheque ? chequeTotal + gross : Currency();
        // On a VAT account the whole amount is VAT (its own VAT too), so the account's line carries it all
        // and no second VAT line is needed.
        const bool vatAccount = isVatAccount(row.Matter);
        const Currency lineNet = vatAccount ? Currency() : row.Net;
        const Currency lineVat = vatAccount ? gross : row.Vat;

        const RowResult posted = runner.post(
            row.EntryNumber, {row.Matter, row.Reference, row.Details, gross}, MissingAccount::Kind::Nominal,
            [&] { return nominals.NominalExist(row.Matter); },
            [&](TransactionGuard &, qint32 number) {
                LedgerLines lines(conn, {row.Date, row.Details, row.Reference, row.VatCode, lineVat, lineNet,
                                         number, 0, BatchType});
                lines.nominal(LedgerCode, sides.bank);
                lines.nominal(row.Matter, sides.account);
                if (!row.Vat.isZero() && !vatAccount)
                    lines.nominal(FixedNominal::VatControl, sides.account);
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
