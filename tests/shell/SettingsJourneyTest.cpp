// The settings as a user meets them in the running program: MANAGER logs in through the login window, opens
// each settings window from its entry of the main window's menus, fills it through its controls and saves;
// a user made there logs in afterwards and finds exactly the rights that were ticked.
// With TOLVANE_SHOTS set, a picture of each window goes to /tmp/settings-shots/.
#include "ShellFixture.h"

#include "common/MultiUserGuards.h"
#include "datafiles/Schema.h"
#include "platform/crypto/Password.h"
#include "settings/windows/frmCodes.h"
#include "settings/windows/frmCompanyPrefs.h"
#include "settings/windows/frmFeeEarner.h"
#include "settings/windows/frmIntBands.h"
#include "settings/windows/frmPayeeNames.h"
#include "settings/windows/frmTimeSettings.h"
#include "settings/windows/frmUserDetails.h"
#include "settings/windows/frmUsers.h"
#include "settings/windows/frmVatRates.h"
#include "shell/windows/LoginEntry.h"
#include "shell/windows/frmLogin.h"
#include "support/PeerWorkstation.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <optional>

#include <set>

using namespace shelltest;
using namespace testsupport;

namespace {

// Drives whole runs of the program through its own menus and controls, then compares the database
// and the globals of common with what was entered. SetUp lays down the rows the windows need and
// logs MANAGER in; startProgram and exitProgram enclose one run, so a test can follow it with
// another user's. Child windows come back from childFrom, while modal ones run inside the click
// that opens them, so their steps are queued with modals().next beforehand, as expected messages
// are with messages().answer. Closed windows are deleted by a deferred event, which tests deliver
// before opening the same window again.
const QString kManagerPassword = QStringLiteral("SECRET");

// Each test begins with MANAGER logged in, a company on file and one open office bank account. The
// helpers act as a user would, by focus, keys and clicks, so the checks made on leaving a box run
// as they do in the program.
class SettingsJourneyTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setUpPractice();
        // A process number left in MANAGER's row can turn other logins away, as 3 does while
        // Practice Preferences is open, so the tests start from 0.
        common::DataConnection.execute(QStringLiteral("UPDATE Users SET Process = 0"));
        common::DataConnection.execute(
            QStringLiteral("INSERT INTO CompanyDetails (CompanyName, Address1, TimeStamp) VALUES (?, ?, ?)"),
            {QStringLiteral("Smith & Co"), QStringLiteral("1 High Street"),
             QStringLiteral("2026-06-01 09:00:00")});
        // Account 7655 is the open office bank that the preferences test accepts after 7500 has
        // been refused.
        common::DataConnection.execute(QStringLiteral(
            "INSERT INTO Nominal (Code, Description, Status) VALUES ('7655', 'Office Current', 'O')"));
        // Name and password are typed in small letters on purpose: the login has to match them to
        // MANAGER and to a password held in capitals.
        startProgram(QStringLiteral("manager"), kManagerPassword.toLower());
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // logged-in manager.
        ASSERT_EQ(common::CurrentUser, common::kManagerUser);
    }

    // A run of the program as the start-up makes it: the main window, then the login window, then the
    // user's rights on the menus and buttons.
    void startProgram(const QString &name, const QString &password)
    {
        // After exitProgram the shared connection is closed, and a second run in the same test has
        // to open it before anything reads the database.
        if (!common::DataConnection.isOpen())
            common::Open_Data_Connection();
        common::Load_System_Settings();
        shell::frmMain &m = showMain();
        m.Set_Current_Year_Caption();
        // The steps are queued first because showLogin does not return until the login window is
        // done. Name and password are captured by value, as the handler runs later.
        modals().next(QStringLiteral("frmLogin"), [name, password](Form &f) {
            auto &login = static_cast<shell::frmLogin &>(f);
            typeText(login.txtUserName, name);
            typeText(login.txtPassword, password);
            click(login.cmdOK);
        });
        EXPECT_TRUE(shell::showLogin());
        // The rights belong to the user who has just logged in, so they can be put on the menus
        // only after showLogin.
        m.Apply_User_Rights();
        // The login window gone, the desktop hands the activation back to the main window.
        EXPECT_TRUE(showActive(&m));
    }

    // File > Exit with the reminder's Exit: the user's row is marked logged off and the connection closed.
    void exitProgram()
    {
        // The exit brings up the reminder window while the click is still being handled, so its
        // answer has to be waiting.
        modals().next(QStringLiteral("frmBackup"),
                      [](Form &f) { click(control<QPushButton>(&f, QStringLiteral("cmdOkay"))); });
        clickEntry("mnuFileExit");
        // The pointer is tested first because the main window may already be gone by this point.
        EXPECT_FALSE(main && main->isLoaded());
        // Delivers the pending deletions at once, so the old run's windows are destroyed before
        // the next run makes its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The next run starts logged out.
        common::LoginOk = false;
        // The user's name and rights outlive the window because they are globals; left alone, the
        // next login could seem to succeed with MANAGER's values.
        common::CurrentUser.clear();
        common::UserRights = {};
    }

    // Finds a menu entry by object name. A missing one is recorded as a failure and returned as
    // null, so callers check the pointer before using it.
    QAction *entry(const char *name)
    {
        auto *action = main->findChild<QAction *>(QLatin1String(name));
        EXPECT_TRUE(action) << name;
        return action;
    }
    // Enabled itself and in every menu above it, so the user can click it.
    bool reachable(const char *name)
    {
        QAction *action = entry(name);
        if (!action || !action->isEnabled())
            return false;
        // Greying a menu does not change isEnabled of the entries in it, so the parents are
        // climbed one by one. The walk ends at the first parent that is not a menu, where the cast
        // gives null.
        for (auto *menu = qobject_cast<QMenu *>(action->parent()); menu;
             menu = qobject_cast<QMenu *>(menu->parent()))
            if (!menu->menuAction()->isEnabled())
                return false;
        return true;
    }
    // A click on the entry, as the user makes it.
    void clickEntry(const char *name)
    {
        // trigger() looks at the entry's own state and would still fire one whose menu is greyed,
        // so the whole path is checked first.
        EXPECT_TRUE(reachable(name)) << name;
        if (QAction *action = entry(name))
            action->trigger();
    }

    // The child window the entry opened, once it is the active window.
    template <class T> T *childFrom(const char *name)
    {
        // The result is null if no window of type T becomes active, so callers assert on it before
        // touching its controls.
        clickEntry(name);
        return activeChild<T>();
    }
    // Waits up to two seconds for the main window's active child to be a T that also holds the
    // activation. Events are processed during the wait, which lets the new window finish showing.
    template <class T> T *activeChild()
    {
        T *w = nullptr;
        const bool active = QTest::qWaitFor(
            [&] {
                w = qobject_cast<T *>(main->activeChild());
                return w && w->isActiveWindow();
            },
            2000);
        EXPECT_TRUE(active) << T::staticMetaObject.className();
        // The activation settles the focus; typing starts after it.
        QTest::qWait(10);
        // w can be set although the window never became active, so the outcome of the wait decides
        // what is returned.
        return active ? w : nullptr;
    }

    // Replaces the text of a box by typing. Moving the focus here first makes the previous box run
    // its leaving check, and if that check holds the focus back, the typing does not take place.
    // The assertion then leaves this helper only, and the test itself goes on.
    static void typeInto(QLineEdit *box, const QString &text)
    {
        ASSERT_TRUE(focusTo(box)) << box->objectName().toStdString();
        clearText(box);
        typeText(box, text);
    }
    // A tick as the space bar gives it (quick mouse clicks on boxes read as double-clicks).
    static void toggle(QCheckBox *box)
    {
        // The key goes to the box only once it has the focus; a previous box that refuses to be
        // left stops the toggle here.
        ASSERT_TRUE(focusTo(box));
        pressKey(box, Qt::Key_Space);
    }

    static void shot(QWidget *window, const QString &name)
    {
        if (!qEnvironmentVariableIsSet("TOLVANE_SHOTS"))
            return;
        // The pictures go to a settings-shots folder below the directory that the variable holds;
        // mkpath also creates missing parents and accepts a folder that is already there.
        const QString folder = qEnvironmentVariable("TOLVANE_SHOTS") + QStringLiteral("/settings-shots");
        QDir().mkpath(folder);
        // A child window with its frame, so its caption shows too.
        QWidget *framed =
            qobject_cast<QMdiSubWindow *>(window->parentWidget()) ? window->parentWidget() : window;
        framed->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    QVariant value(const QString &sql, const platform::db::Params &params = {})
    {
        return common::DataConnection.scalar(sql, params);
    }
    // MANAGER's process number: 3 while Practice Preferences is open and 0 when no such task runs.
    // A null value also reads as 0 through toInt.
    int managerProcess()
    {
        return value(QStringLiteral("SELECT Process FROM Users WHERE UserName = 'MANAGER'")).toInt();
    }
};

