// The report chooser as a user works it: outputs, copies, orientation, the CSV rule of each entry, a
// workstation without a printer, and Start handing the choice to the report window.
#include "PrintFileFixture.h"

#include "common/Globals.h"
#include "platform/db/TransactionGuard.h"
#include "platform/files/FileOps.h"
#include "platform/os/Folders.h"
#include "platform/printer/Printer.h"
#include "reportout/PrintFile.h"
#include "reportout/windows/PrinterList.h"
#include "reportout/windows/ReportChooser.h"
#include "reportout/windows/ReportOutputs.h"
#include "reportout/windows/ReportWindow.h"
#include "reportout/windows/frmPrintPreview.h"
#include "support/FixturePrinters.h"

#include <QProcess>
#include <functional>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace reportouttest;
using namespace testsupport;
using reportout::ReportChooser;

namespace reportouttest {

// A report window that records what it was handed and lays out one page.
class frmTestReport : public reportout::ReportWindow
{
    Q_OBJECT
public:
    // The tests look for this title again as the preview's report name and as the title of the
    // printed job.
    frmTestReport() { setWindowTitle(QStringLiteral("Test Report")); }
    // Static, because the chooser makes the window itself and a test may have no pointer to it.
    // SetUp puts it back to 0.
    static inline int built = 0;
    // Runs inside Build_Report before the print file is written, so a test can act while the
    // report is under way. Empty means nothing extra happens.
    static inline std::function<void()> duringBuild;
    // Gives the tests a public way to start the run that ends in Build_Report.
    void ok() { Run_Report(); }

protected:
    int Build_Report() override
    {
        ++built;
        if (duringBuild)
            duringBuild();
        writePrintFile(reportout::printFilePath(), pagedReport(1));
        return 1;
    }
};

class frmTestReports : public ReportChooser
{
    Q_OBJECT
public:
    // Copied into the table when the chooser asks for it, so a test sets it before making the
    // chooser it wants to look at.
    static inline bool right = true;

protected:
    reportout::ChooserTable chooserTable() const override
    {
        // All three entries open the same window class, so a test can wait for frmTestReport
        // whichever row is selected.
        reportout::ChooserTable t;
        for (const char *name : {"First", "Second", "Third"})
            t.entries.push_back(
                {QString::fromLatin1(name), [] { return platform::ui::Forms::instance<frmTestReport>(); }});
        // The first two entries need no right. Without it the list holds First and Second, with it
        // all three.
        t.openToAll = 2;
        t.holdsRight = right;
        // Entries count from 0, so this is Second, the row the CSV tests select.
        t.withoutCsv = {1};
        return t;
    }
};

} // namespace reportouttest

namespace {

// Each test starts with a freshly opened chooser on its first entry and with the static members of
// the test forms put back.
class ReportChooserTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        common::CurrentUser = QStringLiteral("JOHN");
        // These statics outlive a test, so they are put back before the chooser is made and reads
        // them.
        frmTestReports::right = true;
        frmTestReport::built = 0;
        frmTestReport::duringBuild = nullptr;
        chooser = platform::ui::Forms::instance<frmTestReports>();
        ASSERT_TRUE(chooser->showModeless());
        // The second call meets a chooser that is already open and must succeed as well.
        ASSERT_TRUE(chooser->showModeless());
        ASSERT_TRUE(testsupport::showActive(chooser));
    }
    void TearDown() override
    {
        // The chooser is closed before the base fixture is torn down. The pointer is null if the
        // form has already been destroyed.
        if (chooser)
            chooser->unload();
        TolvaneTest::TearDown();
    }
    QRadioButton *output(int i) { return chooser->optPrintType[i]; }
    // The chooser as it opens with these printers on the machine.
    std::shared_ptr<testsupport::FixturePrinters> reopenWith(std::vector<testsupport::FixtureQueue> queues)
    {
        // The open chooser goes first, so that the one made below starts with the new queues. The
        // returned object lets a test change the queues later and find the job file of each.
        chooser->unload();
        auto printers = testsupport::useFixturePrinters(std::move(queues), userFolder());
        chooser = platform::ui::Forms::instance<frmTestReports>();
        EXPECT_TRUE(chooser->showModeless());
        EXPECT_TRUE(testsupport::showActive(chooser));
        return printers;
    }
    void choosePrinter(const QString &name)
    {
        // Looks up the item data, which is the bare printer name. The visible text also holds the
        // location, so it would not match.
        const int row = chooser->cboPrinters->findData(name);
        ASSERT_GE(row, 0) << name.toStdString();
        chooser->cboPrinters->setCurrentIndex(row);
    }
    // A QPointer turns null when its form is destroyed, which is what the check in TearDown relies
    // on.
    QPointer<frmTestReports> chooser;
};

