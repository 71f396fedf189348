#include "periodend/YearEnd.h"

#include "common/BankRecRebuild.h"
#include "common/Compacting.h"
#include "common/CounterRebuild.h"
#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/HalfMadeYear.h"
#include "common/MultiUserGuards.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "datafiles/Schema.h"
#include "periodend/PeriodRoutines.h"
#include "platform/ask/Ask.h"
#include "platform/ask/Pointer.h"
#include "platform/db/Connection.h"
#include "platform/db/Office.h"
#include "platform/files/Disks.h"
#include "platform/files/FileOps.h"
#include "platform/os/Clock.h"
#include "platform/os/Machine.h"

#include <QFileInfo>

#include <iterator>
#include <stdexcept>
#include <vector>

namespace periodend {

using namespace platform::ask::boxes;
using platform::db::TransactionGuard;

namespace {

const QString kYearEndCrLf = QStringLiteral("\r\n");
const QString kYearEndTitle = QStringLiteral("Year End");
const QString kResultAccount = QStringLiteral("4999");

// A finished matter of the given status: all three balances exactly 0.
const QString kFinishedMatters =
    QStringLiteral("SELECT Number COLLATE NOCASE FROM Matter_Details WHERE Status = ? AND "
                   "Office_Bal = 0 AND Client_Bal = 0 AND Time_Bal = 0");

QString archived(const char *table)
{
    return platform::db::kOfficeArchiveSchema + QLatin1Char('.') + QLatin1String(table);
}

qint64 nextNumber(platform::db::Connection &conn)
{
    return conn.scalar(QStringLiteral("SELECT TransNumber FROM SystemSettings")).toLongLong();
}

void takeNumbers(platform::db::Connection &conn, qint64 count)
{
    if (count > 0)
        conn.execute(QStringLiteral("UPDATE SystemSettings SET TransNumber = TransNumber + ?"), {count});
}

void setPeriod(int period)
{
    // The year end's own step into the new year it has half made.
    const common::HalfMadeYearLetIn finishing;
    const platform::db::UnitOutcome outcome =
        common::DataUpdate(common::DataConnection, common::recordLockedQuestion())
            .run([&](TransactionGuard &unit) {
                unit.connection().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = ?"),
                                          {period});
            });
    if (outcome != platform::db::UnitOutcome::Committed)
        throw std::runtime_error("the period could not be set");
}

// The year end's own box says what a failure left: of a full disk only where it is.
QString yearEndErrorText(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const platform::db::DbError *>(&e);
        db && db->category() == platform::db::ErrorCategory::DiskFull)
        return common::Disk_Full_Cause(*db);
    return common::Error_Text(e);
}

void tellFailure(const QString &what, const QString &detail)
{
    platform::ask::NormalPointer normal;
    MsgBox(what + kYearEndCrLf + kYearEndCrLf + detail, MsgButtons::vbOKOnly, MsgIcon::vbCritical,
           QStringLiteral("Warning !!!"));
}

// The progress window of the data steps while Run_Year_End runs them; a step run on its own moves no bar.
const YearEndSeams *barSeams = nullptr;

class YearEndBar
{
public:
    explicit YearEndBar(const YearEndSeams &seams) { barSeams = &seams; }
    ~YearEndBar()
    {
        close();
        barSeams = nullptr;
    }
    YearEndBar(const YearEndBar &) = delete;
    YearEndBar &operator=(const YearEndBar &) = delete;

    // A step's window: its caption and a bar of one step a statement.
    static void show(const char *caption, int statements)
    {
        if (!barSeams || !barSeams->showProgress)
            return;
        barSeams->showProgress(QString::fromLatin1(caption), statements);
        shown = true;
    }
    static void step()
    {
        if (shown && barSeams->stepProgress)
            barSeams->stepProgress();
    }
    static void close()
    {
        if (shown && barSeams->closeProgress)
            barSeams->closeProgress();
        shown = false;
    }

private:
    static inline bool shown = false;
};

// What a year end that failed left, read back once the data is let go of, on a connection of its own rather
// than the one that failed (in a folder a new one rolls back a commit that did not reach its commit point,
// in either file): the period is 13 until the unit commits and 14 from then until the end. On a server the
// year end is one unit there, period 1 of the new year a year end completed, and a unit in doubt is read
// back once the server answers.
enum class LeftBehind { Nothing, Unfinished, Completed, Unknown };

LeftBehind whatWasLeft(bool inDoubt)
{
    const bool oneUnit = platform::db::storeTraits(common::DataPath).wholesaleTaskIsOneUnit;
    std::optional<int> period = Period_Read_Back(inDoubt);
    if (!period && !oneUnit) {
        // Left in the unit's journal by the failure, the files held for the task open here only on the
        // connection that holds them.
        try {
            period = common::DataConnection.scalar(QStringLiteral("SELECT CurrentPeriod FROM SystemSettings"))
                         .toInt();
        } catch (const std::exception &) {
            // Not known, then.
        }
    }
    if (!period)
        return LeftBehind::Unknown;
    switch (*period) {
    case 13:
        return LeftBehind::Nothing;
    case 14:
        return LeftBehind::Unfinished;
    case 1:
        return oneUnit ? LeftBehind::Completed : LeftBehind::Unknown;
    default:
        return LeftBehind::Unknown;
    }
}

const QString kRestoreBackup =
    QStringLiteral("Restore your year end backup and run the year end routine again.");

// A year end whose unit committed in a folder: what is left of it is finished by the program's next start.
const QString kFinishedAtNextStart =
    QStringLiteral("Close the program and start it again: it finishes the year end as it starts, before "
                   "anything else opens the data.");

// Tells a failure as what it left: "nothing has been changed" only when that was read back.
void tellWhatWasLeft(LeftBehind left, const QString &nothingChanged, const QString &detail)
{
    switch (left) {
    case LeftBehind::Nothing:
        tellFailure(nothingChanged, detail);
        break;
    case LeftBehind::Unfinished:
        tellFailure(QStringLiteral("The year end has been completed and its changes are stored, but it could "
                                   "not do its last steps.") +
                        kYearEndCrLf + kFinishedAtNextStart,
                    detail);
        break;
    case LeftBehind::Completed:
        tellFailure(
            QStringLiteral("The connection to the server was lost as the year end ended, but the server "
                           "has kept it: the year end has been completed."),
            detail);
        break;
    case LeftBehind::Unknown:
        // A year end that is one unit (a server's) is stored whole or not at all: a backup would only
        // throw away the work of every workstation since it.
        if (platform::db::storeTraits(common::DataPath).wholesaleTaskIsOneUnit) {
            tellFailure(
                QStringLiteral("The year end could not be completed, and the server could not be "
                               "reached to see what it left.  On a server the year end is kept whole "
                               "or not at all.") +
                    kYearEndCrLf +
                    QStringLiteral("Once the server is back, look at the current period after the next "
                                   "start: period 1 of the new year means the year end has been "
                                   "completed; period 13 means nothing has been changed and it can "
                                   "be run again."),
                detail);
            break;
        }
        tellFailure(
            QStringLiteral("The year end could not be completed, and the data files could not be read "
                           "back to see what it left.") +
                kYearEndCrLf +
                QStringLiteral("Look at the current period after the next start before you run it "
                               "again: period 13 means nothing has been changed and it can be run "
                               "again."),
            detail);
        break;
    }
}

} // namespace

// ---- Archiving and deletions ----

void Delete_Matter_History(TransactionGuard &unit, const QString &status)
{
    auto &conn = unit.connection();
    const QString in = QStringLiteral(" IN (") + kFinishedMatters + QLatin1Char(')');
    for (const char *table : {"MatterTrans", "TimeTrans", "Bills"}) {
        conn.execute(
            QStringLiteral("DELETE FROM %1 WHERE MatterRef COLLATE NOCASE").arg(QLatin1String(table)) + in,
            {status});
        YearEndBar::step();
    }
    conn.execute(QStringLiteral("DELETE FROM InvoiceDetail WHERE HeaderLink IN (SELECT EntryLink FROM "
                                "InvoiceHeader WHERE Matter COLLATE NOCASE") +
                     in + QLatin1Char(')'),
                 {status});
    YearEndBar::step();
    conn.execute(QStringLiteral("DELETE FROM InvoiceHeader WHERE Matter COLLATE NOCASE") + in, {status});
    YearEndBar::step();
    conn.execute(QStringLiteral("DELETE FROM Undertakings WHERE MatterRef COLLATE NOCASE") + in, {status});
    YearEndBar::step();
}

