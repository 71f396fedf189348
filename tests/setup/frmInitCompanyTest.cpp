// The practice details window of the first run: what a new practice sees, what is refused, what is saved.
#include "../common/DataConnectionFixture.h"

#include "datafiles/InitialData.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/ui/MessageBox.h"
#include "setup/windows/frmInitCompany.h"
#include "support/RefusedWrite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace common;
using namespace testsupport;
using setup::frmInitCompany;

namespace {

// Runs the first-run details window as a user would, typing, clicking and moving the focus, then
// reads the database to see what was kept. SetUp leaves starting settings in place, run() queues a
// lambda that operates the window and then shows it, and company() and settings() fetch the stored
// rows afterwards. Name, limit and time unit are checked both on leaving a box and on saving.
// Saving touches CompanyDetails, SystemSettings and globals such as PracticeName, so the tests
// look for all of these changing together or none. The stamp below is what the company row carries
// from its opening.
const QString kStampAtOpening = QStringLiteral("2026-06-15 10:00:00");

// Leaves CompanyDetails alone in SetUp: the row the tests find there comes from opening the
// window. Settings, by contrast, must exist beforehand, with a Rate that the tests can recognise.
class InitCompanyTest : public DataConnectionFixture
{
protected:
    void SetUp() override
    {
        // The base goes first because the next two statements already work on DataConnection.
        DataConnectionFixture::SetUp();
        datafiles::Init_System_Settings(DataConnection);
        // 1.5 has an exact binary form, so the save test can compare the stored single with
        // EXPECT_EQ, and the label shows it as 1.500000.
        DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET Rate = ?"), {1.5f});
    }
    // Opens the window for the first run and lets the test operate it.
    void run(std::function<void(frmInitCompany &)> operate)
    {
        // Queued before exec(), which shows the window and so needs its operator ready. The cast
        // is unchecked and relies on the queued name and the type shown below being the same form.
        // The callback is copied into the lambda, so it does not depend on the parameter's
        // lifetime.
        modals().next(QStringLiteral("frmInitCompany"),
                      [operate](Form &f) { operate(static_cast<frmInitCompany &>(f)); });
        platform::ui::Forms::instance<frmInitCompany>()->exec();
    }
    // A new query on every call, so call it again after run() to see what the window stored.
    platform::db::Recordset company()
    {
        return DataConnection.query(QStringLiteral("SELECT * FROM CompanyDetails"));
    }
    platform::db::Recordset settings()
    {
        return DataConnection.query(QStringLiteral("SELECT * FROM SystemSettings"));
    }
    // Shows that the window reuses its row rather than adding a second one, which company() alone
    // would not reveal.
    int companyRows()
    {
        return DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM CompanyDetails")).toInt();
    }
    // Leaves the focus in the box, so whatever the window does on leaving has not happened yet
    // when this returns. An empty text just clears the box. A failed ASSERT here ends this helper,
    // not the test that called it.
    static void typeInto(QLineEdit *box, const QString &text)
    {
        ASSERT_TRUE(focusTo(box));
        clearText(box);
        typeText(box, text);
    }
};

TEST_F(InitCompanyTest, ANewPracticeOpensOnItsDetailsWithTheStartingSettingsAndTheCloseBoxSavesNothing)
{
    // Values are copied out before the window opens, so the comparison at the end covers every
    // column of the settings row without naming them.
    const QVariantList settingsBefore = [this] {
        auto rs = settings();
        QVariantList row;
        for (int i = 0; i < rs.columns().size(); ++i)
            row << rs.value(i);
        return row;
    }();
    // A marker value: if closing without saving set the global, this text would be gone.
    PracticeName = QStringLiteral("unchanged");
    run([this](frmInitCompany &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Practice Preferences"));
        EXPECT_EQ(w.SSTab1->currentIndex(), 0);
        // The frames follow the tab: on tab 0 Frame1 is enabled and the two settings frames are
        // not, and the reverse holds on tab 1.
        EXPECT_TRUE(w.Frame1->isEnabled());
        EXPECT_FALSE(w.Frame3->isEnabled());
        EXPECT_FALSE(w.Frame2->isEnabled());
        EXPECT_TRUE(w.txtName->text().isEmpty());
        EXPECT_TRUE(w.txtAddress1->text().isEmpty());
        w.grab().save(tempFile(QStringLiteral("frmInitCompany_details.png")));

        // Gives the close something to lose; the name column must still be null afterwards.
        w.txtName->setText(QStringLiteral("Typed but not saved"));
        w.SSTab1->setCurrentIndex(1);
        EXPECT_FALSE(w.Frame1->isEnabled());
        EXPECT_TRUE(w.Frame3->isEnabled());
        EXPECT_TRUE(w.Frame2->isEnabled());
        // Button 1 is the starting choice. Button 0 is the one that the save test finds stored as
        // VatType I.
        EXPECT_TRUE(w.optInvoiceCash[1]->isChecked()) << "cash basis";
        EXPECT_FALSE(w.optInvoiceCash[0]->isChecked());
        EXPECT_EQ(w.txtS239Limit->text(), QStringLiteral("3000.00"));
        EXPECT_FALSE(w.chkChequePrint->isChecked());
        EXPECT_EQ(w.txtTimeUnit->text(), QStringLiteral("15"));
        EXPECT_EQ(w.cboCurrency->currentText(), QStringLiteral("Euros"));
        EXPECT_EQ(w.cboMonth->currentText(), QStringLiteral("January"));
        ASSERT_EQ(w.cboMonth->count(), 12);
        // Months count from 1 and list items from 0, so March, m = 3, is item 2. MonthName
        // supplies the expected spelling, so the test holds no month list of its own.
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(w.cboMonth->itemText(m - 1), platform::runtime::MonthName(m))
                << "spelt as the calendar has it";
        EXPECT_EQ(w.labRate->text(), QStringLiteral("1.500000"));
        EXPECT_EQ(w.labPeriod->text(), QStringLiteral("1")) << "a new practice is in its first period";
        w.grab().save(tempFile(QStringLiteral("frmInitCompany_settings.png")));
        w.close();
    });

    ASSERT_EQ(companyRows(), 1) << "the row made at opening stays";
    auto rs = company();
    // Null, not merely empty: the row was made at opening but no name was ever written to it.
    EXPECT_TRUE(rs.isNull(QStringLiteral("CompanyName")));
    EXPECT_EQ(rs.text(QStringLiteral("TimeStamp")), kStampAtOpening);
    auto after = settings();
    for (int i = 0; i < after.columns().size(); ++i)
        EXPECT_EQ(after.value(i), settingsBefore[i]) << after.columns()[i].toStdString();
    EXPECT_EQ(PracticeName, QStringLiteral("unchanged"));
}

// Checks the refusal at three points: on leaving the box, on saving from the details tab, and on
// saving from the settings tab.
TEST_F(InitCompanyTest, AnEmptyOrBlankNameIsRefusedOnTheDetailsTabAndKeepsTheFocus)
{
    // The blank name must end like the empty one: three spaces are trimmed to nothing and then
    // refused.
    for (const QString &name : {QString(), QStringLiteral("   ")}) {
        SCOPED_TRACE(name.toStdString());
        run([&name](frmInitCompany &w) {
            typeInto(w.txtName, name);
            // focusTo reports whether the focus arrived, so false here means the window held it in
            // the name box.
            EXPECT_FALSE(focusTo(w.txtPhone)) << "the focus stays in the empty name";
            EXPECT_EQ(w.labInfo->text(), QStringLiteral("You must enter a Practice name"));
            EXPECT_TRUE(w.txtName->text().isEmpty()) << "trimmed";

            click(w.cmdSave);
            EXPECT_TRUE(w.isVisible()) << "the window stays open";
            EXPECT_EQ(w.labInfo->text(), QStringLiteral("You must enter a Practice name"));

            // A name emptied while the settings are shown: the save goes back to the details.
            typeInto(w.txtName, QStringLiteral("Smith"));
            // With a real name the focus may leave, and the earlier message has to disappear with
            // it.
            EXPECT_TRUE(focusTo(w.txtPhone));
            EXPECT_TRUE(w.labInfo->text().isEmpty());
            w.SSTab1->setCurrentIndex(1);
            // Set directly, without entering the box, so leaving it cannot catch the empty name
            // and the save has to.
            w.txtName->setText(name);
            click(w.cmdSave);
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.SSTab1->currentIndex(), 0);
            EXPECT_TRUE(w.Frame1->isEnabled());
            EXPECT_FALSE(w.Frame3->isEnabled());
            EXPECT_EQ(w.labInfo->text(), QStringLiteral("You must enter a Practice name"));
            w.close();
        });
        EXPECT_TRUE(company().isNull(QStringLiteral("CompanyName")));
    }
}

