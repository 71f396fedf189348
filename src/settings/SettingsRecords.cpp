/*
 * Writes the practice's settings as units of work: each public function hands a lambda to
 * common::runRecordUnit, does its SQL on the connection the unit offers and returns the unit's
 * outcome. The three saves that include the practice details share writePracticeDetails, which
 * runs inside whichever unit the caller has opened, so the setup step or the preferences written
 * beside it belong to the same unit. Values arrive ready made from the caller; apart from the
 * numeric test on two texts, they are written as given.
 */
#include "settings/SettingsRecords.h"

#include "common/DataErrors.h"
#include "datafiles/InitialData.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionGuard.h"
#include "platform/runtime/Conversions.h"

namespace settings {

namespace rt = platform::runtime;
using namespace platform::db::units;

namespace {

// Opens no unit of its own, so it has to be called from inside one; outside, a failure between its
// statements would leave the company row and the system settings out of step. The UPDATEs carry no
// WHERE, since each table is treated as holding a single row.
void writePracticeDetails(Connection &conn, const PracticeValues &values, const QDateTime &stamp)
{
    // Copied because values is const and the stamp goes on as the tenth parameter, behind the nine
    // company columns, which the caller must supply in the order of the SQL.
    platform::db::Params details = values.details;
    details.append(stamp);
    // An UPDATE that touches no row means the table is still empty, so the row is inserted
    // instead. Both statements name their columns in the same order, which lets one parameter list
    // serve both; a new column has to go into both and into details.
    if (conn.execute(
            QStringLiteral("UPDATE CompanyDetails SET CompanyName = ?, Address1 = ?, Address2 = ?, "
                           "Address3 = ?, Address4 = ?, Phone = ?, Fax = ?, Email = ?, VatNumber = ?, "
                           "TimeStamp = ?"),
            details) == 0)
        conn.execute(QStringLiteral("INSERT INTO CompanyDetails (CompanyName, Address1, Address2, Address3, "
                                    "Address4, Phone, Fax, Email, VatNumber, TimeStamp) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     details);
    conn.execute(QStringLiteral("UPDATE SystemSettings SET ChequePrinting = ?, VatType = ?, Currency = ?, "
                                "CurrentMonth = ?"),
                 {values.cheques, values.vatType, values.currency, values.month});
    // Text that is not a number leaves the stored limit as it is instead of setting it to zero;
    // the time unit below follows the same rule.
    if (rt::IsNumeric(values.limitText))
        conn.execute(QStringLiteral("UPDATE SystemSettings SET S239Limit = ?"), {rt::CCur(values.limitText)});
    if (rt::IsNumeric(values.unitText))
        conn.execute(QStringLiteral("UPDATE SystemSettings SET TimeUnit = ?"),
                     {rt::CLng(rt::CDbl(values.unitText))});
}

} // namespace

UnitOutcome saveVatRates(Connection &conn, const QStringList &details, const QVector<double> &rates)
{
    return common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        Connection &c = unit.connection();
        // The length of details decides how many codes are written, so rates needs at least as
        // many entries. Three details write codes 1, 2 and 3, and a row with code 4 stays
        // untouched.
        for (int i = 0; i < details.size(); ++i) {
            if (c.execute(QStringLiteral("UPDATE Vat_Rates SET Details = ?, Rate = ? WHERE Code = ?"),
                          {details[i], rates[i], i + 1}) == 0)
                c.execute(QStringLiteral("INSERT INTO Vat_Rates (Code, Details, Rate) VALUES (?, ?, ?)"),
                          {i + 1, details[i], rates[i]});
        }
    });
}

UnitOutcome saveTimeSettings(Connection &conn, bool reference, bool weekNumber, bool multiplier)
{
    return common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        unit.connection().execute(
            QStringLiteral("UPDATE SystemSettings SET TimeRef = ?, TimeWeekNum = ?, TimeMultiplier = ?"),
            {reference, weekNumber, multiplier});
    });
}

UnitOutcome savePayee(Connection &conn, std::optional<qint64> payeeId, const QString &name)
{
    return common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        if (!payeeId)
            unit.connection().execute(QStringLiteral("INSERT INTO Payees (Name) VALUES (?)"), {name});
        else
            unit.connection().execute(QStringLiteral("UPDATE Payees SET Name = ? WHERE PayeeID = ?"),
                                      {name, *payeeId});
    });
}

UnitOutcome deletePayee(Connection &conn, qint64 payeeId)
{
    return common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        unit.connection().execute(QStringLiteral("DELETE FROM Payees WHERE PayeeID = ?"), {payeeId});
    });
}

UnitOutcome savePracticeDetails(Connection &conn, const PracticeValues &values, const QDateTime &stamp)
{
    return common::runRecordUnit(
        conn, [&](TransactionGuard &unit) { writePracticeDetails(unit.connection(), values, stamp); });
}

UnitOutcome saveFirstRunPracticeDetails(Connection &conn, const PracticeValues &values,
                                        const QDateTime &stamp)
{
    return common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        writePracticeDetails(unit.connection(), values, stamp);
        datafiles::Mark_Setup_Step_Done(unit.connection(), datafiles::kSetupPracticeDetails);
    });
}

UnitOutcome savePracticePrefs(Connection &conn, const PracticeValues &values, const PracticePrefs &prefs,
                              const QDateTime &stamp)
{
    return common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        Connection &c = unit.connection();
        writePracticeDetails(c, values, stamp);
        // The opening balance date is kept out of writePracticeDetails, so the plain save and the
        // first-run save leave it alone.
        c.execute(QStringLiteral("UPDATE SystemSettings SET OBalDate = ?"), {prefs.opening});
        if (prefs.invoiceNumber)
            c.execute(QStringLiteral("UPDATE Counters SET InvoiceNumber = ?"), {*prefs.invoiceNumber});
        c.execute(QStringLiteral("UPDATE Settings1 SET CheckMonth = ?, CostsVat = ?, SupplierVat = ?, "
                                 "DefaultOffice = ?, DefaultClient = ?, CreateInvoice = ?"),
                  {prefs.monthCheck, prefs.costsVat, prefs.supplierVat, prefs.officeBank,
                   QString(QLatin1String("")), prefs.createInvoice});
    });
}

} // namespace settings
