// The VAT return without a window: its sections read set-based over the range of transaction numbers
// (each line with its matter, supplier and nominal codes in the same read), the amount tables they fill
// by VAT code, and the layout on the report page engine. The window collects the periods and sends the
// file to its output.
#pragma once

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"
#include "reportout/RepPrint.h"

#include <QString>
#include <array>
#include <functional>

namespace nominalreports {

// The progress window of a section ("Creating Report", one step a line read); empty parts do nothing.
struct VatProgress
{
    std::function<void(int lines)> show;
    std::function<void()> step;
    std::function<void()> close;
};

// Cells of the amount tables: VAT codes 0 to 15, then one for any other code, so that no line is lost.
inline constexpr int VatCodeCells = 16;
inline constexpr int OtherVatCodes = VatCodeCells;
using Money = platform::runtime::Currency;

struct VatTables
{
    // Charged: 0 costs, 1 bank receipts. Paid: 0 bank payments, 1 petty cash, 2 supplier invoices.
    std::array<std::array<Money, 2>, VatCodeCells + 1> chargedNet{}, chargedVat{};
    std::array<std::array<Money, 3>, VatCodeCells + 1> paidNet{}, paidVat{};

    Money chargedVatTotal() const;
    Money paidVatTotal() const;
    // Charged VAT less paid VAT: due when positive, a recovery otherwise.
    Money netVat() const { return chargedVatTotal() - paidVatTotal(); }
    bool hasOtherCodes() const;
};

// The cell of a stored VAT code: 0 for none, the code from 0 to 15, OtherVatCodes for anything else.
int vatCell(const QString &code);

struct VatReturnCriteria
{
    QString fromText, toText; // the period boxes as typed, for the criteria lines
    // The transactions of the run: startTrans <= Number < endTrans.
    qint64 startTrans = 0;
    qint64 endTrans = 999999999;
    QString vatType; // "I" the invoice basis: bills and credit notes; anything else the cost payments
    bool summaryOnly = false;
    QString matterTerm = QStringLiteral("Matter");
};

// The summary's rate text of a code: ":" without a rate row, else ":  " and the rate in percent.
QString Get_Vat_Rate_Text(platform::db::Connection &conn, int code);

// Builds the whole return into the print-command file started on rep (its heading already printed) and
// gives back the tables its summary printed.
VatTables Print_Vat_Return(reportout::RepPrint &rep, platform::db::Connection &conn,
                           const VatReturnCriteria &criteria, const VatProgress &progress = {});

} // namespace nominalreports
