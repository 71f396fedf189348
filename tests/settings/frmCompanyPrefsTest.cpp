// The practice preferences: what it loads, the corrections and refusals of its boxes, the time-stamp
// question, and what the save writes to the four rows and the settings in memory.
#include "../common/DataConnectionFixture.h"

#include "common/MultiUserGuards.h"
#include "datafiles/InitialData.h"
#include "platform/runtime/Conversions.h"
#include "settings/windows/frmCompanyPrefs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <memory>

using namespace common;
using namespace testsupport;
using settings::frmCompanyPrefs;

namespace {

// SetUp stores kOpenedStamp as the practice's stamp and the save test expects kSavedStamp
// afterwards. That comparison is exact to the second, so the save test depends on the moment the
// window takes as now.
const QString kOpenedStamp = QStringLiteral("2026-06-01 09:00:00");
const QString kSavedStamp = QStringLiteral("2026-06-15 10:00:00");
// The tail of the warning. The tests put "Account " and the code in front, as in "Account 7660 is
// closed or is not a valid office bank account."
const QString kOfficeBankWarning = QStringLiteral(" is closed or is not a valid office bank account.");

// Gives each test a freshly seeded practice and a logged-on MANAGER. A test hands its steps to
// run(), which opens the window and carries them out inside it. It then reads the rows back
// through table() and managerProcess() once the window has gone.
class CompanyPrefsTest : public DataConnectionFixture
{
protected:
    // The base SetUp comes first because every statement after it needs DataConnection. The seeded
    // values are mostly unlike one another, so a box loaded from the wrong column shows up in the
    // opening test.
    void SetUp() override
    {
        DataConnectionFixture::SetUp();
        datafiles::Init_System_Settings(DataConnection);
        // Rate is bound as the float 1.5f, which a float holds exactly, so the save test can
        // compare it with EXPECT_EQ. Period 3 and month 4 differ so that the two cannot be mixed
        // up.
        DataConnection.execute(
            QStringLiteral("UPDATE SystemSettings SET Rate = ?, CurrentPeriod = 3, CurrentMonth = 4, "
                           "OBalDate = '2026-01-01'"),
            {1.5f});
        DataConnection.execute(QStringLiteral("INSERT INTO CompanyDetails (CompanyName, Address1, TimeStamp) "
                                              "VALUES ('Smith & Co', '1 High Street', ?)"),
                               {kOpenedStamp});
        DataConnection.execute(QStringLiteral("UPDATE Counters SET InvoiceNumber = 41"));
        // Code 2 has a row in the rates below and code 9 has none, so one opening shows both a
        // found rate and "Error".
        DataConnection.execute(
            QStringLiteral("UPDATE Settings1 SET CostsVat = 2, SupplierVat = 9, DefaultOffice = '7650'"));
        // Emptied first so that codes 1 to 3 are the only ones with a rate. A leftover row for
        // code 9 would spoil the "Error" case.
        DataConnection.execute(QStringLiteral("DELETE FROM Vat_Rates"));
        DataConnection.execute(QStringLiteral("INSERT INTO Vat_Rates (Code, Details, Rate) VALUES "
                                              "(1, 'Exempt', 0), (2, 'Standard', 0.175), (3, 'New', 0.2)"));
        // One account for each outcome of the office bank check: 7650 is open, 7660 is closed,
        // 7500 is open but outside the office banks, and 7670 has no Status, which counts as open.
        DataConnection.execute(QStringLiteral("INSERT INTO Nominal (Code, Description, Status) VALUES "
                                              "('7650', 'Office', 'O'), ('7660', 'Old office', 'C'), "
                                              "('7500', 'Control', 'O'), ('7670', 'Second office', NULL)"));
        // The window opens for MANAGER alone, so without this user and the two login globals run()
        // would never reach its steps.
        insertUser(kManagerUser, true);
        CurrentUser = kManagerUser;
        LoginOk = true;
    }
    // Queues the steps under the window's name and then opens it. The order matters because exec()
    // does not return until the window has closed, so the steps must already be waiting. For the
    // same reason each set of steps has to end by closing the window, through Save, Abandon or
    // close(). The cast is unchecked and relies on the queued name matching the form.
    void run(std::function<void(frmCompanyPrefs &)> operate)
    {
        modals().next(QStringLiteral("frmCompanyPrefs"),
                      [operate](Form &f) { operate(static_cast<frmCompanyPrefs &>(f)); });
        platform::ui::Forms::instance<frmCompanyPrefs>()->exec();
    }
    // Queries afresh at each call, so it shows what is in the database and not what the window
    // holds. The name goes in through arg() because a table name cannot be a bound parameter. With
    // no WHERE or ORDER BY, a caller that reads without moving on sees just the first row
    // returned.
    platform::db::Recordset table(const QString &name)
    {
        return DataConnection.query(QStringLiteral("SELECT * FROM %1").arg(name));
    }
    // The process code of MANAGER's user row: 3 while the preferences are open, 0 once they have
    // closed or if they never opened.
    int managerProcess()
    {
        return DataConnection.scalar(QStringLiteral("SELECT Process FROM Users WHERE UserName = 'MANAGER'"))
            .toInt();
    }
    // Replaces the contents by way of the keyboard, so the box's own key filtering applies, unlike
    // setText() or insert(). An empty text just leaves the box cleared and focused. A failed
    // ASSERT_TRUE returns from this helper only, and the calling test carries on.
    static void typeInto(QLineEdit *box, const QString &text)
    {
        ASSERT_TRUE(focusTo(box));
        clearText(box);
        typeText(box, text);
    }
};

TEST_F(CompanyPrefsTest, OpensOnTheDetailsWithEverySettingAndKeepsOtherLoginsOutWhileOpen)
{
    run([this](frmCompanyPrefs &w) {
        // Checked from inside the window, since the code goes back to 0 when it closes.
        EXPECT_EQ(managerProcess(), 3);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Practice Preferences"));
        EXPECT_EQ(w.SSTab1->currentIndex(), 0);
        // The frames follow the tab: those of the hidden tab are disabled, so the keyboard cannot
        // reach boxes that are out of sight. Line by line, the checks below see this switch over
        // when tab 1 is chosen.
        EXPECT_TRUE(w.Frame1->isEnabled());
        EXPECT_FALSE(w.Frame3->isEnabled());
        EXPECT_EQ(w.txtName->text(), QStringLiteral("Smith & Co"));
        EXPECT_EQ(w.txtAddress1->text(), QStringLiteral("1 High Street"));
        w.grab().save(tempFile(QStringLiteral("frmCompanyPrefs_details.png")));
        w.SSTab1->setCurrentIndex(1);
        EXPECT_FALSE(w.Frame1->isEnabled());
        EXPECT_TRUE(w.Frame3->isEnabled());
        EXPECT_TRUE(w.Frame2->isEnabled());
        // Index 1 stands for VatType "C" and index 0 for "I", as the save and overwrite tests
        // confirm from the stored row.
        EXPECT_TRUE(w.optInvoiceCash[1]->isChecked());
        EXPECT_EQ(w.labIssueCosts->text(), QStringLiteral("Issue Costs"));
        EXPECT_EQ(w.txtIssueCostVat->text(), QStringLiteral("2"));
        // Code 2 is looked up in Vat_Rates, and its 0.175 is shown as a percentage with two
        // decimals.
        EXPECT_EQ(w.labIssueCostVat->text(), QStringLiteral("17.50%"));
        EXPECT_EQ(w.txtSupplierVat->text(), QStringLiteral("9"));
        EXPECT_EQ(w.labSupplierVat->text(), QStringLiteral("Error")) << "code 9 has no row";
        // SetUp's own updates do not touch the limit, the time unit or the currency, so these are
        // the values of a newly initialised SystemSettings row.
        EXPECT_EQ(w.txtS239Limit->text(), QStringLiteral("3000.00"));
        EXPECT_EQ(w.txtInvoiceNumber->text(), QStringLiteral("41"));
        EXPECT_EQ(w.txtTimeUnit->text(), QStringLiteral("15"));
        EXPECT_EQ(w.cboCurrency->currentText(), QStringLiteral("Euros"));
        EXPECT_TRUE(w.cboCurrency->isEnabled()) << "nothing numbered yet";
        EXPECT_EQ(w.labRate->text(), QStringLiteral("1.500000"));
        EXPECT_EQ(w.labPeriod->text(), QStringLiteral("3"));
        // CurrentMonth counts from 1 while the list counts from 0, so the stored 4 is the entry at
        // index 3.
        EXPECT_EQ(w.cboMonth->currentText(), QStringLiteral("April"));
        EXPECT_EQ(w.txtOBDate->text(), QStringLiteral("01/01/2026"));
        EXPECT_TRUE(w.chkMonthCheck->isChecked());
        EXPECT_EQ(w.txtOfficeBank->text(), QStringLiteral("7650"));
        w.grab().save(tempFile(QStringLiteral("frmCompanyPrefs_settings.png")));
        click(w.cmdAbandon);
    });
    EXPECT_EQ(managerProcess(), 0) << "Abandon lets logins in again";
    // The old stamp still being there shows that Abandon wrote nothing to the practice row, as a
    // save replaces the stamp.
    EXPECT_EQ(table(QStringLiteral("CompanyDetails")).text(QStringLiteral("TimeStamp")), kOpenedStamp);
}

TEST_F(CompanyPrefsTest, TheBaseCurrencyIsFixedOnceATransactionIsNumbered)
{
    // TransNumber holds the next number to give out. At 1 nothing has been numbered and the
    // currency can still be chosen; at 2 one transaction exists and the list is locked.
    for (int number : {1, 2}) {
        SCOPED_TRACE(number);
        DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET TransNumber = ?"), {number});
        run([number](frmCompanyPrefs &w) {
            EXPECT_EQ(w.cboCurrency->isEnabled(), number == 1);
            w.close();
        });
    }
}

TEST_F(CompanyPrefsTest, SaveWritesTheFourRowsAndTheSettingsInMemory)
{
    // A second row, starting from 7 instead of 41, to show that the save sets the invoice number
    // in both and not just in the first.
    DataConnection.execute(QStringLiteral("INSERT INTO Counters (InvoiceNumber, BankRecLink) VALUES (7, 1)"));
    run([](frmCompanyPrefs &w) {
        // The spaces at both ends are there to be trimmed: the row and PracticeName must both come
        // out as "Smith & Jones".
        typeInto(w.txtName, QStringLiteral(" Smith & Jones "));
        typeInto(w.txtEmail, QStringLiteral("a@b.c"));
        w.SSTab1->setCurrentIndex(1);
        click(w.chkChequePrint);
        click(w.chkCreateInvoice);
        // This box starts ticked, so the click clears it, while the two clicks above turn their
        // settings on. The save is thus tried in both directions.
        click(w.chkMonthCheck);
        // List positions count from 0 and the stored values from 1: index 0 is saved as Currency
        // 1, and index 4 below as month 5, May.
        w.cboCurrency->setCurrentIndex(0);
        w.cboMonth->setCurrentIndex(4);
        typeInto(w.txtS239Limit, QStringLiteral("2500.5"));
        typeInto(w.txtTimeUnit, QStringLiteral("6"));
        typeInto(w.txtInvoiceNumber, QStringLiteral("100"));
        typeInto(w.txtIssueCostVat, QStringLiteral("3"));
        typeInto(w.txtSupplierVat, QStringLiteral("2"));
        // Six digits without separators are read as day, month and two-digit year, giving 1 April
        // 2020. The row keeps it as 2020-04-01 and OBalDateText as 01/04/2020.
        typeInto(w.txtOBDate, QStringLiteral("010420"));
        typeInto(w.txtOfficeBank, QStringLiteral("7670"));
        click(w.cmdSave);
    });
    auto company = table(QStringLiteral("CompanyDetails"));
    EXPECT_EQ(company.text(QStringLiteral("CompanyName")), QStringLiteral("Smith & Jones"));
    EXPECT_EQ(company.text(QStringLiteral("Email")), QStringLiteral("a@b.c"));
    EXPECT_EQ(company.text(QStringLiteral("TimeStamp")), kSavedStamp);
    auto system = table(QStringLiteral("SystemSettings"));
    EXPECT_TRUE(system.yesNo(QStringLiteral("ChequePrinting")));
    EXPECT_EQ(system.text(QStringLiteral("VatType")), QStringLiteral("C"));
    EXPECT_EQ(system.integer(QStringLiteral("Currency")), 1);
    EXPECT_EQ(system.integer(QStringLiteral("CurrentMonth")), 5);
    // Compared as currency values and not as floating point, so the 2500.5 typed must match
    // exactly.
    EXPECT_EQ(system.currency(QStringLiteral("S239Limit")),
              platform::runtime::CCur(QStringLiteral("2500.5")));
    EXPECT_EQ(system.integer(QStringLiteral("TimeUnit")), 6);
    EXPECT_EQ(system.text(QStringLiteral("OBalDate")), QStringLiteral("2020-04-01"));
    // The next transaction number, the period and the rate cannot be edited in these steps. They
    // share a row with values that can, so they must come through the save unchanged.
    EXPECT_EQ(system.integer(QStringLiteral("TransNumber")), 1);
    EXPECT_EQ(system.integer(QStringLiteral("CurrentPeriod")), 3);
    EXPECT_EQ(system.single(QStringLiteral("Rate")), 1.5f);
    auto counters = table(QStringLiteral("Counters"));
    for (; !counters.eof(); counters.moveNext())
        EXPECT_EQ(counters.integer(QStringLiteral("InvoiceNumber")), 100) << "every row";
    auto settings1 = table(QStringLiteral("Settings1"));
    EXPECT_FALSE(settings1.yesNo(QStringLiteral("CheckMonth")));
    EXPECT_EQ(settings1.integer(QStringLiteral("CostsVat")), 3);
    EXPECT_EQ(settings1.integer(QStringLiteral("SupplierVat")), 2);
    EXPECT_EQ(settings1.text(QStringLiteral("DefaultOffice")), QStringLiteral("7670"));
    EXPECT_EQ(settings1.value(QStringLiteral("DefaultClient")), QVariant(QString()));
    EXPECT_TRUE(settings1.yesNo(QStringLiteral("CreateInvoice")));

    // From here on the globals are checked. The save has to refresh them together with the rows,
    // or the rest of the program would go on using the old name, month and VAT basis until they
    // were loaded again.
    EXPECT_EQ(PracticeName, QStringLiteral("Smith & Jones"));
    EXPECT_EQ(SystemMonth, 5);
    EXPECT_EQ(SystemVatType, QStringLiteral("C"));
    EXPECT_EQ(BaseCurrency, 1);
    EXPECT_TRUE(ChequePrintingOn);
    EXPECT_FALSE(CheckMonthFlag);
    EXPECT_EQ(OpeningBalanceDate, QDate(2020, 4, 1));
    EXPECT_EQ(OBalDateText, QStringLiteral("01/04/2020"));
    // Set here so that the caption is predictable. The period, month and name in it come from the
    // settings just saved, which is why it reads May and not April.
    VersionText = QStringLiteral("v1.0.0");
    EXPECT_EQ(frmCompanyPrefs::mainCaption(),
              QStringLiteral("Tolvane Law. (v1.0.0)       Accounting Period: 3   May.      Smith & Jones"));
}

TEST_F(CompanyPrefsTest, AnEmptyOpeningBalanceDateSavesNoDate)
{
    // Starts from a valid date so that the invalid one expected afterwards can only come from the
    // save clearing it.
    OpeningBalanceDate = QDate(2026, 1, 1);
    run([](frmCompanyPrefs &w) {
        w.SSTab1->setCurrentIndex(1);
        typeInto(w.txtOBDate, QString());
        click(w.cmdSave);
    });
    EXPECT_TRUE(table(QStringLiteral("SystemSettings")).isNull(QStringLiteral("OBalDate")));
    EXPECT_FALSE(OpeningBalanceDate.isValid());
    EXPECT_TRUE(OBalDateText.isEmpty());
}

TEST_F(CompanyPrefsTest, NumberBoxesAreCorrectedWhenLeft)
{
    // Each box has its own lowest value for an empty entry: 0 for the invoice number, 1 for the
    // time unit and the VAT code, 0.00 for the limit. Leading zeros are dropped, and 2147483647 is
    // the largest invoice number that passes.
    const struct
    {
        const char *box;
        QString typed;
        QString shown;
    } cases[] = {
        {"txtInvoiceNumber", QString(), QStringLiteral("0")},
        {"txtInvoiceNumber", QStringLiteral("007"), QStringLiteral("7")},
        {"txtInvoiceNumber", QStringLiteral("2147483647"), QStringLiteral("2147483647")},
        {"txtTimeUnit", QStringLiteral("0"), QStringLiteral("1")},
        {"txtTimeUnit", QString(), QStringLiteral("1")},
        {"txtTimeUnit", QStringLiteral("06"), QStringLiteral("6")},
        {"txtS239Limit", QString(), QStringLiteral("0.00")},
        {"txtS239Limit", QStringLiteral("12.5"), QStringLiteral("12.50")},
        {"txtIssueCostVat", QString(), QStringLiteral("1")},
        {"txtIssueCostVat", QStringLiteral("03"), QStringLiteral("3")},
    };
    run([&cases](frmCompanyPrefs &w) {
        w.SSTab1->setCurrentIndex(1);
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.box) + " " + c.typed.toStdString());
            // Found by object name so that one table can drive several boxes. The names in the
            // table must equal the object names, or findChild returns null.
            auto *box = w.findChild<QLineEdit *>(QString::fromLatin1(c.box));
            typeInto(box, c.typed);
            // The correction happens on leaving the box, so the focus has to move before the text
            // is read.
            ASSERT_TRUE(focusTo(w.chkChequePrint));
            EXPECT_EQ(box->text(), c.shown);
        }
        // The last case left code 3 in the box, so the label must have followed it to the rate
        // 0.2.
        EXPECT_EQ(w.labIssueCostVat->text(), QStringLiteral("20.00%"));
        ASSERT_TRUE(focusTo(w.txtTimeUnit));
        EXPECT_EQ(w.txtTimeUnit->selectedText(), w.txtTimeUnit->text()) << "selected on entry";
        w.close();
    });
}

