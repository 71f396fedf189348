// The benchmarks' practice is written through the posting rule, so it keeps the ledger invariant too; its
// time ledger closes entries as the time windows and the billing do. The generator writes a data folder of
// SQLite files (a server's practice is loaded from one), so its suite is the folder leg's alone.
#include "BenchSupport.h"
#include "Generator.h"
#include "LedgerInvariant.h"

#include "common/Globals.h"
#include "support/TestFolders.h"

namespace {

class GeneratedPracticeInAFolder : public TolvaneTest
{
protected:
    bench::PracticeFacts generate(const QString &name, quint64 seed = 1)
    {
        bench::GenerateOptions options;
        options.dataFolder = dataFolder() + name;
        options.transactions = 1000;
        options.seed = seed;
        options.group = 200;
        return bench::generatePractice(options);
    }
    static qint64 count(const QString &sql) { return common::DataConnection.scalar(sql).toLongLong(); }
    static qint64 count(const char *sql) { return count(QString::fromLatin1(sql)); }
    // What a practice is made of, to tell two apart: its bills, transactions, budgets and time ledger.
    static QString fingerprint()
    {
        return common::DataConnection
            .scalar(QStringLiteral(
                "SELECT (SELECT COUNT(*) || '/' || SUM(Outstanding) || '/' || SUM(CostsNet) FROM Bills) || ' "
                "' "
                "|| (SELECT COUNT(*) || '/' || SUM(Net) FROM Transactions) || ' ' || (SELECT "
                "GROUP_CONCAT(Budget) FROM (SELECT Budget FROM Matter_Details ORDER BY Number)) || ' ' "
                "|| "
                "(SELECT COUNT(*) || '/' || SUM(tt.TransLink * (tt.Status + 1) + tt.Units) || '/' || "
                "SUM(t.Net) "
                "FROM TimeTrans tt JOIN Transactions t ON t.Number = tt.TransLink AND t.SubNumber = "
                "tt.SubLink)"))
            .toString();
    }
};

TEST_F(GeneratedPracticeInAFolder, TheSmallestPracticeKeepsEveryBalanceEqualToItsLines)
{
    const bench::PracticeFacts facts = generate(QStringLiteral("practice"));
    ASSERT_GT(count("SELECT COUNT(*) FROM NominalTrans WHERE NomCode = '8200'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Bills"), facts.bills);
    postingtest::expectLedgerInvariant(common::DataConnection);
}

// The bench's month ends and year end keep to the practice's own year: the generated one's from 4 January
// 2016, and years that start on the first of a month or at the end of February.
TEST_F(GeneratedPracticeInAFolder, TheBenchsPeriodEndsFallInThePracticesOwnYear)
{
    generate(QStringLiteral("dates"));
    const QDate generated = common::OpeningBalanceDate;
    EXPECT_EQ(generated, QDate(2016, 1, 4));
    for (const QDate &opening : {generated, QDate(2026, 4, 1), QDate(2024, 2, 29)}) {
        SCOPED_TRACE(opening.toString(Qt::ISODate).toStdString());
        const bench::PracticeYear year{opening};
        const QDate next = year.nextOpening();
        EXPECT_EQ(next, opening.addYears(1));
        for (int month = 1; month <= 12; ++month) {
            const QDate periodStart = opening.addMonths(month - 1);
            EXPECT_GE(year.accrualDate(month), periodStart);
            EXPECT_LT(year.accrualDate(month), opening.addMonths(month)) << "in its own period " << month;
            EXPECT_EQ(year.reversalDate(month), opening.addMonths(month)) << "the next period's first day";
            EXPECT_LE(year.reversalDate(month), next);
        }
        for (const QDate &cutOff : {year.reconciledBefore(), year.suppliersBefore(), year.requestsBefore()}) {
            EXPECT_GE(cutOff, opening);
            EXPECT_LT(cutOff, next);
        }
    }
}

TEST_F(GeneratedPracticeInAFolder,
       ClosedTimeIsMatchedByItsCreditOnTheSameMatterAndTheControlAccountByTheMatters)
{
    const bench::PracticeFacts facts = generate(QStringLiteral("practice"));
    EXPECT_GT(facts.time.billed, 0);
    EXPECT_GT(facts.time.writtenOff, 0);
    EXPECT_GT(facts.time.transferred, 0);
    // Each closing posting: its type, the status it leaves on the entries and on itself.
    const struct
    {
        const char *type;
        int status;
    } closings[] = {{"UB", 1}, {"UL", 6}, {"UC", 7}};
    for (const auto &c : closings) {
        SCOPED_TRACE(c.type);
        EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Type = '%1'")
                            .arg(QLatin1String(c.type))),
                  0);
        // On every matter the entries closed so equal, in amount, units and cost, the credits that closed
        // them.
        EXPECT_EQ(
            count(QStringLiteral(
                      "SELECT COUNT(*) FROM (SELECT tt.MatterRef FROM TimeTrans tt JOIN Transactions t "
                      "ON t.Number = tt.TransLink AND t.SubNumber = tt.SubLink WHERE tt.Status = %1 "
                      "GROUP BY tt.MatterRef HAVING SUM(CASE tt.DebitCredit WHEN 'D' THEN t.Net ELSE "
                      "-t.Net END) <> 0 OR SUM(CASE tt.DebitCredit WHEN 'D' THEN tt.Units ELSE -tt.Units "
                      "END) <> 0 OR SUM(CASE tt.DebitCredit WHEN 'D' THEN tt.CostAmount ELSE "
                      "-tt.CostAmount END) <> 0 OR SUM(CASE WHEN tt.DebitCredit = 'C' AND t.Type <> "
                      "'%2' THEN 1 ELSE 0 END) > 0 OR SUM(CASE tt.DebitCredit WHEN 'C' THEN 1 ELSE 0 "
                      "END) = 0) x")
                      .arg(c.status)
                      .arg(QLatin1String(c.type))),
            0);
    }
    // Moved time arrives open on another matter, once for each entry moved.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TimeTrans WHERE Status = 7 AND DebitCredit = 'D'")),
              count(QStringLiteral("SELECT COUNT(*) FROM TimeTrans tt JOIN Transactions t ON t.Number = "
                                   "tt.TransLink AND t.SubNumber = tt.SubLink WHERE t.Type = 'UD' AND "
                                   "tt.Status = 0")));
    EXPECT_EQ(count(QStringLiteral("SELECT Balance FROM Nominal WHERE Code = '7503'")),
              count(QStringLiteral("SELECT SUM(Time_Bal) FROM Matter_Details")));
    EXPECT_GT(count(QStringLiteral("SELECT SUM(Time_Bal) FROM Matter_Details")), 0);
    // Every fee earner in a grade and a department of the code lists; most matters have a budget.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM FeeEarners f WHERE NOT EXISTS (SELECT 1 FROM "
                                   "GradeCodes g WHERE g.Code = f.Grade) OR NOT EXISTS (SELECT 1 FROM "
                                   "DeptCodes d WHERE d.Code = f.Dept)")),
              0);
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM Matter_Details WHERE Budget > 0")) * 2,
              count(QStringLiteral("SELECT COUNT(*) FROM Matter_Details")));
    postingtest::expectLedgerInvariant(common::DataConnection);
}

