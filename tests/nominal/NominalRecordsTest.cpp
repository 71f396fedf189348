// The writes of the nominal windows: a new account's defaults as stored, the overwrite check of a save, a
// delete refused while the account has lines or open bank items and otherwise taking its bank items with
// it, the bank-rec lock that is another user's, and a reconciliation's update with its saved copy.
#include "nominal/NominalRecords.h"

#include "common/Globals.h"
#include "support/MessageScript.h"
#include "support/ProgressRecord.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

using namespace testsupport;
using platform::db::UnitOutcome;

namespace {

// Calls the nominal record functions directly, without their windows, and compares what they
// return with the rows they leave behind. SetUp opens the main data file on the shared connection,
// and a test then inserts its own accounts and bank items with SQL. Saves go through a helper that
// fixes the clock and fails the test if an overwrite question comes up unexpectedly. Another
// helper reads a single account column back. Money is written in raw SQL as ten-thousandths, so
// 2000000 stands for 200.00.
class NominalRecordsTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        common::DataConnection.open(mainDataFile());
    }
    // Sets the code and the description and leaves the rest of the fields at the defaults of
    // AccountFields, so a test changes just what it is about.
    static nominal::AccountFields fieldsFor(const char *code, const char *description = "Account")
    {
        nominal::AccountFields f;
        f.code = QLatin1String(code);
        f.description = QLatin1String(description);
        return f;
    }
    // Saves at a fixed time, 10:00 on 15 June 2026, so the stored stamp is predictable. A null
    // stamp means the account was loaded with none on it.
    nominal::SaveResult save(const nominal::AccountFields &f, bool adding, const QString &stamp = {},
                             std::function<bool()> overwrite = {})
    {
        return nominal::saveAccount(
            db(), f, adding, stamp, QDateTime(QDate(2026, 6, 15), QTime(10, 0)), overwrite ? overwrite : [] {
                ADD_FAILURE() << "asked to overwrite";
                return false;
            });
    }
    // A column name cannot be bound as a parameter, so it is put into the text and must be a
    // literal from the test; the code is bound. An invalid QVariant comes back both for a Null
    // column and for an account that does not exist, and the tests use it in both senses.
    QVariant column(const char *code, const char *name)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM Nominal WHERE Code = ?").arg(QLatin1String(name)),
                           {QLatin1String(code)});
    }
};

