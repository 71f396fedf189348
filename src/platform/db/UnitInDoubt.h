// What a unit whose COMMIT went unanswered is known by, and what becomes of it, for every store (one that
// never leaves a COMMIT in doubt has none).
#pragma once

#include <QString>
#include <QtGlobal>

namespace platform::db {

// A unit whose COMMIT went unanswered because the connection to the server was lost is settled by asking
// the server once it answers again: committed, the commit returns as any other; otherwise a ConnectionLost
// DbError whose nativeCode() is one of these: the server says nothing of the unit was stored, or the
// server could not be asked (whoever waited gave up) and nobody knows yet.
inline constexpr const char *kUnitNotStoredCode = "TV001";
inline constexpr const char *kUnitInDoubtCode = "TV002";
// What a unit left in doubt is known by on the server: its mark (a random token the unit wrote into the
// file's UnitMarks in the same unit, where the file has them: stored exactly when the mark is there), its
// transaction number, the session that ran it and the server's life it ran in (its start and its last
// recovery from a crash: a server that recovered from a crash may give a number again whose unit it lost,
// so a number's fate is its own only in its life). Empty where no COMMIT is ever in doubt (a folder).
struct UnitInDoubt
{
    QString transaction;
    int session = 0;
    QString serverLife;
    // The server answered, in a later life than the unit's, and the unit has no mark: the number can no
    // longer tell.
    bool lifeEnded = false;
    QString mark;
    qint64 leftAtMs = 0; // when the COMMIT went unanswered, by this process's steady clock
    bool isEmpty() const { return transaction.isEmpty(); }
};
// How long the server keeps a unit's mark (by its own clock), and how long a unit left in doubt may be
// settled by its mark's absence: well inside it, so that a mark pruned is never taken for a unit lost.
inline constexpr qint64 kUnitMarksKeptSeconds = 8 * 24 * 3600;
inline constexpr qint64 kUnitMarkAnswersMs = 7LL * 24 * 3600 * 1000;
// What the server says of a unit in doubt when asked again: stored, nothing of it stored, or still not known
// (the server away, or it cannot tell: LifeEnded, a unit without a mark asked in a later life).
enum class UnitFate { Committed, NotStored, Unknown, LifeEnded };

} // namespace platform::db
