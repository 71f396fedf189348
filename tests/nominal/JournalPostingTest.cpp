// Journal posting: one transaction of "JD"/"JC" lines for each of the four kinds, the VAT account's amount
// in the VAT column, an auditor journal after the opening balances with the closed periods moved, the
// accounts checked again inside the unit, and the standing journals saved and loaded.
#include "nominal/JournalPosting.h"

#include "common/Globals.h"
#include "posting/LedgerInvariant.h"
#include "posting/PostingFixture.h"

#include <gtest/gtest.h>

namespace {

using nominal::JournalType;
using platform::runtime::Currency;
using postingtest::money;
using postingtest::MsgResult;
using postingtest::PostingTest;

// Raw amounts hold four decimals, so a penny is 100 raw units: 11750 pence becomes 1175000, which
// is 117.50.
Currency pence(qint64 p)
{
    return Currency::fromRaw(p * 100);
}

// A journal batch of (code, signed amount in pence) lines.
posting::EntryBatch journalOf(const QVector<std::pair<QString, qint64>> &lines)
{
    // The batch must be opened before its rows can be filled, and takes at most kJournalLines
    // lines. A positive amount is a debit and a negative one a credit; rows after the last line
    // stay unused.
    posting::EntryBatch batch;
    posting::Open_Batch(batch, nominal::kJournalLines);
    for (int i = 0; i < lines.size(); ++i) {
        posting::BatchRow &row = batch.row(i);
        row.Matter = lines.at(i).first;
        row.Details = QStringLiteral("Journal line %1").arg(i + 1);
        row.Net = pence(lines.at(i).second);
    }
    return batch;
}

class JournalPostingTest : public PostingTest
{
protected:
    void SetUp() override
    {
        // The base comes first because the insert needs its connection. 1300 is added as a closed
        // account purely to be refused; the others are open accounts that journals may use.
        PostingTest::SetUp();
        conn().execute(
            QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount, Status) "
                           "VALUES ('7100', 'Fixtures', 'N', 0, 'O'), ('4000', 'Fees', 'N', 0, 'O'), "
                           "('4999', 'Last Year', 'N', 0, 'O'), ('1300', 'Closed', 'N', 0, 'C')"));
    }
    // "code sub side type net vat reversing" for each line of the transaction.
    static QStringList lines(qint32 number)
    {
        // Each nominal line is joined to the transaction line with the same number and sub-number,
        // so a line lacking its partner drops out and the comparison fails on the missing entry.
        // Dividing raw by 100 gives back the pence the tests pass in.
        QStringList out;
        for (platform::db::Recordset x = conn().query(
                 QStringLiteral(
                     "SELECT n.NomCode, n.SubLink, n.DebitCredit, n.Reversing, t.Type, t.Net, t.Vat, "
                     "t.Reference FROM NominalTrans n JOIN Transactions t ON t.Number = "
                     "n.TransLink AND t.SubNumber = n.SubLink WHERE n.TransLink = ? ORDER BY "
                     "n.SubLink"),
                 {number});
             !x.eof(); x.moveNext())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                       .arg(x.text(QStringLiteral("NomCode")), x.text(QStringLiteral("SubLink")),
                            x.text(QStringLiteral("DebitCredit")), x.text(QStringLiteral("Type")),
                            QString::number(x.currency(QStringLiteral("Net")).raw() / 100),
                            QString::number(x.currency(QStringLiteral("Vat")).raw() / 100),
                            x.yesNo(QStringLiteral("Reversing")) ? QStringLiteral("R") : QStringLiteral("-"));
        return out;
    }
    // Counts both ledger tables together. Taken before and after a refused or cancelled posting,
    // an equal total shows that neither gained a line.
    static qint64 allLines()
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM Transactions")) +
               count(QStringLiteral("SELECT COUNT(*) FROM NominalTrans"));
    }
    // An opening-balance transaction of `lines` lines under number 500, dated 1 April 2026.
    static void openingBalances(int lineCount)
    {
        // The row for period 0 is what ties number 500 to the opening balances, and an auditor
        // journal is expected to join that transaction.
        conn().execute(
            QStringLiteral("INSERT INTO PeriodicDetails (PeriodNumber, TransNumber) VALUES (0, 500)"));
        for (int i = 1; i <= lineCount; ++i) {
            // Odd lines debit 7100 and even lines credit 4999 with the same amount, so the
            // transaction balances only when the line count is even.
            const bool debit = i % 2 == 1;
            posting::LedgerLines line(
                conn(), {QDate(2026, 4, 1), QStringLiteral("Opening"), QStringLiteral("OBAL"), QString(),
                         Currency(), money(10), 500, static_cast<qint16>(i),
                         debit ? posting::TransType::JournalDebit : posting::TransType::JournalCredit});
            line.nominal(debit ? QStringLiteral("7100") : QStringLiteral("4999"),
                         debit ? posting::Side::Debit : posting::Side::Credit);
        }
    }
    static void setPeriod(int period)
    {
        conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = ?"), {period});
    }
    static Currency periodBalance(const char *code, int k)
    {
        // A column name cannot be a bound parameter, so the period number, 1 to 12, is put into
        // the text while the code is still bound.
        return platform::db::currencyOf(conn().scalar(
            QStringLiteral("SELECT Period%1 FROM Nominal WHERE Code = ?").arg(k), {QLatin1String(code)}));
    }
};