// Both boxes drop letters, as in 4x5 giving 45. The unit has a floor of 1 and loses leading zeros;
// the limit may be zero and is shown with two decimals.
TEST_F(InitCompanyTest, TheLimitAndTimeUnitAreTidiedWhenLeft)
{
    // The flag limit picks the box: true for txtS239Limit, false for txtTimeUnit.
    const struct
    {
        bool limit;
        QString typed;
        QString shown;
    } cases[] = {
        {false, QStringLiteral("0"), QStringLiteral("1")},
        {false, QString(), QStringLiteral("1")},
        {false, QStringLiteral("00"), QStringLiteral("1")},
        {false, QStringLiteral("07"), QStringLiteral("7")},
        {false, QStringLiteral("4x5"), QStringLiteral("45")},
        {true, QString(), QStringLiteral("0.00")},
        {true, QStringLiteral("12.5"), QStringLiteral("12.50")},
        {true, QStringLiteral("2a50"), QStringLiteral("250.00")},
    };
    run([&cases](frmInitCompany &w) {
        // A valid name first, since an empty one would hold the focus on the details tab.
        typeInto(w.txtName, QStringLiteral("Smith"));
        w.SSTab1->setCurrentIndex(1);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            QLineEdit *box = c.limit ? w.txtS239Limit : w.txtTimeUnit;
            typeInto(box, c.typed);
            // Moving to the check box is what makes the window tidy the text, so the result is
            // read only after this.
            ASSERT_TRUE(focusTo(w.chkChequePrint));
            EXPECT_EQ(box->text(), c.shown);
        }
        ASSERT_TRUE(focusTo(w.txtTimeUnit));
        EXPECT_EQ(w.txtTimeUnit->selectedText(), w.txtTimeUnit->text()) << "selected on entry";
        w.close();
    });
}