// Takes the preferences through two refusals, an open child window and then other users logged in,
// before a full edit in which each box is checked on leaving. The end compares four tables and the
// running program's globals with what was typed.
TEST_F(SettingsJourneyTest, PracticePreferencesRefuseWhileOthersWorkAndSaveUnderProcessThree)
{
    // Another window open: the windows guard refuses.
    auto *vat = childFrom<settings::frmVatRates>("mnuSetttingsVat");
    ASSERT_TRUE(vat);
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("You cannot run this task with any other windows open."));
    clickEntry("mnuSettingsComp");
    // The VAT window must be closed before the next attempt, or the open-windows refusal would
    // come up again instead of the one about other users.
    click(vat->cmdAbandon);
    // Other users logged in: the preferences say they are a task done alone, and whom they wait for.
    common::DataConnection.execute(
        QStringLiteral("INSERT INTO Users (UserName, Active, ComputerName) VALUES ('CASHIER', 1, 'DESK2')"));
    // ANN's row names no computer; FRONTDESK enters through her workstation below.
    common::DataConnection.execute(QStringLiteral("INSERT INTO Users (UserName, Active) VALUES ('ANN', 1)"));
    // A flag counts while its program lives: ANN's and CASHIER's programs are there, each on its computer.
    std::optional<testsupport::PeerWorkstation> ann(std::in_place, mainDataFile(),
                                                    QStringLiteral("FRONTDESK"), QStringLiteral("ANN"),
                                                    testsupport::PeerWorkstation::LoggedIn);
    // Held in an optional so that reset() can end this one program in the middle of the test.
    std::optional<testsupport::PeerWorkstation> cashier(std::in_place, mainDataFile(),
                                                        QStringLiteral("DESK2"), QStringLiteral("CASHIER"),
                                                        testsupport::PeerWorkstation::LoggedIn);
    messages().answer(MsgResult::vbOK, QStringLiteral("Practice Preferences can be changed only when nobody "
                                                      "else is logged in: ANN on FRONTDESK and CASHIER on "
                                                      "DESK2 are."));
    clickEntry("mnuSettingsComp");
    // A queued answer may name just part of a message, so the full wording, with both users and
    // their computers, is compared here.
    EXPECT_EQ(messages().last().text,
              QStringLiteral("Practice Preferences can be changed only when nobody else "
                             "is logged in: ANN on FRONTDESK and CASHIER on DESK2 are."));
    // The program is ended before its row is deleted, so no living workstation is left without its
    // user.
    cashier.reset();
    common::DataConnection.execute(QStringLiteral("DELETE FROM Users WHERE UserName = 'CASHIER'"));
    // Both refusals must come before the window is made, so its name may not appear among the
    // modal windows shown.
    EXPECT_TRUE(modals().shown().filter(QStringLiteral("frmCompanyPrefs")).isEmpty());
    ann.reset();
    common::DataConnection.execute(QStringLiteral("UPDATE Users SET Active = 0 WHERE UserName = 'ANN'"));

    // The handler runs inside the clickEntry call further down. Until then the block is merely
    // queued, which is why the checks of the saved data stand after that click.
    modals().next(QStringLiteral("frmCompanyPrefs"), [this](Form &f) {
        auto &w = static_cast<settings::frmCompanyPrefs &>(f);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Practice Preferences"));
        EXPECT_EQ(w.txtName->text(), QStringLiteral("Smith & Co"));
        // While it is open every other login is refused.
        EXPECT_EQ(managerProcess(), 3);
        // Check_Manager_Process returns true when the login is to be turned away, after telling
        // the user why.
        messages().answer(MsgResult::vbOK,
                          QStringLiteral("The Manager is currently amending Practice Preferences."));
        EXPECT_TRUE(shell::frmLogin::Check_Manager_Process(QStringLiteral("ANN")));

        // A practice needs a name.
        typeInto(w.txtName, QString());
        // The save is refused with the window left open, so the name can be put right without
        // losing the other entries.
        click(w.cmdSave);
        EXPECT_TRUE(w.isLoaded());
        EXPECT_EQ(w.labInfo->text(), QStringLiteral("You must enter a Practice name"));
        // The box is still empty, so typing alone is enough. The blanks at both ends are there to
        // be trimmed: "  Smith & Jones  " is stored as "Smith & Jones".
        typeText(w.txtName, QStringLiteral("  Smith & Jones  "));
        typeInto(w.txtAddress1, QStringLiteral("2 Low Road"));
        typeInto(w.txtVatNumber, QStringLiteral("GB123"));
        shot(&w, QStringLiteral("frmCompanyPrefs-details"));

        ASSERT_TRUE(focusTo(w.txtAddress2));
        w.SSTab1->setCurrentIndex(1);
        messages().answer(MsgResult::vbOK,
                          QStringLiteral("Be aware that changing your VAT accounting system"));
        // The choice is followed by a warning, which needs its answer queued before the click. It
        // is saved as VatType "I".
        click(w.optInvoiceCash[0]);
        EXPECT_EQ(messages().last().title, QStringLiteral("VAT accounting system"));
        typeInto(w.txtS239Limit, QStringLiteral("2500"));
        // A VAT code is rewritten as a plain number when the box is left: "02" becomes "2", and
        // the label beside it shows that code's rate.
        typeInto(w.txtIssueCostVat, QStringLiteral("02"));
        // The codes run from 1 to 15, so 16 is the first number beyond the table.
        typeInto(w.txtSupplierVat, QStringLiteral("16"));
        EXPECT_EQ(w.txtIssueCostVat->text(), QStringLiteral("2"));
        EXPECT_EQ(w.labIssueCostVat->text(), QStringLiteral("0.00%"));
        // focusTo gives false when the box being left keeps the focus. That is how a refused entry
        // shows itself in these tests, and it means the next typing goes straight back to the
        // supplier code.
        EXPECT_FALSE(focusTo(w.txtInvoiceNumber)) << "VAT code 16 does not exist";
        typeInto(w.txtSupplierVat, QStringLiteral("1"));
        typeInto(w.txtInvoiceNumber, QStringLiteral("1200"));
        // A time unit of 0 is not refused but raised to 1 as soon as the box is left, which moving
        // to the limit box brings about.
        typeInto(w.txtTimeUnit, QStringLiteral("0"));
        ASSERT_TRUE(focusTo(w.txtS239Limit));
        EXPECT_EQ(w.txtTimeUnit->text(), QStringLiteral("1"));
        EXPECT_EQ(w.txtS239Limit->text(), QStringLiteral("2500.00"));
        typeInto(w.txtTimeUnit, QStringLiteral("6"));
        toggle(w.chkChequePrint);
        // The list counts from 0, so index 4 is May, stored as CurrentMonth 5.
        w.cboMonth->setCurrentIndex(4);
        // Six digits are read as day, month and year: 010426 becomes 01/04/2026 when the focus
        // moves on.
        typeInto(w.txtOBDate, QStringLiteral("010426"));
        // An account that is no open office bank is refused as it is typed and again on leaving.
        messages().answer(MsgResult::vbOK,
                          QStringLiteral("Account 7500 is closed or is not a valid office bank"));
        // The message comes while the last digit is being typed, so its answer was queued before
        // this line. Leaving the box raises it a second time and uses up a second answer.
        typeInto(w.txtOfficeBank, QStringLiteral("7500"));
        EXPECT_EQ(w.txtOBDate->text(), QStringLiteral("01/04/2026"));
        messages().answer(MsgResult::vbOK,
                          QStringLiteral("Account 7500 is closed or is not a valid office bank"));
        EXPECT_FALSE(focusTo(w.chkMonthCheck));
        EXPECT_EQ(messages().last().title, QStringLiteral("Warning !!!"));
        typeInto(w.txtOfficeBank, QStringLiteral("7655"));
        EXPECT_TRUE(w.chkMonthCheck->isChecked()) << "a new practice checks the month";
        // Turns the month check off, so the stored value and CheckMonthFlag must both be false
        // later; leaving the default would prove nothing about saving it.
        toggle(w.chkMonthCheck);
        shot(&w, QStringLiteral("frmCompanyPrefs-settings"));
        click(w.cmdSave);
    });
    // Opens the window at last and returns after the queued steps have saved and closed it.
    clickEntry("mnuSettingsComp");

    // The process number must drop back to 0 with the window, or other users would stay locked
    // out.
    EXPECT_EQ(managerProcess(), 0);
    const platform::db::Recordset company =
        common::DataConnection.query(QStringLiteral("SELECT * FROM CompanyDetails"));
    ASSERT_EQ(company.recordCount(), 1);
    EXPECT_EQ(company.text(QStringLiteral("CompanyName")), QStringLiteral("Smith & Jones"));
    EXPECT_EQ(company.text(QStringLiteral("Address1")), QStringLiteral("2 Low Road"));
    EXPECT_EQ(company.text(QStringLiteral("VatNumber")), QStringLiteral("GB123"));
    // The row was made with a stamp of 1 June, so this value shows that saving puts a new one in.
    EXPECT_EQ(company.text(QStringLiteral("TimeStamp")), QStringLiteral("2026-06-15 10:00:00"));
    const platform::db::Recordset system =
        common::DataConnection.query(QStringLiteral("SELECT * FROM SystemSettings"));
    EXPECT_EQ(system.text(QStringLiteral("VatType")), QStringLiteral("I"));
    // The limit was typed as 2500 and shown as 2500.00; what is compared is the amount itself, not
    // its text.
    EXPECT_EQ(system.currency(QStringLiteral("S239Limit")), platform::runtime::Currency::fromUnits(2500));
    EXPECT_EQ(system.integer(QStringLiteral("TimeUnit")), 6);
    EXPECT_EQ(system.integer(QStringLiteral("CurrentMonth")), 5);
    EXPECT_EQ(system.date(QStringLiteral("OBalDate")), QDate(2026, 4, 1));
    EXPECT_TRUE(system.yesNo(QStringLiteral("ChequePrinting")));
    EXPECT_EQ(value(QStringLiteral("SELECT InvoiceNumber FROM Counters")).toInt(), 1200);
    const platform::db::Recordset settings1 =
        common::DataConnection.query(QStringLiteral("SELECT * FROM Settings1"));
    EXPECT_EQ(settings1.integer(QStringLiteral("CostsVat")), 2);
    EXPECT_EQ(settings1.integer(QStringLiteral("SupplierVat")), 1);
    EXPECT_EQ(settings1.text(QStringLiteral("DefaultOffice")), QStringLiteral("7655"));
    EXPECT_FALSE(settings1.yesNo(QStringLiteral("CheckMonth")));
    // The running program takes the new values at once.
    EXPECT_EQ(common::SystemVatType, QStringLiteral("I"));
    EXPECT_TRUE(common::ChequePrintingOn);
    EXPECT_FALSE(common::CheckMonthFlag);
    EXPECT_EQ(common::OpeningBalanceDate, QDate(2026, 4, 1));
    EXPECT_TRUE(main->windowTitle().endsWith(QStringLiteral("   May.      Smith & Jones")))
        << main->windowTitle().toStdString();
}

