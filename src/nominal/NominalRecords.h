// The writes of the nominal ledger's windows, without a window: the accounts of the chart (add, save,
// delete), the bank-rec lock of a bank account, and the update of a reconciliation with its saved copy.
// Every procedure runs one unit through common::DataUpdate over the connection given and writes through it.
#pragma once

#include "common/Progress.h"
#include "platform/db/Connection.h"
#include "platform/db/UnitRunner.h"
#include "platform/runtime/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <array>
#include <functional>
#include <optional>

namespace nominal {

using platform::runtime::Currency;

struct BankDetails
{
    QString branch, designation, bic, iban; // BIC and IBAN stored Null when empty
    QDate opened, closed;                   // Null when not a date
    std::array<QString, 5> signatories;
};

// What the record window's Save writes.
struct AccountFields
{
    QString code;
    QString description; // trimmed by the writer
    bool closed = false;
    std::array<Currency, 12> budget{};
    std::array<Currency, 12> lastYear{};
    bool writeLastYear = true; // false once a year end has been run
    BankDetails bank;          // written only for a flagged bank account of 7650-7999
};

struct SaveResult
{
    platform::db::UnitOutcome unit = platform::db::UnitOutcome::Committed;
    bool written = false; // false: the user kept another user's save
    QString savedStamp;   // the row's TimeStamp as written
};

// A new account (adding: its defaults from the code, and the table's key refusing a code in use, with the
// duplicate message) or the fields of an existing one. For an existing account, when the stored TimeStamp
// is not the one it was loaded with (a stamp present on one side only counts as a change),
// keepOthersSave() is asked, inside the unit, whether to overwrite; true keeps the other save.
SaveResult saveAccount(platform::db::Connection &conn, const AccountFields &fields, bool adding,
                       const QString &loadedStamp, const QDateTime &now,
                       const std::function<bool()> &overwriteOthersSave);

enum class DeleteRefusal { None, ControlAccount, HasTransactions, UnreconciledItems };
struct DeleteResult
{
    platform::db::UnitOutcome unit = platform::db::UnitOutcome::Committed;
    DeleteRefusal refused = DeleteRefusal::None;
};
// The account with its bank items and their detail lines, in one transaction; refused (nothing written)
// for a control account, an account with lines, or one with unreconciled bank items.
DeleteResult deleteAccount(platform::db::Connection &conn, const QString &code);

// The bank-rec lock on the account's row. Who holds it; empty when free.
QString bankRecLockHolder(platform::db::Connection &conn, const QString &code);
// Takes the lock for `user` when it is free, already the user's, or held by a user whose workstation is no
// longer attached (`attached`: the computers attached now). True when the user holds it afterwards.
bool takeBankRecLock(platform::db::Connection &conn, const QString &code, const QString &user,
                     const QStringList &attached);
// Frees the lock only while `user` holds it.
void releaseBankRecLock(platform::db::Connection &conn, const QString &code, const QString &user);

// One listed item at an update: its BankRec number and what the list shows.
struct RecItem
{
    qint64 number = 0;
    QDate date;
    QString ref;
    Currency amount;
    bool lodgement = false;
    bool ticked = false;
};
struct SavedCopy
{
    int period = 0;
    Currency balance;
};
// Marks the ticked items reconciled in `period` on `today` (reconcile) or returns them (undo); with a
// copy, the account's saved reconciliation for the copy's period is replaced by its balance row and one
// row per item left unticked. One transaction. The progress, when given, moves a step an item.
platform::db::UnitOutcome updateBankRec(platform::db::Connection &conn, const QString &code, bool reconcile,
                                        const QVector<RecItem> &items, int period, const QDate &today,
                                        const std::optional<SavedCopy> &copy,
                                        const common::ProgressSink &progress = {});

} // namespace nominal
