/*
 * Closes an accounting period and opens the next. Run_Month_End makes its checks and asks its
 * questions first, then runs Save_Period_Balances, Advance_Period, Post_Reversing_Journals and
 * Purge_Deleted_Messages in one database unit, so that they are stored together or not at all.
 * When the unit fails or its commit goes unanswered, Period_Read_Back reads the stored period over
 * a new connection, and that number decides what the user is told. Compacting the data files comes
 * last, is optional and does not change the outcome returned.
 */
#include "periodend/PeriodRoutines.h"

#include "common/Compacting.h"
#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "datafiles/Schema.h"
#include "platform/ask/Ask.h"
#include "platform/ask/Pointer.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/ServerWait.h"
#include "platform/files/FileOps.h"
#include "platform/os/Clock.h"
#include "posting/Codes.h"
#include "posting/LedgerLines.h"
#include "posting/TransNumber.h"

#include <optional>
#include <stdexcept>
#include <vector>

namespace periodend {

using namespace platform::ask::boxes;
using platform::db::TransactionGuard;
using platform::runtime::Currency;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTitle = QStringLiteral("Month End");
const QString kDoneTitle = QStringLiteral("Month End Complete");

// A journal line marked for reversal, kept with the type and side of its opposite already chosen.
// The lines are gathered in memory so that the reading is over before new lines are posted to the
// same ledgers.
struct MarkedLine
{
    QString code;
    QString details;
    QString reference;
    Currency net;
    Currency vat;
    posting::TransType reversal;
    posting::Side side;
};

const QString kNotCompacted =
    QStringLiteral("Your month end was completed sucessfully, but data files could not be compacted.");

void tellNotCompacted(const QString &more)
{
    platform::ask::NormalPointer normal;
    MsgBox(kNotCompacted + more, MsgButtons::vbOKOnly, MsgIcon::vbInformation, kDoneTitle);
}

// Works in three stages: see whether anything else holds the data files, write a compacted copy,
// then put the copy in place of the main file. A failure is told to the user and ends the work,
// except that an error in the first stage other than a full disk goes on to the caller.
void compactAtMonthEnd(const MonthEndSeams &seams)
{
    platform::ask::Hourglass busy;
    // A step for the compacted copy, one for the copy put in place of the file.
    const common::ProgressScope bar(seams.progress, QStringLiteral("Compacting Data Files"), 2);
    bool locked = false;
    // The month end stands whatever happens here; a full disk is told as such, never as a fault.
    try {
        // The test is made with the shared connection closed. It is reopened on both paths, and an
        // error from the reopening itself also reaches the outer catch.
        const common::ClosedDataConnection closed;
        try {
            locked = common::Data_Files_Held_Elsewhere();
        } catch (...) {
            closed.reopen();
            throw;
        }
        closed.reopen();
    } catch (const std::exception &e) {
        if (!common::Is_Disk_Full(e))
            throw;
        tellNotCompacted(kCrLf + kCrLf + common::Error_Text(e));
        return;
    }
    // Someone else has the files, so the stages that write are not begun.
    if (locked) {
        tellNotCompacted(kCrLf + kCrLf +
                         QStringLiteral("In future while running your month end please ensure no third party "
                                        "applications ") +
                         kCrLf + QStringLiteral("such as case management are accessing your Tolvane data."));
        return;
    }
    try {
        common::Compact_To_File(datafiles::kMonthEndCopyFile);
        bar.step();
    } catch (const std::exception &e) {
        // A full disk gets the milder message and any other error the critical one. In both cases
        // the copy has not yet been put over the main file.
        if (common::Is_Disk_Full(e)) {
            tellNotCompacted(kCrLf + kCrLf + common::Error_Text(e));
            return;
        }
        platform::ask::NormalPointer normal;
        MsgBox(QStringLiteral("Unable to compact database. Please report error to Tolvane Software ASAP") +
                   kCrLf + kCrLf + common::Error_Text(e),
               MsgButtons::vbOKOnly, MsgIcon::vbCritical, QStringLiteral("Warning!!!"));
        return;
    }
    common::CompactingSeams copyBack;
    copyBack.beforeReplace = seams.beforeCopyBack;
    const common::CopyBackOutcome copied =
        common::Copy_Back_Database(datafiles::kMonthEndCopyFile, datafiles::kMainFile, copyBack);
    bar.step();
    // Only this outcome leads to a message here. The copy is of no more use once it cannot be put
    // in place, so it is removed.
    if (copied == common::CopyBackOutcome::Locked) {
        // The copy the compaction checked (a folder's only).
        if (platform::files::fileExists(common::DataPath + datafiles::kMonthEndCopyFile))
            platform::files::removeFile(common::DataPath + datafiles::kMonthEndCopyFile);
        tellNotCompacted(QString());
    }
}

// A month end that failed, told as read back: completed (none: go on as committed), nothing changed, or not
// known, where running it again might close the next period too.
std::optional<MonthEndOutcome> tellMonthEndLeft(int period, bool inDoubt, const QString &detail)
{
    // Closing period 4, a read back of 5 means the month end was stored, 4 means it was not, and
    // no value means it could not be found out. An empty result equals neither number, so it falls
    // through to the messages that tell the user to look first.
    const std::optional<int> now = Period_Read_Back(inDoubt);
    if (now == period + 1)
        return std::nullopt;
    const QString lookFirst =
        kCrLf +
        QStringLiteral("Look at the period before you run it again: period %1 means the month end has "
                       "been completed; period %2 means nothing has been changed.")
            .arg(period + 1)
            .arg(period);
    QString said;
    // Only an exact match with the old period allows the plain statement that nothing changed. Any
    // other value is told as unknown.
    if (now == period)
        said = QStringLiteral("The month end could not be completed and nothing has been changed.");
    else if (platform::db::storeTraits(common::DataPath).canLoseConnection)
        said = QStringLiteral("The connection to the server was lost as the month end was being stored, "
                              "and the server could not be asked whether it was.  On a server the month "
                              "end is stored whole or not at all.") +
               lookFirst;
    else
        said = QStringLiteral("The month end could not be completed, and the data files could not be read "
                              "back to see what it left.") +
               lookFirst;
    platform::ask::NormalPointer normal;
    MsgBox(detail.isEmpty() ? said : said + kCrLf + kCrLf + detail, MsgButtons::vbOKOnly, MsgIcon::vbCritical,
           QStringLiteral("Warning !!!"));
    return MonthEndOutcome::Failed;
}

} // namespace

