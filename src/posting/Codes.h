// The codes the data files store as text or small numbers: transaction types, ledger sides, bill and time
// statuses, the kinds of nominal account, the fixed nominal accounts and bands, the reference markers and
// the matter-lock processes. Nothing spells one of these out again.
#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <optional>

namespace posting {

// Transactions.Type. The API speaks these; the text is the data files' own, turned each way only here.
enum class TransType {
    BankPayment,      // "BP"
    BankReceipt,      // "BR"
    PettyCashPayment, // "PP"
    PettyCashReceipt, // "PR"
    MiscCharge,       // "MC"
    SupplierInvoice,  // "SI"
    SupplierCredit,   // "SC"
    CostsIssued,      // "CI"
    CostPayment,      // "CP"
    CreditNote,       // "CC"
    JournalDebit,     // "JD"
    JournalCredit,    // "JC"
    TransferDebit,    // "TD"
    TransferCredit,   // "TC"
    TimeCharged,      // "UI"
    TimeTransferIn,   // "UD"
    TimeTransferOut,  // "UC"
    TimeWrittenOff,   // "UL"
    TimeBilled,       // "UB"
    Memo              // "MM"
};

// LIKE patterns of the day book over Transactions.Type.
namespace TransTypePattern {
inline const QString Journal = QStringLiteral("J%");
inline const QString Transfer = QStringLiteral("T%");
} // namespace TransTypePattern

// DebitCredit of the ledger lines.
enum class Side {
    // Matter lines: office and client account.
    OfficeDebit,  // "OD"
    OfficeCredit, // "OC"
    ClientDebit,  // "CD"
    ClientCredit, // "CC"
    // Nominal, supplier and time lines.
    Debit, // "D"
    Credit // "C"
};

namespace detail {
template <class Code> struct CodeText
{
    Code code;
    const char *text;
};
inline constexpr CodeText<TransType> kTransTypeTexts[] = {
    {TransType::BankPayment, "BP"},      {TransType::BankReceipt, "BR"},
    {TransType::PettyCashPayment, "PP"}, {TransType::PettyCashReceipt, "PR"},
    {TransType::MiscCharge, "MC"},       {TransType::SupplierInvoice, "SI"},
    {TransType::SupplierCredit, "SC"},   {TransType::CostsIssued, "CI"},
    {TransType::CostPayment, "CP"},      {TransType::CreditNote, "CC"},
    {TransType::JournalDebit, "JD"},     {TransType::JournalCredit, "JC"},
    {TransType::TransferDebit, "TD"},    {TransType::TransferCredit, "TC"},
    {TransType::TimeCharged, "UI"},      {TransType::TimeTransferIn, "UD"},
    {TransType::TimeTransferOut, "UC"},  {TransType::TimeWrittenOff, "UL"},
    {TransType::TimeBilled, "UB"},       {TransType::Memo, "MM"}};
inline constexpr CodeText<Side> kSideTexts[] = {{Side::OfficeDebit, "OD"}, {Side::OfficeCredit, "OC"},
                                                {Side::ClientDebit, "CD"}, {Side::ClientCredit, "CC"},
                                                {Side::Debit, "D"},        {Side::Credit, "C"}};

template <class Code, std::size_t N> QString textOf(const CodeText<Code> (&table)[N], Code code)
{
    for (const CodeText<Code> &c : table)
        if (c.code == code)
            return QString::fromLatin1(c.text);
    return QString();
}
// GCC, inlining this into a caller, can take the empty optional's unset payload for a read (a known false
// alarm of its uninitialised-use warning).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
template <class Code, std::size_t N>
std::optional<Code> codeOf(const CodeText<Code> (&table)[N], QStringView text)
{
    for (const CodeText<Code> &c : table)
        if (text == QLatin1String(c.text))
            return c.code;
    return std::nullopt;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
} // namespace detail

// The database edge: the stored text of a code, and the code of a stored text (none for a text that is no
// code of its kind).
inline QString codeText(TransType type)
{
    return detail::textOf(detail::kTransTypeTexts, type);
}
inline QString codeText(Side side)
{
    return detail::textOf(detail::kSideTexts, side);
}
inline std::optional<TransType> transTypeOf(QStringView text)
{
    return detail::codeOf(detail::kTransTypeTexts, text);
}
inline std::optional<Side> sideOf(QStringView text)
{
    return detail::codeOf(detail::kSideTexts, text);
}

// The two sides of a matter line, by account.
inline bool isOfficeSide(Side side)
{
    return side == Side::OfficeDebit || side == Side::OfficeCredit;
}
inline bool isClientSide(Side side)
{
    return side == Side::ClientDebit || side == Side::ClientCredit;
}

// What a matter line does to its matter's balances: which one it moves and which way (office debits and
// client credits raise theirs). A side of another ledger moves neither.
struct MatterMove
{
    bool moves = false;
    bool office = false;
    bool raises = false;
};
inline MatterMove matterMoveOf(Side side)
{
    switch (side) {
    case Side::OfficeDebit:
        return {true, true, true};
    case Side::OfficeCredit:
        return {true, true, false};
    case Side::ClientCredit:
        return {true, false, true};
    case Side::ClientDebit:
        return {true, false, false};
    case Side::Debit:
    case Side::Credit:
        break;
    }
    return {};
}
// A stored side: one that is no side at all moves nothing either.
inline MatterMove matterMoveOf(std::optional<Side> side)
{
    return side ? matterMoveOf(*side) : MatterMove();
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
