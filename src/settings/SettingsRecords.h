// The practice's settings rows on the data file, without a window: the VAT rates, the time settings, the
// payees and the practice details and preferences. Every writing procedure runs one unit through
// common::DataUpdate over the connection given and hands back its outcome.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/UnitRunner.h"
#include "platform/db/Values.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace settings {

// Code i + 1 gets details[i] and rates[i] (a fraction), its row made when it has none.
platform::db::UnitOutcome saveVatRates(platform::db::Connection &conn, const QStringList &details,
                                       const QVector<double> &rates);

platform::db::UnitOutcome saveTimeSettings(platform::db::Connection &conn, bool reference, bool weekNumber,
                                           bool multiplier);

// A new payee when payeeId is empty, else the payee's new name.
platform::db::UnitOutcome savePayee(platform::db::Connection &conn, std::optional<qint64> payeeId,
                                    const QString &name);
platform::db::UnitOutcome deletePayee(platform::db::Connection &conn, qint64 payeeId);

// What the practice-details frame's fields hold, read once before a save.
struct PracticeValues
{
    QString name;
    platform::db::Params details; // the CompanyDetails columns, the name first
    QString vatType;
    int currency = 0;
    int month = 0;
    bool cheques = false;
    QString limitText; // written only when numeric
    QString unitText;  // written only when numeric
};

// The CompanyDetails row, stamped, and the shared SystemSettings columns; the others are left alone.
platform::db::UnitOutcome savePracticeDetails(platform::db::Connection &conn, const PracticeValues &values,
                                              const QDateTime &stamp);
// The same, from the first run: the practice-details step is marked done in the same unit.
platform::db::UnitOutcome saveFirstRunPracticeDetails(platform::db::Connection &conn,
                                                      const PracticeValues &values, const QDateTime &stamp);

// The preferences' own columns beside the practice details.
struct PracticePrefs
{
    QDate opening;                       // null: none
    std::optional<qint32> invoiceNumber; // empty: the counter is left alone
    bool monthCheck = false;
    qint16 costsVat = 1;
    qint16 supplierVat = 1;
    QString officeBank;
    bool createInvoice = false;
};
// The practice details and the preferences in one unit, so a failure part-way leaves every row as it was.
platform::db::UnitOutcome savePracticePrefs(platform::db::Connection &conn, const PracticeValues &values,
                                            const PracticePrefs &prefs, const QDateTime &stamp);

} // namespace settings