void Archive_Client(TransactionGuard &unit)
{
    // A client already archived keeps the details it was archived with.
    unit.connection().execute(
        QStringLiteral("INSERT INTO ") + archived("ArchiveClients") +
            QStringLiteral(" (Reference, OldReference, Title, First_Name, Last_Name, Address1, Address2, "
                           "Address3, Address4, Home_Phone, TakeOnDate, Memo, Partner, GenRef, TaxNumber, "
                           "PostCode) SELECT c.Reference, c.OldRef, c.Title, c.First_Name, c.Last_Name, "
                           "c.Address1, c.Address2, c.Address3, c.Address4, c.Home_Phone, c.TakeOnDate, "
                           "COALESCE(c.Memo, ''), c.Partner, c.GenRef, c.TaxNumber, c.PostCode FROM "
                           "Client_Details c WHERE c.Reference COLLATE NOCASE IN (SELECT m.Reference COLLATE "
                           "NOCASE FROM Matter_Details m "
                           "WHERE m.Number COLLATE NOCASE IN (") +
            kFinishedMatters + QStringLiteral(")) AND NOT EXISTS (SELECT 1 FROM ") +
            archived("ArchiveClients") +
            QStringLiteral(" a WHERE a.Reference COLLATE NOCASE = c.Reference COLLATE NOCASE)"),
        {QStringLiteral("A")});
}

void Archive_Matters(TransactionGuard &unit, const QDate &archiveDate)
{
    auto &conn = unit.connection();
    const QString a = QStringLiteral("A");
    if (!conn.scalar(kFinishedMatters + QStringLiteral(" LIMIT 1"), {a}).isValid())
        return;
    YearEndBar::show("Archiving Matters", 13);
    Archive_Client(unit);
    YearEndBar::step();
    // A matter already in the archive (a year end run again on a restored main file alone) is not
    // written again, nor are its lines.
    const QString fresh = QStringLiteral(" IN (") + kFinishedMatters +
                          QStringLiteral(") AND NOT EXISTS (SELECT 1 FROM ") + archived("ArchiveMatters") +
                          QStringLiteral(" x WHERE x.Number COLLATE NOCASE = ");
    conn.execute(
        QStringLiteral("INSERT INTO ") + archived("ArchiveTrans") +
            QStringLiteral(" (Matter, Date, Number, Reference, Details, Type, Net, Vat, "
                           "DebitCredit) SELECT m.MatterRef, t.Date, t.Number, t.Reference, "
                           "t.Details, t.Type, t.Net, t.Vat, m.DebitCredit FROM MatterTrans m INNER "
                           "JOIN Transactions t ON t.Number = m.TransLink AND t.SubNumber = "
                           "m.SubLink WHERE m.MatterRef COLLATE NOCASE") +
            fresh +
            QStringLiteral("m.MatterRef COLLATE NOCASE) ORDER BY m.MatterRef, m.TransLink, m.SubLink"),
        {a});
    YearEndBar::step();
    conn.execute(
        QStringLiteral("INSERT INTO ") + archived("ArchiveTime") +
            QStringLiteral(" (Matter, Date, Number, Reference, Details, Type, Net, Units, "
                           "DebitCredit) SELECT m.MatterRef, t.Date, t.Number, t.Reference, "
                           "t.Details, t.Type, t.Net, m.Units, m.DebitCredit FROM TimeTrans m INNER "
                           "JOIN Transactions t ON t.Number = m.TransLink AND t.SubNumber = "
                           "m.SubLink WHERE m.MatterRef COLLATE NOCASE") +
            fresh +
            QStringLiteral("m.MatterRef COLLATE NOCASE) ORDER BY m.MatterRef, m.TransLink, m.SubLink"),
        {a});
    YearEndBar::step();
    conn.execute(
        QStringLiteral("INSERT INTO ") + archived("ArchiveUndertakings") +
            QStringLiteral(" (MatterRef, DateOfUT, DetailsOfUT, DischargeDate, GivenRecUT, TypeOfUT) "
                           "SELECT u.MatterRef, NULLIF(u.DateOfUT, ''), u.DetailsOfUT, "
                           "NULLIF(u.DischargeDate, ''), COALESCE(u.GivenRecUT, ''), "
                           "COALESCE(u.TypeOfUT, '') FROM Undertakings u WHERE u.MatterRef COLLATE NOCASE") +
            fresh + QStringLiteral("u.MatterRef COLLATE NOCASE) ORDER BY u.MatterRef, u.IDNumber"),
        {a});
    YearEndBar::step();
    conn.execute(QStringLiteral("INSERT INTO ") + archived("ArchiveMatters") +
                     QStringLiteral(" (Reference, Number, OldReference, Description_Code, Description, "
                                    "Fee_Earner, Start_Date, Memo, Office_Bal, Client_Bal, Time_Bal, "
                                    "Undertaking, ArchiveDate, LimitDate, Budget) SELECT m.Reference, "
                                    "m.Number, m.OldRef, m.Description_Code, m.Description, m.Fee_Earner, "
                                    "m.Start_Date, COALESCE(m.Memo, ''), m.Office_Bal, m.Client_Bal, "
                                    "m.Time_Bal, m.Undertaking, ?, m.Limitation_Date, m.Budget FROM "
                                    "Matter_Details m WHERE m.Number COLLATE NOCASE") +
                     fresh + QStringLiteral("m.Number COLLATE NOCASE)"),
                 {platform::db::toDb(archiveDate), a});
    YearEndBar::step();
    Delete_Matter_History(unit, a);
    conn.execute(QStringLiteral("DELETE FROM Matter_Details WHERE Status = ? AND Office_Bal = 0 AND "
                                "Client_Bal = 0 AND Time_Bal = 0"),
                 {a});
    YearEndBar::step();
    conn.execute(QStringLiteral("UPDATE Matter_Details SET Status = ? WHERE Status = ?"),
                 {QStringLiteral("O"), a});
    YearEndBar::step();
    YearEndBar::close();
}

void Delete_Closed_Matters(TransactionGuard &unit)
{
    auto &conn = unit.connection();
    const QString c = QStringLiteral("C");
    if (!conn.scalar(kFinishedMatters + QStringLiteral(" LIMIT 1"), {c}).isValid())
        return;
    YearEndBar::show("Deleting Closed Matters", 8);
    Delete_Matter_History(unit, c);
    conn.execute(QStringLiteral("DELETE FROM Matter_Details WHERE Status = ? AND Office_Bal = 0 AND "
                                "Client_Bal = 0 AND Time_Bal = 0"),
                 {c});
    YearEndBar::step();
    conn.execute(QStringLiteral("UPDATE Matter_Details SET Status = ? WHERE Status = ?"),
                 {QStringLiteral("O"), c});
    YearEndBar::step();
    YearEndBar::close();
}

void Delete_Reconciled_Entries(TransactionGuard &unit, const QDate &onOrBefore)
{
    if (!onOrBefore.isValid())
        return;
    auto &conn = unit.connection();
    const QVariant date = platform::db::toDb(onOrBefore);
    YearEndBar::show("Deleting Reconciled Entries", 2);
    conn.execute(QStringLiteral("DELETE FROM BankRecDetails WHERE LinkNumber IN (SELECT DetailLink FROM "
                                "BankRec WHERE Reconciled <> 0 AND Date <= ?)"),
                 {date});
    YearEndBar::step();
    conn.execute(QStringLiteral("DELETE FROM BankRec WHERE Reconciled <> 0 AND Date <= ?"), {date});
    YearEndBar::step();
    YearEndBar::close();
}

void Delete_Cheque_Requests(TransactionGuard &unit, const QDate &onOrBefore)
{
    if (!onOrBefore.isValid())
        return;
    YearEndBar::show("Deleting Cheque Requests", 1);
    unit.connection().execute(QStringLiteral("DELETE FROM ChequeRequest WHERE CR_ProcessedBy <> '' AND "
                                             "CR_DateRequested <= ?"),
                              {platform::db::toDb(onOrBefore)});
    YearEndBar::step();
    YearEndBar::close();
}

