/*
 * Changes the archive in units run through common::DataUpdate: one replaces a memo, the other
 * deletes a range of matters with their lines and, if asked, the clients left over. Results
 * gathered inside a unit are reported only if it committed. A deletion also holds MANAGER's
 * process code from before its unit starts until after it ends. Within that unit, lines go first,
 * then matters, then clients, because each step depends on what the one before has left.
 */
#include "archive/ArchiveRecords.h"

#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/MultiUserGuards.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionGuard.h"

namespace archive {

using namespace platform::db::units;

namespace {
namespace records {

// Puts MANAGER's process code back however the deletion ends.
class DeletionMark
{
public:
    DeletionMark() { common::Set_Manager_Process(common::ManagerProcess::DeletingArchive); }
    // Runs while an error from the deletion may still be unwinding. An exception leaving a
    // destructor would end the program, so a failure to reset the code is swallowed here.
    ~DeletionMark()
    {
        try {
            if (common::DataConnection.isOpen())
                common::Set_Manager_Process(common::ManagerProcess::None);
        } catch (const std::exception &) {
            // The next MANAGER login clears a code left by a lost connection.
        }
    }
    // A copy would clear the code when it went away, while the deletion was still running.
    DeletionMark(const DeletionMark &) = delete;
    DeletionMark &operator=(const DeletionMark &) = delete;
};

// The placeholders are, in order, the first matter, the last matter and the latest archive date;
// both ends of the range count. A Null ArchiveDate makes the comparison Null, so such a matter is
// not chosen. The count and both deletes use this one text with the same parameters, so they agree
// on the matters.
const QString kChosenMatters = QStringLiteral("SELECT Number COLLATE NOCASE FROM ArchiveMatters WHERE Number "
                                              "COLLATE NOCASE >= ? COLLATE NOCASE AND Number "
                                              "COLLATE NOCASE <= ? COLLATE NOCASE AND ArchiveDate <= ?");

} // namespace records
} // namespace

MemoSaved Save_Archived_Memo(Connection &archive, MemoOf of, const QString &key, const QString &loaded,
                             const QString &typed, bool overwrite)
{
    const QString table =
        of == MemoOf::Client ? QStringLiteral("ArchiveClients") : QStringLiteral("ArchiveMatters");
    // The client's reference or the matter's number case-blind on both sides.
    const QString column = of == MemoOf::Client
                               ? QStringLiteral("Reference COLLATE NOCASE = ? COLLATE NOCASE")
                               : QStringLiteral("Number COLLATE NOCASE = ? COLLATE NOCASE");
    // Holds until the unit's code decides otherwise; each path through that code sets it before
    // leaving.
    MemoSaved saved = MemoSaved::NotSaved;
    const UnitOutcome outcome =
        common::DataUpdate(archive, common::recordLockedQuestion()).run([&](TransactionGuard &unit) {
            const platform::db::Recordset rs = unit.connection().query(
                QStringLiteral("SELECT Memo FROM ") + table + QStringLiteral(" WHERE ") + column, {key});
            if (rs.eof()) {
                saved = MemoSaved::NotFound;
                return;
            }
            // The stored memo is read in the same unit that writes it. If the window loaded "A"
            // and the table now holds "B", nothing is written and the caller learns of the change,
            // unless overwrite is set.
            if (!overwrite && rs.text(QStringLiteral("Memo")) != loaded) {
                saved = MemoSaved::ChangedElsewhere;
                return;
            }
            unit.connection().execute(QStringLiteral("UPDATE ") + table +
                                          QStringLiteral(" SET Memo = ? WHERE ") + column,
                                      {typed, key});
            saved = MemoSaved::Saved;
        });
    // What the unit's code decided counts only after a commit; with any other outcome even
    // NotFound or ChangedElsewhere becomes NotSaved.
    return outcome == UnitOutcome::Committed ? saved : MemoSaved::NotSaved;
}

// Must run after the matters are deleted, or their clients would still count as having one. NOT
// EXISTS is unaffected by a matter with a Null Reference, which under NOT IN would keep every
// client from being deleted.
int Delete_Archived_Clients(Connection &unitConnection, const common::ProgressSink &progress)
{
    const bool any =
        unitConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM ArchiveClients")).toLongLong() > 0;
    const common::ProgressScope bar(progress, QStringLiteral("Checking Archived Clients"), any ? 1 : 0);
    const int deleted = unitConnection.execute(
        QStringLiteral("DELETE FROM ArchiveClients WHERE NOT EXISTS "
                       "(SELECT 1 FROM ArchiveMatters m WHERE m.Reference COLLATE NOCASE = "
                       "ArchiveClients.Reference COLLATE NOCASE)"));
    bar.step();
    return deleted;
}

DeletionResult Delete_Archived_Matters(Connection &archive, const ArchiveDeletion &what,
                                       const common::ProgressSink &progress)
{
    // Only a full nine-character number limits the range: a six-character entry is not taken as a
    // prefix but replaced by the highest bound, so the range runs to the end.
    const QString to = what.toMatter.size() == 9 ? what.toMatter : QStringLiteral("ZZZZZZZZZ");
    // An empty From box is the first matter: never a Null, which would select nothing.
    const QString from = what.fromMatter.isNull() ? QStringLiteral("") : what.fromMatter;
    const platform::db::Params chosen{from, to, what.archivedBefore};
    // Declared before the unit runs, so it is destroyed after the unit has ended, whether that
    // returns or throws.
    records::DeletionMark mark;
    DeletionResult result;
    result.outcome =
        common::DataUpdate(archive, common::recordLockedQuestion()).run([&](TransactionGuard &unit) {
            Connection &c = unit.connection();
            const QString in = QStringLiteral(" IN (") + records::kChosenMatters + QLatin1Char(')');
            // Set-based: the chosen matters go in one step.
            const bool any = c.scalar(QStringLiteral("SELECT COUNT(*) FROM (") + records::kChosenMatters +
                                          QStringLiteral(") chosen"),
                                      chosen)
                                 .toLongLong() > 0;
            common::ProgressScope bar(progress, QStringLiteral("Checking Archived Matters"), any ? 1 : 0);
            // Lines must go before their matters: the subquery finds them through ArchiveMatters,
            // and once those rows are gone it would choose nothing and leave the lines behind.
            c.execute(QStringLiteral("DELETE FROM ArchiveTrans WHERE Matter COLLATE NOCASE") + in, chosen);
            // Time lines and undertakings stay: a firm's record of its undertakings outlives a cleanup.
            result.matters = c.execute(
                QStringLiteral("DELETE FROM ArchiveMatters WHERE Number COLLATE NOCASE") + in, chosen);
            bar.step();
            // Closed by hand because the client step opens a progress window of its own while this
            // one is still in scope.
            bar.close();
            result.clients = what.clientsWithoutMatters ? Delete_Archived_Clients(c, progress) : 0;
        });
    // The counts were set inside the unit, so they are cleared when its deletions did not take
    // effect.
    if (result.outcome != UnitOutcome::Committed)
        result.matters = result.clients = 0;
    return result;
}

DeletionResult Delete_Archived_Matters(Connection &archive, const ArchiveDeletion &what)
{
    return Delete_Archived_Matters(archive, what, {});
}

} // namespace archive
