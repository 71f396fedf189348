// Journals of the nominal ledger: a batch of debit and credit lines posted as one transaction in one unit,
// and the standing journals kept for reuse. The poster reads a copy of the batch, so the window clears its
// batch only once the journal is committed; every account is checked again inside the unit.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/UnitRunner.h"
#include "posting/EntryBatch.h"

#include <QDate>
#include <QString>

namespace nominal {

enum class JournalType { Standard = 0, Auditor = 1, Reversing = 2, Standing = 3 };

// How many lines a journal or the standing journals hold.
inline constexpr int kJournalLines = 30;

struct JournalResult
{
    platform::db::UnitOutcome unit = platform::db::UnitOutcome::Committed;
    qint32 transNumber = 0; // 0 when nothing was posted
    int lines = 0;          // lines written
    QString refused;        // why the unit wrote nothing although it ran (an account, a line), else empty
    bool posted() const { return unit == platform::db::UnitOutcome::Committed && refused.isEmpty(); }
};

// The number of the opening-balance transaction (PeriodicDetails, period 0); 0 when there is none.
qint32 Get_Opening_Trans_Number(platform::db::Connection &conn);
// That transaction's date, or today when it has no lines.
QDate Get_Opening_Trans_Date(platform::db::Connection &conn);
// The highest SubNumber of the transaction, 0 when it has none.
int Get_Next_Sub_Number(platform::db::Connection &conn, qint32 number);

// Why a journal line may not be posted to `code` (missing, closed, not for journals, below 4999 in an
// auditor journal), or empty when it may.
QString journalAccountRefusal(platform::db::Connection &conn, const QString &code, JournalType type);

// Posts the used lines of `batch` (Matter the code, Net signed: a debit above 0, a credit below) as one
// journal: "JD"/"JC" lines numbered from 1 (an auditor journal follows the opening-balance transaction's
// lines under its number, and moves the month-end balances of the closed periods too), the nominal lines
// of a reversing journal marked. One unit: nothing is written unless all of it is. Refused, with nothing
// written, when the lines do not balance, a line has an account and no amount, or an account no longer
// takes a journal.
JournalResult Post_Journal_Batch(platform::db::Connection &conn, const posting::EntryBatch &batch,
                                 JournalType type, const QDate &date, const QString &reference);

// The standing journals as a batch of kJournalLines rows (free rows for empty slots; a slot's empty amount
// read as 0). False when the table holds no rows.
bool Load_Standing_Journals(platform::db::Connection &conn, posting::EntryBatch &batch);

struct StandingSave
{
    platform::db::UnitOutcome unit = platform::db::UnitOutcome::Committed;
    QString refused; // the lines with an account and no amount; nothing saved
    bool saved() const { return unit == platform::db::UnitOutcome::Committed && refused.isEmpty(); }
};
// Writes the batch's rows into standing slots 1 to kJournalLines in one unit (a free row empties its slot).
// Refused, saving nothing, while a line has an account and no amount.
StandingSave Save_Standing_Journals(platform::db::Connection &conn, const posting::EntryBatch &batch);

} // namespace nominal
