/*
 * Writes the starting rows of a new practice file, a table or a small group of tables per
 * function, on a connection whose transaction belongs to the caller. The VAT codes and standing
 * journals are cleared and written anew, while the other steps look for existing rows first and
 * leave them or fill only what is lacking. The longer steps report to an optional progress window.
 * The settings row ties this to the rest of the set-up: its presence ends the file's time as a new
 * one, and its SetupDue bits say which windows are still to be completed.
 */
#include "datafiles/InitialData.h"

#include "datafiles/Schema.h"
#include "platform/crypto/Password.h"
#include "platform/db/Database.h"

#include <stdexcept>

namespace datafiles {

using platform::db::Connection;
using platform::db::toDb;

namespace {

// Money is stored as ten-thousandths.
constexpr qint64 kMoneyScale = 10000;

// Shows the progress window for one step and closes it however the step ends.
class ProgressScope
{
public:
    // A null progress is allowed: each call is then skipped and the step runs without a window.
    ProgressScope(InitProgress *progress, const QString &caption, int maximum) : progress_(progress)
    {
        if (progress_)
            progress_->show(caption, maximum);
    }
    ~ProgressScope()
    {
        if (progress_)
            progress_->close();
    }
    // A copy would close the same window a second time when it is destroyed.
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;
    void step()
    {
        if (progress_)
            progress_->step();
    }

private:
    InitProgress *progress_;
};

// The result is judged by validity alone, so callers select the constant 1, which cannot be NULL
// in a row that was found.
bool exists(Connection &conn, const QString &sql, const QVector<QVariant> &params)
{
    return conn.scalar(sql, params).isValid();
}

// The ten empty database-code slots of a new client.
void createClientsDbRows(Connection &conn, const QString &client)
{
    for (int slot = 0; slot <= 9; ++slot)
        conn.execute(
            QStringLiteral(R"(INSERT INTO ClientsDB (CliReference, Number, DBCode) VALUES (?, ?, ''))"),
            {client, slot});
}

// The texts are read with fromLatin1, so they must stay plain ASCII to arrive unchanged.
struct ControlAccount
{
    const char *code;
    const char *description;
    const char *transType;
};

// The ten entries match the maximum given to the progress bar in Init_Nominal_Accounts; adding one
// means raising that too.
constexpr ControlAccount kControlAccounts[] = {
    {"0050", "Costs Control Account", "N"},  {"4150", "Bad Debts Control Account", "N"},
    {"4999", "Result for Last Year", "N"},   {"7500", "Office Control Account", "N"},
    {"7503", "Time Control Account", "N"},   {"7504", "Time Supense Account", "N"},
    {"8000", "Client Control Account", "N"}, {"8200", "VAT Control Account", "V"},
    {"7501", "VAT Supense Account", "V"},    {"9000", "Suppliers Control Account", "G"},
};

struct SystemMatter
{
    const char *number;
    const char *description;
    const char *memo;
};

// The number of entries is repeated in Init_System_Client, as LastMatter (4) and in the bar's
// maximum (5: the client and four matters).
constexpr SystemMatter kSystemMatters[] = {
    {"ZZZ999001", "Interest Account", "Generally used to record interest received on Client Bank Accounts"},
    {"ZZZ999002", "Non Chargable Time", "Non Chargable Time"},
    {"ZZZ999003", "Non Workable Time", "Non Workable Time"},
    {"ZZZ999004", "Bank Transfers",
     "Use to transfer non-specific amounts between bank accounts of same type.\r\n"
     "Balance should normally be zero."},
};

} // namespace

void Init_New_Data(platform::db::TransactionGuard &unit, const QString &managerPassword, const QDate &today,
                   InitProgress *progress)
{
    Connection &conn = unit.connection();
    Init_Manager_User(conn, managerPassword);
    Init_Vat_Rates(conn);
    Init_Periods(conn);
    Init_Standing_Journals(conn);
    Init_Nominal_Accounts(conn, progress);
    Init_System_Client(conn, today, progress);
    Init_Interest_Bands(conn, progress);
    // This row makes Is_New_Data_File answer false. Being written in the same unit as the others,
    // it cannot remain without them after a rollback.
    Init_System_Settings(conn);
}

void Init_Manager_User(Connection &conn, const QString &managerPassword)
{
    // An existing MANAGER keeps their password and rights, and the password passed in is not even
    // checked.
    if (exists(conn, QStringLiteral("SELECT 1 FROM Users WHERE UserName COLLATE NOCASE = ? COLLATE NOCASE"),
               {kManagerUser}))
        return;
    if (managerPassword.isEmpty())
        throw std::invalid_argument("The first MANAGER password must not be empty.");
    const QString hash = platform::crypto::hashPassword(managerPassword);
    // An empty hash is taken as a failure, so that no user row is written with one.
    if (hash.isEmpty())
        throw std::runtime_error("The MANAGER password could not be hashed.");

    const QStringList rights = userRightColumns();
    QString columns = QStringLiteral("UserName, FullName, Password, Active, Process");
    QString values = QStringLiteral("?, ?, ?, 0, ?");
    // Both lists must grow together to keep columns and values paired: two rights A and B add ",
    // A, B" to one and ", 1, 1" to the other. Column names cannot be bound as parameters, so they
    // are joined into the text.
    for (const QString &right : rights) {
        columns += QStringLiteral(", ") + right;
        values += QStringLiteral(", 1");
    }
    conn.execute(QStringLiteral("INSERT INTO Users (%1) VALUES (%2)").arg(columns, values),
                 {kManagerUser, kManagerUser, hash, kProcessInitialSetup});
}

// Every code gets Rate 0 so that the rate readers find a value on a new practice.
void Init_Vat_Rates(Connection &conn)
{
    // Codes 1 to 10 are replaced as a set, so running this on a file in use would lose the rates
    // entered there.
    conn.execute(QStringLiteral("DELETE FROM Vat_Rates"));
    conn.execute(QStringLiteral("INSERT INTO Vat_Rates (Code, Details, Rate) VALUES (1, ?, 0)"),
                 {QStringLiteral("Exempt")});
    for (int code = 2; code <= 10; ++code)
        conn.execute(QStringLiteral("INSERT INTO Vat_Rates (Code, Details, Rate) VALUES (?, '', 0)"), {code});
}

// Periods already present (not expected on a new file) are kept rather than duplicated.
void Init_Periods(Connection &conn)
{
    // Thirteen rows, as the numbering starts at period 0.
    for (int period = 0; period <= 12; ++period)
        conn.execute(QStringLiteral("INSERT INTO PeriodicDetails (PeriodNumber) SELECT ? WHERE NOT EXISTS "
                                    "(SELECT 1 FROM PeriodicDetails WHERE PeriodNumber = ?)"),
                     {period, period});
}

void Init_Standing_Journals(Connection &conn)
{
    // Clearing first means the thirty slots can be inserted without a check for duplicates;
    // anything stored in them before is gone.
    conn.execute(QStringLiteral("DELETE FROM StandingJournals"));
    for (int slot = 1; slot <= 30; ++slot)
        conn.execute(QStringLiteral(R"(INSERT INTO StandingJournals (Number) VALUES (?))"), {slot});
}

void Init_Nominal_Accounts(Connection &conn, InitProgress *progress)
{
    ProgressScope bar(progress, QStringLiteral("Setting Up Nominal Ledger"), 10);
    for (const ControlAccount &account : kControlAccounts) {
        // Stepping before the check lets the bar reach its end even when accounts that already
        // exist are skipped.
        bar.step();
        const QString code = QString::fromLatin1(account.code);
        if (exists(conn, QStringLiteral("SELECT 1 FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
                   {code}))
            continue;
        conn.execute(
            QStringLiteral("INSERT INTO Nominal (Code, Description, ControlAccount, TransType) "
                           "VALUES (?, ?, 1, ?)"),
            {code, QString::fromLatin1(account.description), QString::fromLatin1(account.transType)});
    }
}

void Init_System_Client(Connection &conn, const QDate &today, InitProgress *progress)
{
    // The client's row stands for the whole group: when it is found, its code slots and matters
    // are not looked at or completed.
    if (exists(
            conn,
            QStringLiteral("SELECT 1 FROM Client_Details WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
            {kSystemClient}))
        return;
    ProgressScope bar(progress, QStringLiteral("Setting Up System Client"), 5);
    const QString name = QStringLiteral("**** System Accounts ****");
    conn.execute(QStringLiteral("INSERT INTO Client_Details (Reference, LastMatter, First_Name, Last_Name, "
                                "TakeOnDate) VALUES (?, 4, ?, ?, ?)"),
                 {kSystemClient, name, name, toDb(today)});
    bar.step();
    createClientsDbRows(conn, kSystemClient);
    for (const SystemMatter &matter : kSystemMatters) {
        conn.execute(QStringLiteral(R"(INSERT INTO Matter_Details (Number, Reference, Status, Start_Date, )"
                                    R"(Description, Memo) VALUES (?, ?, 'O', ?, ?, ?))"),
                     {QString::fromLatin1(matter.number), kSystemClient, toDb(today),
                      QString::fromLatin1(matter.description), QString::fromLatin1(matter.memo)});
        bar.step();
    }
}

void Init_Interest_Bands(Connection &conn, InitProgress *progress)
{
    // A single band of any number is enough to leave the table as it is.
    if (exists(conn, QStringLiteral("SELECT 1 FROM InterestBands"), {}))
        return;
    ProgressScope bar(progress, QStringLiteral("Setting Up Interest Bands"), 10);
    for (int band = 1; band <= 10; ++band) {
        // Band 1 starts at 0 and bands 2 to 10 at -10000, which is -1 in stored money.
        const qint64 amount = band == 1 ? 0 : -1 * kMoneyScale;
        // The number is stored as text padded to two digits, "01" to "10", so that text order is
        // also number order.
        conn.execute(QStringLiteral("INSERT INTO InterestBands (BandNumber, Amount) VALUES (?, ?)"),
                     {QStringLiteral("%1").arg(band, 2, 10, QLatin1Char('0')), amount});
        bar.step();
    }
}

void Init_System_Settings(Connection &conn)
{
    // The row starts with TransNumber 0 because the update below fills in only rows whose number
    // is 0 or NULL. That update sets it to 1, so a second run passes the row by and SetupDue is
    // not set again.
    if (!exists(conn, QStringLiteral("SELECT 1 FROM SystemSettings"), {}))
        conn.execute(QStringLiteral("INSERT INTO SystemSettings (Dummy, TransNumber) VALUES (0, 0)"));
    conn.execute(QStringLiteral("UPDATE SystemSettings SET Dummy = 0"));
    // A row that has numbered transactions keeps its settings.
    conn.execute(
        QStringLiteral("UPDATE SystemSettings SET TransNumber = 1, VatType = 'C', CurrentPeriod = 1, "
                       "CurrentMonth = 1, Currency = 2, ChequePrinting = 0, YearEnd = 0, S239Limit = ?, "
                       "TimeUnit = 15, SetupDue = ? WHERE COALESCE(TransNumber, 0) = 0"),
        {qint64(3000) * kMoneyScale, int(kSetupAllSteps)});
    // No window sets the rate and every conversion divides or multiplies by it: a row without one gets 1.
    conn.execute(QStringLiteral("UPDATE SystemSettings SET Rate = 1 WHERE COALESCE(Rate, 0) <= 0"));
}

int Setup_Steps_Due(Connection &conn)
{
    // Without a settings row this gives 0, the same as a finished set-up; Is_New_Data_File tells
    // the two apart.
    return conn.scalar(QStringLiteral("SELECT SetupDue FROM SystemSettings LIMIT 1")).toInt();
}

bool Is_New_Data_File(Connection &conn)
{
    return !exists(conn, QStringLiteral("SELECT 1 FROM SystemSettings LIMIT 1"), {});
}

// Clears one bit and keeps the other: from 3, finishing kSetupPracticeDetails (1) leaves 2, and
// finishing kSetupDefaultCodes (2) then leaves 0. Clearing a bit already clear changes nothing.
void Mark_Setup_Step_Done(Connection &conn, SetupStep step)
{
    // Read and written in the caller's unit, which holds the write lock.
    conn.execute(QStringLiteral("UPDATE SystemSettings SET SetupDue = ?"),
                 {Setup_Steps_Due(conn) & ~int(step)});
}

} // namespace datafiles
