// The shared one-question lookups on a small data file, and the helpers beside them.
#include "common/RecordLookups.h"
#include "common/Globals.h"
#include "platform/db/Values.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Error.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

namespace {

using platform::db::Params;
using platform::runtime::CCur;
using platform::runtime::Currency;

// Asks each lookup about rows the test has just written and compares the answer with a fixed value
// or with a second calculation. The balance tests write through post(), which stores a transaction
// line and copies its date and amounts to the nominal lines. balanceByTransactionLines() then sums
// the same postings from the transaction lines, as a yardstick for the lookups that can read the
// copies. SetUp opens common::DataConnection before any lookup uses it, while the tests write most
// of their rows through db().
class CommonRecordLookupsTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        common::DataConnection.open(mainDataFile());
    }
    void run(const char *sql, const Params &params = {}) { db().execute(QString::fromUtf8(sql), params); }

    // One transaction line and the nominal lines on it, which carry its date and amounts as the writers'.
    void post(qint32 number, int sub, QDate date, const QVariant &net, const QVariant &vat,
              std::initializer_list<std::pair<const char *, const char *>> nominalLines)
    {
        // Must be stored before the nominal lines, which are selected from it; with no such row
        // the statement below would insert nothing.
        run(R"(INSERT INTO Transactions (Number, SubNumber, Date, Net, Vat) VALUES (?, ?, ?, ?, ?))",
            {number, sub, date, net, vat});
        // Number and SubNumber are bound twice, first as the link stored on the nominal line and
        // then as the key of the row to copy from. Taking the date and amounts from that row means
        // that the two tables cannot disagree.
        for (const auto &[code, dc] : nominalLines)
            run(R"(INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit, TransDate, TransNet, )"
                R"(TransVat) SELECT ?, ?, ?, ?, Date, Net, Vat FROM Transactions WHERE Number = ? )"
                R"(AND SubNumber = ?)",
                {code, number, sub, dc, number, sub});
    }
    // Turns amounts into their stored form and hands them on. The version above takes QVariant so
    // that a test can also store a NULL amount.
    void post(qint32 number, int sub, QDate date, Currency net, Currency vat,
              std::initializer_list<std::pair<const char *, const char *>> nominalLines)
    {
        post(number, sub, date, platform::db::Param(net).value(), platform::db::Param(vat).value(),
             nominalLines);
    }
    // The balance through the transaction lines' dates and amounts, as it was read before the nominal lines
    // carried them.
    Currency balanceByTransactionLines(const QDate &at, const QString &code, const QString &kind)
    {
        QString amount;
        // G is net plus VAT, N net alone and V VAT alone, matched exactly. COALESCE keeps a line
        // with one NULL amount in the sum, where a bare addition would make the whole line NULL.
        if (kind == QLatin1String("G"))
            amount = QStringLiteral("COALESCE(t.Net, 0) + COALESCE(t.Vat, 0)");
        else if (kind == QLatin1String("N"))
            amount = QStringLiteral("COALESCE(t.Net, 0)");
        else if (kind == QLatin1String("V"))
            amount = QStringLiteral("COALESCE(t.Vat, 0)");
        else
            return Currency();
        // D in either case adds and whatever else the column holds subtracts. The date test is
        // inclusive, and a line with a NULL date fails it, so it counts at no date. arg() fills
        // both places marked %1.
        return platform::db::currencyOf(db().scalar(
            QStringLiteral(
                R"(SELECT SUM(CASE WHEN n.DebitCredit COLLATE NOCASE = 'D' COLLATE NOCASE THEN %1 ELSE -(%1) )"
                R"(END) FROM Transactions t INNER JOIN NominalTrans n ON t.Number = n.TransLink AND )"
                R"(t.SubNumber = n.SubLink WHERE n.NomCode COLLATE NOCASE = ? COLLATE NOCASE AND t.Date <= ?)")
                .arg(amount),
            {code, at}));
    }
};

