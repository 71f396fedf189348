// The user windows: the rights and their dependencies, a new user's password and rights as the login reads
// them, the name and fee-earner checks, and the refusals that keep MANAGER and logged-on users safe.
#include "UserWindowsFixture.h"

#include "datafiles/Schema.h"
#include "settings/windows/frmUserDetails.h"
#include "settings/windows/frmUserList.h"
#include "settings/windows/frmUsers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <set>

using namespace testsupport;
using platform::ui::Forms;
using settings::frmUserDetails;
using settings::frmUserList;
using settings::frmUsers;
using settings::kRightCount;
using settings::userRights;

namespace {

// Drives the user windows with real key presses and clicks, then reads the Users table back to see
// what was written. The record to open travels through common::SelectedUserNumber, which openUser
// sets just before it creates the window; 0 stands for a new user. Name and fee-earner checks run
// as the focus leaves a box, so the tests move the focus on purpose. Save, Delete and Abandon
// close the window unless something is refused for correction, which is why loops open a new
// window on each pass. Message answers are set up before the click that raises the message.
class UserDetailsTest : public UserWindowsFixture
{
protected:
    // The number must be in place before openChild runs, because the window gets no argument
    // telling it whom to show. Pass 0 for a new user, or the Number column of a stored one.
    frmUserDetails *openUser(qint32 number)
    {
        common::SelectedUserNumber = number;
        return openChild<frmUserDetails>();
    }
    // Returns the object names of the ticked boxes as a set, so one comparison also catches a box
    // that changed when it should not have.
    static std::set<QString> ticked(const frmUserDetails &w)
    {
        std::set<QString> on;
        for (QCheckBox *box : w.chkRights)
            if (box->isChecked())
                on.insert(box->objectName());
        return on;
    }
    // Starts from the box names in userRights() and removes those given, so a right added to the
    // table is expected to be ticked without editing the cases. A misspelt name removes nothing
    // and shows up as a mismatch; allBut({}) is the full set.
    static std::set<QString> allBut(std::initializer_list<const char *> off)
    {
        std::set<QString> on;
        for (const auto &r : userRights())
            on.insert(QLatin1String(r.box));
        for (const char *name : off)
            on.erase(QLatin1String(name));
        return on;
    }
    QCheckBox *box(frmUserDetails &w, const char *name)
    {
        return control<QCheckBox>(&w, QLatin1String(name));
    }
    // A tick as the space bar gives it: mouse clicks on boxes in quick succession read as double-clicks.
    static void toggle(QCheckBox *b)
    {
        // The key goes to the box only once it has the focus. In a helper ASSERT_TRUE leaves just
        // the helper, so a caller carries on and must check the box's state itself.
        ASSERT_TRUE(focusTo(b));
        pressKey(b, Qt::Key_Space);
    }
    QString managerHash() { return user(common::kManagerUser).text(QStringLiteral("Password")); }
};

// Needs no window or database: it checks the static table that the window and the other tests
// index by position.
TEST(UserRightsTable, FollowsTheUsersColumnsWithEachDependantUnderItsLedger)
{
    const QStringList columns = datafiles::userRightColumns();
    // Fatal, because the loop below uses kRightCount as the bound for columns.at(i).
    ASSERT_EQ(columns.size(), kRightCount);
    std::map<int, int> dependants;
    for (int i = 0; i < kRightCount; ++i) {
        // Box and column are paired by position, so a right inserted in one list but not in the
        // other would shift those after it onto the wrong columns.
        EXPECT_EQ(QLatin1String(userRights()[i].column), columns.at(i));
        const int ledger = userRights()[i].ledger;
        // ledger is the index of the governing right in the same table, or -1 for a right that
        // depends on nothing.
        if (ledger >= 0) {
            EXPECT_LT(ledger, i) << "a ledger comes before its dependants";
            // The governing right must itself be independent. Dependencies are therefore one level
            // deep, and following one step up or down is enough.
            EXPECT_EQ(userRights()[ledger].ledger, -1);
            ++dependants[ledger];
        }
    }
    // Entry 0 governs six rights, entries 7 and 13 five each. A dependant attached to the wrong
    // ledger changes two of these counts, even though the checks in the loop might still pass.
    EXPECT_EQ(dependants, (std::map<int, int>{{0, 6}, {7, 5}, {13, 5}}));
}

// Covers both directions of the rule: clearing a ledger clears its dependants, and ticking a
// dependant ticks its ledger.
TEST_F(UserDetailsTest, RightBoxesFollowTheirLedgerBoxes)
{
    struct Step
    {
        const char *box;
        // The state the box must have after the step; it must be in the opposite state before it.
        bool tick;
        std::set<QString> expected;
    };
    // Steps within one case build on each other. For Client, clearing the ledger takes its six
    // dependants with it, ticking it again brings none of them back, and ticking chkCliCharts then
    // adds that box alone. For Supplier and Nominal a dependant is ticked while its ledger is off,
    // so the ledger has to come back too. The last case has three rights without dependants, where
    // one box changes at a time.
    const std::vector<std::vector<Step>> cases = {
        {{"chkSupplier", false,
          allBut({"chkSupplier", "chkSupUpdate", "chkSupView", "chkSupTrans", "chkSupAllReports",
                  "chkSupRecReports"})},
         {"chkSupAllReports", true,
          allBut({"chkSupUpdate", "chkSupView", "chkSupTrans", "chkSupRecReports"})}},
        {{"chkClient", false,
          allBut({"chkClient", "chkCliUpdate", "chkCliView", "chkCliTrans", "chkCliAllReports",
                  "chkCliRecReports", "chkCliCharts"})},
         {"chkClient", true,
          allBut({"chkCliUpdate", "chkCliView", "chkCliTrans", "chkCliAllReports", "chkCliRecReports",
                  "chkCliCharts"})},
         {"chkCliCharts", true,
          allBut({"chkCliUpdate", "chkCliView", "chkCliTrans", "chkCliAllReports", "chkCliRecReports"})}},
        {{"chkNomTrans", false, allBut({"chkNomTrans"})},
         {"chkNominal", false,
          allBut({"chkNominal", "chkNomUpdate", "chkNomView", "chkNomTrans", "chkNomAllReports",
                  "chkNomRecReports"})},
         {"chkNomView", true,
          allBut({"chkNomUpdate", "chkNomTrans", "chkNomAllReports", "chkNomRecReports"})}},
        {{"chkTime", false, allBut({"chkTime"})},
         {"chkSettings", false, allBut({"chkTime", "chkSettings"})},
         {"chkProcessCheques", false, allBut({"chkTime", "chkSettings", "chkProcessCheques"})}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        frmUserDetails *w = openUser(0);
        EXPECT_EQ(ticked(*w), allBut({})) << "a new user starts with every right";
        // The name box holds the focus while its name is too short, so a valid name is needed
        // before toggle can move on to the rights.
        typeText(w->txtUserName, QStringLiteral("NEW"));
        for (const Step &step : cases[c]) {
            SCOPED_TRACE(step.box);
            QCheckBox *b = box(*w, step.box);
            // The space bar flips a box rather than setting it, so a step that starts in the
            // wanted state would end in the wrong one.
            ASSERT_NE(b->isChecked(), step.tick);
            toggle(b);
            EXPECT_EQ(b->isChecked(), step.tick);
            // Compares the whole set, not just the box pressed, to show that the other ledgers'
            // groups are left alone.
            EXPECT_EQ(ticked(*w), step.expected);
        }
        // Closes the window without saving, so the next case starts again from a new user with all
        // the rights ticked.
        click(w->cmdAbandon);
    }
}

TEST_F(UserDetailsTest, AStoredDependentRightWithoutItsLedgerOpensAndSavesWithTheLedger)
{
    const qint32 ann = addUser(QStringLiteral("ANN"), QStringLiteral("PW1"));
    // Written straight to the table, because the window's own boxes would not allow a dependant
    // without its ledger.
    common::DataConnection.execute(
        QStringLiteral("UPDATE Users SET CliTrans = 1, ClientLedger = 0 WHERE UserName = ?"),
        {QStringLiteral("ANN")});
    frmUserDetails *w = openUser(ann);
    // Loading the row applies the same rule as ticking: CliTrans pulls in chkClient although
    // ClientLedger is stored as 0. No other box is ticked, so the correction does not spread to
    // the rest of the group.
    EXPECT_EQ(ticked(*w), (std::set<QString>{QStringLiteral("chkClient"), QStringLiteral("chkCliTrans")}));
    // Nothing is edited here, so the ledger right reaches the table purely from the state the
    // boxes were given on opening.
    click(w->cmdSave);
    EXPECT_FALSE(Forms::isLoaded<frmUserDetails>());
    EXPECT_TRUE(user(QStringLiteral("ANN")).yesNo(QStringLiteral("ClientLedger")));
}

TEST_F(UserDetailsTest, ANewUserIsStoredWithAHashedPasswordAndTheRightsTicked)
{
    // The fee earner has to exist first, or the code typed below would be refused and the focus
    // would stay in its box.
    common::DataConnection.execute(
        QStringLiteral("INSERT INTO FeeEarners (Code, Description) VALUES ('JS', 'Jo Smith')"));
    frmUserDetails *w = openUser(0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Add New User"));
    // There is no row to delete yet, and the window is already in the state that New would bring.
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_FALSE(w->cmdNew->isEnabled());
    EXPECT_EQ(focused(), w->txtUserName);
    // The full stop is dropped with a single beep and the letters are raised: ann.1 becomes ANN1.
    typeText(w->txtUserName, QStringLiteral("ann.1"));
    EXPECT_EQ(w->txtUserName->text(), QStringLiteral("ANN1")) << "capitals and digits only";
    EXPECT_EQ(messages().beeps(), 1);
    ASSERT_TRUE(focusTo(w->txtPassword));
    // Typed in small letters but verified below as OPEN9, so the password is raised to capitals
    // before it is hashed. Whatever checks a password against this hash must use the capitals too.
    typeText(w->txtPassword, QStringLiteral("open9"));
    ASSERT_TRUE(focusTo(w->txtFullName));
    typeText(w->txtFullName, QStringLiteral("Ann Other"));
    ASSERT_TRUE(focusTo(w->txtFeeEarner));
    typeText(w->txtFeeEarner, QStringLiteral("js"));
    // Leaving the fee-earner box is what looks the code up and fills labFeeName.
    ASSERT_TRUE(focusTo(w->txtFullName));
    EXPECT_EQ(w->labFeeName->text(), QStringLiteral("Jo Smith"));
    // One press clears the Supplier ledger and, through it, its five dependants, so six supplier
    // columns are expected off below. Archive stands alone.
    toggle(box(*w, "chkSupplier"));
    toggle(box(*w, "chkArchive"));
    w->grab().save(tempFile(QStringLiteral("settings-frmUserDetails.png")));
    click(w->cmdSave);
    EXPECT_FALSE(Forms::isLoaded<frmUserDetails>());

    const platform::db::Recordset row = user(QStringLiteral("ANN1"));
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.text(QStringLiteral("FullName")), QStringLiteral("Ann Other"));
    EXPECT_EQ(row.text(QStringLiteral("FECode")), QStringLiteral("JS"));
    // Adding a user does not log them on.
    EXPECT_FALSE(row.yesNo(QStringLiteral("Active")));
    const QString stored = row.text(QStringLiteral("Password"));
    EXPECT_TRUE(platform::crypto::isPasswordHash(stored));
    EXPECT_TRUE(platform::crypto::verifyPassword(stored, QStringLiteral("OPEN9")));
    // A shortened password must fail, which shows that the digit at the end is part of what was
    // hashed.
    EXPECT_FALSE(platform::crypto::verifyPassword(stored, QStringLiteral("OPEN")));
    // The rights as the login reads them, column by column in their order.
    const QStringList columns = datafiles::userRightColumns();
    for (int i = 0; i < kRightCount; ++i) {
        // Works out the expectation from the column name: SupplierLedger, the other columns
        // beginning with Sup and Archive are off, and the remaining rights are on. A value written
        // to a neighbouring column would fail under that column's name.
        const bool expected = !columns.at(i).startsWith(QStringLiteral("Sup")) &&
                              columns.at(i) != QStringLiteral("SupplierLedger") &&
                              columns.at(i) != QStringLiteral("Archive");
        EXPECT_EQ(row.yesNo(columns.at(i)), expected) << columns.at(i).toStdString();
    }
    EXPECT_FALSE(row.yesNo(QStringLiteral("SupplierLedger")));
}

// The window shows an empty password box for a stored user, so emptiness alone cannot mean an
// empty password. What counts is whether the box was edited.
TEST_F(UserDetailsTest, AnEmptyPasswordIsStoredAsAHashTooAndOnlyAnEditChangesIt)
{
    const qint32 bob = addUser(QStringLiteral("BOB"), QStringLiteral("FIRST1"));
    const QString before = user(QStringLiteral("BOB")).text(QStringLiteral("Password"));
    struct Case
    {
        const char *typed; // null: the box is not touched
        const char *admits;
    };
    // The passes share BOB's row and run in order: untouched keeps FIRST1, typing X and clearing
    // it stores an empty password, and NEW2 then replaces that.
    const Case cases[] = {{nullptr, "FIRST1"}, {"X", ""}, {"NEW2", "NEW2"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "untouched");
        // Read again on each pass, since the pass before may have changed the hash.
        const QString old = user(QStringLiteral("BOB")).text(QStringLiteral("Password"));
        frmUserDetails *w = openUser(bob);
        EXPECT_TRUE(w->txtPassword->text().isEmpty()) << "a stored password is never shown";
        if (c.typed) {
            ASSERT_TRUE(focusTo(w->txtPassword));
            typeText(w->txtPassword, QString::fromLatin1(c.typed));
            // The box ends up as empty as in the untouched pass, but it has been edited, so this
            // save must replace the old password with a hash of empty text.
            if (QLatin1String(c.typed) == QLatin1String("X"))
                clearText(w->txtPassword);
        }
        click(w->cmdSave);
        const QString stored = user(QStringLiteral("BOB")).text(QStringLiteral("Password"));
        // An untouched box must leave the stored text identical, not hash the same password again;
        // an edited box must change it.
        EXPECT_EQ(stored == old, c.typed == nullptr);
        EXPECT_TRUE(platform::crypto::isPasswordHash(stored));
        EXPECT_TRUE(platform::crypto::verifyPassword(stored, QString::fromLatin1(c.admits)));
    }
    EXPECT_NE(user(QStringLiteral("BOB")).text(QStringLiteral("Password")), before);
}

TEST_F(UserDetailsTest, UserNamesAreCheckedOnLeavingTheBox)
{
    const qint32 bob = addUser(QStringLiteral("BOB"), QStringLiteral("B1"));
    struct Case
    {
        qint32 number;
        const char *typed;
        const char *message; // empty: accepted
    };
    // The name bob is raised to BOB as it is typed and so clashes with the stored user. BOB typed
    // into his own record is accepted, so the search for duplicates must leave out the record
    // being edited.
    const Case cases[] = {
        {0, "AB", "Username must have at least 3 characters"},
        {0, "MANAGER", "Username already in use"},
        {0, "bob", "Username already in use"},
        {bob, "BOB", ""},
        {0, "CAT", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        frmUserDetails *w = openUser(c.number);
        ASSERT_TRUE(focusTo(w->txtUserName));
        // Empties the box first, as BOB's own record opens with his name already in it.
        clearText(w->txtUserName);
        typeText(w->txtUserName, QString::fromLatin1(c.typed));
        // Trying to leave is what triggers the check. A refusal keeps the focus in the name box,
        // so focusTo returns false.
        const bool accepted = focusTo(w->txtFullName);
        EXPECT_EQ(accepted, *c.message == 0);
        EXPECT_EQ(w->labInfo->text(), QString::fromLatin1(c.message));
        if (!accepted) {
            EXPECT_EQ(focused(), w->txtUserName);
        }
        click(w->cmdAbandon);
        EXPECT_FALSE(Forms::isLoaded<frmUserDetails>());
    }
    // The two rows are MANAGER and BOB. CAT passed the check on leaving the box but was abandoned,
    // so it must not be here.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Users")), 2) << "Abandon writes nothing";
}

TEST_F(UserDetailsTest, ANameTakenMeanwhileIsRefusedAtSaveAndByTheTable)
{
    frmUserDetails *w = openUser(0);
    typeText(w->txtUserName, QStringLiteral("DAN"));
    ASSERT_TRUE(focusTo(w->txtFullName));
    // Another workstation adds the name after the check on leaving.
    addUser(QStringLiteral("DAN"), QStringLiteral("D1"));
    // The check on leaving the box has already passed, so this refusal must come from a second
    // look at the table during the save.
    click(w->cmdSave);
    EXPECT_TRUE(Forms::isLoaded<frmUserDetails>()) << "what was typed is kept";
    EXPECT_EQ(w->labInfo->text(), QStringLiteral("Username already in use"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserName = 'DAN'")), 1);
    click(w->cmdAbandon);
    // Goes round the window to show that the table itself rejects a second DAN, here given in
    // small letters. That still holds when two workstations save at the same moment.
    EXPECT_THROW(addUser(QStringLiteral("dan"), QStringLiteral("D2")), platform::db::DbError);
}

TEST_F(UserDetailsTest, ManagerKeepsItsNameRightsAndRowButChangesItsDetailsWhileLoggedOn)
{
    // Marks MANAGER as logged on, a state in which the save of any other user is refused, as the
    // EVE test below shows. MANAGER has to be exempt, since only MANAGER can save users and is
    // logged on while doing so.
    common::DataConnection.execute(QStringLiteral("UPDATE Users SET Active = 1 WHERE UserName = ?"),
                                   {common::kManagerUser});
    const qint32 number = user(common::kManagerUser).integer(QStringLiteral("Number"));
    frmUserDetails *w = openUser(number);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("User Details"));
    EXPECT_TRUE(w->txtUserName->isReadOnly());
    EXPECT_FALSE(w->fraAccess->isEnabled());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_TRUE(w->cmdNew->isEnabled());
    // Even a name put in the box by other means does not rename it.
    w->txtUserName->setText(QStringLiteral("BOSS"));
    // Leaving the name box must not block the save either, although its text no longer matches the
    // record.
    ASSERT_TRUE(focusTo(w->txtFullName));
    clearText(w->txtFullName);
    typeText(w->txtFullName, QStringLiteral("The Boss"));
    ASSERT_TRUE(focusTo(w->txtPassword));
    typeText(w->txtPassword, QStringLiteral("BOSS2"));
    click(w->cmdSave);
    EXPECT_FALSE(Forms::isLoaded<frmUserDetails>());
    const platform::db::Recordset row = user(common::kManagerUser);
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.text(QStringLiteral("FullName")), QStringLiteral("The Boss"));
    EXPECT_TRUE(
        platform::crypto::verifyPassword(row.text(QStringLiteral("Password")), QStringLiteral("BOSS2")));
    // The save must ignore the text of the name box for MANAGER; looking for BOSS as well as
    // MANAGER also rules out an added second row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserName = 'BOSS'")), 0);
    for (const QString &column : datafiles::userRightColumns())
        EXPECT_TRUE(row.yesNo(column)) << column.toStdString();

    // Delete refuses MANAGER whatever the button says.
    common::DataConnection.execute(QStringLiteral("UPDATE Users SET Active = 0"));
    // Active was cleared first, so the refusal below can only come from the name and not from the
    // rule about logged-on users.
    w = openUser(number);
    // The button is disabled for MANAGER, so it is enabled by hand to reach the check behind it.
    w->cmdDelete->setEnabled(true);
    messages().answer(MsgResult::vbOK, QStringLiteral("The MANAGER user cannot be deleted."));
    click(w->cmdDelete);
    EXPECT_FALSE(Forms::isLoaded<frmUserDetails>());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserName = 'MANAGER'")), 1);
}

TEST_F(UserDetailsTest, ALoggedOnUserIsNeitherAmendedNorDeleted)
{
    // The third argument stores the user as logged on.
    const qint32 eve = addUser(QStringLiteral("EVE"), QStringLiteral("E1"), true);
    struct Case
    {
        // A pointer to member lets both buttons go through the same steps, each pass applying it
        // to a newly opened window.
        QPushButton *frmUserDetails::*button;
        const char *message;
    };
    const Case cases[] = {
        {&frmUserDetails::cmdSave, "You cannot amend a user who is currently logged on."},
        {&frmUserDetails::cmdDelete, "You cannot delete a user who is currently logged on."}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        frmUserDetails *w = openUser(eve);
        ASSERT_TRUE(focusTo(w->txtFullName));
        // An edit has to be pending, or an unchanged name afterwards would not prove that the save
        // was refused.
        typeText(w->txtFullName, QStringLiteral(" changed"));
        messages().answer(MsgResult::vbOK, QString::fromLatin1(c.message));
        click(w->*c.button);
        EXPECT_EQ(messages().last().title, QStringLiteral("Warning!"));
        EXPECT_EQ(messages().last().icon, MsgIcon::vbExclamation);
        EXPECT_FALSE(Forms::isLoaded<frmUserDetails>());
        const platform::db::Recordset row = user(QStringLiteral("EVE"));
        // Proves that the row survived Delete before its name is read.
        ASSERT_FALSE(row.eof());
        EXPECT_EQ(row.text(QStringLiteral("FullName")), QStringLiteral("EVE Full"));
    }
}

TEST_F(UserDetailsTest, OnlyManagerSavesOrDeletesUsers)
{
    const qint32 fay = addUser(QStringLiteral("FAY"), QStringLiteral("F1"));
    // Each pass sets MANAGER back first, since the one before left FAY as the current user and the
    // window is to be opened by MANAGER.
    for (QPushButton *frmUserDetails::*button : {&frmUserDetails::cmdSave, &frmUserDetails::cmdDelete}) {
        // Open when the session was MANAGER's, pressed after another user took it over.
        common::CurrentUser = common::kManagerUser;
        frmUserDetails *w = openUser(fay);
        // Changed while the window is open, so the right to write must be tested when the button
        // is pressed and not only on opening.
        common::CurrentUser = QStringLiteral("FAY");
        ASSERT_TRUE(focusTo(w->txtFullName));
        typeText(w->txtFullName, QStringLiteral(" changed"));
        messages().answer(MsgResult::vbOK, QStringLiteral("Only MANAGER can change users."));
        click(w->*button);
        EXPECT_FALSE(Forms::isLoaded<frmUserDetails>());
    }
    const platform::db::Recordset row = user(QStringLiteral("FAY"));
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.text(QStringLiteral("FullName")), QStringLiteral("FAY Full"));
}

TEST_F(UserDetailsTest, DeleteAsksAndNoKeepsTheUser)
{
    const qint32 gus = addUser(QStringLiteral("GUS"), QStringLiteral("G1"));
    // No comes first because Yes removes the row that both passes need.
    for (MsgResult answer : {MsgResult::vbNo, MsgResult::vbYes}) {
        frmUserDetails *w = openUser(gus);
        messages().answer(answer, QStringLiteral("Are you sure you want to delete this user?"));
        click(w->cmdDelete);
        EXPECT_EQ(messages().last().buttons, MsgButtons::vbYesNo);
        EXPECT_FALSE(Forms::isLoaded<frmUserDetails>());
        // eof() means that no such user was found, which must be so after Yes and not after No.
        EXPECT_EQ(user(QStringLiteral("GUS")).eof(), answer == MsgResult::vbYes);
    }
}

TEST_F(UserDetailsTest, FeeEarnerCodesAreCheckedOnLeavingTheBox)
{
    common::DataConnection.execute(
        QStringLiteral("INSERT INTO FeeEarners (Code, Description) VALUES ('JS', 'Jo Smith')"));
    const qint32 hal = addUser(QStringLiteral("HAL"), QStringLiteral("H1"));
    frmUserDetails *w = openUser(hal);
    // An empty code is allowed and has its own caption, unlike an unknown code, which clears the
    // caption and holds the focus.
    EXPECT_EQ(w->labFeeName->text(), QStringLiteral("No code specified"));
    ASSERT_TRUE(focusTo(w->txtFeeEarner));
    typeText(w->txtFeeEarner, QStringLiteral("ZZ"));
    EXPECT_FALSE(focusTo(w->txtFullName));
    EXPECT_EQ(focused(), w->txtFeeEarner);
    EXPECT_TRUE(w->labFeeName->text().isEmpty());
    clearText(w->txtFeeEarner);
    // Clearing the box is the way out after an unknown code: the focus can move again and the
    // caption returns.
    EXPECT_TRUE(focusTo(w->txtFullName));
    EXPECT_EQ(w->labFeeName->text(), QStringLiteral("No code specified"));
    click(w->cmdSave);
    EXPECT_EQ(user(QStringLiteral("HAL")).value(QStringLiteral("FECode")), QVariant(QString()))
        << "an empty code is stored as empty text";
}

TEST_F(UserDetailsTest, TheUsersGridOpensAUserAndShowsTheSavedChangesOnReturn)
{
    // Added in reverse order, so that ABE in the first row shows that the grid sorts by name.
    // MANAGER makes the third row.
    addUser(QStringLiteral("ZED"), QStringLiteral("Z1"), true);
    addUser(QStringLiteral("ABE"), QStringLiteral("A1"));
    frmUsers *grid = openChild<frmUsers>();
    QAbstractItemModel *model = grid->dgdUsers->model();
    ASSERT_EQ(model->rowCount(), 3);
    // Asks the grid for its model on each call instead of keeping the pointer taken above, so
    // cells read after the save come from whatever model the grid then has.
    const auto cell = [&](int r, int c) { return grid->dgdUsers->model()->index(r, c).data().toString(); };
    EXPECT_EQ(cell(0, 0), QStringLiteral("ABE"));
    EXPECT_EQ(cell(2, 0), QStringLiteral("ZED"));
    EXPECT_EQ(cell(2, 2), QStringLiteral("Yes"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("No"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Logged On"));
    grid->dgdUsers->setCurrentIndex(model->index(0, 0));
    pressKey(grid->dgdUsers, Qt::Key_Return);
    auto *w = Forms::find<frmUserDetails>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtUserName->text(), QStringLiteral("ABE"));
    // New turns the open window into one for a new user, so w stays in use, and it resets the
    // shared number to 0.
    click(w->cmdNew);
    EXPECT_EQ(common::SelectedUserNumber, 0);
    typeText(w->txtUserName, QStringLiteral("MOE"));
    click(w->cmdSave);
    EXPECT_FALSE(Forms::isLoaded<frmUserDetails>());
    // The grid may refresh only once events are processed after the window closes, so the test
    // waits up to two seconds for the fourth row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->dgdUsers->model()->rowCount() == 4; }, 2000));
    // The order is now ABE, MANAGER, MOE, ZED, which puts the new user in the third row.
    EXPECT_EQ(cell(2, 0), QStringLiteral("MOE"));
    grid->unload();
}

TEST_F(UserDetailsTest, TheUserPickerOpensAtTheTypedNameAndWritesTheChosenOne)
{
    addUser(QStringLiteral("ABE"), QStringLiteral("A1"));
    addUser(QStringLiteral("OTTO"), QStringLiteral("O1"));
    const platform::db::Recordset rows =
        common::DataConnection.query(QStringLiteral("SELECT UserName,FullName FROM Users ORDER BY UserName"));
    struct Case
    {
        const char *box;
        int row;
    };
    // With the rows ABE, MANAGER and OTTO, the start is the first name not before the typed text.
    // M gives MANAGER; N' matches no name and falls on OTTO; ZZ lies past the end and goes back to
    // row 0, as does empty text. The apostrophe shows that a quote in the box does no harm to the
    // search.
    const Case cases[] = {{"", 0}, {"M", 1}, {"N'", 2}, {"ZZ", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(frmUserList::startRow(rows, QString::fromLatin1(c.box)), c.row) << c.box;

    QLineEdit box;
    box.setText(QStringLiteral("N"));
    box.show();
    // open() does not return until the picker closes, so the key presses are queued beforehand and
    // run from the picker's own event loop.
    QTimer::singleShot(0, [] {
        auto *list = Forms::find<frmUserList>();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->currentRow(), 2);
        // A letter jumps to the first name beginning with it, here from OTTO back to ABE.
        pressKey(list->dgdGridList, Qt::Key_A);
        EXPECT_EQ(list->currentRow(), 0);
        pressKey(list->dgdGridList, Qt::Key_Return);
    });
    // Return has already been pressed by the queued steps when this comes back, so the box can be
    // checked at once.
    frmUserList::open(&box);
    EXPECT_EQ(box.text(), QStringLiteral("ABE"));
    EXPECT_FALSE(Forms::isLoaded<frmUserList>());
}

} // namespace
