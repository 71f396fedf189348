/*
 * Turns database errors into what the user is told and what the program does next, and runs
 * writing units under those rules. Callers give DataUpdate a unit body; its runner takes errors to
 * a handler, whose choose() picks the message and the Choice, while lock questions are put through
 * askingLocked. A Cancel is remembered so that the caller can learn what the user was already
 * told. Objects built at program start install the lost-server texts and the half-made year's gate
 * in the database layer. For a lost connection, DataPath decides whether the file or the server
 * wording applies.
 */
#include "common/DataErrors.h"

#include "common/Globals.h"
#include "common/HalfMadeYear.h"
#include "platform/ask/Ask.h"
#include "platform/ask/Errors.h"
#include "platform/ask/Pointer.h"
#include "platform/ask/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/ServerWait.h"
#include "platform/runtime/Text.h"

#include <QDir>
#include <optional>

namespace common {

using namespace platform::ask::boxes;
using platform::db::Choice;
using platform::db::ErrorCategory;

namespace {

const QString kErrorTitle = QStringLiteral("Data Access Error");

// A function's static is built at first use, so the hook is there whatever the order in which
// globals are initialised. DataUpdate::run calls it and UnitEndHookScope swaps it.
UnitEndHook &unitEndHook()
{
    static UnitEndHook hook;
    return hook;
}

QString textA()
{
    return QStringLiteral("Unable to locate the ") + platform::ask::productName() +
           QStringLiteral(" datafiles.  ") +
           QStringLiteral(
               "If you are on a network make sure you have a valid network connection and you have the "
               "correct permissions.") +
           platform::runtime::vbCrLf + platform::ask::productName() + QStringLiteral(" will now shutdown.");
}

QString textB()
{
    return QStringLiteral("The connection to your data files has been lost.  ") +
           QStringLiteral("If you are on a network make sure you have a valid network connection.") +
           platform::runtime::vbCrLf + platform::runtime::vbCrLf +
           QStringLiteral("It is recommended that you restore your most recent backup.") +
           platform::runtime::vbCrLf + platform::ask::productName() + QStringLiteral(" will now shutdown.");
}

// ---- A lost connection to a server: the server keeps every unit whole, so a backup is never the answer,
// and what became of a unit whose COMMIT went unanswered has been asked of the server before this. ----

bool dataOnServer()
{
    return platform::db::storeTraits(DataPath).canLoseConnection;
}

QString lostServerShown()
{
    return platform::db::shownServerAddress(DataPath);
}

// The error's native code picks the wording, because the right advice differs: a unit known not to
// be stored can be entered again, but one in doubt may be there already, and entering it blindly
// could post it twice.
QString lostServerText(const platform::db::DbError &error)
{
    const QString native = error.nativeCode();
    if (native == QLatin1String(platform::db::kUnitNotStoredCode))
        return QStringLiteral("The connection to the server ") + lostServerShown() +
               QStringLiteral(" was lost while this was being saved.  The server has been asked: nothing of "
                              "it was stored, so it has not been posted.") +
               platform::runtime::vbCrLf + platform::runtime::vbCrLf +
               QStringLiteral("Enter it again when you are ready.");
    if (native == QLatin1String(platform::db::kUnitInDoubtCode))
        return QStringLiteral("The connection to the server ") + lostServerShown() +
               QStringLiteral(
                   " was lost while this was being saved, and the server could not be asked whether "
                   "it was stored.") +
               platform::runtime::vbCrLf + platform::runtime::vbCrLf +
               QStringLiteral("Do not enter it again before you have looked for it once the server is back.");
    return QStringLiteral("The connection to the server ") + lostServerShown() +
           QStringLiteral(" is lost.  What was being saved has not been stored.") +
           platform::runtime::vbCrLf + platform::runtime::vbCrLf +
           QStringLiteral("Try again when the server is back.");
}

// The wait for a server that went away while a unit was being committed, and the words of a lost
// connection that no handler took: the program's, never the server's.
struct LostServerWording
{
    // The callbacks capture nothing and look up what they need, DataPath among it, only when
    // called, so they can be installed before DataPath is set.
    LostServerWording()
    {
        platform::db::setServerWait([](const QString &server) {
            return MsgBox(
                       QStringLiteral("The connection to the server ") + server +
                           QStringLiteral(" was lost while a change was being stored.  Waiting for the "
                                          "server to come back, to learn whether it was.") +
                           platform::runtime::vbCrLf + platform::runtime::vbCrLf +
                           QStringLiteral("Choose Retry once the server is back, or Cancel to stop waiting."),
                       MsgButtons::vbRetryCancel, MsgIcon::vbExclamation, kErrorTitle) == MsgResult::vbRetry;
        });
        platform::db::setLostUnitsTell([](const QString &server, const QStringList &entries) {
            MsgBox(
                QStringLiteral("The server ") + server +
                    QStringLiteral(" has started again without these entries, though it had said they were "
                                   "stored:") +
                    platform::runtime::vbCrLf + platform::runtime::vbCrLf +
                    entries.join(platform::runtime::vbCrLf) + platform::runtime::vbCrLf +
                    platform::runtime::vbCrLf +
                    QStringLiteral("They were lost with the old server: enter them again."),
                MsgButtons::vbOKOnly, MsgIcon::vbExclamation, kErrorTitle);
        });
        platform::ask::setErrorWording(
            [](const std::exception &e) -> std::optional<platform::ask::PlainError> {
                const auto *db = dynamic_cast<const platform::db::DbError *>(&e);
                if (!db || db->category() != ErrorCategory::ConnectionLost || !dataOnServer())
                    return std::nullopt;
                return platform::ask::PlainError{QStringLiteral("The connection to the server ") +
                                                     lostServerShown() + QStringLiteral(" is lost.") +
                                                     platform::runtime::vbCrLf + platform::runtime::vbCrLf +
                                                     QStringLiteral("Try again when the server is back."),
                                                 kErrorTitle};
            });
    }
};
// Nothing reads this object; building it is what installs the callbacks, so removing it as unused
// would leave them uninstalled.
const LostServerWording lostServerWording;

// Every unit of the program meets the half-made year's gate.
const bool halfMadeYearGated = (platform::db::setUnitGate(Refuse_Half_Made_Year), true);

// The file under this program was replaced by a year end or a restore run elsewhere: the file now in its
// place is the one to go on with, so a restore would throw that work away.
QString textReplaced()
{
    return QStringLiteral("Your data files have been replaced while ") + platform::ask::productName() +
           QStringLiteral(" had them open: a year end or a restore of a backup was run on them.  Nothing "
                          "has been written to the new files from here.") +
           platform::runtime::vbCrLf + platform::runtime::vbCrLf +
           QStringLiteral("Start the program again to carry on with the data files as they are now.") +
           platform::runtime::vbCrLf + platform::ask::productName() + QStringLiteral(" will now shutdown.");
}

// Prefers the folder the error itself names, since the disk that filled up need not be the one
// holding the data. Otherwise a data folder is made absolute, so that a relative DataPath still
// tells the user where to look.
QString fullFolder(const platform::db::DbError &error)
{
    if (!error.folder().isEmpty())
        return error.folder();
    // The server's own disk: its address is all there is to name.
    return platform::db::dataKeptInFolder(DataPath) ? QDir::toNativeSeparators(QDir(DataPath).absolutePath())
                                                    : DataPath;
}

// OK or Abort ends the program; Cancel cancels; Retry and anything else retries.
Choice choiceOf(MsgResult answer)
{
    // A box with only an OK button comes out as Fatal here, so choose() passes its answer through
    // for errors the program must end on. Where OK must not end the program, choose() ignores the
    // answer and returns Cancel itself.
    switch (answer) {
    case MsgResult::vbOK:
        return Choice::Fatal;
    case MsgResult::vbCancel:
        return Choice::Cancel;
    default:
        return Choice::Retry;
    }
}

// A case with a box shows it before returning, so the user has been told by the time the runner
// acts on the Choice. A category that breaks out of the switch comes back as PassOn with nothing
// shown, and the error goes on to the caller.
Choice choose(const platform::db::DbError &error)
{
    switch (error.category()) {
    case ErrorCategory::FileMissing:
    case ErrorCategory::NotADatabase:
        return choiceOf(MsgBox(textA(), MsgButtons::vbOKOnly, MsgIcon::vbCritical, kErrorTitle));
    case ErrorCategory::ConnectionLost:
        // The next action on a server connects again by itself: nothing to end.
        if (dataOnServer()) {
            MsgBox(lostServerText(error), MsgButtons::vbOKOnly, MsgIcon::vbExclamation, kErrorTitle);
            return Choice::Cancel;
        }
        return choiceOf(MsgBox(textB(), MsgButtons::vbOKOnly, MsgIcon::vbCritical, kErrorTitle));
    case ErrorCategory::FileReplaced:
        return choiceOf(MsgBox(textReplaced(), MsgButtons::vbOKOnly, MsgIcon::vbCritical, kErrorTitle));
    // Nothing is lost or damaged: the write was undone, and it can be made again once there is room.
    case ErrorCategory::DiskFull:
        return choiceOf(MsgBox(Disk_Full_Text(error) + platform::runtime::vbCrLf + platform::runtime::vbCrLf +
                                   QStringLiteral("Make some room on that disk and choose Retry to save it "
                                                  "again, or Cancel to leave it unsaved."),
                               MsgButtons::vbRetryCancel, MsgIcon::vbCritical, kErrorTitle));
    case ErrorCategory::TableLocked:
        return choiceOf(MsgBox(QStringLiteral("Another user has locked the table you are trying to update."),
                               MsgButtons::vbRetryCancel, MsgIcon::vbCritical, kErrorTitle));
    // Silent here because the wording belongs to the save; DataUpdate::run shows the save's own
    // message afterwards.
    case ErrorCategory::DuplicateKey:
        return Choice::DuplicateKey;
    // The server undid the unit again and again beside other writers: as a lock that does not let go.
    case ErrorCategory::RecordLocked:
    case ErrorCategory::RerunUnit:
        // No box here: the runner counts these conflicts and puts the lock question itself.
        return Choice::WriteConflict;
    case ErrorCategory::MissingObject:
        break;
    case ErrorCategory::Other:
        // Refused before it wrote anything: nothing to retry until the year end is finished.
        if (error.nativeCode() == QLatin1String(kHalfMadeYearCode)) {
            MsgBox(error.description(), MsgButtons::vbOKOnly, MsgIcon::vbExclamation,
                   QStringLiteral("Year End"));
            return Choice::Cancel;
        }
        break;
    }
    return Choice::PassOn;
}

} // namespace

Choice Handle_Data_Error(const platform::db::DbError &error)
{
    return choose(error);
}

QString Disk_Full_Cause(const platform::db::DbError &error)
{
    return QStringLiteral("The disk that holds ") + fullFolder(error) + QStringLiteral(" is full.");
}

QString Disk_Full_Text(const platform::db::DbError &error)
{
    return Disk_Full_Cause(error) +
           QStringLiteral("  Nothing has been damaged: what could not be written has not been saved, and "
                          "your data files are as they were before it.");
}

bool Is_Disk_Full(const std::exception &e)
{
    const auto *db = dynamic_cast<const platform::db::DbError *>(&e);
    return db && db->category() == ErrorCategory::DiskFull;
}

// The full disk is tested first so that it gets its fuller text whatever other type the error also
// has. An error numbered 53 with the description "File not found" reads "53 - File not found".
QString Error_Text(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const platform::db::DbError *>(&e);
        db && db->category() == ErrorCategory::DiskFull)
        return Disk_Full_Text(*db);
    if (const auto *own = dynamic_cast<const platform::runtime::Error *>(&e))
        return QString::number(own->number()) + QStringLiteral(" - ") + own->description();
    return QString::fromLocal8Bit(e.what());
}

