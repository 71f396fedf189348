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
    ASSERT_FALSE(server.traits().keepsFilesInFolder);
    ASSERT_TRUE(folder.traits().keepsFilesInFolder);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location);
        const QString location = QString::fromUtf8(c.location);
        EXPECT_EQ(&storeFor(location), c.server ? &server : &folder);
        EXPECT_EQ(namesServer(location), c.server);
        EXPECT_EQ(dataKeptInFolder(location), !c.server);
    }
}

// Each question the layers above ask has its own answer from each store; today the server answers each
// one way and the folder the other, which a third kind need not.
TEST(DbStoreChoice, EachStoreAnswersEachQuestion)
{
    const StoreTraits server = storeTraits(QStringLiteral("postgresql://office/practice"));
    const StoreTraits folder = storeTraits(QStringLiteral("/srv/tolvane/TolLaw.db"));
    const struct
    {
        const char *question;
        bool StoreTraits::*answer;
        bool server;
    } questions[] = {
        {"keeps files in a folder", &StoreTraits::keepsFilesInFolder, false},
        {"a wholesale task is one unit", &StoreTraits::wholesaleTaskIsOneUnit, true},
        {"the practice's files share one session", &StoreTraits::filesShareOneSession, true},
        {"lists programs at their login window", &StoreTraits::listsProgramsAtLoginWindow, true},
        {"can lose its connection", &StoreTraits::canLoseConnection, true},
        {"tells what a unit changed by a notice", &StoreTraits::tellsChangesByNotice, true},
        {"its case-blind text is a type of its own", &StoreTraits::caseBlindTextIsATypeOfItsOwn, true},
    };
    for (const auto &q : questions) {
        SCOPED_TRACE(q.question);
        EXPECT_EQ(server.*q.answer, q.server);
        EXPECT_EQ(folder.*q.answer, !q.server);
    }
}

} // namespace