// Follows a rate from the box to the table and back. The boxes count from 0 and the codes from 1,
// so index 1 is code 2 and index 14 is code 15.
TEST_F(SettingsJourneyTest, VatRatesKeepFifteenCodesAndSeventeenAndAHalfPerCentComesBackAsItWent)
{
    auto *w = childFrom<settings::frmVatRates>("mnuSetttingsVat");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vat Rates"));
    for (int i = 0; i < settings::frmVatRates::kCodes; ++i)
        EXPECT_EQ(w->labPeriod[i]->text(), QString::number(i + 1));
    EXPECT_EQ(w->txtDetails[0]->text(), QStringLiteral("Exempt"));
    typeInto(w->txtDetails[1], QStringLiteral("Standard"));
    typeInto(w->txtRate[1], QStringLiteral("17.5"));
    typeInto(w->txtRate[14], QStringLiteral("x5"));
    // Moving the focus is what brings the typed rates into two decimals; until then "17.5" would
    // still stand as typed.
    ASSERT_TRUE(focusTo(w->txtDetails[14]));
    EXPECT_EQ(w->txtRate[1]->text(), QStringLiteral("17.50"));
    EXPECT_EQ(w->txtRate[14]->text(), QStringLiteral("5.00")) << "the amount filter drops the letter";
    shot(w, QStringLiteral("frmVatRates"));
    click(w->cmdSave);
    EXPECT_FALSE(Forms::isLoaded<settings::frmVatRates>());

    // All fifteen codes have a row after the save, including those nobody filled in.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Vat_Rates")).toInt(), 15);
    EXPECT_EQ(value(QStringLiteral("SELECT Details FROM Vat_Rates WHERE Code = 2")).toString(),
              QStringLiteral("Standard"));
    // The table holds a fraction, not a percentage: 17.5 / 100 = 0.175, and 5 becomes 0.05.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Rate FROM Vat_Rates WHERE Code = 2")).toDouble(), 0.175);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Rate FROM Vat_Rates WHERE Code = 15")).toDouble(), 0.05);

    // The closed window has to be destroyed here so that the next click makes a new one, which
    // reads its rates from the table.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = childFrom<settings::frmVatRates>("mnuSetttingsVat");
    ASSERT_TRUE(w);
    // The way back multiplies by 100, and 0.175 must show as 17.50 again without a rounding trace.
    EXPECT_EQ(w->txtRate[1]->text(), QStringLiteral("17.50"));
    EXPECT_EQ(w->txtRate[14]->text(), QStringLiteral("5.00"));
    click(w->cmdAbandon);
}