TEST_F(NominalRecordsTest, ANewAccountIsStoredWithTheDefaultsOfItsCode)
{
    // The codes are picked from different bands. 7750 and 7850 both become banks but with
    // different transaction types, 7805 lies between them and is no bank, and 5100 and 5110 get
    // partner types 1 and 2.
    const struct
    {
        const char *code;
        const char *transType;
        QVariant partnerType;
        bool bank;
        bool bankDetailsKept;
    } cases[] = {
        {"7750", "G", {}, true, true},  {"7850", "N", {}, true, true},  {"7805", "G", {}, false, false},
        {"5100", "N", 1, false, false}, {"5110", "N", 2, false, false}, {"4000", "N", {}, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // The blanks round the description are there to be trimmed by the save.
        nominal::AccountFields f = fieldsFor(c.code, "  New account  ");
        // Twelve pounds plus 5000 ten-thousandths is 12.50, which is stored in Budget1 as 120000 +
        // 5000 = 125000.
        f.budget[0] = Currency::fromUnits(12) + Currency::fromRaw(5000);
        // Given for the accounts that are not banks as well, so that an empty Branch afterwards
        // shows the save left it out.
        f.bank.branch = QStringLiteral("High St");
        const nominal::SaveResult result = save(f, true);
        EXPECT_EQ(result.unit, UnitOutcome::Committed);
        EXPECT_TRUE(result.written);
        EXPECT_EQ(column(c.code, "TransType").toString(), QLatin1String(c.transType));
        // Outside the partners' band it is not written: the table's default.
        EXPECT_EQ(column(c.code, "PartnerType").toInt(), c.partnerType.isValid() ? c.partnerType.toInt() : 0);
        EXPECT_EQ(column(c.code, "BankAccount").toInt(), c.bank ? 1 : 0);
        EXPECT_EQ(column(c.code, "Balance").toLongLong(), 0);
        EXPECT_EQ(column(c.code, "Description").toString(), QStringLiteral("New account"));
        EXPECT_EQ(column(c.code, "Budget1").toLongLong(), 125000);
        // A Null reads as an empty string through toString, so this accepts either for an account
        // that is no bank.
        EXPECT_EQ(column(c.code, "Branch").toString(),
                  c.bankDetailsKept ? QStringLiteral("High St") : QString());
        // Empty BIC and dates are stored as Null.
        EXPECT_FALSE(column(c.code, "BIC").isValid());
        EXPECT_FALSE(column(c.code, "DateOpened").isValid());
    }
    // The key refuses a code added meanwhile, with the save's own message.
    messages().answer(
        platform::ui::MsgResult::vbOK,
        QStringLiteral("Code for this nominal account is already in use.  Record will not be updated."));
    // 7750 was stored by the first case of the loop, so adding it again runs into the key. The
    // answer has to be queued beforehand, since the message comes up inside the save.
    EXPECT_EQ(save(fieldsFor("7750"), true).unit, UnitOutcome::DuplicateKey);
}

TEST_F(NominalRecordsTest, ASaveOverAnotherUsersSaveAsksFirst)
{
    // Inserted with SQL and without a TimeStamp, as an account that the record window has not
    // saved yet.
    db().execute(QStringLiteral("INSERT INTO Nominal (Code, Description) VALUES ('4000', 'Rent')"));
    // Never saved from the record window: no stamp on either side, nothing to ask.
    EXPECT_TRUE(save(fieldsFor("4000", "Rent paid"), false).written);
    // The stamp as the save stored it, kept as a window would keep it from loading the account
    // until saving it.
    const QString mine = column("4000", "TimeStamp").toString();
    ASSERT_FALSE(mine.isEmpty());
    // The stamp handed in equals the stored one, so the save goes through unasked. The helper's
    // default callback would fail the test otherwise.
    EXPECT_TRUE(save(fieldsFor("4000", "Rent again"), false, mine).written);

    // Another save came between: asked, and No keeps it.
    db().execute(
        QStringLiteral("UPDATE Nominal SET TimeStamp = '2026-06-15 11:00:00', Description = 'Theirs'"));
    int asked = 0;
    // The row now bears 11:00 while the caller still holds 10:00. The difference triggers the
    // question, and false from the callback leaves the row alone and comes back as not written.
    EXPECT_FALSE(save(fieldsFor("4000", "Mine"), false, mine, [&] {
                     ++asked;
                     return false;
                 }).written);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(column("4000", "Description").toString(), QStringLiteral("Theirs"));
    // Loaded before any save was stamped, then another user saved: that is a change too.
    EXPECT_TRUE(save(fieldsFor("4000", "Mine"), false, QString(), [&] {
                    ++asked;
                    return true;
                }).written);
    // The counter runs on from the first question, so 2 means the second save asked exactly once.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(column("4000", "Description").toString(), QStringLiteral("Mine"));
}

TEST_F(NominalRecordsTest, DeleteIsRefusedWhileTheAccountHasLinesAndTakesItsBankItems)
{
    // One account for each outcome: 8200 is a control account, 4000 gets a nominal line, 7660 an
    // unreconciled bank item, and 7650 a reconciled item that does not stand in the way.
    db().execute(QStringLiteral(
        "INSERT INTO Nominal (Code, Description, ControlAccount) VALUES "
        "('8200', 'VAT', 1), ('4000', 'Rent', 0), ('7650', 'Bank', 0), ('7660', 'Bank 2', 0)"));
    db().execute(QStringLiteral("INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit) VALUES "
                                "('4000', 1, 1, 'D')"));
    db().execute(
        QStringLiteral("INSERT INTO BankRec (BankCode, Ref, Amount, Type, Reconciled, DetailLink) VALUES "
                       "('7650', 'A', 10000, 'L', 1, 5), ('7660', 'B', 10000, 'L', 0, 6)"));
    // Link 5 belongs to the item of 7650 and link 6 to that of 7660. Link -1 matches no item, so
    // it would catch a delete that clears every detail without an owner.
    db().execute(QStringLiteral(
        "INSERT INTO BankRecDetails (LinkNumber, Account) VALUES (5, 'x'), (6, 'y'), (-1, 'z')"));
    using nominal::DeleteRefusal;
    const struct
    {
        const char *code;
        DeleteRefusal refused;
    } cases[] = {{"8200", DeleteRefusal::ControlAccount},
                 {"4000", DeleteRefusal::HasTransactions},
                 {"7660", DeleteRefusal::UnreconciledItems},
                 {"7650", DeleteRefusal::None}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const nominal::DeleteResult result = nominal::deleteAccount(db(), QLatin1String(c.code));
        // A refusal is an answer and not a failure of the unit, so the unit commits in the refused
        // cases too. A caller has to look at refused to know whether the account has gone.
        EXPECT_EQ(result.unit, UnitOutcome::Committed);
        EXPECT_EQ(result.refused, c.refused);
        // The account must still be there after a refusal and must be gone after the one case that
        // is allowed.
        EXPECT_EQ(column(c.code, "Code").isValid(), c.refused != DeleteRefusal::None);
    }
    // The item left is the unreconciled one of 7660.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM BankRec")).toInt(), 1);
    // Only the deleted account's lines go; a line of no item stays.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM BankRecDetails WHERE LinkNumber IN (6, -1)"))
                  .toInt(),
              2);
    // Together with the count before it this proves that link 5 went: two rows remain in all, and
    // both are among 6 and -1.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM BankRecDetails")).toInt(), 2);
}

