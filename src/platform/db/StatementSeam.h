// For the benchmarks, to set a report against its own statements sent alone: the program itself never
// watches.
#pragma once

#include <QByteArray>

#include <functional>
#include <optional>
#include <vector>

namespace platform::db {

// A statement as it went to the server: its text with numbered placeholders, and each value with the type
// and form it was bound in (none: NULL). Statements of one round trip share `trip`; within it, those after
// a pipeline's sync have a greater `sync`, so a replay can send them as they went.
struct ServerStatement
{
    QByteArray text;
    std::vector<unsigned> types;
    std::vector<std::optional<QByteArray>> values;
    std::vector<int> formats;
    long long trip = 0;
    long long sync = 0;
};

// Hands `watcher` every statement this process sends a server with its values from now on, over all its
// connections, until another watcher (or none) is set.
void watchServerStatements(std::function<void(const ServerStatement &)> watcher);

} // namespace platform::db