// Covers the life of a user record in two runs: refusals for a user who is logged on, the limits
// on MANAGER's own record, a new user with some rights taken away, and then that user's login,
// where menus, modules and globals are held against the boxes that were ticked.
TEST_F(SettingsJourneyTest, AUserMadeByTheManagerLogsInWithExactlyTheRightsTicked)
{
    common::DataConnection.execute(
        QStringLiteral("INSERT INTO FeeEarners (Code, Description) VALUES ('JS', 'Jo Smith')"));
    // ANN has no workstation here; the Active flag in her row is enough for the user window to
    // refuse.
    common::DataConnection.execute(
        QStringLiteral("INSERT INTO Users (UserName, FullName, Active) VALUES ('ANN', 'Ann Other', 1)"));
    auto *users = childFrom<settings::frmUsers>("mnuSettingsUsers");
    ASSERT_TRUE(users);
    EXPECT_EQ(users->windowTitle(), QStringLiteral("User Names"));
    ASSERT_EQ(users->dgdUsers->model()->rowCount(), 2);
    // The list is in order of name, so row 1 is MANAGER, who is logged in at this moment.
    EXPECT_EQ(users->dgdUsers->model()->index(1, 2).data().toString(), QStringLiteral("Yes"));
    EXPECT_LE(users->dgdUsers->horizontalHeader()->length(), users->dgdUsers->viewport()->width())
        << "every column in sight";
    shot(users, QStringLiteral("frmUsers"));

    // A user who is logged on is neither changed nor deleted; the window closes either way.
    for (QPushButton *settings::frmUserDetails::*button :
         {&settings::frmUserDetails::cmdSave, &settings::frmUserDetails::cmdDelete}) {
        // The selection rests on ANN's row, and Return opens the record of the selected user.
        pressKey(users->dgdUsers, Qt::Key_Return);
        auto *ann = activeChild<settings::frmUserDetails>();
        ASSERT_TRUE(ann);
        ASSERT_EQ(ann->txtUserName->text(), QStringLiteral("ANN"));
        typeInto(ann->txtFullName, QStringLiteral("Changed"));
        messages().answer(MsgResult::vbOK,
                          button == &settings::frmUserDetails::cmdSave
                              ? QStringLiteral("You cannot amend a user who is currently logged on.")
                              : QStringLiteral("You cannot delete a user who is currently logged on."));
        // button is a pointer to a member, so the same steps press Save in the first round and
        // Delete in the second, each on the window opened in that round.
        click(ann->*button);
        EXPECT_EQ(messages().last().title, QStringLiteral("Warning!"));
        EXPECT_FALSE(Forms::isLoaded<settings::frmUserDetails>());
        // The list has to be active again before the next round, whose Return key goes to it.
        ASSERT_TRUE(activeChild<settings::frmUsers>());
    }
    EXPECT_EQ(value(QStringLiteral("SELECT FullName FROM Users WHERE UserName = 'ANN'")).toString(),
              QStringLiteral("Ann Other"));
    common::DataConnection.execute(QStringLiteral("UPDATE Users SET Active = 0 WHERE UserName = 'ANN'"));

    pressKey(users->dgdUsers, Qt::Key_Down);
    pressKey(users->dgdUsers, Qt::Key_Return);
    auto *details = activeChild<settings::frmUserDetails>();
    ASSERT_TRUE(details);
    // MANAGER keeps its name, its rights and its row.
    EXPECT_EQ(details->txtUserName->text(), common::kManagerUser);
    EXPECT_TRUE(details->txtUserName->isReadOnly());
    EXPECT_FALSE(details->fraAccess->isEnabled());
    EXPECT_FALSE(details->cmdDelete->isEnabled());

    // New is pressed on MANAGER's record, and the form must not keep its read-only name or greyed
    // rights: a new user starts with every right ticked.
    click(details->cmdNew);
    EXPECT_EQ(details->windowTitle(), QStringLiteral("Add New User"));
    for (QCheckBox *box : details->chkRights)
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    const struct
    {
        const char *typed;
        const char *refusal;
    } names[] = {{"ab", "Username must have at least 3 characters"}, {"manager", "Username already in use"}};
    // Each bad name holds the focus and gives its own reason. "manager" is refused although typed
    // in small letters, so the comparison is made on the name as it is stored, in capitals.
    for (const auto &n : names) {
        SCOPED_TRACE(n.typed);
        typeInto(details->txtUserName, QString::fromLatin1(n.typed));
        EXPECT_FALSE(focusTo(details->txtPassword));
        EXPECT_EQ(details->labInfo->text(), QString::fromLatin1(n.refusal));
    }
    typeInto(details->txtUserName, QStringLiteral("clerk"));
    typeInto(details->txtPassword, QStringLiteral("pw7"));
    typeInto(details->txtFullName, QStringLiteral("Carol Clerk"));
    typeInto(details->txtFeeEarner, QStringLiteral("js"));
    // The supplier ledger takes its five rights with it.
    std::set<QString> off = {QStringLiteral("chkSupplier"),      QStringLiteral("chkSupUpdate"),
                             QStringLiteral("chkSupView"),       QStringLiteral("chkSupTrans"),
                             QStringLiteral("chkSupAllReports"), QStringLiteral("chkSupRecReports"),
                             QStringLiteral("chkNomTrans"),      QStringLiteral("chkTools"),
                             QStringLiteral("chkProcessCheques")};
    // Four key presses clear nine boxes: the supplier ledger's own box, the five that follow it,
    // and the other three.
    for (const char *box : {"chkSupplier", "chkNomTrans", "chkTools", "chkProcessCheques"})
        toggle(control<QCheckBox>(details, QLatin1String(box)));
    // The fee earner's name appears once the code box has been left, which the first toggle did;
    // "js" finds the code JS.
    EXPECT_EQ(details->labFeeName->text(), QStringLiteral("Jo Smith"));
    // Each box is checked against the set, so a box cleared by mistake fails just as one left
    // ticked does.
    for (QCheckBox *box : details->chkRights)
        EXPECT_EQ(box->isChecked(), !off.count(box->objectName())) << box->objectName().toStdString();
    shot(details, QStringLiteral("frmUserDetails"));
    click(details->cmdSave);
    EXPECT_FALSE(Forms::isLoaded<settings::frmUserDetails>());
    ASSERT_TRUE(activeChild<settings::frmUsers>());
    EXPECT_EQ(users->dgdUsers->model()->rowCount(), 3);

    const platform::db::Recordset clerk =
        common::DataConnection.query(QStringLiteral("SELECT * FROM Users WHERE UserName = 'CLERK'"));
    ASSERT_FALSE(clerk.eof());
    EXPECT_EQ(clerk.text(QStringLiteral("FullName")), QStringLiteral("Carol Clerk"));
    EXPECT_EQ(clerk.text(QStringLiteral("FECode")), QStringLiteral("JS"));
    // Being created does not count as being logged on; the flag is set by the user's own login
    // below.
    EXPECT_FALSE(clerk.yesNo(QStringLiteral("Active")));
    EXPECT_TRUE(platform::crypto::isPasswordHash(clerk.text(QStringLiteral("Password"))));
    // The password was typed as "pw7" but is hashed in capitals, so the check needs "PW7".
    EXPECT_TRUE(
        platform::crypto::verifyPassword(clerk.text(QStringLiteral("Password")), QStringLiteral("PW7")));

    // The users list is still open here, and the exit has to close it along with the main window.
    exitProgram();
    EXPECT_FALSE(Forms::isLoaded<settings::frmUsers>());
    startProgram(QStringLiteral("clerk"), QStringLiteral("pw7"));
    ASSERT_EQ(common::CurrentUser, QStringLiteral("CLERK"));
    EXPECT_TRUE(value(QStringLiteral("SELECT Active FROM Users WHERE UserName = 'CLERK'")).toBool());

    // Exactly the rights ticked are in force.
    const auto &rights = settings::userRights();
    // userRights and RightColumns run in the same order, so one index names the tick box, the
    // column and the member of UserRights that belong together. Adding a right to one without the
    // other would shift the pairs.
    for (size_t i = 0; i < rights.size(); ++i)
        EXPECT_EQ(common::UserRights.*common::RightColumns[i], !off.count(QLatin1String(rights[i].box)))
            << rights[i].column;
    EXPECT_TRUE(main->module(shell::Clients).top->isEnabled());
    // The supplier module loses both ways in: its button on the top bar is greyed and its picture
    // is hidden.
    EXPECT_FALSE(main->module(shell::Suppliers).top->isEnabled());
    EXPECT_FALSE(main->module(shell::Suppliers).picture->isVisible());
    EXPECT_TRUE(main->module(shell::Nominal).top->isEnabled());
    for (const char *name : {"mnuModulesClients", "mnuModulesNominal", "mnuModulesTime", "mnuModulesArchive",
                             "mnuSetttingsVat", "mnuSettingsInterest", "mnuSettingsFee", "mnuSettingsDept",
                             "mnuSettingsPayees", "mnuSettingsTime", "mnuSettingsPass"})
        EXPECT_TRUE(reachable(name)) << name;
    for (const char *name : {"mnuModulesCreditors", "mnuToolsCheques", "mnuClientSearch", "mnuCancelPP",
                             "mnuToolsChequeReqProcess", "mnuSettingsComp", "mnuSettingsUsers",
                             "mnuFileBackup", "mnuFileRestore"})
        EXPECT_FALSE(reachable(name)) << name;
    // reachable would also be false for a greyed menu above the entry, so the entry's own state is
    // looked at separately.
    EXPECT_FALSE(entry("mnuCancelPP")->isEnabled()) << "greyed for the missing posting right itself";

    // A greyed entry does nothing when clicked, and a MANAGER-only entry run otherwise is refused.
    entry("mnuSettingsUsers")->trigger();
    messages().answer(MsgResult::vbOK, QStringLiteral("Only the MANAGER user can run this task."));
    // chooseMenuEntry runs the entry's action although it is greyed, so the refusal comes from the
    // task's own check of the user.
    main->chooseMenuEntry(QStringLiteral("mnuSettingsUsers"));
    messages().answer(MsgResult::vbOK, QStringLiteral("Only the MANAGER user can run this task."));
    main->chooseMenuEntry(QStringLiteral("mnuSettingsComp"));
    EXPECT_EQ(messages().last().title, QStringLiteral("Warning !!!"));
    EXPECT_FALSE(Forms::isLoaded<settings::frmUsers>());
    // The refused preferences task must not leave its process number behind, which would shut out
    // other logins.
    EXPECT_EQ(managerProcess(), 0);
    // What the Settings right gives is there.
    auto *vat = childFrom<settings::frmVatRates>("mnuSetttingsVat");
    ASSERT_TRUE(vat);
    click(vat->cmdAbandon);
}

