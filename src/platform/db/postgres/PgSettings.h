// How a session on the server is held and found again: the server's own part of OpenSettings.
#pragma once

namespace platform::db {

struct ServerSettings
{
    // How long a session may stop answering in a writing unit (or between taking the write lock and
    // BEGIN) before the server ends it and the lock goes with it; well above the longest pause between
    // two statements of a unit. Its network gone, the keepalives end it within the same bound.
    int stalledHolderMs = 120000;
    // After a COMMIT whose answer was lost: how long the engine tries by itself to reach the server again
    // before it asks whoever waits for it (setServerWait).
    int serverBackMs = 5000;
    // A session's own buffers for its temporary tables, set at connect: the server refuses a change once
    // the session has used one. Nothing is taken until a temporary table is, then only as it fills, so a
    // session that makes none or small ones costs what it did; the year end's working copies (some 380 MB
    // at a million transactions) go through them rather than through the default 8 MB written out again.
    int tempBuffersMb = 256;
};

} // namespace platform::db
