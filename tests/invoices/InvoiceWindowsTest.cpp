// The setup, printer choice, batch printing and defaults windows as a user works them, with the faults
// they mend: marking only what went out, a vanished document, the bill number's range, a day's second
// batch, an empty choice and the frame of the printer choice.
#include "InvoiceFixture.h"

#include "cheques/windows/frmChequeSelect.h"
#include "common/Globals.h"
#include "invoices/InvoiceRecords.h"
#include "invoices/windows/DocumentOutput.h"
#include "invoices/windows/frmInvoiceDefaults.h"
#include "invoices/windows/frmInvoicePrinting.h"
#include "invoices/windows/frmInvoiceSetup.h"
#include "platform/printer/Printer.h"
#include "reportout/OutputFolders.h"
#include "reportout/windows/frmPrintPreview.h"
#include "support/WidgetDriver.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace invoicetest;
using namespace invoices;
using namespace testsupport;

namespace {

// Each test starts from one bill, number 1, of 200.00 plus 40.00 VAT, with the main window open.
// The helpers drive the setup window through its own widgets, so a test goes through the same
// focus checks as a user, and then read the result from the InvoiceHeader table or the PDF folder.
class InvoiceWindowsTest : public InvoiceFixture
{
protected:
    void SetUp() override
    {
        InvoiceFixture::SetUp();
        addBill(500, 1, pence(20000), pence(4000));
        platform::printer::setCurrentPdfPrinter(tempFile(QStringLiteral("printer.pdf")));
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // main window.
        ASSERT_TRUE(showMain());
    }

