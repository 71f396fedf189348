// A small ledger for the VAT return and the bank reports: transaction lines with their matter, nominal,
// supplier and bill-payment lines written straight into the data file, and the report's rows read back
// from the print-command file.
#pragma once

#include "support/PrintedRows.h"
#include "support/TestFolders.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace vatbanktest {

using PrintedLine = testsupport::PrintedRow;

class VatBankTest : public TolvaneTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A transaction line; amounts in hundredths.
    void line(int number, int sub, const QString &type, const QString &vatCode, qint64 netCents,
              qint64 vatCents);
    void matterLine(int number, int sub, const QString &matter, const QString &side, int billNumber = 0);
    void nominalLine(int number, int sub, const QString &code, const QString &side = QStringLiteral("D"));
    void supplierLine(int number, int sub, const QString &supplier);
    void billPayment(int billNumber, int billSub, int paidNumber, int paidSub, qint64 netCents,
                     qint64 vatCents);
    void vatRate(int code, double rate);

    QVector<PrintedLine> printed() const;
    PrintedLine lineWith(const QString &text) const;
    int linesWith(const QString &text) const;
    // The index of the first printed line holding `text`, -1 when none does.
    int indexOf(const QString &text) const;
};

} // namespace vatbanktest