// Enter saves from the box itself, before the box was left: the unit is corrected all the same, and a
// pasted fraction never makes a unit of 0 minutes.
TEST_F(InitCompanyTest, SaveByEnterFromTheTimeUnitSavesItCorrected)
{
    // Text that is no whole number of at least 1 still has to save as one: .4 is below a whole
    // minute and gives 1, -5 gives 1, and 7. loses its point and gives 7.
    const struct
    {
        QString pasted;
        qint64 saved;
    } cases[] = {{QStringLiteral("0"), 1},
                 {QStringLiteral(".4"), 1},
                 {QStringLiteral("-5"), 1},
                 {QStringLiteral("7."), 7}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        // Each case a first run again: the save before cleared the step.
        DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET SetupDue = ?"),
                               {int(datafiles::kSetupAllSteps)});
        run([&c](frmInitCompany &w) {
            typeInto(w.txtName, QStringLiteral("Smith"));
            w.SSTab1->setCurrentIndex(1);
            // Empties the box and keeps the focus there, so that Enter is pressed in the box with
            // the pasted text not yet tidied.
            typeInto(w.txtTimeUnit, QString());
            w.txtTimeUnit->insert(c.pasted); // what a paste does
            testsupport::pressEnter();
            EXPECT_FALSE(w.isVisible()) << "saved and closed";
        });
        EXPECT_EQ(settings().integer(QStringLiteral("TimeUnit")), c.saved);
    }
}