    // The invoice of bill 1 opened in the setup window.
    frmInvoiceSetup *openInvoice()
    {
        // The checks here are EXPECT because the ASSERT macros only work in a function that
        // returns void. Typing the matter fills in the bill number, and the amount shown is net
        // plus VAT: 200.00 + 40.00 = 240.00.
        auto *w = showChild<frmInvoiceSetup>();
        EXPECT_TRUE(focusTo(w->txtMatter));
        typeText(w->txtMatter, kMatter);
        EXPECT_EQ(w->txtBillNumber->text(), QStringLiteral("1")) << "the matter's one bill";
        EXPECT_EQ(w->labBillAmount->text(), QStringLiteral("240.00"));
        leaveBillBox(w);
        EXPECT_TRUE(w->document().has_value());
        return w;
    }
    // Tab out of the bill box: its check opens the document.
    static bool leaveBillBox(DocumentSetup *w)
    {
        // Frame1 is disabled once a document is open, so true means the bill was accepted and
        // false means the window is still waiting for one.
        EXPECT_TRUE(focusTo(w->txtBillNumber));
        testsupport::tab();
        return !w->Frame1->isEnabled();
    }
    // Reads a single value, so it only suits tests with one document on file; the batch test sums
    // the column instead.
    static bool printed()
    {
        return common::DataConnection.scalar(QStringLiteral("SELECT Printed FROM InvoiceHeader")).toInt() !=
               0;
    }
    // The path is worked out from CurrentUser at the moment of the call, so a test that changes
    // the user must do so before asking for it.
    QString invoicePdf() const
    {
        return reportout::pdfFilePath(common::CurrentUser, QStringLiteral("Invoices\\SMI001001(1) Invoice"));
    }
    // A position is chosen for each new line: the first option puts it above the bill's own line,
    // the second below. The window must already have a document open.
    void addFreeText(frmInvoiceSetup *w, const QString &text, bool top)
    {
        click(w->cmdAddItem);
        click(top ? w->optPosition[0] : w->optPosition[1]);
        typeText(w->txtItemDetail, text);
        click(w->cmdUpdate);
    }
    // Gives the numbers in the document's own order, so comparing them checks the sequence as well
    // as the values. The document must be open, since the optional is read without a check.
    static QVector<qint16> itemNumbers(const frmInvoiceSetup *w)
    {
        QVector<qint16> n;
        for (const DocumentItem &item : w->document()->items)
            n << item.itemNumber;
        return n;
    }
};

TEST_F(InvoiceWindowsTest, FreeTextLinesAreAddedAboveAndBelowAndOnlyTheyAreDeleted)
{
    frmInvoiceSetup *w = openInvoice();
    EXPECT_EQ(w->txtName->text(), QStringLiteral("Mr John Smith"));
    ASSERT_EQ(w->DataGrid1->topLevelItemCount(), 1);
    for (const char *t : {"First", "Second", "Third"})
        addFreeText(w, QString::fromLatin1(t), true);
    addFreeText(w, QStringLiteral("Thank you"), false);
    addFreeText(w, QStringLiteral("With compliments"), false);
    // The bill's own line is 1. Lines above it count down from 0 and lines below count up from
    // 20000, so the three top lines hold 0, -1 and -2.
    EXPECT_EQ(itemNumbers(w), (QVector<qint16>{-2, -1, 0, 1, 20000, 20001}));

    // openItem takes a zero-based position in the sorted list, not an item number: position 3 is
    // item 1, the bill's line, and position 1 further down is item -1.
    w->openItem(3);
    EXPECT_FALSE(w->cmdDeleteItem->isEnabled()) << "the bill's own line";
    click(w->cmdClear);
    w->openItem(1);
    ASSERT_TRUE(w->cmdDeleteItem->isEnabled());
    click(w->cmdDeleteItem);
    addFreeText(w, QStringLiteral("Fourth"), true);
    // Deleting -1 leaves a gap that is not filled. The new top line goes one below the lowest
    // number, -2, and becomes -3; the other lines keep their numbers.
    EXPECT_EQ(itemNumbers(w), (QVector<qint16>{-3, -2, 0, 1, 20000, 20001}));
}

// The box takes five digits; anything above 32767 would wrap into another bill's number.
TEST_F(InvoiceWindowsTest, ABillNumberAbove32767IsRefused)
{
    addBill(510, 2, pence(1000), pence(200));
    auto *w = showChild<frmInvoiceSetup>();
    ASSERT_TRUE(focusTo(w->txtMatter));
    typeText(w->txtMatter, kMatter);
    ASSERT_TRUE(focusTo(w->txtBillNumber));
    // 65537 is 65536 + 1, so cut down to 16 bits it would become 1, a bill that does exist on this
    // matter. A wrapped number would therefore open the wrong document without any error.
    typeText(w->txtBillNumber, QStringLiteral("65537"));
    EXPECT_FALSE(leaveBillBox(w));
    EXPECT_EQ(w->labBillDets->text(), QStringLiteral("Bill numbers go up to 32767"));
    // Opening a bill writes its header row, so an empty table shows that the refusal came before
    // anything was stored.
    EXPECT_EQ(common::DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM InvoiceHeader")).toInt(), 0);
}

TEST_F(InvoiceWindowsTest, APreviewMarksNothingAndAPdfMarksOnlyWhenItIsWritten)
{
    frmInvoiceSetup *w = openInvoice();
    // The answer is queued before the click because the choice is modal and runs inside it. The
    // cast relies on the form name given here matching the type.
    modals().next(QStringLiteral("frmChequeSelect"), [](Form &f) {
        auto &choice = static_cast<cheques::frmChequeSelect &>(f);
        EXPECT_EQ(choice.labInfo->text(), QStringLiteral("Invoice SMI001001/1"));
        click(choice.cmdOk);
    });
    click(w->cmdPrint);
    auto *preview = Forms::find<reportout::frmPrintPreview>();
    ASSERT_TRUE(preview && preview->isVisible());
    EXPECT_EQ(preview->ReportName, QStringLiteral("Invoices\\SMI001001(1) Invoice"));
    EXPECT_FALSE(preview->AllowCSV);
    EXPECT_FALSE(printed());
    preview->unload();

    // The file cannot be written: a folder stands in its place.
    ASSERT_TRUE(QDir().mkpath(invoicePdf()));
    // The failed write brings up a message of its own, which needs an answer before the click can
    // return.
    messages().answer(MsgResult::vbOK);
    click(w->cmdPDF);
    EXPECT_FALSE(printed()) << "nothing went out";
    // The folder has to go before the second attempt, or that one would fail for the same reason
    // and the marking could not be checked.
    ASSERT_TRUE(QDir(invoicePdf()).removeRecursively());

    messages().answer(MsgResult::vbNo, QStringLiteral("Your PDF file is located at:-"));
    click(w->cmdPDF);
    EXPECT_TRUE(QFileInfo(invoicePdf()).isFile());
    EXPECT_TRUE(printed());
}

// A user's name reaches the file's path only as the output folders clean it.
TEST_F(InvoiceWindowsTest, TheUsersNameCannotLeadThePdfOutOfItsFolder)
{
    common::CurrentUser = QStringLiteral("../../ANN");
    frmInvoiceSetup *w = openInvoice();
    messages().answer(MsgResult::vbNo, QStringLiteral("Your PDF file is located at:-"));
    click(w->cmdPDF);
    const QString pdf = invoicePdf();
    EXPECT_TRUE(QFileInfo(pdf).isFile());
    // Both paths are cleaned first, so a ".." inside the name cannot pass as text that merely
    // begins with the folder. The slash added to the prefix keeps out a neighbouring folder whose
    // name starts with the same letters.
    const QString folder = QDir::cleanPath(outputRoot() + QStringLiteral("/PDFs"));
    EXPECT_TRUE(QDir::cleanPath(QFileInfo(pdf).absolutePath()).startsWith(folder + QLatin1Char('/')))
        << pdf.toStdString();
    EXPECT_TRUE(QFileInfo(pdf).absolutePath().endsWith(QStringLiteral("/Invoices")));
}

TEST_F(InvoiceWindowsTest, ADocumentDeletedElsewhereStopsWithAMessage)
{
    frmInvoiceSetup *w = openInvoice();
    // The rows go while the window still holds its document in memory, so printing has to look at
    // the database again rather than rely on what was loaded.
    common::DataConnection.execute(QStringLiteral("DELETE FROM InvoiceDetail"));
    common::DataConnection.execute(QStringLiteral("DELETE FROM InvoiceHeader"));
    messages().answer(MsgResult::vbOK, QStringLiteral("is no longer on file"));
    click(w->cmdPDF);
    EXPECT_FALSE(QFileInfo::exists(invoicePdf()));
    EXPECT_EQ(Forms::find<reportout::frmPrintPreview>(), nullptr);
}

// Closing the choice by its frame is a Cancel, even after an earlier OK.
TEST_F(InvoiceWindowsTest, ClosingThePrinterChoiceByItsFrameCancels)
{
    frmInvoiceSetup *w = openInvoice();
    // Sets the flag as an earlier OK would leave it. Without this the check below could pass on a
    // value that was already true.
    w->CancelPrint = false;
    modals().next(QStringLiteral("frmChequeSelect"), [](Form &f) { f.close(); });
    click(w->cmdPrint);
    EXPECT_TRUE(w->CancelPrint);
    EXPECT_EQ(Forms::find<reportout::frmPrintPreview>(), nullptr);
}

// Both documents are created before the window opens, so its list holds them. The first PDF run
// covers the ticked one, and the unprinted run is left with the other.
TEST_F(InvoiceWindowsTest, TheBatchSaysWhenNothingIsTickedAndADaysSecondPdfGetsItsOwnName)
{
    addBill(510, 2, pence(1000), pence(200), QDate(2026, 6, 2), QStringLiteral("INV101"));
    Create_Invoice(kMatter, 1, QDate(2026, 6, 1), QStringLiteral("INV100"));
    Create_Invoice(kMatter, 2, QDate(2026, 6, 2), QStringLiteral("INV101"));
    auto *w = showChild<frmInvoicePrinting>();
    ASSERT_EQ(w->lsvInvoiceList->topLevelItemCount(), 2);

    messages().answer(MsgResult::vbOK, QStringLiteral("No invoices or credit notes are ticked."));
    click(w->cmdPriSelected);

    // Previewed: nothing marked.
    w->lsvInvoiceList->topLevelItem(0)->setCheckState(0, Qt::Checked);
    click(w->cmdPriSelected);
    ASSERT_NE(Forms::find<reportout::frmPrintPreview>(), nullptr);
    // The sum covers both headers, so a mark on either document would show.
    EXPECT_EQ(common::DataConnection.scalar(QStringLiteral("SELECT SUM(Printed) FROM InvoiceHeader")).toInt(),
              0);
    Forms::find<reportout::frmPrintPreview>()->unload();

    click(w->optPrintType[2]);
    messages().answer(MsgResult::vbNo, QStringLiteral("Your PDF file is located at:-"));
    click(w->cmdPriSelected);
    // Each queued answer serves one message, so the second PDF needs its own.
    messages().answer(MsgResult::vbNo, QStringLiteral("Your PDF file is located at:-"));
    click(w->cmdPriUnprinted);
    // The name carries the day but no matter or bill, so two runs on one day would share it; the
    // second file gets " (2)" and the first is kept. 15 June is neither document's own date, which
    // are 1 and 2 June.
    const QString day = QStringLiteral("Invoices - Credit Notes 15-06-2026");
    EXPECT_TRUE(QFileInfo::exists(reportout::pdfFilePath(common::CurrentUser, day)));
    EXPECT_TRUE(QFileInfo::exists(reportout::pdfFilePath(common::CurrentUser, day + QStringLiteral(" (2)"))));
    EXPECT_EQ(common::DataConnection.scalar(QStringLiteral("SELECT SUM(Printed) FROM InvoiceHeader")).toInt(),
              2);
    // With nothing left to print, the list shows a single row with this text in its fifth column.
    EXPECT_EQ(w->lsvInvoiceList->topLevelItem(0)->text(4),
              QStringLiteral("No unprinted invoices/credit notes"));
}

TEST_F(InvoiceWindowsTest, TheDepthOfTheLetterheadIsKeptToOneDecimalUpToNine)
{
    auto *w = showChild<frmInvoiceDefaults>();
    EXPECT_EQ(w->txtHeader->text(), QStringLiteral("***** Invoice *****"));
    EXPECT_FALSE(w->txtDepth->isEnabled());
    click(w->chkHeaded);
    // Moving the focus away is what triggers the check. A refused 9.1 keeps the focus and stays as
    // typed, while an accepted 2 is rewritten as 2.0. The case after the refusal shows that the
    // box can still be corrected.
    const struct
    {
        const char *typed;
        bool accepted;
        const char *shown;
    } cases[] = {
        {"2", true, "2.0"}, {"0", true, "0.0"}, {"9", true, "9.0"}, {"9.1", false, "9.1"}, {"", true, "0.0"}};
    for (const auto &c : cases) {
        ASSERT_TRUE(focusTo(w->txtDepth));
        w->txtDepth->clear();
        typeText(w->txtDepth, QString::fromLatin1(c.typed));
        EXPECT_EQ(focusTo(w->txtHeader), c.accepted) << c.typed;
        EXPECT_EQ(w->txtDepth->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    w->txtDepth->setText(QStringLiteral("2.5"));
    EXPECT_FALSE(w->chkSepOutlay->isEnabled()) << "the detail page goes with the total";
    click(w->chkOutlay);
    click(w->chkSepOutlay);
    EXPECT_TRUE(w->chkSepOutlay->isChecked());
    // Unticking the total must also clear the detail page, not just disable it, or a hidden tick
    // would be saved. The total is ticked again below so that the saved record has it on.
    click(w->chkOutlay);
    EXPECT_FALSE(w->chkSepOutlay->isChecked());
    EXPECT_FALSE(w->chkSepOutlay->isEnabled());
    click(w->chkOutlay);
    ASSERT_TRUE(focusTo(w->txtFooter));
    w->txtFooter->clear();
    click(w->cmdSave);
    const std::optional<InvoiceDefaults> d = Load_Defaults();
    ASSERT_TRUE(d.has_value());
    EXPECT_TRUE(d->headedPaper);
    EXPECT_FLOAT_EQ(d->depthHead, 2.5f);
    EXPECT_TRUE(d->outlayTotal);
    EXPECT_EQ(common::DataConnection
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM InvoiceDefaults WHERE Footer = ''"))
                  .toInt(),
              1)
        << "an empty footer is stored empty";
}

TEST_F(InvoiceWindowsTest, ACreditNoteIsOpenedInTheSameSetupAndSaysWhenTheBillWasCreditedTwice)
{
    addCreditNote(700, 1, pence(6000), {pence(1000)}, QDate(2026, 6, 9));
    addCreditNote(600, 1, pence(12000), {pence(2000)}, QDate(2026, 6, 5));
    auto *w = showChild<frmCreditNoteSetup>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Setup Credit Note"));
    ASSERT_TRUE(focusTo(w->txtMatter));
    typeText(w->txtMatter, kMatter);
    EXPECT_EQ(w->txtBillNumber->text(), QStringLiteral("1"));
    EXPECT_EQ(w->labBillAmount->text(), QStringLiteral("120.00"));
    messages().answer(MsgResult::vbOK, QStringLiteral("has been credited 2 times"));
    ASSERT_TRUE(leaveBillBox(w));
    ASSERT_EQ(w->document()->items.size(), 1);
    EXPECT_EQ(w->document()->items[0].net, pence(10000));
    // Free text lines belong to invoices only, so the shared window hides the button here.
    EXPECT_FALSE(w->cmdAddItem->isVisible());
}

} // namespace