void Delete_Printed_Cheques(TransactionGuard &unit)
{
    YearEndBar::show("Deleting Printed Cheques", 1);
    unit.connection().execute(QStringLiteral("DELETE FROM Cheques WHERE Printed <> 0"));
    YearEndBar::step();
    YearEndBar::close();
}

void Delete_Saved_Bank_Recs(TransactionGuard &unit)
{
    unit.connection().execute(QStringLiteral("DELETE FROM SavedBankRec"));
}

// ---- Balances brought forward ----

void Forward_System_Balances(TransactionGuard &unit, const QDate &openingDate)
{
    auto &conn = unit.connection();
    const QString zzz = QStringLiteral("ZZZ999");
    const QString matters = QStringLiteral(
        "SELECT Number COLLATE NOCASE FROM Matter_Details WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE");
    YearEndBar::show("Processing ZZZ999 Accounts", 5);
    conn.execute(QStringLiteral("DELETE FROM MatterTrans WHERE MatterRef COLLATE NOCASE IN (") + matters +
                     QLatin1Char(')'),
                 {zzz});
    YearEndBar::step();
    conn.execute(QStringLiteral("DELETE FROM TimeTrans WHERE MatterRef COLLATE NOCASE IN (") + matters +
                     QLatin1Char(')'),
                 {zzz});
    YearEndBar::step();
    // One line a balance that is not 0, office (1), client (2) and time (3), matter by matter; each its
    // own transaction, numbered on from the next free number in that order.
    const qint64 base = nextNumber(conn);
    const QString lines = QStringLiteral(
        "SELECT b.Number AS Matter, b.Kind, b.Amount, ? + ROW_NUMBER() OVER (ORDER BY "
        "b.Number COLLATE NOCASE, b.Kind) - 1 AS NewNumber FROM (SELECT Number, 1 AS Kind, Office_Bal "
        "AS Amount FROM Matter_Details WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE AND Office_Bal <> 0 "
        "UNION ALL SELECT "
        "Number, 2, Client_Bal FROM Matter_Details WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE AND "
        "Client_Bal <> 0 "
        "UNION ALL SELECT Number, 3, Time_Bal FROM Matter_Details WHERE Reference COLLATE NOCASE = ? COLLATE "
        "NOCASE AND "
        "Time_Bal <> 0) b");
    const QVariant date = platform::db::toDb(openingDate);
    const platform::db::Params dated = {date, base, zzz, zzz, zzz};
    const int added = conn.execute(
        QStringLiteral(
            "INSERT INTO Transactions (Date, Details, Type, Reference, VatCode, Vat, Net, "
            "Number, SubNumber) SELECT ?, 'Balance Brought Forward', CASE WHEN l.Kind = 1 THEN "
            "CASE WHEN l.Amount > 0 THEN 'BP' ELSE 'BR' END WHEN l.Kind = 2 THEN CASE WHEN l.Amount "
            "> 0 THEN 'BR' ELSE 'BP' END ELSE CASE WHEN l.Amount > 0 THEN 'UD' ELSE 'UC' END END, "
            "'Bal', '0', 0, ABS(l.Amount), l.NewNumber, 0 FROM (") +
            lines + QStringLiteral(") l"),
        dated);
    YearEndBar::step();
    conn.execute(
        QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit, BillStatus, "
                       "BillNumber, OutNet, OutVat, SuppCode, TransDate) SELECT l.Matter, l.NewNumber, "
                       "0, CASE WHEN l.Kind = 1 THEN CASE WHEN l.Amount > 0 THEN 'OD' ELSE 'OC' END "
                       "ELSE CASE WHEN l.Amount > 0 THEN 'CC' ELSE 'CD' END END, CASE WHEN l.Kind = 1 "
                       "THEN 0 ELSE 2 END, 0, 0, 0, '', ? FROM (") +
            lines + QStringLiteral(") l WHERE l.Kind < 3"),
        dated);
    YearEndBar::step();
    conn.execute(
        QStringLiteral("INSERT INTO TimeTrans (MatterRef, TransLink, SubLink, DebitCredit, Units, "
                       "WeekNumber, FeeEarner, Status, CostAmount, Multiplier, ActualTime) SELECT "
                       "l.Matter, l.NewNumber, 0, CASE WHEN l.Amount > 0 THEN 'D' ELSE 'C' END, 0, 1, "
                       "'', 0, 0, 0, 0 FROM (") +
            lines + QStringLiteral(") l WHERE l.Kind = 3"),
        {base, zzz, zzz, zzz});
    takeNumbers(conn, added);
    YearEndBar::step();
    YearEndBar::close();
}

void Forward_Supplier_Balances(TransactionGuard &unit, const QDate &openingDate)
{
    auto &conn = unit.connection();
    YearEndBar::show("Bring Forward Supplier Balances", 3);
    conn.execute(QStringLiteral(
        "DELETE FROM CreditorTrans WHERE CreditorRef COLLATE NOCASE IN (SELECT Reference COLLATE "
        "NOCASE FROM Creditors)"));
    YearEndBar::step();
    const qint64 base = nextNumber(conn);
    const QString lines =
        QStringLiteral("SELECT Reference, Balance, ? + ROW_NUMBER() OVER (ORDER BY Reference COLLATE NOCASE) "
                       "- 1 AS NewNumber FROM Creditors WHERE Balance <> 0");
    const int added = conn.execute(
        QStringLiteral("INSERT INTO Transactions (Date, Details, Type, Reference, VatCode, Vat, Net, "
                       "Number, SubNumber) SELECT ?, 'Balance Brought Forward', CASE WHEN l.Balance > 0 "
                       "THEN 'SC' ELSE 'SI' END, 'Bal', '0', 0, ABS(l.Balance), l.NewNumber, 0 FROM (") +
            lines + QStringLiteral(") l"),
        {platform::db::toDb(openingDate), base});
    YearEndBar::step();
    conn.execute(QStringLiteral("INSERT INTO CreditorTrans (CreditorRef, TransLink, SubLink, DebitCredit, "
                                "Allocated) SELECT l.Reference, l.NewNumber, 0, CASE WHEN l.Balance > 0 THEN "
                                "'D' ELSE 'C' END, 0 FROM (") +
                     lines + QStringLiteral(") l"),
                 {base});
    takeNumbers(conn, added);
    YearEndBar::step();
    YearEndBar::close();
}

