/*
 * Posts client-ledger batches by giving the shared row-posting routine what is special to matters.
 * clientSides fixes the three ledger sides once for the whole batch; postEntries then calls back
 * to check a row's matter and to add the ledger lines for it.
 */
#include "posting/ClientBatchPoster.h"

#include "platform/ask/Pointer.h"
#include "posting/Codes.h"
#include "posting/LedgerLines.h"
#include "posting/Writers.h"

namespace posting {

ClientSides clientSides(TransType BatchType, const QString &ControlCode)
{
    const bool receipt = BatchType == TransType::BankReceipt;
    const bool client =
        (BatchType == TransType::BankPayment || receipt) && ControlCode == FixedNominal::ClientControl;
    // A receipt and a payment mirror each other on all three sides: "BR" with "8000" gives
    // ClientCredit, Debit, Credit, and "BP" with "8000" gives ClientDebit, Credit, Debit.
    if (receipt)
        return {client ? Side::ClientCredit : Side::OfficeCredit, Side::Debit, Side::Credit};
    return {client ? Side::ClientDebit : Side::OfficeDebit, Side::Credit, Side::Debit};
}

BatchResult Post_Client_Batch(EntryBatch &Batch, TransType BatchType, const QString &ControlCode,
                              const QString &LedgerCode, ChequeOptions Cheques,
                              platform::db::Connection &conn)
{
    const platform::ask::Hourglass busy;
    const ClientSides sides = clientSides(BatchType, ControlCode);
    const bool charge = BatchType == TransType::MiscCharge;
    // The callbacks hold this and the sides by reference, so both must outlive the postEntries
    // call.
    MatterT matters(conn);
    return postEntries(Batch,
                       {BatchType,
                        LedgerCode,
                        Cheques,
                        MissingAccount::Kind::Matter,
                        [&](const QString &matter) { return matters.MatterExist(matter); },
                        {},
                        [&](LedgerLines &lines, const BatchRow &row) {
                            lines.matter(row.Matter, sides.matter, {.suppCode = row.SuppCode});
                            lines.nominal(LedgerCode, sides.ledger);
                            lines.nominal(ControlCode, sides.control);
                            // VAT goes on the same side as the control account. A miscellaneous
                            // charge gets no VAT line, even when its row carries VAT.
                            if (!row.Vat.isZero() && !charge)
                                lines.nominal(FixedNominal::VatControl, sides.control);
                        }},
                       conn);
}

} // namespace posting
