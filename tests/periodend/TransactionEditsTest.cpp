// Correcting a posted transaction: which lines take the new date, reference and details by type, the
// Edited mark, the record of who changed what with the old values, the dates the ledger lines carry,
// the refusals and restrictions, and MANAGER alone.
#include "PeriodEndFixture.h"

#include "periodend/TransactionEdits.h"

#include <gtest/gtest.h>

using namespace periodend;
using periodendtest::PeriodEndTest;
using platform::ui::MsgResult;
using postingtest::kM1;
using postingtest::money;

namespace {

// Tests post a transaction with known old values through post, hand editOf's new values to
// Save_Edited_Transaction, then read the rows back with lineText. The old and new values differ in
// every field that can change, so a field left alone and a field rewritten can't be confused.
class TransactionEditsTest : public PeriodEndTest
{
protected:
    // The base set-up must run first: it fills the period and user rows and logs in MANAGER,
    // without whom a save gives NotManager. SUP001 is the supplier that post writes and SUP002 the
    // one that editOf changes it to.
    void SetUp() override
    {
        PeriodEndTest::SetUp();
        addMatter(kM1);
        addSupplier(QStringLiteral("SUP001"));
        addSupplier(QStringLiteral("SUP002"));
    }
    // A transaction of `lines` lines of one type, each an office debit on the matter and a credit on 0100.
    static void post(qint32 number, const QString &type, int lines,
                     const QString &matterSide = QStringLiteral("OD"))
    {
        // One guard spans all the lines, so the transaction is committed as a whole. The number is
        // the caller's and, unlike journal, post doesn't advance the counter in SystemSettings.
        // Each test must pick unused numbers above the TransNumber of period 0, which the fixture
        // sets to 1.
        platform::db::TransactionGuard unit(conn());
        for (int sub = 1; sub <= lines; ++sub) {
            posting::LedgerLines line(conn(), {QDate(2026, 6, 1),
                                               QStringLiteral("Old %1").arg(sub),
                                               QStringLiteral("OLDREF"),
                                               QString(),
                                               {},
                                               money(10 * sub),
                                               number,
                                               static_cast<qint16>(sub),
                                               postingtest::typeCode(type)});
            // matterSide changes this posting only; the credit on 0100 below stays the same.
            // Passing CC instead of OD makes a client account transaction.
            line.matter(kM1, postingtest::sideCode(matterSide), {.suppCode = QStringLiteral("SUP001")});
            line.nominal(QStringLiteral("0100"), posting::Side::Credit);
        }
        unit.commit();
    }
    // Gives each line as SubNumber:Date:Reference:Details:Edited, joined by commas in SubNumber
    // order, such as "1:2026-06-01:OLDREF:Old 1:0" before an edit. In SQL, joining with a null
    // gives null, so a null in one column would blank the whole line.
    static QString lineText(qint32 number)
    {
        QStringList lines;
        conn().forEachRow(
            QStringLiteral("SELECT SubNumber || ':' || Date || ':' || Reference || ':' || Details || "
                           "':' || Edited FROM Transactions WHERE Number = ? ORDER BY SubNumber"),
            {number}, [&](const QVector<QVariant> &row) { lines << row.at(0).toString(); });
        return lines.join(QLatin1Char(','));
    }
    // The same new values serve every test, so different results come from the type and state of
    // the transaction, not from the edit.
    static TransactionEdit editOf(qint32 number, const QString &type)
    {
        return {number,
                1,
                type,
                QDate(2026, 6, 20),
                QStringLiteral("NEWREF"),
                QStringLiteral("New details"),
                QStringLiteral("SUP002")};
    }
};

TEST_F(TransactionEditsTest, EachTypeRewritesItsOwnLines)
{
    const struct
    {
        const char *type;
        const char *after;
    } cases[] = {
        {"TD", "1:2026-06-20:NEWREF:New details:1,2:2026-06-20:NEWREF:New details:1"},
        {"CI", "1:2026-06-20:NEWREF:New details:1,2:2026-06-20:NEWREF:Old 2:1,3:2026-06-20:NEWREF:Old 3:1"},
        {"CP",
         "1:2026-06-20:NEWREF:New details:1,2:2026-06-20:NEWREF:New details:1,3:2026-06-20:NEWREF:Old 3:1"},
        {"MC", "1:2026-06-20:NEWREF:New details:1,2:2026-06-01:OLDREF:Old 2:0,3:2026-06-01:OLDREF:Old 3:0"},
    };
    qint32 number = 10;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        // The number of lines must agree with the entries in the expected text: two for TD, three
        // for the rest.
        const int lines = QLatin1String(c.type) == QLatin1String("TD") ? 2 : 3;
        post(++number, QString::fromLatin1(c.type), lines);
        EXPECT_EQ(Save_Edited_Transaction(editOf(number, QString::fromLatin1(c.type))), EditOutcome::Saved);
        EXPECT_EQ(lineText(number), QString::fromLatin1(c.after));
        // Every line rewritten has its record, and the lines it carries its new date.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TransactionEdits WHERE Number = ?"), {number}),
                  count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number = ? AND Edited <> 0"),
                        {number}));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MatterTrans m JOIN Transactions t ON t.Number = "
                                       "m.TransLink AND t.SubNumber = m.SubLink WHERE m.TransLink = ? AND "
                                       "m.TransDate <> t.Date"),
                        {number}),
                  0);
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM NominalTrans n JOIN Transactions t ON t.Number = "
                                 "n.TransLink AND t.SubNumber = n.SubLink WHERE n.TransLink = ? AND "
                                 "n.TransDate <> t.Date"),
                  {number}),
            0);
    }
}

