// One small report of the system's own data (the nominal accounts with their balances) laid out into the
// print-command file and sent from a chooser to each of the four outputs.
#include "PrintFileFixture.h"

#include "common/Globals.h"
#include "platform/files/AnsiText.h"
#include "platform/printer/Printer.h"
#include "platform/runtime/Format.h"
#include "reportout/PrintFile.h"
#include "reportout/RepPrint.h"
#include "reportout/windows/ReportChooser.h"
#include "reportout/windows/ReportOutputs.h"
#include "reportout/windows/ReportWindow.h"
#include "reportout/windows/frmPrintPreview.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

using namespace reportouttest;
using namespace testsupport;
using reportout::ReportChooser;

namespace reportouttest {

// Code, description and balance of every nominal account, laid out by the report page engine.
class frmNominalBalancesTest : public reportout::ReportWindow
{
    Q_OBJECT
public:
    // The title is set here because Build_Report copies it into the report, and the test expects
    // the same words as the preview's report name and as the base name of the CSV and PDF files.
    explicit frmNominalBalancesTest() { setWindowTitle(QStringLiteral("Nominal Balances")); }
    void ok() { Run_Report(); }

protected:
    // The settings go in before the header is laid out, and the columns before their header and
    // rows. MaxPage is read after EndPrint, once the layout is finished, and handed back as the
    // page count.
    int Build_Report() override
    {
        reportout::RepPrint rep;
        rep.PrintObj = &PrintObj();
        rep.PrintFont = QStringLiteral("Arial");
        rep.Orient = Orientation;
        rep.LeftMargin = 250;
        rep.RightMargin = 200;
        rep.Title = windowTitle();
        rep.Title1 = QStringLiteral("Test Practice");
        rep.OpeningBalDate = QStringLiteral("01/04/2026");
        rep.PeriodNumber = 3;
        rep.DoHeader();
        // The three headings, the three alignments and the count 3 go together, while the width
        // list has one entry more, a leading 0. A new column also needs a cell in DoDetail and
        // DoTotal.
        rep.Setup_Columns({QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Balance")},
                          {0, 15, 55, 25},
                          {reportout::JustifyLeft, reportout::JustifyLeft, reportout::JustifyRight}, 3);
        rep.DoColumnHeader();
        platform::db::Recordset rs = common::DataConnection.query(
            QStringLiteral("SELECT Code, Description, Balance FROM Nominal ORDER BY Code"));
        Currency total;
        for (; !rs.eof(); rs.moveNext()) {
            const Currency balance = rs.currency(QStringLiteral("Balance"));
            total = total + balance;
            QStringList cells{rs.text(QStringLiteral("Code")), rs.text(QStringLiteral("Description")),
                              platform::runtime::Format(balance, QStringLiteral("#,##0.00"))};
            rep.DoDetail(cells, {false, false, false});
        }
        // The empty first cell keeps the word Total under Description and the figure under
        // Balance.
        rep.DoTotal({QString(), QStringLiteral("Total"),
                     platform::runtime::Format(total, QStringLiteral("#,##0.00"))});
        rep.EndPrint();
        return rep.MaxPage;
    }
};

class frmNominalReportsTest : public ReportChooser
{
    Q_OBJECT
protected:
    reportout::ChooserTable chooserTable() const override
    {
        reportout::ChooserTable t;
        t.entries.push_back(
            {QStringLiteral("Nominal Balances"), [] { return Forms::instance<frmNominalBalancesTest>(); }});
        t.openToAll = 1;
        return t;
    }
};

} // namespace reportouttest

namespace {

constexpr int kAccounts = 80;

// "Account n" names on a page of a PDF, in order.
QStringList accountsOn(const QString &pdf, int page)
{
    QStringList names;
    const QString t = pdfText(pdf, page);
    // The pattern takes the whole number, so Account 1 and Account 10 give different names, and a
    // row that is missing or moved to another page changes the list.
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("Account \\d+")).globalMatch(t);
    while (it.hasNext())
        names << it.next().captured(0);
    return names;
}

class NominalReportTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        common::CurrentUser = QStringLiteral("JOHN");
        common::UserSettingsFolder = userFolder();
        common::DataConnection.open(mainDataFile());
        // Emptied first so that the accounts added below are the only ones counted and summed.
        db().execute(QStringLiteral("DELETE FROM Nominal"));
        // Account 1 gets 100 - 2,000 = -1,900 and account 80 gets 8,000 - 2,000 = 6,000, so both
        // signs occur. The total is 100 x 3,240 - 80 x 2,000 = 164,000.
        for (int i = 1; i <= kAccounts; ++i)
            db().execute(QStringLiteral("INSERT INTO Nominal (Code, Description, Balance) VALUES (?, ?, ?)"),
                         {QStringLiteral("%1").arg(1000 + i), QStringLiteral("Account %1").arg(i),
                          Currency::fromUnits(i * 100 - 2000)});
        chooser = Forms::instance<frmNominalReportsTest>();
        ASSERT_TRUE(chooser->showModeless());
        ASSERT_TRUE(chooser->showModeless());
        ASSERT_TRUE(testsupport::showActive(chooser));
    }
    void TearDown() override
    {
        // The test unloads the preview itself; this catches one left open when an assertion ends
        // the test early. The windows go before the connection is closed.
        if (auto *p = Forms::find<reportout::frmPrintPreview>())
            p->unload();
        if (chooser)
            chooser->unload();
        common::DataConnection.close();
        TolvaneTest::TearDown();
    }
    // The handler for the report window must be queued before cmdStartRep is clicked, because the
    // click is what opens that window. verifyAllUsed then fails if the window did not come up.
    void start(int output)
    {
        click(chooser->optPrintType[output]);
        modals().next(QStringLiteral("frmNominalBalancesTest"),
                      [](Form &f) { static_cast<frmNominalBalancesTest &>(f).ok(); });
        click(chooser->cmdStartRep);
        modals().verifyAllUsed();
    }
    QPointer<frmNominalReportsTest> chooser;
};