// Reads the period over a connection of its own, because the shared one may be broken or still
// inside the failed unit. The result is empty when there is no settings row or the read fails.
// With untilServerAnswers set, a lost server connection is tried again for as long as
// waitForServer returns true.
std::optional<int> Period_Read_Back(bool untilServerAnswers)
{
    const QString main = datafiles::fileAt(common::DataPath, datafiles::kMainFile);
    const bool mayComeBack = platform::db::storeTraits(common::DataPath).canLoseConnection;
    // Comes round again only when the catch below finds all its conditions met: a store that can
    // lose its connection, a caller willing to wait, a lost connection as the cause, and a server
    // that answered the wait. Each round opens a new connection.
    for (;;) {
        try {
            platform::db::Connection fresh;
            fresh.open(main);
            const QVariant period = fresh.scalar(QStringLiteral("SELECT CurrentPeriod FROM SystemSettings"));
            if (!period.isValid())
                return std::nullopt;
            return period.toInt();
        } catch (const platform::db::DbError &e) {
            if (!mayComeBack || !untilServerAnswers ||
                e.category() != platform::db::ErrorCategory::ConnectionLost ||
                !platform::db::waitForServer(platform::db::shownServerAddress(common::DataPath)))
                return std::nullopt;
        } catch (const std::exception &) {
            return std::nullopt;
        }
    }
}