TEST_F(ReportChooserTest, OpensOnPreviewPortraitOneCopyWithoutAPrinter)
{
    EXPECT_TRUE(output(ReportChooser::Preview)->isChecked());
    EXPECT_TRUE(chooser->optOrient[0]->isChecked());
    EXPECT_EQ(chooser->txtCopies->text(), QStringLiteral("1"));
    EXPECT_FALSE(chooser->txtCopies->isEnabled());
    EXPECT_FALSE(chooser->UpDown1->isEnabled());
    // The count is 1 and not 0 because the notice that there is no printer is itself an item. The
    // box is disabled, so it can't be picked as a printer.
    ASSERT_EQ(chooser->cboPrinters->count(), 1);
    EXPECT_EQ(chooser->cboPrinters->itemText(0), QStringLiteral("No Printer Installed"));
    EXPECT_FALSE(chooser->cboPrinters->isEnabled());
    // Preview, CSV and PDF still run on an A4 page.
    EXPECT_TRUE(chooser->cmdStartRep->isEnabled());
    EXPECT_EQ(chooser->lstRepList->count(), 3);
    EXPECT_EQ(chooser->lstRepList->currentRow(), 0);
    // The picture is for looking at; no check depends on it.
    chooser->grab().save(tempFile(QStringLiteral("frmTestReports.png")));
}

TEST_F(ReportChooserTest, WithoutTheRightOnlyTheFirstEntriesAreListed)
{
    // SetUp opened its chooser with the right held, so that one is closed and a second one made
    // after the flag has changed.
    chooser->unload();
    frmTestReports::right = false;
    chooser = platform::ui::Forms::instance<frmTestReports>();
    ASSERT_TRUE(chooser->showModeless());
    ASSERT_TRUE(testsupport::showActive(chooser));
    ASSERT_EQ(chooser->lstRepList->count(), 2);
    EXPECT_EQ(chooser->lstRepList->item(1)->text(), QStringLiteral("Second"));
}

TEST_F(ReportChooserTest, CopiesOutsideOneToNineBecomeOne)
{
    // What is typed into the copies field, and what it holds once the focus has moved on.
    struct Case
    {
        QString typed;
        QString kept;
    };
    const Case cases[] = {
        {QStringLiteral("12"), QStringLiteral("1")}, {QStringLiteral("0"), QStringLiteral("1")},
        {QStringLiteral("9"), QStringLiteral("9")},  {QString(), QStringLiteral("1")},
        {QStringLiteral("3"), QStringLiteral("3")},  {QStringLiteral("x5"), QStringLiteral("5")}};
    // The copies field is disabled for the other outputs, so Print has to be chosen before
    // anything can be typed.
    click(output(ReportChooser::Print));
    ASSERT_TRUE(chooser->txtCopies->isEnabled());
    for (const Case &c : cases) {
        ASSERT_TRUE(focusTo(chooser->txtCopies));
        // Clears what the case before left behind. For the case with an empty string this clearing
        // is the whole input, and the field must come back as 1.
        chooser->txtCopies->selectAll();
        chooser->txtCopies->del();
        typeText(chooser->txtCopies, c.typed);
        // Leaving the field is part of the case: the text is compared after the focus has gone to
        // the list.
        ASSERT_TRUE(focusTo(chooser->lstRepList));
        EXPECT_EQ(chooser->txtCopies->text(), c.kept) << c.typed.toStdString();
    }
    // The up-down steps between 1 and 9.
    chooser->txtCopies->setText(QStringLiteral("9"));
    // At 9 the up button and at 1 the down button must leave the number alone, with no wrapping
    // round. From 1 the up button gives 2.
    click(chooser->UpDown1Up);
    EXPECT_EQ(chooser->txtCopies->text(), QStringLiteral("9"));
    chooser->txtCopies->setText(QStringLiteral("1"));
    click(chooser->UpDown1Down);
    EXPECT_EQ(chooser->txtCopies->text(), QStringLiteral("1"));
    click(chooser->UpDown1Up);
    EXPECT_EQ(chooser->txtCopies->text(), QStringLiteral("2"));
    // Another output resets them.
    click(output(ReportChooser::CsvFile));
    // The field held 2 before the click, so a 1 here shows a real reset.
    EXPECT_EQ(chooser->txtCopies->text(), QStringLiteral("1"));
    EXPECT_FALSE(chooser->txtCopies->isEnabled());
}

