// The shared connection to the main data file and the practice settings read from it into the shared
// globals. There are no shared command objects: every call binds its own statement on DataConnection, so
// nothing needs re-binding when the connection is opened again. None of these routines handles a database
// error: it reaches the caller as platform::db::DbError.
#pragma once

#include <QString>
#include <functional>

namespace common {

// The running program's version; its code is the three numbers joined (5.2.1 -> 521).
struct ProgramVersion
{
    int major;
    int minor;
    int revision;
};
inline constexpr ProgramVersion kProgramVersion{1, 0, 0};

constexpr int versionCode(const ProgramVersion &v)
{
    int code = 0;
    for (const int part : {v.major, v.minor, v.revision}) {
        int scale = 10;
        while (part >= scale)
            scale *= 10;
        code = code * scale + part;
    }
    return code;
}
// The code is stored as a 16-bit Integer: a version whose joined numbers do not fit cannot be released.
static_assert(versionCode(kProgramVersion) <= 32767, "the version code must fit a 16-bit integer");
static_assert(versionCode({5, 2, 1}) == 521 && versionCode({1, 10, 0}) == 1100);

// The maker's download page, named in the newer-version warning.
inline const QString kDownloadPageAddress = QStringLiteral("https://www.tolvane.com/downloads");

// The year menus of the main window, as the practice settings enable them.
struct YearMenus
{
    bool mnuFileLastYear = false;    // "&Change Financial Year": SystemSettings.YearEnd
    bool mnuYearBeforeLast = false;  // "&Last Year's Accounts -1y": YearEnd1
    bool mnuYearBeforeLast1 = false; // "&Last Year's Accounts -2y": YearEnd2
    bool mnuYearBeforeLast2 = false; // "&Last Year's Accounts -3y": YearEnd3
};
// The main window installs this while it is loaded and enables its menus from what it is given;
// Load_System_Settings calls it. Returns the hook it replaces.
using YearMenusHook = std::function<void(const YearMenus &)>;
YearMenusHook setYearMenusHook(YearMenusHook hook);

// Opens DataConnection on DataPath + TolLaw.db; the layer draws a new lock delay. When another file is
// open and this one fails, the other stays open.
void Open_Data_Connection();

// DataConnection closed for work on its files. reopen() opens it again and, when it was on the list of
// attached computers, puts it back there under CurrentUser; it is never reopened behind the caller's back.
class ClosedDataConnection
{
public:
    ClosedDataConnection();
    void reopen() const;

private:
    bool wasRegistered_;
};

// The practice settings into the shared globals, the year menus, then Check_Data_Version.
void Load_System_Settings();

// Warns when a newer program has opened the data files; raises the stored code to ours, never lowers it.
void Check_Data_Version();

int Get_Current_Period();     // 0 when SystemSettings has no row
QString Get_Period_Caption(); // the current month's name, "Year End" from period 13, else ""
QString Get_OBal_Date_Text(); // dd/mm/yyyy, "" when not set
QString Get_Company_Name();   // "" when CompanyDetails has no row
bool Is_Year_End_Flag_Set();

} // namespace common