// The flag must be set before the main window is closed, because windows go by it while they
// unload; set later, they could still ask their questions. The pointer object lives to the end of
// the function and so covers the closing.
void Quit_Program()
{
    const platform::ask::NormalPointer normal;
    QuitRequested = true;
    platform::ask::closeMainWindow();
}

// Goes through Handle_Data_Error because a bare choose() in this class would find this member
// again and recurse without end.
Choice ProgramErrorHandler::choose(const platform::db::DbError &error)
{
    return Handle_Data_Error(error);
}

void ProgramErrorHandler::quit()
{
    Quit_Program();
}

ProgramErrorHandler &programErrorHandler()
{
    static ProgramErrorHandler handler;
    return handler;
}

LockQuestionText recordLockedQuestion()
{
    return {QStringLiteral("Unable to update record, record locked."), QStringLiteral("Data Access Warning")};
}

// Each call builds its own DataUpdate, so no conflict count carries over from an earlier save.
// There is no duplicate-key message: a clash comes back as DuplicateKey with nothing shown, and
// telling the user is left to the caller.
platform::db::UnitOutcome runRecordUnit(platform::db::Connection &conn,
                                        const platform::db::UnitRunner::Body &body)
{
    return DataUpdate(conn, recordLockedQuestion()).run(body);
}