// One window class serves nine tables, and the menu entry decides which. Every round goes through
// the same steps: a new code, a blank description refused, a save, and the same code refused the
// second time.
TEST_F(SettingsJourneyTest, EachCodeTableIsKeptFromItsOwnMenuEntry)
{
    // One row for each menu entry. The last column shows the two code lengths, six characters or
    // two, with small letters turned into capitals: "q12345x" is kept as "Q12345" or as "Q1".
    const struct
    {
        const char *entry;
        const char *table;
        const char *caption;
        const char *code; // as kept: the typed "q12345x" cut to the longest code
    } tables[] = {
        {"mnuSettingsMat", "MatterTypes", "Matter Type Codes", "Q12345"},
        {"mnuSettingsCliType", "ClientTypes", "Client Type Codes", "Q12345"},
        {"mnuSettingsLoc", "LocalityCodes", "Locality Codes", "Q12345"},
        {"mnuSettingsGenRef", "GeneralCodes", "General Reference Codes", "Q12345"},
        {"mnuSettingsUTTypes", "UndertakingTypes", "Undertaking Type Codes", "Q12345"},
        {"mnuSettingsDb", "DBCodes", "Database Codes", "Q12345"},
        {"mnuSettingsCType", "CreditorTypes", "Supplier Type Codes", "Q1"},
        {"mnuSettingsDept", "DeptCodes", "Department Codes", "Q1"},
        {"mnuSettingsGrade", "GradeCodes", "Grade Codes", "Q1"},
    };
    for (const auto &t : tables) {
        SCOPED_TRACE(t.entry);
        const QString table = QString::fromLatin1(t.table);
        auto *w = childFrom<settings::frmCodes>(t.entry);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(t.caption));
        EXPECT_EQ(w->table(), table);
        click(w->cmdNew);
        typeInto(w->txtCode, QStringLiteral("q12345x"));
        // The extra characters are dropped while typing, so the cut code already stands in the box
        // before it is left.
        EXPECT_EQ(w->txtCode->text(), QString::fromLatin1(t.code));
        ASSERT_TRUE(focusTo(w->txtDescription));
        // A description of blanks alone counts as empty, since the text is trimmed before it is
        // judged.
        typeText(w->txtDescription, QStringLiteral("   "));
        click(w->cmdSave);
        EXPECT_EQ(w->labInfo->text(), QStringLiteral("You must enter a description"));
        typeInto(w->txtDescription, QStringLiteral(" Kept in ") + table + QStringLiteral(" "));
        shot(w, QStringLiteral("frmCodes-") + table);
        click(w->cmdSave);
        // SQL placeholders stand for values and not for table names, so the table goes into the
        // text and the code is bound.
        EXPECT_EQ(value(QStringLiteral("SELECT Description FROM %1 WHERE Code = ?").arg(table),
                        {QString::fromLatin1(t.code)})
                      .toString(),
                  QStringLiteral("Kept in ") + table);
        // The same code again is refused.
        click(w->cmdNew);
        typeInto(w->txtCode, QString::fromLatin1(t.code));
        // The duplicate is found when the code box is left, before a description can be entered.
        EXPECT_FALSE(focusTo(w->txtDescription));
        EXPECT_EQ(w->labInfo->text(), QStringLiteral("Code Already In Use"));
        click(w->cmdAbandon);
        // The next round opens the same class for another table, so this window is destroyed
        // first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Each entry opens a window of its own.
    auto *first = childFrom<settings::frmCodes>("mnuSettingsDept");
    auto *second = childFrom<settings::frmCodes>("mnuSettingsGrade");
    ASSERT_TRUE(first && second);
    // Both entries lead to the same class. Had the second click reused the first window, the two
    // pointers would be equal and the first would have changed its table.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->table(), QStringLiteral("DeptCodes"));
    click(second->cmdAbandon);
    click(first->cmdAbandon);
}

