// A small nominal ledger for the nominal reports: accounts, transaction lines and their nominal lines
// written straight into the data file, the periods closed so far, and the report's rows read back from the
// print-command file.
#pragma once

#include "support/PrintedRows.h"
#include "support/TestFolders.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <initializer_list>

namespace nominalreports {
class NominalReportWindow;
}

namespace nominalreportstest {

using testsupport::PrintedRow;

// A nominal line of a posting: the account, "D" or "C".
struct Leg
{
    const char *code;
    const char *side;
};

class NominalReportsTest : public TolvaneTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // `cents` in hundredths, as everywhere in these tests.
    void addAccount(const QString &code, const QString &description, qint64 balanceCents = 0,
                    const QString &transType = QStringLiteral("N"), bool closed = false, bool bank = false);
    // A transaction line and its nominal lines.
    void post(int number, const QString &date, const QString &type, qint64 netCents, qint64 vatCents,
              std::initializer_list<Leg> legs, int sub = 1, const QString &reference = {},
              const QString &vatCode = QStringLiteral("0"));
    void setPeriod(int current, bool yearEnd = false);
    void closePeriod(int period, int nextNumber);
    // A line of a saved bank reconciliation: its bank, period saved, type, date, reference and amount.
    void saved(const QString &bank, int period, const QString &type, const QString &date, const QString &ref,
               qint64 cents);
    // Writes each account's Balance as the sum of its lines, so the stored balances agree with them.
    void settleBalances();

    // OK on the window, its report built but sent nowhere.
    static void build(nominalreports::NominalReportWindow &window);

    QVector<PrintedRow> printed() const;
    PrintedRow rowWith(const QString &text) const;
    // The rows whose first cell is an account code, as printed: code, description and the amounts' columns.
    QVector<QStringList> accountRows() const;
    // The last row printed.
    PrintedRow lastRow() const;
    int rowsWith(const QString &text) const;
};

} // namespace nominalreportstest
