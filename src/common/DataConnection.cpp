/*
 * Opens the shared connection to the main data file and copies the practice's settings from it
 * into the program's globals. Open_Data_Connection has to succeed first, since the queries here
 * run on DataConnection. Load_System_Settings then fills the globals, hands the year menu flags to
 * the installed hook and has the stored version checked. The small getters go back to the database
 * at each call, so they see changes that the globals do not.
 */
#include "common/DataConnection.h"

#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/HalfMadeYear.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "platform/ask/Ask.h"
#include "platform/db/TransactionGuard.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"

namespace common {

// The old hook is moved out to the caller, who must keep it to be able to restore it. An empty
// function uninstalls the hook, and Load_System_Settings then skips the menus.
YearMenusHook setYearMenusHook(YearMenusHook hook)
{
    YearMenusHook old = std::move(globals.YearMenusHook);
    globals.YearMenusHook = std::move(hook);
    return old;
}

void Open_Data_Connection()
{
    DataConnection.open(datafiles::fileAt(DataPath, datafiles::kMainFile));
}

// The registration is read in the initialiser list, which runs before the body closes the
// connection.
ClosedDataConnection::ClosedDataConnection() : wasRegistered_(DataConnection.isRegisteredAttached())
{
    DataConnection.close();
}

// The file must be open before the computer can go back on its list; if opening throws, the
// registration is not attempted.
void ClosedDataConnection::reopen() const
{
    Open_Data_Connection();
    if (wasRegistered_)
        DataConnection.registerAttached({}, CurrentUser);
}

void Load_System_Settings()
{
    platform::db::Recordset rs = DataConnection.query(QStringLiteral(
        "SELECT Rate, Currency, VatType, ChequePrinting, OBalDate, YearEnd, YearEnd1, YearEnd2, "
        "YearEnd3, CurrentMonth FROM SystemSettings LIMIT 1"));
    // With no SystemSettings row these globals keep what they held before and the menu hook is not
    // called.
    if (!rs.eof()) {
        CurrencyRate = rs.single(QStringLiteral("Rate"));
        BaseCurrency = int(rs.integer(QStringLiteral("Currency")));
        SystemVatType = rs.text(QStringLiteral("VatType"));
        ChequePrintingOn = rs.yesNo(QStringLiteral("ChequePrinting"));
        OpeningBalanceDate = rs.date(QStringLiteral("OBalDate"));
        // A Null flag reads false; YearEnd4 has no menu.
        YearMenus menus;
        menus.mnuFileLastYear = rs.yesNo(QStringLiteral("YearEnd"));
        menus.mnuYearBeforeLast = rs.yesNo(QStringLiteral("YearEnd1"));
        menus.mnuYearBeforeLast1 = rs.yesNo(QStringLiteral("YearEnd2"));
        menus.mnuYearBeforeLast2 = rs.yesNo(QStringLiteral("YearEnd3"));
        if (globals.YearMenusHook)
            globals.YearMenusHook(menus);
        SystemMonth = int(rs.integer(QStringLiteral("CurrentMonth")));
    }
    Check_Data_Version();

    rs = DataConnection.query(QStringLiteral("SELECT CheckMonth FROM Settings1 LIMIT 1"));
    if (!rs.eof())
        CheckMonthFlag = rs.yesNo(QStringLiteral("CheckMonth"));

    PracticeName = Get_Company_Name();
    OBalDateText = Get_OBal_Date_Text();
}

void Check_Data_Version()
{
    // 1.0.0 builds up as 1, 10, 100, so the stored number is compared with 100.
    const int code = versionCode(kProgramVersion);
    const QVariant stored = DataConnection.scalar(QStringLiteral("SELECT Version FROM Settings1 LIMIT 1"));
    if (!stored.isNull() && stored.toLongLong() > code) {
        platform::ask::MsgBox(
            QStringLiteral(
                "It would appear that your data files have been accessed by a version on the software ") +
                QStringLiteral("(") + QString::number(stored.toLongLong()) +
                QStringLiteral(") which is higher than the version you are running - (") +
                QString::number(code) + QStringLiteral(")") + platform::runtime::vbCrLf +
                platform::runtime::vbCrLf +
                QStringLiteral("Please update your software ASAP, either go to the Help menu and Check for "
                               "Updates or go to the Downloads section on :-") +
                platform::runtime::vbCrLf + platform::runtime::vbCrLf + kDownloadPageAddress,
            platform::ask::MsgButtons::vbOKOnly, platform::ask::MsgIcon::vbCritical,
            QStringLiteral("Warning !!!!!"));
    }
    // Only a lower version is written: the write lock waits behind every workstation posting, so a
    // start that changes nothing must not take it.
    if (!stored.isNull() && stored.toLongLong() < code) {
        // The program's mark, nothing of the books.
        const HalfMadeYearLetIn mark;
        // The outcome is not looked at: after a Cancel at the lock question the lower number stays
        // and the next check tries again.
        runRecordUnit(DataConnection, [code](platform::db::TransactionGuard &unit) {
            // Version is tested again inside the unit, because another workstation may have raised
            // it since the read above and a higher number must stand.
            unit.connection().execute(QStringLiteral("UPDATE Settings1 SET Version = ? WHERE Version < ?"),
                                      {code, code});
        });
    }
}

int Get_Current_Period()
{
    const QVariant period =
        DataConnection.scalar(QStringLiteral("SELECT CurrentPeriod FROM SystemSettings LIMIT 1"));
    return period.isValid() ? period.toInt() : 0;
}

QString Get_Period_Caption()
{
    const platform::db::Recordset rs = DataConnection.query(
        QStringLiteral("SELECT CurrentMonth, CurrentPeriod FROM SystemSettings LIMIT 1"));
    if (rs.eof())
        return QString();
    // Tested before the month: period 13 with month 12 gives "Year End", while period 12 with the
    // same month gives the month's name.
    if (rs.integer(QStringLiteral("CurrentPeriod")) >= 13)
        return QStringLiteral("Year End");
    return platform::runtime::MonthName(int(rs.integer(QStringLiteral("CurrentMonth"))));
}

QString Get_OBal_Date_Text()
{
    const platform::db::Recordset rs =
        DataConnection.query(QStringLiteral("SELECT OBalDate FROM SystemSettings LIMIT 1"));
    if (rs.eof())
        return QString();
    const QDate date = rs.date(QStringLiteral("OBalDate"));
    if (date.isValid())
        return platform::runtime::Format(date, platform::runtime::ShortDate);
    return rs.text(QStringLiteral("OBalDate"));
}

QString Get_Company_Name()
{
    return DataConnection.scalar(QStringLiteral("SELECT CompanyName FROM CompanyDetails LIMIT 1")).toString();
}

bool Is_Year_End_Flag_Set()
{
    const QVariant flag = DataConnection.scalar(QStringLiteral("SELECT YearEnd FROM SystemSettings LIMIT 1"));
    // A non-zero number counts as set, so 1 and -1 are both true; a missing row or a Null is
    // false.
    return flag.isValid() && !flag.isNull() && flag.toLongLong() != 0;
}

} // namespace common