LockQuestionText accountsLockedQuestion(const QString &what)
{
    return {QStringLiteral("Unable to update ") + what +
                QStringLiteral(", one of the accounts to be updated is locked by another user."),
            QStringLiteral("Data Access Warning.")};
}

LockQuestionText ledgerLockedQuestion(const QString &what)
{
    return {QStringLiteral("Unable to update ") + what +
                QStringLiteral(", the ledger to be updated is locked by another user."),
            QStringLiteral("Data Access Warning.")};
}

platform::db::LockQuestion askingLocked(const LockQuestionText &question)
{
    return [question] {
        return MsgBox(question.text, MsgButtons::vbRetryCancel, MsgIcon::vbExclamation, question.title) ==
                       MsgResult::vbRetry
                   ? platform::db::LockAnswer::Retry
                   : platform::db::LockAnswer::Cancel;
    };
}

// Works on the end of the sentence. With the holder "USER on PC3", "record locked." loses its full
// stop and becomes "record locked by USER on PC3."; "is locked by another user." loses its last 17
// characters and becomes "is locked by USER on PC3." Other endings come back unchanged, so a new
// question must keep one of these two to name the holder.
QString Naming_Lock_Holder(const QString &text, const QString &holder)
{
    if (holder.isEmpty())
        return text;
    const QString anyone = QStringLiteral(" by another user.");
    if (text.endsWith(anyone))
        return text.left(text.size() - anyone.size()) + QStringLiteral(" by ") + holder + u'.';
    if (text.endsWith(QStringLiteral("locked.")))
        return text.left(text.size() - 1) + QStringLiteral(" by ") + holder + u'.';
    return text;
}

