// The year end on a small practice: finished matters go to the archive, closed ones are deleted, the
// system matters and suppliers start from brought-forward lines, the transactions left are numbered from 1
// with every link moved, and one opening-balance journal restates the balance sheet. A step that fails
// leaves the main and archive files as they were; a run again never archives a matter twice.
#include "PeriodEndFixture.h"

#include "common/BackupArchive.h"
#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/HalfMadeYear.h"
#include "common/RestoreArchive.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "datafiles/Schema.h"
#include "periodend/YearEnd.h"
#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/db/DataContent.h"
#include "platform/db/Office.h"
#include "platform/db/StatementSeam.h"
#include "platform/files/FileOps.h"
#include "platform/os/Clock.h"
#include "support/CutProxy.h"
#include "support/DataFingerprint.h"
#include "support/DataThroughCutServer.h"
#include "support/DataThroughProxy.h"
#include "support/PeerWorkstation.h"
#include "support/SecondProcess.h"
#include "support/TestServer.h"

#include <QFile>
#include <QHash>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <tuple>

using namespace periodend;
using namespace testsupport;
using periodendtest::PeriodEndTest;
using posting::Side;
using posting::TransType;
using postingtest::money;

namespace {

const QString kArchived = QStringLiteral("ARC001001");
const QString kHasBalance = QStringLiteral("ARC001002");
const QString kClosed = QStringLiteral("CLO001001");
const QString kKept = QStringLiteral("KEP001001");
const QString kSystem = QStringLiteral("ZZZ999001");
const QString kDone = QStringLiteral("Year End Completed Successfully.");
const QString kNothingChanged = QStringLiteral("nothing has been changed");

// The books the year end leaves, kept as text beside this test (books/), a line a row, column or index
// under its case's name and file: the rows once, as both engines leave them the same, and each engine's
// columns and indexes. They are the books as the year end left them when the closed year was still copied
// row by row into last year's place. With TOLVANE_WRITE_YEAR_END_BOOKS set a run writes them from what it
// saw, for review in the change.
const QString kBooks = QStringLiteral(TOLVANE_YEAR_END_BOOKS "/");

QStringList readBooks(const QString &name)
{
    QFile file(kBooks + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void writeBooks(const QString &name, QStringList lines)
{
    lines.sort();
    QFile file(kBooks + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.fileName().toStdString();
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

class YearEndTest : public PeriodEndTest
{
protected:
    void SetUp() override
    {
        PeriodEndTest::SetUp();
        datafiles::createEmptyDataFile(archivePath(), datafiles::FileKind::Archive);
        for (const auto &[code, kind] : {std::pair{"4999", "N"}, {"5120", "N"}, {"5100", "N"}})
            conn().execute(
                QStringLiteral("INSERT INTO Nominal (Code, Description, TransType) VALUES (?, ?, ?)"),
                {QString::fromLatin1(code), QStringLiteral("Account"), QString::fromLatin1(kind)});
        conn().execute(QStringLiteral("INSERT INTO Client_Details (Reference, Last_Name, Memo) VALUES "
                                      "('ARC001', 'Archer', NULL), ('KEP001', 'Keeper', 'k')"));
        for (const auto &[matter, status] :
             {std::pair{kArchived, "A"}, {kHasBalance, "A"}, {kClosed, "C"}, {kKept, "O"}, {kSystem, "O"}}) {
            addMatter(matter);
            conn().execute(QStringLiteral("UPDATE Matter_Details SET Status = ?, Memo = ? WHERE Number = ?"),
                           {QString::fromLatin1(status), QStringLiteral("memo of ") + matter, matter});
        }
        addSupplier(QStringLiteral("S1"));
        addSupplier(QStringLiteral("S2"));

        platform::db::TransactionGuard unit(conn());
        const QDate d(2025, 9, 1);
        // A finished matter: office in and out, time charged and written off, an undertaking.
        post(10, d, TransType::BankPayment, 100).matter(kArchived, Side::OfficeDebit);
        post(10, d, TransType::BankPayment, 100, 0, 2).nominal(QStringLiteral("7650"), Side::Credit);
        post(11, d, TransType::BankReceipt, 100).matter(kArchived, Side::OfficeCredit);
        post(12, d, TransType::TimeCharged, 50).time(kArchived, Side::Debit, {.units = 5});
        post(13, d, TransType::TimeWrittenOff, 50).time(kArchived, Side::Credit, {.units = 5});
        conn().execute(
            QStringLiteral("INSERT INTO Undertakings (MatterRef, DateOfUT, DetailsOfUT, DischargeDate, "
                           "GivenRecUT, TypeOfUT) VALUES (?, '2025-05-01', 'Keys', NULL, NULL, 'G')"),
            {kArchived});
        // Marked for archiving but still owing.
        post(14, d, TransType::BankPayment, 40).matter(kHasBalance, Side::OfficeDebit);
        // A closed matter at nothing.
        post(15, d, TransType::BankPayment, 25).matter(kClosed, Side::OfficeDebit);
        post(16, d, TransType::BankReceipt, 25).matter(kClosed, Side::OfficeCredit);
        // A live matter: client money in, a bill of costs.
        post(17, d, TransType::BankReceipt, 300).matter(kKept, Side::ClientCredit);
        post(17, d, TransType::BankReceipt, 300, 0, 2).nominal(QStringLiteral("7700"), Side::Debit);
        post(18, d, TransType::CostsIssued, 200).matter(kKept, Side::OfficeDebit);
        post(18, d, TransType::CostsIssued, 200, 0, 2).nominal(QStringLiteral("4150"), Side::Credit);
        conn().execute(
            QStringLiteral("INSERT INTO Bills (MatterRef, BillNumber, CostsNet, TransLink, SubLink) "
                           "VALUES (?, 1, 2000000, 18, 1)"),
            {kKept});
        conn().execute(
            QStringLiteral("INSERT INTO ChequeRequest (CR_DateRequested, CR_ProcessedBy, CR_TransLink) "
                           "VALUES ('2026-02-01', 'ANN', 17), ('2025-12-01', 'ANN', 0), "
                           "('2025-01-01', '', 0)"));
        conn().execute(QStringLiteral("INSERT INTO TransactionEdits (Number, SubNumber, OldDetails) VALUES "
                                      "(17, 1, 'before')"));
        // The bill paid from the client receipt stays; one paid by the journal goes with it.
        conn().execute(
            QStringLiteral("INSERT INTO BillPayments (TransLink, SubLink, PaidTransNumber, PaidTransSub, "
                           "Net) VALUES (18, 1, 17, 1, 1), (18, 1, 24, 1, 2)"));
        // The system matter: 250.00 office, -30.00 time.
        post(19, d, TransType::BankPayment, 250).matter(kSystem, Side::OfficeDebit);
        post(20, d, TransType::TimeTransferOut, 30).time(kSystem, Side::Credit, {});
        // Supplier S1's invoice wholly paid; S2's still owed.
        post(21, QDate(2025, 6, 1), TransType::SupplierInvoice, 100)
            .creditor(QStringLiteral("S1"), Side::Credit, money(100));
        post(21, QDate(2025, 6, 1), TransType::SupplierInvoice, 100, 0, 2)
            .nominal(QStringLiteral("0100"), Side::Debit);
        post(22, QDate(2025, 6, 2), TransType::BankPayment, 100)
            .creditor(QStringLiteral("S1"), Side::Debit, money(100));
        post(23, QDate(2025, 7, 1), TransType::SupplierInvoice, 120)
            .creditor(QStringLiteral("S2"), Side::Credit);
        post(23, QDate(2025, 7, 1), TransType::SupplierInvoice, 120, 0, 2)
            .nominal(QStringLiteral("0050"), Side::Debit);
        // Nominal journals only: the bank and a partner's current account.
        post(24, d, TransType::JournalDebit, 70).nominal(QStringLiteral("7800"), Side::Debit);
        post(24, d, TransType::JournalCredit, 70, 0, 2).nominal(QStringLiteral("9000"), Side::Credit);
        post(25, d, TransType::JournalDebit, 300).nominal(QStringLiteral("5120"), Side::Debit);
        post(25, d, TransType::JournalCredit, 300, 0, 2).nominal(QStringLiteral("8000"), Side::Credit);
        post(26, d, TransType::JournalCredit, 0, 800, 1).nominal(QStringLiteral("7501"), Side::Credit);
        post(26, d, TransType::JournalCredit, 0, 800, 2).nominal(QStringLiteral("8200"), Side::Debit);
        conn().execute(QStringLiteral("UPDATE SystemSettings SET TransNumber = 30, CurrentPeriod = 13"));
        conn().execute(QStringLiteral("UPDATE Nominal SET LastBankRec = 30 WHERE BankAccount <> 0"));
        conn().execute(QStringLiteral("UPDATE Nominal SET Period3 = 123, Budget3 = 7 WHERE Code = '4150'"));
        conn().execute(QStringLiteral("INSERT INTO BankRec (Number, BankCode, Reconciled, Date, RecPeriod, "
                                      "DetailLink) VALUES (1, '7650', 1, '2025-03-01', 4, 5), (2, '7650', 0, "
                                      "'2024-01-01', NULL, 6)"));
        // Written with their numbers, as a copy writes them: the numbering goes on above them.
        platform::db::keepOwnNumbering(conn(), QStringLiteral("BankRec"), QStringLiteral("Number"));
        conn().execute(
            QStringLiteral("INSERT INTO BankRecDetails (LinkNumber, Account) VALUES (5, 'a'), (6, 'b')"));
        conn().execute(QStringLiteral("INSERT INTO SavedBankRec (BankCode) VALUES ('7650')"));
        conn().execute(
            QStringLiteral("INSERT INTO Cheques (Payee, Printed) VALUES ('printed', 1), ('waiting', 0)"));
        unit.commit();
    }

    // The main data as it stands, kept in an SQLite file of the test's own as a backup keeps it; put back
    // later, alone, as a restore puts a backup's file back, whatever the other files hold by then.
    QString keepMainData(const QString &name) const
    {
        const QString copy = tempFile(name);
        platform::db::exportSnapshot(
            {{dataFileAt(datafiles::kMainFile), copy}}, [](const platform::db::SnapshotFile &file) {
                datafiles::createEmptyDataFile(file.target, datafiles::FileKind::Main);
            });
        return copy;
    }
    static void putBackMainData(const QString &copy)
    {
        QStringList ddl;
        for (const datafiles::TableDdl &table : datafiles::schemaOf(datafiles::FileKind::Main))
            ddl << table.statements;
        conn().close();
        platform::db::replaceContents({{dataFileAt(datafiles::kMainFile), copy, ddl}});
        common::Open_Data_Connection();
    }

    static QString archivePath() { return dataFileAt(datafiles::kArchiveFile); }
    static QString dataFileAt(const QString &name) { return datafiles::fileAt(common::DataPath, name); }

    static posting::LedgerLines post(qint32 number, const QDate &date, TransType type, qint64 net,
                                     qint64 vat = 0, qint16 sub = 1)
    {
        return posting::LedgerLines(conn(), {date, QStringLiteral("Line %1").arg(number),
                                             QStringLiteral("R%1").arg(number), QStringLiteral("0"),
                                             money(vat), money(net), number, sub, type});
    }

    static YearEndOptions options() { return periodendtest::yearEndOptions(); }
    static YearEndSeams seamsWith(const YearEndOptions &o)
    {
        YearEndSeams s;
        s.askOptions = [o] { return std::optional<YearEndOptions>(o); };
        s.onNetwork = [](const QString &) { return true; };
        return s;
    }
    // The same, with a failure planted after step `failAt` of the year end's unit.
    static YearEndSeams failingAfter(const YearEndOptions &o, int failAt)
    {
        YearEndSeams s = seamsWith(o);
        s.afterStep = [failAt](int step) {
            if (step == failAt)
                throw std::runtime_error("planted failure");
        };
        return s;
    }

    static QStringList rows(platform::db::Connection &c, const QString &sql)
    {
        QStringList out;
        c.forEachRow(sql, {}, [&](const QVector<QVariant> &row) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            out << cells.join(QLatin1Char('|'));
        });
        return out;
    }
    // Every row of every table of the file, table by table.
    static QStringList wholeFile(platform::db::Connection &c,
                                 datafiles::FileKind kind = datafiles::FileKind::Main)
    {
        QStringList out;
        for (const datafiles::TableDdl &table : datafiles::schemaOf(kind)) {
            if (testsupport::isUnitMarks(table.name))
                continue;
            for (const QString &row : rows(c, QStringLiteral("SELECT * FROM %1").arg(table.name)))
                out << table.name + QStringLiteral(": ") + row;
        }
        out.sort();
        return out;
    }
    static QStringList archiveFile()
    {
        platform::db::Connection archive;
        archive.open(archivePath());
        return wholeFile(archive, datafiles::FileKind::Archive);
    }
    // What a year end keeps of the closed year in an earlier-year file: its period, the opening date it
    // began on, its matters and the manager's process code.
    static QString closedYearIn(const QString &fileName)
    {
        platform::db::Connection earlier;
        earlier.open(dataFileAt(fileName));
        return rows(earlier,
                    QStringLiteral("SELECT s.CurrentPeriod, COALESCE(s.OBalDate, ''), (SELECT COUNT(*) FROM "
                                   "Matter_Details), (SELECT MAX(Process) FROM Users) FROM SystemSettings s"))
            .join(QLatin1Char(';'));
    }
    static QStringList column(const QString &sql) { return rows(conn(), sql); }
    // On a server, what the server would empty after a crash: nothing of the books may be.
    static QStringList unloggedTables()
    {
        if (!platform::db::namesServer(conn().filePath()))
            return {};
        return column(
            QStringLiteral("SELECT n.nspname || '.' || c.relname FROM pg_class c JOIN pg_namespace n "
                           "ON n.oid = c.relnamespace WHERE c.relpersistence = 'u' ORDER BY 1"));
    }
};

TEST_F(YearEndTest, ArchivesDeletesCarriesForwardRenumbersAndOpensTheNewYear)
{
    messages().answer(MsgResult::vbOK, kDone);
    EXPECT_EQ(Run_Year_End(seamsWith(options())), YearEndOutcome::Done);

    EXPECT_EQ(common::Get_Current_Period(), 1);
    EXPECT_EQ(managerProcess(), 0);
    // Last year's file is the closed year as it stood, at period 13.
    EXPECT_EQ(closedYearIn(datafiles::kLastYearFile), QStringLiteral("13||5|0"));

    // The archive: the finished matter, its client once, its lines, time and undertaking.
    platform::db::Connection archive;
    archive.open(archivePath());
    const auto archived = [&](const char *sql) { return rows(archive, QString::fromLatin1(sql)); };
    EXPECT_EQ(archived("SELECT Reference, Number, Memo, ArchiveDate FROM ArchiveMatters"),
              QStringList{"ARC001|ARC001001|memo of ARC001001|2026-04-01"});
    EXPECT_EQ(archived("SELECT Reference, Last_Name, Memo FROM ArchiveClients"),
              QStringList{"ARC001|Archer|"});
    EXPECT_EQ(archived("SELECT Matter, Number, Type, Net, DebitCredit FROM ArchiveTrans ORDER BY Number"),
              (QStringList{"ARC001001|10|BP|1000000|OD", "ARC001001|11|BR|1000000|OC"}));
    EXPECT_EQ(archived("SELECT Matter, Number, Type, Units, DebitCredit FROM ArchiveTime ORDER BY Number"),
              (QStringList{"ARC001001|12|UI|5|D", "ARC001001|13|UL|5|C"}));
    EXPECT_EQ(
        archived("SELECT MatterRef, DateOfUT, DischargeDate, GivenRecUT, TypeOfUT FROM ArchiveUndertakings"),
        QStringList{"ARC001001|2025-05-01|<null>||G"});

    // The matters left, each with its status; the archived and the closed one are gone with their history.
    EXPECT_EQ(column(QStringLiteral("SELECT Number, Status FROM Matter_Details ORDER BY Number")),
              (QStringList{"ARC001002|O", "KEP001001|O", "ZZZ999001|O"}));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM Undertakings")), QStringList{"0"});
    EXPECT_EQ(column(QStringLiteral("SELECT Reference FROM Client_Details ORDER BY Reference")),
              (QStringList{"ARC001", "KEP001"}));

    // The transactions left, numbered from 1 in their old order, then the brought-forward lines.
    EXPECT_EQ(
        column(QStringLiteral("SELECT Number, SubNumber, Type, Reference, Net FROM Transactions WHERE "
                              "Reference <> 'OBAL' ORDER BY Number, SubNumber")),
        (QStringList{"1|1|BP|R14|400000", "2|1|BR|R17|3000000", "2|2|BR|R17|3000000", "3|1|CI|R18|2000000",
                     "3|2|CI|R18|2000000", "4|1|SI|R23|1200000", "5|0|BP|Bal|2500000", "6|0|UC|Bal|300000"}));
    EXPECT_EQ(
        column(QStringLiteral("SELECT MatterRef, TransLink, SubLink, DebitCredit FROM MatterTrans ORDER BY "
                              "TransLink")),
        (QStringList{"ARC001002|1|1|OD", "KEP001001|2|1|CC", "KEP001001|3|1|OD", "ZZZ999001|5|0|OD"}));
    EXPECT_EQ(column(QStringLiteral("SELECT MatterRef, TransLink, DebitCredit FROM TimeTrans")),
              QStringList{"ZZZ999001|6|C"});
    EXPECT_EQ(column(QStringLiteral("SELECT CreditorRef, TransLink, DebitCredit FROM CreditorTrans")),
              QStringList{"S2|4|C"});
    EXPECT_EQ(column(QStringLiteral("SELECT TransLink, SubLink FROM Bills")), QStringList{"3|1"});
    EXPECT_EQ(column(QStringLiteral(
                  "SELECT TransLink, SubLink, PaidTransNumber, PaidTransSub, Net FROM BillPayments")),
              QStringList{"3|1|2|1|1"});
    EXPECT_EQ(column(QStringLiteral("SELECT Number, OldDetails FROM TransactionEdits")),
              QStringList{"2|before"});
    EXPECT_EQ(column(QStringLiteral("SELECT CR_TransLink FROM ChequeRequest ORDER BY CR_TransLink")),
              (QStringList{"0", "2"}));

    // The opening balances: income and expenditure into 4999, the partner's current accounts folded
    // into 5110, one journal line an account in code order under the next number.
    EXPECT_EQ(
        column(QStringLiteral("SELECT Code, Balance FROM Nominal WHERE Code < '4999' AND Balance <> 0")),
        QStringList{});
    EXPECT_EQ(
        column(QStringLiteral("SELECT Code, Description, PartnerType, Balance FROM Nominal WHERE Code IN "
                              "('5110', '5120') ORDER BY Code")),
        (QStringList{"5110|Partner Current Account|2|3000000", "5120|Account|0|0"}));
    EXPECT_EQ(
        column(QStringLiteral("SELECT t.SubNumber, n.NomCode, t.Type, t.Net, t.Vat, n.DebitCredit, t.Date "
                              "FROM Transactions t INNER JOIN NominalTrans n ON n.TransLink = t.Number "
                              "AND n.SubLink = t.SubNumber WHERE t.Number = 7 ORDER BY t.SubNumber")),
        (QStringList{"1|4999|JD|200000|0|D|2026-04-01", "2|5110|JD|3000000|0|D|2026-04-01",
                     "3|7501|JC|0|8000000|C|2026-04-01", "4|7650|JC|1000000|0|C|2026-04-01",
                     "5|7700|JD|3000000|0|D|2026-04-01", "6|7800|JD|700000|0|D|2026-04-01",
                     "7|8000|JC|3000000|0|C|2026-04-01", "8|8200|JD|0|8000000|D|2026-04-01",
                     "9|9000|JC|700000|0|C|2026-04-01"}));
    EXPECT_EQ(column(QStringLiteral("SELECT TransNumber, YearEnd, OBalDate FROM SystemSettings")),
              QStringList{"8|1|2026-04-01"});
    EXPECT_EQ(column(QStringLiteral(
                  "SELECT PeriodNumber, TransNumber FROM PeriodicDetails WHERE TransNumber <> 0")),
              QStringList{"0|7"});
    EXPECT_EQ(
        column(QStringLiteral("SELECT Code, LastBankRec FROM Nominal WHERE BankAccount <> 0 ORDER BY Code")),
        (QStringList{"7650|7", "7700|7", "7800|7"}));
    EXPECT_EQ(column(QStringLiteral("SELECT Period3, LastYear3, Budget3 FROM Nominal WHERE Code = '4150'")),
              QStringList{"0|123|7"});
    // The bank items and cheques the options chose.
    EXPECT_EQ(column(QStringLiteral("SELECT Number, RecPeriod FROM BankRec")), QStringList{"2|<null>"});
    EXPECT_EQ(column(QStringLiteral("SELECT LinkNumber FROM BankRecDetails")), QStringList{"6"});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM SavedBankRec")), QStringList{"0"});
    EXPECT_EQ(column(QStringLiteral("SELECT Payee FROM Cheques")), QStringList{"waiting"});
}

// The books a year end leaves, every table of the new year, of last year's data and of the archive, row by
// row with each table's columns and indexes, as this engine's year end has always left them; each set of
// options takes other steps (the supplier lines brought forward or cleared, the matters archived or not).
TEST_F(YearEndTest, LeavesEveryTableOfEveryFileAsItAlwaysHas)
{
    struct Case
    {
        const char *name;
        std::function<void(YearEndOptions &)> change;
    };
    const std::vector<Case> cases = {
        {"the tests' options", [](YearEndOptions &) {}},
        {"supplier balances brought forward, nothing archived or deleted",
         [](YearEndOptions &o) {
             o.YearEndSupplierOBOnly = true;
             o.YearEndArchive = false;
             o.YearEndDeleteClosed = false;
             o.YearEndZZZBalances = false;
             o.YearEndDeleteBankRec = false;
             o.YearEndDeleteRequests = false;
             o.YearEndDeleteCheques = false;
         }},
    };
    const auto definitions = [](platform::db::Connection &c, datafiles::FileKind kind) {
        QStringList out;
        for (const datafiles::TableDdl &table : datafiles::schemaOf(kind)) {
            QStringList columns;
            for (const auto &column : platform::db::columnDefinitionsOf(c, table.name))
                columns << QStringLiteral("%1 %2%3 %4 %5")
                               .arg(column.name.toLower(), column.type, column.notNull ? " not null" : "",
                                    column.defaultValue.toString())
                               .arg(column.keyPosition);
            out << table.name + QStringLiteral(" columns: ") + columns.join(QStringLiteral(", "));
            for (const auto &index : platform::db::indexesOf(c, table.name))
                out << table.name + QStringLiteral(" index: ") +
                           QStringLiteral("%1 %2 %3 %4 ")
                               .arg(index.name.toLower(), index.unique ? "unique" : "-", index.origin,
                                    index.partial ? "partial" : "-") +
                           index.keys.join(QLatin1Char(','));
        }
        out.sort();
        return out;
    };
    const QString catalogue = platform::db::namesServer(conn().filePath())
                                  ? QStringLiteral("catalogue-server.txt")
                                  : QStringLiteral("catalogue-folder.txt");
    const QStringList books = readBooks(QStringLiteral("rows.txt")) + readBooks(catalogue);
    QStringList rowsSeen;
    QStringList catalogueSeen;
    const QString kept = keepMainData(QStringLiteral("before.db"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        YearEndOptions o = options();
        c.change(o);
        messages().answer(MsgResult::vbOK, kDone);
        ASSERT_EQ(Run_Year_End(seamsWith(o)), YearEndOutcome::Done);
        EXPECT_EQ(unloggedTables(), QStringList{});
        platform::db::Connection last;
        last.open(dataFileAt(datafiles::kLastYearFile));
        platform::db::Connection archive;
        archive.open(archivePath());
        QStringList rowLines;
        QStringList catalogueLines;
        for (const auto &[file, db, kind] : {std::tuple{"main", &conn(), datafiles::FileKind::Main},
                                             {"last", &last, datafiles::FileKind::Main},
                                             {"archive", &archive, datafiles::FileKind::Archive}}) {
            const QString lead = QStringLiteral("%1 %2: ").arg(QLatin1String(c.name), QLatin1String(file));
            for (const QString &line : wholeFile(*db, kind))
                rowLines << lead + line;
            for (const QString &line : definitions(*db, kind))
                catalogueLines << lead + line;
        }
        last.close();
        archive.close();
        rowsSeen << rowLines;
        catalogueSeen << catalogueLines;
        QStringList seen = rowLines + catalogueLines;
        QStringList expected;
        for (const QString &line : books)
            if (line.startsWith(QLatin1String(c.name) + QLatin1Char(' ')))
                expected << line;
        seen.sort();
        expected.sort();
        // Only the lines that differ, each side's.
        QStringList missing;
        QStringList extra;
        std::set_difference(expected.begin(), expected.end(), seen.begin(), seen.end(),
                            std::back_inserter(missing));
        std::set_difference(seen.begin(), seen.end(), expected.begin(), expected.end(),
                            std::back_inserter(extra));
        EXPECT_EQ(missing, QStringList{});
        EXPECT_EQ(extra, QStringList{});
        EXPECT_EQ(seen.size(), expected.size());
        putBackMainData(kept);
        platform::db::removeDataFile(dataFileAt(datafiles::kLastYearFile));
    }
    if (qEnvironmentVariableIsSet("TOLVANE_WRITE_YEAR_END_BOOKS")) {
        writeBooks(QStringLiteral("rows.txt"), rowsSeen);
        writeBooks(catalogue, catalogueSeen);
    }
}

// What only a data folder of SQLite files has: the server leg leaves out every suite named *InAFolder.
using YearEndInAFolder = YearEndTest;

// In a data folder the new year is compacted, in the journal of its folder's other files, and the closed
// year's copy has become last year's file.
TEST_F(YearEndInAFolder, InAFolderTheNewYearIsCompactedInTheFoldersJournal)
{
    messages().answer(MsgResult::vbOK, kDone);
    EXPECT_EQ(Run_Year_End(seamsWith(options())), YearEndOutcome::Done);
    EXPECT_FALSE(platform::files::fileExists(common::DataPath + datafiles::kTempCopyFile));
    EXPECT_EQ(conn().scalar(QStringLiteral("PRAGMA freelist_count")).toInt(), 0);
    platform::db::Connection archive;
    archive.open(archivePath());
    EXPECT_EQ(conn().scalar(QStringLiteral("PRAGMA journal_mode")).toString(),
              archive.scalar(QStringLiteral("PRAGMA journal_mode")).toString());
}

// Last year's file is the closed year whole and without free pages: its pages as they stood where it had
// none to speak of, compacted where more than one page in a hundred was free.
TEST_F(YearEndInAFolder, LastYearsFileIsTheClosedYearsPagesOrItCompactedWhereManyWereFree)
{
    const auto pagesOf = [](platform::db::Connection &c) {
        return std::pair{c.scalar(QStringLiteral("PRAGMA page_count")).toLongLong(),
                         c.scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong()};
    };
    for (const bool manyFree : {false, true}) {
        SCOPED_TRACE(manyFree ? "many pages free" : "none free");
        const QString kept =
            keepMainData(manyFree ? QStringLiteral("free.db") : QStringLiteral("compact.db"));
        conn().execute(QStringLiteral("CREATE TABLE Scratch (x BLOB)"));
        conn().execute(QStringLiteral("INSERT INTO Scratch (x) VALUES (zeroblob(?))"),
                       {manyFree ? 4 * 1024 * 1024 : 0});
        conn().execute(QStringLiteral("DROP TABLE Scratch"));
        if (!manyFree)
            conn().execute(QStringLiteral("VACUUM"));
        const auto [pages, freePages] = pagesOf(conn());
        ASSERT_EQ(freePages * 100 > pages, manyFree);
        messages().answer(MsgResult::vbOK, kDone);
        ASSERT_EQ(Run_Year_End(seamsWith(options())), YearEndOutcome::Done);
        platform::db::Connection last;
        last.open(dataFileAt(datafiles::kLastYearFile));
        EXPECT_EQ(last.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        const auto [lastPages, lastFree] = pagesOf(last);
        EXPECT_EQ(lastFree, 0);
        if (manyFree) {
            EXPECT_LT(lastPages, pages - freePages / 2);
        }
        last.close();
        putBackMainData(kept);
        platform::db::removeDataFile(dataFileAt(datafiles::kLastYearFile));
    }
}

// A program of this computer that came in as the new year was put in place (its own connections are not
// refused): the year end finishes beside it and tells the manager, rather than leave it to be told later
// that its files were replaced.
TEST_F(YearEndInAFolder, AProgramThatCameInAsTheNewYearWasPutInPlaceIsToldToTheManager)
{
    platform::db::Connection intruder;
    YearEndSeams seams = seamsWith(options());
    seams.afterCopyPlaced = [&] { intruder.open(common::DataPath + datafiles::kMainFile); };
    messages().answer(MsgResult::vbOK, kDone);
    messages().answer(MsgResult::vbOK, QStringLiteral("Another program opened the data files while the year "
                                                      "end ran"));
    EXPECT_EQ(Run_Year_End(seams), YearEndOutcome::Done);
    messages().verifyAllUsed();
    intruder.close();
}

// Year after year the closed year becomes last year's data and the earlier years move one place back,
// each keeping the year it held; each year end starts from a practice that has posted its twelve months.
TEST_F(YearEndTest, EachYearEndKeepsTheClosedYearAndMovesTheEarlierYearsBack)
{
    const QStringList earlier = {datafiles::kLastYearFile, datafiles::kYearBeforeLastFile,
                                 datafiles::kTwoYearsBeforeLastFile, datafiles::kThreeYearsBeforeLastFile};
    const auto present = [&] {
        QStringList out;
        for (const QString &name : earlier)
            out << (platform::db::dataFileExists(dataFileAt(name)) ? closedYearIn(name)
                                                                   : QStringLiteral("-"));
        return out;
    };
    const QStringList openings = {"2026-04-01", "2027-04-01", "2028-04-01"};
    for (int year = 0; year < openings.size(); ++year) {
        SCOPED_TRACE(year);
        if (year > 0) {
            // The new year's months posted and closed; a matter taken on.
            platform::db::TransactionGuard unit(conn());
            post(100, QDate(2026, 5, 1), TransType::JournalDebit, 10)
                .nominal(QStringLiteral("7800"), Side::Debit);
            post(100, QDate(2026, 5, 1), TransType::JournalCredit, 10, 0, 2)
                .nominal(QStringLiteral("9000"), Side::Credit);
            unit.commit();
            addMatter(QStringLiteral("NEW00%1001").arg(year));
            conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 13"));
        }
        YearEndOptions o = options();
        o.YearEndOBalDate = QDate::fromString(openings.at(year), Qt::ISODate);
        if (year == 2) {
            // One that fails at its last step moves no earlier year.
            const QStringList before = present();
            const YearEndSeams failing = failingAfter(o, 19);
            messages().answer(MsgResult::vbOK, kNothingChanged);
            EXPECT_EQ(Run_Year_End(failing), YearEndOutcome::Failed);
            EXPECT_EQ(present(), before);
            EXPECT_EQ(common::Get_Current_Period(), 13);
        }
        messages().answer(MsgResult::vbOK, kDone);
        ASSERT_EQ(Run_Year_End(seamsWith(o)), YearEndOutcome::Done);
        messages().verifyAllUsed();
        // From the second year on no number moves: the tables the renumbering would write stay as copied.
        EXPECT_EQ(unloggedTables(), QStringList{});
        EXPECT_EQ(common::Get_Current_Period(), 1);
        EXPECT_EQ(column(QStringLiteral("SELECT OBalDate FROM SystemSettings")),
                  QStringList{openings.at(year)});
    }
    // The third closed year (four matters: the first year end archived one, deleted another, and each
    // later year took one on) last year's; the two before it one and two places back.
    EXPECT_EQ(present(), (QStringList{"13|2027-04-01|5|0", "13|2026-04-01|4|0", "13||5|0", "-"}));
    EXPECT_EQ(column(QStringLiteral("SELECT YearEnd1, YearEnd2, YearEnd3 FROM SystemSettings")),
              QStringList{"1|1|0"});
    // Last year's data is a practice of its own: it takes postings beside the main data.
    platform::db::Connection last;
    last.open(dataFileAt(datafiles::kLastYearFile));
    EXPECT_EQ(
        last.execute(QStringLiteral("UPDATE Matter_Details SET Memo = 'kept' WHERE Number = ?"), {kKept}), 1);
    last.execute(
        QStringLiteral("INSERT INTO Client_Details (Reference, Last_Name) VALUES ('LAT001', 'Later')"));
    // Its own numbering goes on after the rows it kept.
    last.execute(QStringLiteral("INSERT INTO ChequeRequest (CR_DateRequested, CR_ProcessedBy, CR_TransLink) "
                                "VALUES ('2026-03-01', '', 0)"));
    EXPECT_EQ(rows(last, QStringLiteral("SELECT COUNT(DISTINCT CR_Ident) FROM ChequeRequest")),
              QStringList{"3"});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM Client_Details WHERE Reference = 'LAT001'")),
              QStringList{"0"});
}

// Every link to a transaction either follows its transaction to its new number or, where the
// transaction was cleared, goes with it: none is left on an old number that now names another one.
// Number 3 is a journal the clearing removes and 3 is what the bill's transaction becomes; 22 is a
// supplier payment the allocated lines' step removes after the clearing; 19 is the system matter's
// payment, cleared once its lines are brought forward.
TEST_F(YearEndTest, NoLinkIsLeftOnTheNumberOfAnotherTransaction)
{
    {
        platform::db::TransactionGuard unit(conn());
        const QDate d(2025, 9, 1);
        post(3, d, TransType::JournalDebit, 5).nominal(QStringLiteral("7800"), Side::Debit);
        post(3, d, TransType::JournalCredit, 5, 0, 2).nominal(QStringLiteral("9000"), Side::Credit);
        post(27, QDate(2025, 8, 1), TransType::SupplierInvoice, 50)
            .creditor(QStringLiteral("S2"), Side::Credit);
        conn().execute(QStringLiteral("UPDATE CreditorTrans SET PayTrans = CASE TransLink WHEN 23 THEN 17 "
                                      "WHEN 27 THEN 3 END WHERE TransLink IN (23, 27)"));
        conn().execute(QStringLiteral(
            "INSERT INTO ChequeRequest (CR_DateRequested, CR_ProcessedBy, CR_Details, CR_TransLink) "
            "VALUES ('2026-02-01', 'ANN', 'kept', 17), ('2026-02-01', 'ANN', 'journal', 3), "
            "('2026-02-01', 'ANN', 'allocated', 22)"));
        conn().execute(QStringLiteral("INSERT INTO TransactionEdits (Number, SubNumber, OldDetails) VALUES "
                                      "(3, 1, 'journal'), (22, 1, 'allocated'), (18, 2, 'bill')"));
        conn().execute(QStringLiteral("INSERT INTO Bills (MatterRef, BillNumber, TransLink, SubLink) "
                                      "VALUES (?, 2, 19, 1), (?, 3, 3, 1)"),
                       {kSystem, kKept});
        conn().execute(
            QStringLiteral("INSERT INTO BillPayments (TransLink, SubLink, PaidTransNumber, PaidTransSub, "
                           "Net) VALUES (18, 1, 22, 1, 3), (19, 1, 17, 1, 4), (3, 1, 17, 1, 5)"));
        unit.commit();
    }
    // Each link as the Details of the transaction it names: "empty" for a link emptied, "nothing" for a
    // number no transaction has; no row when the row went.
    const auto named = [](const QString &link) {
        return QStringLiteral("CASE WHEN %1 IS NULL THEN 'empty' ELSE COALESCE((SELECT MIN(t.Details) FROM "
                              "Transactions t WHERE t.Number = %1), 'nothing') END")
            .arg(link);
    };
    struct Case
    {
        const char *name;
        QString sql;
        QStringList before;
        QStringList after;
    };
    const QString line17 = QStringLiteral("Line 17");
    const std::vector<Case> cases = {
        {"a processed request paid by a kept transaction",
         QStringLiteral("SELECT ") + named(QStringLiteral("CR_TransLink")) +
             QStringLiteral(" FROM ChequeRequest WHERE CR_Details = 'kept'"),
         {line17},
         {line17}},
        {"a processed request paid by a cleared journal",
         QStringLiteral("SELECT ") + named(QStringLiteral("CR_TransLink")) +
             QStringLiteral(" FROM ChequeRequest WHERE CR_Details = 'journal'"),
         {QStringLiteral("Line 3")},
         {QStringLiteral("empty")}},
        {"a processed request paid by an allocated supplier payment",
         QStringLiteral("SELECT ") + named(QStringLiteral("CR_TransLink")) +
             QStringLiteral(" FROM ChequeRequest WHERE CR_Details = 'allocated'"),
         {QStringLiteral("Line 22")},
         {QStringLiteral("empty")}},
        {"corrections of kept lines",
         QStringLiteral("SELECT OldDetails, ") + named(QStringLiteral("TransactionEdits.Number")) +
             QStringLiteral(" FROM TransactionEdits WHERE OldDetails IN ('before', 'bill') ORDER BY "
                            "OldDetails"),
         {QStringLiteral("before|Line 17"), QStringLiteral("bill|Line 18")},
         {QStringLiteral("before|Line 17"), QStringLiteral("bill|Line 18")}},
        {"corrections of cleared lines",
         QStringLiteral("SELECT OldDetails FROM TransactionEdits WHERE OldDetails IN ('journal', "
                        "'allocated')"),
         {QStringLiteral("journal"), QStringLiteral("allocated")},
         {}},
        {"bills by their costs lines",
         QStringLiteral("SELECT BillNumber, ") + named(QStringLiteral("TransLink")) +
             QStringLiteral(", SubLink FROM Bills ORDER BY BillNumber"),
         {QStringLiteral("1|Line 18|1"), QStringLiteral("2|Line 19|1"), QStringLiteral("3|Line 3|1")},
         {QStringLiteral("1|Line 18|1"), QStringLiteral("2|empty|<null>"), QStringLiteral("3|empty|<null>")}},
        {"bill payments: the one whose two lines stay, not those with a line gone",
         QStringLiteral("SELECT Net, ") + named(QStringLiteral("TransLink")) + QStringLiteral(", ") +
             named(QStringLiteral("PaidTransNumber")) +
             QStringLiteral(" FROM BillPayments WHERE Net <> 2 ORDER BY Net"),
         {QStringLiteral("1|Line 18|Line 17"), QStringLiteral("3|Line 18|Line 22"),
          QStringLiteral("4|Line 19|Line 17"), QStringLiteral("5|Line 3|Line 17")},
         {QStringLiteral("1|Line 18|Line 17")}},
        {"supplier lines' payments",
         QStringLiteral("SELECT ") + named(QStringLiteral("TransLink")) + QStringLiteral(", ") +
             named(QStringLiteral("PayTrans")) +
             QStringLiteral(" FROM CreditorTrans WHERE CreditorRef = 'S2' ORDER BY TransLink"),
         {QStringLiteral("Line 23|Line 17"), QStringLiteral("Line 27|Line 3")},
         {QStringLiteral("Line 23|Line 17"), QStringLiteral("Line 27|empty")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(column(c.sql), c.before);
    }
    messages().answer(MsgResult::vbOK, kDone);
    ASSERT_EQ(Run_Year_End(seamsWith(options())), YearEndOutcome::Done);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(column(c.sql), c.after);
    }
    // The numbers moved: the bill's transaction took the number the journal had.
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT Details FROM Transactions WHERE Number = 3")),
              QStringList{QStringLiteral("Line 18")});
}

// Each data step shows its own bar, moves it once a statement and closes it full; a step with nothing to
// do (no matter to archive or delete) shows none.
TEST_F(YearEndTest, EachDataStepMovesItsOwnBarToTheEnd)
{
    struct Case
    {
        const char *name;
        bool supplierOpeningOnly;
        bool nothingToArchive;
        QStringList bars;
    };
    const QStringList middle = {"Deleting Reconciled Entries 2/2", "Deleting Cheque Requests 1/1",
                                "Processing ZZZ999 Accounts 5/5", "Deleting Printed Cheques 1/1",
                                "Clearing Transactions 3/3"};
    const QStringList end = {"Renumbering Transactions 17/17", "Generating Opening Balances 6/6"};
    const std::vector<Case> cases = {
        {"allocated supplier lines deleted", false, false,
         QStringList{"Archiving Matters 13/13", "Deleting Closed Matters 8/8"} + middle +
             QStringList{"Delete Allocated Supplier Transactions 5/5"} + end},
        {"supplier balances brought forward, no finished matter", true, true,
         middle + QStringList{"Bring Forward Supplier Balances 3/3"} + end},
    };
    const QString pristine = keepMainData(QStringLiteral("pristine.db"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        putBackMainData(pristine);
        if (c.nothingToArchive)
            conn().execute(QStringLiteral("UPDATE Matter_Details SET Status = 'O'"));
        YearEndOptions o = options();
        o.YearEndSupplierOBOnly = c.supplierOpeningOnly;
        YearEndSeams seams = seamsWith(o);
        QStringList bars;
        QString caption;
        int maximum = 0;
        int steps = -1; // no window up
        seams.showProgress = [&](const QString &text, int max) {
            EXPECT_EQ(steps, -1) << "a window over another: " << text.toStdString();
            caption = text;
            maximum = max;
            steps = 0;
        };
        seams.stepProgress = [&] {
            EXPECT_GE(steps, 0) << "a step with no window";
            ++steps;
        };
        seams.closeProgress = [&] {
            bars << QStringLiteral("%1 %2/%3").arg(caption).arg(steps).arg(maximum);
            steps = -1;
        };
        messages().answer(MsgResult::vbOK, kDone);
        EXPECT_EQ(Run_Year_End(seams), YearEndOutcome::Done);
        EXPECT_EQ(bars, c.bars);
        EXPECT_EQ(steps, -1) << "left open";
    }
}

// args: data file, then "hold" (until told) or the milliseconds after which it lets go of the file.
const bool yearEndHolderRegistered =
    testsupport::registerPeer(QStringLiteral("yearend-hold-file"), [](const QStringList &args) {
        platform::db::Connection c;
        c.open(args.value(0));
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM SystemSettings"));
        testsupport::peerSay(QStringLiteral("open"));
        if (args.value(1) == QStringLiteral("hold"))
            testsupport::peerListen();
        else
            platform::os::Wait_Seconds(args.value(1).toFloat() / 1000);
        c.close();
        testsupport::peerSay(QStringLiteral("closed"));
        return 0;
    });

// Once its own connection is closed the year end looks for other programs at once: one that lets go of
// the file within the second is waited for, one that keeps it stops the year end before any change.
TEST_F(YearEndTest, AnotherProgramOnTheFileIsWaitedForASecondAtMost)
{
    struct Case
    {
        const char *name;
        QString holds;
        YearEndOutcome outcome;
        QString message;
    };
    const std::vector<Case> cases = {
        {"keeps it", QStringLiteral("hold"), YearEndOutcome::Locked,
         QStringLiteral("Your year end CAN NOT be run at this time.")},
        {"lets go within the second", QStringLiteral("400"), YearEndOutcome::Done, kDone},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = wholeFile(conn());
        testsupport::SecondProcess peer(QStringLiteral("yearend-hold-file"),
                                        {dataFileAt(datafiles::kMainFile), c.holds});
        ASSERT_TRUE(peer.start());
        ASSERT_TRUE(peer.waitForLine(QStringLiteral("open"))) << peer.errorOutput().toStdString();
        messages().answer(MsgResult::vbOK, c.message);
        EXPECT_EQ(Run_Year_End(seamsWith(options())), c.outcome);
        messages().verifyAllUsed();
        EXPECT_TRUE(common::DataConnection.isOpen());
        EXPECT_EQ(managerProcess(), 0);
        if (c.outcome == YearEndOutcome::Locked) {
            EXPECT_EQ(wholeFile(conn()), before);
        }
        peer.writeLine(QStringLiteral("let go"));
        ASSERT_TRUE(peer.finish());
        EXPECT_EQ(peer.exitCode(), 0) << peer.errorOutput().toStdString();
    }
}

// args: data file. Opens it with a short wait for locks and reads it: "read", or "refused" when it could
// not (a lock, or in a folder a file held in another journal), whether at the opening or at the read.
const bool yearEndLateComerRegistered =
    testsupport::registerPeer(QStringLiteral("yearend-late-comer"), [](const QStringList &args) {
        platform::db::OpenSettings settings = platform::db::openSettings();
        settings.busyWaitMs = 200;
        platform::db::setOpenSettings(settings);
        try {
            platform::db::Connection c;
            c.open(args.value(0));
            c.scalar(QStringLiteral("SELECT CurrentPeriod FROM SystemSettings"));
            testsupport::peerSay(QStringLiteral("read"));
        } catch (const platform::db::DbError &) {
            testsupport::peerSay(QStringLiteral("refused"));
        }
        return 0;
    });

// A program that starts while the year end runs its steps cannot read the data before the year end is
// done; after it, it reads the new year.
TEST_F(YearEndTest, AProgramThatStartsDuringTheYearEndIsKeptOutUntilItIsDone)
{
    QStringList said;
    const auto lateComer = [&] {
        testsupport::SecondProcess peer(QStringLiteral("yearend-late-comer"),
                                        {dataFileAt(datafiles::kMainFile)});
        ASSERT_TRUE(peer.start());
        said << peer.readLine(60000);
        ASSERT_TRUE(peer.finish());
    };
    YearEndSeams seams = seamsWith(options());
    seams.afterStep = [&](int step) {
        if (step == 5 || step == 19)
            lateComer();
    };
    messages().answer(MsgResult::vbOK, kDone);
    EXPECT_EQ(Run_Year_End(seams), YearEndOutcome::Done);
    lateComer();
    EXPECT_EQ(said, (QStringList{"refused", "refused", "read"}));
}

// On the rollback journal a program with the file open holds no lock on it between its reads and postings,
// registered or not: it keeps the year end from starting all the same, and nothing is changed.
TEST_F(YearEndInAFolder, OnTheRollbackJournalAProgramWithTheFileOpenKeepsItFromStarting)
{
    useRollbackJournal();
    {
        platform::db::Connection archive;
        archive.open(archivePath());
    }
    const QStringList before = wholeFile(conn());
    const QStringList archiveBefore = archiveFile();
    testsupport::SecondProcess peer(QStringLiteral("yearend-hold-file"),
                                    {common::DataPath + datafiles::kMainFile, QStringLiteral("hold")});
    ASSERT_TRUE(peer.start());
    ASSERT_TRUE(peer.waitForLine(QStringLiteral("open"))) << peer.errorOutput().toStdString();
    messages().answer(MsgResult::vbOK, QStringLiteral("Your year end CAN NOT be run at this time."));
    EXPECT_EQ(Run_Year_End(seamsWith(options())), YearEndOutcome::Locked);
    messages().verifyAllUsed();
    EXPECT_TRUE(common::DataConnection.isOpen());
    EXPECT_EQ(managerProcess(), 0);
    EXPECT_EQ(wholeFile(conn()), before);
    EXPECT_EQ(archiveFile(), archiveBefore);
    EXPECT_FALSE(platform::files::fileExists(common::DataPath + datafiles::kTempCopyFile));
    peer.writeLine(QStringLiteral("let go"));
    ASSERT_TRUE(peer.finish());
    EXPECT_EQ(peer.exitCode(), 0) << peer.errorOutput().toStdString();
}

TEST_F(YearEndTest, AStepThatFailsLeavesBothFilesAsTheyWere)
{
    const QStringList mainBefore = wholeFile(conn());
    const QStringList archiveBefore = archiveFile();
    for (int failAt = 5; failAt <= 19; ++failAt) {
        SCOPED_TRACE(failAt);
        messages().answer(MsgResult::vbOK, kNothingChanged);
        EXPECT_EQ(Run_Year_End(failingAfter(options(), failAt)), YearEndOutcome::Failed);
        messages().verifyAllUsed();
        EXPECT_EQ(wholeFile(conn()), mainBefore);
        EXPECT_EQ(archiveFile(), archiveBefore);
        EXPECT_FALSE(platform::db::dataFileExists(dataFileAt(datafiles::kLastYearFile)));
    }
}

// On a server whose connection goes in the middle of the year end's unit: what it left is read back through
// the connection made again ("nothing has been changed"), or with the server still away the year end says
// it is kept whole or not at all there and where to look; never to restore a backup.
TEST_F(YearEndTest, OnAServerALostConnectionIsToldAsWhatTheServerKept)
{
    if (!testsupport::onServerLeg())
        GTEST_SKIP() << "on a server only";
    const QStringList mainBefore = wholeFile(conn());
    testsupport::CutProxy proxy(testsupport::testServerAddress());
    const testsupport::DataThroughProxy through(proxy);
    struct Case
    {
        const char *name;
        bool serverAway;
        QString said;
    };
    const Case cases[] = {
        {"the server back at once", false, kNothingChanged},
        {"the server still away", true,
         QStringLiteral("On a server the year end is kept whole or not at all.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        YearEndSeams seams = seamsWith(options());
        seams.afterStep = [&](int step) {
            if (step == 12) {
                proxy.refuse(c.serverAway);
                proxy.cutAll();
            }
        };
        messages().answer(MsgResult::vbOK, QStringLiteral("What was being saved has not been stored."));
        messages().answer(MsgResult::vbOK, c.said);
        EXPECT_EQ(Run_Year_End(seams), YearEndOutcome::Failed);
        messages().verifyAllUsed();
        for (const auto &shown : messages().messages())
            EXPECT_FALSE(shown.text.contains(QStringLiteral("backup"))) << shown.text.toStdString();
        proxy.refuse(false);
        EXPECT_FALSE(common::QuitRequested);
        // With the server away the manager's task mark could not be cleared either: the books apart from
        // it are as they were (what clears a mark whose holder is gone is the login's).
        const auto books = [&](QStringList rows) {
            if (c.serverAway)
                rows.removeIf([](const QString &row) { return row.startsWith(QStringLiteral("Users: ")); });
            return rows;
        };
        EXPECT_EQ(books(wholeFile(conn())), books(mainBefore));
    }
}

// On a server, the year end's COMMIT cut (before the server heard of it, or once it had committed it) and the
// server away until the wait for it is given up: the unit is in doubt. It is read back on a connection of its
// own once the server answers: nothing changed, it says so; kept, the year end goes on as completed. Never
// to enter or restore anything.
TEST_F(YearEndTest, OnAServerAYearEndInDoubtIsReadBackOnceTheServerAnswers)
{
    if (!testsupport::onServerLeg())
        GTEST_SKIP() << "on a server only";
    const QStringList mainBefore = wholeFile(conn());
    testsupport::DataThroughCutServer cut;
    testsupport::CutProxy &proxy = cut.proxy();
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "the server committed it" : "the server never had the COMMIT");
        const testsupport::ServerBackAtTheSecondWait wait(proxy);
        YearEndSeams seams = seamsWith(options());
        seams.afterStep = [&](int step) {
            if (step == 19) {
                proxy.cutAtNextCommit(stored ? testsupport::CutProxy::Cut::AfterTheServerAnswered
                                             : testsupport::CutProxy::Cut::BeforeTheServerHeard);
                proxy.refuse(true);
            }
        };
        messages().answer(MsgResult::vbOK, stored ? kDone : kNothingChanged);
        EXPECT_EQ(Run_Year_End(seams), stored ? YearEndOutcome::Done : YearEndOutcome::Failed);
        messages().verifyAllUsed();
        for (const auto &shown : messages().messages()) {
            EXPECT_FALSE(shown.text.contains(QStringLiteral("backup"))) << shown.text.toStdString();
            EXPECT_FALSE(shown.text.contains(QStringLiteral("enter it again"))) << shown.text.toStdString();
        }
        messages().clearRecord();
        EXPECT_EQ(wait.waits(), 2);
        EXPECT_FALSE(common::QuitRequested);
        EXPECT_EQ(count(QStringLiteral("SELECT CurrentPeriod FROM SystemSettings")), stored ? 1 : 13);
        if (!stored) {
            EXPECT_EQ(wholeFile(conn()), mainBefore);
        }
        EXPECT_EQ(managerProcess(), 0);
    }
}

// On a server whose connection goes just after the year end's commit, as it moves the counters on: the year
// end is told as completed with that step to finish, never as a backup to restore.
TEST_F(YearEndTest, OnAServerAConnectionLostAfterItsCommitIsToldAsCompletedWithAStepToFinish)
{
    if (!testsupport::onServerLeg())
        GTEST_SKIP() << "on a server only";
    testsupport::CutProxy proxy(testsupport::testServerAddress());
    const testsupport::DataThroughProxy through(proxy);
    // The first statement after the unit's COMMIT, just before it goes.
    bool unitEnding = false;
    bool committed = false;
    bool cut = false;
    platform::db::watchServerStatements([&](const platform::db::ServerStatement &sent) {
        if (committed && !cut) {
            cut = true;
            proxy.refuse(true);
            proxy.cutAll();
        }
        committed = committed || (unitEnding && sent.text.contains("COMMIT"));
    });
    const auto unwatch = qScopeGuard([] { platform::db::watchServerStatements({}); });
    YearEndSeams seams = seamsWith(options());
    seams.afterStep = [&](int step) { unitEnding = step == 19; };
    messages().answer(MsgResult::vbOK, QStringLiteral("The year end has been completed and its changes are "
                                                      "stored, but one of its last steps could not be done"));
    EXPECT_EQ(Run_Year_End(seams), YearEndOutcome::Failed);
    platform::db::watchServerStatements({});
    proxy.refuse(false);
    messages().verifyAllUsed();
    EXPECT_TRUE(cut);
    for (const auto &shown : messages().messages())
        EXPECT_FALSE(shown.text.contains(QStringLiteral("backup"))) << shown.text.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT CurrentPeriod FROM SystemSettings")), 1);
}

// In a data folder the closed year's copy made before the unit is kept beside the files, whatever step
// failed; the next run makes it again.
TEST_F(YearEndInAFolder, InAFolderAStepThatFailsKeepsTheClosedYearsCopy)
{
    for (int failAt : {5, 12, 19}) {
        SCOPED_TRACE(failAt);
        messages().answer(MsgResult::vbOK, kNothingChanged);
        EXPECT_EQ(Run_Year_End(failingAfter(options(), failAt)), YearEndOutcome::Failed);
        messages().verifyAllUsed();
        EXPECT_TRUE(platform::files::fileExists(common::DataPath + datafiles::kTempCopyFile));
        EXPECT_FALSE(platform::files::fileExists(common::DataPath + datafiles::kLastYearFile));
    }
}

TEST_F(YearEndInAFolder, AFileStepThatFailsIsToldAndTheYearStaysUnfinished)
{
    YearEndSeams seams = seamsWith(options());
    seams.afterFileStep = [](int step) {
        if (step == 20)
            throw std::runtime_error("disk gone");
    };
    messages().answer(MsgResult::vbOK, QStringLiteral("disk gone"));
    EXPECT_EQ(Run_Year_End(seams), YearEndOutcome::Failed);
    for (const auto &box : messages().messages())
        EXPECT_NE(box.text, kDone);
    EXPECT_EQ(common::Get_Current_Period(), 14);
    EXPECT_EQ(managerProcess(), 0);
}

// A year end stopped by a failure after its commit leaves the new year half made at period 14: nothing is
// let into it (a posting, a record save), each told what to do, and the next start finishes what was left,
// the closed year kept as last year's file and the new year compacted in the main file's place.
TEST_F(YearEndInAFolder, AHalfMadeYearLetsNothingInAndTheNextStartFinishesIt)
{
    const struct
    {
        const char *name;
        bool earlierYearsLeft;
    } cases[] = {{"the closed year not yet in last year's place", true},
                 {"the new year not yet compacted", false}};
    const QString kept = keepMainData(QStringLiteral("kept.db"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        putBackMainData(kept);
        platform::db::removeDataFile(dataFileAt(datafiles::kLastYearFile));
        YearEndSeams seams = seamsWith(options());
        if (c.earlierYearsLeft)
            seams.afterStep = [](int step) {
                if (step == 19)
                    platform::files::setFileCallWatcher(
                        [](platform::files::FileCall call, const QString &path) {
                            return call == platform::files::FileCall::Rename &&
                                           path.endsWith(datafiles::kLastYearFile)
                                       ? EIO
                                       : 0;
                        });
            };
        else
            seams.beforeCopyPlaced = [] { throw std::runtime_error("disk gone"); };
        messages().answer(MsgResult::vbOK,
                          c.earlierYearsLeft ? QStringLiteral("TempTL.bak") : QStringLiteral("disk gone"));
        EXPECT_EQ(Run_Year_End(seams), YearEndOutcome::Failed);
        platform::files::setFileCallWatcher(nullptr);
        messages().verifyAllUsed();
        ASSERT_EQ(common::Get_Current_Period(), 14);
        EXPECT_EQ(platform::files::fileExists(common::DataPath + datafiles::kTempCopyFile),
                  c.earlierYearsLeft);

        const QStringList before = wholeFile(conn());
        const QString refused = QStringLiteral("has not yet put it in place");
        messages().answer(MsgResult::vbOK, refused).answer(MsgResult::vbOK, refused);
        EXPECT_EQ(common::DataUpdate(conn(), common::accountsLockedQuestion(QStringLiteral("the journal")))
                      .run([](platform::db::TransactionGuard &unit) {
                          posting::LedgerLines(unit.connection(),
                                               {QDate(2026, 4, 2), QStringLiteral("Late"),
                                                QStringLiteral("J9"), QString(), postingtest::money(0),
                                                postingtest::money(5), 9999, 1,
                                                posting::TransType::JournalDebit})
                              .nominal(QStringLiteral("7800"), posting::Side::Debit);
                      }),
                  platform::db::UnitOutcome::Cancelled);
        EXPECT_EQ(common::runRecordUnit(
                      conn(),
                      [](platform::db::TransactionGuard &unit) {
                          unit.connection().execute(QStringLiteral(
                              "UPDATE Client_Details SET Memo = 'late' WHERE Reference = 'KEP001'"));
                      }),
                  platform::db::UnitOutcome::Cancelled);
        messages().verifyAllUsed();
        EXPECT_EQ(wholeFile(conn()), before);

        messages().answer(MsgResult::vbOK, QStringLiteral("It has now been finished"));
        EXPECT_TRUE(common::Finish_Stopped_Year_End());
        messages().verifyAllUsed();
        ASSERT_TRUE(conn().isOpen());
        EXPECT_EQ(common::Get_Current_Period(), 1);
        EXPECT_EQ(managerProcess(), 0);
        EXPECT_EQ(conn().scalar(QStringLiteral("PRAGMA freelist_count")).toInt(), 0);
        for (const QString &left : {datafiles::kTempCopyFile, datafiles::kNewYearCopyFile})
            EXPECT_FALSE(platform::files::fileExists(common::DataPath + left)) << left.toStdString();
        platform::db::Connection lastYear;
        lastYear.open(dataFileAt(datafiles::kLastYearFile));
        EXPECT_EQ(lastYear.scalar(QStringLiteral("SELECT CurrentPeriod FROM SystemSettings")).toInt(), 13);
        EXPECT_EQ(common::runRecordUnit(
                      conn(),
                      [](platform::db::TransactionGuard &unit) {
                          unit.connection().execute(QStringLiteral(
                              "UPDATE Client_Details SET Memo = 'new' WHERE Reference = 'KEP001'"));
                      }),
                  platform::db::UnitOutcome::Committed);
        // A start with nothing to finish says nothing.
        EXPECT_TRUE(common::Finish_Stopped_Year_End());
    }
}

TEST_F(YearEndTest, AMissingArchiveFileStopsItBeforeAnyChange)
{
    platform::db::removeDataFile(archivePath());
    const QStringList before = wholeFile(conn());
    messages().answer(MsgResult::vbOK, kNothingChanged);
    EXPECT_EQ(Run_Year_End(seamsWith(options())), YearEndOutcome::Failed);
    EXPECT_EQ(wholeFile(conn()), before);
    EXPECT_FALSE(platform::db::dataFileExists(archivePath()));
    // Without archiving the archive file is not needed.
    YearEndOptions noArchive = options();
    noArchive.YearEndArchive = false;
    messages().answer(MsgResult::vbOK, kDone);
    EXPECT_EQ(Run_Year_End(seamsWith(noArchive)), YearEndOutcome::Done);
    EXPECT_EQ(column(QStringLiteral("SELECT Status FROM Matter_Details WHERE Number = 'ARC001001'")),
              QStringList{"A"});
}

TEST_F(YearEndTest, ARunAgainOnTheRestoredMainFileDoesNotArchiveTwice)
{
    const QString kept = keepMainData(QStringLiteral("kept.db"));
    messages().answer(MsgResult::vbOK, kDone);
    ASSERT_EQ(Run_Year_End(seamsWith(options())), YearEndOutcome::Done);
    const QStringList archiveAfterOne = archiveFile();

    // The main file alone is restored; the archive keeps what the first run wrote.
    putBackMainData(kept);
    platform::db::removeDataFile(dataFileAt(datafiles::kLastYearFile));
    messages().answer(MsgResult::vbOK, kDone);
    ASSERT_EQ(Run_Year_End(seamsWith(options())), YearEndOutcome::Done);
    EXPECT_EQ(archiveFile(), archiveAfterOne);
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM Matter_Details WHERE Number = 'ARC001001'")),
              QStringList{"0"});
}

// Every table the engine numbers goes on numbering above the rows a wholesale task wrote with their own
// numbers, in every file it wrote, and where a number is never given again (a cheque's, a user's) above
// every number the file ever gave, the rows deleted before the task too.
TEST_F(YearEndTest, EveryNumberedTableNumbersItsNextRowAboveItsRowsAfterAWholesaleTask)
{
    struct Numbered
    {
        const char *table;
        const char *key;
        const char *text; // the one column a new row is given
        bool neverAgain;  // a deleted row's number is not given again
    };
    const Numbered numbered[] = {
        {"Undertakings", "IDNumber", "MatterRef", false},
        {"BankRec", "Number", "BankCode", false},
        {"ChequeRequest", "CR_Ident", "CR_ProcessedBy", false},
        {"InvoiceHeader", "EntryLink", "Matter", true},
        {"TransactionEdits", "EditID", "OldDetails", true},
        {"Cheques", "IDNumber", "Payee", true},
        {"Users", "Number", "UserName", true},
        {"Payees", "PayeeID", "Name", true},
        {"InterestRates", "IDNumber", "Band", true},
    };
    using Given = QHash<QString, qint64>; // the highest number each table has given
    int made = 0;
    // Rows of each table, numbered by the engine: each above every row there, and above every number
    // given before where numbers are never given again.
    const auto addRows = [&](platform::db::Connection &c, int rows, Given &given) {
        for (const Numbered &n : numbered) {
            SCOPED_TRACE(n.table);
            const QString table = QLatin1String(n.table);
            const QString key = QLatin1String(n.key);
            for (int i = 0; i < rows; ++i) {
                qint64 above = c.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(key, table))
                                   .toLongLong();
                if (n.neverAgain)
                    above = std::max(above, given.value(table));
                const QString columns =
                    QLatin1String(n.text) + (table == QLatin1String("TransactionEdits")
                                                 ? QStringLiteral(", Number, SubNumber) VALUES (?, 1, 1)")
                                                 : QStringLiteral(") VALUES (?)"));
                qint64 number = 0;
                EXPECT_NO_THROW(
                    number =
                        c.scalar(QStringLiteral("INSERT INTO %1 (%2 RETURNING %3").arg(table, columns, key),
                                 {QStringLiteral("N%1").arg(++made)})
                            .toLongLong());
                EXPECT_GT(number, above);
                given[table] = std::max(given.value(table), number);
            }
        }
    };
    // The highest row of each table deleted.
    const auto deleteHighest = [&] {
        for (const Numbered &n : numbered)
            conn().execute(QStringLiteral("DELETE FROM %2 WHERE %1 = (SELECT MAX(%1) FROM %2)")
                               .arg(QLatin1String(n.key), QLatin1String(n.table)));
    };
    Given main;
    addRows(conn(), 3, main);
    deleteHighest();
    const QString backup = outputRoot() + QStringLiteral("/numbered.zip");
    ASSERT_TRUE(common::Zip_Data_Files(dataPlace(), backup).ok);
    {
        SCOPED_TRACE("a restore");
        const common::RestoreResult restored =
            common::Restore_Backup_Archive(backup, common::Restore_Folder());
        ASSERT_TRUE(restored.ok()) << restored.message.toStdString();
        addRows(conn(), 2, main);
    }
    {
        SCOPED_TRACE("a year end: the new year and last year's");
        deleteHighest();
        Given lastYear = main;
        messages().answer(MsgResult::vbOK, kDone);
        ASSERT_EQ(Run_Year_End(seamsWith(options())), YearEndOutcome::Done);
        addRows(conn(), 2, main);
        platform::db::Connection last;
        last.open(dataFileAt(datafiles::kLastYearFile));
        addRows(last, 2, lastYear);
    }
}

TEST_F(YearEndTest, RefusalsChangeNothing)
{
    std::optional<testsupport::PeerWorkstation> ann;
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QString message;
        YearEndOutcome outcome;
    };
    const std::vector<Case> cases = {
        {"period 12", [] { conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 12")); },
         QStringLiteral("You have not finished period 12."), YearEndOutcome::NotFinished},
        {"no 4999", [] { conn().execute(QStringLiteral("DELETE FROM Nominal WHERE Code = '4999'")); },
         QStringLiteral("no account 4999"), YearEndOutcome::NoResultAccount},
        {"another user",
         [&] {
             ann.emplace(mainDataFile(), QStringLiteral("FRONTDESK"), QStringLiteral("ANN"),
                         testsupport::PeerWorkstation::LoggedIn);
         },
         QStringLiteral("the following users are active:-\r\n\r\nANN on FRONTDESK\r\n"),
         YearEndOutcome::OtherUsers},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const QStringList before = wholeFile(conn());
        messages().answer(MsgResult::vbOK, c.message);
        EXPECT_EQ(Run_Year_End(seamsWith(options())), c.outcome);
        messages().verifyAllUsed();
        EXPECT_EQ(wholeFile(conn()), before);
        conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 13"));
        conn().execute(QStringLiteral("UPDATE Users SET Active = 0"));
        ann.reset();
        conn().execute(QStringLiteral("INSERT INTO Nominal (Code, Description, TransType) SELECT '4999', "
                                      "'Account', 'N' WHERE NOT EXISTS (SELECT 1 FROM Nominal WHERE Code = "
                                      "'4999')"));
    }
    // A cancel in the options window: nothing changed, the process code back at 0.
    const QStringList before = wholeFile(conn());
    YearEndSeams cancelled;
    cancelled.onNetwork = [](const QString &) { return true; };
    cancelled.askOptions = [] {
        EXPECT_EQ(managerProcess(), 2);
        return std::optional<YearEndOptions>();
    };
    EXPECT_EQ(Run_Year_End(cancelled), YearEndOutcome::Cancelled);
    EXPECT_EQ(wholeFile(conn()), before);
    // Anyone but MANAGER is refused before anything is asked.
    asEachNonManager([&] { EXPECT_EQ(Run_Year_End(seamsWith(options())), YearEndOutcome::NotManager); });
    EXPECT_EQ(wholeFile(conn()), before);
}

} // namespace

namespace {

// The renumbering alone: numbers close up from 1 in their order, lines keep their line numbers and their
// links follow (a bill's and both of a payment's, moved with their indexes dropped and made again; a bill
// with no link keeps none), a run that changes nothing changes nothing, and an empty ledger leaves the next
// number.
TEST_F(YearEndTest, RenumberingClosesTheGapsAndMovesTheLinks)
{
    struct Case
    {
        const char *name;
        QVector<std::pair<int, int>> lines; // number, line
        QStringList after;
        QString next;
    };
    const std::vector<Case> cases = {
        {"gaps", {{5, 1}, {5, 2}, {9, 0}, {12, 1}}, {"1|1|1", "1|2|1", "2|0|2", "3|1|3"}, "4"},
        {"each takes the number of the one before",
         {{2, 1}, {3, 1}, {4, 1}},
         {"1|1|1", "2|1|2", "3|1|3"},
         "4"},
        {"already in order", {{1, 1}, {2, 1}, {3, 1}}, {"1|1|1", "2|1|2", "3|1|3"}, "4"},
        // The line written first takes the number the later one still holds.
        {"lines written out of their order", {{3, 1}, {2, 1}, {5, 1}}, {"1|1|1", "2|1|2", "3|1|3"}, "4"},
        {"nothing left", {}, {}, "30"},
    };
    const auto indexes = [&] {
        QStringList names;
        for (const char *table :
             {"Transactions", "MatterTrans", "TimeTrans", "CreditorTrans", "Bills", "BillPayments"})
            for (const auto &index : platform::db::indexesOf(conn(), QLatin1String(table)))
                names << index.name.toLower() + QLatin1Char(' ') + index.keys.join(QLatin1Char(','));
        names.sort();
        return names;
    };
    const QStringList indexesBefore = indexes();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *table : {"Transactions", "MatterTrans", "TimeTrans", "CreditorTrans", "Bills",
                                  "BillPayments", "ChequeRequest", "TransactionEdits"})
            conn().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        conn().execute(QStringLiteral("UPDATE SystemSettings SET TransNumber = 30"));
        conn().execute(QStringLiteral("UPDATE Nominal SET LastBankRec = 30 WHERE BankAccount <> 0"));
        int bill = 0;
        const auto first =
            c.lines.isEmpty() ? std::pair{0, 0} : *std::min_element(c.lines.begin(), c.lines.end());
        for (const auto &[number, sub] : c.lines) {
            ++bill;
            conn().execute(
                QStringLiteral("INSERT INTO Transactions (Number, SubNumber, Type, Net, Vat) VALUES "
                               "(?, ?, 'BP', 0, 0)"),
                {number, sub});
            conn().execute(
                QStringLiteral(
                    "INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit, BillNumber) "
                    "VALUES (?, ?, ?, 'OD', ?)"),
                {kKept, number, sub, bill});
            // Each bill and payment names its own line; each payment is paid by the lowest line.
            conn().execute(
                QStringLiteral("INSERT INTO Bills (MatterRef, BillNumber, TransLink, SubLink) VALUES "
                               "(?, ?, ?, ?)"),
                {kKept, bill, number, sub});
            conn().execute(QStringLiteral("INSERT INTO BillPayments (TransLink, SubLink, PaidTransNumber, "
                                          "PaidTransSub, Net) VALUES (?, ?, ?, ?, ?)"),
                           {number, sub, first.first, first.second, bill});
        }
        conn().execute(
            QStringLiteral(
                "INSERT INTO Bills (MatterRef, BillNumber, TransLink, SubLink) VALUES (?, 99, NULL, NULL)"),
            {kKept});
        {
            platform::db::TransactionGuard unit(conn());
            Renumber_Transactions(unit);
            unit.commit();
        }
        EXPECT_EQ(
            column(QStringLiteral("SELECT t.Number, t.SubNumber, m.TransLink FROM Transactions t LEFT JOIN "
                                  "MatterTrans m ON m.TransLink = t.Number AND m.SubLink = t.SubNumber "
                                  "ORDER BY t.Number, t.SubNumber")),
            c.after);
        // Every bill and payment names the line its matter line now has; the lowest line pays them all.
        EXPECT_EQ(
            column(QStringLiteral(
                "SELECT COUNT(*) FROM MatterTrans m JOIN Bills b ON b.BillNumber = m.BillNumber JOIN "
                "BillPayments p ON p.Net = m.BillNumber WHERE b.TransLink = m.TransLink AND b.SubLink = "
                "m.SubLink AND p.TransLink = m.TransLink AND p.SubLink = m.SubLink AND p.PaidTransNumber = "
                "(SELECT MIN(f.TransLink) FROM MatterTrans f) AND p.PaidTransSub = (SELECT f.SubLink FROM "
                "MatterTrans f ORDER BY f.TransLink, f.SubLink LIMIT 1)")),
            QStringList{QString::number(c.lines.size())});
        EXPECT_EQ(
            column(QStringLiteral("SELECT COUNT(*) FROM Bills WHERE BillNumber = 99 AND TransLink IS NULL")),
            QStringList{QStringLiteral("1")});
        EXPECT_EQ(column(QStringLiteral("SELECT TransNumber FROM SystemSettings")), QStringList{c.next});
        EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT LastBankRec FROM Nominal WHERE BankAccount <> 0")),
                  QStringList{c.next});
        EXPECT_EQ(indexes(), indexesBefore);
    }
    // The ledger is no longer whole: the test's own rows stand for what the clearing left.
    conn().close();
}

} // namespace
