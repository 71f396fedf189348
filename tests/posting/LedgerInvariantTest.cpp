// The shared ledger check finds each kind of break it is there to find, and passes a sound ledger.
#include "PostingFixture.h"

#include "posting/Codes.h"

#include <gtest/gtest-spi.h>

using namespace postingtest;
using namespace posting;
using platform::db::TransactionGuard;

namespace {

class LedgerInvariantTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        addMatter(kMatter, money(100), money(50));
        // No test here gives this supplier a line, so its balance has to be 0 until a case sets
        // it.
        addSupplier(QStringLiteral("SUP001"));
    }
    // One sound transaction line with a matter, a bank ("G") and a VAT ("V") line.
    static void postSound(qint32 number, TransType type = TransType::BankPayment)
    {
        // Vat 20 stands before Net 100 in the arguments. The lines below find this row by the same
        // number and SubNumber 0.
        Transaction().AddTrans(QDate(2026, 6, 1), {}, {}, QStringLiteral("1"), money(20), money(100), number,
                               0, type);
        MatterT().AddTrans(kMatter, number, 0, Side::OfficeDebit, {.status = BillStatus::BySide});
        NominalT().AddTrans(QStringLiteral("7650"), number, 0, Side::Credit, Reversing::No);
        NominalT().AddTrans(QStringLiteral("8200"), number, 0, Side::Debit, Reversing::No);
        // A memo keeps its lines but moves no balance, so the check passes only if it leaves those
        // lines out of its sums.
        if (type == TransType::Memo)
            return;
        // AddTrans and UpdateBalance are separate steps, so the amounts must be chosen by hand to
        // fit the account: the matter takes the net 100, the bank the gross 120 and 8200 the VAT
        // 20. The check compares each account with its own lines only, so it does not mind that
        // the two nominal moves add up to -100.
        MatterT().UpdateBalance(kMatter, money(100), Side::OfficeDebit);
        NominalT().UpdateBalance(QStringLiteral("7650"), money(120), Side::Credit);
        NominalT().UpdateBalance(QStringLiteral("8200"), money(20), Side::Debit);
    }
    static inline const QString kMatter = QStringLiteral("ABC001001");
};

TEST_F(LedgerInvariantTest, ASoundLedgerPassesAndMemoLinesMoveNothing)
{
    TransactionGuard unit(conn());
    postSound(1);
    // If memo lines were counted, this one would add another -120 to the bank's lines while its
    // balance stood still.
    postSound(2, TransType::Memo);
    expectLedgerInvariant(conn());
}

TEST_F(LedgerInvariantTest, EachBreakIsFoundAndNamed)
{
    struct Case
    {
        const char *what;
        QString sql;
        // Part of the failure text that the break must cause.
        const char *reported;
    };
    // Each statement breaks one rule and leaves the others whole. The date case names account 8200
    // because transaction 1 has two nominal lines and both would be reported. Making 8200 an 'N'
    // account has its line read as 100 against a balance of 20. The orphan falls out of the joined
    // sums, so no balance check speaks up, and the line of the gone account copies its
    // transaction's date to keep the date check quiet.
    const Case cases[] = {
        {"office balance", QStringLiteral("UPDATE Matter_Details SET Office_Bal = Office_Bal + 1"),
         "matter balance differs"},
        {"client balance", QStringLiteral("UPDATE Matter_Details SET Client_Bal = Client_Bal - 1"),
         "matter balance differs"},
        {"time balance", QStringLiteral("UPDATE Matter_Details SET Time_Bal = 1"), "matter balance differs"},
        {"a bank moved by the net alone",
         QStringLiteral("UPDATE Nominal SET Balance = Balance + 200000 WHERE Code = '7650'"),
         "nominal balance differs"},
        {"a VAT account read as net",
         QStringLiteral("UPDATE Nominal SET TransType = 'N' WHERE Code = '8200'"), "nominal balance differs"},
        {"supplier balance", QStringLiteral("UPDATE Creditors SET Balance = 5"), "supplier balance differs"},
        {"a nominal line's date behind its transaction's",
         QStringLiteral(
             "UPDATE NominalTrans SET TransDate = '2000-01-01' WHERE TransLink = 1 AND NomCode = '8200'"),
         "nominal line's date or amounts differ"},
        {"a matter line's date behind its transaction's",
         QStringLiteral("UPDATE MatterTrans SET TransDate = '2000-01-01' WHERE TransLink = 1"),
         "matter line's date differs"},
        {"orphan line",
         QStringLiteral("INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit) VALUES ('0100', "
                        "77, 0, 'D')"),
         "ledger line without its transaction line"},
        {"line of a gone account",
         QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit, TransDate) "
                        "SELECT 'ABC999999', Number, SubNumber, 'OD', Date FROM Transactions WHERE "
                        "Number = 2"),
         "ledger line of an account that does not exist"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // No case commits and each posts number 1 again, so the loop relies on the guard to undo a
        // case's writes at the end of its turn.
        TransactionGuard unit(conn());
        postSound(1);
        // Gives the last case a transaction that exists, so that only the account of its line is
        // missing.
        Transaction().AddTrans(QDate(2026, 6, 1), {}, {}, {}, {}, money(9), 2, 0, TransType::Memo);
        conn().execute(c.sql);
        // Passes only when exactly one failure is raised and its text contains c.reported. A break
        // that showed up in two rows or two checks would fail here, which is why the updates
        // without a WHERE need a single matter and a single supplier.
        EXPECT_NONFATAL_FAILURE(expectLedgerInvariant(conn()), c.reported);
    }
}

} // namespace
