// The data kept in SQLite files, one file a connection (the folder's journal, the attached computers).
#pragma once

#include <memory>

namespace platform::db {

class Engine;

std::unique_ptr<Engine> makeSqliteEngine();

} // namespace platform::db