// Copies every nominal account's balance into the column kept for the period being closed. The
// caller passes the old period number, and this has to run before the reversals are posted, or the
// closing figures would be taken after them.
void Save_Period_Balances(TransactionGuard &unit, int period, const common::ProgressSink &progress)
{
    // A column name cannot be bound as a parameter, so it is joined into the statement. An empty
    // name means the period has no column, and the exception then stops the whole unit.
    const QString column = datafiles::periodColumn(datafiles::NominalPeriod::Actual, period);
    if (column.isEmpty())
        throw std::invalid_argument("no such period");
    auto &conn = unit.connection();
    // With no nominal accounts there is nothing to copy, and the progress bar is not opened.
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Nominal")).toLongLong() == 0)
        return;
    const common::ProgressScope bar(progress, QStringLiteral("Processing Month End"), 1);
    conn.execute(QStringLiteral("UPDATE Nominal SET ") + column + QStringLiteral(" = Balance"));
    bar.step();
}

// The new period is worked out from the number passed in, not from the stored one. The month goes
// round after 12: month 4 becomes 5, while 12 would reach 13 and becomes 1. For period 0 the month
// stays as it is.
void Advance_Period(TransactionGuard &unit, int period)
{
    auto &conn = unit.connection();
    conn.execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = ?, CurrentMonth = CASE WHEN ? = 0 "
                                "THEN CurrentMonth WHEN CurrentMonth + 1 >= 13 THEN 1 ELSE CurrentMonth + 1 "
                                "END"),
                 {period + 1, period});
    // Keeps the transaction number on the closed period's row as it stands before
    // Post_Reversing_Journals takes a number for the reversals. The order of the two steps
    // therefore matters.
    conn.execute(QStringLiteral("UPDATE PeriodicDetails SET TransNumber = (SELECT TransNumber FROM "
                                "SystemSettings) WHERE PeriodNumber = ?"),
                 {period});
}

// Posts the opposite of each marked journal line with the same code, details and amounts: a
// journal debit of 100.00 comes back as a journal credit of 100.00. All the reversals share one
// transaction number and the given date.
void Post_Reversing_Journals(TransactionGuard &unit, const QDate &date)
{
    auto &conn = unit.connection();
    std::vector<MarkedLine> lines;
    for (auto rs = conn.query(QStringLiteral(
             "SELECT n.NomCode, t.Details, t.Reference, t.Net, t.Vat, t.Type FROM NominalTrans n INNER JOIN "
             "Transactions t ON n.TransLink = t.Number AND n.SubLink = t.SubNumber WHERE n.Reversing = 1 "
             "ORDER BY n.TransLink, n.SubLink"));
         !rs.eof(); rs.moveNext()) {
        // A type that is not recognised gives an empty value, which matches neither journal type,
        // so the line is passed over.
        const std::optional<posting::TransType> type = posting::transTypeOf(rs.text(QStringLiteral("Type")));
        // Only journals are ever marked; anything else just loses its mark.
        if (type == posting::TransType::JournalDebit)
            lines.push_back({rs.text(QStringLiteral("NomCode")), rs.text(QStringLiteral("Details")),
                             rs.text(QStringLiteral("Reference")), rs.currency(QStringLiteral("Net")),
                             rs.currency(QStringLiteral("Vat")), posting::TransType::JournalCredit,
                             posting::Side::Credit});
        else if (type == posting::TransType::JournalCredit)
            lines.push_back({rs.text(QStringLiteral("NomCode")), rs.text(QStringLiteral("Details")),
                             rs.text(QStringLiteral("Reference")), rs.currency(QStringLiteral("Net")),
                             rs.currency(QStringLiteral("Vat")), posting::TransType::JournalDebit,
                             posting::Side::Debit});
    }
    // The number is taken only when there is something to post, so a month without reversals uses
    // none up.
    if (!lines.empty()) {
        const qint32 number = posting::Take_Trans_Number(unit);
        qint16 sub = 0;
        for (const MarkedLine &line : lines) {
            posting::LedgerLines posted(conn,
                                        posting::TransLine{date, line.details, line.reference, QString(),
                                                           line.vat, line.net, number, ++sub, line.reversal});
            posted.nominal(line.code, line.side);
        }
    }
    // Clears the marks in the same unit as the postings. If they were left, the next month end
    // would reverse the same journals again.
    conn.execute(QStringLiteral("UPDATE NominalTrans SET Reversing = 0 WHERE Reversing = 1"));
}

