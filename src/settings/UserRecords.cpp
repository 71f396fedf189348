/*
 * Saves and deletes rows of Users, and holds the fixed table that ties each right to its column,
 * check box and ledger. saveUser looks at the row inside the unit, decides between insert, refusal
 * and update, and passes both writing cases to Save_User_Fields, which builds one UPDATE from the
 * fields and the rights table. The manager account is treated apart throughout: it can be saved
 * while active, its name is not rewritten, and deleteUser does not match it.
 */
#include "settings/UserRecords.h"

#include "common/DataErrors.h"
#include "common/MultiUserGuards.h"
#include "platform/db/Database.h"
#include "platform/db/TransactionGuard.h"

#include <QStringList>

namespace settings {

using namespace platform::db::units;

namespace {

// Ignores case, as the NOCASE comparisons in the SQL of this file do, so that the C++ test and the
// queries agree on which row is the manager's.
bool isManagerUserName(const QString &name)
{
    return name.compare(common::kManagerUser, Qt::CaseInsensitive) == 0;
}

// Expects the row to exist already, so saveUser inserts a new user before calling it. The SET
// clause is put together piece by piece, and the placeholders are filled by position: each text
// added to sets needs its value appended to values at the same step.
void Save_User_Fields(Connection &conn, qint32 number, const UserFields &fields, const QString &passwordHash)
{
    QStringList sets = {QStringLiteral("FullName = ?"), QStringLiteral("FECode = ?")};
    Params values = {fields.fullName, fields.feeEarner};
    // MANAGER keeps its name whatever the box says.
    const bool manager =
        conn.scalar(
                QStringLiteral(
                    "SELECT 1 FROM Users WHERE Number = ? AND UserName COLLATE NOCASE = ? COLLATE NOCASE"),
                {number, common::kManagerUser})
            .isValid();
    // The lookup above reads the name stored in the row, not the one in fields, so typing another
    // name for the manager cannot get round the rule.
    if (!manager) {
        sets << QStringLiteral("UserName = ?");
        values.append(fields.userName);
    }
    // An empty hash leaves the Password column out of the statement, so the stored password
    // survives an edit of the other fields.
    if (!passwordHash.isEmpty()) {
        sets << QStringLiteral("Password = ?");
        values.append(passwordHash);
    }
    // Column names cannot be bound as parameters, so they are joined into the SQL; they come from
    // the constant table below, not from input. Index i has to mean the same right in
    // fields.rights and in userRights().
    for (int i = 0; i < kRightCount; ++i) {
        sets << QLatin1String(userRights()[i].column) + QStringLiteral(" = ?");
        values.append(fields.rights[i]);
    }
    // Comes last because the WHERE placeholder follows those of the SET list.
    values.append(number);
    conn.execute(QStringLiteral("UPDATE Users SET ") + sets.join(QStringLiteral(", ")) +
                     QStringLiteral(" WHERE Number = ?"),
                 values);
}

} // namespace

// The position in this table is the right's number, which the ledger constants and
// UserFields::rights rely on. The client group fills 0 to 6, so the supplier ledger is 7, and its
// six entries put the nominal ledger at 13. Inserting or moving an entry means changing those
// constants and kRightCount with it.
const std::array<UserRight, kRightCount> &userRights()
{
    static const std::array<UserRight, kRightCount> rights = {{
        {"ClientLedger", "chkClient", "Client Ledger", -1},
        {"CliUpdateRec", "chkCliUpdate", "Update Record", kClientLedgerRight},
        {"CliViewRec", "chkCliView", "View Record", kClientLedgerRight},
        {"CliTrans", "chkCliTrans", "Transaction Entry", kClientLedgerRight},
        {"CliAllReports", "chkCliAllReports", "All Reports", kClientLedgerRight},
        {"CliRecReports", "chkCliRecReports", "Record Reports", kClientLedgerRight},
        {"CliCharts", "chkCliCharts", "Charts", kClientLedgerRight},
        {"SupplierLedger", "chkSupplier", "Supplier Ledger", -1},
        {"SupUpdateRec", "chkSupUpdate", "Update Record", kSupplierLedgerRight},
        {"SupViewRec", "chkSupView", "View Record", kSupplierLedgerRight},
        {"SupTrans", "chkSupTrans", "Transaction Entry", kSupplierLedgerRight},
        {"SupAllReports", "chkSupAllReports", "All Reports", kSupplierLedgerRight},
        {"SupRecReports", "chkSupRecReports", "Record Reports", kSupplierLedgerRight},
        {"NominalLedger", "chkNominal", "Nominal Ledger", -1},
        {"NomUpdateRec", "chkNomUpdate", "Update Record", kNominalLedgerRight},
        {"NomViewRec", "chkNomView", "View Record", kNominalLedgerRight},
        {"NomTrans", "chkNomTrans", "Transaction Entry", kNominalLedgerRight},
        {"NomAllReports", "chkNomAllReports", "All Reports", kNominalLedgerRight},
        {"NomRecReports", "chkNomRecReports", "Record Reports", kNominalLedgerRight},
        {"TimeRec", "chkTime", "Time Recording", -1},
        {"SettingsMenu", "chkSettings", "Settings Menu", -1},
        {"ToolsMenu", "chkTools", "Tools Menu", -1},
        {"Archive", "chkArchive", "Archive", -1},
        {"RequestCheque", "chkRequestCheque", "Request Cheque", -1},
        {"ProcessChequeReq", "chkProcessCheques", "Process Cheque Requests", -1},
    }};
    return rights;
}

// The caller has to read the outcome before the verdict: the verdict is set to Saved when the body
// starts, and still says so if a later statement fails.
UserSave saveUser(Connection &conn, qint32 number, const UserFields &fields, const QString &passwordHash)
{
    UserSave save;
    save.outcome =
        common::DataUpdate(conn, common::recordLockedQuestion(), QStringLiteral("Username already in use"))
            .run([&](TransactionGuard &unit) {
                Connection &c = unit.connection();
                // Set inside the body, so that if it is run again nothing remains of an earlier
                // pass.
                save.verdict = UserSaveVerdict::Saved;
                save.added = 0;
                const Recordset row =
                    c.query(QStringLiteral("SELECT UserName, Active FROM Users WHERE Number = ?"), {number});
                // With no row found, number 0 means a new user, while another number belongs to a
                // row that has since gone and must not be created afresh.
                if (row.eof()) {
                    if (number != 0) {
                        save.verdict = UserSaveVerdict::Gone;
                        return;
                    }
                    // Inserts only the name and the inactive flag; RETURNING gives the new number,
                    // which the shared writer needs to fill in the other columns.
                    save.added = c.scalar(QStringLiteral("INSERT INTO Users (UserName, Active) VALUES (?, ?) "
                                                         "RETURNING Number"),
                                          {fields.userName, false})
                                     .toInt();
                    Save_User_Fields(c, save.added, fields, passwordHash);
                    return;
                }
                if (row.yesNo(QStringLiteral("Active")) &&
                    !isManagerUserName(row.text(QStringLiteral("UserName")))) {
                    save.verdict = UserSaveVerdict::LoggedOn;
                    return;
                }
                Save_User_Fields(c, number, fields, passwordHash);
            });
    return save;
}

// The conditions sit in the DELETE itself, so the test and the removal are one statement and no
// logon can slip in between them. A user who is active or is the manager is simply not matched.
UnitOutcome deleteUser(Connection &conn, qint32 number)
{
    return common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        unit.connection().execute(QStringLiteral("DELETE FROM Users WHERE Number = ? AND Active = ? AND "
                                                 "UserName COLLATE NOCASE <> ? COLLATE NOCASE"),
                                  {number, false, common::kManagerUser});
    });
}

} // namespace settings
