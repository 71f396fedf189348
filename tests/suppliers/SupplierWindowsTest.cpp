// The supplier windows as a user meets them: the record's adding, loading, closing questions, overwrite
// check and rights; the enquiry's list; the module window's list and total; the chooser's entries by right;
// a report written to a PDF file.
#include "SupplierFixture.h"

#include "platform/files/AnsiText.h"
#include "platform/ui/MessageBox.h"
#include "reportout/windows/ReportOutputs.h"
#include "reportout/windows/frmPrintPreview.h"
#include "suppliers/windows/frmCreditorDetails.h"
#include "suppliers/windows/frmCreditorReports.h"
#include "suppliers/windows/frmCreditorTrans.h"
#include "suppliers/windows/frmCreditors.h"
#include "suppliers/windows/frmSR_AgedSupplier.h"
#include "suppliers/windows/frmSR_S239Returns.h"
#include "suppliers/windows/frmSR_SupplierDetails.h"
#include "support/WidgetDriver.h"
#include "widgets/WindowLinks.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

using namespace supplierstest;
using namespace testsupport;
using suppliers::frmCreditorDetails;

namespace {

// Drives the real supplier windows over a ledger filled afresh for each test, and checks what they
// show, ask, store and write to files. A test sets the shared globals first (current supplier,
// user rights, font or period), then gets its window from Forms and shows or loads it. Expected
// message boxes and modal windows are queued before the click that raises them, because that click
// does not return until they are answered. Results are read from the widgets, the database or the
// output file.
const QString kUnsaved =
    QStringLiteral("This new supplier account has not been saved. Are you sure you want to exit?");
// Asked when a supplier that was loaded differs from what the boxes now hold; kUnsaved is for one
// that was never stored. Both texts must match the window's wording exactly.
const QString kChanged =
    QStringLiteral("You have made changes to this supplier without saving. Are you sure you want to exit?");

class SupplierWindowsTest : public SupplierLedgerFixture
{
protected:
    void SetUp() override
    {
        SupplierLedgerFixture::SetUp();
        fillLedger();
    }
    // The windows are unloaded while the base fixture still stands, the reverse of the order in
    // SetUp().
    void TearDown() override
    {
        testsupport::unloadAllAsAtQuit();
        SupplierLedgerFixture::TearDown();
    }
    // The record window takes its supplier from CurrentSupplierRef, so that is set before the
    // window is shown; an empty reference opens it for adding. The check is an EXPECT because
    // ASSERT cannot be used in a function that returns a value, so a caller gets the pointer even
    // when showing failed.
    frmCreditorDetails *openRecord(const QString &reference)
    {
        common::CurrentSupplierRef = reference;
        auto *w = Forms::instance<frmCreditorDetails>();
        EXPECT_TRUE(w->showModeless());
        return w;
    }
    // Pictures go to the folder named by the environment variable, or to the fixture's temporary
    // one when it is unset. The slash is added here, so callers append a bare file name.
    QString shots() const
    {
        const QString dir = qEnvironmentVariable("TOLVANE_SHOTS_DIR");
        return (dir.isEmpty() ? tempFile(QString()) : dir) + QLatin1Char('/');
    }
};

TEST_F(SupplierWindowsTest, AddingRefusesATakenReferenceAndAsksBeforeDroppingTheNewSupplier)
{
    frmCreditorDetails *w = openRecord(QString());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Add Supplier Account"));
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_FALSE(w->cmdNewCreditor->isEnabled());
    // A new supplier starts with S239 ticked, which agrees with the default of SupplierFields.
    EXPECT_TRUE(w->chkS239->isChecked());
    // Typed in small letters, yet it is found as AAA001: the box turns the keys into capitals
    // before the look-up.
    testsupport::typeText(w->txtReference, QStringLiteral("aaa001"));
    EXPECT_EQ(w->labInfo->text(), QStringLiteral("Account Reference already in use"));
    EXPECT_TRUE(w->txtName->text().isEmpty()) << "the existing supplier is not shown";
    // Each attempt to close asks again, so one answer is queued per attempt. No keeps the window
    // open and Yes drops the entry.
    messages().answer(MsgResult::vbNo, kUnsaved);
    EXPECT_FALSE(w->unload());
    messages().answer(MsgResult::vbYes, kUnsaved);
    EXPECT_TRUE(w->unload());
}

// A reference short of its 6 characters keeps the focus and says so once, so that the name typed next
// does not run on into the reference box.
TEST_F(SupplierWindowsTest, AnIncompleteReferenceIsSaidOnceAndKeepsTheFocus)
{
    frmCreditorDetails *w = openRecord(QString());
    // Qt gives keyboard focus only within the active window, so the focus steps below depend on
    // this.
    ASSERT_TRUE(showActive(w));
    ASSERT_TRUE(focusTo(w->txtReference));
    // Five characters, one short of a full reference.
    typeText(w->txtReference, QStringLiteral("kstat"));
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("Invalid Reference Code: a supplier reference has six characters, "
                                     "capital letters and digits."));
    EXPECT_FALSE(focusTo(w->txtName));
    messages().verifyAllUsed();
    // No second answer is queued, so another message box here would be unexpected; the count of 1
    // below confirms that the refusal was silent.
    EXPECT_FALSE(focusTo(w->txtName)) << "left again: refused without another word";
    EXPECT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(focused(), w->txtReference);
    // The sixth character completes KSTAT1, and the focus may now move on to the name.
    typeText(w->txtReference, QStringLiteral("1"));
    ASSERT_TRUE(focusTo(w->txtName));
    EXPECT_EQ(w->txtReference->text(), QStringLiteral("KSTAT1"));
    EXPECT_EQ(messages().messages().size(), 1);
    // The reference typed is already an unsaved new supplier, so closing has to ask.
    messages().answer(MsgResult::vbYes, kUnsaved);
    EXPECT_TRUE(w->unload());
}

