// For the tests of several workstations at once, to show what the office's write lock keeps right: the
// program itself never turns it off.
#pragma once

namespace platform::db {

// Whether a writing unit on a server takes the office's write lock before it begins (on by default). On,
// the lock keeps writers apart and a unit begins REPEATABLE READ; off, it begins SERIALIZABLE and writers
// are kept apart by the server's checks alone, which undo the later of two that meet.
void setServerWriteLock(bool on);
bool serverWriteLock();

// How many times in this process the server undid a unit to keep writers apart (a serialization failure
// or deadlock), each one a rerun of its unit.
int serverRerunsSeen();

// The next `trips` writing units on a server each meet, in their lock's own trip, a statement that fails
// just after the office's write lock is taken (0: none).
void failAfterServerWriteLock(int trips);

// The next `times` lets-go of the office's write lock outside a COMMIT's trip (after a unit undone) are
// refused by the server: a statement that fails goes in the release's place (0: none).
void refuseServerLockRelease(int times);

} // namespace platform::db