TEST_F(GeneratedPracticeInAFolder, ItsBillsArePaidCreditedAndCancelledAsTheEnginePostsThem)
{
    generate(QStringLiteral("practice"), 1);
    struct Share
    {
        const char *what;
        const char *sql;
    };
    const Share shares[] = {
        {"bills", "SELECT COUNT(*) FROM Bills"},
        {"paid in full", "SELECT COUNT(*) FROM Bills WHERE BillNumber > 0 AND Outstanding = 0"},
        {"paid in part", "SELECT COUNT(*) FROM Bills WHERE BillNumber > 0 AND Outstanding > 0 AND "
                         "Outstanding < CostsNet + CostsVat + DisbNet + DisbVat"},
        {"unpaid", "SELECT COUNT(*) FROM Bills WHERE Outstanding = CostsNet + CostsVat + DisbNet + DisbVat"},
        {"cancelled", "SELECT COUNT(*) FROM Bills WHERE BillNumber < 0"},
        {"credit notes", "SELECT COUNT(DISTINCT Number) FROM Transactions WHERE Type = 'CC'"},
        {"cost payments", "SELECT COUNT(DISTINCT Number) FROM Transactions WHERE Type = 'CP'"},
        {"bills with outlays", "SELECT COUNT(*) FROM Bills WHERE DisbNet > 0"},
        {"time billed", "SELECT COUNT(*) FROM TimeTrans WHERE Status = 1"},
        {"matters with a type", "SELECT COUNT(*) FROM Matter_Details WHERE Description_Code <> ''"},
        {"matters with a value", "SELECT COUNT(*) FROM Matter_Details WHERE TransValue > 0"},
        {"matters with a budget", "SELECT COUNT(*) FROM Matter_Details WHERE Budget > 0"},
        {"clients with a type", "SELECT COUNT(*) FROM Client_Details WHERE ClientType <> ''"},
    };
    for (const Share &s : shares)
        EXPECT_GT(count(s.sql), 0) << s.what;
    // A bill owes what its items still owe; a matter's next bill number is above every number on its lines.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM Bills b WHERE b.BillNumber > 0 AND b.Outstanding <> (SELECT "
              "COALESCE(SUM(m.OutNet + m.OutVat), 0) FROM MatterTrans m WHERE m.MatterRef = b.MatterRef "
              "AND m.BillNumber = b.BillNumber AND m.BillStatus IN (1, 5))"),
        0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MatterTrans m JOIN Matter_Details d ON d.Number = m.MatterRef "
                    "WHERE m.BillNumber > COALESCE(d.BillNumber, 0)"),
              0);
    postingtest::expectLedgerInvariant(common::DataConnection);
}

TEST_F(GeneratedPracticeInAFolder, TheSameSeedMakesTheSamePracticeAndAnotherSeedAnother)
{
    const struct
    {
        const char *folder;
        quint64 seed;
    } runs[] = {{"first", 7}, {"again", 7}, {"other", 8}};
    QStringList prints;
    for (const auto &run : runs) {
        generate(QString::fromLatin1(run.folder), run.seed);
        prints << fingerprint();
        common::DataConnection.close();
    }
    EXPECT_EQ(prints.at(0), prints.at(1));
    EXPECT_NE(prints.at(0), prints.at(2));
}

} // namespace