TEST_F(SupplierWindowsTest, AShownSupplierLoadsAndAChangeOfItsNominalAloneIsAskedAbout)
{
    frmCreditorDetails *w = openRecord(QStringLiteral("AAA001"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Supplier Details: AAA001  Alpha Supplies"));
    // The stored balance is -250; the window shows it without the sign and marks it Cr.
    EXPECT_EQ(w->labBalance->text(), QStringLiteral("250.00 Cr"));
    EXPECT_EQ(w->labType->text(), QStringLiteral("Building works"));
    EXPECT_FALSE(w->cmdDelete->isEnabled()) << "it has ledger lines";
    w->txtNominal->setText(QStringLiteral("4000"));
    messages().answer(MsgResult::vbNo, kChanged);
    EXPECT_FALSE(w->unload());
    // The window compares the boxes with the loaded values instead of remembering that something
    // was touched, so undoing the edit by hand removes the question.
    w->txtNominal->clear();
    EXPECT_TRUE(w->unload()) << "back as loaded: nothing to ask";
}

// The balance row, which holds no box, is as tall as the rows of boxes above it at either font: its panels
// show their figures whole, not as a strip cut at the row's foot.
TEST_F(SupplierWindowsTest, TheBalanceRowIsAsTallAsARowOfBoxes)
{
    for (const int points : {8, 10}) {
        SCOPED_TRACE(points);
        // The font settings are changed before the record is opened, and the unload at the end of
        // the pass lets the next size start with a newly opened window.
        common::FontSize = points;
        common::FontName = QApplication::font().family();
        frmCreditorDetails *w = openRecord(QStringLiteral("AAA001"));
        ASSERT_TRUE(testsupport::showActive(w));
        for (QLabel *panel : {w->labBalance, w->labNomBalance}) {
            EXPECT_GE(panel->height(), w->txtNominal->height()) << panel->objectName().toStdString();
            // The outer height alone could pass while the frame leaves too little room, so the
            // space inside it is measured against the font as well.
            EXPECT_GE(panel->contentsRect().height(), panel->fontMetrics().height());
        }
        EXPECT_TRUE(w->unload());
    }
}

TEST_F(SupplierWindowsTest, MailAndWebAddressesOpenThroughTheDesktopLaunchers)
{
    frmCreditorDetails *w = openRecord(QStringLiteral("AAA001"));
    w->txtEmail->setText(QStringLiteral("accounts@alpha.example"));
    click(w->cmdEmail);
    w->txtWeb->setText(QStringLiteral("www.alpha.example"));
    click(w->cmdWeb);
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(openedUrls().size(), 2u);
    EXPECT_EQ(openedUrls()[0].scheme(), QStringLiteral("mailto"));
    EXPECT_TRUE(openedUrls()[0].toString().contains(QStringLiteral("accounts@alpha.example")));
    EXPECT_EQ(openedUrls()[1].toString(), QStringLiteral("http://www.alpha.example"));
    w->SSTab1->setCurrentIndex(frmCreditorDetails::TransactionsTab);
    EXPECT_FALSE(w->cmdAbandon->isVisible()) << "the ledger tab shows no record buttons";
    EXPECT_EQ(w->lsvTransList->topLevelItemCount(), 6);
    EXPECT_EQ(w->labTotDebit->text(), QStringLiteral("650.00"));
    // The picture is for a person to look at; no check rests on it.
    w->resize(900, 560);
    w->grab().save(shots() + QStringLiteral("supplier-record-ledger.png"));
    // An edit left in either box would still count as an unsaved change when TearDown() unloads
    // the window.
    w->txtEmail->setText(QString());
    w->txtWeb->setText(QString());
}

TEST_F(SupplierWindowsTest, EnquiryPrintPreparesTheBalancesReportForItsSupplier)
{
    common::CurrentSupplierRef = QStringLiteral("DDD001");
    auto *w = Forms::instance<suppliers::frmCreditorTrans>();
    ASSERT_TRUE(w->showModeless());
    // Ticked before printing, so that the report window can be seen to take the setting over from
    // the enquiry.
    click(w->chkGroupTrans);
    // The print click blocks while the report window is open, so its checks and the OK click are
    // handed over beforehand. From and To both hold DDD001, which limits the report to that one
    // supplier.
    modals().next(QStringLiteral("frmSR_SupplierDetails"), [](Form &f) {
        // The cast relies on the window name given to next(), which must stay in step with this
        // type.
        auto &r = static_cast<suppliers::frmSR_SupplierDetails &>(f);
        EXPECT_EQ(r.txtSupAccount[0]->text(), QStringLiteral("DDD001"));
        EXPECT_EQ(r.txtSupAccount[1]->text(), QStringLiteral("DDD001"));
        EXPECT_TRUE(r.chkIncTrans->isChecked());
        EXPECT_TRUE(r.chkZeroBal->isChecked());
        EXPECT_TRUE(r.chkGroupTrans->isChecked() && r.chkGroupTrans->isEnabled());
        EXPECT_EQ(r.PrintType, reportout::PrintToPreview);
        click(r.cmdOk);
    });
    click(w->cmdPrint);
    // Without this, a print click that opened no report window would leave the checks above unrun
    // and unnoticed.
    modals().verifyAllUsed();
    auto *preview = Forms::find<reportout::frmPrintPreview>();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->ReportName, QStringLiteral("Supplier Balances"));
}

TEST_F(SupplierWindowsTest, ASupplierWithoutLinesIsDeletedAfterYes)
{
    // CCC001 has no ledger lines of its own, so its delete button is enabled, unlike that of
    // AAA001.
    frmCreditorDetails *w = openRecord(QStringLiteral("CCC001"));
    ASSERT_TRUE(w->cmdDelete->isEnabled());
    messages().answer(MsgResult::vbYes,
                      QStringLiteral("Are you sure you want to delete this supplier account"));
    click(w->cmdDelete);
    EXPECT_FALSE(suppliers::supplierExists(common::DataConnection, QStringLiteral("CCC001")));
    // The window stays open after the deletion, emptied of the supplier that is gone.
    EXPECT_TRUE(w->txtReference->text().isEmpty());
}

TEST_F(SupplierWindowsTest, SavingOverAnotherUsersChangeAsksAndNoWritesNothing)
{
    frmCreditorDetails *w = openRecord(QStringLiteral("BBB001"));
    // Written after the window has loaded the row, so the window still holds the earlier stamp.
    // Done before openRecord(), it would be loaded as the current state and there would be no
    // conflict.
    db().execute(
        QStringLiteral("UPDATE Creditors SET Phone = 'theirs', TimeStamp = '2026-06-15 09:00:00' WHERE "
                       "Reference = 'BBB001'"));
    w->txtPhone->setText(QStringLiteral("mine"));
    // No declines the overwrite, so the phone must remain 'theirs' and the user's own edit is
    // dropped with the emptied window.
    messages().answer(MsgResult::vbNo, QStringLiteral("This record has been update by another user."));
    click(w->cmdSave);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT Phone FROM Creditors WHERE Reference = 'BBB001'")).toString(),
        QStringLiteral("theirs"));
    EXPECT_TRUE(w->txtReference->text().isEmpty()) << "the window is empty afterwards";
}