// The connection is captured by reference and must outlive the returned function; the question is
// copied.
platform::db::LockQuestion askingLocked(platform::db::Connection &conn, const LockQuestionText &question)
{
    return [&conn, question] {
        // Asked only now: who holds it may have changed since the unit met the lock.
        LockQuestionText named = question;
        // The name goes into a fresh copy at each asking, so a repeated question names the present
        // holder alone.
        named.text = Naming_Lock_Holder(question.text, conn.writeLockHolder());
        return askingLocked(named)();
    };
}

// Asks at the first lock, without the count of conflicts a unit has, and names no holder, having
// no connection to ask. The read may run several times, so it must begin afresh each time and not
// add to what an interrupted try left behind.
bool Read_Through_Lock(const LockQuestionText &question, const std::function<void()> &read)
{
    const platform::db::LockQuestion ask = askingLocked(question);
    for (;;) {
        try {
            read();
            return true;
        } catch (const platform::db::DbError &e) {
            if (e.category() != ErrorCategory::RecordLocked)
                throw;
            if (ask() != platform::db::LockAnswer::Retry)
                return false;
        }
    }
}

// The error is copied at a Cancel because the exception itself is gone by the time run() returns
// and the caller asks what stopped it.
platform::db::Choice DataUpdate::Handler::choose(const platform::db::DbError &error)
{
    const Choice choice = programErrorHandler().choose(error);
    if (choice == Choice::Cancel)
        cancelledBy = error;
    return choice;
}