// The time unit, the next invoice number and the Section 239 limit as the user leaves them: typed by keys (a
// point or a sign never gets in), or pasted (then anything up to the box's length does), and saved either
// after leaving the box or by Enter straight from it. What is saved is what the box shows once left.
TEST_F(CompanyPrefsTest, TheTimeUnitAndInvoiceNumberAreSavedAsCorrected)
{
    enum class Entry { Typed, Pasted };
    enum class Save { AfterLeaving, EnterInTheBox };
    // Where typing and pasting part: "12.5" typed into the invoice number loses its point and
    // becomes 125, while pasted it is read as a number and rounded to 13, and "12.4" to 12. Text
    // that is no number counts as 0, which the time unit then raises to 1, as it does for -5. The
    // time unit holds two characters, so "123" stops at 12.
    const struct
    {
        const char *box;
        Entry entry;
        QString text;
        QString shown; // after leaving
        qint64 saved;  // the limit in ten-thousandths
    } cases[] = {
        {"txtTimeUnit", Entry::Typed, QStringLiteral("0"), QStringLiteral("1"), 1},
        {"txtTimeUnit", Entry::Typed, QStringLiteral("00"), QStringLiteral("1"), 1},
        {"txtTimeUnit", Entry::Typed, QString(), QStringLiteral("1"), 1},
        {"txtTimeUnit", Entry::Typed, QStringLiteral("2.5"), QStringLiteral("25"), 25},
        {"txtTimeUnit", Entry::Typed, QStringLiteral("99"), QStringLiteral("99"), 99},
        {"txtTimeUnit", Entry::Typed, QStringLiteral("123"), QStringLiteral("12"), 12},
        {"txtTimeUnit", Entry::Pasted, QStringLiteral(".5"), QStringLiteral("1"), 1},
        {"txtTimeUnit", Entry::Pasted, QStringLiteral(".4"), QStringLiteral("1"), 1},
        {"txtTimeUnit", Entry::Pasted, QStringLiteral("-5"), QStringLiteral("1"), 1},
        {"txtTimeUnit", Entry::Pasted, QStringLiteral("7."), QStringLiteral("7"), 7},
        {"txtTimeUnit", Entry::Pasted, QStringLiteral("ab"), QStringLiteral("1"), 1},
        {"txtInvoiceNumber", Entry::Typed, QString(), QStringLiteral("0"), 0},
        {"txtInvoiceNumber", Entry::Typed, QStringLiteral("0042"), QStringLiteral("42"), 42},
        {"txtInvoiceNumber", Entry::Typed, QStringLiteral("12.5"), QStringLiteral("125"), 125},
        {"txtInvoiceNumber", Entry::Pasted, QStringLiteral("-3"), QStringLiteral("0"), 0},
        {"txtInvoiceNumber", Entry::Pasted, QStringLiteral("12.5"), QStringLiteral("13"), 13},
        {"txtInvoiceNumber", Entry::Pasted, QStringLiteral("12.4"), QStringLiteral("12"), 12},
        {"txtInvoiceNumber", Entry::Pasted, QStringLiteral("x1"), QStringLiteral("0"), 0},
        {"txtS239Limit", Entry::Typed, QStringLiteral("12.555"), QStringLiteral("12.56"), 125600},
        {"txtS239Limit", Entry::Typed, QString(), QStringLiteral("0.00"), 0},
        {"txtS239Limit", Entry::Pasted, QStringLiteral("1x"), QStringLiteral("0.00"), 0},
    };
    // The 21 cases run once for each way of saving. Both ways must store the same value, so Enter
    // must not get round the correction made on leaving.
    for (const Save save : {Save::AfterLeaving, Save::EnterInTheBox}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.box) + " '" + c.text.toStdString() + "'" +
                         (c.entry == Entry::Pasted ? " pasted" : " typed") +
                         (save == Save::EnterInTheBox ? ", Enter" : ", left"));
            // Put back before each case, so a save that did nothing is caught: 15, 41 and 3000 are
            // not the expected result of any case.
            DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET TimeUnit = 15"));
            DataConnection.execute(QStringLiteral("UPDATE Counters SET InvoiceNumber = 41"));
            DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET S239Limit = 3000"));
            run([&c, save](frmCompanyPrefs &w) {
                w.SSTab1->setCurrentIndex(1);
                auto *box = w.findChild<QLineEdit *>(QString::fromLatin1(c.box));
                // Focuses and clears the box, leaving the caret in it for either kind of entry.
                typeInto(box, QString());
                if (c.entry == Entry::Pasted)
                    box->insert(c.text); // what a paste does
                else
                    typeText(box, c.text);
                // What the box shows can be checked only on this path. With Enter the window saves
                // and closes straight from the box, so the stored value is the only evidence.
                if (save == Save::AfterLeaving) {
                    ASSERT_TRUE(focusTo(w.chkChequePrint));
                    EXPECT_EQ(box->text(), c.shown);
                    click(w.cmdSave);
                } else {
                    testsupport::pressEnter();
                }
                // A refused save leaves the window open. It is closed here so that exec() returns
                // and the remaining cases still run.
                if (w.isVisible()) {
                    ADD_FAILURE() << "not saved";
                    w.close();
                }
            });
            // qstrcmp compares the characters, where == would compare the pointers. The limit is
            // read raw, in ten-thousandths, so 12.555 rounded to 12.56 is expected as 125600.
            if (qstrcmp(c.box, "txtTimeUnit") == 0)
                EXPECT_EQ(table(QStringLiteral("SystemSettings")).integer(QStringLiteral("TimeUnit")),
                          c.saved);
            else if (qstrcmp(c.box, "txtS239Limit") == 0)
                EXPECT_EQ(table(QStringLiteral("SystemSettings")).currency(QStringLiteral("S239Limit")).raw(),
                          c.saved);
            else
                EXPECT_EQ(table(QStringLiteral("Counters")).integer(QStringLiteral("InvoiceNumber")),
                          c.saved);
        }
    }
}