TEST_F(SupplierWindowsTest, RightsDecideWhatTheRecordOffers)
{
    // Viewing is still allowed here; only updating is withdrawn, which hides the buttons instead
    // of greying them.
    common::UserRights.SupUpdateRec = false;
    frmCreditorDetails *w = openRecord(QStringLiteral("AAA001"));
    EXPECT_FALSE(w->cmdSave->isVisible());
    EXPECT_FALSE(w->cmdDelete->isVisible());
    EXPECT_FALSE(w->cmdNewCreditor->isVisible());
    w->SSTab1->setCurrentIndex(frmCreditorDetails::IndividualTab);
    EXPECT_FALSE(w->cmdSave->isVisible()) << "on every tab";
    // The box does differ from the loaded value, but someone who cannot save is not warned about
    // losing it.
    w->txtPhone->setText(QStringLiteral("changed"));
    EXPECT_TRUE(w->unload()) << "a viewer is asked nothing";

    common::UserRights.SupViewRec = false;
    // Each refused window raises its own message, so the answer is queued again before the enquiry
    // is tried.
    messages().answer(MsgResult::vbOK, QStringLiteral("You do not have the rights to run this task."));
    EXPECT_FALSE(Forms::instance<frmCreditorDetails>()->showModeless());
    messages().answer(MsgResult::vbOK, QStringLiteral("You do not have the rights to run this task."));
    EXPECT_FALSE(Forms::instance<suppliers::frmCreditorTrans>()->showModeless());

    // With this right gone, the chooser lists only the balances report.
    common::UserRights.SupAllReports = false;
    auto *chooser = Forms::instance<suppliers::frmCreditorReports>();
    ASSERT_TRUE(chooser->showModeless());
    ASSERT_EQ(chooser->lstRepList->count(), 1);
    EXPECT_EQ(chooser->lstRepList->item(0)->text(), QStringLiteral("Supplier Balances/Transactions"));
    messages().answer(MsgResult::vbOK, QStringLiteral("You do not have the rights to run this task."));
    // Called directly, without going through the chooser, so leaving a report off the list is not
    // the only bar to it.
    EXPECT_FALSE(Forms::instance<suppliers::frmSR_AgedSupplier>()->load()) << "the window checks for itself";
}