// A message goes only when both sender and receiver have deleted it; while either still keeps it,
// the row stays.
void Purge_Deleted_Messages(TransactionGuard &unit)
{
    unit.connection().execute(
        QStringLiteral("DELETE FROM Messages WHERE SenderDelete <> 0 AND ReceiverDelete <> 0"));
}

// Looks at the mark alone and not at the type of line. It lets Run_Month_End ask for a reversal
// date only when one may be needed.
bool Has_Reversing_Journals()
{
    return common::DataConnection
        .scalar(QStringLiteral("SELECT 1 FROM NominalTrans WHERE Reversing = 1 LIMIT 1"))
        .isValid();
}

// The period is fetched at each call, so a caption built before a month end shows the old number
// until it is built again.
QString Main_Caption()
{
    return QStringLiteral("Tolvane Law. (") + common::VersionText +
           QStringLiteral(")       Accounting Period: ") + QString::number(common::Get_Current_Period()) +
           QStringLiteral("   ") + common::Get_Period_Caption() + QStringLiteral(".      ") +
           common::PracticeName;
}

// The cheap refusals come first, then the hold on the practice, then the questions, and the unit
// last. Each return before the unit leaves the period as it was. The period is read once here and
// passed to every step, so the messages, the saved column and the read back all speak of the same
// number.
MonthEndOutcome Run_Month_End(const MonthEndSeams &seams)
{
    if (common::Refuse_Unless_Manager())
        return MonthEndOutcome::NotManager;
    // Each read outside the unit meets another workstation's lock as the unit does: it waits, then asks.
    const common::LockQuestionText lockedQuestion =
        common::accountsLockedQuestion(QStringLiteral("the month end"));
    // Gives false when the user gives up waiting for the lock, which the callers before the unit
    // treat as declining the month end.
    const auto read = [&](const std::function<void()> &reading) {
        return common::Read_Through_Lock(lockedQuestion, reading);
    };
    int period = 0;
    if (!read([&] { period = common::Get_Current_Period(); }))
        return MonthEndOutcome::Declined;
    // Closing period 12 moves the number to 13, and the next check refuses to go on from there
    // until the year end has been run. That is why this one month end carries its own warning.
    if (period == 12 &&
        MsgBox(QStringLiteral("When this month end is complete you will not be able to enter anymore "
                              "transactions until the year end is complete.") +
                   kCrLf + QStringLiteral("Continue?"),
               MsgButtons::vbYesNo, MsgIcon::vbExclamation, kTitle) != MsgResult::vbYes)
        return MonthEndOutcome::Declined;
    if (period >= 13) {
        MsgBox(QStringLiteral("You have already run a month end for period 12.") + kCrLf +
                   QStringLiteral("You must now complete you year end processing and run a year end."),
               MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
        return MonthEndOutcome::AlreadyClosed;
    }
    if (period < 1)
        return MonthEndOutcome::AlreadyClosed;
    if (common::Check_No_Other_Windows(true, 1))
        return MonthEndOutcome::OtherWindows;
    bool othersActive = false;
    if (!read([&] { othersActive = common::Check_Other_Users_Active(common::CurrentUser); }))
        return MonthEndOutcome::Declined;
    if (othersActive)
        return MonthEndOutcome::OtherUsers;
    // The check for active users describes one moment only, so the hold is taken as well. It is
    // kept in this variable and so lasts until the function returns, compacting included.
    const auto alone = common::Hold_Practice_Alone(common::ManagerProcess::MonthEnd);
    if (!alone)
        return MonthEndOutcome::OtherUsers;
    if (MsgBox(QStringLiteral("Current period is ") + QString::number(period) +
                   QStringLiteral(".  New period will be ") + QString::number(period + 1) +
                   QStringLiteral(".") + kCrLf +
                   QStringLiteral("Always take a SEPARATE BACKUP before running the month end.") + kCrLf +
                   QStringLiteral("Continue?"),
               MsgButtons::vbYesNo, MsgIcon::vbInformation, kTitle) != MsgResult::vbYes)
        return MonthEndOutcome::Declined;

    // The mark also lasts until the function returns. If it could not be set, the month end does
    // not begin.
    const common::ManagerProcessMark mark(common::ManagerProcess::MonthEnd, lockedQuestion);
    if (!mark.marked())
        return MonthEndOutcome::Declined;
    // The date is asked before the unit begins, so nobody waits on the write lock while it is chosen.
    QDate reverseDate = platform::os::today();
    bool reversals = false;
    if (!read([&] { reversals = Has_Reversing_Journals(); }))
        return MonthEndOutcome::Declined;
    // Without a date prompt in the seams, today's date is used. A prompt that returns no date
    // cancels the month end.
    if (reversals) {
        const std::optional<QDate> chosen =
            seams.askReverseDate ? seams.askReverseDate() : std::optional<QDate>(reverseDate);
        if (!chosen)
            return MonthEndOutcome::Declined;
        reverseDate = *chosen;
    }

    // The hold may have gone with the server's connection while the questions were up.
    if (!alone->held()) {
        common::Tell_Practice_Hold_Lost(QStringLiteral("month end"));
        return MonthEndOutcome::Failed;
    }
    // Anything but Committed at the end of the block returns Failed, so the value it starts with
    // counts as a failure.
    platform::db::UnitOutcome outcome = platform::db::UnitOutcome::Cancelled;
    {
        platform::ask::Hourglass busy;
        // Called inside the unit, so an exception from the hook is handled like one from the steps
        // themselves.
        const auto step = [&](int n) {
            if (seams.afterStep)
                seams.afterStep(n);
        };
        try {
            // The tag goes with the InDoubt branch below, where tellMonthEndLeft gives this month
            // end's own message about a commit that went unanswered.
            outcome = common::DataUpdate(common::DataConnection,
                                         common::accountsLockedQuestion(QStringLiteral("the month end")),
                                         common::DataUpdate::TellsItsOwnDoubt{})
                          .run([&](TransactionGuard &unit) {
                              // The balances are saved first, while they still belong to the
                              // closing period; the reversals come after the period has moved on.
                              Save_Period_Balances(unit, period, seams.progress);
                              step(1);
                              Advance_Period(unit, period);
                              step(2);
                              Post_Reversing_Journals(unit, reverseDate);
                              step(3);
                              Purge_Deleted_Messages(unit);
                              step(4);
                          });
        } catch (const std::exception &e) {
            // Said only as read back: a commit that failed may have been written whole all the same.
            if (const std::optional<MonthEndOutcome> failed =
                    tellMonthEndLeft(period, false, QString::fromLocal8Bit(e.what())))
                return *failed;
            // The read back found the new period, so the work was stored despite the error and the
            // rest runs as after a normal commit.
            outcome = platform::db::UnitOutcome::Committed;
        }
        // Its COMMIT unanswered: read back once the server answers.
        if (outcome == platform::db::UnitOutcome::InDoubt) {
            // Passing true makes the read back wait for the server, where the call after an
            // exception tries only once.
            if (const std::optional<MonthEndOutcome> failed = tellMonthEndLeft(period, true, QString()))
                return *failed;
            outcome = platform::db::UnitOutcome::Committed;
        }
    }
    if (outcome != platform::db::UnitOutcome::Committed)
        return MonthEndOutcome::Failed;

    // Given up at the question, the month is read again at the next start.
    read([] {
        common::SystemMonth =
            common::DataConnection.scalar(QStringLiteral("SELECT CurrentMonth FROM SystemSettings")).toInt();
    });
    // Called after the month has been read again, so that a listener redrawing its caption does
    // not work from the old one.
    if (seams.periodChanged)
        seams.periodChanged();

    const QString done =
        period == 12 ? QStringLiteral("You have completed your last month end for this financial year.") +
                           kCrLf + QStringLiteral("You can run the year end procedure when you are ready.")
                     : QStringLiteral("You are now in period ") + QString::number(period + 1);
    // Compacting is offered only after the commit, and a No leaves the month end just as complete.
    if (MsgBox(done + kCrLf + kCrLf + QStringLiteral("Do you want to compact your data files(recommended)?") +
                   kCrLf,
               MsgButtons::vbYesNo, MsgIcon::vbQuestion, kDoneTitle) == MsgResult::vbYes)
        compactAtMonthEnd(seams);
    return MonthEndOutcome::Done;
}

} // namespace periodend
