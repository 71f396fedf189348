// The bank reconciliation statement and the list of reconciled items without a window: what each prints,
// read in a fixed number of set-based statements, and their layout on the report page engine.
#pragma once

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"
#include "reportout/RepPrint.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace nominalreports {

// BankRec.Type: a payment out of the bank and money paid in.
namespace BankItem {
inline const QString Cheque = QStringLiteral("C");
inline const QString Lodgement = QStringLiteral("L");
} // namespace BankItem

// Empties the cells 0 to 4 of a bank report's row, leaving the rest as they are.
void Clear_Row_Cells(QStringList &cells);

// The progress window of a run ("Creating Report", one step an account or an item); empty parts do nothing.
struct BankProgress
{
    std::function<void(int steps)> show;
    std::function<void()> step;
    std::function<void()> close;
};

// Reconciliation statement

struct OutstandingItem
{
    QDate date;
    QString reference, type;
    platform::runtime::Currency amount;
};

struct BankStatement
{
    QString code;
    QString description; // "Unknown Bank Account" without a Nominal row
    platform::runtime::Currency nominalBalance;
    platform::runtime::Currency cheques, lodgements; // the outstanding totals
    QVector<OutstandingItem> items;                  // cheques by date and number, then lodgements
    // What the bank's statement should show.
    platform::runtime::Currency statementBalance() const { return nominalBalance + cheques - lodgements; }
};

// Every bank account from..to (4 characters, else the open bound), closed ones included, in code order,
// with its items not yet reconciled: two statements, whatever the number of accounts.
QVector<BankStatement> bankStatements(platform::db::Connection &conn, const QString &fromText,
                                      const QString &toText);

// Lays the statements out, an account a page, headed with the period.
void Print_Bank_Rec_Statement(reportout::RepPrint &rep, const QVector<BankStatement> &statements, int period,
                              const BankProgress &progress = {});

// Reconciled items

enum class ReconciledBy { DateEntered = 0, DateReconciled = 1, PeriodReconciled = 2 };

struct ReconciledCriteria
{
    QString bank; // 4 characters, else the first bank code
    ReconciledBy by = ReconciledBy::DateEntered;
    QString fromText, toText; // the boxes of the chosen selection as typed
};

struct ReconciledItem
{
    QDate date;
    QString reference;
    platform::runtime::Currency amount;
    bool lodgement = false;
    QVariant period; // Null when never ticked in this year
    QDate reconciled;
};

struct ReconciledList
{
    bool found = false; // the account has a Nominal row
    QString code, description;
    QVector<ReconciledItem> items;
};

ReconciledList reconciledItems(platform::db::Connection &conn, const ReconciledCriteria &criteria);

void Print_Reconciled_Items(reportout::RepPrint &rep, const ReconciledList &list,
                            const ReconciledCriteria &criteria, const BankProgress &progress = {});

} // namespace nominalreports