TEST_F(SupplierWindowsTest, PastTheTwelfthMonthEndTheRecordIsReadOnly)
{
    // The old settings are removed first, so that the row with period 13 is the only one to be
    // read.
    db().execute(QStringLiteral("DELETE FROM SystemSettings"));
    db().execute(QStringLiteral("INSERT INTO SystemSettings (CurrentPeriod) VALUES (13)"));
    // An empty reference would normally start a new supplier; in period 13 the window opens
    // without entering that state, and so closes without a question.
    frmCreditorDetails *w = openRecord(QString());
    EXPECT_FALSE(w->addingSupplier());
    EXPECT_FALSE(w->cmdSave->isVisible());
    EXPECT_TRUE(w->unload());
}

TEST_F(SupplierWindowsTest, EnquiryListsOutstandingAmountsTotalsAndGroups)
{
    common::CurrentSupplierRef = QStringLiteral("AAA001");
    auto *w = Forms::instance<suppliers::frmCreditorTrans>();
    ASSERT_TRUE(w->showModeless());
    EXPECT_EQ(w->labAccountName->text(), QStringLiteral("Alpha Supplies"));
    ASSERT_EQ(w->lsvTransList->topLevelItemCount(), 6);
    const QTreeWidgetItem *invoice = w->lsvTransList->topLevelItem(1);
    // Column 6 holds what is still outstanding and column 8 the invoice's amount: 240.00 with
    // 140.00 open means 100.00 is already allocated.
    EXPECT_EQ(invoice->text(6), QStringLiteral("140.00"));
    EXPECT_EQ(invoice->text(8), QStringLiteral("240.00"));
    // A blank figure in these columns is a single space, not an empty string, so a comparison with
    // an empty text would fail.
    EXPECT_EQ(w->lsvTransList->topLevelItem(2)->text(6), QStringLiteral(" ")) << "wholly allocated";
    EXPECT_EQ(w->lsvTransList->topLevelItem(5)->text(7), QStringLiteral(" ")) << "a memo has no amount";
    EXPECT_EQ(w->labTotDebit->text(), QStringLiteral("650.00"));
    EXPECT_EQ(w->labTotCredit->text(), QStringLiteral("350.00"));
    // Rows 0 and 2 are blue and row 1 is not. Columns 3 and 8 are both looked at, as the colour is
    // set per cell in a tree item.
    EXPECT_EQ(w->lsvTransList->topLevelItem(0)->foreground(3).color(), QColor(0, 0, 255)) << "rows alternate";
    EXPECT_NE(w->lsvTransList->topLevelItem(1)->foreground(3).color(), QColor(0, 0, 255));
    EXPECT_EQ(w->lsvTransList->topLevelItem(2)->foreground(8).color(), QColor(0, 0, 255));
    w->resize(1100, 400);
    w->grab().save(shots() + QStringLiteral("supplier-enquiry.png"));

    // Changing the account in the open window lists the new supplier at once, with no button to
    // press.
    w->txtAccount->setText(QStringLiteral("DDD001"));
    click(w->chkGroupTrans);
    ASSERT_EQ(w->lsvTransList->topLevelItemCount(), 3);
    // In the grouped list, row 0 has nothing in column 5 while row 1 carries 25.00.
    EXPECT_EQ(w->lsvTransList->topLevelItem(0)->text(5), QString());
    EXPECT_EQ(w->lsvTransList->topLevelItem(1)->text(5), QStringLiteral("25.00"));
    w->txtAccount->setText(QStringLiteral("ZZZ999"));
    EXPECT_EQ(w->labAccountName->text(), QStringLiteral("Invalid Account Code"));
    // An unknown account still gives one row, the notice itself, so a count of 1 does not mean
    // that a transaction was found.
    ASSERT_EQ(w->lsvTransList->topLevelItemCount(), 1);
    EXPECT_EQ(w->lsvTransList->topLevelItem(0)->text(3), QStringLiteral("No Transactions"));
}

