// The writes the program makes outside any routine's unit (at every start, and the manager's task mark)
// each run in a writing unit of their own: with writes outside a writing unit refused, they still store.
#include "DataConnectionFixture.h"

#include "common/MultiUserGuards.h"
#include "datafiles/UpgradeSteps.h"
#include "platform/db/Connection.h"

using namespace common;

namespace {

class WritesInUnitsTest : public DataConnectionFixture
{
protected:
    void SetUp() override
    {
        DataConnectionFixture::SetUp();
        insertUser(kManagerUser, true);
        DataConnection.execute(QStringLiteral("UPDATE Settings1 SET Version = 0"));
        DataConnection.execute(QStringLiteral("DELETE FROM VAT_Rates WHERE Code >= 11"));
        platform::db::setRefuseWritesOutsideUnits(true);
    }
    void TearDown() override
    {
        platform::db::setRefuseWritesOutsideUnits(false);
        DataConnectionFixture::TearDown();
    }
    qint64 number(const QString &sql) { return DataConnection.scalar(sql).toLongLong(); }
};

TEST_F(WritesInUnitsTest, TheStartsWritesAndTheManagersMarkEachRunInAUnitOfTheirOwn)
{
    EXPECT_NO_THROW(Check_Data_Version());
    EXPECT_GT(number(QStringLiteral("SELECT Version FROM Settings1")), 0);

    EXPECT_NO_THROW(datafiles::Add_Missing_Vat_Rates(DataConnection, DataPath));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM VAT_Rates WHERE Code BETWEEN 11 AND 15")), 5);
    EXPECT_NO_THROW(datafiles::Add_Missing_Vat_Rates(DataConnection, DataPath)) << "nothing to add";

    EXPECT_NO_THROW(Set_Manager_Process(ManagerProcess::YearEnd));
    EXPECT_EQ(number(QStringLiteral("SELECT Process FROM Users WHERE UserName = 'MANAGER'")), 2);
    EXPECT_NO_THROW(Set_Manager_Process(ManagerProcess::None));
    EXPECT_EQ(number(QStringLiteral("SELECT Process FROM Users WHERE UserName = 'MANAGER'")), 0);
    EXPECT_FALSE(DataConnection.inTransaction());

    // Inside a caller's unit the mark is part of it, and goes with its rollback.
    {
        platform::db::TransactionGuard task(DataConnection);
        Set_Manager_Process(ManagerProcess::MonthEnd);
        EXPECT_TRUE(DataConnection.inTransaction());
    }
    EXPECT_EQ(number(QStringLiteral("SELECT Process FROM Users WHERE UserName = 'MANAGER'")), 0);
}

} // namespace