TEST_F(NominalRecordsTest, AnotherUsersBankRecLockStaysTheirsUnlessTheirWorkstationHasGone)
{
    db().execute(
        QStringLiteral("INSERT INTO Nominal (Code, Description, BankAccount) VALUES ('7650', 'Bank', 1)"));
    // The lock is held in a user's name, while presence is judged by workstation. This table
    // connects the two.
    db().execute(QStringLiteral(
        "INSERT INTO Users (UserName, ComputerName) VALUES ('ANN', 'ANNPC'), ('BOB', 'BOBPC')"));
    // The workstations taken to be connected are passed in as a list, so the test can make one
    // disappear by leaving it out.
    const QStringList attached = {QStringLiteral("ANNPC"), QStringLiteral("BOBPC")};
    EXPECT_TRUE(nominal::takeBankRecLock(db(), QStringLiteral("7650"), QStringLiteral("ANN"), attached));
    EXPECT_EQ(nominal::bankRecLockHolder(db(), QStringLiteral("7650")), QStringLiteral("ANN"));
    // Bob neither takes nor frees it.
    EXPECT_FALSE(nominal::takeBankRecLock(db(), QStringLiteral("7650"), QStringLiteral("BOB"), attached));
    // A release names its user, and one from somebody other than the holder has no effect.
    nominal::releaseBankRecLock(db(), QStringLiteral("7650"), QStringLiteral("BOB"));
    EXPECT_EQ(nominal::bankRecLockHolder(db(), QStringLiteral("7650")), QStringLiteral("ANN"));
    // Ann's own lock is hers to take again; once her workstation has gone it is anyone's.
    EXPECT_TRUE(nominal::takeBankRecLock(db(), QStringLiteral("7650"), QStringLiteral("ANN"), attached));
    // ANNPC is missing from the list this time, so Ann's lock counts as abandoned and passes to
    // Bob without a release.
    EXPECT_TRUE(nominal::takeBankRecLock(db(), QStringLiteral("7650"), QStringLiteral("BOB"),
                                         {QStringLiteral("BOBPC")}));
    EXPECT_EQ(nominal::bankRecLockHolder(db(), QStringLiteral("7650")), QStringLiteral("BOB"));
    nominal::releaseBankRecLock(db(), QStringLiteral("7650"), QStringLiteral("BOB"));
    EXPECT_EQ(nominal::bankRecLockHolder(db(), QStringLiteral("7650")), QString());
}