TEST_F(ReportChooserTest, AnEntryWithoutCsvFallsBackToPreview)
{
    click(output(ReportChooser::CsvFile));
    // Row 1 is the entry listed in withoutCsv. Selecting it while CSV is chosen must both disable
    // that output and move the choice to Preview.
    chooser->lstRepList->setCurrentRow(1);
    EXPECT_FALSE(output(ReportChooser::CsvFile)->isEnabled());
    EXPECT_TRUE(output(ReportChooser::Preview)->isChecked());
    chooser->lstRepList->setCurrentRow(2);
    EXPECT_TRUE(output(ReportChooser::CsvFile)->isEnabled());
    // Going to an entry that has CSV makes the output available again but does not bring the
    // earlier choice back.
    EXPECT_FALSE(output(ReportChooser::CsvFile)->isChecked());
}

TEST_F(ReportChooserTest, PdfFolderThatCannotBeMadeDisablesPdfOnce)
{
    // A plain file is put where the output root should be, so no folder can be made below it.
    platform::files::writeFileReplacing(outputRoot() + QStringLiteral("/blocked"), "x");
    platform::os::setOutputRoot(outputRoot() + QStringLiteral("/blocked"));
    // The answer is set before the click because the message comes up while the click is being
    // handled.
    messages().answer(MsgResult::vbOK, QStringLiteral("Unable to create the PDFs file folder."));
    click(output(ReportChooser::PdfFile));
    EXPECT_FALSE(output(ReportChooser::PdfFile)->isEnabled());
    EXPECT_TRUE(output(ReportChooser::Preview)->isChecked());
    // One message in all: falling back to Preview must not raise another.
    EXPECT_EQ(messages().messages().size(), 1);
}

TEST_F(ReportChooserTest, PrintWithoutAPrinterIsRefusedAndOpensNoReport)
{
    // Print can be chosen without a printer. The refusal comes at Start, and the choice stays on
    // Print afterwards.
    click(output(ReportChooser::Print));
    messages().answer(MsgResult::vbOK, QStringLiteral("Error : "));
    click(chooser->cmdStartRep);
    EXPECT_EQ(messages().last().title, QStringLiteral("Printer Error"));
    EXPECT_EQ(messages().last().icon, MsgIcon::vbExclamation);
    EXPECT_TRUE(messages().last().text.contains(QStringLiteral("Printer: ")));
    EXPECT_EQ(frmTestReport::built, 0);
    EXPECT_TRUE(output(ReportChooser::Print)->isChecked());
}