TEST_F(JournalPostingTest, EachKindPostsOneTransactionWithTheVatAccountsAmountAsVat)
{
    // The auditor kind is left out because it adds to an existing transaction instead of taking a
    // number of its own; it has its own test.
    const struct
    {
        const char *what;
        JournalType type;
        const char *reversing;
    } kinds[] = {{"standard", JournalType::Standard, "-"},
                 {"reversing", JournalType::Reversing, "R"},
                 {"standing", JournalType::Standing, "-"}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.what);
        // The three kinds post into the same ledgers one after another, so each pass measures the
        // change from these balances rather than a total.
        const Currency asset = nominalBalance(QStringLiteral("7100")),
                       fees = nominalBalance(QStringLiteral("4000")),
                       vat = nominalBalance(QStringLiteral("8200"));
        const qint32 number = static_cast<qint32>(nextTransNumber());
        // 117.50 debit against 100.00 and 17.50 credit comes to zero. The line on 8200 must carry
        // its 17.50 in the VAT column with a net of 0, while the other two carry only net.
        const posting::EntryBatch batch = journalOf({{"7100", 11750}, {"4000", -10000}, {"8200", -1750}});
        const nominal::JournalResult r =
            nominal::Post_Journal_Batch(conn(), batch, k.type, QDate(2026, 6, 30), QStringLiteral("JNL1"));
        ASSERT_TRUE(r.posted()) << r.refused.toStdString();
        EXPECT_EQ(r.transNumber, number);
        EXPECT_EQ(r.lines, 3);
        const QString rev = QLatin1String(k.reversing);
        EXPECT_EQ(lines(number), (QStringList{"7100 1 D JD 11750 0 " + rev, "4000 2 C JC 10000 0 " + rev,
                                              "8200 3 C JC 0 1750 " + rev}));
        EXPECT_EQ(nominalBalance(QStringLiteral("7100")) - asset, pence(11750));
        EXPECT_EQ(nominalBalance(QStringLiteral("4000")) - fees, pence(-10000));
        EXPECT_EQ(nominalBalance(QStringLiteral("8200")) - vat, pence(-1750));
        EXPECT_EQ(batch.usedRows(), 3) << "the poster reads a copy";
        // Checked on every pass, so a failure points to the kind that upset the ledgers.
        postingtest::expectLedgerInvariant(conn());
    }
}

