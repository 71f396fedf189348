// The bank and VAT listings of the nominal reports without a window: the client balancing statement, the
// highest value bank lines, the saved reconciliation, the bank register and the VAT paid over. Each is read
// in a fixed number of set-based statements and laid out on the report page engine.
#pragma once

#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"
#include "reportout/RepPrint.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <functional>

namespace nominalreports {

// Client balancing statement

struct BalancingCriteria
{
    bool periodic = false;
    int period = 1;                // the end of which the periodic statement is drawn
    bool includeZero = true;       // client banks at 0.00 listed too
    bool excludeZeroClosed = true; // of those, not the closed ones (current statement only)
};

struct BalancingBank
{
    QString code, description;
    platform::runtime::Currency balance;
};

struct BalancingStatement
{
    platform::runtime::Currency clientTotal; // what the matters hold for their clients
    QVector<BalancingBank> banks;            // the client banks listed, in code order
    platform::runtime::Currency bankTotal;
    bool hasControl = false;             // the client control account exists (always, for a periodic one)
    platform::runtime::Currency control; // its credit balance as a positive figure
};

// Three statements, whatever the number of matters or banks.
BalancingStatement clientBalancing(platform::db::Connection &conn, const BalancingCriteria &criteria);

// What follows the caption in the page title.
QString balancingTitleSuffix(const BalancingCriteria &criteria);

// Under the page heading; `step` is called three times while the statement is laid out.
void Print_Balancing_Statement(reportout::RepPrint &rep, const BalancingStatement &statement,
                               const BalancingCriteria &criteria, const std::function<void()> &step = {});

// Highest value bank lines

struct HighValueLine
{
    QDate date;
    qint64 number = 0;
    QString reference, details, type, bank, ledger;
    platform::runtime::Currency amount; // net + VAT
};

// The `count` largest lines of the bank accounts this year, journals and petty cash left out, largest
// first (ties by date and number); one statement.
QVector<HighValueLine> highValueLines(platform::db::Connection &conn, int count);

void Print_High_Value(reportout::RepPrint &rep, const QVector<HighValueLine> &lines,
                      const QString &countText);

// Saved bank reconciliation

// The periods a reconciliation of the bank was saved under, lowest first.
QVector<int> savedPeriods(platform::db::Connection &conn, const QString &bank);

struct SavedItem
{
    QDate date;
    QString reference;
    platform::runtime::Currency amount;
    bool lodgement = false;
};

struct SavedReconciliation
{
    QString code, description; // "Unknown Bank Account" without a Nominal row
    int period = 0;
    QDate saved;                         // null when the set has no balance line
    platform::runtime::Currency balance; // the nominal balance when it was saved
    platform::runtime::Currency cheques, lodgements;
    QVector<SavedItem> items; // cheques by date, then lodgements by date
    platform::runtime::Currency statementBalance() const { return balance + cheques - lodgements; }
};

SavedReconciliation savedReconciliation(platform::db::Connection &conn, const QString &bank, int period);

void Print_Saved_Bank_Rec(reportout::RepPrint &rep, const SavedReconciliation &rec);

// Bank register

struct RegisterAccount
{
    QString code, description, branch, designation, bic, iban;
    QDate opened, closed;
    QString signatories[5];
};

// The bank accounts from..to (4 characters, else the widest bound), closed ones included, in code order.
QVector<RegisterAccount> bankRegister(platform::db::Connection &conn, const QString &fromText,
                                      const QString &toText);

void Print_Bank_Register(reportout::RepPrint &rep, const QVector<RegisterAccount> &accounts,
                         const QString &fromText, const QString &toText,
                         const std::function<void()> &step = {});

// VAT payments

struct VatPayment
{
    QDate date;
    qint64 number = 0;
    QString details;
    platform::runtime::Currency vat;
};

struct VatPayments
{
    QVector<VatPayment> payments, refunds; // each in date order
};

// The VAT paid over and refunded through the banks: one statement.
VatPayments vatPayments(platform::db::Connection &conn);

void Print_Vat_Payments(reportout::RepPrint &rep, const VatPayments &lines, bool includeRefunds);

} // namespace nominalreports
