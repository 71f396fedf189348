// What the platform keeps for the whole process, and putting it back between tests. A setting one test
// changes must never reach the next, whether that test uses the shared fixture or is a plain TEST().
#pragma once

#include <QDateTime>

namespace testsupport {

// Every process-wide setting back to how a program starts: the program's globals (common::resetGlobals,
// one assignment), the platform's settings and hooks, with the unscripted-box answerer and the
// unscripted-modal hook under every script. The hooks of the layers above (posting, widgets, shell, the
// updater) are set only through scopes, which put them back. Add each new process-wide setting here.
void resetProcessState();

// Fails the running test once for each window still loaded, and unloads it (as code) so the next test
// starts with none.
void unloadLeftWindows();

// For main(): after every test, unloadLeftWindows() then resetProcessState(); the reset once now too.
void installBetweenTests();

// Pins the clock, remembering the moment so that a second process is pinned to it too.
void pinTestClock(const QDateTime &moment);
// The moment pinTestClock() set; invalid when the clock runs.
QDateTime testClock();

} // namespace testsupport