// Changes the settings away from their starting values, so a field the save forgot would show up
// as the old value.
TEST_F(InitCompanyTest, SaveWritesBothRowsAndTheGlobalsAtOnce)
{
    run([](frmInitCompany &w) {
        // The outer spaces must go, while the ampersand and inner spaces stay, both in the row and
        // in PracticeName.
        typeInto(w.txtName, QStringLiteral("  Smith & Co  "));
        typeInto(w.txtAddress1, QStringLiteral("1 High Street"));
        typeInto(w.txtAddress4, QStringLiteral("Leeds"));
        typeInto(w.txtPhone, QStringLiteral("0113 000"));
        typeInto(w.txtEmail, QStringLiteral("a@b.c"));
        typeInto(w.txtVatNumber, QStringLiteral("GB123"));
        w.SSTab1->setCurrentIndex(1);
        click(w.optInvoiceCash[0]);
        // Stored numbers are one above the list index: item 0 is saved as Currency 1, and item 2
        // of the months as CurrentMonth 3.
        w.cboCurrency->setCurrentIndex(0);
        w.cboMonth->setCurrentIndex(2);
        click(w.chkChequePrint);
        typeInto(w.txtS239Limit, QStringLiteral("2500.5"));
        typeInto(w.txtTimeUnit, QStringLiteral("6"));
        click(w.cmdSave);
    });

    ASSERT_EQ(companyRows(), 1);
    auto rs = company();
    EXPECT_EQ(rs.text(QStringLiteral("CompanyName")), QStringLiteral("Smith & Co"));
    EXPECT_EQ(rs.text(QStringLiteral("Address1")), QStringLiteral("1 High Street"));
    // Never typed into, so it has to read as empty and not pick up a neighbouring line.
    EXPECT_EQ(rs.text(QStringLiteral("Address2")), QString());
    EXPECT_EQ(rs.text(QStringLiteral("Address4")), QStringLiteral("Leeds"));
    EXPECT_EQ(rs.text(QStringLiteral("Phone")), QStringLiteral("0113 000"));
    EXPECT_EQ(rs.text(QStringLiteral("Email")), QStringLiteral("a@b.c"));
    EXPECT_EQ(rs.text(QStringLiteral("VatNumber")), QStringLiteral("GB123"));
    EXPECT_EQ(rs.text(QStringLiteral("TimeStamp")), kStampAtOpening);
    auto s = settings();
    EXPECT_EQ(s.text(QStringLiteral("VatType")), QStringLiteral("I"));
    EXPECT_EQ(s.integer(QStringLiteral("Currency")), 1);
    EXPECT_EQ(s.integer(QStringLiteral("CurrentMonth")), 3);
    EXPECT_TRUE(s.yesNo(QStringLiteral("ChequePrinting")));
    // Converted with CCur so that both sides are currency values, not a number against a text.
    EXPECT_EQ(s.currency(QStringLiteral("S239Limit")), platform::runtime::CCur(QStringLiteral("2500.5")));
    EXPECT_EQ(s.integer(QStringLiteral("TimeUnit")), 6);
    // These three are not set in the window by the test; a Rate still at the value from SetUp
    // shows that saving does not put the starting settings back.
    EXPECT_EQ(s.integer(QStringLiteral("TransNumber")), 1);
    EXPECT_EQ(s.integer(QStringLiteral("CurrentPeriod")), 1);
    EXPECT_EQ(s.single(QStringLiteral("Rate")), 1.5f);
    EXPECT_EQ(PracticeName, QStringLiteral("Smith & Co"));
    EXPECT_EQ(SystemVatType, QStringLiteral("I"));
    EXPECT_EQ(BaseCurrency, 1);
    EXPECT_TRUE(ChequePrintingOn);
}

