// The codes the data files store as text or small numbers: transaction types, ledger sides, bill and time
// statuses, the kinds of nominal account, the fixed nominal accounts and bands, the reference markers and
// the matter-lock processes. Nothing spells one of these out again.
#pragma once

#include <QString>

namespace posting {

// Transactions.Type
namespace TransType {
inline const QString BankPayment = QStringLiteral("BP");
inline const QString BankReceipt = QStringLiteral("BR");
inline const QString PettyCashPayment = QStringLiteral("PP");
inline const QString PettyCashReceipt = QStringLiteral("PR");
inline const QString MiscCharge = QStringLiteral("MC");
inline const QString SupplierInvoice = QStringLiteral("SI");
inline const QString SupplierCredit = QStringLiteral("SC");
inline const QString CostsIssued = QStringLiteral("CI");
inline const QString CostPayment = QStringLiteral("CP");
inline const QString CreditNote = QStringLiteral("CC");
inline const QString JournalDebit = QStringLiteral("JD");
inline const QString JournalCredit = QStringLiteral("JC");
inline const QString TransferDebit = QStringLiteral("TD");
inline const QString TransferCredit = QStringLiteral("TC");
inline const QString TimeCharged = QStringLiteral("UI");
inline const QString TimeTransferIn = QStringLiteral("UD");
inline const QString TimeTransferOut = QStringLiteral("UC");
inline const QString TimeWrittenOff = QStringLiteral("UL");
inline const QString TimeBilled = QStringLiteral("UB");
inline const QString Memo = QStringLiteral("MM");
// LIKE patterns of the day book.
inline const QString JournalPattern = QStringLiteral("J%");
inline const QString TransferPattern = QStringLiteral("T%");
} // namespace TransType

// DebitCredit of the ledger lines.
namespace Side {
// Matter lines: office and client account.
inline const QString OfficeDebit = QStringLiteral("OD");
inline const QString OfficeCredit = QStringLiteral("OC");
inline const QString ClientDebit = QStringLiteral("CD");
inline const QString ClientCredit = QStringLiteral("CC");
// Nominal, supplier and time lines.
inline const QString Debit = QStringLiteral("D");
inline const QString Credit = QStringLiteral("C");
} // namespace Side

// What a matter line does to its matter's balances: which one it moves and which way (office debits and
// client credits raise theirs). A side of another ledger moves neither.
struct MatterMove
{
    bool moves = false;
    bool office = false;
    bool raises = false;
};
inline MatterMove matterMoveOf(const QString &side)
{
    if (side == Side::OfficeDebit)
        return {true, true, true};
    if (side == Side::OfficeCredit)
        return {true, true, false};
    if (side == Side::ClientCredit)
        return {true, false, true};
    if (side == Side::ClientDebit)
        return {true, false, false};
    return {};
}

// MatterTrans.BillStatus
enum class BillStatus : qint16 {
    Unbilled = 0,
    Billed = 1,
    NotBillable = 2,
    BySide = 3, // never stored: 0 on an office side, 2 on a client side
    BillVat = 4,
    BillCosts = 5
};

// TimeTrans.Status
enum class TimeStatus : qint16 { Unbilled = 0, Billed = 1, Memo = 2, WrittenOff = 6, TransferredOut = 7 };

// Nominal.TransType: which amount of a transaction line a nominal line moves.
namespace NominalKind {
inline const QString Net = QStringLiteral("N");
inline const QString Vat = QStringLiteral("V");
inline const QString Gross = QStringLiteral("G");
} // namespace NominalKind

// The accounts every practice has.
namespace FixedNominal {
inline const QString CostsControl = QStringLiteral("0050");
inline const QString BadDebtsControl = QStringLiteral("4150");
inline const QString ResultLastYear = QStringLiteral("4999");
inline const QString OfficeControl = QStringLiteral("7500");
inline const QString VatSuspense = QStringLiteral("7501");
inline const QString TimeControl = QStringLiteral("7503");
inline const QString TimeSuspense = QStringLiteral("7504");
inline const QString ClientControl = QStringLiteral("8000");
inline const QString VatControl = QStringLiteral("8200");
inline const QString SuppliersControl = QStringLiteral("9000");
} // namespace FixedNominal

// Bands of bank accounts, inclusive, compared as text.
namespace BankBand {
inline const QString OfficeFrom = QStringLiteral("7650");
inline const QString OfficeTo = QStringLiteral("7699");
inline const QString ClientFrom = QStringLiteral("7700");
inline const QString ClientTo = QStringLiteral("7999");
inline const QString PettyCashFrom = QStringLiteral("7800");
inline const QString PettyCashTo = QStringLiteral("7810");
} // namespace BankBand

// Markers in Transactions.Reference.
namespace RefMarker {
inline const QString OpeningBalance = QStringLiteral("OBAL");
inline const QString BroughtForward = QStringLiteral("Bal");
inline const QString AllocatedForward = QStringLiteral("Alloc.Bal");
inline const QString AuditorOpeningBalance = QStringLiteral("AuditOBAL");
} // namespace RefMarker

// SystemSettings.VatType of a practice that accounts for VAT on the cash basis.
inline const QString CashVatType = QStringLiteral("C");

// Matter_Details.Process: the matter lock.
enum class MatterProcess : int { Free = 0, Billing = 1, TimeTransfer = 2 };

} // namespace posting
