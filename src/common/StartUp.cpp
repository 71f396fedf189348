#include "common/StartUp.h"

#include "common/RestoreArchive.h"

#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/HalfMadeYear.h"
#include "common/MultiUserGuards.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "datafiles/UpgradeSteps.h"
#include "platform/ask/Ask.h"
#include "platform/ask/Errors.h"
#include "platform/ask/Pointer.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/ServerRefusal.h"
#include "platform/files/AnsiText.h"
#include "platform/files/Disks.h"
#include "platform/files/FileOps.h"
#include "platform/os/Folders.h"
#include "platform/os/Locale.h"
#include "platform/os/Machine.h"
#include "platform/os/SingleInstance.h"
#include "platform/runtime/Text.h"

#include <QUrl>
#include <QUrlQuery>

#include <optional>

namespace common {

using namespace platform::ask::boxes;
using platform::db::Choice;
using platform::db::Connection;
using platform::db::DbError;
using platform::runtime::vbCrLf;

namespace {

QString dataPathFile()
{
    return platform::files::joinPath(platform::os::configFolder(), datafiles::kDataPathFile);
}

// A probe only asks whether the statement prepares: no row is read, so a full table costs no more than
// an empty one. Table and column come from the fixed list below.
void probe(Connection &conn, const char *table, const char *column)
{
    conn.query(QStringLiteral("SELECT %1 FROM %2 LIMIT 0").arg(QLatin1String(column), QLatin1String(table)));
}

void archiveProbe(Connection &main, const QString &folder)
{
    // Where the practice's files share one session (a server's schemas) the archive is asked on it.
    if (platform::db::storeTraits(folder).filesShareOneSession) {
        main.query(QStringLiteral("SELECT Description_Code FROM %1.ArchiveMatters LIMIT 0")
                       .arg(datafiles::schemaOfFile(datafiles::kArchiveFile)));
        return;
    }
    Connection archive;
    archive.open(datafiles::fileAt(folder, datafiles::kArchiveFile));
    probe(archive, "ArchiveMatters", "Description_Code");
}

using Step = void (*)(Connection &, const QString &);

struct Stage
{
    const char *table; // nullptr: no probe, the step runs at every start
    const char *column;
    int step;
    Step run;
};

// Stages 4 to 17 in their fixed order; stage 10 probes the archive file.
const Stage kStages[] = {
    {"ChequeRequest", "CR_Reference", 1, datafiles::Upgrade_Cheque_Requests},
    {"SystemSettings", "ChequeVert", 2, datafiles::Upgrade_Cheque_Position},
    {"Users", "FECode", 3, datafiles::Upgrade_Invoice_Numbers},
    {"SystemSettings", "TimeRef", 4, datafiles::Upgrade_Time_Options},
    {"Settings1", "ChequeLedger", 5, datafiles::Upgrade_Settings1},
    {nullptr, nullptr, 6, datafiles::Upgrade_Supplier_Allocation},
    {"ArchiveMatters", "Description_Code", 7, datafiles::Upgrade_Archive_Undertakings},
    {"Client_Details", "TaxNumber", 8, datafiles::Upgrade_Tax_Number},
    {"Client_Details", "PostCode", 9, datafiles::Upgrade_Post_Code},
    {"Nominal", "Status", 10, datafiles::Upgrade_Bank_Details},
    {"Users", "CliCharts", 11, datafiles::Upgrade_Year_Flags},
    {"SavedBankRec", "Type", 12, datafiles::Upgrade_Saved_Bank_Rec},
    {"ClientTypes", "Code", 13, datafiles::Upgrade_Client_Types},
    {"Users", "ComputerName", 14, datafiles::Upgrade_Bank_Rec_Details},
};

void tooOld(const QString &what, const DbError &error)
{
    MsgBox(what + vbCrLf +
               QStringLiteral("Contact Tolvane Software and quote this message and the following number: ") +
               QString::number(error.number()),
           MsgButtons::vbOKOnly, MsgIcon::vbCritical,
           platform::ask::productName() + QStringLiteral(" Error"));
}

// What Main does with a database error of one of its steps, as the handler chooses: run the step again,
// end quietly, end the program, or pass the error on to the top, which shows its number and text.
bool runStep(const std::function<void()> &step)
{
    for (;;) {
        try {
            step();
            return true;
        } catch (const DbError &error) {
            switch (Handle_Data_Error(error)) {
            case Choice::Retry:
                continue;
            case Choice::PassOn:
            case Choice::WriteConflict:
                throw;
            case Choice::Fatal:
                Quit_Program();
                return false;
            case Choice::Cancel:
            case Choice::DuplicateKey:
                return false;
            }
            return false;
        }
    }
}

// Where the regional settings are set on this system, for the refusal's message.
QString regionalSettingHint()
{
#ifdef Q_OS_LINUX
    return vbCrLf + vbCrLf +
           QStringLiteral("On Linux, start it with LANG=en_GB.UTF-8 (or LANG=en_IE.UTF-8) set, and LC_ALL "
                          "the same when it is set; scripts/run sets it.");
#else
    return QString();
#endif
}

bool startUp(platform::os::SingleInstance &singleCopy, const StartUpWindows &windows)
{
    // First of all: a newcomer must not choose a folder, nor have files made, only to be refused after.
    if (!Check_Regional_Settings())
        return false;
    if (!singleCopy.tryAcquire()) {
        MsgBox(QStringLiteral("You already have a copy of ") + platform::ask::productName() +
                   QStringLiteral(" running."),
               MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning!"));
        return false;
    }

    const platform::ask::Hourglass busy;
    DataPath = Read_Data_Path(windows.chooseDataFolder);
    UserSettingsFolder = platform::os::userFolder();
    for (;;) {
        if (DataPath.isEmpty()) {
            MsgBox(QStringLiteral("No data path setup."), MsgButtons::vbOKOnly, MsgIcon::vbCritical,
                   QStringLiteral("Error!!!!"));
            return false;
        }
        const bool inFolder = platform::db::dataKeptInFolder(DataPath);
        if (inFolder && !platform::files::folderExists(DataPath)) {
            MsgBox(
                QStringLiteral("Unable to find the specified data folder :-") + vbCrLf + vbCrLf + DataPath +
                    vbCrLf + vbCrLf +
                    QStringLiteral("Please check that the folder exists or if its a network drive that you "
                                   "are connected to the network."),
                MsgButtons::vbOKOnly, MsgIcon::vbCritical, QStringLiteral("Error!!!!"));
            return false;
        }
        // Nothing has opened the files yet: a folder this user cannot write is said as such, before a
        // write fails and looks like a lost connection, and another folder can be chosen.
        const QString problem = inFolder ? Data_Folder_Problem(DataPath) : Data_Server_Problem(DataPath);
        if (problem.isEmpty())
            break;
        const platform::ask::NormalPointer normal;
        MsgBox(problem, MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning."));
        DataPath = windows.chooseDataFolder && windows.chooseDataFolder()
                       ? Read_Data_Path(windows.chooseDataFolder)
                       : QString();
    }
    const platform::db::StoreTraits store = platform::db::storeTraits(DataPath);
    if (store.keepsFilesInFolder)
        platform::os::setDataFolder(DataPath);

    // A restore stopped part-way leaves every file as it was or restored before any is opened. Where a
    // wholesale task is one unit of the store's (a server's) there is nothing to finish.
    if (!store.wholesaleTaskIsOneUnit && !runStep([] { Complete_Interrupted_Restore(); }))
        return false;
    // The files' checks below ask the server's catalog once for each list.
    std::optional<platform::db::CatalogAnswersKept> checks;
    checks.emplace();
    if (!runStep(Open_Data_Connection))
        return false;
    // A year end stopped after its unit committed is finished before anything else is done with the data.
    bool yearWhole = true;
    if (!store.wholesaleTaskIsOneUnit &&
        (!runStep([&yearWhole] { yearWhole = Finish_Stopped_Year_End(); }) || !yearWhole))
        return false;
    // From here on every other program sees this one attached, reader or not.
    if (!runStep([] { DataConnection.registerAttached(); }))
        return false;
    bool upToDate = false;
    if (!runStep([&upToDate] { upToDate = Upgrade_Data_Files(); }) || !upToDate)
        return false;
    datafiles::Upgrade_Earlier_Year_Files(DataPath);
    if (!runStep(Create_Earlier_Year_Files))
        return false;
    if (!runStep([] { datafiles::Hash_Clear_Passwords(DataConnection, DataPath); }))
        return false;
    checks.reset();
    // A program that was killed or lost its connection left its user marked active, or the manager's
    // task marked running: counted as clear already, and put back here.
    if (!runStep(Clear_Stale_Marks))
        return false;

    QuitRequested = false;
    if (!runStep([&windows] {
            if (windows.showSplash)
                windows.showSplash();
        }))
        return false;
    InCurrentYear = true;
    return true;
}

} // namespace

bool Check_Regional_Settings()
{
    const platform::os::LocaleFacts facts = platform::os::localeFacts();
    // One refusal: a locale that is wrong in both (C, POSIX) is told of its country, the first to set.
    if (facts.countryCode != QStringLiteral("353") && facts.countryCode != QStringLiteral("44")) {
        // A locale with no country (C, POSIX) has no code to show: the title names the locale instead.
        const QString found = !facts.countryCode.isEmpty() ? facts.countryCode
                              : facts.name.isEmpty()       ? QStringLiteral("none")
                                                           : QStringLiteral("none (") + facts.name + u')';
        MsgBox(
            QStringLiteral("Unable to start ") + platform::ask::productName() +
                QStringLiteral(".  Incorrect country code set in regional settings.") + vbCrLf + vbCrLf +
                QStringLiteral("This should be set to either English(Ireland) or English(United Kingdom)") +
                regionalSettingHint(),
            MsgButtons::vbOKOnly, MsgIcon::vbCritical, QStringLiteral("Error, Country Code = ") + found);
        return false;
    }
    const QString dayFirst = QStringLiteral("DD");
    if (facts.shortDateFormat.left(2).toUpper() != dayFirst ||
        facts.longDateFormat.left(2).toUpper() != dayFirst) {
        MsgBox(QStringLiteral("Unable to start ") + platform::ask::productName() +
                   QStringLiteral(".  Incorrect date formats set in regional settings.") + vbCrLf + vbCrLf +
                   QStringLiteral("Date formats should be set to dd/mm/yy and dd/mm/yyyy.") +
                   regionalSettingHint(),
               MsgButtons::vbOKOnly, MsgIcon::vbCritical, QStringLiteral("Error!!!!!"));
        return false;
    }
    return true;
}

bool Main(platform::os::SingleInstance &singleCopy, const StartUpWindows &windows)
{
    try {
        return startUp(singleCopy, windows);
    } catch (const DbError &error) {
        // A task that needs the data alone is running: the program is told which, and ends.
        const QString held = Practice_Held_Message(error);
        if (held.isEmpty()) {
            platform::ask::reportError(std::current_exception());
            return false;
        }
        DataConnection.close();
        const platform::ask::NormalPointer normal;
        MsgBox(held, MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
        return false;
    } catch (...) {
        // The top of the program: the error's number and text, then the end.
        platform::ask::reportError(std::current_exception());
        return false;
    }
}

QString Read_Data_Path(const std::function<bool()> &chooseDataFolder)
{
    const QString file = dataPathFile();
    if (!platform::files::fileExists(file)) {
        const platform::ask::NormalPointer normal;
        if (!chooseDataFolder || !chooseDataFolder())
            return QString();
    }
    const QStringList lines = platform::files::readLines(file);
    if (lines.isEmpty())
        return QString();
    const QString first = lines.first().trimmed();
    if (first.isEmpty() || !platform::db::dataKeptInFolder(first))
        return first;
    // Data file names are appended to the folder as it stands, so it must end in the separator.
    return platform::os::asFolderWithSlash(first);
}

namespace {

// A file marked up to date passed every probe and step when it was marked, and nothing takes a column
// away: only the VAT codes are looked at, as at every start. A failure there runs the steps as before.
bool startOfCurrentFile(Connection &main, const QString &folder, QList<int> *stepsRun)
{
    if (!datafiles::Main_File_Up_To_Date(main))
        return false;
    try {
        datafiles::Add_Missing_Vat_Rates(main, folder);
    } catch (const DbError &) {
        return false;
    }
    if (stepsRun)
        stepsRun->append(16);
    return true;
}

} // namespace

bool Upgrade_Data_Files(QList<int> *stepsRun)
{
    if (startOfCurrentFile(DataConnection, DataPath, stepsRun))
        return true;
    // Stages 1 to 3: files this program cannot bring forward.
    try {
        probe(DataConnection, "MatterTrans", "SuppCode");
        probe(DataConnection, "Batch_Details", "SuppCode");
    } catch (const DbError &error) {
        tooOld(QStringLiteral("The version number of your ") + platform::ask::productName() +
                   QStringLiteral(" program does not match your data files."),
               error);
        return false;
    }
    try {
        probe(DataConnection, "InvoiceDetail", "Details");
    } catch (const DbError &error) {
        tooOld(QStringLiteral("Your datafiles are from a program version prior to version 2.5."), error);
        return false;
    }
    try {
        probe(DataConnection, "Messages", "FromUser");
    } catch (const DbError &error) {
        tooOld(QStringLiteral("Your datafiles are from a program version prior to version 4.5."), error);
        return false;
    }

    Upgrade_Data_File_Steps(DataConnection, DataPath, stepsRun);
    return true;
}

void Upgrade_Data_File_Steps(Connection &main, const QString &folder, QList<int> *stepsRun)
{
    const platform::db::CatalogAnswersKept checks;
    if (startOfCurrentFile(main, folder, stepsRun))
        return;
    const int failedBefore = datafiles::Upgrade_Groups_Failed();
    const auto ran = [stepsRun](int step) {
        if (stepsRun)
            stepsRun->append(step);
    };
    for (const Stage &stage : kStages) {
        bool present = false;
        if (stage.table) {
            try {
                if (stage.step == 7)
                    archiveProbe(main, folder);
                else
                    probe(main, stage.table, stage.column);
                present = true;
            } catch (const DbError &) {
                // Any failure is taken as the generation missing; the step adds what it can.
            }
        }
        if (!present) {
            stage.run(main, folder);
            ran(stage.step);
        }
    }

    datafiles::Add_Setup_Marker(main);

    // Stage 18: the VAT codes at every start, then the bank-account flag.
    try {
        datafiles::Add_Missing_Vat_Rates(main, folder);
        ran(16);
        probe(main, "Nominal", "BankAccount");
    } catch (const DbError &) {
        datafiles::Upgrade_Bank_Account_Flag(main, folder);
        ran(15);
    }
    // Then the date and amounts carried on the nominal lines.
    try {
        probe(main, "NominalTrans", "TransDate");
    } catch (const DbError &) {
        datafiles::Upgrade_Nominal_Line_Dates(main, folder);
        ran(17);
    }
    try {
        probe(main, "MatterTrans", "TransDate");
    } catch (const DbError &) {
        datafiles::Upgrade_Matter_Line_Dates(main, folder);
        ran(18);
    }
    // The reconciliation's indexes, where a file made before them lacks them.
    datafiles::Upgrade_Bank_Rec_Indexes(main, folder);
    datafiles::Upgrade_Supplier_Code_Index(main, folder);
    datafiles::Upgrade_Time_Fee_Earner_Index(main, folder);
    datafiles::Upgrade_Cheque_Request_Indexes(main, folder);
    // The record of corrections; run at every start, as it also adds its index where a file lacks it.
    const bool editsMissing = !main.tableExists(QStringLiteral("TransactionEdits"));
    datafiles::Upgrade_Transaction_Edits(main, folder);
    if (editsMissing)
        ran(22);
    datafiles::Upgrade_Invoice_Document_Keys(main, folder);
    datafiles::Upgrade_Bill_Report_Indexes(main, folder);
    datafiles::Upgrade_Archive_Trans_Date_Index(main, folder);
    datafiles::Upgrade_Paid_Item_Remainders(main, folder);
    datafiles::Upgrade_Empty_Texts(main, folder);
    datafiles::Upgrade_One_Case_Texts(main, folder);
    datafiles::Upgrade_Folded_Texts(main, folder);
    datafiles::Upgrade_Nominal_Code_Texts(main, folder);
    datafiles::Upgrade_Matter_Numbers(main, folder);
    datafiles::Upgrade_Nominal_Chart_Codes(main, folder);
    datafiles::Upgrade_Client_References(main, folder);
    datafiles::Upgrade_Fee_Earner_Codes(main, folder);
    datafiles::Upgrade_Supplier_References(main, folder);
    datafiles::Upgrade_User_Names(main, folder);
    datafiles::Upgrade_Code_Tables(main, folder);
    datafiles::Upgrade_Archive_Matter_Numbers(main, folder);
    datafiles::Upgrade_Archive_Client_References(main, folder);
    datafiles::Upgrade_Archive_Code_Texts(main, folder);
    datafiles::Upgrade_Unit_Marks(main, folder);
    // Every step made its change (a failed one runs again at the next start, unmarked). A step added above
    // takes a new mark (datafiles::detail::kMainFileUpToDate), or files marked before it would never run it.
    if (datafiles::Upgrade_Groups_Failed() == failedBefore)
        datafiles::Mark_Main_File_Up_To_Date(main);
}

QString Data_Folder_Problem(const QString &folder)
{
    const auto cannotWrite = [](const QString &what, const QString &path) {
        const QString owner = platform::files::ownerName(path);
        return what + vbCrLf + vbCrLf + path + vbCrLf + vbCrLf +
               QStringLiteral("cannot be written by the user ") + platform::os::userLoginName() +
               (owner.isEmpty() ? QString()
                                : QStringLiteral(" (it is owned by ") + owner + QStringLiteral(")")) +
               QStringLiteral(".") + vbCrLf + vbCrLf +
               QStringLiteral(
                   "Your data files have not been changed. Choose a data folder that you can write to, "
                   "or ask whoever looks after this computer for write access to this one.");
    };
    if (!platform::files::canWrite(folder))
        return cannotWrite(QStringLiteral("The data folder"), folder);
    QStringList names{datafiles::kMainFile, datafiles::kArchiveFile};
    for (const QString &file : datafiles::kEarlierYearFiles)
        names.append(file);
    for (const QString &name : std::as_const(names))
        for (const char *suffix : {"", "-wal", "-shm", "-journal"}) {
            const QString path = folder + name + QLatin1String(suffix);
            if (platform::files::exists(path) && !platform::files::canWrite(path))
                return cannotWrite(QStringLiteral("The data file"), path);
        }
    return QString();
}

namespace {

QString serverProblem(const QString &server, const QString &what, const QString &advice,
                      const QString &detail = {})
{
    return QStringLiteral("The database server") + vbCrLf + vbCrLf +
           platform::db::shownServerAddress(server) + vbCrLf + vbCrLf + what + vbCrLf + vbCrLf + advice +
           (detail.isEmpty() ? QString() : vbCrLf + vbCrLf + QStringLiteral("The server said: ") + detail) +
           vbCrLf + vbCrLf + QStringLiteral("Your data files have not been changed.");
}

// What the connection's failure says, without the layer's own opening words.
QString serverWords(const DbError &error)
{
    const QString text = error.description();
    const qsizetype colon = text.indexOf(QLatin1String(": "));
    return colon < 0 ? text : text.mid(colon + 2);
}

// The databases the password file names for this server and user, as a clause, where the address's is
// not among them: a misspelt name is then likelier than a line missing.
QString passwordFileNames(const QString &server)
{
    const QStringList databases = platform::db::passwordFileDatabasesFor(server);
    if (databases.isEmpty() || databases.contains(platform::db::serverAddressDatabase(server)))
        return QString();
    return QStringLiteral(" Your PostgreSQL password file (.pgpass) names for this server and user the ") +
           (databases.size() == 1 ? QStringLiteral("database ") : QStringLiteral("databases ")) +
           databases.join(QStringLiteral(", ")) + QStringLiteral(".");
}

// A refusal at connecting, told by its cause as the server gave it.
QString refusedServer(const QString &server, const DbError &error)
{
    using platform::db::ServerRefusal;
    const QString database = platform::db::serverAddressDatabase(server);
    const QString line = platform::db::passwordFileLineFor(server);
    switch (platform::db::serverRefusalOf(error)) {
    case ServerRefusal::NoSuchDatabase:
        return serverProblem(
            server, QStringLiteral("has no database named ") + database + QStringLiteral("."),
            QStringLiteral("Check the database name at the end of the address.") + passwordFileNames(server) +
                QStringLiteral(" Or ask whoever looks after the server to make the database."),
            serverWords(error));
    case ServerRefusal::NoHbaLine:
        return serverProblem(
            server,
            QStringLiteral("has no line in its pg_hba.conf that lets this user in to the database ") +
                database + QStringLiteral(" from this computer."),
            QStringLiteral("Check the database's and the user's names in the address.") +
                passwordFileNames(server) +
                QStringLiteral(" If they are right, ask whoever looks after the server to add the line") +
                vbCrLf + vbCrLf + QStringLiteral("    ") + platform::db::pgHbaLineFor(server, error) +
                vbCrLf + vbCrLf + QStringLiteral("to pg_hba.conf and to reload the server."),
            serverWords(error));
    case ServerRefusal::PasswordRefused:
        return serverProblem(
            server, QStringLiteral("refused the password for this user."),
            QStringLiteral("Check the password on the line ") + line +
                QStringLiteral("<password> of your PostgreSQL password file, ~/.pgpass (the first line that "
                               "matches is the one used), and the user name in the address."),
            serverWords(error));
    case ServerRefusal::NoPasswordFound: {
        const QString names = passwordFileNames(server);
        const QString put =
            QStringLiteral(
                "the password in your PostgreSQL password file, ~/.pgpass (mode 0600), on the line ") +
            line +
            QStringLiteral("<password> : its host must be written exactly as the address "
                           "writes it (localhost and 127.0.0.1 are two hosts to it).");
        return serverProblem(server,
                             QStringLiteral("asks for a password, and none was found for this address."),
                             names.isEmpty() ? QStringLiteral("Put ") + put
                                             : names.trimmed() +
                                                   QStringLiteral(" If the database's name in the address is "
                                                                  "misspelt, correct it; otherwise put ") +
                                                   put,
                             serverWords(error));
    }
    case ServerRefusal::LoginRefused:
        return serverProblem(server,
                             QStringLiteral("refused the login of this user to the database ") + database +
                                 QStringLiteral("."),
                             QStringLiteral("Check the user name in the address; the server's words below "
                                            "say why it refused. Whoever looks after the server can let "
                                            "the user in (LOGIN, and CONNECT on the database)."),
                             serverWords(error));
    case ServerRefusal::TlsNotGiven:
        return serverProblem(
            server,
            QStringLiteral("could not give the protection the program asks of a server over the network: "
                           "TLS with channel binding, or a certificate the address verifies, so that the "
                           "password and the books never cross it in clear. No password was sent."),
            QStringLiteral("Ask whoever looks after the server to turn TLS on (ssl = on in "
                           "postgresql.conf) and to let this user in by a hostssl line with scram-sha-256 "
                           "in pg_hba.conf; to have the server's certificate checked, put the office's root "
                           "certificate in ~/.postgresql/root.crt (or name it with sslrootcert= in the "
                           "address) and add sslmode=verify-full to the address."),
            serverWords(error));
    case ServerRefusal::NotTakingSessions:
        return serverProblem(server, QStringLiteral("is not taking connections now."),
                             QStringLiteral("It may be starting or stopping, or have as many sessions as it "
                                            "allows: try again in a moment, or ask whoever looks after it."),
                             serverWords(error));
    case ServerRefusal::None:
    case ServerRefusal::Unreached:
        break;
    }
    return serverProblem(server, QStringLiteral("could not be reached."),
                         QStringLiteral("Check that the server is running and that this computer is "
                                        "connected to the network."),
                         serverWords(error));
}

} // namespace

bool Server_Address_Has_Password(const QString &address)
{
    return platform::db::serverAddressHasPassword(address);
}

QString Data_Server_Problem(const QString &server)
{
    if (Server_Address_Has_Password(server))
        return serverProblem(server, QStringLiteral("is given with a password in its address."),
                             platform::ask::productName() +
                                 QStringLiteral(" keeps no password: take it out of the address and put it "
                                                "in your PostgreSQL password file (.pgpass)."));
    const QString mainSchema = datafiles::schemaOfFile(datafiles::kMainFile);
    QStringList schemas;
    // Every question below on this one session.
    Connection database;
    try {
        database.open(server);
        schemas = platform::db::serverSchemasWithTables(server);
    } catch (const DbError &error) {
        if (error.nativeCode() == QLatin1String(platform::db::kServerCertificateCode)) {
            QString why = serverWords(error);
            why.replace(0, 1, why.left(1).toUpper());
            return serverProblem(server, QStringLiteral("was refused before any password was sent."), why);
        }
        return refusedServer(server, error);
    }
    const auto otherProgram = [&server] {
        return serverProblem(server,
                             QStringLiteral("holds the data of another program, not ") +
                                 platform::ask::productName() + QStringLiteral(" data files."),
                             QStringLiteral("Give the address of the practice's own database, or of a new, "
                                            "empty one."));
    };
    // A database with tables but none of ours is another program's; an empty one is a new practice's.
    if (!schemas.contains(mainSchema))
        return schemas.isEmpty() ? QString() : otherProgram();
    // Asked on the session open here: the practice's own schema holds only what the program makes.
    try {
        platform::db::refusePlantedObjects(datafiles::fileAt(server, datafiles::kMainFile));
    } catch (const DbError &error) {
        if (error.nativeCode() == QLatin1String(platform::db::kOtherProgramSchemaCode))
            return otherProgram();
        if (error.nativeCode() != QLatin1String(platform::db::kPlantedObjectsCode))
            throw;
        return serverProblem(server, QStringLiteral("holds what the program does not make."),
                             QStringLiteral("Ask whoever looks after the server to remove it, or give the "
                                            "address of the practice's own database."),
                             serverWords(error));
    }
    for (const char *table : {"Settings1", "SystemSettings", "Users"})
        if (!database
                 .scalar(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = ? AND "
                                        "lower(table_name) = lower(?)"),
                         {mainSchema, QLatin1String(table)})
                 .isValid())
            return otherProgram();
    return QString();
}

void Create_Earlier_Year_Files()
{
    // Each store decides what stands for an earlier year that is not there (a server: nothing).
    for (const QString &file : datafiles::kEarlierYearFiles)
        platform::db::placeEarlierYear(datafiles::fileAt(DataPath, file), dataPathFile());
}

QString Program_Version_Text()
{
    return QStringLiteral("v%1.%2.%3")
        .arg(kProgramVersion.major)
        .arg(kProgramVersion.minor)
        .arg(kProgramVersion.revision);
}

} // namespace common