TEST_F(CommonRecordLookupsTest, CodeDescriptionsComeOnlyFromTheKnownTables)
{
    run("INSERT INTO FeeEarners (Code, Description) VALUES ('JB', 'Joan Burke'), ('XX', NULL)");
    run("INSERT INTO Nominal (Code, Description) VALUES ('7650', 'Office Bank')");
    EXPECT_EQ(common::Get_Code_Description(QStringLiteral("JB"), QStringLiteral("FeeEarners")),
              QStringLiteral("Joan Burke"));
    // Code and table name both match without regard to case.
    EXPECT_EQ(common::Get_Code_Description(QStringLiteral("jb"), QStringLiteral("feeearners")),
              QStringLiteral("Joan Burke"));
    EXPECT_EQ(common::Get_Code_Description(QStringLiteral("7650"), QStringLiteral("Nominal")),
              QStringLiteral("Office Bank"));
    // A NULL description and a code that is not there both come back empty, with nothing to tell
    // them apart.
    EXPECT_EQ(common::Get_Code_Description(QStringLiteral("XX"), QStringLiteral("FeeEarners")), QString());
    EXPECT_EQ(common::Get_Code_Description(QStringLiteral("ZZ"), QStringLiteral("MatterTypes")), QString());
    // a blank code asks nothing: not even a table that is missing from the file
    common::DataConnection.execute(QStringLiteral("DROP TABLE GradeCodes"));
    // With the table dropped, any query on it would fail, so getting the text back shows that none
    // was run.
    EXPECT_EQ(common::Get_Code_Description(QStringLiteral("   "), QStringLiteral("GradeCodes")),
              QStringLiteral("No code specified"));
    EXPECT_EQ(common::Get_Code_Description(QString(), QStringLiteral("GradeCodes")),
              QStringLiteral("No code specified"));

    // The names include tables that exist but are not on the list, and a listed name with SQL
    // after it. The name must match as a whole, or the call throws.
    for (const char *table : {"Users", "FeeEarners WHERE 1=1 --", "Client_Details", ""})
        EXPECT_THROW(common::Get_Code_Description(QStringLiteral("JB"), QString::fromUtf8(table)),
                     platform::runtime::InvalidProcedureCall)
            << table;
}

TEST_F(CommonRecordLookupsTest, ClientNameIsTrimmedAndJoinedByOneBlank)
{
    run("INSERT INTO Client_Details (Reference, First_Name, Last_Name) VALUES "
        "('SMI001', ' Anne ', 'Smith '), ('LAW001', NULL, 'Lawless'), ('BLANK', '', '')");
    // Both parts are trimmed before they are joined, and the blank goes in only between two names
    // that have text: the NULL first name leaves no blank before "Lawless".
    EXPECT_EQ(common::Get_Client_Name(QStringLiteral("SMI001")), QStringLiteral("Anne Smith"));
    EXPECT_EQ(common::Get_Client_Name(QStringLiteral("LAW001")), QStringLiteral("Lawless"));
    // A client whose names are empty gives an empty text; only a missing client gives "Unknown
    // Client".
    EXPECT_EQ(common::Get_Client_Name(QStringLiteral("BLANK")), QString());
    EXPECT_EQ(common::Get_Client_Name(QStringLiteral("NOBODY")), QStringLiteral("Unknown Client"));
}

