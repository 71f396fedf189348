// Every client report the chooser offers, from the main window's task list, over a generated practice of
// about 20,000 postings: each to the preview and, where the entry has it, to a CSV file, each with pages
// or rows and without a message other than the output's own. The practice is made once a test
// program.
#include "GeneratedPracticeFixture.h"

#include "common/DataConnection.h"

#include "datafiles/FileNames.h"
#include "platform/db/Values.h"
#include "platform/os/Folders.h"
#include "platform/runtime/Format.h"
#include "reportout/OutputFolders.h"
#include "reportout/PrintFile.h"
#include "reportout/windows/ReportWindow.h"
#include "reportout/windows/frmPrintPreview.h"
#include "reports/client/windows/frmClientReports.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <utility>
#include <vector>

using namespace shelltest;
using platform::ui::Form;
using platform::ui::Forms;
using testsupport::click;

namespace {

// Used as a floor for the number of ledger lines, so that a practice generated too small is caught
// before any report runs.
constexpr qint64 kPostings = kGeneratedPostings;

// SetUp picks a few matters, a fee earner and a client out of the generated practice, and fill
// types them into whichever report window opens. The first test walks the whole chooser with
// runEntry. The other two use ReportRunner, then compare the last total line of the print file,
// read by totalCells, with sums taken from the database.
class ClientReportsPracticeJourneyTest : public GeneratedPracticeShellTest
{
protected:
    void SetUp() override
    {
        GeneratedPracticeShellTest::SetUp();
        // A fatal failure in the base set-up returns only from that method, so it has to be looked
        // for here before the database is used.
        if (HasFatalFailure())
            return;
        const QStringList matters = [] {
            QStringList out;
            for (auto rs = common::DataConnection.query(
                     QStringLiteral("SELECT Number FROM Matter_Details ORDER BY Number LIMIT 40"));
                 !rs.eof(); rs.moveNext())
                out << rs.text(QStringLiteral("Number"));
            return out;
        }();
        // LIMIT gives fewer rows without complaint when there are fewer matters. This check keeps
        // front and back from being taken from a short or empty list.
        ASSERT_EQ(matters.size(), 40);
        // A matter's number begins with its client's reference, so fill takes the first six
        // characters of these two for the client range.
        firstMatter = matters.front();
        fortiethMatter = matters.back();
        busiest = generatedPractice().facts.busiestMatter;
        // Picks the fee earner with the fewest matters, which keeps the reports short. The code
        // settles a tie, so each run over the same data picks the same one.
        feeEarner = common::DataConnection
                        .scalar(QStringLiteral("SELECT Fee_Earner FROM Matter_Details WHERE Fee_Earner <> '' "
                                               "GROUP BY Fee_Earner ORDER BY COUNT(*), Fee_Earner LIMIT 1"))
                        .toString();
        ASSERT_FALSE(feeEarner.isEmpty());
        // Picks the client with the most bills, so that the report of bills to one client has rows
        // to print. A tie goes to the lowest reference.
        billedClient = common::DataConnection
                           .scalar(QStringLiteral("SELECT m.Reference FROM Bills b JOIN Matter_Details m ON "
                                                  "m.Number = b.MatterRef GROUP BY m.Reference ORDER BY "
                                                  "COUNT(*) DESC, m.Reference LIMIT 1"))
                           .toString();
        ASSERT_FALSE(billedClient.isEmpty());
    }
    void TearDown() override
    {
        // The preview is unloaded before the chooser, and both before the base class takes down
        // what they stand on. Windows that were never opened, or are closed already, are passed
        // over.
        for (const char *name : {"frmPrintPreview", "frmClientReports"})
            if (Form *w = Forms::find(QString::fromLatin1(name)); w && w->isLoaded())
                w->unload();
        GeneratedPracticeShellTest::TearDown();
    }