TEST_F(TransactionEditsTest, TheRecordKeepsWhoChangedWhatAndTheOldValues)
{
    post(20, QStringLiteral("BP"), 1);
    EXPECT_EQ(Save_Edited_Transaction(editOf(20, QStringLiteral("BP"))), EditOutcome::Saved);
    const auto rs = conn().query(QStringLiteral("SELECT * FROM TransactionEdits WHERE Number = 20"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("UserName")), QStringLiteral("MANAGER"));
    // This name and the time below match only while the test environment keeps the computer name
    // and clock fixed.
    EXPECT_EQ(rs.text(QStringLiteral("ComputerName")), QStringLiteral("TESTPC"));
    EXPECT_EQ(rs.text(QStringLiteral("EditedAt")), QStringLiteral("2026-06-15 10:00:00"));
    EXPECT_EQ(rs.integer(QStringLiteral("SubNumber")), 1);
    EXPECT_EQ(rs.text(QStringLiteral("OldDate")), QStringLiteral("2026-06-01"));
    EXPECT_EQ(rs.text(QStringLiteral("OldReference")), QStringLiteral("OLDREF"));
    EXPECT_EQ(rs.text(QStringLiteral("OldDetails")), QStringLiteral("Old 1"));
    EXPECT_EQ(rs.text(QStringLiteral("NewDate")), QStringLiteral("2026-06-20"));
    EXPECT_EQ(rs.text(QStringLiteral("NewReference")), QStringLiteral("NEWREF"));
    EXPECT_EQ(rs.text(QStringLiteral("NewDetails")), QStringLiteral("New details"));
    EXPECT_EQ(rs.text(QStringLiteral("OldSuppCode")), QStringLiteral("SUP001"));
    EXPECT_EQ(rs.text(QStringLiteral("NewSuppCode")), QStringLiteral("SUP002"));
    // The new supplier must reach the matter ledger as well as the record. One line was posted, so
    // there is a single row to read.
    EXPECT_EQ(
        conn().scalar(QStringLiteral("SELECT SuppCode FROM MatterTrans WHERE TransLink = 20")).toString(),
        QStringLiteral("SUP002"));
}