TEST_F(ReportChooserTest, StartHandsOutputOrientationAndCopiesToTheReportWindow)
{
    // The first three fields are set in the chooser, the last three are what the report window
    // must then hold.
    struct Case
    {
        int output;
        bool landscape;
        QString copies;
        int printType, orientation, repCopies;
    };
    const QString pdfPrinter = userFolder() + QStringLiteral("/printed.pdf");
    // Start refuses to print without a printer, so the Print case needs a current one. This one is
    // a PDF file in the test's user folder.
    platform::printer::setCurrentPdfPrinter(pdfPrinter);
    // The window's numbers are 1 for Print, 2 for Preview, 3 for CSV and 4 for PDF, with
    // orientation 1 for portrait and 2 for landscape. The last case, landscape with three copies
    // to the printer, therefore expects 1, 2 and 3.
    const Case cases[] = {{ReportChooser::Preview, false, QStringLiteral("1"), 2, 1, 1},
                          {ReportChooser::CsvFile, true, QStringLiteral("1"), 3, 2, 1},
                          {ReportChooser::PdfFile, false, QStringLiteral("1"), 4, 1, 1},
                          {ReportChooser::Print, true, QStringLiteral("3"), 1, 2, 3}};
    for (const Case &c : cases) {
        click(output(c.output));
        click(chooser->optOrient[c.landscape ? 1 : 0]);
        if (c.output == ReportChooser::Print)
            chooser->txtCopies->setText(c.copies);
        // Set up before the click, since Start opens the window modally. The handler has to unload
        // the window so that the click can return.
        modals().next(QStringLiteral("frmTestReport"), [&](Form &f) {
            auto &w = static_cast<frmTestReport &>(f);
            EXPECT_EQ(w.PrintType, c.printType);
            EXPECT_EQ(w.Orientation, c.orientation);
            EXPECT_EQ(w.RepCopies, c.repCopies);
            EXPECT_EQ(w.chooser(), chooser.data());
            w.unload();
        });
        click(chooser->cmdStartRep);
        // Fails if the window did not open. Without it, the checks in the handler could be skipped
        // unnoticed.
        modals().verifyAllUsed();
    }
}

TEST_F(ReportChooserTest, AReportReadsInOneReadUnitThatAWriterDoesNotWaitFor)
{
    const QString file = dataFile(QStringLiteral("TolLaw.db"));
    platform::db::Connection &data = common::DataConnection;
    data.open(file, true);
    {
        // The block ends this unit before the report starts, so inTransaction in the hook can't be
        // true because of it.
        platform::db::TransactionGuard unit(data);
        // A table of the program's own (a practice's schema on a server holds nothing else), one row.
        data.execute(QStringLiteral("DELETE FROM Counters"));
        data.execute(QStringLiteral("INSERT INTO Counters (InvoiceNumber, BankRecLink) VALUES (0, 0)"));
        unit.commit();
    }
    // Reads through the report's own connection, so inside the hook it sees what the report sees.
    const auto n = [&] {
        return data.scalar(QStringLiteral("SELECT InvoiceNumber FROM Counters")).toLongLong();
    };
    // Both start at the opposite of what is expected, so the test also fails if the hook does not
    // run.
    bool inUnit = false;
    bool writing = true;
    QVector<qint64> seen;
    frmTestReport::duringBuild = [&] {
        inUnit = data.inTransaction();
        writing = data.inWritingUnit();
        seen << n();
        // Another workstation posts between two reads of the report.
        platform::db::Connection other;
        // A second connection to the same file stands for the other workstation. Its commit has to
        // go through while the report's unit is still open.
        other.open(file);
        platform::db::TransactionGuard posting(other);
        other.execute(QStringLiteral("UPDATE Counters SET InvoiceNumber = 1"));
        posting.commit();
        // The other connection has committed 1 by now, but this read belongs to the same unit as
        // the first and must still give 0.
        seen << n();
    };
    click(output(ReportChooser::Preview));
    modals().next(QStringLiteral("frmTestReport"), [](Form &f) { static_cast<frmTestReport &>(f).ok(); });
    click(chooser->cmdStartRep);
    modals().verifyAllUsed();
    EXPECT_EQ(frmTestReport::built, 1);
    EXPECT_TRUE(inUnit);
    EXPECT_FALSE(writing);
    EXPECT_EQ(seen, (QVector<qint64>{0, 0})) << "the report's reads agree";
    EXPECT_FALSE(data.inTransaction());
    // With the report's unit over, the same query gives the posted 1. This shows that the two
    // zeros came from the unit and not from an update that failed.
    EXPECT_EQ(n(), 1);
    // The finished report left its preview open, so it is closed before the connection is.
    if (auto *preview = platform::ui::Forms::find<reportout::frmPrintPreview>())
        preview->unload();
    data.close();
}

