#include "common/HalfMadeYear.h"

#include "common/CounterRebuild.h"
#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "platform/ask/Ask.h"
#include "platform/ask/Pointer.h"
#include "platform/db/Connection.h"
#include "platform/db/Office.h"
#include "platform/runtime/Text.h"

#include <memory>

namespace common {

using namespace platform::ask::boxes;
using platform::runtime::vbCrLf;

namespace {

thread_local int halfMadeLetIn = 0;

const QString kHalfMadeTitle = QStringLiteral("Year End");

QString halfMadeStoppedText()
{
    return QStringLiteral("A year end on these data files stopped after it had stored the new year, before "
                          "it had put it in place.");
}

QString halfMadeMainFile()
{
    return datafiles::fileAt(DataPath, datafiles::kMainFile);
}

bool periodIsHalfMade(platform::db::Connection &conn)
{
    return conn.scalar(QStringLiteral("SELECT CurrentPeriod FROM SystemSettings")).toInt() == 14;
}

void tellHalfMade(const QString &text, MsgIcon icon)
{
    const platform::ask::NormalPointer normal;
    MsgBox(text, MsgButtons::vbOKOnly, icon, kHalfMadeTitle);
}

// The steps Put_New_Year_In_Place takes after the commit, each of which may have been taken already: the
// earlier years' copies still there put in place, the new year compacted into the main file's place, the
// counters, and period 1 with MANAGER's task cleared. With the data held for this program alone; false,
// with nothing done, when another program still has it open.
bool finishHalfMadeSteps()
{
    const std::unique_ptr<platform::db::Office> office =
        platform::db::Office::take(DataConnection, QString(), 1000);
    if (!office)
        return false;
    const auto at = [](const QString &name) { return datafiles::fileAt(DataPath, name); };
    const auto years = platform::db::EarlierYears::of(DataConnection, at(datafiles::kLastYearFile),
                                                      datafiles::kTempCopyFile, {});
    // Every move a year end makes; only those it made have their copies there.
    years->afterCommit({{at(datafiles::kTwoYearsBeforeLastFile), at(datafiles::kThreeYearsBeforeLastFile)},
                        {at(datafiles::kYearBeforeLastFile), at(datafiles::kTwoYearsBeforeLastFile)},
                        {at(datafiles::kLastYearFile), at(datafiles::kYearBeforeLastFile)}});
    office->replaceMainByCompacted(datafiles::kNewYearCopyFile, {});
    Rebuild_Counter_Columns();
    const HalfMadeYearLetIn finishing;
    if (DataUpdate(DataConnection, recordLockedQuestion()).run([](platform::db::TransactionGuard &unit) {
            unit.connection().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 1"));
            Set_Manager_Process(unit.connection(), ManagerProcess::None);
        }) != platform::db::UnitOutcome::Committed)
        throw std::runtime_error("the new year could not be opened");
    office->letGo();
    return true;
}

} // namespace

QString Half_Made_Year_Text()
{
    return QStringLiteral("The year end has stored the new year but has not yet put it in place, so nothing "
                          "can be entered now.") +
           vbCrLf + vbCrLf +
           QStringLiteral("Close the program and start it again: it finishes the year end as it starts.");
}

void Refuse_Half_Made_Year(platform::db::Connection &conn)
{
    // A year end that is one unit never leaves period 14 committed: no statement more for each unit.
    if (halfMadeLetIn > 0 || &conn != &DataConnection ||
        platform::db::storeTraits(conn.filePath()).wholesaleTaskIsOneUnit)
        return;
    bool refused = false;
    try {
        refused = periodIsHalfMade(conn);
    } catch (const platform::db::DbError &) {
        // A file without the settings (a set-up's first unit) has no year to be half made.
    }
    if (!refused)
        return;
    platform::db::DbError error(platform::db::ErrorCategory::Other, -1, Half_Made_Year_Text());
    error.setNativeCode(QLatin1String(kHalfMadeYearCode));
    throw error;
}

HalfMadeYearLetIn::HalfMadeYearLetIn()
{
    ++halfMadeLetIn;
}

HalfMadeYearLetIn::~HalfMadeYearLetIn()
{
    --halfMadeLetIn;
}

bool Finish_Stopped_Year_End()
{
    try {
        if (!periodIsHalfMade(DataConnection))
            return true;
    } catch (const platform::db::DbError &) {
        // Not a file of this generation: the upgrade's probes say so next.
        return true;
    }
    DataConnection.close();
    const auto othersIn = [] {
        DataConnection.close();
        tellHalfMade(halfMadeStoppedText() +
                         QStringLiteral("  Another program has them open, so it cannot be finished now, and "
                                        "nothing can be entered until it is.") +
                         vbCrLf + vbCrLf +
                         QStringLiteral("Close the program on every other computer that uses these data "
                                        "files, then start it again here: it finishes the year end as it "
                                        "starts."),
                     MsgIcon::vbExclamation);
        return false;
    };
    // As the year end held it: a program that starts meanwhile is told that a year end runs.
    const std::unique_ptr<platform::db::PracticeHold> alone =
        platform::db::PracticeHold::take(halfMadeMainFile(), static_cast<int>(ManagerProcess::YearEnd));
    if (!alone)
        return othersIn();
    try {
        Open_Data_Connection();
        // Another program may have finished it in between.
        if (!periodIsHalfMade(DataConnection))
            return true;
        const platform::ask::Hourglass busy;
        if (!finishHalfMadeSteps())
            return othersIn();
    } catch (const std::exception &e) {
        DataConnection.close();
        tellHalfMade(
            halfMadeStoppedText() +
                QStringLiteral("  It could not be finished now, and nothing can be entered until it "
                               "is:") +
                vbCrLf + vbCrLf + Error_Text(e) + vbCrLf + vbCrLf +
                QStringLiteral("Put that right and start the program again: it finishes the year end "
                               "as it starts.  The year end itself is kept: there is no backup to "
                               "restore."),
            MsgIcon::vbCritical);
        return false;
    }
    tellHalfMade(halfMadeStoppedText() +
                     QStringLiteral("  It has now been finished, and the new year is open."),
                 MsgIcon::vbInformation);
    return true;
}

} // namespace common
