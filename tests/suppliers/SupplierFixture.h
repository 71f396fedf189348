// A small suppliers ledger on the test's data file: four suppliers, their invoices, payments, a credit note,
// a memo and two matter lines that pay suppliers, with the year's opening-balance transaction at 10.
#pragma once

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Currency.h"
#include "support/TestFolders.h"

#include <QDate>
#include <QVariant>

namespace supplierstest {

using platform::runtime::Currency;

// Gives the supplier tests a data file, a signed-on user with supplier rights, and helpers that
// write ledger rows straight into the tables. SetUp opens common::DataConnection and sets the
// globals but writes no suppliers, so a test that wants the sample ledger calls fillLedger itself.
// line and matterLine each insert a transaction first and then the ledger line that points to it
// by number. Neither touches a balance, so a supplier keeps the figure passed to supplier.
inline Currency money(double pounds)
{
    return Currency::fromDouble(pounds);
}

class SupplierLedgerFixture : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        common::DataConnection.open(mainDataFile());
        common::CurrentUser = QStringLiteral("JOHN");
        common::UserSettingsFolder = userFolder();
        common::PracticeName = QStringLiteral("Test Practice");
        common::FontName = QStringLiteral("Sans Serif");
        common::FontSize = 8;
        common::UserRights.SupplierLedger = common::UserRights.SupUpdateRec = common::UserRights.SupViewRec =
            true;
        common::UserRights.SupAllReports = common::UserRights.SupRecReports = common::UserRights.SupTrans =
            true;
    }
    void TearDown() override
    {
        // Closed before the base class is torn down, the reverse of the order in SetUp.
        common::DataConnection.close();
        TolvaneTest::TearDown();
    }

    // The balance is stored as given and not worked out from lines. A negative figure is money
    // owed to the supplier, which the windows show as "Cr".
    void supplier(const char *ref, const char *name, double balance, bool s239, const char *type = "")
    {
        db().execute(
            QStringLiteral("INSERT INTO Creditors (Reference, Name, Balance, S239, Type, IndLastName, "
                           "Address1) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {QLatin1String(ref), QLatin1String(name), money(balance), s239, QLatin1String(type),
             QStringLiteral("Smith"), QStringLiteral("1 High Street")});
    }
    // One transaction line with its supplier line; allocated < 0 leaves Allocated empty.
    void line(int number, const char *ref, const QDate &date, const char *type, const char *reference,
              double net, double vat, const char *side, double allocated)
    {
        db().execute(QStringLiteral("INSERT INTO Transactions (Number, SubNumber, Date, Type, Reference, "
                                    "Details, Net, Vat) VALUES (?, 0, ?, ?, ?, ?, ?, ?)"),
                     {number, date, QLatin1String(type), QLatin1String(reference),
                      QStringLiteral("Line %1").arg(number), money(net), money(vat)});
        // TransLink and SubLink must match the Number and SubNumber above. Both helpers use
        // sub-number 0, so each number can serve for one call only. An allocated of exactly 0 is
        // stored as 0, which is not the same as empty.
        db().execute(
            QStringLiteral("INSERT INTO CreditorTrans (CreditorRef, TransLink, SubLink, DebitCredit, "
                           "Allocated) VALUES (?, ?, 0, ?, ?)"),
            {QLatin1String(ref), number, QLatin1String(side),
             allocated < 0 ? QVariant() : platform::db::toDb(money(allocated))});
    }
    void matterLine(int number, const QDate &date, const char *supplierRef, double net)
    {
        db().execute(QStringLiteral("INSERT INTO Transactions (Number, SubNumber, Date, Type, Reference, "
                                    "Details, Net, Vat) VALUES (?, 0, ?, 'CP', 'MP', ?, ?, 0)"),
                     {number, date, QStringLiteral("Matter payment %1").arg(number), money(net)});
        // No CreditorTrans row is written: the supplier is named only in SuppCode on the matter's
        // line. The date goes into both tables so that they agree.
        db().execute(
            QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit, SuppCode, "
                           "TransDate) VALUES ('ABC001001', ?, 0, 'D', ?, ?)"),
            {number, QLatin1String(supplierRef), date});
    }

    void fillLedger()
    {
        db().execute(
            QStringLiteral("INSERT INTO CreditorTypes (Code, Description) VALUES ('BU', 'Building works')"));
        db().execute(QStringLiteral("DELETE FROM PeriodicDetails"));
        db().execute(
            QStringLiteral("INSERT INTO PeriodicDetails (PeriodNumber, TransNumber) VALUES (0, 10)"));
        supplier("AAA001", "Alpha Supplies", -250, true, "BU");
        supplier("BBB001", "Beta Ltd", 40, false);
        supplier("CCC001", "Gamma Services", 0, true);
        supplier("DDD001", "Delta Grouped", -20, false);
        line(5, "AAA001", QDate(2026, 3, 1), "BP", "OLD", 500, 0, "D", 500);
        // Of 240 gross (200 net and 40 VAT) 100 is allocated, the amount of payment 12, so 140 is
        // still open.
        line(11, "AAA001", QDate(2026, 4, 10), "SI", "INV1", 200, 40, "C", 100);
        line(12, "AAA001", QDate(2026, 5, 20), "BP", "CHQ1", 100, 0, "D", 100);
        line(13, "AAA001", QDate(2026, 6, 15), "SI", "INV2", 110, 0, "C", -1);
        line(14, "AAA001", QDate(2026, 6, 20), "MM", "MEMO", 0, 0, "C", -1);
        line(15, "AAA001", QDate(2026, 6, 1), "BP", "CHQ2", 50, 0, "D", -1);
        line(16, "BBB001", QDate(2026, 3, 1), "SI", "INV0", 300, 0, "C", -1);
        line(17, "BBB001", QDate(2026, 7, 1), "SC", "CN1", 20, 0, "D", -1);
        // CCC001 has no supplier line of its own and is reached only through this matter line,
        // while AAA001 below has both kinds.
        matterLine(18, QDate(2026, 5, 5), "CCC001", 75);
        matterLine(19, QDate(2026, 5, 6), "AAA001", 25);
        // Three lines share one reference and one date: 10 and 15 owed less 5 paid leave 20, which
        // is DDD001's balance of -20.
        line(20, "DDD001", QDate(2026, 5, 1), "SI", "G1", 10, 0, "C", -1);
        line(21, "DDD001", QDate(2026, 5, 1), "SI", "G1", 15, 0, "C", -1);
        line(22, "DDD001", QDate(2026, 5, 1), "BP", "G1", 5, 0, "D", -1);
    }
};

} // namespace supplierstest
