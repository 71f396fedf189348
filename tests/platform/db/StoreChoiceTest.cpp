// The choice of the store by the data setting: each store asked whether it recognises it, the files'
// taking whatever no other does.
#include "platform/db/DataStore.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace {

TEST(DbStoreChoice, EachSettingGoesToTheStoreThatRecognisesIt)
{
    const struct
    {
        const char *location;
        bool server;
    } cases[] = {
        {"postgresql:///postgres?host=/tmp/pg&port=54329", true},
        {"POSTGRESQL://office/practice#tolmain", true},
        {"postgres://office/practice", true},
        {"/srv/tolvane/TolLaw.db", false},
        {"postgresql/TolLaw.db", false}, // a folder of that name is still a folder
        {"C:/Data/postgresql://", false},
        {"", false},
    };
    const DataStore &server = storeFor(QStringLiteral("postgresql://office/practice"));
    const DataStore &folder = storeFor(QStringLiteral("/srv/tolvane/TolLaw.db"));
    ASSERT_NE(&server, &folder);
    ASSERT_FALSE(server.keepsFilesInFolder());
    ASSERT_TRUE(folder.keepsFilesInFolder());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location);
        const QString location = QString::fromUtf8(c.location);
        EXPECT_EQ(&storeFor(location), c.server ? &server : &folder);
        EXPECT_EQ(namesServer(location), c.server);
        EXPECT_EQ(dataKeptInFolder(location), !c.server);
    }
}

} // namespace
