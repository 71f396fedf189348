// Clear-text passwords left by earlier versions are hashed in place and still admit their users.
#include "DataFilesTestSupport.h"

#include "datafiles/FileNames.h"
#include "datafiles/Passwords.h"
#include "datafiles/UpgradeSteps.h"
#include "platform/crypto/Password.h"

#include <QFile>
#include <gtest/gtest.h>

namespace datafiles::test {
namespace {

using platform::db::Connection;
using platform::db::TransactionGuard;

// Exercises the hashing of stored passwords on a single connection and over a whole data folder.
// addUsers plants one row for each kind of value: clear text, a text chosen by the caller, an
// empty one and NULL. The hashing routine is then run and its returned count compared with the
// number of clear texts planted, after which passwordOf reads the stored values back for checking.
class DataFilesPasswordTest : public ::testing::Test
{
protected:
    // An empty password and a NULL both come back as a text equal to QString(), so the check for
    // NULL has to look at the value itself.
    static QString passwordOf(Connection &conn, const QString &user)
    {
        return one(conn, QStringLiteral("SELECT Password FROM Users WHERE UserName = ?"), {user}).toString();
    }
    // CLERK's value is whatever the caller passes: a finished hash to see it left alone, or clear
    // text to have a second password to hash.
    static void addUsers(Connection &conn, const QString &existingHash)
    {
        conn.execute(QStringLiteral("INSERT INTO Users (UserName, Password) VALUES ('MANAGER', 'BOSS99')"));
        conn.execute(QStringLiteral("INSERT INTO Users (UserName, Password) VALUES ('CLERK', ?)"),
                     {existingHash});
        conn.execute(QStringLiteral("INSERT INTO Users (UserName, Password) VALUES ('NOPASS', '')"));
        conn.execute(QStringLiteral("INSERT INTO Users (UserName) VALUES ('NULLPASS')"));
    }

    DataFolder folder;
};

TEST_F(DataFilesPasswordTest, ClearTextIsHashedAndStillVerifies)
{
    Connection main;
    main.open(folder.path(kMainFile));
    const QString clerkHash = platform::crypto::hashPassword(QStringLiteral("CLERK1"));
    addUsers(main, clerkHash);

    // One of four rows: CLERK already holds a hash, and the empty and NULL passwords are passed
    // over.
    EXPECT_EQ(hashClearPasswords(main), 1);
    const QString stored = passwordOf(main, QStringLiteral("MANAGER"));
    EXPECT_TRUE(platform::crypto::isPasswordHash(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("BOSS99")));
    EXPECT_TRUE(platform::crypto::verifyPassword(stored, QStringLiteral("BOSS99")));
    EXPECT_FALSE(platform::crypto::verifyPassword(stored, QStringLiteral("BOSS98")));
    // A hash stays as it was; an empty password is no password to hide.
    EXPECT_EQ(passwordOf(main, QStringLiteral("CLERK")), clerkHash);
    EXPECT_EQ(passwordOf(main, QStringLiteral("NOPASS")), QString());
    EXPECT_TRUE(one(main, QStringLiteral("SELECT Password FROM Users WHERE UserName = 'NULLPASS'")).isNull());

    // A repeated run must find nothing to do. Hashing the hash again would leave a value that
    // BOSS99 no longer matches.
    EXPECT_EQ(hashClearPasswords(main), 0);
    EXPECT_EQ(passwordOf(main, QStringLiteral("MANAGER")), stored);
}

// What only a data folder of SQLite files has: the server leg leaves out every suite named *InAFolder.
using DataFilesPasswordInAFolder = DataFilesPasswordTest;

TEST_F(DataFilesPasswordInAFolder, EveryFileWithUsersIsCovered)
{
    const QString hash = platform::crypto::hashPassword(QStringLiteral("X"));
    // Earlier years are copies of the main file as it stood.
    Connection main;
    main.open(folder.path(kMainFile));
    addUsers(main, hash);
    // Closed before copying, so that the copies are taken from a file no connection is working on
    // and hold the users just added.
    main.close();
    ASSERT_TRUE(QFile::copy(folder.path(kMainFile), folder.path(kLastYearFile)));
    ASSERT_TRUE(QFile::copy(folder.path(kMainFile), folder.path(kThreeYearsBeforeLastFile)));
    {
        // Not a database but a few bytes of text in the place of a year's file. The run over the
        // folder has to get past it without failing, and the loop below leaves it out.
        QFile placeholder(folder.path(kYearBeforeLastFile));
        ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
        placeholder.write("/data/\r\n");
    }

    main.open(folder.path(kMainFile));
    Hash_Clear_Passwords(main, folder.folder());
    for (const QString &file : {kMainFile, kLastYearFile, kThreeYearsBeforeLastFile}) {
        Connection conn;
        conn.open(folder.path(file));
        const QString stored = passwordOf(conn, QStringLiteral("MANAGER"));
        EXPECT_TRUE(platform::crypto::verifyPassword(stored, QStringLiteral("BOSS99"))) << file.toStdString();
        EXPECT_TRUE(platform::crypto::isPasswordHash(stored)) << file.toStdString();
    }
}

TEST_F(DataFilesPasswordTest, InsideTheCallersTransactionARollbackUndoesIt)
{
    Connection main;
    main.open(folder.path(kMainFile));
    addUsers(main, QStringLiteral("PLAIN2"));
    {
        TransactionGuard unit(main);
        // Two this time, as CLERK was given clear text. The hashing joins the caller's
        // transaction, so the guard's end without a commit brings both clear texts back.
        EXPECT_EQ(hashClearPasswords(main), 2);
    }
    EXPECT_EQ(passwordOf(main, QStringLiteral("MANAGER")), QStringLiteral("BOSS99"));
    EXPECT_EQ(passwordOf(main, QStringLiteral("CLERK")), QStringLiteral("PLAIN2"));
}

TEST_F(DataFilesPasswordTest, FileWithoutUsersHasNothingToHash)
{
    Connection archive;
    archive.open(folder.path(kArchiveFile));
    // The archive file is answered with a count of 0, not with an error.
    EXPECT_EQ(hashClearPasswords(archive), 0);
}

} // namespace
} // namespace datafiles::test
