// The settings records write on the connection they are given, inside its unit: a write through the shared
// connection would land in another file, outside the unit, and survive its rollback.
#include "../common/DataConnectionFixture.h"

#include "datafiles/InitialData.h"
#include "datafiles/Schema.h"
#include "settings/CodeRecords.h"
#include "settings/InterestRecords.h"
#include "settings/SettingsRecords.h"
#include "settings/UserRecords.h"

#include <QTemporaryDir>

#include <functional>

using common::DataConnection;
using platform::db::Connection;
using platform::db::UnitOutcome;
using platform::runtime::Currency;

namespace {

// Keeps two data files open at once, the shared connection's and a second one, seeded with the
// same rows. A write that goes to the wrong file then shows as a wrong count in one of them.
class SettingsRecordsTest : public DataConnectionFixture
{
protected:
    void SetUp() override
    {
        DataConnectionFixture::SetUp();
        // Without a usable folder there is no second file to test on, so set-up ends here.
        ASSERT_TRUE(otherFolder.isValid());
        const QString path = otherFolder.filePath(QStringLiteral("Other.db"));
        datafiles::createEmptyDataFile(path, datafiles::FileKind::Main);
        other.open(path);
        // Both files get the same start. The deletion cases depend on it: they expect the row gone
        // from one file and still present in the other.
        for (Connection *c : {&DataConnection, &other}) {
            datafiles::Init_Interest_Bands(*c);
            datafiles::Init_System_Settings(*c);
            c->execute(QStringLiteral("INSERT INTO InterestRates (Band,RateDate,Rate) VALUES (?,?,?)"),
                       {QStringLiteral("01"), QDate(2026, 1, 1), 0.04f});
            c->execute(QStringLiteral("INSERT INTO Payees (Name) VALUES (?)"), {QStringLiteral("Old Payee")});
        }
    }
    void TearDown() override
    {
        // Closed before the temporary folder is removed with the fixture, so its file is no longer
        // in use by then.
        other.close();
        DataConnectionFixture::TearDown();
    }
    static qint64 count(Connection &c, const QString &sql) { return c.scalar(sql).toLongLong(); }