    // What a user types into a report's boxes: a range of a few clients or matters, one fee earner, one
    // matter type, so that each report is some pages, not the whole practice's; and the boxes a report
    // needs filled.
    void fill(Form &w)
    {
        // A box the window does not have is skipped without a word, so one set of calls can serve
        // every report. A misspelt name would therefore go unnoticed here.
        const auto set = [&w](const char *box, const QString &text) {
            if (auto *edit = w.findChild<QLineEdit *>(QString::fromLatin1(box)))
                edit->setText(text);
        };
        // The class name comes with its namespace. The part after the last pair of colons is kept,
        // so clientreports::frmCR_RefCodes is compared as frmCR_RefCodes.
        const QString name =
            QString::fromLatin1(w.metaObject()->className()).section(QStringLiteral("::"), -1);
        set("txtCliRef_0", firstMatter.left(6));
        set("txtCliRef_1", fortiethMatter.left(6));
        set("txtMatterRef_0", firstMatter);
        set("txtMatterRef_1", fortiethMatter);
        // A report without a range of clients or matters: one fee earner's or matter type's.
        if (!w.findChild<QLineEdit *>(QStringLiteral("txtCliRef_0")) &&
            !w.findChild<QLineEdit *>(QStringLiteral("txtMatterRef_0"))) {
            // Both ends of a range get the same code, which narrows the report to that one fee
            // earner.
            for (const char *box :
                 {"txtFeeEarner", "txtFeeEarner_0", "txtFeeEarner_1", "txtCliPartner_0", "txtCliPartner_1"})
                set(box, feeEarner);
            for (const char *box : {"txtMatterType", "txtMatterType_0", "txtMatterType_1"})
                set(box, QStringLiteral("CONV"));
        }
        // These cases come after the general filling because some of them overwrite it. The batch
        // report, for one, has its From box changed to the busiest matter and its To box emptied.
        if (name == QLatin1String("frmCR_MattersBatch")) {
            set("txtMatterRef_0", busiest);
            set("txtMatterRef_1", QString());
        } else if (name == QLatin1String("frmCR_MattersNeg")) {
            // The books are lawful but for a few payments made in error, spread over the fee earners: all
            // of them.
            set("txtFeeEarner", QString());
        } else if (name == QLatin1String("frmCR_BillsToClient")) {
            set("txtCliRef", billedClient);
        } else if (name == QLatin1String("frmCR_InterestAccount")) {
            set("txtMatterRef", busiest);
        } else if (name == QLatin1String("frmCR_ClientsDB")) {
            set("txtDBCode_0", QStringLiteral("VIP"));
        } else if (name == QLatin1String("frmCR_RefCodes")) {
            // The option must be clicked, not just set, so that the window reacts as it would to a
            // user.
            if (auto *general = w.findChild<QRadioButton *>(QStringLiteral("optReftype_4")))
                click(general);
        } else if (name == QLatin1String("frmCR_MattersByRef")) {
            if (auto *interest = w.findChild<QCheckBox *>(QStringLiteral("chkInterest")))
                click(interest);
        }
    }

    // The entry at `row` to `output`; the report's name, or empty for an entry of later work.
    QString runEntry(clientreports::frmClientReports &chooser, OutputBoxes &boxes, int row, int output)
    {
        // The row is made current before the output is clicked, because the entry decides which
        // outputs are enabled.
        chooser.lstRepList->setCurrentRow(row);
        boxes.report = chooser.lstRepList->item(row)->text().trimmed();
        click(chooser.optPrintType[output]);
        QString shown;
        const int before = boxes.notYet;
        // The hook is set before the start button is clicked, since that click does not return
        // while the report's window is open. Modal windows of other kinds are left alone.
        const Form::ModalHook previous = platform::ui::Form::setModalHook([&](Form &f) {
            if (!qobject_cast<reportout::ReportWindow *>(&f))
                return;
            // The title is taken before OK closes the window. It is what the caller gets back, and
            // the output files are named after it.
            shown = f.windowTitle();
            fill(f);
            auto *ok = f.findChild<QPushButton *>(QStringLiteral("cmdOk"));
            ASSERT_NE(ok, nullptr);
            click(ok);
            // A window that refuses its input would stay open and hold up the whole run. The
            // failure is recorded and the window unloaded, so the remaining reports still get
            // their turn.
            if (f.isVisible()) {
                ADD_FAILURE() << boxes.report.toStdString() << ": OK left the window open";
                f.unload();
            }
        });
        click(chooser.cmdStartRep);
        // The hook refers to variables of this call, so it must be taken off before the method
        // returns.
        platform::ui::Form::setModalHook(previous);
        // The count rises when the chooser reports an entry as not there yet. An empty name then
        // tells the caller to skip the entry.
        if (boxes.notYet > before)
            return {};
        EXPECT_FALSE(shown.isEmpty()) << boxes.report.toStdString();
        return shown;
    }