// Shows which boxes hold the user back and which merely inform him: a missing name keeps the
// focus, while an unknown grade is reported and saved all the same. The record is then brought
// back by its code.
TEST_F(SettingsJourneyTest, AFeeEarnerIsKeptWithItsFiguresAndTheNamesOfItsCodes)
{
    common::DataConnection.execute(
        QStringLiteral("INSERT INTO DeptCodes (Code, Description) VALUES ('LI', 'Litigation')"));
    auto *w = childFrom<settings::frmFeeEarner>("mnuSettingsFee");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Fee Earner Details"));
    click(w->cmdNew);
    typeInto(w->txtCode, QStringLiteral("js"));
    ASSERT_TRUE(focusTo(w->txtDescription));
    // The name box is empty and will not be left, so the focus stays in it and the name below can
    // be typed without moving first.
    EXPECT_FALSE(focusTo(w->txtDepartment));
    EXPECT_EQ(w->labInfo->text(), QStringLiteral("You must enter a Name"));
    typeText(w->txtDescription, QStringLiteral("Jo Smith"));
    typeInto(w->txtDepartment, QStringLiteral("li"));
    // No such grade exists. The label says so, but the code goes into the record as ZZ.
    typeInto(w->txtGrade, QStringLiteral("zz"));
    typeInto(w->txtCost, QStringLiteral("25"));
    typeInto(w->txtCharge, QStringLiteral("40.5"));
    typeInto(w->txtMultiplier[1], QStringLiteral("1.5"));
    // The move away from the last box typed in settles its format, 1.5 to 1.50, before the texts
    // are compared.
    ASSERT_TRUE(focusTo(w->txtMultiplier[2]));
    EXPECT_EQ(w->labDepartment->text(), QStringLiteral("Litigation"));
    EXPECT_EQ(w->labGrade->text(), QStringLiteral("Unknown Grade Code"));
    EXPECT_EQ(w->txtCost->text(), QStringLiteral("25.00"));
    EXPECT_EQ(w->txtMultiplier[1]->text(), QStringLiteral("1.50"));
    shot(w, QStringLiteral("frmFeeEarner"));
    click(w->cmdSave);

    const platform::db::Recordset row =
        common::DataConnection.query(QStringLiteral("SELECT * FROM FeeEarners WHERE Code = 'JS'"));
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.text(QStringLiteral("Description")), QStringLiteral("Jo Smith"));
    EXPECT_EQ(row.text(QStringLiteral("Dept")), QStringLiteral("LI"));
    EXPECT_EQ(row.text(QStringLiteral("Grade")), QStringLiteral("ZZ"));
    EXPECT_EQ(row.currency(QStringLiteral("Cost")), platform::runtime::Currency::fromUnits(25));
    // A raw currency value counts ten-thousandths, so 40.50 is 40.5 x 10000 = 405000.
    EXPECT_EQ(row.currency(QStringLiteral("Charge")), platform::runtime::Currency::fromRaw(405000));
    // The boxes count from 0 and the columns from 1, so txtMultiplier[1] is Multi2. The two left
    // alone keep 1 for the first and 0 for the third.
    EXPECT_FLOAT_EQ(row.single(QStringLiteral("Multi1")), 1.0f);
    EXPECT_FLOAT_EQ(row.single(QStringLiteral("Multi2")), 1.5f);
    EXPECT_FLOAT_EQ(row.single(QStringLiteral("Multi3")), 0.0f);

    // The code is taken; typed in the editing state it brings the fee earner back.
    click(w->cmdNew);
    typeInto(w->txtCode, QStringLiteral("JS"));
    EXPECT_FALSE(focusTo(w->txtDescription));
    EXPECT_EQ(w->labInfo->text(), QStringLiteral("Code Already In Use"));
    click(w->cmdAbandon);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = childFrom<settings::frmFeeEarner>("mnuSettingsFee");
    ASSERT_TRUE(w);
    // Without New the window is editing, and the record comes up as soon as the full code is
    // typed; no change of focus is needed.
    typeInto(w->txtCode, QStringLiteral("JS"));
    EXPECT_EQ(w->txtDescription->text(), QStringLiteral("Jo Smith"));
    EXPECT_EQ(w->txtCharge->text(), QStringLiteral("40.50"));
    click(w->cmdAbandon);
}