TEST_F(NominalReportTest, OneReportToAllFourOutputs)
{
    // Preview: its pages, looked at.
    start(ReportChooser::Preview);
    auto *preview = Forms::find<reportout::frmPrintPreview>();
    ASSERT_NE(preview, nullptr);
    // Kept as the yardstick for the later outputs: the PDF file and the printed file must both
    // have this many pages.
    const int pages = preview->MaxPage;
    EXPECT_GE(pages, 2);
    EXPECT_EQ(preview->ReportName, QStringLiteral("Nominal Balances"));
    // Setting the index in code does not emit activated, which Qt sends for a user's choice, so
    // the test emits it itself.
    preview->cboZoom->setCurrentIndex(4);
    emit preview->cboZoom->activated(4);
    preview->resize(1000, 1100);
    preview->grab().save(tempFile(QStringLiteral("NominalBalances-preview.png")));
    preview->unload();

    // CSV: rows and columns.
    const QString csv = outputRoot() + QStringLiteral("/CSVs/JOHN/Nominal Balances.csv");
    messages().answer(MsgResult::vbOK, QStringLiteral("Your CSV file is located at:-\n\n") + csv);
    start(ReportChooser::CsvFile);
    const QStringList rows = platform::files::readLines(csv);
    EXPECT_TRUE(rows.contains(QStringLiteral("\"1001\",\"Account 1\",\"-1,900.00\"")));
    EXPECT_TRUE(rows.contains(QStringLiteral("\"1080\",\"Account 80\",\"6,000.00\"")));
    int detailRows = 0;
    // A three-cell row has two joints between quoted cells, and the opening quote before Account
    // rules out the column headings and the total, which leaves the account rows.
    for (const QString &row : rows)
        if (row.count(QStringLiteral("\",\"")) == 2 && row.contains(QStringLiteral("\"Account ")))
            ++detailRows;
    EXPECT_EQ(detailRows, kAccounts);
    EXPECT_TRUE(rows.last().contains(QStringLiteral("\"Total\",\"164,000.00\"")))
        << rows.last().toStdString();

    // PDF: sound, and its text in order.
    const QString pdf = outputRoot() + QStringLiteral("/PDFs/JOHN/Nominal Balances.pdf");
    messages().answer(MsgResult::vbNo, QStringLiteral("Your PDF file is located at:-\n\n") + pdf);
    start(ReportChooser::PdfFile);
    ASSERT_TRUE(qpdfChecks(pdf));
    EXPECT_EQ(pdfPages(pdf), pages);
    const QString all = pdfText(pdf);
    // The blank after the 1 keeps Account 10 to Account 19 from passing for Account 1.
    const int a1 = all.indexOf(QStringLiteral("Account 1 "));
    const int a40 = all.indexOf(QStringLiteral("Account 40"));
    const int total = all.indexOf(QStringLiteral("164,000.00"));
    // indexOf gives -1 for text it does not find. With the first position at 0 or more and the
    // three rising, all three texts must be present.
    EXPECT_GE(a1, 0);
    EXPECT_LT(a1, a40);
    EXPECT_LT(a40, total);

    // Printing to a PDF-file printer: the same pages.
    const QString printed = userFolder() + QStringLiteral("/printed.pdf");
    platform::printer::setCurrentPdfPrinter(printed);
    start(ReportChooser::Print);
    ASSERT_TRUE(qpdfChecks(printed));
    // QFile::copy does not overwrite, so copies left by an earlier run are removed first.
    QFile::remove(tempFile(QStringLiteral("NominalBalances.pdf")));
    QFile::remove(tempFile(QStringLiteral("NominalBalances-printed.pdf")));
    QFile::copy(pdf, tempFile(QStringLiteral("NominalBalances.pdf")));
    QFile::copy(printed, tempFile(QStringLiteral("NominalBalances-printed.pdf")));
    ASSERT_EQ(pdfPages(printed), pages);
    // Two empty lists would compare equal in the loop below, so page 1 of the PDF must first be
    // shown to hold account names.
    EXPECT_FALSE(accountsOn(pdf, 1).isEmpty());
    for (int page = 1; page <= pages; ++page) {
        EXPECT_EQ(accountsOn(printed, page), accountsOn(pdf, page)) << page;
        EXPECT_EQ(pdfText(printed, page).contains(QStringLiteral("164,000.00")),
                  pdfText(pdf, page).contains(QStringLiteral("164,000.00")))
            << page;
    }
}

} // namespace

#include "NominalReportTest.moc"