TEST_F(ReportChooserTest, ARecordWindowsReportAlwaysOpensInThePreview)
{
    // Print, landscape and four copies are set first so that the checks below can show that none
    // of them reaches the window.
    click(output(ReportChooser::Print));
    click(chooser->optOrient[1]);
    chooser->txtCopies->setText(QStringLiteral("4"));
    auto *window = platform::ui::Forms::instance<frmTestReport>();
    // Entry 2 becomes the selected row. It has CSV, which is why the preview is expected to allow
    // it further down.
    ASSERT_TRUE(chooser->prepareRecordReport(2, *window));
    EXPECT_EQ(chooser->lstRepList->currentRow(), 2);
    EXPECT_EQ(window->PrintType, reportout::PrintToPreview);
    EXPECT_EQ(window->Orientation, 1);
    EXPECT_EQ(window->RepCopies, 1);
    modals().next(QStringLiteral("frmTestReport"), [](Form &f) { static_cast<frmTestReport &>(f).ok(); });
    // The window is opened directly here, without a click on Start, so the values set by
    // prepareRecordReport are the ones in use.
    window->exec();
    EXPECT_EQ(frmTestReport::built, 1);
    auto *preview = platform::ui::Forms::find<reportout::frmPrintPreview>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->ReportName, QStringLiteral("Test Report"));
    EXPECT_TRUE(preview->AllowCSV);
    preview->unload();
}

TEST_F(ReportChooserTest, ThePreviewRefusesCsvWhenTheEntryHasNone)
{
    // Second has no CSV. That must follow the report into the preview, where the CSV button is
    // disabled too.
    chooser->lstRepList->setCurrentRow(1);
    modals().next(QStringLiteral("frmTestReport"), [](Form &f) { static_cast<frmTestReport &>(f).ok(); });
    click(chooser->cmdStartRep);
    auto *preview = platform::ui::Forms::find<reportout::frmPrintPreview>();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->AllowCSV);
    EXPECT_FALSE(preview->cmdCSV->isEnabled());
    preview->unload();
}

// Reads a PDF file's title from the output of pdfinfo. A file without a title line gives an empty
// string, and a tool that takes over a minute gives a text that shows up in the failed comparison.
QString pdfTitle(const QString &file)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {file});
    if (!info.waitForFinished(60000))
        return QStringLiteral("(pdfinfo did not finish)");
    for (const QString &line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Title:")))
            return line.mid(6).trimmed();
    return QString();
}

// The names differ, so the job file that appears tells which queue was printed to.
const testsupport::FixtureQueue accounts{QStringLiteral("Accounts_Laser"), QStringLiteral("Room 1"), true};
const testsupport::FixtureQueue office{QStringLiteral("Office_Laser"), QStringLiteral("Room 2")};
const testsupport::FixtureQueue added{QStringLiteral("Added_Laser"), QStringLiteral("Hall")};

TEST_F(ReportChooserTest, TheJobGoesToThePrinterChosenWhateverTheListDidMeanwhile)
{
    auto printers = reopenWith({accounts, office});
    choosePrinter(office.name);
    click(output(ReportChooser::Print));
    // Another queue comes in ahead of the chosen one while the chooser is open.
    printers->setQueues({added, accounts, office});
    modals().next(QStringLiteral("frmTestReport"), [](Form &f) { static_cast<frmTestReport &>(f).ok(); });
    click(chooser->cmdStartRep);
    EXPECT_EQ(frmTestReport::built, 1);
    EXPECT_TRUE(QFile::exists(printers->jobFile(office.name)));
    EXPECT_FALSE(QFile::exists(printers->jobFile(added.name)));
    EXPECT_FALSE(QFile::exists(printers->jobFile(accounts.name)));
    // The printer used is remembered by name, the form in which fillPrinterList takes it.
    EXPECT_EQ(common::LastPrinterName, office.name);
    // The queue shows the job under the report's title.
    EXPECT_EQ(pdfTitle(printers->jobFile(office.name)), QStringLiteral("Test Report"));
}

