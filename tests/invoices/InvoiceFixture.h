// What the invoice tests share: the shared connection on a fresh file with a client and matter, and a
// bill or credit note written into the ledger as the posters leave them (costs line, VAT line, billed
// outlays; a credit note's client-ledger line and its VAT lines).
#pragma once

#include "platform/runtime/Currency.h"
#include "platform/ui/MdiMainForm.h"
#include "support/TestFolders.h"

#include <QDate>
#include <QString>

namespace invoicetest {

using platform::runtime::Currency;

inline const QString kMatter = QStringLiteral("SMI001001");

inline Currency pence(qint64 p)
{
    return Currency::fromRaw(p * 100);
}

class frmMain : public platform::ui::MdiMainForm
{
    Q_OBJECT
};

struct LedgerLine
{
    QString details;
    QString type;
    QString side; // "OD", "OC"
    int status;   // BillStatus
    Currency net;
    Currency vat;
    QDate date;
};

class InvoiceFixture : public testsupport::MainWindowTest<frmMain>
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A transaction of its own for each line, the matter line carrying the bill number.
    static void addLine(qint32 number, const LedgerLine &line, int billNumber,
                        const QString &matter = kMatter);
    // A bill of costs with VAT (its costs and VAT lines) and its Bills row; the bill's posting is `number`.
    static void addBill(qint32 number, int billNumber, Currency costsNet, Currency costsVat,
                        const QDate &date = QDate(2026, 6, 1),
                        const QString &reference = QStringLiteral("INV100"));
    // A credit note against the bill: its first line (gross, on the matter) and one VAT line per amount.
    static void addCreditNote(qint32 number, int billNumber, Currency gross,
                              std::initializer_list<Currency> vats, const QDate &date = QDate(2026, 6, 5));
};

} // namespace invoicetest