TEST_F(NominalRecordsTest, AnUpdateMarksTheTickedItemsAndSavesWhatIsOutstanding)
{
    db().execute(QStringLiteral("INSERT INTO BankRec (Number, BankCode, Ref, Amount, Type, Date, Reconciled) "
                                "VALUES (1, '7650', 'CHQ1', 2000000, 'C', '2026-06-01', 0), "
                                "(2, '7650', 'LOD1', 500000, 'L', '2026-06-02', 0), "
                                "(3, '7650', 'CHQ2', 100000, 'C', '2026-06-03', 0)"));
    // One row is an earlier copy for period 5, which the new copy must replace. The other is for
    // period 4 and has to survive.
    db().execute(QStringLiteral("INSERT INTO SavedBankRec (BankCode, Ref, Amount, Type, PeriodSaved) VALUES "
                                "('7650', 'Old', 1, 'B', 5), ('7650', 'Other', 1, 'B', 4)"));
    // Builds a list item as the window would hand it over. The last two flags say whether it is a
    // lodgement and whether it is ticked.
    const auto item = [](qint64 n, int day, const char *ref, qint64 pounds, bool lodgement, bool ticked) {
        return nominal::RecItem{
            n, QDate(2026, 6, day), QLatin1String(ref), Currency::fromUnits(pounds), lodgement, ticked};
    };
    // CHQ1 and LOD1 are left unticked and so are outstanding; CHQ2 is the one to be reconciled.
    const QVector<nominal::RecItem> items = {item(1, 1, "CHQ1", 200, false, false),
                                             item(2, 2, "LOD1", 50, true, false),
                                             item(3, 3, "CHQ2", 10, false, true)};
    // The progress moves a step before each item: what the steps before it wrote is there.
    ProgressRecord progress;
    QStringList written;
    // The counts are taken on the same connection while the update is still running, so they see
    // its uncommitted writes. Step 0 is skipped, as it comes before the first item is reached.
    progress.during = [&](const QString &, int steps) {
        if (steps > 0)
            written << QStringLiteral("%1: %2 saved, %3 reconciled")
                           .arg(steps)
                           .arg(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SavedBankRec WHERE "
                                                           "PeriodSaved = 5"))
                                    .toInt())
                           .arg(db().scalar(
                                        QStringLiteral("SELECT COUNT(*) FROM BankRec WHERE Reconciled = 1"))
                                    .toInt());
    };
    // The flag true means reconcile and false undo. The saved copy is optional and carries its own
    // period and the balance to store, here 500.
    EXPECT_EQ(nominal::updateBankRec(db(), QStringLiteral("7650"), true, items, 5, QDate(2026, 6, 15),
                                     nominal::SavedCopy{5, Currency::fromUnits(500)}, progress.sink()),
              UnitOutcome::Committed);
    EXPECT_EQ(progress.shown, QStringList{QStringLiteral("Bank Reconciliation 3/3")});
    EXPECT_FALSE(progress.open);
    // At step 1 the old copy has already gone and the new balance row is in, which makes one. CHQ1
    // and LOD1 add a row each. The ticked CHQ2 is marked after the last step, so no step sees it
    // reconciled.
    EXPECT_EQ(written, (QStringList{"1: 1 saved, 0 reconciled", "2: 2 saved, 0 reconciled",
                                    "3: 3 saved, 0 reconciled"}));
    const platform::db::Recordset copy = db().query(QStringLiteral(
        "SELECT Type, Ref, Amount, TDate FROM SavedBankRec WHERE BankCode = '7650' AND PeriodSaved = 5 "
        "ORDER BY Type"));
    QStringList rows;
    for (platform::db::Recordset r = copy; !r.eof(); r.moveNext())
        rows << r.text(QStringLiteral("Type")) + QLatin1Char(' ') + r.text(QStringLiteral("Ref")) +
                    QLatin1Char(' ') + QString::number(r.currency(QStringLiteral("Amount")).raw() / 10000) +
                    QLatin1Char(' ') + r.text(QStringLiteral("TDate"));
    // The balance row is dated with the day of the update and the items keep their own dates. CHQ2
    // is absent because it was ticked.
    EXPECT_EQ(rows,
              (QStringList{"B Balance 500 2026-06-15", "C CHQ1 200 2026-06-01", "L LOD1 50 2026-06-02"}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SavedBankRec WHERE PeriodSaved = 4")).toInt(),
              1);
    // The ticked item takes the period and the date of the update, not its own date of 3 June.
    const platform::db::Recordset ticked =
        db().query(QStringLiteral("SELECT Reconciled, RecPeriod, RecDate FROM BankRec WHERE Number = 3"));
    EXPECT_EQ(ticked.integer(QStringLiteral("Reconciled")), 1);
    EXPECT_EQ(ticked.integer(QStringLiteral("RecPeriod")), 5);
    EXPECT_EQ(ticked.text(QStringLiteral("RecDate")), QStringLiteral("2026-06-15"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM BankRec WHERE Reconciled = 1")).toInt(), 1);

    // Undo returns the ticked item.
    QVector<nominal::RecItem> back = {item(3, 3, "CHQ2", 10, false, true)};
    // Without a saved copy to write, the undo clears the reconciled mark and sets RecDate back to
    // Null.
    nominal::updateBankRec(db(), QStringLiteral("7650"), false, back, 5, QDate(2026, 6, 15), std::nullopt);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM BankRec WHERE Reconciled = 1")).toInt(), 0);
    EXPECT_FALSE(db().scalar(QStringLiteral("SELECT RecDate FROM BankRec WHERE Number = 3")).isValid());

    // Nothing listed: no window.
    ProgressRecord none;
    nominal::updateBankRec(db(), QStringLiteral("7650"), true, {}, 5, QDate(2026, 6, 15), std::nullopt,
                           none.sink());
    EXPECT_TRUE(none.shown.isEmpty());
}

} // namespace