void Delete_Allocated_Supplier_Trans(TransactionGuard &unit, const QDate &onOrBefore)
{
    if (!onOrBefore.isValid())
        throw std::invalid_argument("no date for the allocated supplier lines");
    auto &conn = unit.connection();
    const QVariant date = platform::db::toDb(onOrBefore);
    YearEndBar::show("Delete Allocated Supplier Transactions", 5);
    conn.execute(
        QStringLiteral("CREATE TEMPORARY TABLE YearEndAllocated (CreditorRef TEXT, TransLink INTEGER, "
                       "SubLink INTEGER, Amount INTEGER, PRIMARY KEY (TransLink, SubLink))"));
    conn.execute(
        QStringLiteral("INSERT INTO YearEndAllocated (CreditorRef, TransLink, SubLink, Amount) SELECT "
                       "c.CreditorRef, c.TransLink, c.SubLink, CASE WHEN c.DebitCredit = 'D' THEN "
                       "t.Net + t.Vat ELSE -(t.Net + t.Vat) END FROM CreditorTrans c INNER JOIN "
                       "Transactions t ON t.Number = c.TransLink AND t.SubNumber = c.SubLink WHERE "
                       "c.CreditorRef COLLATE NOCASE IN (SELECT Reference COLLATE NOCASE FROM Creditors) AND "
                       "t.Date <= ? AND "
                       "t.Net + t.Vat = c.Allocated"),
        {date});
    YearEndBar::step();
    conn.execute(QStringLiteral("DELETE FROM CreditorTrans WHERE EXISTS (SELECT 1 FROM YearEndAllocated a "
                                "WHERE a.TransLink = CreditorTrans.TransLink AND a.SubLink = "
                                "CreditorTrans.SubLink)"));
    YearEndBar::step();
    // A supplier invoice posted to a matter keeps its row for the matter's line. The allocated numbers
    // lead, so only their rows are looked at, not the whole ledger.
    conn.execute(
        QStringLiteral("DELETE FROM Transactions WHERE Number IN (SELECT TransLink FROM YearEndAllocated) "
                       "AND EXISTS (SELECT 1 FROM YearEndAllocated a WHERE "
                       "a.TransLink = Transactions.Number AND a.SubLink = Transactions.SubNumber) "
                       "AND NOT EXISTS (SELECT 1 FROM MatterTrans m WHERE m.TransLink = "
                       "Transactions.Number AND m.SubLink = Transactions.SubNumber)"));
    YearEndBar::step();
    const qint64 base = nextNumber(conn);
    const QString lines =
        QStringLiteral("SELECT n.CreditorRef, n.Amount, ? + ROW_NUMBER() OVER (ORDER BY "
                       "n.CreditorRef COLLATE NOCASE) - 1 AS NewNumber FROM (SELECT MIN(CreditorRef "
                       "COLLATE BINARY) AS CreditorRef, SUM(Amount) AS Amount FROM YearEndAllocated "
                       "GROUP BY CreditorRef COLLATE NOCASE) n WHERE n.Amount <> 0");
    const int added = conn.execute(
        QStringLiteral("INSERT INTO Transactions (Date, Details, Type, Reference, VatCode, Vat, Net, "
                       "Number, SubNumber) SELECT ?, 'Allocated balance forward', CASE WHEN l.Amount > 0 "
                       "THEN 'SC' ELSE 'SI' END, 'Alloc.Bal', '0', 0, ABS(l.Amount), l.NewNumber, 0 FROM (") +
            lines + QStringLiteral(") l"),
        {date, base});
    YearEndBar::step();
    conn.execute(
        QStringLiteral("INSERT INTO CreditorTrans (CreditorRef, TransLink, SubLink, DebitCredit, "
                       "Allocated) SELECT l.CreditorRef, l.NewNumber, 0, CASE WHEN l.Amount > 0 THEN "
                       "'D' ELSE 'C' END, ABS(l.Amount) FROM (") +
            lines + QStringLiteral(") l"),
        {base});
    takeNumbers(conn, added);
    conn.execute(QStringLiteral("DROP TABLE YearEndAllocated"));
    YearEndBar::step();
    YearEndBar::close();
}

// ---- Clearing and renumbering ----

void Reset_Rec_Period(TransactionGuard &unit)
{
    // Only the rows with a period: on a server every row updated is a row written again, with its indexes.
    unit.connection().execute(
        QStringLiteral("UPDATE BankRec SET RecPeriod = NULL WHERE RecPeriod IS NOT NULL"));
}

void Clear_Old_Transactions(TransactionGuard &unit, bool supplierOpeningOnly)
{
    auto &conn = unit.connection();
    YearEndBar::show("Clearing Transactions", 3);
    conn.execute(QStringLiteral("DELETE FROM NominalTrans"));
    YearEndBar::step();
    // What stays: every line of a transaction with a client-ledger line, the lines a time line uses and,
    // unless every supplier line is about to be brought forward, the lines a supplier line uses. The rest
    // are deleted in one statement, without marking the rows kept. NOT EXISTS rather than NOT IN (the
    // numbers are never null): a server whose working memory cannot hash the matter lines' numbers runs a
    // NOT IN as a scan of them for every transaction line.
    QString keep =
        QStringLiteral("NOT EXISTS (SELECT 1 FROM MatterTrans m WHERE m.TransLink = "
                       "Transactions.Number) AND NOT EXISTS (SELECT 1 FROM TimeTrans l WHERE "
                       "l.TransLink = Transactions.Number AND l.SubLink = Transactions.SubNumber)");
    if (!supplierOpeningOnly)
        keep += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM CreditorTrans l WHERE l.TransLink = "
                               "Transactions.Number AND l.SubLink = Transactions.SubNumber)");
    conn.execute(QStringLiteral("DELETE FROM Transactions WHERE ") + keep);
    YearEndBar::step();
    // Payments whose paying line is gone.
    conn.execute(
        QStringLiteral("DELETE FROM BillPayments WHERE NOT EXISTS (SELECT 1 FROM Transactions t WHERE "
                       "t.Number = BillPayments.PaidTransNumber AND t.SubNumber = "
                       "BillPayments.PaidTransSub)"));
    YearEndBar::step();
    YearEndBar::close();
}

namespace {

struct TransLinkColumn
{
    const char *table;
    const char *column;
    const char *line; // set where the number and this line are unique: the table is written afresh
    // Moved in place where its rows allow: most of the matter lines' indexes (by bill, supplier, billing
    // state) hold no number and are left as they are, where written afresh each would be sorted again. A
    // link of the bills or payments is moved with the index that holds it dropped and made again in one
    // sort: moved row by row, each entry went to a page of its own. Where it cannot be moved in place (on a
    // server), such a table is written afresh too.
    bool inPlace = false;
};

constexpr TransLinkColumn kTransLinks[] = {{"Transactions", "Number", "SubNumber"},
                                           {"MatterTrans", "TransLink", "SubLink", true},
                                           {"TimeTrans", "TransLink", "SubLink"},
                                           {"CreditorTrans", "TransLink", "SubLink"},
                                           {"Bills", "TransLink", nullptr, true},
                                           {"BillPayments", "TransLink", nullptr, true},
                                           {"BillPayments", "PaidTransNumber", nullptr, true},
                                           {"CreditorTrans", "PayTrans", nullptr},
                                           {"ChequeRequest", "CR_TransLink", nullptr},
                                           {"TransactionEdits", "Number", nullptr}};

constexpr int kBrokenLinkStatements = 5;

// The old-to-new move of one link column, for the rows whose number moves. The lowest number that moves
// passes by the rows below it first: the server, which has no statistics of a table just written, hashed
// every number that moves for a table whose links are all empty (0.5 s at 1M).
QString movedTo(const QString &table, const QString &column)
{
    return QStringLiteral("UPDATE %1 SET %2 = (SELECT n.NewNumber FROM YearEndNumbers n WHERE n.OldNumber = "
                          "%1.%2) WHERE %2 >= (SELECT MIN(OldNumber) FROM YearEndNumbers) AND %2 IN (SELECT "
                          "OldNumber FROM YearEndNumbers)")
        .arg(table, column);
}

// The table's rows, renumbered in each of `columns`, written back in the first one's order (then `line`'s).
// Moved in place, every row's entry would move twice in the unique index (through the negative numbers, so
// no row meets one not yet moved) and once in every other index holding the number, a row at a time; written
// afresh, the unique index grows at its end and the others are made in one sort each. A table with two links
// is written once for both.
void writeAfresh(platform::db::Connection &conn, const QString &table, const QStringList &columns,
                 const char *line = nullptr)
{
    QStringList joins;
    for (qsizetype i = 0; i < columns.size(); ++i)
        joins << QStringLiteral("LEFT JOIN YearEndNumbers n%1 ON n%1.OldNumber = x.%2")
                     .arg(i)
                     .arg(columns.at(i));
    platform::db::rewriteTable(
        conn, table,
        [&](const QString &name) {
            const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
            for (qsizetype i = 0; i < columns.size(); ++i)
                if (name.compare(QString(columns.at(i)).remove(QLatin1Char('"')), Qt::CaseInsensitive) == 0)
                    return QStringLiteral("COALESCE(n%1.NewNumber, x.%2)").arg(i).arg(quoted);
            return QStringLiteral("x.") + quoted;
        },
        joins.join(QLatin1Char(' ')),
        line ? QStringLiteral("x.%1, x.%2").arg(columns.first(), QLatin1String(line))
             : QStringLiteral("x.") + columns.first());
}

// The numbers that move are every kept one from the first gap up, each to a lower one in the same order.
bool movedInPlace(platform::db::Connection &conn, const TransLinkColumn &link)
{
    return platform::db::renumberInPlace(conn, QLatin1String(link.table), QLatin1String(link.column),
                                         QStringLiteral("YearEndNumbers"));
}

} // namespace

