// The first stage of the start-up: the regional settings, one copy per workstation, the data folder, the
// shared connection, a year end stopped after its commit finished (HalfMadeYear.h), the data files brought
// up to the program's generation, the earlier-year placeholders,
// and the splash window, whose timer runs the rest. Each step is a function of its own so it can be run and
// tested alone; Main runs them in order. The windows it shows live above this folder, so main() hands them
// in.
#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace platform::os {
class SingleInstance;
}
namespace platform::db {
class Connection;
}

namespace common {

struct StartUpWindows
{
    // The data-folder window, shown modally when DataPath.Dat is missing: true once a folder was chosen
    // and DataPath.Dat written, false when it was cancelled.
    std::function<bool()> chooseDataFolder;
    // Shows the splash window, not modal; its timer takes the start-up on from there.
    std::function<void()> showSplash;
};

// True when the regional settings are the program's: the country English (Ireland) or English (United
// Kingdom) and day-first date formats. Otherwise false after one message, of the country when both are
// wrong. Main checks them before anything else, so nothing is asked or written before a refusal.
bool Check_Regional_Settings();

// Runs the start-up's first stage. `singleCopy` keeps the one-copy lock for as long as the program runs.
// True when the splash window is up and the event loop is to run; false when the program ends here, after
// saying why (regional settings the program cannot work with, a second copy, no data folder, a database
// error, a half-made year that cannot be finished now, data files too old for this program).
bool Main(platform::os::SingleInstance &singleCopy, const StartUpWindows &windows);

// The data folder named on the first line of DataPath.Dat in the config folder, as a folder ending in
// "/", or the server's address (`postgresql://…`) as it stands. When the file is missing the data-folder
// window is asked first; "" when the file is empty or the window was cancelled.
QString Read_Data_Path(const std::function<bool()> &chooseDataFolder);

// Why this user cannot use the data folder: the folder, or one of the data files in it, cannot be
// written (the message names it, the user and its owner); "" when all can be written.
QString Data_Folder_Problem(const QString &folder);

// Why this workstation cannot use the practice on the server named by `server` (libpq's URI): the address
// carries a password, the server cannot be reached, it has no such database, it refuses the login, or the
// database holds another program's tables. The message names the server and that nothing was changed;
// "" when the practice can be used, or the database is empty (the data-folder window makes one there).
QString Data_Server_Problem(const QString &server);
// Whether a server's address carries a password, which the program never keeps.
bool Server_Address_Has_Password(const QString &address);

// Probes DataConnection's file generation by generation and runs the upgrade step of each generation it
// lacks, in the fixed order (step 6 always, step 16 before the last probe). False after the message that
// the data files are too old or do not match the program (nothing was changed then). `stepsRun`, when
// given, receives the numbers of the steps that ran, in order.
bool Upgrade_Data_Files(QList<int> *stepsRun = nullptr);

// The generation probes and upgrade steps of Upgrade_Data_Files (after its too-old checks) on `main`,
// whose archive and earlier-year files lie in `folder` (ending in "/"); a restore runs them on its
// extracted files before they replace the practice's. Says nothing.
void Upgrade_Data_File_Steps(platform::db::Connection &main, const QString &folder,
                             QList<int> *stepsRun = nullptr);

// Every missing earlier-year file becomes a copy of DataPath.Dat (a placeholder that opens as no
// database); files that exist are left as they are. Nothing on a server: a missing schema stands for it.
void Create_Earlier_Year_Files();

// "v" and the program's major, minor and revision numbers: "v1.0.0".
QString Program_Version_Text();

} // namespace common