TEST_F(SupplierWindowsTest, ModuleListsEverySupplierWithTheTotalAndSortsByAHeading)
{
    auto *w = Forms::instance<suppliers::frmCreditors>();
    ASSERT_TRUE(w->showModeless());
    ASSERT_TRUE(testsupport::showActive(w));
    EXPECT_EQ(w->heading(0), QStringLiteral("Reference >"));
    ASSERT_EQ(w->rows().recordCount(), 4);
    // The three balances checked below, 250.00 Cr, 40.00 Dr and zero, come to 210.00 Cr, so the
    // fourth supplier adds 20.00 Cr. The trailing space is part of the shown text.
    EXPECT_EQ(w->labBalanceTotal->text(), QStringLiteral("230.00 Cr "));
    // This pointer is read again after each sort and after the filter, so the grid has to keep the
    // same model throughout.
    const QAbstractItemModel *m = w->DataGrid1->model();
    EXPECT_EQ(m->index(0, 3).data().toString(), QStringLiteral("250.00 Cr "));
    EXPECT_EQ(m->index(1, 3).data().toString(), QStringLiteral("40.00 Dr "));
    EXPECT_EQ(m->index(2, 3).data().toString(), QString()) << "a zero balance shows nothing";
    // The header's signal is emitted directly in place of a mouse click. The first click on a
    // heading sorts upwards, marked >, and the second turns the order round, marked <.
    emit w->DataGrid1->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(w->heading(1), QStringLiteral("Supplier >"));
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("Alpha Supplies"));
    emit w->DataGrid1->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(w->heading(1), QStringLiteral("Supplier <"));
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("Gamma Services"));
    // A letter typed in the grid narrows the list to the matching supplier; it does not merely
    // move to that row.
    testsupport::typeText(w->DataGrid1, QStringLiteral("b"));
    ASSERT_EQ(w->rows().recordCount(), 1);
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("BBB001"));
    w->resize(1000, 400);
    w->grab().save(shots() + QStringLiteral("suppliers-ledger.png"));
}

