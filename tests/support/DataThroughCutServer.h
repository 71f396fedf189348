// The program's data connection through a CutProxy of the test server, as DataThroughProxy makes it, with
// no wait for a server that went away: a unit cut at its COMMIT goes straight to the question of the unit
// in doubt. The open settings are put back before the connection is made again directly.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/ServerWait.h"
#include "support/CutProxy.h"
#include "support/DataThroughProxy.h"
#include "support/TestServer.h"

namespace testsupport {

class DataThroughCutServer
{
public:
    DataThroughCutServer() : settings_(noWaitForTheServer()), proxy_(testServerAddress()), through_(proxy_) {}
    ~DataThroughCutServer() { platform::db::setOpenSettings(settings_); }
    DataThroughCutServer(const DataThroughCutServer &) = delete;
    DataThroughCutServer &operator=(const DataThroughCutServer &) = delete;

    CutProxy &proxy() { return proxy_; }

private:
    // The settings as they were.
    static platform::db::OpenSettings noWaitForTheServer()
    {
        const platform::db::OpenSettings settings = platform::db::openSettings();
        platform::db::OpenSettings quick = settings;
        quick.server.serverBackMs = 0;
        platform::db::setOpenSettings(quick);
        return settings;
    }

    const platform::db::OpenSettings settings_;
    CutProxy proxy_;
    const DataThroughProxy through_;
};

// Whoever waits for the server that went away, while this lives: the first wait given up (the engine's own,
// leaving the unit in doubt), at the next the proxy lets connections in again and the server is waited for.
class ServerBackAtTheSecondWait
{
public:
    explicit ServerBackAtTheSecondWait(CutProxy &proxy)
        : previous_(platform::db::setServerWait([this, &proxy](const QString &) {
              if (++waits_ == 1)
                  return false;
              proxy.refuse(false);
              return true;
          }))
    {
    }
    ~ServerBackAtTheSecondWait() { platform::db::setServerWait(previous_); }
    ServerBackAtTheSecondWait(const ServerBackAtTheSecondWait &) = delete;
    ServerBackAtTheSecondWait &operator=(const ServerBackAtTheSecondWait &) = delete;

    int waits() const { return waits_; }

private:
    int waits_ = 0;
    const platform::db::ServerWait previous_;
};

} // namespace testsupport
