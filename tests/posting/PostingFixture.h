// A posting test: the shared connection open on a fresh data file with the practice's fixed accounts, a
// few banks and an income account, the first transaction number 1, and a user logged in. After every test
// the ledger invariant is checked.
#pragma once

#include "LedgerInvariant.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/db/DbError.h"
#include "posting/Codes.h"
#include "posting/EntryBatch.h"
#include "posting/LedgerLines.h"
#include "posting/Writers.h"
#include "support/TestFolders.h"

#include <QStringList>

namespace postingtest {

using platform::db::DbError;
using platform::db::ErrorCategory;
using platform::runtime::Currency;
using platform::ui::MsgButtons;
using platform::ui::MsgIcon;
using platform::ui::MsgResult;

// Sets up a small set of books for posting tests, with helpers to build batches, make writes fail
// and read balances back. PostingTest::SetUp opens the shared connection and adds the accounts; a
// test then adds its matters or suppliers, builds an EntryBatch with batchOf, posts it and
// compares what the balance and count readers return. Those readers use the same connection as the
// posting code, so they see what it has written. Matters have to be added before a batch names
// them, and opening amounts are given there, because they are posted as ledger lines of their own.
inline Currency money(qint64 units)
{
    return Currency::fromUnits(units);
}

// Both matters start with the same six characters, so addMatter files them under one Reference,
// "ABC001".
inline const QString kM1 = QStringLiteral("ABC001001");
inline const QString kM2 = QStringLiteral("ABC001002");
inline const QString kTableLocked =
    QStringLiteral("Another user has locked the table you are trying to update.");

// One row of a test batch: its account (a matter, nominal account or supplier), amounts in units.
struct BatchEntry
{
    // Goes into the row's Matter field whichever kind of account it is.
    QString account;
    qint64 net;
    // This and the fields below have defaults, so {kM1, 11} is a whole entry: no VAT, payee or
    // supplier code.
    qint64 vat = 0;
    QString payee = {};
    QString suppCode = {};
};

// The entries as a saved batch, one row each, dated from 1 June 2026 and referenced REF1, REF2, ...
inline posting::EntryBatch batchOf(const QVector<BatchEntry> &entries)
{
    posting::EntryBatch batch;
    // Opened with the same size that each Save_Batch_Row call below is given.
    posting::Open_Batch(batch, posting::kBatchSize);
    for (int i = 0; i < entries.size(); ++i) {
        const BatchEntry &e = entries.at(i);
        // Save_Batch_Row takes no row index, so the batch is moved to the row before it is saved.
        batch.moveTo(i);
        posting::BatchRow row;
        row.Matter = e.account;
        // One day later for each entry, which holds for thirty of them; a thirty-first would get
        // 31 June, an invalid QDate.
        row.Date = QDate(2026, 6, 1 + i);
        row.Details = QStringLiteral("Details %1").arg(i + 1);
        row.Reference = QStringLiteral("REF%1").arg(i + 1);
        // Gross is worked out, so the three amounts agree: net 100 and vat 20 give gross 120.
        row.Gross = money(e.net + e.vat);
        row.Net = money(e.net);
        row.Vat = money(e.vat);
        // The same code whatever the VAT amount is: the amount comes from the entry and is not
        // calculated from a rate.
        row.VatCode = QStringLiteral("1");
        row.Payee = e.payee;
        row.SuppCode = e.suppCode;
        posting::Save_Batch_Row(batch, row, posting::kBatchSize);
    }
    return batch;
}

// A type or side that a table of cases writes as the data files store it, as the API takes it.
inline posting::TransType typeCode(const QString &code)
{
    const std::optional<posting::TransType> type = posting::transTypeOf(code);
    // EXPECT rather than ASSERT, as a fatal assertion can't be used in a function that returns a
    // value. An unknown code fails the test here, and the fallback below only lets it run on
    // without reading an empty optional.
    EXPECT_TRUE(type) << "no transaction type: " << code.toStdString();
    return type.value_or(posting::TransType::Memo);
}
inline posting::Side sideCode(const QString &code)
{
    const std::optional<posting::Side> side = posting::sideOf(code);
    EXPECT_TRUE(side) << "no side: " << code.toStdString();
    return side.value_or(posting::Side::Debit);
}

// The references of the rows still in the batch, in order.
template <class Row> QStringList references(const posting::RowBatch<Row> &batch)
{
    QStringList out;
    // Rows no longer in use are passed over, so after a posting the list shows what is still
    // waiting.
    for (const Row &r : batch.rows())
        if (r.used())
            out << r.Reference;
    return out;
}

// Throws the given error at the chosen Transactions writes (1 = the first), as a statement meeting it would.
class FailingWrites
{
public:
    // The hook captures this to reach the counter, so the object must stay where it was made for
    // as long as the hook is set.
    FailingWrites(QVector<int> at, ErrorCategory category)
        : hook_([this, at, category](const QString &table) {
              // The table is compared first, so writes to other tables don't move the counter.
              // With at = {2} the first Transactions write makes it 1 and passes, and the second
              // makes it 2 and throws.
              if (table == QStringLiteral("Transactions") && at.contains(++writes_))
                  throw DbError(category, category == ErrorCategory::RecordLocked ? 5 : 6,
                                QStringLiteral("injected"));
          })
    {
    }
    // Includes the writes that threw, as the counter goes up before the choice is looked up.
    int writes() const { return writes_; }

private:
    // Declared before hook_, so it is set before the hook can run and outlives it on destruction.
    int writes_ = 0;
    posting::WriteHookScope hook_;
};

// Puts the practice's accounts into an open data file.
inline void addPracticeAccounts(platform::db::Connection &conn)
{
    conn.execute(QStringLiteral("INSERT INTO SystemSettings (TransNumber, Dummy, VatType, CurrentPeriod) "
                                "VALUES (1, 0, 'I', 1)"));
    // Codes are text and keep their leading zeros. 7650, 7700 and 7800 are flagged as banks; 9000
    // has the same kind, "G", but no flag.
    const struct
    {
        const char *code;
        const char *kind;
        bool bank;
    } accounts[] = {{"0050", "N", false}, {"0100", "N", false}, {"4150", "N", false}, {"7500", "N", false},
                    {"7501", "V", false}, {"7503", "N", false}, {"7504", "N", false}, {"7650", "G", true},
                    {"7700", "G", true},  {"7800", "G", true},  {"8000", "N", false}, {"8200", "V", false},
                    {"9000", "G", false}};
    for (const auto &a : accounts)
        conn.execute(QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount) "
                                    "VALUES (?, ?, ?, ?)"),
                     {QString::fromLatin1(a.code), QStringLiteral("Account ") + QString::fromLatin1(a.code),
                      QString::fromLatin1(a.kind), a.bank});
}

class PostingTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        // Open_Data_Connection takes no path, so DataPath has to be set before the call.
        common::DataPath = dataPlace();
        common::Open_Data_Connection();
        common::CurrentUser = QStringLiteral("ANN");
        addPracticeAccounts(common::DataConnection);
    }
    void TearDown() override
    {
        // A test may end with the connection closed or a transaction open. The first leaves
        // nothing to read, and the second could show a half-done unit, so neither is checked. The
        // check comes before the base tear-down, while the data is still there.
        if (common::DataConnection.isOpen() && !common::DataConnection.inTransaction())
            expectLedgerInvariant(common::DataConnection);
        TolvaneTest::TearDown();
    }

    static platform::db::Connection &conn() { return common::DataConnection; }

    static void addMatter(const QString &number, Currency office = {}, Currency client = {})
    {
        // Balances go in as 0 even when opening amounts are given: those are left to the lines
        // openingBalance posts, and storing them here too would count them twice.
        conn().execute(
            QStringLiteral("INSERT INTO Matter_Details (Number, Reference, Status, Office_Bal, "
                           "Client_Bal, Time_Bal, UserName, Process) VALUES (?, ?, 'O', 0, 0, 0, '', 0)"),
            {number, number.left(6)});
        // Opening balances come as posted lines, so the invariant holds from the start.
        if (!office.isZero() || !client.isZero())
            openingBalance(number, office, client);
    }
    static void addSupplier(const QString &reference)
    {
        conn().execute(QStringLiteral("INSERT INTO Creditors (Reference, Name, Balance) VALUES (?, ?, 0)"),
                       {reference, QStringLiteral("Supplier ") + reference});
    }
    // The statement must select one value and have one placeholder, for the key.
    static Currency balance(const QString &sql, const QString &key)
    {
        return platform::db::currencyOf(conn().scalar(sql, {key}));
    }
    static Currency nominalBalance(const QString &code)
    {
        return balance(QStringLiteral("SELECT Balance FROM Nominal WHERE Code = ?"), code);
    }
    static Currency officeBalance(const QString &matter)
    {
        return balance(QStringLiteral("SELECT Office_Bal FROM Matter_Details WHERE Number = ?"), matter);
    }
    static Currency clientBalance(const QString &matter)
    {
        return balance(QStringLiteral("SELECT Client_Bal FROM Matter_Details WHERE Number = ?"), matter);
    }
    static qint64 count(const QString &sql, const platform::db::Params &params = {})
    {
        // A Null or a value that isn't a number comes out as 0, so a 0 here doesn't prove that a
        // count was made.
        return conn().scalar(sql, params).toLongLong();
    }
    static qint64 nextTransNumber()
    {
        // Reads the number without taking it, so a test can call it before and after a posting to
        // see how far it moved.
        return count(QStringLiteral("SELECT TransNumber FROM SystemSettings"));
    }

private:
    // Numbered far above the tests' own transactions.
    static void openingBalance(const QString &matter, Currency office, Currency client)
    {
        // Both lines go in as one unit: if either throws, the commit at the end is not reached and
        // no half of an opening balance is kept.
        platform::db::TransactionGuard unit(conn());
        // With no such line yet MAX is Null, so the first matter gets 900001 and the next 900002.
        // The number in SystemSettings is not touched, so a test's first posting still gets the
        // number it expects.
        const qint32 number = static_cast<qint32>(
            count(QStringLiteral("SELECT COALESCE(MAX(Number), 900000) + 1 FROM Transactions "
                                 "WHERE Number > 900000")));
        using posting::BillStatus;
        using posting::Side;
        using posting::TransType;
        // The office and client lines share the transaction number and differ in the 1 and 2 that
        // follow it. Both are posted even if one of the amounts is zero.
        posting::LedgerLines officeLine(conn(), {QDate(2026, 4, 1),
                                                 QStringLiteral("Opening Balance"),
                                                 QStringLiteral("OBAL"),
                                                 QStringLiteral("0"),
                                                 {},
                                                 office,
                                                 number,
                                                 1,
                                                 TransType::JournalDebit});
        officeLine.matter(matter, Side::OfficeDebit, {.status = BillStatus::Unbilled});
        posting::LedgerLines clientLine(conn(), {QDate(2026, 4, 1),
                                                 QStringLiteral("Opening Balance"),
                                                 QStringLiteral("OBAL"),
                                                 QStringLiteral("0"),
                                                 {},
                                                 client,
                                                 number,
                                                 2,
                                                 TransType::JournalCredit});
        clientLine.matter(matter, Side::ClientCredit, {.status = BillStatus::NotBillable});
        unit.commit();
    }
};

} // namespace postingtest