TEST_F(SupplierWindowsTest, ModuleButtonsFollowTheRightsAndThePeriod)
{
    // The missing right and the closed period are set together: the five buttons below must be
    // off, while reports and the enquiry stay available.
    common::UserRights.SupTrans = false;
    common::UserRights.SupAllReports = false;
    db().execute(QStringLiteral("DELETE FROM SystemSettings"));
    db().execute(QStringLiteral("INSERT INTO SystemSettings (CurrentPeriod) VALUES (13)"));
    auto *w = Forms::instance<suppliers::frmCreditors>();
    ASSERT_TRUE(w->showModeless());
    ASSERT_TRUE(testsupport::showActive(w));
    for (QPushButton *b : {w->cmdInvoices, w->cmdPayments, w->cmdCreditNotes, w->cmdAllocPayment, w->cmdMemo})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(w->cmdCreditorReports->isEnabled()) << "SupRecReports alone opens the chooser";
    EXPECT_FALSE(w->cmdCreditorRecord->isEnabled()) << "past the twelfth month end";
    EXPECT_TRUE(w->cmdCreditorTrans->isEnabled());
    // A double click then opens the enquiry, on the row's supplier.
    const widgets::WindowLinksScope links(
        [](const QString &name, widgets::LinkKind, const QString &) {
            return name == QStringLiteral("frmCreditorTrans") &&
                   Forms::instance<suppliers::frmCreditorTrans>()->showModeless();
        },
        {});
    // Emitting the signal does not move the current row as a real double click would, so the row
    // is selected first. Row 1 is BBB001 in the opening order by reference.
    w->DataGrid1->setCurrentIndex(w->DataGrid1->model()->index(1, 0));
    emit w->DataGrid1->doubleClicked(w->DataGrid1->model()->index(1, 0));
    auto *enquiry = Forms::find<suppliers::frmCreditorTrans>();
    ASSERT_TRUE(enquiry);
    EXPECT_EQ(enquiry->txtAccount->text(), QStringLiteral("BBB001"));
    // With the record button disabled, the double click must go to the enquiry alone and not load
    // the record behind it.
    EXPECT_FALSE(Forms::isLoaded<suppliers::frmCreditorDetails>());
}