// The window starts in its adding state and returns to it after each save, so names can be entered
// one after another. Return on a row of the list changes to editing that name.
TEST_F(SettingsJourneyTest, PayeeNamesAreAddedTrimmedAndRenamedFromTheList)
{
    auto *w = childFrom<settings::frmPayeeNames>("mnuSettingsPayees");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cheque Payee Names"));
    // With no payees yet there is nothing to pick, so the list is disabled until the first one is
    // saved.
    EXPECT_FALSE(w->dgdPayees->isEnabled());
    EXPECT_EQ(w->labInfo->text(), QStringLiteral("New Payee"));
    typeInto(w->txtDescription, QStringLiteral("   "));
    click(w->cmdSave);
    EXPECT_EQ(w->labInfo->text(), QStringLiteral("You must enter a Payee Name"));
    for (const char *name : {"  Acme Ltd  ", "Brown & Co"}) {
        typeInto(w->txtDescription, QString::fromLatin1(name));
        click(w->cmdSave);
    }
    EXPECT_TRUE(w->dgdPayees->isEnabled());
    ASSERT_EQ(w->dgdPayees->model()->rowCount(), 2);
    // Stored without its outer blanks; otherwise the name would sort and match differently from
    // one typed plainly.
    EXPECT_EQ(w->dgdPayees->model()->index(0, 0).data().toString(), QStringLiteral("Acme Ltd"));

    ASSERT_TRUE(focusTo(w->dgdPayees));
    pressKey(w->dgdPayees, Qt::Key_Return);
    EXPECT_EQ(w->labInfo->text(), QStringLiteral("Edit: Acme Ltd"));
    shot(w, QStringLiteral("frmPayeeNames"));
    typeInto(w->txtDescription, QStringLiteral("Acme Limited"));
    click(w->cmdSave);
    QStringList names;
    common::DataConnection.forEachRow(QStringLiteral("SELECT Name FROM Payees ORDER BY Name"), {},
                                      [&](const QVector<QVariant> &row) { names << row[0].toString(); });
    // Two names and no "Acme Ltd" among them: the edit changed the row in place and did not add a
    // third.
    EXPECT_EQ(names.join(QLatin1Char('|')), QStringLiteral("Acme Limited|Brown & Co"));
    click(w->cmdAbandon);
}