    // Declared before the connection, so it is destroyed after it: members go in reverse order,
    // and the folder must outlast the file opened in it.
    QTemporaryDir otherFolder;
    Connection other;
};

struct WriteCase
{
    const char *name;
    std::function<UnitOutcome(Connection &)> write;
    // Run unchanged on both files after the write; the two numbers below say what each must give.
    QString probe;    // a count on the file
    qint64 written;   // the count on the file written to
    qint64 untouched; // the count on the other file
};

// The cases run in order on the same two files, and some build on rows left by earlier ones, so
// their order matters.
TEST_F(SettingsRecordsTest, EveryWriteLandsOnTheConnectionGivenAndNowhereElse)
{
    const QDate day(2026, 3, 1);
    const std::vector<WriteCase> cases = {
        {"band amount",
         [](Connection &c) {
             // 5000 units are stored times 10000, which is the 50000000 the probe looks for.
             return settings::saveBandAmount(c, QStringLiteral("02"), Currency::fromUnits(5000));
         },
         QStringLiteral("SELECT COUNT(*) FROM InterestBands WHERE BandNumber = '02' AND Amount = 50000000"),
         1, 0},
        {"new rate",
         [&](Connection &c) {
             // No id means a new row. The message is the one for a date already taken, which does
             // not arise here, as the seeded rate is dated 1 January.
             return settings::saveInterestRate(
                 c, QStringLiteral("01"), std::nullopt, day, 0.05f,
                 QStringLiteral("Rate already entered for this date, cannot insert."));
         },
         QStringLiteral("SELECT COUNT(*) FROM InterestRates WHERE RateDate = '2026-03-01'"), 1, 0},
        {"changed rate",
         [&](Connection &c) {
             // The lowest id is the seeded rate's, so this moves it from 1 January to 2 March, a
             // day clear of the rate added by the case before.
             const qint64 id =
                 c.scalar(QStringLiteral("SELECT MIN(IDNumber) FROM InterestRates")).toLongLong();
             return settings::saveInterestRate(
                 c, QStringLiteral("01"), id, day.addDays(1), 0.06f,
                 QStringLiteral("Rate already entered for this date, cannot update."));
         },
         QStringLiteral("SELECT COUNT(*) FROM InterestRates WHERE RateDate = '2026-03-02'"), 1, 0},
        {"deleted rate",
         [](Connection &c) {
             // The lowest id is still the seeded row, now dated 2 March in the second file. The
             // probe names both dates, so it gives 0 there whichever date the row had, and 1 in
             // the shared file, where it still stands at 1 January.
             return settings::deleteInterestRate(
                 c, c.scalar(QStringLiteral("SELECT MIN(IDNumber) FROM InterestRates")).toLongLong());
         },
         QStringLiteral("SELECT COUNT(*) FROM InterestRates WHERE RateDate IN ('2026-01-01', '2026-03-02')"),
         0, 1},
        {"VAT rates",
         [](Connection &c) { return settings::saveVatRates(c, {QStringLiteral("Zero Rated")}, {0.0}); },
         QStringLiteral("SELECT COUNT(*) FROM Vat_Rates WHERE Details = 'Zero Rated'"), 1, 0},
        {"time settings", [](Connection &c) { return settings::saveTimeSettings(c, true, true, true); },
         QStringLiteral("SELECT COUNT(*) FROM SystemSettings WHERE TimeRef = 1 AND TimeMultiplier = 1"), 1,
         0},
        {"new payee",
         [](Connection &c) { return settings::savePayee(c, std::nullopt, QStringLiteral("New Payee")); },
         QStringLiteral("SELECT COUNT(*) FROM Payees WHERE Name = 'New Payee'"), 1, 0},
        {"deleted payee",
         [](Connection &c) {
             // Old Payee was inserted during set-up, ahead of New Payee, so it has the lower id.
             return settings::deletePayee(
                 c, c.scalar(QStringLiteral("SELECT MIN(PayeeID) FROM Payees")).toLongLong());
         },
         QStringLiteral("SELECT COUNT(*) FROM Payees WHERE Name = 'Old Payee'"), 0, 1},
        {"code",
         [](Connection &c) {
             return settings::saveCode(c, QStringLiteral("ClientTypes"), true, QStringLiteral("CT1"),
                                       QStringLiteral("Private"))
                 .outcome;
         },
         QStringLiteral("SELECT COUNT(*) FROM ClientTypes WHERE Code = 'CT1'"), 1, 0},
        {"fee earner",
         [](Connection &c) {
             settings::FeeEarnerFields f;
             f.code = QStringLiteral("FE1");
             f.description = QStringLiteral("Fee Earner One");
             return settings::saveFeeEarner(c, true, f).outcome;
         },
         QStringLiteral("SELECT COUNT(*) FROM FeeEarners WHERE Code = 'FE1'"), 1, 0},
        {"user",
         [](Connection &c) {
             settings::UserFields f;
             f.userName = QStringLiteral("CLERK");
             // The probe finds this very text in the Password column: saveUser stores what it is
             // given, so hashing has to happen before the call.
             return settings::saveUser(c, 0, f, QStringLiteral("hash")).outcome;
         },
         QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserName = 'CLERK' AND Password = 'hash'"), 1, 0},
        {"practice details",
         [](Connection &c) {
             settings::PracticeValues v;
             v.name = QStringLiteral("Firm & Co");
             v.details = {v.name, "", "", "", "", "", "", "", ""};
             v.vatType = QStringLiteral("I");
             // A fixed time is passed in, so the result does not depend on the clock.
             return settings::savePracticeDetails(c, v, QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
         },
         QStringLiteral("SELECT COUNT(*) FROM CompanyDetails WHERE CompanyName = 'Firm & Co'"), 1, 0},
    };
    for (const WriteCase &c : cases) {
        SCOPED_TRACE(c.name);
        // An ASSERT, since later cases work on rows that earlier ones leave behind and would fail
        // for the wrong reason.
        ASSERT_EQ(c.write(other), UnitOutcome::Committed);
        EXPECT_EQ(count(other, c.probe), c.written);
        // The half that catches a write through the shared connection: it expects 0 where a row
        // was added or changed, and 1 where one was deleted, as the seeded row must remain.
        EXPECT_EQ(count(DataConnection, c.probe), c.untouched);
    }
}

} // namespace