void DataUpdate::Handler::quit()
{
    programErrorHandler().quit();
}

// handler_ is declared before runner_, so it is built before the runner is given it and destroyed
// after the runner; keep that order.
DataUpdate::DataUpdate(platform::db::Connection &conn, LockQuestionText question, QString duplicateKeyMessage)
    : duplicateKeyMessage_(std::move(duplicateKeyMessage)),
      runner_(conn, handler_, askingLocked(conn, question))
{
}

DataUpdate::DataUpdate(platform::db::Connection &conn, platform::db::LockQuestion ask)
    : runner_(conn, handler_, std::move(ask))
{
}

namespace {

// The program's handler, but silent on a unit in doubt: "do not enter it again" is an entry's advice, and
// a task that runs again closes the next period too.
class TaskErrorHandler final : public ProgramErrorHandler
{
public:
    Choice choose(const platform::db::DbError &error) override
    {
        // Gives the same Cancel as the program's handler does for a lost server, leaving out only
        // its box. Both tests are needed, for other lost connections must still be shown.
        if (error.category() == ErrorCategory::ConnectionLost &&
            error.nativeCode() == QLatin1String(platform::db::kUnitInDoubtCode))
            return Choice::Cancel;
        return ProgramErrorHandler::choose(error);
    }
};

TaskErrorHandler &taskErrorHandler()
{
    static TaskErrorHandler handler;
    return handler;
}

} // namespace

DataUpdate::DataUpdate(platform::db::Connection &conn, LockQuestionText question, TellsItsOwnDoubt)
    : runner_(conn, taskErrorHandler(), askingLocked(conn, question))
{
}

platform::db::UnitOutcome DataUpdate::run(const platform::db::UnitRunner::Body &body)
{
    // Forgets the error of an earlier run, which would otherwise still be there if this run leaves
    // by an exception.
    handler_.cancelledBy.reset();
    // The hook runs inside the same unit as the body, so what it throws is met like an error of
    // the body. Both run again when the unit is rerun, so a body must not count on values left by
    // its previous try.
    const platform::db::UnitOutcome outcome = runner_.run([&body](platform::db::TransactionGuard &unit) {
        body(unit);
        if (unitEndHook())
            unitEndHook()(unit);
    });
    // A handler's Cancel can be remembered although the run ends some other way; clearing it here
    // keeps cancelledBy() in step with the Cancelled outcome.
    if (outcome != platform::db::UnitOutcome::Cancelled)
        handler_.cancelledBy.reset();
    // Shown only after the runner has rolled the unit back, so no transaction stays open while the
    // box waits for an answer.
    if (outcome == platform::db::UnitOutcome::DuplicateKey && !duplicateKeyMessage_.isEmpty())
        MsgBox(duplicateKeyMessage_, MsgButtons::vbOKOnly, MsgIcon::vbExclamation,
               QStringLiteral("Warning!!!!"));
    return outcome;
}

// Scopes nest: each holds the hook it found, so they have to end in the reverse order of their
// making, as local variables do. The hook is one for the whole program, not one per connection.
UnitEndHookScope::UnitEndHookScope(UnitEndHook hook) : previous_(std::move(unitEndHook()))
{
    unitEndHook() = std::move(hook);
}

UnitEndHookScope::~UnitEndHookScope()
{
    unitEndHook() = std::move(previous_);
}

} // namespace common