TEST_F(CommonRecordLookupsTest, MatterBillUserAndBankAnswers)
{
    // Only a capital O is open. The small o is there to show that this comparison, unlike the code
    // lookup, minds the case.
    run(R"(INSERT INTO Matter_Details (Number, Status) VALUES ('SMI001001', 'O'), ('SMI001002', 'C'), )"
        R"(('SMI001003', 'A'), ('SMI001004', 'o'))");
    EXPECT_TRUE(common::Is_Matter_Open(QStringLiteral("SMI001001")));
    for (const char *m : {"SMI001002", "SMI001003", "SMI001004", "NOMATTER1"})
        EXPECT_FALSE(common::Is_Matter_Open(QString::fromUtf8(m))) << m;

    // Both 1 and -1 are stored for a cancelled bill, so the lookup has to treat any such value as
    // yes. The third bill also has a negative number, which must be found like the others.
    run("INSERT INTO Bills (MatterRef, BillNumber, Canceled) VALUES ('SMI001001', 1, 0), ('SMI001001', 2, "
        "1), "
        "('SMI001001', -3, -1)");
    EXPECT_FALSE(common::Is_Bill_Canceled(QStringLiteral("SMI001001"), 1));
    EXPECT_TRUE(common::Is_Bill_Canceled(QStringLiteral("SMI001001"), 2));
    EXPECT_TRUE(common::Is_Bill_Canceled(QStringLiteral("SMI001001"), -3));
    // A bill that does not exist is reported as not cancelled.
    EXPECT_FALSE(common::Is_Bill_Canceled(QStringLiteral("SMI001001"), 9));

    run("INSERT INTO Users (UserName, FECode) VALUES ('JOAN', 'JB'), ('TOM', NULL)");
    EXPECT_EQ(common::Get_User_Fee_Earner(QStringLiteral("JOAN")), QStringLiteral("JB"));
    EXPECT_EQ(common::Get_User_Fee_Earner(QStringLiteral("TOM")), QString());
    EXPECT_EQ(common::Get_User_Fee_Earner(QStringLiteral("NOBODY")), QString());

    // Asked before any bank has been set, when the answer is an empty text.
    EXPECT_EQ(common::Get_Default_Office_Bank(), QString());
    run("UPDATE Settings1 SET DefaultOffice = '7650'");
    EXPECT_EQ(common::Get_Default_Office_Bank(), QStringLiteral("7650"));

    run("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink) VALUES ('SMI001002', 40, 0)");
    EXPECT_EQ(common::Get_Trans_Matter(40), QStringLiteral("SMI001002"));
    EXPECT_EQ(common::Get_Trans_Matter(41), QString());
}

TEST_F(CommonRecordLookupsTest, NominalBalanceAtADateByAmountKind)
{
    const QDate at(2024, 3, 31);
    // A debit of 117.50 in all, followed by a credit of 50.00 with no VAT. Gross is 117.50 less
    // 50.00, or 67.50; net is 100.00 less 50.00, or 50.00; VAT stays 17.50.
    post(1, 0, QDate(2024, 3, 1), CCur(QStringLiteral("100.00")), CCur(QStringLiteral("17.50")),
         {{"1000", "D"}});
    post(2, 0, at, CCur(QStringLiteral("50.00")), Currency(), {{"1000", "C"}, {"7650", "D"}});
    // after the date, and on another account: not counted
    post(3, 0, at.addDays(1), CCur(QStringLiteral("999.00")), Currency(), {{"1000", "D"}});

    // A kind that is not exactly G, N or V gives zero rather than an error, and that includes the
    // small g.
    struct
    {
        const char *kind;
        const char *balance;
    } cases[] = {{"G", "67.50"}, {"N", "50.00"}, {"V", "17.50"}, {"X", "0"}, {"g", "0"}, {"", "0"}};
    for (const auto &c : cases)
        EXPECT_EQ(common::Get_Nominal_Balance_At(at, QStringLiteral("1000"), QString::fromUtf8(c.kind)),
                  CCur(QString::fromUtf8(c.balance)))
            << c.kind;
    // the line dated on the day counts, in either direction
    EXPECT_EQ(common::Get_Nominal_Balance_At(at, QStringLiteral("7650"), QStringLiteral("G")),
              CCur(QStringLiteral("50.00")));
    // One day earlier the account has no line yet, so the balance is zero.
    EXPECT_EQ(common::Get_Nominal_Balance_At(at.addDays(-1), QStringLiteral("7650"), QStringLiteral("G")),
              Currency());
}