TEST_F(CompanyPrefsTest, AnInvoiceNumberBeyondTheCounterIsRefused)
{
    run([this](frmCompanyPrefs &w) {
        w.SSTab1->setCurrentIndex(1);
        // One more than a signed 32-bit integer can hold. The box has room for the ten digits, so
        // the limit is enforced on leaving and not while typing.
        typeInto(w.txtInvoiceNumber, QStringLiteral("2147483648"));
        // The answer is queued before the focus moves, because the message comes up during the
        // move itself.
        messages().answer(MsgResult::vbOK,
                          QStringLiteral("The invoice number cannot be more than 2147483647."));
        EXPECT_FALSE(focusTo(w.chkChequePrint));
        EXPECT_EQ(focused(), w.txtInvoiceNumber);
        EXPECT_EQ(w.txtInvoiceNumber->text(), QStringLiteral("2147483648")) << "what was typed stays";
        w.close();
    });
    EXPECT_EQ(table(QStringLiteral("Counters")).integer(QStringLiteral("InvoiceNumber")), 41);
}

TEST_F(CompanyPrefsTest, AVatCodeOutsideOneToFifteenKeepsTheFocusWithoutAWord)
{
    run([](frmCompanyPrefs &w) {
        w.SSTab1->setCurrentIndex(1);
        // The values just below and just above the range, and the largest that two digits can
        // give. No answers are queued because the refusal shows no message.
        for (const QString &typed : {QStringLiteral("0"), QStringLiteral("16"), QStringLiteral("99")}) {
            SCOPED_TRACE(typed.toStdString());
            typeInto(w.txtSupplierVat, typed);
            EXPECT_FALSE(focusTo(w.txtS239Limit));
            EXPECT_EQ(focused(), w.txtSupplierVat);
        }
        // The box still holds 99 and will not give up the focus, so the click on Save does not get
        // as far as saving.
        click(w.cmdSave);
        EXPECT_TRUE(w.isVisible()) << "Save waits for the box";
        // A valid code releases the focus, and the label then shows the rate of code 3.
        typeInto(w.txtSupplierVat, QStringLiteral("3"));
        ASSERT_TRUE(focusTo(w.txtS239Limit));
        EXPECT_EQ(w.labSupplierVat->text(), QStringLiteral("20.00%"));
        w.close();
    });
}

