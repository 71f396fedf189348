// The client and matter record's work on the data file, without a window: client references, matter
// numbers, the status rules of a matter, deleting clients and matters, and the client's codes. Every
// writing procedure runs as units through common::DataUpdate; what happened comes back as a value and the
// window says it.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/UnitRunner.h"
#include "platform/runtime/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace clients {

// The highest counter of a client reference's letter part and of a client's matters.
constexpr int kMaxCounter = 999;
// What the matter counter gives when the client has no number left.
inline const QString kNoMatterNumber = QStringLiteral("1000");
inline const QString kSystemClient = QStringLiteral("ZZZ999");

// Three characters from the names: up to three letters A to Z of the last name, "#" for the places left,
// and the first letter A to Z of the first name, when it has one, in place of the third.
QString clientLetterPart(const QString &lastName, const QString &firstName);
// 1 gives "001", 42 "042", 999 "999".
QString threeDigits(int counter);

// The reserved system matters whose status is never changed and the three that are never deleted.
bool isSystemMatter(const QString &matterNumber);
bool isUndeletableMatter(const QString &matterNumber);

// The columns of Client_Details that the client tab edits.
struct ClientFields
{
    QString title, oldRef, lastName, firstName;
    std::array<QString, 4> address;
    QString postCode, taxNumber, workPhone, homePhone, mobilePhone, email, fax;
    QDate takeOn; // null: none
    bool will = false;
    QString memo, partner;
};

struct ClientSave
{
    platform::db::UnitOutcome outcome = platform::db::UnitOutcome::Cancelled;
    QString reference; // the new client's reference
    QDateTime stamp;   // the TimeStamp written
    bool countersFull = false; // the letter part's counter stands at 999: nothing written
};

// A new client: the next reference of its letter part (skipping references already held), the row with
// LastMatter 0 and an empty client type, and its ten empty code slots, all in one unit.
ClientSave addClient(platform::db::Connection &conn, const ClientFields &fields, const QDateTime &now);
// An existing client's row; Committed with rowMissing false when written.
struct ClientUpdate
{
    platform::db::UnitOutcome outcome = platform::db::UnitOutcome::Cancelled;
    bool rowMissing = false;
    QDateTime stamp;
};
ClientUpdate updateClient(platform::db::Connection &conn, const QString &reference, const ClientFields &fields,
                          const QDateTime &now);

// The stored TimeStamp of a row; invalid when the row or its stamp is missing.
QDateTime storedClientStamp(platform::db::Connection &conn, const QString &reference);
QDateTime storedMatterStamp(platform::db::Connection &conn, const QString &matterNumber);
// Two stamps differ only when both are set and are not equal.
bool stampsDiffer(const QDateTime &loaded, const QDateTime &stored);

enum class ClientDeletion { Deleted, HasMatters, Missing, Stopped };
// The client's code slots and its row in one unit, refused when it has matters by then.
ClientDeletion deleteClient(platform::db::Connection &conn, const QString &reference);

// The client's three specific codes and ten database codes, in one unit; the TimeStamp is left alone.
struct ClientCodes
{
    QString clientType, local, genRef;
    std::array<QString, 10> dbCodes;
};
platform::db::UnitOutcome saveClientCodes(platform::db::Connection &conn, const QString &reference,
                                          const ClientCodes &codes);
// The ten database codes by slot, making the ten empty slots first when the client has none.
std::array<QString, 10> loadDatabaseCodes(platform::db::Connection &conn, const QString &reference);

// The columns of Matter_Details that the matter tab edits.
struct MatterFields
{
    QString oldRef, feeEarner, typeCode, description;
    QDate start, limitation, diary;
    platform::runtime::Currency budget, value, loanValue, settleValue;
    QString memo;
    bool undertaking = false;
    QString status; // "O", "C" or "A"; empty: not written
};

struct MatterSave
{
    platform::db::UnitOutcome outcome = platform::db::UnitOutcome::Cancelled;
    QString counter;            // the three digits of the new matter
    bool countersFull = false;  // the client's counter stands at 999: nothing written
    bool rowMissing = false;    // an existing matter another workstation deleted
    QDateTime stamp;
};
// A new matter of the client under its next counter (skipping numbers already held), in one unit.
MatterSave addMatter(platform::db::Connection &conn, const QString &clientRef, const MatterFields &fields,
                     const QDateTime &now);
MatterSave updateMatter(platform::db::Connection &conn, const QString &matterNumber, const MatterFields &fields,
                        const QDateTime &now);

// Not a reserved matter and no ledger line.
bool Allow_Matter_Delete(platform::db::Connection &conn, const QString &matterNumber);

// Why a matter cannot be deleted.
struct MatterLines
{
    bool transactions = false; // ledger or time lines
    bool undertakings = false;
    bool any() const { return transactions || undertakings; }
};
MatterLines matterLines(platform::db::Connection &conn, const QString &matterNumber);
// The lines that refuse the delete, one per line, each ended by CR LF; "" when none does.
QString matterDeleteRefusal(const MatterLines &lines);

struct MatterDeletion
{
    platform::db::UnitOutcome outcome = platform::db::UnitOutcome::Cancelled;
    MatterLines lines; // found inside the unit: nothing deleted
    bool deleted = false;
};
// Probes and deletes in one unit, so a posting by another workstation cannot come in between.
MatterDeletion deleteMatter(platform::db::Connection &conn, const QString &matterNumber);

// A bill of the matter with something outstanding.
bool Has_Outstanding_Bill(platform::db::Connection &conn, const QString &matterNumber);

// Leaving Open: the reasons it may not, each ended by LF CR; rowMissing when the matter is gone.
struct StatusCheck
{
    bool rowMissing = false;
    QString reasons;
    bool allowed() const { return !rowMissing && reasons.isEmpty(); }
};
StatusCheck Check_Matter_Status_Change(platform::db::Connection &conn, int statusIndex,
                                       const QString &matterNumber);

// The columns of Undertakings that the undertakings tab edits.
struct UndertakingFields
{
    QDate given, discharged; // null: none
    QString details, givenRec, type;
};
struct UndertakingChange
{
    platform::db::UnitOutcome outcome = platform::db::UnitOutcome::Cancelled;
    bool rowMissing = false; // another workstation deleted the undertaking: nothing changed
};
// A new undertaking of the matter when id is empty, else the matter's undertaking id; one unit.
UndertakingChange saveUndertaking(platform::db::Connection &conn, const QString &matterNumber,
                                  std::optional<qint64> id, const UndertakingFields &fields);
UndertakingChange deleteUndertaking(platform::db::Connection &conn, const QString &matterNumber, qint64 id);

} // namespace clients