// The window notices the other user by the row's time stamp: 10:00 when it opened, 10:05 when it
// saves.
TEST_F(InitCompanyTest, DetailsChangedByAnotherUserAreOverwrittenOnlyOnYes)
{
    for (MsgResult answer : {MsgResult::vbNo, MsgResult::vbYes}) {
        SCOPED_TRACE(answer == MsgResult::vbYes ? "Yes" : "No");
        DataConnection.execute(QStringLiteral("DELETE FROM CompanyDetails"));
        DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET VatType = 'C'"));
        messages().answer(answer,
                          QStringLiteral("This record has been update by another user.  Do you want to "
                                         "overwrite there changes."));
        run([](frmInitCompany &w) {
            // Must run inside the callback, after the window has read the row and before the save;
            // done earlier, the window would open on the new stamp and see no conflict.
            DataConnection.execute(QStringLiteral(
                "UPDATE CompanyDetails SET CompanyName = 'Other', TimeStamp = '2026-06-15 10:05:00'"));
            typeInto(w.txtName, QStringLiteral("Mine"));
            w.SSTab1->setCurrentIndex(1);
            click(w.optInvoiceCash[0]);
            click(w.cmdSave);
        });
        EXPECT_EQ(messages().last().title, QStringLiteral("Warning!"));
        EXPECT_EQ(messages().last().icon, MsgIcon::vbExclamation);
        EXPECT_FALSE(platform::ui::Forms::isLoaded<frmInitCompany>()) << "closed on either answer";
        const bool saved = answer == MsgResult::vbYes;
        // The answer decides for both tables: after No neither the name nor the VatType of this
        // window may be stored.
        EXPECT_EQ(company().text(QStringLiteral("CompanyName")),
                  saved ? QStringLiteral("Mine") : QStringLiteral("Other"));
        EXPECT_EQ(settings().text(QStringLiteral("VatType")),
                  saved ? QStringLiteral("I") : QStringLiteral("C"));
    }
}

} // namespace

namespace {

// The set-up's mark of this step is cleared in the unit that saves the details, so a save that fails
// keeps neither, and the next start asks for the details again.
TEST_F(InitCompanyTest, TheSetUpMarkIsClearedOnlyWithTheSavedDetails)
{
    ASSERT_EQ(datafiles::Setup_Steps_Due(DataConnection), datafiles::kSetupAllSteps);
    // Only the settings update is refused, so a company name found afterwards would mean the two
    // writes were not in one unit.
    testsupport::RefusedWrite refused(DataConnection, QStringLiteral("SystemSettings"),
                                      QStringLiteral("UPDATE OF VatType"));
    messages().answer(MsgResult::vbOK, testsupport::kRefusedByTheTest);
    run([](frmInitCompany &w) {
        typeInto(w.txtName, QStringLiteral("Smith & Co"));
        click(w.cmdSave);
    });
    EXPECT_EQ(company().text(QStringLiteral("CompanyName")), QString());
    EXPECT_EQ(datafiles::Setup_Steps_Due(DataConnection), datafiles::kSetupAllSteps);

    // The same entry now succeeds, which shows that the failed save left nothing behind to block a
    // second attempt.
    refused.lift();
    run([](frmInitCompany &w) {
        typeInto(w.txtName, QStringLiteral("Smith & Co"));
        click(w.cmdSave);
    });
    EXPECT_EQ(company().text(QStringLiteral("CompanyName")), QStringLiteral("Smith & Co"));
    // One step is cleared and the default codes stay due, so this window must not wipe the whole
    // mark.
    EXPECT_EQ(datafiles::Setup_Steps_Due(DataConnection), datafiles::kSetupDefaultCodes);
}

} // namespace
