// A practice's schema on a server opens only with the tables, columns, indexes and keys the program makes:
// anything more refuses the opening with the schema and its name, while what an older practice lacks (or
// still holds of what the upgrade steps drop) opens for its upgrade.
#include "DataFilesTestSupport.h"

#include "datafiles/FileNames.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ServerAddress.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

namespace datafiles::test {
namespace {

using platform::db::Connection;
using platform::db::DbError;

struct Extra
{
    const char *what;
    const QString *file;
    const char *add;
    const char *named; // in the refusal; empty: the schema still opens
};

class DataFilesServerOwnNames : public ::testing::TestWithParam<Extra>
{
protected:
    DataFolder folder;
};

TEST_P(DataFilesServerOwnNames, AnythingMoreThanTheProgramMakesRefusesTheOpening)
{
    const Extra &extra = GetParam();
    const QString file = folder.path(*extra.file);
    {
        Connection conn;
        conn.open(file);
        conn.execute(QLatin1String(extra.add));
    }
    Connection again;
    if (!*extra.named) {
        EXPECT_NO_THROW(again.open(file));
        return;
    }
    try {
        again.open(file);
        ADD_FAILURE() << "opened with " << extra.what;
    } catch (const DbError &e) {
        EXPECT_EQ(e.nativeCode(), QLatin1String(platform::db::kPlantedObjectsCode));
        EXPECT_TRUE(e.description().contains(QLatin1String(extra.named))) << e.description().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    , DataFilesServerOwnNames,
    ::testing::ValuesIn(testsupport::onServerLegOnly<Extra>({
        {"table", &kMainFile, "CREATE TABLE Extra (Code TEXT)", "in the schema main the table extra"},
        {"column", &kMainFile, "ALTER TABLE Users ADD COLUMN Extra INTEGER",
         "in the schema main the column extra on users"},
        {"index", &kMainFile, "CREATE INDEX Extra ON Users (Password)",
         "in the schema main the index extra on users"},
        {"unique index", &kMainFile, "CREATE UNIQUE INDEX Extra ON Users (FullName)",
         "in the schema main the unique index extra on users"},
        {"check", &kMainFile, "ALTER TABLE Users ADD CONSTRAINT Extra CHECK (Number > 0)",
         "in the schema main the check extra (number) on users"},
        {"unique key", &kMainFile, "ALTER TABLE Users ADD CONSTRAINT Extra UNIQUE (UserName, Password)",
         "in the schema main the unique constraint extra (username, password) on users"},
        {"foreign key", &kMainFile,
         "ALTER TABLE Users ADD CONSTRAINT Extra FOREIGN KEY (UserName) REFERENCES Users (UserName)",
         "in the schema main the foreign key extra (username) on users"},
        {"archive table", &kArchiveFile, "CREATE TABLE Extra (Code TEXT)",
         "in the schema archive the table extra"},
        // What an older version made and the upgrade drops, and what it lacks, are the program's.
        {"dropped index", &kMainFile, "CREATE INDEX TimeTrans_FeeEarner ON TimeTrans (FeeEarner)", ""},
        {"missing column", &kMainFile, "ALTER TABLE Users DROP COLUMN FullName", ""},
    })),
    [](const ::testing::TestParamInfo<Extra> &param) {
        QString name = QLatin1String(param.param.what);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return name.toStdString();
    });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DataFilesServerOwnNames);

} // namespace
} // namespace datafiles::test
