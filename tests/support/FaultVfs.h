// Faults at the file level, for tests of what a stop or a full disk in the middle of a unit leaves behind.
//
// A shim SQLite VFS over the default one. Once installed it is the process's default, so every connection
// opened afterwards (Qt's driver and the db layer's own sqlite3_open_v2 alike) goes through it; install
// it in a peer (SecondProcess.h) before that peer opens anything. Every file call is passed on unchanged
// except those a rule picks out:
//
//   - `names`: basenames, each an fnmatch(3) pattern, e.g. {"TArchive.db"} or {"TolLaw.db*"} (the file,
//     its -wal, -journal and super-journal -mj… files). Empty matches every named file.
//   - `calls`: which calls count: Write (xWrite), Sync (xSync), Truncate (xTruncate), Delete (the VFS's
//     xDelete, which is how a rollback journal commits), Rename. Calls of other files or other kinds are
//     not counted.
//   - `programCalls`: the program's own file calls (platform/files: a copy's writes and sync, renames,
//     removals) count too, as Write, Sync, Rename and Delete of the file they change, in one count with
//     the VFS's; a full disk fails each of their writes. Without it only the VFS's calls count.
//   - `at`: the counted call (1-based) at which the action is taken; 0 only counts.
//   - `action`: Kill sends the process SIGKILL before the call is made (no cleanup, no flush: as a crash
//     or kill -9 at that moment). Full is a disk that is full from the `at`-th counted call on: each
//     counted write from there that would make its file longer fails with SQLITE_FULL, `times` of them
//     (0: every one); a write inside the file's length, and every other call, goes through, as they do
//     on a full disk (a rollback rewrites pages the file already has).
//
// count() gives the calls counted so far, so a test can learn in one clean run how many calls a routine
// makes and then stop it at each in turn. With a log (setLog, or the variable's `log=`), every counted call
// is appended to that file as a line "<n> <call> <basename>" (and "<n> kill …" / "<n> full …" when acted
// on), written straight to the file so that it survives the kill.
//
// From the environment: armFromEnvironment() installs the shim and arms the rule in
// TOLVANE_FAULT_VFS="names=TArchive.db,TolLaw.db-wal;calls=write,sync;at=3;action=kill;times=1;log=/tmp/x;
// program=1"
// (every key optional). A peer started by SecondProcess arms it by itself when the variable is set
// (SecondProcess::setFault). faultVariable() gives the text for a rule.
#pragma once

#include <QString>
#include <QStringList>

namespace testsupport::faultvfs {

enum Call : unsigned { Write = 1, Sync = 2, Truncate = 4, Delete = 8, Rename = 16 };

enum class Action { Count, Kill, Full };

struct Rule
{
    QStringList names;
    unsigned calls = Write | Sync;
    int at = 0;
    Action action = Action::Count;
    int times = 1;
    QString log;
    bool programCalls = false;
};

// Registers the shim as the default VFS (once; later calls do nothing). Connections already open stay on
// the VFS they were opened with.
void install();
// Installs and arms `rule`; the count starts again from 0.
void arm(const Rule &rule);
// Counts nothing and acts on nothing from now on; the shim stays installed.
void disarm();
int count();

// The environment variable's name and the text of a rule for it.
const char *variableName(); // "TOLVANE_FAULT_VFS"
QString faultVariable(const Rule &rule);
// Installs and arms the rule in the variable when it is set; true when it was.
bool armFromEnvironment();

} // namespace testsupport::faultvfs
