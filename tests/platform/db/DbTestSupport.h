// Shared by the database tests: a temporary folder with a data file, and readable error categories.
#pragma once

#include "platform/db/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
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

inline platform::db::OpenSettings journal(platform::db::OpenSettings::Journal j, int busyWaitMs = 10000)
{
    platform::db::OpenSettings s;
    s.journal = j;
    s.busyWaitMs = busyWaitMs;
    return s;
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

    qint64 counter()
    {
        platform::db::Connection c;
        c.open(dataFile);
        return c.scalar(QStringLiteral("SELECT n FROM Counter WHERE Id = 1")).toLongLong();
    }

    QTemporaryDir dir;
    QString dataFile;

private:
    void make()
    {
        platform::db::Connection c;
        c.open(dataFile, true);
        c.execute(QStringLiteral("CREATE TABLE Counter (Id INTEGER PRIMARY KEY, n INTEGER NOT NULL)"));
        c.execute(QStringLiteral("INSERT INTO Counter (Id, n) VALUES (1, 0)"));
    }
    std::vector<std::unique_ptr<QTemporaryDir>> folders;
};

} // namespace dbtest