TEST_F(JournalPostingTest, AnAuditorJournalFollowsTheOpeningBalancesAndMovesTheClosedPeriods)
{
    openingBalances(40);
    // In period 1 no period is closed, so none moves. In period 5, periods 1 to 4 are closed and
    // each takes the journal's amount.
    const struct
    {
        int period;
        int movedPeriods;
    } cases[] = {{1, 0}, {5, 4}};
    int highest = 40;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.period);
        setPeriod(c.period);
        const qint64 numbers = nextTransNumber();
        const Currency asset = nominalBalance(QStringLiteral("7100"));
        // Slot 0 is unused so that the index equals the period number.
        Currency before[13];
        for (int k = 1; k <= 12; ++k)
            before[k] = periodBalance("7100", k);
        const nominal::JournalResult r =
            nominal::Post_Journal_Batch(conn(), journalOf({{"7100", 2500}, {"4999", -2500}}),
                                        JournalType::Auditor, QDate(2026, 4, 1), QStringLiteral("AuditOBAL"));
        ASSERT_TRUE(r.posted()) << r.refused.toStdString();
        EXPECT_EQ(r.transNumber, 500);
        EXPECT_EQ(nextTransNumber(), numbers) << "an auditor journal takes no new number";
        const QStringList all = lines(500);
        ASSERT_EQ(all.size(), highest + 2);
        EXPECT_EQ(all.at(highest), QStringLiteral("7100 %1 D JD 2500 0 -").arg(highest + 1));
        EXPECT_EQ(all.at(highest + 1), QStringLiteral("4999 %1 C JC 2500 0 -").arg(highest + 2));
        // Counts the lines added so far by both passes: 2 after the first, 4 after the second. The
        // opening lines carry another reference and are not counted.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number = 500 AND "
                                       "Reference = 'AuditOBAL'")),
                  highest - 40 + 2);
        highest += 2;
        EXPECT_EQ(nominalBalance(QStringLiteral("7100")) - asset, pence(2500));
        for (int k = 1; k <= 12; ++k)
            EXPECT_EQ(periodBalance("7100", k) - before[k], k <= c.movedPeriods ? pence(2500) : Currency())
                << "period " << k;
        if (c.movedPeriods > 0) {
            // An absolute value is enough here, as the first pass moved no period.
            EXPECT_EQ(periodBalance("4999", 1), pence(-2500));
        }
        postingtest::expectLedgerInvariant(conn());
    }
}

TEST_F(JournalPostingTest, AJournalThatNoLongerFitsWritesNothing)
{
    // Each case breaks one rule, and all but the last have amounts that cancel out, so a refusal
    // cannot be put down to unequal columns. The last is out by a single penny.
    const struct
    {
        const char *what;
        QVector<std::pair<QString, qint64>> lines;
        JournalType type;
    } cases[] = {
        {"a closed account", {{"1300", 500}, {"4000", -500}}, JournalType::Standard},
        {"a missing account", {{"1999", 500}, {"4000", -500}}, JournalType::Standard},
        {"a bank account", {{"7650", 500}, {"4000", -500}}, JournalType::Standard},
        {"petty cash", {{"7800", 500}, {"4000", -500}}, JournalType::Reversing},
        {"a control account", {{"7500", 500}, {"4000", -500}}, JournalType::Standard},
        {"an auditor line below 4999", {{"4000", 500}, {"4999", -500}}, JournalType::Auditor},
        {"an account with no amount", {{"7100", 500}, {"4000", -500}, {"4150", 0}}, JournalType::Standing},
        {"unequal columns", {{"7100", 500}, {"4000", -499}}, JournalType::Standard},
    };
    // The auditor case needs opening balances to join; without them it could be refused for that
    // reason instead of for its account.
    openingBalances(2);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 written = allLines(), number = nextTransNumber();
        const nominal::JournalResult r = nominal::Post_Journal_Batch(conn(), journalOf(c.lines), c.type,
                                                                     QDate(2026, 6, 30), QStringLiteral("J"));
        EXPECT_FALSE(r.posted());
        EXPECT_FALSE(r.refused.isEmpty());
        EXPECT_EQ(r.transNumber, 0);
        EXPECT_EQ(allLines(), written);
        EXPECT_EQ(nextTransNumber(), number) << "the number is taken inside the unit";
    }
    // 4000 appears in every case, so a zero balance at the end shows that none of them got through
    // in part.
    EXPECT_EQ(nominalBalance(QStringLiteral("4000")), Currency());
}