// Every account of the chart at a set of dates, in one read, gives what the line-by-line sum through the
// transaction lines gives: before any line, on and around the first and last lines' days, at period ends.
TEST_F(CommonRecordLookupsTest, ChartBalancesAtDatesEqualTheSumsOfTheTransactionLines)
{
    // The codes are inserted out of order. 5000 has no lines and 0100 has a kind that no balance
    // counts, and both must still be in the result.
    run("INSERT INTO Nominal (Code, TransType) VALUES ('1000', 'N'), ('4000', 'N'), ('7650', 'G'), "
        "('8200', 'V'), ('9000', 'G'), ('0100', 'X'), ('5000', 'N')");
    const QDate first(2023, 12, 31), last(2024, 3, 1);
    qint32 number = 0;
    const auto money = [](const char *text) { return CCur(QString::fromUtf8(text)); };
    // Gives amounts as QVariant, so that lines with and without a NULL amount go through the same
    // post().
    const auto stored = [&](const char *text) { return platform::db::Param(money(text)).value(); };
    post(++number, 0, first, stored("100.00"), stored("17.50"),
         {{"7650", "D"}, {"4000", "C"}, {"8200", "C"}});
    post(++number, 0, QDate(2024, 1, 1), stored("40.00"), stored("0"), {{"1000", "D"}, {"7650", "C"}});
    // Shares its number with the line before and differs only in SubNumber. A join on the number
    // alone would count these lines twice.
    post(number, 1, QDate(2024, 1, 1), stored("5.00"), stored("1.00"),
         {{"1000", "D"}, {"8200", "D"}, {"9000", "C"}});
    post(++number, 0, QDate(2024, 1, 31), stored("9.99"), stored("0.01"), {{"9000", "D"}, {"0100", "D"}});
    // The NULL net must not swallow the 2.00 of VAT, and the last line tests the same with the two
    // amounts the other way round.
    post(++number, 0, QDate(2024, 2, 1), QVariant(), stored("2.00"), {{"7650", "C"}, {"8200", "D"}});
    // A small d has to count as a debit, and an X, like anything that is not D, as a credit.
    post(++number, 0, QDate(2024, 2, 29), stored("1234.56"), stored("0"), {{"7650", "d"}, {"1000", "X"}});
    post(++number, 0, last, stored("0.50"), QVariant(), {{"7650", "D"}, {"4000", "C"}});
    // A line with no transaction line counts nowhere, as before.
    run("INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit) VALUES ('7650', 99, 0, 'D')");

    // The last two dates repeat earlier ones out of order, so the balances have to come back by
    // position in the request and not by sorted or distinct date.
    const QVector<QDate> dates = {first.addDays(-1), first, QDate(2024, 1, 1), QDate(2024, 1, 30),
                                  QDate(2024, 1, 31), QDate(2024, 2, 1), QDate(2024, 2, 28),
                                  QDate(2024, 2, 29), last.addDays(-1), last, last.addDays(1),
                                  QDate(2099, 12, 31),
                                  // out of order and twice
                                  QDate(2024, 1, 31), first.addDays(-1)};
    const QVector<common::NominalBalances> chart = common::Get_Nominal_Balances_At(dates);
    QStringList codes;
    for (const common::NominalBalances &account : chart) {
        codes << account.code;
        const QString kind =
            db().scalar(QStringLiteral("SELECT TransType FROM Nominal WHERE Code = ?"), {account.code})
                .toString();
        // Stops before at(i) could run past a short list.
        ASSERT_EQ(account.balances.size(), dates.size());
        for (qsizetype i = 0; i < dates.size(); ++i) {
            const Currency expected = balanceByTransactionLines(dates.at(i), account.code, kind);
            EXPECT_EQ(account.balances.at(i), expected)
                << account.code.toStdString() << " at " << dates.at(i).toString(Qt::ISODate).toStdString();
            // Checks the single-account lookup against the same sum, so all three ways of reading
            // must agree.
            EXPECT_EQ(common::Get_Nominal_Balance_At(dates.at(i), account.code, kind), expected)
                << account.code.toStdString() << " at " << dates.at(i).toString(Qt::ISODate).toStdString();
        }
    }
    // Fixes the order by code, which the figures below rely on: index 4 is account 7650.
    EXPECT_EQ(codes, (QStringList{QStringLiteral("0100"), QStringLiteral("1000"), QStringLiteral("4000"),
                                  QStringLiteral("5000"), QStringLiteral("7650"), QStringLiteral("8200"),
                                  QStringLiteral("9000")}));
    // Spot figures, so that a fault shared by both reads shows too.
    EXPECT_EQ(chart.at(4).balances.at(0), Currency());
    // On the first day 100.00 and 17.50 are debited. By index 5, 1 February, credits of 40.00 and
    // 2.00 leave 75.50. By index 9, 1 March, debits of 1234.56 and 0.50 make it 1310.56.
    EXPECT_EQ(chart.at(4).balances.at(1), money("117.50"));
    EXPECT_EQ(chart.at(4).balances.at(5), money("75.50"));
    EXPECT_EQ(chart.at(4).balances.at(9), money("1310.56"));
    // No dates gives no accounts, not a list of accounts without balances.
    EXPECT_TRUE(common::Get_Nominal_Balances_At({}).isEmpty());
}