void Renumber_Trans_Links(TransactionGuard &unit)
{
    auto &conn = unit.connection();
    // The links of one table that could not be moved in place, written afresh together.
    QString afreshTable;
    QStringList afresh;
    const auto writeThoseAfresh = [&] {
        if (!afresh.isEmpty())
            writeAfresh(conn, afreshTable, afresh);
        afresh.clear();
    };
    for (const auto &link : kTransLinks) {
        const QString table = QLatin1String(link.table);
        const QString column = QLatin1String(link.column);
        if (table != afreshTable)
            writeThoseAfresh();
        if (link.line) {
            // A table none of whose numbers moves is left as it is.
            if (conn.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 >= (SELECT MIN(OldNumber) FROM "
                                           "YearEndNumbers) LIMIT 1")
                                .arg(table, column))
                    .isValid() &&
                !(link.inPlace && movedInPlace(conn, link)))
                writeAfresh(conn, table, {column}, link.line);
        } else if (!(link.inPlace && movedInPlace(conn, link))) {
            // The bills' and payments' links, nearly all of which move, are written afresh (updated, each
            // row was written again through its key); the few links of the others are updated.
            if (link.inPlace) {
                afreshTable = table;
                afresh << column;
            } else {
                conn.execute(movedTo(table, column));
            }
        }
        YearEndBar::step();
    }
    writeThoseAfresh();
}

void Clear_Broken_Links(TransactionGuard &unit)
{
    auto &conn = unit.connection();
    const QString line = QStringLiteral("SELECT 1 FROM Transactions t WHERE t.Number = %1 AND "
                                        "t.SubNumber = %2");
    const QString number = QStringLiteral("SELECT 1 FROM Transactions t WHERE t.Number = %1");
    // A correction of a line that is gone belongs with the line, in last year's file.
    conn.execute(
        QStringLiteral("DELETE FROM TransactionEdits WHERE NOT EXISTS (") +
        line.arg(QStringLiteral("TransactionEdits.Number"), QStringLiteral("TransactionEdits.SubNumber")) +
        QLatin1Char(')'));
    YearEndBar::step();
    // A payment is of a bill line by a paying line; without either it pays nothing. One statement for each:
    // two NOT EXISTS joined by OR are looked up a row at a time, or on a server over every transaction.
    conn.execute(QStringLiteral("DELETE FROM BillPayments WHERE NOT EXISTS (") +
                 line.arg(QStringLiteral("BillPayments.TransLink"), QStringLiteral("BillPayments.SubLink")) +
                 QLatin1Char(')'));
    conn.execute(QStringLiteral("DELETE FROM BillPayments WHERE NOT EXISTS (") +
                 line.arg(QStringLiteral("BillPayments.PaidTransNumber"),
                          QStringLiteral("BillPayments.PaidTransSub")) +
                 QLatin1Char(')'));
    YearEndBar::step();
    // The bill, the processed request and the supplier line stay; only their link goes.
    conn.execute(QStringLiteral("UPDATE Bills SET TransLink = NULL, SubLink = NULL WHERE TransLink > 0 AND "
                                "NOT EXISTS (") +
                 line.arg(QStringLiteral("Bills.TransLink"), QStringLiteral("Bills.SubLink")) +
                 QLatin1Char(')'));
    YearEndBar::step();
    conn.execute(QStringLiteral("UPDATE ChequeRequest SET CR_TransLink = NULL WHERE CR_TransLink > 0 AND "
                                "NOT EXISTS (") +
                 number.arg(QStringLiteral("ChequeRequest.CR_TransLink")) + QLatin1Char(')'));
    YearEndBar::step();
    conn.execute(
        QStringLiteral("UPDATE CreditorTrans SET PayTrans = NULL WHERE PayTrans > 0 AND NOT EXISTS (") +
        number.arg(QStringLiteral("CreditorTrans.PayTrans")) + QLatin1Char(')'));
    YearEndBar::step();
}

void Renumber_Transactions(TransactionGuard &unit)
{
    auto &conn = unit.connection();
    // A link left on a number that is gone would name another transaction once the numbers close up.
    if (!conn.scalar(QStringLiteral("SELECT 1 FROM Transactions LIMIT 1")).isValid()) {
        Clear_Broken_Links(unit);
        return;
    }
    YearEndBar::show("Renumbering Transactions", kBrokenLinkStatements + 1 + int(std::size(kTransLinks)) + 1);
    Clear_Broken_Links(unit);
    // The numbers that move, old to new, in their order. The new numbers run in the old ones' order, so read
    // by them nothing is sorted.
    platform::db::numberInOrder(conn, QStringLiteral("YearEndNumbers"), QStringLiteral("Transactions"),
                                QStringLiteral("Number"));
    YearEndBar::step();
    Renumber_Trans_Links(unit);
    conn.execute(QStringLiteral("DROP TABLE YearEndNumbers"));
    conn.execute(QStringLiteral("UPDATE SystemSettings SET TransNumber = (SELECT MAX(Number) FROM "
                                "Transactions) + 1"));
    conn.execute(
        QStringLiteral("UPDATE Nominal SET LastBankRec = (SELECT TransNumber FROM SystemSettings) WHERE "
                       "Code COLLATE NOCASE >= '7650' COLLATE NOCASE AND Code COLLATE NOCASE <= '7999' "
                       "COLLATE NOCASE AND BankAccount <> 0"));
    YearEndBar::step();
    YearEndBar::close();
}

// ---- Opening balances and the new year ----

void Reset_Year_Settings(TransactionGuard &unit, const QDate &openingDate)
{
    Advance_Period(unit, 0);
    auto &conn = unit.connection();
    conn.execute(QStringLiteral("UPDATE PeriodicDetails SET TransNumber = 0 WHERE PeriodNumber > 0"));
    conn.execute(QStringLiteral("UPDATE SystemSettings SET YearEnd = 1, OBalDate = ?"),
                 {platform::db::toDb(openingDate)});
}