// A band has to be chosen by its code before its amount or its rates can be touched. The test then
// looks at the two things that must be unique: an amount among the bands in use, and a date among
// the rates of one band.
TEST_F(SettingsJourneyTest, InterestBandsTakeAmountsAndDatedRatesOnlyOnceABandIsChosen)
{
    auto *w = childFrom<settings::frmIntBands>("mnuSettingsInterest");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Interest Calculator Bands & Rates"));
    EXPECT_FALSE(w->fraRates->isEnabled());
    EXPECT_FALSE(w->cmdBandUpdate->isEnabled());
    typeInto(w->txtBandCode, QStringLiteral("12"));
    EXPECT_EQ(w->labInfo->text(), QStringLiteral("Invalid Code"));
    // The invalid code holds the focus in its box, so no amount can be entered for a band that
    // does not exist.
    EXPECT_FALSE(focusTo(w->txtBandValue));
    EXPECT_FALSE(w->fraRates->isEnabled());

    // Band amounts: no two bands in use share one.
    typeInto(w->txtBandCode, QStringLiteral("02"));
    EXPECT_TRUE(w->txtBandValue->text().isEmpty()) << "a band out of use shows no amount";
    typeInto(w->txtBandValue, QStringLiteral("5000"));
    click(w->cmdBandUpdate);
    // The column holds the raw currency number, so 5000 is stored as 5000 x 10000 = 50000000.
    EXPECT_EQ(value(QStringLiteral("SELECT Amount FROM InterestBands WHERE BandNumber = '02'")).toLongLong(),
              platform::runtime::Currency::fromUnits(5000).raw());
    typeInto(w->txtBandCode, QStringLiteral("03"));
    typeInto(w->txtBandValue, QStringLiteral("5000"));
    messages().answer(MsgResult::vbOK, QStringLiteral("Band value already setup. Cannot update."));
    click(w->cmdBandUpdate);
    EXPECT_EQ(messages().last().title, QStringLiteral("Interest Bands"));
    // An amount of -1 marks a band out of use. Band 03 keeps it, which shows that the refused 5000
    // was not written.
    EXPECT_EQ(value(QStringLiteral("SELECT Amount FROM InterestBands WHERE BandNumber = '03'")).toLongLong(),
              platform::runtime::Currency::fromUnits(-1).raw());

    // Rates of band 02: one per date.
    typeInto(w->txtBandCode, QStringLiteral("02"));
    EXPECT_TRUE(w->fraRates->isEnabled());
    // Nothing has been entered for the rate yet, so the insertion is refused with a list of
    // warnings, of which the missing date is one.
    messages().answer(MsgResult::vbOK, QStringLiteral("You have not entered a valid date."));
    click(w->cmdInsertRate);
    EXPECT_TRUE(messages().last().text.startsWith(QStringLiteral("The following warnings occured :-")));
    typeInto(w->txtDate, QStringLiteral("01/04/2026"));
    typeInto(w->txtRate, QStringLiteral("2.5"));
    click(w->cmdInsertRate);
    ASSERT_EQ(w->dgdRates->model()->rowCount(), 1);
    // The list shows the rate as a percentage with three decimals, while the table below holds the
    // fraction, 2.5 / 100 = 0.025.
    EXPECT_EQ(w->dgdRates->model()->index(0, 1).data().toString(), QStringLiteral("2.500%"));
    // The same date with a different rate: the date alone makes it a duplicate, so 3 must neither
    // be added nor replace 2.5.
    typeInto(w->txtDate, QStringLiteral("01/04/2026"));
    typeInto(w->txtRate, QStringLiteral("3"));
    messages().answer(MsgResult::vbOK, QStringLiteral("Rate already entered for this date, cannot insert."));
    click(w->cmdInsertRate);
    EXPECT_EQ(messages().last().title, QStringLiteral("Interest Rates"));
    shot(w, QStringLiteral("frmIntBands"));
    const platform::db::Recordset rates =
        common::DataConnection.query(QStringLiteral("SELECT * FROM InterestRates"));
    // A single row, still at 0.025, shows that the second insertion left the table alone.
    ASSERT_EQ(rates.recordCount(), 1);
    EXPECT_EQ(rates.text(QStringLiteral("Band")), QStringLiteral("02"));
    EXPECT_EQ(rates.date(QStringLiteral("RateDate")), QDate(2026, 4, 1));
    EXPECT_FLOAT_EQ(rates.single(QStringLiteral("Rate")), 0.025f);
    click(w->cmdAbandon);
}

// Opens the same modal window twice, first saving two ticks and then abandoning a third, and reads
// the three columns after each visit.
TEST_F(SettingsJourneyTest, TimeEntrySettingsAreSavedAndAbandonedAsTicked)
{
    modals().next(QStringLiteral("frmTimeSettings"), [](Form &f) {
        auto &w = static_cast<settings::frmTimeSettings &>(f);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Time Entry Settings"));
        for (QCheckBox *box : {w.chkReference, w.chkWeekNum, w.chkMultiplier})
            EXPECT_FALSE(box->isChecked());
        toggle(w.chkWeekNum);
        toggle(w.chkMultiplier);
        shot(&w, QStringLiteral("frmTimeSettings"));
        click(w.cmdSave);
    });
    clickEntry("mnuSettingsTime");
    // Reads the settings anew at each call, in the order reference, week number, multiplier, so
    // both visits are compared with the database and not with the window.
    const auto stored = [this] {
        const platform::db::Recordset row = common::DataConnection.query(
            QStringLiteral("SELECT TimeRef, TimeWeekNum, TimeMultiplier FROM SystemSettings"));
        return std::array<bool, 3>{row.yesNo(QStringLiteral("TimeRef")),
                                   row.yesNo(QStringLiteral("TimeWeekNum")),
                                   row.yesNo(QStringLiteral("TimeMultiplier"))};
    };
    EXPECT_EQ(stored(), (std::array<bool, 3>{false, true, true}));

    modals().next(QStringLiteral("frmTimeSettings"), [](Form &f) {
        auto &w = static_cast<settings::frmTimeSettings &>(f);
        // The second window has to start from the saved values; the tick set on the first visit
        // proves that it loaded them.
        EXPECT_TRUE(w.chkWeekNum->isChecked());
        toggle(w.chkReference);
        click(w.cmdAbandon);
    });
    clickEntry("mnuSettingsTime");
    // The reference box was ticked before Abandon, so a first value of true would mean that
    // abandoning had saved it.
    EXPECT_EQ(stored(), (std::array<bool, 3>{false, true, true}));
}

} // namespace