// Near the last lines a balance at a date is read as the account's balance less the lines after the date:
// the same figures as the sum of the lines up to it, for every kind, for an undated line and a line dated
// ahead, and for sets of dates on either side of the middle.
TEST_F(CommonRecordLookupsTest, ChartBalancesNearTheEndComeFromTheBalancesLessTheLaterLines)
{
    run("INSERT INTO Nominal (Code, TransType) VALUES ('1000', 'N'), ('7650', 'G'), ('8200', 'V'), "
        "('0100', 'X'), ('5000', 'N')");
    const QDate first(2024, 1, 1), last(2024, 12, 31);
    const auto money = [](const char *text) { return CCur(QString::fromUtf8(text)); };
    qint32 number = 0;
    // Steps of seven days from 1 January reach 30 December, which makes 53 lines and leaves 31
    // December free for the next one.
    for (QDate day = first; day <= last; day = day.addDays(7))
        post(++number, 0, day, money("10.00"), money("1.75"), {{"7650", "D"}, {"1000", "C"}, {"8200", "C"}});
    post(++number, 0, last, money("3.00"), money("0.50"), {{"1000", "d"}, {"7650", "C"}, {"0100", "D"}});
    // Moves the stored balance by 8.00 on account 7650 but belongs to no date, so a balance worked
    // back from the stored one has to take it off as well.
    post(++number, 0, QDate(), money("7.00"), money("1.00"), {{"7650", "D"}, {"8200", "D"}});
    // Lies after most of the dates asked for, so its amount is in the stored balance and has to be
    // taken out again for them.
    post(++number, 0, last.addYears(1), money("20.00"), money("0"), {{"1000", "D"}, {"7650", "C"}});
    // Each balance as the posters keep it: moved by every line, in its account's kind.
    run("UPDATE Nominal SET Balance = (SELECT SUM(CASE l.DebitCredit WHEN 'C' THEN -1 ELSE 1 END * CASE "
        "Nominal.TransType WHEN 'G' THEN t.Net + t.Vat WHEN 'V' THEN t.Vat ELSE t.Net END) FROM NominalTrans "
        "l "
        "INNER JOIN Transactions t ON t.Number = l.TransLink AND t.SubNumber = l.SubLink WHERE l.NomCode = "
        "Nominal.Code)");

    // The sets fall near the last lines, near the first ones and across both. 31 December 2025 is
    // the day of the line dated ahead, so there nothing is later and only the undated line has to
    // come off.
    const QVector<QVector<QDate>> sets = {{last},
                                          {last.addDays(-1), last, last.addDays(1)},
                                          {QDate(2024, 9, 30), QDate(2025, 6, 30), QDate(2024, 12, 1)},
                                          {last.addYears(1)},
                                          {first.addDays(-1), QDate(2024, 3, 31)},
                                          {first.addDays(-1), last.addYears(1)}};
    for (const QVector<QDate> &dates : sets) {
        const QVector<common::NominalBalances> chart = common::Get_Nominal_Balances_At(dates);
        // All five accounts are expected for each set, including 5000, which has no lines and
        // therefore no stored balance from the update above.
        ASSERT_EQ(chart.size(), 5);
        for (const common::NominalBalances &account : chart) {
            const QString kind =
                db().scalar(QStringLiteral("SELECT TransType FROM Nominal WHERE Code = ?"), {account.code})
                    .toString();
            ASSERT_EQ(account.balances.size(), dates.size());
            for (qsizetype i = 0; i < dates.size(); ++i)
                EXPECT_EQ(account.balances.at(i), balanceByTransactionLines(dates.at(i), account.code, kind))
                    << account.code.toStdString() << " at "
                    << dates.at(i).toString(Qt::ISODate).toStdString();
        }
    }
    // Spot figures: 53 weeks of 11.75 less the day's 3.50 on the office bank, and the kind no balance counts.
    const QVector<common::NominalBalances> atLast = common::Get_Nominal_Balances_At({last});
    // Account 0100 has a stored balance of 3.00 from the update, so zero here shows that its kind
    // is minded even when balances are the starting point.
    EXPECT_EQ(atLast.at(0).balances.at(0), Currency());
    EXPECT_EQ(atLast.at(3).code, QStringLiteral("7650"));
    // The stored balance is 622.75 less 3.50, plus 8.00 undated, less 20.00 dated ahead: 607.25.
    // Putting back the 20.00 and taking off the 8.00 gives 619.25.
    EXPECT_EQ(atLast.at(3).balances.at(0), money("619.25"));
}

