// The supplier record's writes and checks on a real data file: adding, saving, deleting and what counts as
// a change.
#include "SupplierFixture.h"

#include "platform/os/Clock.h"
#include "platform/ui/MessageBox.h"
#include "suppliers/SupplierRecords.h"

using namespace supplierstest;
using platform::db::UnitOutcome;
using suppliers::SupplierFields;

namespace {

// Runs the supplier functions directly, with no window, against the fixture's database and reads
// the outcome back through loadSupplier() or plain SQL. Most tests start from acme(), add or
// change one supplier, then check both the returned result and the stored row, since a refused
// write must also leave the row as it was. Tests that need ledger lines call fillLedger() first. A
// message box that a call will raise has its answer queued before the call. The last three tests
// need no database and check the comparison and reference rules alone.
class SupplierRecordsTest : public SupplierLedgerFixture
{
protected:
    // Terms is left unset and the two middle address lines are null strings, so that the add test
    // can see what is stored for them. The S239 flag is turned off because a new SupplierFields
    // starts with it on.
    static SupplierFields acme()
    {
        SupplierFields f;
        f.name = QStringLiteral("Acme Plumbing");
        f.address = {QStringLiteral("1 Pipe Lane"), QString(), QString(), QStringLiteral("Leeds")};
        f.type = QStringLiteral("BU");
        f.defaultNominal = QStringLiteral("4000");
        f.s239 = false;
        return f;
    }
};

TEST_F(SupplierRecordsTest, AddedSupplierReadsBackWithZeroBalanceAndTermsZero)
{
    // A fixed time in whole seconds lets the stamp read back be compared for exact equality.
    const QDateTime now(QDate(2026, 6, 15), QTime(10, 0));
    const auto saved = suppliers::addSupplier(common::DataConnection, QStringLiteral("ACM001"), acme(), now);
    ASSERT_EQ(saved.outcome, UnitOutcome::Committed);
    const auto row = suppliers::loadSupplier(common::DataConnection, QStringLiteral("ACM001"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->fields.name, QStringLiteral("Acme Plumbing"));
    EXPECT_EQ(row->fields.address[3], QStringLiteral("Leeds"));
    EXPECT_EQ(row->fields.terms, QStringLiteral("0")) << "an empty Terms box stores 0";
    EXPECT_FALSE(row->fields.s239);
    EXPECT_EQ(row->fields.defaultNominal, QStringLiteral("4000"));
    EXPECT_TRUE(row->balance.isZero());
    EXPECT_EQ(row->stamp, now);
    // A null QString is normally bound as SQL NULL, and acme() has null middle address lines, so a
    // count of 0 shows that the write turned them into empty text.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Creditors WHERE Address2 IS NULL")).toInt(), 0)
        << "texts are stored empty, never Null";
}

TEST_F(SupplierRecordsTest, ATakenReferenceIsRefusedWithTheSaveMessage)
{
    const QDateTime now = platform::os::now();
    ASSERT_EQ(suppliers::addSupplier(common::DataConnection, QStringLiteral("ACM001"), acme(), now).outcome,
              UnitOutcome::Committed);
    // The add itself raises this message, so the answer has to be waiting before the second call.
    messages().answer(
        platform::ui::MsgResult::vbOK,
        QStringLiteral("Reference for this supplier is already in use.  Record will not be updated."));
    SupplierFields other = acme();
    other.name = QStringLiteral("Someone Else");
    EXPECT_EQ(suppliers::addSupplier(common::DataConnection, QStringLiteral("ACM001"), other, now).outcome,
              UnitOutcome::DuplicateKey);
    // The second add used another name, so finding the first name shows that a taken key neither
    // overwrites nor merges.
    EXPECT_EQ(suppliers::loadSupplier(common::DataConnection, QStringLiteral("ACM001"))->fields.name,
              QStringLiteral("Acme Plumbing"));
}

TEST_F(SupplierRecordsTest, SavingAGoneSupplierWritesNothingAndSaysSo)
{
    // Nothing was added beforehand, so the update finds no row. The caller learns this from
    // rowMissing and from the invalid stamp.
    const auto saved = suppliers::updateSupplier(common::DataConnection, QStringLiteral("GONE01"), acme(),
                                                 platform::os::now(), {});
    EXPECT_TRUE(saved.rowMissing);
    EXPECT_FALSE(saved.stamp.isValid());
    // Still no row at all: an update must not turn into an insert.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Creditors")).toInt(), 0);
}

TEST_F(SupplierRecordsTest, SaveKeepsTheBalanceThatPostingsMoved)
{
    fillLedger();
    // The save takes the whole set of fields, so the test starts from the loaded ones and alters
    // only the phone.
    SupplierFields f = suppliers::loadSupplier(common::DataConnection, QStringLiteral("AAA001"))->fields;
    f.phone = QStringLiteral("0113 000000");
    ASSERT_EQ(suppliers::updateSupplier(common::DataConnection, QStringLiteral("AAA001"), f,
                                        platform::os::now(), {})
                  .outcome,
              UnitOutcome::Committed);
    const auto row = suppliers::loadSupplier(common::DataConnection, QStringLiteral("AAA001"));
    EXPECT_EQ(row->fields.phone, QStringLiteral("0113 000000"));
    // The balance sits beside the fields in the loaded row, not among them, so a save cannot carry
    // an old figure back. A credit balance is negative here.
    EXPECT_EQ(row->balance, money(-250));
}

TEST_F(SupplierRecordsTest, ASaveMeetingAnotherUsersStampWritesNothing)
{
    // This is the stamp the user's copy was loaded with. The other user's write moves the row to
    // 09:30, so a save that still brings 09:00 has to be turned away.
    const QDateTime loaded(QDate(2026, 6, 15), QTime(9, 0));
    ASSERT_EQ(
        suppliers::addSupplier(common::DataConnection, QStringLiteral("ACM001"), acme(), loaded).outcome,
        UnitOutcome::Committed);
    // No WHERE is needed, as ACM001 is the only row.
    db().execute(QStringLiteral("UPDATE Creditors SET Phone = 'theirs', TimeStamp = '2026-06-15 09:30:00'"));
    SupplierFields mine = acme();
    mine.phone = QStringLiteral("mine");
    const auto saved = suppliers::updateSupplier(common::DataConnection, QStringLiteral("ACM001"), mine,
                                                 platform::os::now(), loaded);
    EXPECT_TRUE(saved.changedMeanwhile);
    EXPECT_EQ(suppliers::loadSupplier(common::DataConnection, QStringLiteral("ACM001"))->fields.phone,
              QStringLiteral("theirs"));
    // The same fields go in again, now with the row's current stamp of 09:30, as after a user has
    // agreed to overwrite. Only the stamp differs between the refused save and this one.
    const auto agreed =
        suppliers::updateSupplier(common::DataConnection, QStringLiteral("ACM001"), mine, platform::os::now(),
                                  QDateTime(QDate(2026, 6, 15), QTime(9, 30)));
    EXPECT_FALSE(agreed.changedMeanwhile);
    EXPECT_EQ(suppliers::loadSupplier(common::DataConnection, QStringLiteral("ACM001"))->fields.phone,
              QStringLiteral("mine"));
}

TEST_F(SupplierRecordsTest, OnlyASupplierWithoutLedgerLinesIsDeleted)
{
    fillLedger();
    EXPECT_FALSE(suppliers::Allow_Delete(common::DataConnection, QStringLiteral("AAA001")));
    // deleteSupplier() refuses by itself as well, so a caller that did not ask Allow_Delete()
    // first still cannot remove a supplier with lines.
    EXPECT_EQ(suppliers::deleteSupplier(common::DataConnection, QStringLiteral("AAA001")),
              suppliers::SupplierDeletion::HasLines);
    EXPECT_TRUE(suppliers::supplierExists(common::DataConnection, QStringLiteral("AAA001")));
    EXPECT_TRUE(suppliers::Allow_Delete(common::DataConnection, QStringLiteral("CCC001")))
        << "a matter line that names the supplier is not one of its ledger lines";
    EXPECT_EQ(suppliers::deleteSupplier(common::DataConnection, QStringLiteral("CCC001")),
              suppliers::SupplierDeletion::Deleted);
    EXPECT_FALSE(suppliers::supplierExists(common::DataConnection, QStringLiteral("CCC001")));
    // Deleting a second time reports Missing, which callers can tell apart from the HasLines
    // refusal.
    EXPECT_EQ(suppliers::deleteSupplier(common::DataConnection, QStringLiteral("CCC001")),
              suppliers::SupplierDeletion::Missing);
}

TEST(SupplierChangedTest, EveryFieldCountsTheDefaultNominalIncluded)
{
    // The s239 entry below sets false and must count as a change, which holds only because a
    // default SupplierFields has it true.
    const SupplierFields loaded;
    const std::vector<std::function<void(SupplierFields &)>> changes = {
        [](SupplierFields &f) { f.name = QStringLiteral("x"); },
        [](SupplierFields &f) { f.defaultNominal = QStringLiteral("4000"); },
        [](SupplierFields &f) { f.s239 = false; },
        [](SupplierFields &f) { f.indAddress[2] = QStringLiteral("x"); },
        [](SupplierFields &f) { f.iban = QStringLiteral("x"); },
        [](SupplierFields &f) { f.memo = QStringLiteral("x"); },
    };
    EXPECT_FALSE(suppliers::Supplier_Changed(loaded, loaded));
    for (size_t i = 0; i < changes.size(); ++i) {
        // Each change is made on a fresh copy, so every detection rests on one field and not on an
        // earlier edit.
        SupplierFields shown = loaded;
        changes[i](shown);
        EXPECT_TRUE(suppliers::Supplier_Changed(loaded, shown)) << "change " << i;
    }
}

// A row without a stamp matches a copy loaded without one. A stamp on one side only counts as a
// difference whichever side it is, and so does a single second.
TEST(SupplierStampsTest, TwoMissingStampsAreEqualOneMissingDiffers)
{
    const QDateTime a(QDate(2026, 1, 1), QTime(9, 0));
    EXPECT_FALSE(suppliers::supplierStampsDiffer({}, {}));
    EXPECT_FALSE(suppliers::supplierStampsDiffer(a, a));
    EXPECT_TRUE(suppliers::supplierStampsDiffer(a, a.addSecs(1)));
    EXPECT_TRUE(suppliers::supplierStampsDiffer({}, a));
    EXPECT_TRUE(suppliers::supplierStampsDiffer(a, {}));
}

TEST(SupplierReferenceTest, SixDigitsOrCapitals)
{
    EXPECT_TRUE(suppliers::isSupplierReference(QStringLiteral("AB12CD")));
    // Two entries have the wrong length, five and seven. The other three have six characters and
    // fail on lower case, a hyphen and a space.
    for (const char *bad : {"AB12C", "ab12cd", "AB-12C", "AB12CDE", "AB 12C"})
        EXPECT_FALSE(suppliers::isSupplierReference(QLatin1String(bad))) << bad;
}

} // namespace
