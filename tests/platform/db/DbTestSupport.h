// Shared by the database tests: a data file in a temporary folder or on either engine, and readable error
// categories.
#pragma once

#include "platform/db/Database.h"
#include "support/TestServer.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace platform::db {

inline const char *categoryName(ErrorCategory c)
{
    switch (c) {
    case ErrorCategory::RecordLocked:
        return "RecordLocked";
    case ErrorCategory::TableLocked:
        return "TableLocked";
    case ErrorCategory::DuplicateKey:
        return "DuplicateKey";
    case ErrorCategory::FileMissing:
        return "FileMissing";
    case ErrorCategory::NotADatabase:
        return "NotADatabase";
    case ErrorCategory::ConnectionLost:
        return "ConnectionLost";
    case ErrorCategory::FileReplaced:
        return "FileReplaced";
    case ErrorCategory::DiskFull:
        return "DiskFull";
    case ErrorCategory::MissingObject:
        return "MissingObject";
    case ErrorCategory::RerunUnit:
        return "RerunUnit";
    case ErrorCategory::Other:
        return "Other";
    }
    return "?";
}

inline void PrintTo(ErrorCategory c, std::ostream *os)
{
    *os << categoryName(c);
}

} // namespace platform::db

namespace dbtest {

// Runs `f`, which must throw DbError, and gives that error (or fails the test).
template <typename F> std::optional<platform::db::DbError> errorOf(F &&f)
{
    try {
        f();
    } catch (const platform::db::DbError &e) {
        return e;
    }
    ADD_FAILURE() << "no DbError was thrown";
    return std::nullopt;
}

// Open settings for one test (or one peer), put back at the end of the scope.
class ScopedOpenSettings
{
public:
    explicit ScopedOpenSettings(const platform::db::OpenSettings &settings)
        : saved(platform::db::openSettings())
    {
        platform::db::setOpenSettings(settings);
    }
    ~ScopedOpenSettings() { platform::db::setOpenSettings(saved); }
    ScopedOpenSettings(const ScopedOpenSettings &) = delete;
    ScopedOpenSettings &operator=(const ScopedOpenSettings &) = delete;

private:
    platform::db::OpenSettings saved;
};

inline platform::db::OpenSettings journal(platform::db::FolderSettings::Journal j, int busyWaitMs = 10000)
{
    platform::db::OpenSettings s;
    s.folder.journal = j;
    s.busyWaitMs = busyWaitMs;
    return s;
}

// The data file of the layer's cases: one table, Counter, of one row whose n starts at 0.
inline void makeCounterFile(const QString &location)
{
    platform::db::Connection c;
    c.open(location, true);
    c.execute(QStringLiteral("CREATE TABLE Counter (Id INTEGER PRIMARY KEY, n INTEGER NOT NULL)"));
    c.execute(QStringLiteral("INSERT INTO Counter (Id, n) VALUES (1, 0)"));
}

inline qint64 counterIn(const QString &location)
{
    platform::db::Connection c;
    c.open(location);
    return c.scalar(QStringLiteral("SELECT n FROM Counter WHERE Id = 1")).toLongLong();
}

class DataFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        dataFile = dir.filePath(QStringLiteral("TolLaw.db"));
        make();
    }

    // The data file made afresh in a folder of its own, whose journal the open settings in force choose
    // (the first program to open a file in a folder chooses the folder's journal). Connections to the old
    // file must be closed first.
    void remake()
    {
        folders.push_back(std::make_unique<QTemporaryDir>());
        ASSERT_TRUE(folders.back()->isValid());
        dataFile = folders.back()->filePath(QStringLiteral("TolLaw.db"));
        make();
    }

    qint64 counter() { return counterIn(dataFile); }

    QTemporaryDir dir;
    QString dataFile;

private:
    void make() { makeCounterFile(dataFile); }
    std::vector<std::unique_ptr<QTemporaryDir>> folders;
};

// The engines a case of the layer's contract runs on: an SQLite file, and the test server when
// TOLVANE_TEST_SERVER names one (the engine is in each case's name).
enum class Store { SQLite, Server };

inline void PrintTo(Store store, std::ostream *os)
{
    *os << (store == Store::SQLite ? "SQLite" : "Server");
}

inline std::vector<Store> everyStore()
{
    std::vector<Store> stores{Store::SQLite};
    if (testsupport::haveTestServer())
        stores.push_back(Store::Server);
    return stores;
}

inline std::string storeName(const ::testing::TestParamInfo<Store> &info)
{
    return info.param == Store::SQLite ? "SQLite" : "Server";
}

// The suite line of a fixture of the layer's contract: it runs on every engine of everyStore().
#define DBTEST_ON_EVERY_STORE(Fixture)                                                                       \
    INSTANTIATE_TEST_SUITE_P(Engines, Fixture, ::testing::ValuesIn(dbtest::everyStore()), dbtest::storeName)

// Where a case's own empty data file goes on `store`: TolLaw.db in `dir`, or on the server a schema `name`
// of this process's test database, emptied first.
inline QString emptyDataFile(Store store, const QTemporaryDir &dir, const QString &name)
{
    if (store == Store::SQLite)
        return dir.filePath(QStringLiteral("TolLaw.db"));
    const QString location = platform::db::serverFileLocation(testsupport::testServerDatabase(), name);
    platform::db::removeDataFile(location);
    return location;
}

// DataFolder's data file on the engine a case runs on: a file in a temporary folder, or a schema of this
// process's test database.
class EngineData : public ::testing::Test
{
protected:
    virtual Store store() const = 0;
    bool onServer() const { return store() == Store::Server; }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        try {
            dataFile = fileNamed(QStringLiteral("TolLaw.db"));
            make();
        } catch (const platform::db::DbError &e) {
            FAIL() << "The data file cannot be made: " << e.description().toStdString();
        }
    }

    // Where a data file of that name lies: in the test's folder, or on the server the schema of that name
    // (folded to a schema's), removed at its first use in a case so that the case starts without it.
    QString fileNamed(const QString &name)
    {
        if (!onServer())
            return dir.filePath(name);
        QString schema = name.section(u'.', 0, 0).toLower();
        schema.remove(QRegularExpression(QStringLiteral("[^a-z0-9]")));
        const QString location = platform::db::serverFileLocation(testsupport::testServerDatabase(), schema);
        if (!given.contains(schema)) {
            given.insert(schema);
            platform::db::removeDataFile(location);
        }
        return location;
    }

    // The data file made afresh under the open settings in force: in a folder of its own, whose journal
    // they choose, or on the server in place of the old. Connections to the old file must be closed first.
    void remake()
    {
        if (onServer()) {
            platform::db::removeDataFile(dataFile);
        } else {
            folders.push_back(std::make_unique<QTemporaryDir>());
            ASSERT_TRUE(folders.back()->isValid());
            dataFile = folders.back()->filePath(QStringLiteral("TolLaw.db"));
        }
        make();
    }

    // How a connection names the file it has open.
    QString shownPath(const QString &location) const
    {
        return onServer() ? location : QFileInfo(location).absoluteFilePath();
    }

    qint64 counter() { return counterIn(dataFile); }

    QTemporaryDir dir;
    QString dataFile;

private:
    void make() { makeCounterFile(dataFile); }
    std::vector<std::unique_ptr<QTemporaryDir>> folders;
    QSet<QString> given;
};

// A case of the contract on each engine: the fixture takes its engine from the case's parameter.
class EachEngine : public EngineData, public ::testing::WithParamInterface<Store>
{
protected:
    Store store() const override { return GetParam(); }
};

} // namespace dbtest
