// The rows every new practice needs before anybody can log in: the MANAGER user, VAT codes, the
// period table, the standing-journal slots, the control accounts, the system client ZZZ999 with its
// matters, the interest bands and the system settings row. Every function runs on the caller's
// connection inside the caller's transaction and opens none itself; a database error is thrown
// (DbError) and the caller's rollback leaves none of these rows.
#pragma once

#include <QDate>
#include <QString>

namespace platform::db {
class Connection;
class TransactionGuard;
} // namespace platform::db

namespace datafiles {

// What the progress window shows while the longer steps run; the first-run set-up supplies it.
class InitProgress
{
public:
    virtual ~InitProgress() = default;
    virtual void show(const QString &caption, int maximum) = 0;
    virtual void step() = 0;
    virtual void close() = 0;
};

// The system client and its matters.
inline const QString kSystemClient = QStringLiteral("ZZZ999");
inline const QString kInterestMatter = QStringLiteral("ZZZ999001");
inline const QString kManagerUser = QStringLiteral("MANAGER");
// The process code MANAGER carries while the first-run set-up runs.
constexpr int kProcessInitialSetup = 5;

// What of the first-run set-up is still to do after the initial data, kept in SystemSettings.SetupDue so
// that a set-up stopped part-way resumes at the next start. Each window's step clears its own mark in the
// unit that writes its rows, so a step's rows and its mark are kept together or not at all.
enum SetupStep : int { kSetupPracticeDetails = 1, kSetupDefaultCodes = 2 };
constexpr int kSetupAllSteps = kSetupPracticeDetails | kSetupDefaultCodes;
int Setup_Steps_Due(platform::db::Connection &conn);
// Whether the file holds no practice yet: the first-run set-up has not written its settings row.
bool Is_New_Data_File(platform::db::Connection &conn);
void Mark_Setup_Step_Done(platform::db::Connection &conn, SetupStep step);

// Runs the eight steps below in order, inside `unit`'s transaction. `managerPassword` is the first
// password of MANAGER, asked for by the first-run set-up; it is stored hashed and only used when no
// MANAGER row exists (an empty one is refused then with std::invalid_argument, before any write).
// `today` dates the system client and its matters.
void Init_New_Data(platform::db::TransactionGuard &unit, const QString &managerPassword, const QDate &today,
                   InitProgress *progress = nullptr);

void Init_Manager_User(platform::db::Connection &conn, const QString &managerPassword);
void Init_Vat_Rates(platform::db::Connection &conn);
void Init_Periods(platform::db::Connection &conn);
void Init_Standing_Journals(platform::db::Connection &conn);
void Init_Nominal_Accounts(platform::db::Connection &conn, InitProgress *progress = nullptr);
void Init_System_Client(platform::db::Connection &conn, const QDate &today, InitProgress *progress = nullptr);
void Init_Interest_Bands(platform::db::Connection &conn, InitProgress *progress = nullptr);
void Init_System_Settings(platform::db::Connection &conn);

} // namespace datafiles