TEST_F(TransactionEditsTest, RefusalsAndRestrictionsComeFromTheFile)
{
    // Moves the year's boundary to 30. Transaction 30 itself then counts as an earlier year, while
    // 31 and 32 pass that check and meet the later ones.
    conn().execute(QStringLiteral("UPDATE PeriodicDetails SET TransNumber = 30 WHERE PeriodNumber = 0"));
    post(30, QStringLiteral("MC"), 1);
    post(31, QStringLiteral("JD"), 1, QStringLiteral("CC"));
    post(32, QStringLiteral("BR"), 1, QStringLiteral("CC"));
    EXPECT_EQ(Load_Edit_Transaction(30).reason(), QStringLiteral("Transaction is not from current year"));
    EXPECT_EQ(Load_Edit_Transaction(99).reason(), QStringLiteral("Transaction doesn't exist"));
    const EditCandidate journal = Load_Edit_Transaction(31);
    EXPECT_EQ(journal.reason(), QStringLiteral("You cannot edit journal entries"));
    // A refused candidate is still filled in, so its details can be shown beside the reason.
    EXPECT_EQ(journal.details, QStringLiteral("Old 1"));
    // Saving makes its own checks: an edit passed straight to it is refused for the same
    // transactions that loading gives a reason against.
    EXPECT_EQ(Save_Edited_Transaction(editOf(31, QStringLiteral("JD"))), EditOutcome::Refused);
    EXPECT_EQ(Save_Edited_Transaction(editOf(30, QStringLiteral("MC"))), EditOutcome::Refused);

    // A reason doesn't always mean refusal. This one restricts the edit, and the save below still
    // succeeds.
    const EditCandidate client = Load_Edit_Transaction(32);
    EXPECT_EQ(client.reason(), QStringLiteral("Transaction affects client account"));
    // The two trailing spaces are part of the text compared, here and in the nominals.
    EXPECT_EQ(client.matters, QStringLiteral("ABC001001Ccr  "));
    EXPECT_EQ(client.nominals, QStringLiteral("0100Cr  "));
    // Only the details change, whatever the edit says of the date and reference.
    EXPECT_EQ(Save_Edited_Transaction(editOf(32, QStringLiteral("BR"))), EditOutcome::Saved);
    EXPECT_EQ(lineText(32), QStringLiteral("1:2026-06-01:OLDREF:New details:1"));
}

TEST_F(TransactionEditsTest, AReconciledBankLineKeepsItsDateAndReference)
{
    // Posted by hand because post always credits 0100 and needs a matter, while this case needs
    // the credit on 7800, the account whose LastBankRec is set below.
    platform::db::TransactionGuard unit(conn());
    posting::LedgerLines line(conn(), {QDate(2026, 6, 1),
                                       QStringLiteral("Paid"),
                                       QStringLiteral("R"),
                                       QString(),
                                       {},
                                       money(5),
                                       40,
                                       1,
                                       posting::TransType::BankPayment});
    line.nominal(QStringLiteral("7800"), posting::Side::Credit);
    line.nominal(QStringLiteral("0100"), posting::Side::Debit);
    unit.commit();
    // The last reconciled number is inclusive: at 40, transaction 40 is already in the
    // reconciliation. At 39 it lies beyond it, and the reason is empty.
    conn().execute(QStringLiteral("UPDATE Nominal SET LastBankRec = 40 WHERE Code = '7800'"));
    EXPECT_EQ(Load_Edit_Transaction(40).reason(), QStringLiteral("Transaction already in bank rec."));
    conn().execute(QStringLiteral("UPDATE Nominal SET LastBankRec = 39 WHERE Code = '7800'"));
    EXPECT_EQ(Load_Edit_Transaction(40).reason(), QString());
}

TEST_F(TransactionEditsTest, OnlyTheManagerMayEdit)
{
    post(50, QStringLiteral("MC"), 1);
    // The same edit is tried for each user in turn against one transaction, so the checks after
    // the loop cover all the attempts together: line unchanged, Edited still 0 and no record
    // written.
    asEachNonManager([&] {
        EXPECT_EQ(Save_Edited_Transaction(editOf(50, QStringLiteral("MC"))), EditOutcome::NotManager);
    });
    EXPECT_EQ(lineText(50), QStringLiteral("1:2026-06-01:OLDREF:Old 1:0"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TransactionEdits")), 0);
}

} // namespace