TEST_F(CompanyPrefsTest, TheOfficeBankMustBeAnOpenOfficeBankOrEmpty)
{
    const struct
    {
        QString typed;
        bool accepted;
        int warnings; // at the fourth digit, and again on leaving
    } cases[] = {
        {QStringLiteral("7660"), false, 2}, // closed
        {QStringLiteral("7500"), false, 2}, // below the office banks
        {QStringLiteral("7699"), false, 2}, // no such account
        {QStringLiteral("76"), false, 0},   // too short: no message
        {QStringLiteral("7670"), true, 0},  // a Status left empty counts as open
        {QString(), true, 0},
    };
    run([this, &cases](frmCompanyPrefs &w) {
        w.SSTab1->setCurrentIndex(1);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            // After a refused code the focus is still in this box, so the next case can start from
            // here either way.
            ASSERT_TRUE(focusTo(w.txtOfficeBank));
            clearText(w.txtOfficeBank);
            // One answer for each warning expected. Together with verifyAllUsed() below, this
            // shows that the code warned as often as the table says; where it says 0, nothing is
            // queued.
            for (int n = 0; n < c.warnings; ++n)
                messages().answer(MsgResult::vbOK, QStringLiteral("Account ") + c.typed + kOfficeBankWarning);
            typeText(w.txtOfficeBank, c.typed);
            // Whether the focus gets away is the test of acceptance: a refused code holds it in
            // the box.
            EXPECT_EQ(focusTo(w.txtS239Limit), c.accepted);
            messages().verifyAllUsed();
        }
        // The cases after 7699 raise no message, so the last one recorded is still an office bank
        // warning.
        EXPECT_EQ(messages().last().title, QStringLiteral("Warning !!!"));
        EXPECT_EQ(messages().last().icon, MsgIcon::vbInformation);
        // The final case left the box empty, which is accepted, so the save goes through and
        // replaces the stored 7650.
        click(w.cmdSave);
    });
    EXPECT_EQ(table(QStringLiteral("Settings1")).value(QStringLiteral("DefaultOffice")), QVariant(QString()));
}