TEST_F(JournalPostingTest, ALockedAccountIsRetriedTwiceThenAskedAndCancelLeavesTheLedgersAsTheyWere)
{
    const qint64 written = allLines(), number = nextTransNumber();
    // Writes 2 to 40 fail and the first succeeds, so there is something to undo when the user
    // cancels. The upper end only needs to lie beyond the last attempt.
    QVector<int> every;
    for (int w = 2; w <= 40; ++w)
        every << w;
    const postingtest::FailingWrites fail(every, platform::db::ErrorCategory::RecordLocked);
    messages().answer(MsgResult::vbCancel,
                      QStringLiteral("Unable to update journal entries, one of the accounts "
                                     "to be updated is locked by another user."));
    const nominal::JournalResult r =
        nominal::Post_Journal_Batch(conn(), journalOf({{"7100", 500}, {"4000", -500}}), JournalType::Standard,
                                    QDate(2026, 6, 30), QString());
    messages().verifyAllUsed();
    // 1 + 3 = 4: the failing write is tried once and repeated twice before the question is asked.
    // Starting the whole unit again would have given a different count.
    EXPECT_EQ(fail.writes(), 4) << "one write, then the failing one three times";
    EXPECT_FALSE(r.posted());
    EXPECT_EQ(allLines(), written);
    EXPECT_EQ(nextTransNumber(), number);
    EXPECT_EQ(nominalBalance(QStringLiteral("7100")), Currency());
    // Cancel must also close the unit, or later work on this connection would run inside it.
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(JournalPostingTest, StandingJournalsAreSavedInTheirSlotsAndRefusedWithALineOfNoAmount)
{
    conn().execute(QStringLiteral("DELETE FROM StandingJournals"));
    // The slots are rows numbered from 1, and the saved lines are expected to come back from them
    // in the same order.
    for (int n = 1; n <= nominal::kJournalLines; ++n)
        conn().execute(QStringLiteral("INSERT INTO StandingJournals (Number) VALUES (?)"), {n});
    const nominal::StandingSave saved =
        nominal::Save_Standing_Journals(conn(), journalOf({{"7100", 1200}, {"4000", -1200}}));
    ASSERT_TRUE(saved.saved());
    posting::EntryBatch loaded;
    ASSERT_TRUE(nominal::Load_Standing_Journals(conn(), loaded));
    ASSERT_EQ(loaded.size(), nominal::kJournalLines);
    EXPECT_EQ(loaded.usedRows(), 2);
    EXPECT_EQ(loaded.row(0).Matter, QStringLiteral("7100"));
    EXPECT_EQ(loaded.row(1).Net, pence(-1200));
    // Rows count from 0 and entry numbers from 1. An unused row keeps its number, so row 29 is
    // entry 30 although only two lines were saved.
    EXPECT_EQ(loaded.row(29).EntryNumber, 30);

    // A slot written with an account and no amount (an older save) loads as a line the posting refuses.
    conn().execute(
        QStringLiteral("UPDATE StandingJournals SET NomCode = '4150', Amount = NULL WHERE Number = 3"));
    ASSERT_TRUE(nominal::Load_Standing_Journals(conn(), loaded));
    EXPECT_EQ(loaded.row(2).Net, Currency());
    const nominal::StandingSave refused = nominal::Save_Standing_Journals(conn(), loaded);
    EXPECT_FALSE(refused.saved());
    EXPECT_TRUE(refused.refused.contains(QStringLiteral("Line 3")));
    // The first save left no NULL amounts, so the only one is the one set above. It would have
    // been overwritten if the refused save had written its lines.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StandingJournals WHERE Amount IS NULL")), 1)
        << "nothing saved";
}

} // namespace