TEST_F(CommonRecordLookupsTest, NewClientGetsTenEmptyDatabaseCodeSlots)
{
    {
        // The rows are created inside the caller's unit of work, so committing is left to the
        // caller. The block ends the unit before the rows are read back.
        platform::db::TransactionGuard unit(common::DataConnection);
        common::Create_ClientsDB_Rows(unit, QStringLiteral("NEW001"));
        unit.commit();
    }
    const auto rs = db().query(QStringLiteral(
        R"(SELECT Number, DBCode FROM ClientsDB WHERE CliReference = 'NEW001' ORDER BY Number)"));
    ASSERT_EQ(rs.recordCount(), 10);
    // Works on a copy because rs is const and moving to the next row changes the recordset.
    for (auto row = rs; !row.eof(); row.moveNext()) {
        // Positions count from zero, so the slots are numbered 0 to 9.
        EXPECT_EQ(row.integer(QStringLiteral("Number")), row.position());
        EXPECT_EQ(row.text(QStringLiteral("DBCode")), QString());
    }
}

TEST_F(CommonRecordLookupsTest, FindRecordStartingStopsAtOrAfterTheTypedText)
{
    // The rows stand in order of Name, the column searched, which a search for the first name at
    // or after the text depends on.
    platform::db::Recordset names({QStringLiteral("Reference"), QStringLiteral("Name")},
                                  {{QStringLiteral("A1"), QStringLiteral("Adams")},
                                   {QStringLiteral("B1"), QStringLiteral("Byrne")},
                                   {QStringLiteral("S1"), QStringLiteral("Smyth")},
                                   {QStringLiteral("S2"), QStringLiteral("Stokes")}});
    // "smi" has no match and stops at Smyth, the first name not before it. "adams plus" sorts
    // after Adams and so lands on Byrne. Text beyond the last name goes to row 0, as the empty
    // text does.
    struct
    {
        const char *typed;
        int row;
    } cases[] = {{"smi", 2}, {"S", 2}, {"st", 3}, {"b", 1}, {"", 0}, {"zzz", 0}, {"adams plus", 1}};
    for (const auto &c : cases) {
        // Starts each search from the last row, so that a result of 0 means the position was moved
        // there.
        names.setPosition(3);
        // A variable is needed because the function changes the text it is given: the caller's
        // copy comes back in capitals.
        QString typed = QString::fromUtf8(c.typed);
        common::Find_Record_Starting(names, 1, typed);
        EXPECT_EQ(names.position(), c.row) << c.typed;
        EXPECT_EQ(typed, QString::fromUtf8(c.typed).toUpper());
    }
}

TEST_F(CommonRecordLookupsTest, StripApostrophesKeepsTheLength)
{
    QString text = QStringLiteral("AB'CD''");
    // The function changes its argument and returns the same text. Each apostrophe becomes one
    // blank, so the two at the end leave two blanks and the length stays at seven.
    EXPECT_EQ(common::Strip_Apostrophes(text), QStringLiteral("AB CD  "));
    EXPECT_EQ(text, QStringLiteral("AB CD  "));
}

} // namespace