TEST_F(CompanyPrefsTest, AStoredOfficeBankSinceClosedIsReportedAtOpening)
{
    DataConnection.execute(QStringLiteral("UPDATE Nominal SET Status = 'C' WHERE Code = '7650'"));
    // Queued before run(), as the warning comes while the window is loading, before any of the
    // steps. It does not stop the opening: the steps still run and close the window.
    messages().answer(MsgResult::vbOK, QStringLiteral("Account 7650") + kOfficeBankWarning);
    run([](frmCompanyPrefs &w) { w.close(); });
}

TEST_F(CompanyPrefsTest, ChangingTheVatBasisWarnsOnlyAwayFromTheOneInForce)
{
    // The basis is set both in memory and in the row, so that the one in force and the one shown
    // on opening agree on "I".
    SystemVatType = QStringLiteral("I");
    DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET VatType = 'I'"));
    run([this](frmCompanyPrefs &w) {
        w.SSTab1->setCurrentIndex(1);
        EXPECT_TRUE(w.optInvoiceCash[0]->isChecked());
        messages().answer(MsgResult::vbOK,
                          QStringLiteral("Be aware that changing your VAT accounting system"));
        click(w.optInvoiceCash[1]);
        EXPECT_EQ(messages().last().title, QStringLiteral("VAT accounting system"));
        EXPECT_EQ(messages().last().icon, MsgIcon::vbInformation);
        // Going back to the basis in force must stay silent. The count of one message below covers
        // both clicks.
        click(w.optInvoiceCash[0]);
        messages().verifyAllUsed();
        EXPECT_EQ(messages().messages().size(), 1);
        w.close();
    });
}