    // The cells after the label on the report's last line that has it.
    static QStringList totalCells(const QString &label = QStringLiteral("Total:"))
    {
        // Keyed by the horizontal position, so the cells come out from left to right in whatever
        // order they were printed. Of two texts at the same place, the later one is kept.
        std::map<int, QString> line;
        int page = -1, y = -1;
        const auto records = reportout::readPrintFile();
        // Each match overwrites the one before, so the position left at the end is that of the
        // last, which is the grand total when groups have totals with the same label. Without a
        // match both stay at -1 and the result is empty.
        for (const reportout::PrintRecord &r : records)
            if (r.kind == reportout::KindText && r.text == label) {
                page = r.page;
                y = r.y;
            }
        for (const reportout::PrintRecord &r : records)
            if (r.kind == reportout::KindText && r.page == page && r.y == y)
                line[r.x] = r.text;
        QStringList cells;
        bool after = false;
        // The flag is raised only after a cell has been looked at, so the label itself is left
        // out. A line of "Total:", "10.00" and "20.00" gives the last two, at 0 and 1.
        for (const auto &[x, text] : line) {
            if (after)
                cells << text;
            after = after || text == label;
        }
        return cells;
    }
    static QString sumText(const char *column)
    {
        // A sum over no rows is null in SQL, and COALESCE makes it zero. The column's name cannot
        // be a bound value, so it is put into the text and must come from a literal in the tests.
        const platform::runtime::Currency sum = platform::db::currencyOf(common::DataConnection.scalar(
            QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM Matter_Details").arg(QLatin1String(column))));
        // Formatted as the reports print it, so the tests can compare text with text.
        return platform::runtime::Format(sum, QStringLiteral("0.00"));
    }

    // A look at the preview, kept when TOLVANE_SHOT_DIR names a folder.
    void shoot(QWidget *w, const QString &name)
    {
        // The size is fixed so that pictures of different reports can be compared. The window is
        // drawn on every run, even when no picture is kept, so a preview that cannot be drawn
        // still fails.
        w->resize(900, 1000);
        const QPixmap shot = w->grab();
        EXPECT_FALSE(shot.isNull());
        if (qEnvironmentVariableIsSet("TOLVANE_SHOT_DIR"))
            shot.save(QDir(qEnvironmentVariable("TOLVANE_SHOT_DIR")).filePath(name));
    }

    // Filled in once by SetUp and read by fill. The first two are the ends of a range of forty
    // matters in order of number.
    QString firstMatter, fortiethMatter, busiest, feeEarner, billedClient;
};

// Runs the first entry of the chooser of that name to the preview, its window filled in by `fillIn`.
class ReportRunner
{
public:
    // Opens the chooser by clicking the second task of the module's list. One runner can then run
    // any number of reports, because the chooser stays open between them.
    explicit ReportRunner(shell::frmMain &main)
    {
        main.moduleLeftClick(1);
        const QRect reports = main.lsvSubmenu->visualItemRect(main.lsvSubmenu->item(1));
        QTest::mouseClick(main.lsvSubmenu->viewport(), Qt::LeftButton, {}, reports.center());
        chooser_ = Forms::find<clientreports::frmClientReports>();
        EXPECT_TRUE(chooser_ && chooser_->isVisible());
    }
    // Leaves its result in the print file, which totalCells reads afterwards. Each run replaces
    // that result, so the totals have to be read before the next report is started.
    void operator()(const QString &entry, const std::function<void(Form &)> &fillIn)
    {
        // The check in the constructor does not stop the test, so the pointer is checked again
        // before it is used.
        ASSERT_NE(chooser_, nullptr);
        // The first row with the name wins, and names are compared without the blanks around them.
        // A negative value left after the loop means that the chooser has no such entry.
        int at = -1;
        for (int row = 0; row < chooser_->lstRepList->count(); ++row)
            if (at < 0 && chooser_->lstRepList->item(row)->text().trimmed() == entry)
                at = row;
        ASSERT_GE(at, 0) << entry.toStdString();
        chooser_->lstRepList->setCurrentRow(at);
        boxes_.report = entry;
        click(chooser_->optPrintType[reportout::ReportChooser::Preview]);
        bool shown = false;
        // As in runEntry, the hook has to be in place before the click that starts the report, and
        // is put back before its variables go away.
        const Form::ModalHook previous = Form::setModalHook([&](Form &f) {
            if (!qobject_cast<reportout::ReportWindow *>(&f))
                return;
            shown = true;
            fillIn(f);
            click(f.findChild<QPushButton *>(QStringLiteral("cmdOk")));
        });
        click(chooser_->cmdStartRep);
        Form::setModalHook(previous);
        // Without this, an entry that opened no window would pass, and the caller would read the
        // totals of an earlier report.
        EXPECT_TRUE(shown) << entry.toStdString();
        // Closing the preview does not lose the figures, as they are read from the print file and
        // not from the window.
        if (auto *preview = Forms::find<reportout::frmPrintPreview>())
            preview->unload();
    }

private:
    clientreports::frmClientReports *chooser_ = nullptr;
    OutputBoxes boxes_;
};

TEST_F(ClientReportsPracticeJourneyTest, EveryReportOfTheChooserPreviewsAndWritesItsCsv)
{
    // The practice must hold more ledger lines than postings, which shows that the data was really
    // generated before any time is spent on the reports.
    EXPECT_GT(common::DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions")).toInt(),
              kPostings);
    main->moduleLeftClick(1);
    const QRect reports = main->lsvSubmenu->visualItemRect(main->lsvSubmenu->item(1));
    QTest::mouseClick(main->lsvSubmenu->viewport(), Qt::LeftButton, {}, reports.center());
    auto *chooser = Forms::find<clientreports::frmClientReports>();
    ASSERT_TRUE(chooser && chooser->isVisible());
    OutputBoxes boxes;
    const QDir csvDir(reportout::csvFolder(QStringLiteral("MANAGER")));
    int previewed = 0, written = 0;
    std::map<QString, double> seconds;
    std::map<QString, int> pages, rows;
    for (int row = 0; row < chooser->lstRepList->count(); ++row) {
        QElapsedTimer clock;
        clock.start();
        const QString report = runEntry(*chooser, boxes, row, reportout::ReportChooser::Preview);
        // Entries skipped here are still counted in boxes, and the sum after the loop accounts for
        // them.
        if (report.isEmpty())
            continue;
        auto *preview = Forms::find<reportout::frmPrintPreview>();
        ASSERT_TRUE(preview && preview->isVisible()) << report.toStdString();
        EXPECT_GE(preview->MaxPage, 1) << report.toStdString();
        pages[report] = preview->MaxPage;
        int texts = 0;
        // Counts the printed texts only, leaving out records of other kinds. A report with no rows
        // still prints its headings, so the floor of 40 is set to tell the two apart.
        for (const reportout::PrintRecord &r : reportout::readPrintFile())
            texts += r.kind == reportout::KindText ? 1 : 0;
        EXPECT_GT(texts, 40) << report.toStdString() << " prints rows, not only its headings";
        rows[report] = texts;
        EXPECT_EQ(preview->ReportName, report);
        // Each to its PDF too, from the preview, as a user sends it on.
        const QString pdf =
            QDir(reportout::pdfFolder(QStringLiteral("MANAGER"))).filePath(report + QStringLiteral(".pdf"));
        // A PDF left from an earlier run would satisfy the size check, so it is removed before the
        // button is clicked.
        QFile::remove(pdf);
        click(preview->cmdPDF);
        EXPECT_GT(QFileInfo(pdf).size(), 1000) << report.toStdString();
        // Makes a plain file name from the title: "Matter Statement" becomes rep-matter-statement.
        const QString name =
            QStringLiteral("rep-") + report.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
        shoot(preview, name + QStringLiteral(".png"));
        if (qEnvironmentVariableIsSet("TOLVANE_SHOT_DIR")) {
            const QString kept =
                QDir(qEnvironmentVariable("TOLVANE_SHOT_DIR")).filePath(name + QStringLiteral(".pdf"));
            // QFile::copy does not overwrite an existing file, so the old copy has to go first.
            QFile::remove(kept);
            QFile::copy(pdf, kept);
        }
        preview->unload();
        ++previewed;

        // The row is still current, so the button's state is the one for this entry.
        if (chooser->optPrintType[reportout::ReportChooser::CsvFile]->isEnabled()) {
            // All old CSV files are cleared, so the one opened below can only come from this run.
            for (const QString &old : csvDir.entryList({QStringLiteral("*.csv")}, QDir::Files))
                QFile::remove(csvDir.filePath(old));
            EXPECT_EQ(runEntry(*chooser, boxes, row, reportout::ReportChooser::CsvFile), report);
            QFile csv(csvDir.filePath(report + QStringLiteral(".csv")));
            ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << report.toStdString();
            // More than two line ends means at least three lines, so a file with just a heading
            // does not pass.
            EXPECT_GT(csv.readAll().count('\n'), 2) << report.toStdString() << " has rows";
            ++written;
        }
        // The next entry may have no CSV output, so the chooser is not left standing on it.
        click(chooser->optPrintType[reportout::ReportChooser::Preview]);
        // The time covers the preview, the PDF and, where there is one, the CSV file, not the
        // preview alone.
        seconds[report] = double(clock.elapsed()) / 1000.0;
    }
    // Each entry must have ended in one of two ways, previewed or reported as not there yet. An
    // entry lost in between makes the sum fall short.
    EXPECT_EQ(previewed + boxes.notYet, chooser->lstRepList->count());
    EXPECT_GE(previewed, 22) << "the registered reports, the interest reports among them";
    EXPECT_GT(written, 0);
    for (const auto &[name, s] : seconds)
        std::printf("  %-45s %.2f s, %d pages, %d texts\n", qPrintable(name), s, pages[name], rows[name]);
}

TEST_F(ClientReportsPracticeJourneyTest, EveryMattersTotalsEqualTheStoredBalancesAndBothInterestReportsAgree)
{
    ReportRunner run(*main);
    // Every matter, zero balances too, with the interest column.
    run(QStringLiteral("Matters By Reference"), [](Form &f) {
        // Matters with zero balances are included so that the report covers the whole table, as
        // the sums it is compared with do.
        click(f.findChild<QCheckBox *>(QStringLiteral("chkZeroBal")));
        click(f.findChild<QCheckBox *>(QStringLiteral("chkInterest")));
    });
    const QStringList byReference = totalCells();
    // The cells are the office balance, the client balance and the interest, in that order. A
    // missing column would shift the others, so the number is checked first.
    ASSERT_EQ(byReference.size(), 3);
    EXPECT_EQ(byReference.at(0), sumText("Office_Bal"));
    EXPECT_EQ(byReference.at(1), sumText("Client_Bal"));
    // Two reports that both printed 0.00 would agree without proving anything, so there must be
    // some interest to compare.
    EXPECT_NE(byReference.at(2), QStringLiteral("0.00"));
    // The same interest, to today, matter by matter over every client.
    run(QStringLiteral("Interest On Client Accounts"), [](Form &) {});
    const QStringList interest = totalCells();
    ASSERT_EQ(interest.size(), 3);
    EXPECT_EQ(interest.at(2), byReference.at(2));
}

// What a list's total line must read over the whole practice: the cells after its label, each the sum of
// a column of every matter.
struct ListTotal
{
    // Must match the chooser's text exactly, leading dots included, though blanks at either end do
    // not matter.
    const char *entry;
    QString label;
    std::vector<std::pair<int, const char *>> sums; // cell after the label, Matter_Details column
};

TEST_F(ClientReportsPracticeJourneyTest,
       TheListsOfEveryMatterTotalTheStoredBalancesAndTheBillsTheirOutstanding)
{
    const std::vector<std::pair<int, const char *>> balances = {{0, "Office_Bal"}, {1, "Client_Bal"}};
    // The period is part of the printed label, so it is read from the program. For period 3 the
    // line looked for is "Total at end of period 3:".
    const QString period = QString::number(common::Get_Current_Period());
    const std::vector<ListTotal> lists = {
        {"...... By Fee Earner", QStringLiteral("Total:"), balances},
        {"...... By Matter Type", QStringLiteral("Total:"), balances},
        {"...... By Client Partner", QStringLiteral("Total:"), balances},
        {"...... By Date Opened", QStringLiteral("Total:"), {{0, "Budget"}}},
        // Replayed from the lines to the current period: the stored balances again.
        // The label's cell is followed by the empty fee earner's.
        {"Matter Balances to Period/Date",
         QStringLiteral("Total at end of period ") + period + u':',
         {{1, "Office_Bal"}, {2, "Client_Bal"}}},
    };
    ReportRunner run(*main);
    for (const ListTotal &list : lists) {
        SCOPED_TRACE(list.entry);
        run(QString::fromLatin1(list.entry), [](Form &f) {
            // A click turns the box over, so it is given only when the box is not yet ticked.
            // Windows without such a box are left as they opened.
            if (auto *zero = f.findChild<QCheckBox *>(QStringLiteral("chkZeroBal"));
                zero && !zero->isChecked())
                click(zero);
        });
        const QStringList cells = totalCells(list.label);
        ASSERT_FALSE(cells.isEmpty()) << "no total line";
        // The column must not add up to zero, or an empty report would agree with it. Reading a
        // cell past the end gives an empty text, which fails the comparison but does not stop the
        // run.
        for (const auto &[at, column] : list.sums) {
            EXPECT_NE(sumText(column), QStringLiteral("0.00")) << column;
            EXPECT_EQ(cells.value(at), sumText(column)) << column;
        }
    }

    // The outstanding bills, aged to today: every bill still owing, none of them cleared or cancelled.
    const auto billsSum = [](const char *where) {
        return platform::runtime::Format(
            platform::db::currencyOf(common::DataConnection.scalar(
                QStringLiteral("SELECT COALESCE(SUM(Outstanding), 0) FROM Bills WHERE %1")
                    .arg(QLatin1String(where)))),
            QStringLiteral("0.00"));
    };
    // With no bill below zero, the sum over all bills equals the sum over those still owing:
    // 100.00, 0.00 and 50.00 give 150.00 either way. The comparison at the end depends on this.
    ASSERT_EQ(billsSum("Outstanding < 0"), QStringLiteral("0.00"));
    ASSERT_NE(billsSum("Outstanding > 0"), QStringLiteral("0.00"));
    run(QStringLiteral("Outstanding Bills"), [](Form &) {});
    const QStringList outstanding = totalCells();
    ASSERT_GE(outstanding.size(), 2);
    // The second cell after the label holds the outstanding total, hence the check for at least
    // two cells before it is read.
    EXPECT_EQ(outstanding.at(1), billsSum("1 = 1"));
}

} // namespace