TEST_F(SupplierWindowsTest, ReportsOfAnEmptyRangeHoldTheirHeadingsOnly)
{
    // With the flag cleared on every supplier, the S239 report has no one to list.
    db().execute(QStringLiteral("UPDATE Creditors SET S239 = 0"));
    const QString s239 = outputRoot() + QStringLiteral("/CSVs/JOHN/Payments to Third Parties.csv");
    // The message ends with the full file path, so this also checks the folder and the file name.
    messages().answer(MsgResult::vbOK, QStringLiteral("Your CSV file is located at:-\n\n") + s239);
    auto *ret = Forms::instance<suppliers::frmSR_S239Returns>();
    ASSERT_TRUE(ret->load());
    ret->PrintType = reportout::PrintToCsv;
    ret->cmdOk_Click();
    QStringList rows = platform::files::readLines(s239);
    // last() must not be called on an empty list, so an empty or absent file stops the test here.
    ASSERT_FALSE(rows.isEmpty());
    // The criteria's closing rule being the last line shows that no detail line follows it. The
    // apostrophe stands before the equals signs, with which a spreadsheet would otherwise start a
    // formula.
    EXPECT_TRUE(rows.last().startsWith(QStringLiteral("\"'====="))) << "the rule after the criteria ends it";

    const QString aged = outputRoot() + QStringLiteral("/CSVs/JOHN/Aged Supplier Analysis.csv");
    auto *w = Forms::instance<suppliers::frmSR_AgedSupplier>();
    ASSERT_TRUE(w->load());
    // X00000 has the right form for a reference, so it is refused for not existing and not for its
    // shape.
    w->txtSupAccount[0]->setText(QStringLiteral("X00000"));
    w->PrintType = reportout::PrintToCsv;
    messages().answer(MsgResult::vbOK, QStringLiteral("Supplier X00000 does not exist."));
    w->cmdOk_Click();
    EXPECT_TRUE(Forms::isLoaded<suppliers::frmSR_AgedSupplier>()) << "a From that is no supplier is refused";
    messages().answer(MsgResult::vbOK, QStringLiteral("Your CSV file is located at:-\n\n") + aged);
    // With From empty and To at AAA001, the range runs from the start of the list up to that
    // supplier, whose figures make up the last line of the file.
    w->txtSupAccount[0]->clear();
    w->txtSupAccount[1]->setText(QStringLiteral("AAA001"));
    db().execute(
        QStringLiteral("UPDATE CreditorTrans SET Allocated = NULL WHERE CreditorRef = 'AAA001' AND 1 = 0"));
    w->cmdOk_Click();
    rows = platform::files::readLines(aged);
    // The first figure, 250.00, is the same balance that the record window shows for AAA001.
    EXPECT_TRUE(
        rows.last().endsWith(QStringLiteral("\"250.00\",\"0.00\",\"60.00\",\"0.00\",\"140.00\",\"0.00\"")))
        << rows.last().toStdString();
}

TEST_F(SupplierWindowsTest, AgedAnalysisWritesAPdfFile)
{
    auto *w = Forms::instance<suppliers::frmSR_AgedSupplier>();
    ASSERT_TRUE(w->load());
    w->PrintType = reportout::PrintToPdf;
    // The output folder has to be ready before OK is pressed, since the test sets PrintType
    // directly and so skips the step that would prepare it.
    ASSERT_TRUE(reportout::Check_PDF_Folder()) << "as the chooser does when PDF File is chosen";
    const QString pdf = outputRoot() + QStringLiteral("/PDFs/JOHN/Aged Supplier Analysis.pdf");
    // This message is answered No, where the one for a CSV file is answered OK.
    messages().answer(MsgResult::vbNo, QStringLiteral("Your PDF file is located at:-\n\n") + pdf);
    w->cmdOk_Click();
    ASSERT_TRUE(QFile::exists(pdf));
    // QFile::copy() does not overwrite, so a picture folder kept between runs would go on holding
    // the earlier PDF without this removal.
    QFile::remove(shots() + QStringLiteral("aged-analysis.pdf"));
    QFile::copy(pdf, shots() + QStringLiteral("aged-analysis.pdf"));
}

} // namespace