TEST_F(ReportChooserTest, APrinterThatWentIsSaidToHaveGoneAndNoOtherPrints)
{
    auto printers = reopenWith({accounts, office});
    // Cleared first, so that finding it still empty at the end shows that the refused job did not
    // record a printer.
    common::LastPrinterName = QString();
    choosePrinter(office.name);
    click(output(ReportChooser::Print));
    // The chosen queue is gone, but there are still two in the list, so a chooser that went by
    // position would find one to print on.
    printers->setQueues({accounts, added});
    messages().answer(MsgResult::vbOK, QStringLiteral("The printer Office_Laser is no longer available."));
    click(chooser->cmdStartRep);
    EXPECT_EQ(messages().last().title, QStringLiteral("Printer Error"));
    EXPECT_EQ(frmTestReport::built, 0);
    EXPECT_FALSE(QFile::exists(printers->jobFile(accounts.name)));
    EXPECT_FALSE(QFile::exists(printers->jobFile(added.name)));
    EXPECT_TRUE(common::LastPrinterName.isEmpty());
    // The list has been refreshed as well: the missing printer can't be chosen again.
    EXPECT_EQ(chooser->cboPrinters->findData(office.name), -1);
}

TEST_F(ReportChooserTest, AStoppedPrinterStopsOnlyPrinting)
{
    // A copy, because the shared queue is constant and used by other tests.
    testsupport::FixtureQueue paused = accounts;
    paused.stopped = true;
    reopenWith({paused, office});
    choosePrinter(paused.name);
    for (int kind : {ReportChooser::Preview, ReportChooser::PdfFile, ReportChooser::CsvFile}) {
        click(output(kind));
        // It is enough that the window opens, so it is unloaded without running the report.
        modals().next(QStringLiteral("frmTestReport"), [](Form &f) { f.unload(); });
        click(chooser->cmdStartRep);
        modals().verifyAllUsed();
    }
    // Checked before Print is tried, since that is where the one expected message comes from.
    EXPECT_TRUE(messages().messages().isEmpty());
    click(output(ReportChooser::Print));
    messages().answer(MsgResult::vbOK, QStringLiteral("Error : "));
    click(chooser->cmdStartRep);
    EXPECT_EQ(messages().last().title, QStringLiteral("Printer Error"));
}

TEST(PrinterListTest, SelectsTheLastPrinterElseTheCurrentElseTheFirst)
{
    using platform::printer::PrinterEntry;
    const std::vector<PrinterEntry> printers{
        {0, QStringLiteral("Alpha"), QStringLiteral("Room 1"), false, false},
        {1, QStringLiteral("Beta"), QStringLiteral("Room 2"), true, false},
        {2, QStringLiteral("Gamma"), QStringLiteral("Hall"), false, false}};
    struct Case
    {
        QString last, current;
        int selected;
    };
    // Gamma is found as the last printer, row 2. Removed is not in the list, so the current Beta
    // gives row 1. In lower case, gamma does not match Gamma, so the current Alpha gives row 0.
    // With neither name in the list, the first row is taken.
    const Case cases[] = {{QStringLiteral("Gamma"), QStringLiteral("Beta"), 2},
                          {QStringLiteral("Removed"), QStringLiteral("Beta"), 1},
                          {QStringLiteral("gamma"), QStringLiteral("Alpha"), 0},
                          {QStringLiteral("Removed"), QStringLiteral("Gone"), 0}};
    for (const Case &c : cases) {
        QComboBox box;
        reportout::fillPrinterList(&box, printers, c.last, c.current);
        ASSERT_EQ(box.count(), 3);
        EXPECT_EQ(box.currentIndex(), c.selected) << c.last.toStdString();
        EXPECT_EQ(box.itemText(1), QStringLiteral("Beta  On  Room 2"));
        // The item data is the name without the location, which choosePrinter above searches for.
        EXPECT_EQ(box.itemData(2).toString(), QStringLiteral("Gamma"));
        EXPECT_TRUE(box.isEnabled());
    }
    QComboBox none;
    // With no printers the last name given makes no difference: the box holds the notice alone and
    // is disabled.
    reportout::fillPrinterList(&none, {}, QStringLiteral("Alpha"), QString());
    ASSERT_EQ(none.count(), 1);
    EXPECT_EQ(none.currentText(), QStringLiteral("No Printer Installed"));
    EXPECT_FALSE(none.isEnabled());
}

} // namespace

#include "ReportChooserTest.moc"