void Close_Partner_Accounts(TransactionGuard &unit)
{
    auto &conn = unit.connection();
    for (int start = 5010; start <= 6910; start += 100) {
        const QString from = QString::number(start);
        const QString below = QString::number(start + 90);
        const QVariant total =
            conn.scalar(QStringLiteral("SELECT SUM(Balance) FROM Nominal WHERE Code COLLATE NOCASE >= ? "
                                       "COLLATE NOCASE AND Code COLLATE NOCASE < ? COLLATE NOCASE"),
                        {from, below});
        if (!total.isValid() || total.isNull() || total.toLongLong() == 0)
            continue;
        if (!conn.scalar(QStringLiteral("SELECT 1 FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
                         {from})
                 .isValid())
            conn.execute(
                QStringLiteral("INSERT INTO Nominal (Code, Description, PartnerType, TransType) VALUES "
                               "(?, 'Partner Current Account', 2, 'N')"),
                {from});
        conn.execute(
            QStringLiteral(
                "UPDATE Nominal SET Balance = CASE WHEN Code COLLATE NOCASE = ? COLLATE NOCASE THEN ? ELSE 0 "
                "END WHERE "
                "Code COLLATE NOCASE >= ? COLLATE NOCASE AND Code COLLATE NOCASE < ? COLLATE NOCASE"),
            {from, total.toLongLong(), from, below});
    }
}

void Create_Opening_Balances(TransactionGuard &unit, const QDate &openingDate)
{
    auto &conn = unit.connection();
    if (!conn.scalar(QStringLiteral("SELECT 1 FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
                     {kResultAccount})
             .isValid())
        throw std::runtime_error("the chart of accounts has no account 4999 for the year's result");
    YearEndBar::show("Generating Opening Balances", 6);
    Close_Partner_Accounts(unit);
    YearEndBar::step();

    QStringList moves;
    for (int p = 1; p <= 12; ++p) {
        const QString current = datafiles::periodColumn(datafiles::NominalPeriod::Actual, p);
        moves << datafiles::periodColumn(datafiles::NominalPeriod::LastYear, p) + QStringLiteral(" = ") +
                     current
              << current + QStringLiteral(" = 0");
    }
    conn.execute(QStringLiteral("UPDATE Nominal SET ") + moves.join(QStringLiteral(", ")));
    YearEndBar::step();
    conn.execute(QStringLiteral("UPDATE Nominal SET Balance = Balance + COALESCE((SELECT SUM(n.Balance) FROM "
                                "Nominal n WHERE n.Code COLLATE NOCASE < ? COLLATE NOCASE), 0) WHERE Code "
                                "COLLATE NOCASE = ? COLLATE NOCASE"),
                 {kResultAccount, kResultAccount});
    YearEndBar::step();
    conn.execute(
        QStringLiteral("UPDATE Nominal SET Balance = 0 WHERE Code COLLATE NOCASE < ? COLLATE NOCASE"),
        {kResultAccount});
    YearEndBar::step();

    // One journal: a line an account from "4999" up whose balance is not 0, numbered from 1 in code order.
    const qint64 number = nextNumber(conn);
    const QString lines =
        QStringLiteral("SELECT Code, Balance, TransType, ROW_NUMBER() OVER (ORDER BY Code COLLATE NOCASE) AS "
                       "Line FROM Nominal WHERE Code COLLATE NOCASE >= ? COLLATE NOCASE AND Balance <> 0");
    const QVariant date = platform::db::toDb(openingDate);
    conn.execute(
        QStringLiteral("INSERT INTO Transactions (Date, Details, Type, Reference, VatCode, Vat, Net, "
                       "Number, SubNumber) SELECT ?, 'Opening Balance', CASE WHEN l.Balance > 0 THEN "
                       "'JD' ELSE 'JC' END, 'OBAL', '', CASE WHEN l.TransType = 'V' THEN ABS(l.Balance) "
                       "ELSE 0 END, CASE WHEN l.TransType = 'V' THEN 0 ELSE ABS(l.Balance) END, ?, "
                       "l.Line FROM (") +
            lines + QStringLiteral(") l"),
        {date, number, kResultAccount});
    YearEndBar::step();
    conn.execute(
        QStringLiteral("INSERT INTO NominalTrans (NomCode, TransLink, SubLink, DebitCredit, Reversing, "
                       "TransDate, TransNet, TransVat) SELECT l.Code, ?, l.Line, CASE WHEN l.Balance > "
                       "0 THEN 'D' ELSE 'C' END, 0, ?, CASE WHEN l.TransType = 'V' THEN 0 ELSE "
                       "ABS(l.Balance) END, CASE WHEN l.TransType = 'V' THEN ABS(l.Balance) ELSE 0 END "
                       "FROM (") +
            lines + QStringLiteral(") l"),
        {number, date, kResultAccount});
    takeNumbers(conn, 1);
    YearEndBar::step();
    YearEndBar::close();
}

// ---- The driver and its file steps ----

bool Check_Disk_Space(const YearEndSeams &seams)
{
    const QString mainFile = datafiles::fileAt(common::DataPath, datafiles::kMainFile);
    const QString folder = platform::db::folderOf(mainFile);
    // A server keeps the closed year in its own database.
    if (folder.isEmpty())
        return true;
    if (seams.onNetwork ? seams.onNetwork(folder) : platform::files::isOnNetwork(folder))
        return true;
    const qint64 freeKB =
        seams.freeSpaceKB ? seams.freeSpaceKB(folder) : platform::files::freeSpaceKB(folder);
    if (common::Enough_Space_To_Compact(QFileInfo(mainFile).size() / 1024, freeKB))
        return true;
    MsgBox(QStringLiteral("You do not have enough free disk space to perform this operation.") +
               kYearEndCrLf + QStringLiteral("Close the program and clear some disk space"),
           MsgButtons::vbOKOnly, MsgIcon::vbCritical, kYearEndTitle);
    return false;
}

void Save_Last_Bank_Recs()
{
    std::vector<std::pair<QString, qint32>> banks;
    for (auto rs = common::DataConnection.query(
             QStringLiteral("SELECT Code, LastBankRec FROM Nominal WHERE Code "
                            "COLLATE NOCASE >= '7650' COLLATE NOCASE AND Code COLLATE NOCASE <= '7999' "
                            "COLLATE NOCASE AND BankAccount <> 0 "
                            "ORDER BY Code COLLATE NOCASE"));
         !rs.eof(); rs.moveNext())
        banks.emplace_back(rs.text(QStringLiteral("Code")),
                           qint32(rs.integer(QStringLiteral("LastBankRec"))));
    for (const auto &[code, last] : banks)
        if (common::Rebuild_Bank_Rec(code, last, common::programErrorHandler()) !=
            platform::db::UnitOutcome::Committed)
            throw std::runtime_error("the bank reconciliation items could not be brought up to date");
}

EarlierYearMoves Plan_Last_Year_Files(bool firstYearEnd)
{
    const auto exists = [](const QString &name) {
        return platform::db::dataFileExists(datafiles::fileAt(common::DataPath, name));
    };
    EarlierYearMoves moves;
    if (firstYearEnd)
        return moves;
    const auto rs =
        common::DataConnection.query(QStringLiteral("SELECT YearEnd1, YearEnd2 FROM SystemSettings"));
    if (!rs.eof()) {
        moves.twoToThree = rs.yesNo(QStringLiteral("YearEnd2")) && exists(datafiles::kTwoYearsBeforeLastFile);
        moves.oneToTwo = rs.yesNo(QStringLiteral("YearEnd1")) && exists(datafiles::kYearBeforeLastFile);
    }
    moves.lastToOne = exists(datafiles::kLastYearFile);
    return moves;
}

void Record_Last_Year_Files(TransactionGuard &unit, const EarlierYearMoves &moves)
{
    for (const auto &[moved, flag] :
         {std::pair{moves.twoToThree, "YearEnd3"}, std::pair{moves.oneToTwo, "YearEnd2"},
          std::pair{moves.lastToOne, "YearEnd1"}})
        if (moved)
            unit.connection().execute(
                QStringLiteral("UPDATE SystemSettings SET %1 = 1").arg(QLatin1String(flag)));
}

QVector<platform::db::EarlierYears::Move> Last_Year_Moves(const EarlierYearMoves &moves)
{
    const auto at = [](const QString &name) { return datafiles::fileAt(common::DataPath, name); };
    QVector<platform::db::EarlierYears::Move> out;
    if (moves.twoToThree)
        out.push_back({at(datafiles::kTwoYearsBeforeLastFile), at(datafiles::kThreeYearsBeforeLastFile)});
    if (moves.oneToTwo)
        out.push_back({at(datafiles::kYearBeforeLastFile), at(datafiles::kTwoYearsBeforeLastFile)});
    if (moves.lastToOne)
        out.push_back({at(datafiles::kLastYearFile), at(datafiles::kYearBeforeLastFile)});
    return out;
}

// ---- The driver's stages ----
//
// Each stage returns the outcome that ends the year end there, or none to go on to the next.

namespace {

using Stop = std::optional<YearEndOutcome>;

// Before anything is held: MANAGER, period 12 finished and no year end left unfinished, no other window and
// no other user.
Stop Check_Ready_To_Run(const common::LockQuestionText &lockedQuestion)
{
    if (common::Refuse_Unless_Manager())
        return YearEndOutcome::NotManager;
    int period = 0;
    if (!common::Read_Through_Lock(lockedQuestion, [&] { period = common::Get_Current_Period(); }))
        return YearEndOutcome::Cancelled;
    if (period <= 12) {
        MsgBox(QStringLiteral("You have not finished period 12.") + kYearEndCrLf +
                   QStringLiteral("You cannot run the year end until you have done so."),
               MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
        return YearEndOutcome::NotFinished;
    }
    // A year end that stopped after its changes (in this session too): run again over the half-made new
    // year it would close that year a second time and take it for last year's file. Where the year end is
    // not one unit (a folder) the next start finishes it.
    if (period >= 14) {
        MsgBox(!platform::db::storeTraits(common::DataPath).wholesaleTaskIsOneUnit
                   ? common::Half_Made_Year_Text()
                   : QStringLiteral("It appears that your year end did not complete successfully.") +
                         QStringLiteral("\r") + kRestoreBackup,
               MsgButtons::vbOKOnly, MsgIcon::vbCritical, QStringLiteral("WARNING !!!!"));
        return YearEndOutcome::Unfinished;
    }
    if (common::Check_No_Other_Windows(true, 1))
        return YearEndOutcome::OtherWindows;
    bool othersActive = false;
    if (!common::Read_Through_Lock(
            lockedQuestion, [&] { othersActive = common::Check_Other_Users_Active(common::CurrentUser); }))
        return YearEndOutcome::Cancelled;
    if (othersActive)
        return YearEndOutcome::OtherUsers;
    return std::nullopt;
}

// Another program or workstation has the data: the year end cannot be run beside it.
YearEndOutcome Tell_Locked_Out(const YearEndSeams &seams)
{
    MsgBox(QStringLiteral("Your year end CAN NOT be run at this time.") + kYearEndCrLf + kYearEndCrLf +
               QStringLiteral("Your Tolvane data files are being locked by another application.") +
               kYearEndCrLf + kYearEndCrLf +
               QStringLiteral("If you are using a case or document management system that accesses "
                              "Tolvane get the users of this system to log out and try again.  If you are "
                              "still having problems restart your server."),
           MsgButtons::vbOKOnly, MsgIcon::vbInformation, QStringLiteral("Year End Aborted"));
    if (seams.showAttachedDevices)
        seams.showAttachedDevices();
    return YearEndOutcome::Locked;
}

// The look for other programs: the practice held for the year end alone.
Stop Take_Practice_Hold(const YearEndSeams &seams, std::unique_ptr<platform::db::PracticeHold> &alone)
{
    try {
        // One that is letting go of the data is given a second.
        alone = platform::db::PracticeHold::take(datafiles::fileAt(common::DataPath, datafiles::kMainFile),
                                                 static_cast<int>(common::ManagerProcess::YearEnd), 1000);
    } catch (const std::exception &e) {
        tellFailure(QStringLiteral("The year end could not be started and nothing has been changed."),
                    yearEndErrorText(e));
        return YearEndOutcome::Failed;
    }
    if (!alone)
        return Tell_Locked_Out(seams);
    return std::nullopt;
}

// Room for the closed year's copy, and an account to take the year's result.
Stop Check_Room_For_Year_End(const YearEndSeams &seams, const common::LockQuestionText &lockedQuestion)
{
    if (!Check_Disk_Space(seams))
        return YearEndOutcome::NotEnoughSpace;
    // Without it the year's profit would be cleared from the income and expenditure accounts and lost.
    bool resultAccount = false;
    if (!common::Read_Through_Lock(lockedQuestion, [&] {
            resultAccount =
                common::DataConnection
                    .scalar(
                        QStringLiteral("SELECT 1 FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
                        {kResultAccount})
                    .isValid();
        }))
        return YearEndOutcome::Cancelled;
    if (!resultAccount) {
        MsgBox(QStringLiteral("Your chart of accounts has no account 4999 to take this year's result.") +
                   kYearEndCrLf + QStringLiteral("Add account 4999 and run the year end again."),
               MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
        return YearEndOutcome::NoResultAccount;
    }
    return std::nullopt;
}

// The options window; none when cancelled or when a ticked option lacks its date.
std::optional<YearEndOptions> Choose_Options(const YearEndSeams &seams)
{
    const std::optional<YearEndOptions> chosen = seams.askOptions ? seams.askOptions() : std::nullopt;
    if (!chosen)
        return std::nullopt;
    const YearEndOptions &o = *chosen;
    if (!o.YearEndOBalDate.isValid() || (o.YearEndDeleteBankRec && !o.YearEndRecDate.isValid()) ||
        (o.YearEndDeleteRequests && !o.YearEndRequestDate.isValid()) ||
        (!o.YearEndSupplierOBOnly && !o.YearEndSupplierDate.isValid()))
        return std::nullopt;
    return chosen;
}

// The main data and, when archiving, the archive taken together for the year end alone.
Stop Take_Office(const YearEndSeams &seams, const YearEndOptions &o,
                 std::unique_ptr<platform::db::Office> &office)
{
    const QString archiveAt =
        o.YearEndArchive ? datafiles::fileAt(common::DataPath, datafiles::kArchiveFile) : QString();
    try {
        // One that is letting go of the data is given a second.
        office = platform::db::Office::take(common::DataConnection, archiveAt, 1000);
    } catch (const std::exception &e) {
        tellFailure(QStringLiteral("The year end could not be started and nothing has been changed."),
                    yearEndErrorText(e));
        return YearEndOutcome::Failed;
    }
    if (!office)
        return Tell_Locked_Out(seams);
    return std::nullopt;
}

// The data held by the year end, from the office taken until it is let go of.
class HeldData
{
public:
    explicit HeldData(platform::db::Office &office) : office_(office) {}

    platform::db::Office &office() { return office_; }

    // Every message comes once the data is let go of, so that nobody waits on it while it is up.
    void letGo()
    {
        busy_.reset();
        try {
            office_.letGo();
        } catch (const std::exception &) {
            // Opened again by the manager's mark, or told by the program's next use of the files.
        }
    }
    // Where the unit never began: nothing of the year end has been written.
    YearEndOutcome failBeforeUnit(const QString &detail)
    {
        letGo();
        tellFailure(QStringLiteral("The year end could not be started and nothing has been changed."),
                    detail);
        return YearEndOutcome::Failed;
    }
    // The unit failed: told as read back (once the data is let go of, unless read already).
    YearEndOutcome fail(std::optional<LeftBehind> read, const QString &nothingChanged, const QString &detail)
    {
        letGo();
        tellWhatWasLeft(read ? *read : whatWasLeft(false), nothingChanged, detail);
        return YearEndOutcome::Failed;
    }
    // The unit has committed the year end: what failed after it is a step to finish, never a restore.
    YearEndOutcome failAfterUnit(const QString &step, const QString &detail)
    {
        letGo();
        tellFailure(
            QStringLiteral("The year end has been completed and its changes are stored, but one of its last "
                           "steps could not be done: ") +
                step + QLatin1Char('.') + kYearEndCrLf +
                (!platform::db::storeTraits(common::DataPath).wholesaleTaskIsOneUnit
                     ? kFinishedAtNextStart
                     : QStringLiteral("Run Compact Data Files (Tools menu) once the server is back: it "
                                      "finishes that step.")),
            detail);
        return YearEndOutcome::Failed;
    }

private:
    platform::db::Office &office_;
    std::optional<platform::ask::Hourglass> busy_{std::in_place};
};

// The closed year becomes last year's data: it must not say that a year end is running in it.
std::unique_ptr<platform::db::EarlierYears> Earlier_Years()
{
    return platform::db::EarlierYears::of(common::DataConnection,
                                          datafiles::fileAt(common::DataPath, datafiles::kLastYearFile),
                                          datafiles::kTempCopyFile, [](platform::db::Connection &copy) {
                                              common::Set_Manager_Process(copy, common::ManagerProcess::None);
                                          });
}

// Before the unit: the earlier years' moves planned, the bank reconciliations saved and, in a folder, the
// closed year copied out.
Stop Prepare_Unit(HeldData &held, platform::db::PracticeHold &alone, platform::db::EarlierYears &years,
                  EarlierYearMoves &moves)
{
    // The hold may have gone with the server's connection while the options were chosen.
    if (!alone.held()) {
        held.letGo();
        common::Tell_Practice_Hold_Lost(QStringLiteral("year end"));
        return YearEndOutcome::Failed;
    }
    try {
        // Held: nobody else's lock can be met from here.
        moves = Plan_Last_Year_Files(!common::Is_Year_End_Flag_Set());
        held.office().commitTogether();
        Save_Last_Bank_Recs();
        years.beforeUnit();
    } catch (const std::exception &e) {
        return held.failBeforeUnit(yearEndErrorText(e));
    }
    return std::nullopt;
}

// The data steps in their order, inside the unit.
void Run_Data_Steps(TransactionGuard &unit, const YearEndSeams &seams, const YearEndOptions &o,
                    platform::db::EarlierYears &years, const EarlierYearMoves &moves, int periodAtCommit)
{
    const auto step = [&](int n) {
        if (seams.afterStep)
            seams.afterStep(n);
    };
    auto &conn = unit.connection();
    // The nominal lines are cleared before anything reads them: the new year need not be given the closed
    // year's. The tables the renumbering writes afresh need no key before it, but for the transactions,
    // which the archiving reads by theirs.
    QStringList writtenAfresh;
    for (const auto &link : kTransLinks)
        if ((link.line || link.inPlace) && !writtenAfresh.contains(QLatin1String(link.table)))
            writtenAfresh << QLatin1String(link.table);
    years.inUnit(Last_Year_Moves(moves), {QStringLiteral("NominalTrans")}, writtenAfresh,
                 {QStringLiteral("Transactions")});
    conn.execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 14"));
    step(5);
    if (o.YearEndArchive) {
        Archive_Matters(unit, o.YearEndOBalDate);
    }
    step(6);
    if (o.YearEndDeleteClosed) {
        Delete_Closed_Matters(unit);
    }
    step(7);
    if (o.YearEndDeleteBankRec) {
        Delete_Reconciled_Entries(unit, o.YearEndRecDate);
    }
    step(8);
    if (o.YearEndDeleteRequests) {
        Delete_Cheque_Requests(unit, o.YearEndRequestDate);
    }
    step(9);
    if (o.YearEndZZZBalances) {
        Forward_System_Balances(unit, o.YearEndOBalDate);
    }
    step(10);
    if (o.YearEndDeleteCheques) {
        Delete_Printed_Cheques(unit);
    }
    step(11);
    Reset_Rec_Period(unit);
    step(12);
    Clear_Old_Transactions(unit, o.YearEndSupplierOBOnly);
    step(13);
    if (o.YearEndSupplierOBOnly) {
        Forward_Supplier_Balances(unit, o.YearEndOBalDate);
    } else {
        Delete_Allocated_Supplier_Trans(unit, o.YearEndSupplierDate);
    }
    step(14);
    Renumber_Transactions(unit);
    step(15);
    Delete_Saved_Bank_Recs(unit);
    step(16);
    Reset_Year_Settings(unit, o.YearEndOBalDate);
    step(17);
    conn.execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 14"));
    step(18);
    Create_Opening_Balances(unit, o.YearEndOBalDate);
    Record_Last_Year_Files(unit, moves);
    if (periodAtCommit != 14)
        conn.execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = ?"), {periodAtCommit});
    years.beforeCommit();
    step(19);
}

// The unit: every data step committed together, or a failure told as what it left.
Stop Run_Data_Unit(HeldData &held, const YearEndSeams &seams, const YearEndOptions &o,
                   platform::db::EarlierYears &years, const EarlierYearMoves &moves)
{
    // Where the earlier years move inside the unit, the unit opens the new year too: nothing follows it.
    const int periodAtCommit = years.insideUnit() ? 1 : 14;
    platform::db::UnitOutcome outcome = platform::db::UnitOutcome::Cancelled;
    QString unitError = QStringLiteral("The data files could not be updated.");
    try {
        const YearEndBar bar(seams);
        outcome = common::DataUpdate(common::DataConnection,
                                     common::accountsLockedQuestion(QStringLiteral("the year end")),
                                     common::DataUpdate::TellsItsOwnDoubt{})
                      .run([&](TransactionGuard &unit) {
                          Run_Data_Steps(unit, seams, o, years, moves, periodAtCommit);
                      });
    } catch (const std::exception &e) {
        unitError = yearEndErrorText(e);
    }
    const QString nothingChanged =
        QStringLiteral("The year end could not be completed and nothing has been changed.");
    if (outcome == platform::db::UnitOutcome::InDoubt) {
        // Asked of the server once it answers: kept whole, the year end goes on as committed.
        const LeftBehind left = whatWasLeft(true);
        if (left != LeftBehind::Completed)
            return held.fail(left, nothingChanged, unitError);
    } else if (outcome != platform::db::UnitOutcome::Committed) {
        return held.fail(std::nullopt, nothingChanged, unitError);
    }
    held.office().endUnit();
    return std::nullopt;
}

// After the commit: in a folder the earlier years moved, the new year compacted into the main file's place
// and period 1 opened; on a server only the counters.
Stop Put_New_Year_In_Place(HeldData &held, const YearEndSeams &seams, platform::db::EarlierYears &years,
                           const EarlierYearMoves &moves, bool &besideOthers)
{
    if (!years.insideUnit()) {
        // From here the new year is committed at period 14: a file step that fails stops the year end
        // there, told to the user, and nothing is let into the half-made year until the next start has
        // finished it (common/HalfMadeYear.h).
        try {
            years.afterCommit(Last_Year_Moves(moves));
            if (seams.afterFileStep)
                seams.afterFileStep(20);
        } catch (const std::exception &e) {
            return held.failAfterUnit(QStringLiteral("putting last year's data file in its place"),
                                      yearEndErrorText(e));
        }
        // Nobody else has the file open: the compacted copy can take its place. One that comes in at the
        // moment the connection takes the new file meets period 14 and the manager's mark, as after a
        // stop.
        try {
            besideOthers = !held.office().replaceMainByCompacted(
                datafiles::kNewYearCopyFile, seams.beforeCopyPlaced, seams.afterCopyPlaced);
            common::Rebuild_Counter_Columns();
        } catch (const std::exception &e) {
            return held.failAfterUnit(QStringLiteral("compacting the new year into the main file's place"),
                                      yearEndErrorText(e));
        }
        if (seams.afterFileStep)
            seams.afterFileStep(21);
        try {
            setPeriod(1);
        } catch (const std::exception &e) {
            return held.failAfterUnit(QStringLiteral("opening period 1 of the new year"),
                                      yearEndErrorText(e));
        }
    } else {
        // Nothing to compact on a server; its counters still go on above every row the unit kept.
        try {
            common::Rebuild_Counter_Columns();
        } catch (const std::exception &e) {
            return held.failAfterUnit(QStringLiteral("moving on the counters of the bank reconciliations, "
                                                     "cheque requests and undertakings"),
                                      yearEndErrorText(e));
        }
    }
    return std::nullopt;
}

// The new year open and the data let go of: the program's dates, the main window and the user told.
YearEndOutcome Tell_Year_End_Done(const YearEndSeams &seams, const YearEndOptions &o, bool besideOthers)
{
    common::OpeningBalanceDate = o.YearEndOBalDate;
    common::OBalDateText = o.YearEndOBalDate.toString(QStringLiteral("dd/MM/yyyy"));
    if (seams.periodChanged)
        seams.periodChanged();
    MsgBox(QStringLiteral("Year End Completed Successfully."), MsgButtons::vbOKOnly, MsgIcon::vbInformation,
           kYearEndTitle);
    // Its own check found another program on the files as it put the new year in place: the manager hears
    // of it, where that program would only be told afterwards that its files had been replaced.
    if (besideOthers) {
        const QString here = platform::os::computerName().trimmed();
        QString list;
        for (const QString &computer : common::Attached_Computers())
            if (computer.trimmed().compare(here, Qt::CaseInsensitive) != 0)
                list += kYearEndCrLf + computer;
        MsgBox(QStringLiteral("Another program opened the data files while the year end ran. It may still "
                              "show the year that has been closed: close it and start it again before "
                              "anything more is entered there.") +
                   (list.isEmpty() ? QString() : kYearEndCrLf + list),
               MsgButtons::vbOKOnly, MsgIcon::vbExclamation, kYearEndTitle);
    }
    return YearEndOutcome::Done;
}

} // namespace

YearEndOutcome Run_Year_End(const YearEndSeams &seams)
{
    // Each read before the files are held meets another workstation's lock as a unit does: it waits, then
    // asks.
    const common::LockQuestionText lockedQuestion =
        common::accountsLockedQuestion(QStringLiteral("the year end"));
    if (const Stop stop = Check_Ready_To_Run(lockedQuestion))
        return *stop;
    std::unique_ptr<platform::db::PracticeHold> alone;
    if (const Stop stop = Take_Practice_Hold(seams, alone))
        return *stop;
    if (const Stop stop = Check_Room_For_Year_End(seams, lockedQuestion))
        return *stop;
    const common::ManagerProcessMark mark(common::ManagerProcess::YearEnd, lockedQuestion);
    if (!mark.marked())
        return YearEndOutcome::Cancelled;
    const std::optional<YearEndOptions> chosen = Choose_Options(seams);
    if (!chosen)
        return YearEndOutcome::Cancelled;
    std::unique_ptr<platform::db::Office> office;
    if (const Stop stop = Take_Office(seams, *chosen, office))
        return *stop;
    HeldData held(*office);
    const std::unique_ptr<platform::db::EarlierYears> years = Earlier_Years();
    EarlierYearMoves moves;
    if (const Stop stop = Prepare_Unit(held, *alone, *years, moves))
        return *stop;
    if (const Stop stop = Run_Data_Unit(held, seams, *chosen, *years, moves))
        return *stop;
    // Whether the new year was put in place beside another program that had come in meanwhile.
    bool besideOthers = false;
    if (const Stop stop = Put_New_Year_In_Place(held, seams, *years, moves, besideOthers))
        return *stop;
    held.letGo();
    return Tell_Year_End_Done(seams, *chosen, besideOthers);
}

} // namespace periodend
