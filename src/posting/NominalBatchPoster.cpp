/*
 * Turns a batch of bank and petty cash entries into nominal postings by giving postEntries the
 * three parts that differ: the account check, the split into Net and VAT, and the ledger lines.
 * The split fixes the amounts of the transaction line, and the nominal calls then move each
 * account by its share of them. Both parts ask isVatAccount, and must agree for the lines to
 * balance.
 */
#include "posting/NominalBatchPoster.h"

#include "platform/ask/Pointer.h"
#include "posting/Codes.h"
#include "posting/LedgerLines.h"
#include "posting/Writers.h"

namespace posting {

NominalSides nominalSides(TransType BatchType)
{
    if (BatchType == TransType::BankReceipt || BatchType == TransType::PettyCashReceipt)
        return {Side::Debit, Side::Credit};
    // Every type other than the two receipts is posted as a payment: bank credited, account
    // debited.
    return {Side::Credit, Side::Debit};
}

bool isVatAccount(const QString &code)
{
    return code == FixedNominal::VatControl || code == FixedNominal::VatSuspense;
}

BatchResult Post_Nominal_Batch(EntryBatch &Batch, TransType BatchType, const QString & /*ControlCode*/,
                               const QString &LedgerCode, ChequeOptions Cheques,
                               platform::db::Connection &conn)
{
    const platform::ask::Hourglass busy;
    const NominalSides sides = nominalSides(BatchType);
    NominalT nominals(conn);
    return postEntries(Batch,
                       {BatchType, LedgerCode, Cheques, MissingAccount::Kind::Nominal,
                        [&](const QString &code) { return nominals.NominalExist(code); },
                        // On a VAT account the whole amount is VAT (its own VAT too), so the account's line
                        // carries it all and no second VAT line is needed.
                        [](const BatchRow &row) -> LineAmounts {
                            // A row of Net 100 and Vat 20 becomes Net 0 and Vat 120, so a Gross
                            // bank and a Vat account both move 120.
                            if (isVatAccount(row.Matter))
                                return {Currency(), row.Net + row.Vat};
                            return {row.Net, row.Vat};
                        },
                        [&](LedgerLines &lines, const BatchRow &row) {
                            lines.nominal(LedgerCode, sides.bank);
                            lines.nominal(row.Matter, sides.account);
                            // The row still holds its own Vat here, so the account has to be
                            // tested again; a second VAT line would count the amount twice.
                            if (!row.Vat.isZero() && !isVatAccount(row.Matter))
                                lines.nominal(FixedNominal::VatControl, sides.account);
                        }},
                       conn);
}

} // namespace posting
