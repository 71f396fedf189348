// One small report of the system's own data (the nominal accounts with their balances) laid out into the
// print-command file and sent from a chooser to each of the four outputs.
#include "PrintFileFixture.h"

#include "common/Globals.h"
#include "platform/files/AnsiText.h"
#include "platform/printer/Printer.h"
#include "platform/runtime/Format.h"
#include "reportout/windows/ReportChooser.h"
#include "reportout/PrintFile.h"
#include "reportout/windows/ReportOutputs.h"
#include "reportout/windows/ReportWindow.h"
#include "reportout/windows/frmPrintPreview.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>

using namespace reportouttest;
using platform::runtime::Currency;
using platform::ui::Form;
using platform::ui::Forms;
using platform::ui::MsgResult;
using reportout::ReportChooser;
using testsupport::click;

namespace reportouttest {

// Code, description and balance of every nominal account, 40 rows to a page.
class frmNominalBalancesTest : public reportout::ReportWindow
{
    Q_OBJECT
public:
    explicit frmNominalBalancesTest() { setWindowTitle(QStringLiteral("Nominal Balances")); }
    void ok() { Run_Report(); }

protected:
    int Build_Report() override
    {
        platform::db::Recordset rs = common::DataConnection.query(
            QStringLiteral("SELECT Code, Description, Balance FROM Nominal ORDER BY Code"));
        QStringList records{setUp(Orientation)};
        int page = 0;
        int row = 0;
        double y = 0;
        const auto heading = [&] {
            ++page;
            records << text(page, 250, 0, QStringLiteral("Nominal Balances"), true, 10);
            records << text(page, 8000, 0, QStringLiteral("Page %1").arg(page));
            records << text(page, 250, 400, QStringLiteral("Code"), true);
            records << text(page, 1500, 400, QStringLiteral("Description"), true);
            records << text(page, 7000, 400, QStringLiteral("Balance"), true);
            records << line(page, 250, 640, 8000);
            y = 700;
        };
        heading();
        Currency total;
        for (; !rs.eof(); rs.moveNext()) {
            if (row > 0 && row % 40 == 0)
                heading();
            const Currency balance = rs.currency(QStringLiteral("Balance"));
            total = total + balance;
            records << text(page, 250, y, rs.text(QStringLiteral("Code")));
            records << text(page, 1500, y, rs.text(QStringLiteral("Description")));
            records << text(page, 7000, y, platform::runtime::Format(balance, QStringLiteral("#,##0.00")));
            y += 230;
            ++row;
        }
        records << line(page, 7000, y, 1200);
        records << text(page, 1500, y + 20, QStringLiteral("Total"), true);
        records << text(page, 7000, y + 20, platform::runtime::Format(total, QStringLiteral("#,##0.00")), true);
        writePrintFile(reportout::printFilePath(), records);
        return page;
    }
};

class frmNominalReportsTest : public ReportChooser
{
    Q_OBJECT
protected:
    reportout::ChooserTable chooserTable() const override
    {
        reportout::ChooserTable t;
        t.entries.push_back({QStringLiteral("Nominal Balances"),
                             [] { return Forms::instance<frmNominalBalancesTest>(); }});
        t.openToAll = 1;
        return t;
    }
};

} // namespace reportouttest

namespace {

class NominalReportTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        common::CurrentUser = QStringLiteral("JOHN");
        common::UserSettingsFolder = userFolder();
        common::DataConnection.open(mainDataFile());
        db().execute(QStringLiteral("DELETE FROM Nominal"));
        for (int i = 1; i <= 45; ++i)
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
        if (auto *p = Forms::find<reportout::frmPrintPreview>())
            p->unload();
        if (chooser)
            chooser->unload();
        common::DataConnection.close();
        TolvaneTest::TearDown();
    }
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
    EXPECT_EQ(preview->MaxPage, 2);
    EXPECT_EQ(preview->ReportName, QStringLiteral("Nominal Balances"));
    preview->resize(1000, 900);
    preview->grab().save(QStringLiteral("/tmp/NominalBalances-preview.png"));
    preview->unload();

    // CSV: rows and columns.
    const QString csv = outputRoot() + QStringLiteral("/CSVs/JOHN/Nominal Balances.csv");
    messages().answer(MsgResult::vbOK, QStringLiteral("Your CSV file is located at:-\n\n") + csv);
    start(ReportChooser::CsvFile);
    const QStringList rows = platform::files::readLines(csv);
    ASSERT_GE(rows.size(), 3);
    // A page's heading lies at 0, so its column headings join the heading's row.
    const QString heading = QStringLiteral("\"Nominal Balances\",\"Page %1\",\"Code\",\"Description\",\"Balance\"");
    EXPECT_EQ(rows[0], heading.arg(1));
    EXPECT_EQ(rows[1], QStringLiteral("\"1001\",\"Account 1\",\"-1,900.00\""));
    EXPECT_EQ(rows[40], QStringLiteral("\"1040\",\"Account 40\",\"2,000.00\""));
    EXPECT_EQ(rows[41], heading.arg(2));
    EXPECT_EQ(rows.last(), QStringLiteral("\"Total\",\"13,500.00\""));
    EXPECT_EQ(rows.size(), 1 + 40 + 1 + 5 + 1);

    // PDF: sound, and its text in order.
    const QString pdf = outputRoot() + QStringLiteral("/PDFs/JOHN/Nominal Balances.pdf");
    messages().answer(MsgResult::vbNo, QStringLiteral("Your PDF file is located at:-\n\n") + pdf);
    start(ReportChooser::PdfFile);
    ASSERT_TRUE(qpdfChecks(pdf));
    EXPECT_EQ(pdfPages(pdf), 2);
    const QString all = pdfText(pdf);
    const int a1 = all.indexOf(QStringLiteral("Account 1 "));
    const int a40 = all.indexOf(QStringLiteral("Account 40"));
    const int total = all.indexOf(QStringLiteral("13,500.00"));
    EXPECT_GE(a1, 0);
    EXPECT_LT(a1, a40);
    EXPECT_LT(a40, total);

    // Printing to a PDF-file printer: the same pages.
    const QString printed = userFolder() + QStringLiteral("/printed.pdf");
    platform::printer::setCurrentPdfPrinter(printed);
    start(ReportChooser::Print);
    ASSERT_TRUE(qpdfChecks(printed));
    EXPECT_EQ(pdfPages(printed), 2);
    for (int page = 1; page <= 2; ++page) {
        const QString paper = pdfText(printed, page);
        const QString file = pdfText(pdf, page);
        for (const QString &t : {QStringLiteral("Page %1").arg(page), QStringLiteral("Account %1 ").arg(page * 40 - 39)})
            EXPECT_TRUE(paper.contains(t) && file.contains(t)) << t.toStdString();
    }
}

} // namespace

#include "NominalReportTest.moc"
