// The data kept in SQLite files, one file a connection (the folder's journal, the attached computers).
#pragma once

#include "platform/db/Engine.h"
#include "platform/db/sqlite/FolderJournal.h"

#include <memory>

namespace platform::db {

// What an SQLite file's engine has beyond every engine's; reached through SqliteConnection.h.
class SqliteEngine : public Engine
{
public:
    virtual FolderJournal journal() const = 0;
    virtual void attach(const QString &filePath, const QString &schema) = 0;
    virtual void detach(const QString &schema) = 0;
    virtual void holdExclusively(int waitMs) = 0;
    virtual void releaseHold() = 0;
    virtual bool holdsExclusively() const = 0;
    virtual void useRollbackJournal() = 0;
    virtual void useFolderJournal() = 0;
    virtual void copyPagesTo(const QString &filePath) = 0;
};

std::unique_ptr<Engine> makeSqliteEngine();

} // namespace platform::db
