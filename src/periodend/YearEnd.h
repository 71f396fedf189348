// The year end (modPeriodRoutines): after the twelfth month end it keeps the closed year as last year's
// file, archives and deletes what the practice chose, carries balances forward, clears and renumbers the
// transactions left, posts the opening balances and opens period 1.
//
// From its look for other programs until the new year is open again the year end has the data for itself
// alone (platform::db::Office: nobody else can open, read or post in between). Every data step runs inside
// one unit on DataConnection that writes the main data and the archive together, so a failure, a kill or a
// full disk leaves both as they were or both as after the unit, and the user is told which, as read back;
// "Year End Completed Successfully." follows only a year end that went all the way. In a data folder the
// closed year's snapshot TempTL.bak is made before the unit and becomes last year's file after it; on a
// server the earlier years move and the snapshot is made inside the unit, which opens the new year too.
// Each step is set-based: one statement (or a fixed few) over the whole ledger.
#pragma once

#include "platform/db/Office.h"
#include "platform/db/TransactionGuard.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace periodend {

// The choices of the options window (frmYearEnd). Every ticked option that needs a date has a valid one.
struct YearEndOptions
{
    bool YearEndArchive = true;
    bool YearEndDeleteClosed = false;
    bool YearEndDeleteBankRec = true;
    bool YearEndDeleteRequests = true;
    bool YearEndZZZBalances = false;
    bool YearEndDeleteCheques = true;
    bool YearEndSupplierOBOnly = false;
    QDate YearEndOBalDate;
    QDate YearEndRecDate;
    QDate YearEndRequestDate;
    QDate YearEndSupplierDate; // null with YearEndSupplierOBOnly
};

// NoResultAccount: the chart has no "4999" to take the year's result; nothing was changed.
// Unfinished: an earlier year end stopped at period 14; refused until the backup is restored.
// Failed: a step failed; Locked: another program holds the data file (nothing changed).
enum class YearEndOutcome {
    NotManager,
    NotFinished,
    Unfinished,
    OtherWindows,
    OtherUsers,
    NotEnoughSpace,
    NoResultAccount,
    Cancelled,
    Locked,
    Failed,
    Done
};

struct YearEndSeams
{
    // The options window, shown modally; none is a Cancel.
    std::function<std::optional<YearEndOptions>()> askOptions;
    // The computers still attached (frmAttachedDevices), after the lock message.
    std::function<void()> showAttachedDevices;
    // Called once period 1 is committed: the main window's caption and year menus.
    std::function<void()> periodChanged;
    // Called inside the unit after each data step (its number in the driver's order, 5 to 19).
    std::function<void(int step)> afterStep;
    // The progress window: a data step shows it with its caption and a bar of one step a statement,
    // moves the bar after each statement and closes it at its end; it is closed however the steps end.
    std::function<void(const QString &caption, int maximum)> showProgress;
    std::function<void()> stepProgress;
    std::function<void()> closeProgress;
    // Called after each file step: 20 the earlier years moved, 21 the new year compacted back.
    std::function<void(int step)> afterFileStep;
    // Called once the new year's compacted copy is written beside the main file, before it takes the
    // file's place; what it throws fails the compaction with the file as the unit left it.
    std::function<void()> beforeCopyPlaced;
    // Once it is in place, before the year end takes it again.
    std::function<void()> afterCopyPlaced;
    std::function<qint64(const QString &folder)> freeSpaceKB;
    std::function<bool(const QString &folder)> onNetwork;
};

// Tools > Periodic Routines > Year End. MANAGER's only.
YearEndOutcome Run_Year_End(const YearEndSeams &seams = {});

// Whether the data folder can take a copy of the main file (a network folder always can).
bool Check_Disk_Space(const YearEndSeams &seams = {});
// Every bank's reconciliation items brought up to its last posting, each bank one unit of its own.
void Save_Last_Bank_Recs();
// Which earlier years move one place back (none at the first year end), read from the flags and the files
// before the year end changes anything: its unit records them in the flags, so that the main file is as the
// unit left it whatever the moves that follow.
struct EarlierYearMoves
{
    bool twoToThree = false; // LYDataP2 -> P3, YearEnd3
    bool oneToTwo = false;   // LYDataP1 -> P2, YearEnd2
    bool lastToOne = false;  // LYData -> P1, YearEnd1
};
EarlierYearMoves Plan_Last_Year_Files(bool firstYearEnd);
void Record_Last_Year_Files(platform::db::TransactionGuard &unit, const EarlierYearMoves &moves);
// The moves as the data files' locations, oldest first.
QVector<platform::db::EarlierYears::Move> Last_Year_Moves(const EarlierYearMoves &moves);

// The data steps, each inside the caller's unit. The archive steps read and write the archive as
// platform::db::kOfficeArchiveSchema.
void Archive_Matters(platform::db::TransactionGuard &unit, const QDate &archiveDate);
void Archive_Client(platform::db::TransactionGuard &unit);
// The history of every matter of `status` whose three balances are 0; their Matter_Details rows stay.
void Delete_Matter_History(platform::db::TransactionGuard &unit, const QString &status);
void Delete_Closed_Matters(platform::db::TransactionGuard &unit);
void Delete_Reconciled_Entries(platform::db::TransactionGuard &unit, const QDate &onOrBefore);
void Delete_Cheque_Requests(platform::db::TransactionGuard &unit, const QDate &onOrBefore);
void Delete_Printed_Cheques(platform::db::TransactionGuard &unit);
void Delete_Saved_Bank_Recs(platform::db::TransactionGuard &unit);
void Forward_System_Balances(platform::db::TransactionGuard &unit, const QDate &openingDate);
void Forward_Supplier_Balances(platform::db::TransactionGuard &unit, const QDate &openingDate);
void Delete_Allocated_Supplier_Trans(platform::db::TransactionGuard &unit, const QDate &onOrBefore);
void Reset_Rec_Period(platform::db::TransactionGuard &unit);
void Clear_Old_Transactions(platform::db::TransactionGuard &unit, bool supplierOpeningOnly);
// Links to transaction lines that are gone: corrections and bill payments deleted; a bill's, a processed
// request's and a supplier line's payment link emptied.
void Clear_Broken_Links(platform::db::TransactionGuard &unit);
// Numbers the transactions left 1, 2, 3, ... in their order and moves every link with them.
void Renumber_Transactions(platform::db::TransactionGuard &unit);
// Moves every link to a transaction from its old number to its new one (the temporary YearEndNumbers).
void Renumber_Trans_Links(platform::db::TransactionGuard &unit);
void Reset_Year_Settings(platform::db::TransactionGuard &unit, const QDate &openingDate);
void Close_Partner_Accounts(platform::db::TransactionGuard &unit);
// Throws when the chart has no "4999": the year's result would be lost.
void Create_Opening_Balances(platform::db::TransactionGuard &unit, const QDate &openingDate);

} // namespace periodend
