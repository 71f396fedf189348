// A small practice for the client reports: clients, matters and their ledger lines written straight into
// the data file, and the report's rows read back from the print-command file.
#pragma once

#include "support/TestFolders.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace clientreportstest {

// One printed row: its page and its cells from left to right.
struct PrintedRow
{
    int page = 0;
    QStringList cells;
    bool has(const QString &text) const { return cells.contains(text); }
    // A cell starting so (a text its column cut).
    bool starts(const QString &prefix) const;
    // The cell after the one holding `label`.
    QString after(const QString &label) const;
};

class ClientReportsTest : public TolvaneTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    void addClient(const QString &ref, const QString &first, const QString &last,
                   const QVariant &partner = {});
    void addMatter(const QString &number, const QString &client, const QVariant &feeEarner = {},
                   const QVariant &type = {}, qint64 officeCents = 0, qint64 clientCents = 0,
                   const QString &memo = {});
    // A ledger line of the matter; `cents` in hundredths.
    void addLine(const QString &matter, int number, const QString &date, const QString &side, qint64 cents,
                 const QString &type = QStringLiteral("BR"), int billNumber = 0, int billStatus = 0);

    // The rows of the report just built.
    QVector<PrintedRow> printed() const;
    // The first row that holds the text in one of its cells (an empty row when none does).
    PrintedRow rowWith(const QString &text) const;
    int rowsWith(const QString &text) const;
    PrintedRow rowStarting(const QString &prefix) const;
    int rowsStarting(const QString &prefix) const;
};

} // namespace clientreportstest