TEST_F(CompanyPrefsTest, AnEmptyNameIsRefusedOnTheDetailsTab)
{
    run([](frmCompanyPrefs &w) {
        w.SSTab1->setCurrentIndex(1);
        // Set directly because the details frame is disabled while the other tab is showing, so it
        // cannot be typed into. Spaces alone count as no name.
        w.txtName->setText(QStringLiteral("  "));
        click(w.cmdSave);
        EXPECT_TRUE(w.isVisible());
        // The refusal brings the details tab to the front, and with it the frame, so the user can
        // get at the name. The reason appears in a label and not in a message box.
        EXPECT_EQ(w.SSTab1->currentIndex(), 0);
        EXPECT_TRUE(w.Frame1->isEnabled());
        EXPECT_EQ(w.labInfo->text(), QStringLiteral("You must enter a Practice name"));
        w.close();
    });
    EXPECT_EQ(table(QStringLiteral("CompanyDetails")).text(QStringLiteral("CompanyName")),
              QStringLiteral("Smith & Co"));
}

TEST_F(CompanyPrefsTest, AStampChangedElsewhereAsksBeforeOverwritingEvenWhenOneSideIsEmpty)
{
    // A stamp that appears where there was none, or disappears, counts as a change just as a
    // different stamp does. The last two cases differ only in the answer.
    const struct
    {
        QVariant atOpening;
        QVariant meanwhile;
        MsgResult answer;
    } cases[] = {
        {kOpenedStamp, QStringLiteral("2026-06-10 12:00:00"), MsgResult::vbNo},
        {QVariant(), QStringLiteral("2026-06-10 12:00:00"), MsgResult::vbNo},
        {kOpenedStamp, QVariant(), MsgResult::vbNo},
        {kOpenedStamp, QVariant(), MsgResult::vbYes},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.atOpening.toString().toStdString() + " / " + c.meanwhile.toString().toStdString());
        // Each round leaves its own name, stamp and perhaps VAT basis behind, so the starting
        // state is written again before the window reads it.
        DataConnection.execute(
            QStringLiteral("UPDATE CompanyDetails SET CompanyName = 'Smith & Co', TimeStamp = ?"),
            {c.atOpening});
        DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET VatType = 'C'"));
        messages().answer(c.answer,
                          QStringLiteral("This record has been update by another user.  Do you want to "
                                         "overwrite there changes."));
        run([&c](frmCompanyPrefs &w) {
            // Done inside the steps, when the window has already read its stamp, to act as another
            // user saving in the meantime.
            DataConnection.execute(
                QStringLiteral("UPDATE CompanyDetails SET CompanyName = 'Other', TimeStamp = ?"),
                {c.meanwhile});
            typeInto(w.txtName, QStringLiteral("Mine"));
            w.SSTab1->setCurrentIndex(1);
            // Changes a value kept in a second table, so that the checks below can tell whether No
            // held back the whole save or just the practice row.
            click(w.optInvoiceCash[0]);
            click(w.cmdSave);
        });
        messages().verifyAllUsed();
        EXPECT_EQ(messages().last().title, QStringLiteral("Warning!"));
        EXPECT_FALSE(platform::ui::Forms::isLoaded<frmCompanyPrefs>()) << "closed on either answer";
        // Yes writes this window's name and VAT basis over the other user's. No drops both,
        // leaving "Other" and "C".
        const bool saved = c.answer == MsgResult::vbYes;
        EXPECT_EQ(table(QStringLiteral("CompanyDetails")).text(QStringLiteral("CompanyName")),
                  saved ? QStringLiteral("Mine") : QStringLiteral("Other"));
        EXPECT_EQ(table(QStringLiteral("SystemSettings")).text(QStringLiteral("VatType")),
                  saved ? QStringLiteral("I") : QStringLiteral("C"));
        EXPECT_EQ(managerProcess(), 0);
    }
}

// However the window is opened, it opens for MANAGER alone and leaves the process code as it was.
TEST_F(CompanyPrefsTest, OpensForTheLoggedOnManagerAlone)
{
    // The test owns the form itself and uses the same one for each user, as the refused exec()
    // never shows or closes it.
    std::unique_ptr<frmCompanyPrefs> prefs(platform::ui::Forms::instance<frmCompanyPrefs>());
    asEachNonManager([&] {
        prefs->exec();
        // No window was shown, the form was not loaded, and the process code is still 0 and not
        // the 3 of an open window, so a refused user does not keep others from logging in.
        EXPECT_TRUE(modals().shown().isEmpty());
        EXPECT_FALSE(prefs->isLoaded());
        EXPECT_EQ(managerProcess(), 0);
    });
}

} // namespace
