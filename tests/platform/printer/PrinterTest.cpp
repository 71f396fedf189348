// The printer list, the current printer, and what a printer puts on paper (read back from its PDF file).
#include "platform/printer/Printer.h"
#include "PdfTools.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::printer;
using namespace printertest;

namespace {

// Where the printable corner of the PDF printer's A4 sheet lies, in points.
constexpr double MarginPt = 18.0;

// Converts a position on the printable area to points from the sheet's corner, the measure Word
// uses. A point is 20 twips, so 5000 twips lie at 18 + 250 = 268 points.
double pointsFromTwips(double twips)
{
    return MarginPt + twips / 20.0;
}

// Gives each test a PDF printer of its own that writes to out.pdf in a new temporary folder, set
// to plain 10-point Arial. A test draws, ends the document and then reads the file back with the
// tools of PdfTools.h; the file is complete only after endDoc().
class PdfPrinterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp() also keeps the test's body from running, so no test draws
        // without a folder to write to.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("out.pdf"));
        printer = Printer::pdf(path);
        printer->setFontName(QStringLiteral("Arial"));
        printer->setFontSize(10);
    }

    // Printing ends the line and moves the position, so both coordinates are set anew for each
    // text.
    void printAt(double x, double y, const QString &text)
    {
        printer->setCurrentX(x);
        printer->setCurrentY(y);
        printer->print(text);
    }

    // Members are destroyed in reverse order, so the printer goes before the folder its file lies
    // in. Keep the folder declared first.
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<Printer> printer;
};

} // namespace

TEST(PrinterList, EntriesReadNameOnPort)
{
    PrinterEntry e;
    e.name = QStringLiteral("HP LaserJet");
    e.port = QStringLiteral("Front office");
    EXPECT_EQ(listText(e), QStringLiteral("HP LaserJet  On  Front office"));
}

TEST(PrinterList, OrderIsByNameAndIndexesFollowIt)
{
    std::vector<PrinterEntry> raw(4);
    raw[0].name = QStringLiteral("zebra");
    raw[1].name = QStringLiteral("Brother");
    raw[2].name = QStringLiteral("brother");
    raw[3].name = QStringLiteral("Accounts");
    const auto list = ordered(raw);
    ASSERT_EQ(list.size(), 4u);
    const QStringList names{list[0].name, list[1].name, list[2].name, list[3].name};
    // Case does not matter for the order, or "zebra" and "brother" would both come after all the
    // capitals. It only settles the tie between "Brother" and "brother", the capital first.
    EXPECT_EQ(names, (QStringList{"Accounts", "Brother", "brother", "zebra"}));
    // The index is the place in the sorted list, not the one the printer had in the raw list.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list[static_cast<std::size_t>(i)].index, i);
    // The same printers met in another order give the same list.
    std::vector<PrinterEntry> reversed(raw.rbegin(), raw.rend());
    EXPECT_EQ(ordered(reversed)[1].name, QStringLiteral("Brother"));
}

TEST(PrinterList, ChoosingAPrinterByName)
{
    // Builds a list the way the program gets it, already sorted, so the expected numbers below are
    // places in the sorted list and not in the order written here.
    auto make = [](std::initializer_list<std::pair<const char *, bool>> printers) {
        std::vector<PrinterEntry> v;
        for (const auto &[name, isDefault] : printers) {
            PrinterEntry e;
            e.name = QString::fromLatin1(name);
            e.isDefault = isDefault;
            v.push_back(e);
        }
        return ordered(v);
    };
    struct Case
    {
        const char *why;
        std::vector<PrinterEntry> list;
        const char *wanted;
        // In the case without a default, "Reception" is written first but "Accounts" sorts first
        // and gets place 0. An empty list gives -1, which must not be used as an index.
        int expected;
    };
    const Case cases[] = {
        {"exact name", make({{"Accounts", false}, {"Reception", true}}), "Accounts", 0},
        {"removed printer falls back to the default", make({{"Accounts", false}, {"Reception", true}}),
         "Old HP", 1},
        {"names compare exactly", make({{"Accounts", false}, {"Reception", true}}), "accounts", 1},
        {"empty name is the default", make({{"Accounts", false}, {"Reception", true}}), "", 1},
        {"no default: the first", make({{"Reception", false}, {"Accounts", false}}), "Old HP", 0},
        {"no printers", {}, "Accounts", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(choosePrinter(c.list, QString::fromLatin1(c.wanted)), c.expected) << c.why;
}

TEST(NoPrinter, IsNamedAndNeverReady)
{
    auto none = Printer::none();
    EXPECT_EQ(none->deviceName(), QStringLiteral("No Printer Installed"));
    EXPECT_EQ(none->port(), QString());
    EXPECT_FALSE(none->isReady());
    // Caught by hand and not by EXPECT_THROW, because the error's number and text are checked too.
    try {
        none->checkReady();
        ADD_FAILURE() << "ready without a printer";
    } catch (const PrinterError &e) {
        EXPECT_EQ(e.number(), ErrNoPrinter);
        EXPECT_FALSE(e.description().isEmpty());
    }
    EXPECT_THROW(none->setScaleMode(ScaleMode::Twips), PrinterError);
    EXPECT_THROW(none->print(QStringLiteral("x")), PrinterError);
    EXPECT_THROW(none->newPage(), PrinterError);
    // The refused calls must not leave a document half open.
    EXPECT_FALSE(none->inDocument());
    // Layout still runs on the A4 measuring page.
    EXPECT_NEAR(none->scaleWidth(), 11906 - 720, 1);
    EXPECT_GT(none->textWidth(QStringLiteral("Total")), 0);
}

TEST(NoPrinter, AnUnknownSystemPrinterIsNotReady)
{
    // The object can be made for a name the system does not know, and it keeps that name; the
    // error comes when the printer is used.
    auto gone = Printer::system(QStringLiteral("Printer That Was Removed"));
    EXPECT_EQ(gone->deviceName(), QStringLiteral("Printer That Was Removed"));
    EXPECT_FALSE(gone->isReady());
    try {
        gone->setScaleMode(ScaleMode::Twips);
        ADD_FAILURE() << "scale set on a missing printer";
    } catch (const PrinterError &e) {
        // A printer that is named but missing gives another error than having no printer at all,
        // so a caller can tell the two apart.
        EXPECT_EQ(e.number(), ErrPrinter);
    }
}

TEST(CurrentPrinter, FollowsTheSystemList)
{
    // The name is not expected to be installed, so the choice falls back as choosePrinter() does.
    // What that gives depends on the machine, hence the two branches.
    setCurrentPrinter(QStringLiteral("Printer That Was Removed"));
    const auto installed = installedPrinters();
    if (installed.empty()) {
        // The test machine: no print system at all.
        EXPECT_EQ(currentPrinter().kind(), Printer::Kind::None);
        EXPECT_EQ(currentPrinter().deviceName(), QStringLiteral("No Printer Installed"));
        EXPECT_FALSE(currentPrinter().isReady());
    } else {
        // The list is not empty here, so the result is a real place and the cast cannot turn -1
        // into a huge index.
        const auto chosen = static_cast<std::size_t>(choosePrinter(installed, QString()));
        EXPECT_EQ(currentPrinter().deviceName(), installed[chosen].name);
    }
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    setCurrentPdfPrinter(folder.filePath(QStringLiteral("x.pdf")));
    EXPECT_EQ(currentPrinter().kind(), Printer::Kind::Pdf);
    EXPECT_TRUE(currentPrinter().isReady());
    // Leaves the PDF printer for the system's choice, so the tests that follow do not print to a
    // file in a folder that is gone.
    setCurrentPrinter(QString());
    EXPECT_NE(currentPrinter().kind(), Printer::Kind::Pdf);
}

TEST_F(PdfPrinterTest, TextLandsWhereItWasDrawnInOrder)
{
    printAt(0, 0, QStringLiteral("Alpha"));
    printAt(5000, 0, QStringLiteral("Beta"));
    printAt(0, 3000, QStringLiteral("Gamma"));
    printAt(2000, 6000, QStringLiteral("Delta"));
    // The replay's way: three blanks first, started their width to the left, so the text begins at x.
    printer->setCurrentX(4000 - printer->textWidth(QStringLiteral("   ")));
    printer->setCurrentY(8000);
    printer->print(QStringLiteral("   Total"));
    // A right-aligned figure ends at x.
    printer->setFontBold(true);
    // The width must be measured after the change to bold, as the figure is drawn in bold; the
    // plain width is smaller and the text would end to the right of 9000.
    printer->setCurrentX(9000 - printer->textWidth(QStringLiteral("1,234.56")));
    printer->setCurrentY(8000);
    printer->print(QStringLiteral("1,234.56"));
    // Ends the document, after which the file can be read; the checks from here on work on the
    // file and not on the printer.
    printer->endDoc();
    EXPECT_FALSE(printer->inDocument());

    const QString text = layoutText(path);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Gives the number of the first line that contains the word, or -1 if none does.
    auto lineOf = [&](const QString &w) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(w))
                return i;
        return -1;
    };
    // Has to stop the test on failure, since the result is used as an index just below and -1 is
    // no line.
    ASSERT_GE(lineOf(QStringLiteral("Alpha")), 0) << text.toStdString();
    EXPECT_EQ(lineOf(QStringLiteral("Beta")), lineOf(QStringLiteral("Alpha")));
    EXPECT_LT(lines[lineOf(QStringLiteral("Alpha"))].indexOf(QStringLiteral("Alpha")),
              lines[lineOf(QStringLiteral("Alpha"))].indexOf(QStringLiteral("Beta")));
    EXPECT_LT(lineOf(QStringLiteral("Alpha")), lineOf(QStringLiteral("Gamma")));
    EXPECT_LT(lineOf(QStringLiteral("Gamma")), lineOf(QStringLiteral("Delta")));
    EXPECT_LT(lineOf(QStringLiteral("Delta")), lineOf(QStringLiteral("Total")));

    // The laid-out text shows the order of the lines; the word boxes show the exact places.
    const auto all = words(path);
    struct Expect
    {
        const char *word;
        double x, y;
    };
    // "Delta" at 2000, 6000 twips must have its box at 18 + 100 = 118 and 18 + 300 = 318 points.
    // "Total" is expected at 4000, where the three blanks before it end.
    for (const Expect &e : {Expect{"Alpha", 0, 0}, Expect{"Beta", 5000, 0}, Expect{"Gamma", 0, 3000},
                            Expect{"Delta", 2000, 6000}, Expect{"Total", 4000, 8000}}) {
        const Word *w = findWord(all, QString::fromLatin1(e.word));
        ASSERT_NE(w, nullptr) << e.word;
        EXPECT_NEAR(w->xMin, pointsFromTwips(e.x), 0.5) << e.word;
        EXPECT_NEAR(w->yMin, pointsFromTwips(e.y), 1.0) << e.word << ": the cell top is CurrentY";
    }
    const Word *figure = findWord(all, QStringLiteral("1,234.56"));
    ASSERT_NE(figure, nullptr);
    // The right edge must be at 18 + 450 = 468 points. X was worked out from the measured width,
    // so this fails if the file draws the text wider or narrower than it was measured.
    EXPECT_NEAR(figure->xMax, pointsFromTwips(9000), 0.5) << "drawn width differs from the measured one";
}

TEST_F(PdfPrinterTest, NewPageStartsASecondSheet)
{
    printAt(0, 0, QStringLiteral("First"));
    EXPECT_EQ(printer->page(), 1);
    printer->newPage();
    // The page counter moves on at once, before anything is drawn on the new sheet, and the
    // position goes back to the top.
    EXPECT_EQ(printer->page(), 2);
    EXPECT_EQ(printer->currentY(), 0);
    printer->print(QStringLiteral("Second"));
    printer->endDoc();
    // Outside a document the page number is 0.
    EXPECT_EQ(printer->page(), 0);

    EXPECT_EQ(infoField(pdfInfo(path), QStringLiteral("Pages")), QStringLiteral("2"));
    EXPECT_TRUE(layoutText(path, 1).contains(QStringLiteral("First")));
    EXPECT_FALSE(layoutText(path, 1).contains(QStringLiteral("Second")));
    EXPECT_TRUE(layoutText(path, 2).contains(QStringLiteral("Second")));
}

TEST_F(PdfPrinterTest, LandscapeTurnsTheSheet)
{
    printer->setOrientation(Landscape);
    EXPECT_GT(printer->scaleWidth(), printer->scaleHeight());
    // 14000 twips is 718 points from the sheet's left edge, past the 595 of an upright A4 sheet,
    // so the word shows only if the sheet was really turned.
    printAt(14000, 0, QStringLiteral("Wide"));
    printer->endDoc();

    // "842 x 595 pts (A4)"
    const QStringList size = infoField(pdfInfo(path), QStringLiteral("Page size")).split(QLatin1Char(' '));
    // The parts are the width, an "x" and the height, so places 0 and 2 are read and at least
    // three must be there.
    ASSERT_GE(size.size(), 3);
    EXPECT_NEAR(size[0].toDouble(), 841.89, 0.6);
    EXPECT_NEAR(size[2].toDouble(), 595.28, 0.6);
    const auto all = words(path);
    const Word *w = findWord(all, QStringLiteral("Wide"));
    ASSERT_NE(w, nullptr) << "text beyond a portrait sheet's width is lost";
    EXPECT_NEAR(w->xMin, pointsFromTwips(14000), 0.5);
}

TEST_F(PdfPrinterTest, OrientationSetWithinADocumentTurnsTheNextSheet)
{
    printAt(0, 0, QStringLiteral("Upright"));
    // The first sheet is already begun and keeps its orientation; the change waits for newPage().
    printer->setOrientation(Landscape);
    printer->newPage();
    printAt(0, 0, QStringLiteral("Turned"));
    printer->endDoc();

    // Given a range of pages, pdfinfo lists a size for each one, where its plain report has a
    // single "Page size".
    const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                         QStringLiteral("-l"), QStringLiteral("2"), path});
    // The page number is padded to four places in this label, so the blanks are part of the name
    // looked up.
    const QStringList first = infoField(info, QStringLiteral("Page    1 size")).split(QLatin1Char(' '));
    const QStringList second = infoField(info, QStringLiteral("Page    2 size")).split(QLatin1Char(' '));
    ASSERT_GE(first.size(), 3) << info.toStdString();
    ASSERT_GE(second.size(), 3) << info.toStdString();
    EXPECT_LT(first[0].toDouble(), first[2].toDouble());
    EXPECT_GT(second[0].toDouble(), second[2].toDouble());
}

TEST_F(PdfPrinterTest, CopiesFollowOneAnotherWholeInTheFile)
{
    // Set before the first text, as the number of copies is fixed once the document has begun.
    printer->setCopies(3);
    printAt(0, 0, QStringLiteral("First"));
    printer->setOrientation(Landscape);
    printer->newPage();
    printAt(0, 0, QStringLiteral("Second"));
    printer->setCopies(1); // the document under way keeps its three
    printer->endDoc();

    const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                         QStringLiteral("-l"), QStringLiteral("6"), path});
    // Two sheets in three copies make six pages.
    ASSERT_EQ(infoField(info, QStringLiteral("Pages")), QStringLiteral("6")) << info.toStdString();
    for (int page = 1; page <= 6; ++page) {
        // The copies come whole, one after another: first, second, first, second and so on. Odd
        // pages are therefore first sheets; grouped by sheet, page 2 would be a first sheet too.
        const bool first = page % 2 == 1;
        const QString text = layoutText(path, page);
        EXPECT_TRUE(text.contains(first ? QStringLiteral("First") : QStringLiteral("Second"))) << page;
        EXPECT_FALSE(text.contains(first ? QStringLiteral("Second") : QStringLiteral("First"))) << page;
        // Each copy keeps its sheets' orientation.
        const QStringList size =
            infoField(info, QStringLiteral("Page %1 size").arg(page, 4)).split(QLatin1Char(' '));
        ASSERT_GE(size.size(), 3) << info.toStdString();
        // The first sheet is upright, so its width is less than its height; the second is turned,
        // and there the comparison must be false.
        EXPECT_EQ(size[0].toDouble() < size[2].toDouble(), first) << page;
    }

    // The next document prints the one copy now asked for.
    printAt(0, 0, QStringLiteral("Single"));
    // The same printer writes to the same path again, and the count of one page shows that the new
    // document replaced the six pages and did not add to them.
    printer->endDoc();
    EXPECT_EQ(infoField(pdfInfo(path), QStringLiteral("Pages")), QStringLiteral("1"));
}

TEST(PdfPrinter, AFileThatCannotBeWrittenFailsThePrint)
{
    // Made outside the try block: a path that cannot be written is not an error until something is
    // printed.
    auto printer = Printer::pdf(QStringLiteral("/nonexistent-folder/out.pdf"));
    try {
        printer->print(QStringLiteral("Lost"));
        ADD_FAILURE() << "printing reported no failure";
    } catch (const PrinterError &e) {
        EXPECT_EQ(e.number(), ErrPrinter);
    }
    // After the failure no document is open, so a caller may still call endDoc() while clearing up
    // and gets no second error.
    EXPECT_FALSE(printer->inDocument());
    EXPECT_NO_THROW(printer->endDoc());
}

TEST_F(PdfPrinterTest, NothingDrawnSendsNothing)
{
    // Setting the orientation draws nothing and so must not begin a document; endDoc() then has
    // nothing to write.
    printer->setOrientation(Portrait);
    printer->endDoc();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(PdfPrinterTest, KilledDocumentLeavesNoFileAndTheNextOnePrints)
{
    printAt(0, 0, QStringLiteral("Abandoned"));
    // Two sheets are begun, so both the finished one and the one under way have to be thrown away.
    printer->newPage();
    printer->killDoc();
    EXPECT_FALSE(printer->inDocument());
    EXPECT_FALSE(QFile::exists(path));

    // The printer is used again without being made anew, so killing a document must leave it ready
    // for the next.
    printAt(0, 0, QStringLiteral("Kept"));
    printer->endDoc();
    EXPECT_EQ(infoField(pdfInfo(path), QStringLiteral("Pages")), QStringLiteral("1"));
    const QString text = layoutText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Kept")));
    EXPECT_FALSE(text.contains(QStringLiteral("Abandoned")));
}

TEST_F(PdfPrinterTest, TextIsOpaqueAndLinesAreDrawn)
{
    // A rule across the page, then blanks printed over part of it: the blanks' cell hides the rule.
    printer->line(0, 200, 8000, 200);
    // The 20 blanks are 55.6 twips wide each in 10-point Arial, so their cell runs from 2000 to
    // 3112. It is about 230 twips high from 100 down, which takes in the rule at 200.
    printer->setCurrentX(2000);
    printer->setCurrentY(100);
    printer->print(QString(20, QLatin1Char(' ')));
    printer->endDoc();

    // At 144 dpi a pixel is 10 twips.
    const QImage page = rasterise(path, dir.filePath(QStringLiteral("page")), 144);
    // Stops here if the image could not be made, because there are no pixels to read in a null
    // one.
    ASSERT_FALSE(page.isNull());
    // Gives the darkest grey near the rule at one place, 0 for black and 255 for white. For 1000
    // twips x is (360 + 1000) / 10 = 136 and y is 56; rows 54 to 58 are searched, so a thin rule
    // that falls a pixel higher or lower is still found.
    auto darkestNear = [&](double xTwips) {
        const int x = qRound((MarginPt * 20 + xTwips) / 10);
        const int y = qRound((MarginPt * 20 + 200) / 10);
        int darkest = 255;
        for (int dy = -2; dy <= 2; ++dy)
            darkest = std::min(darkest, qGray(page.pixel(x, y + dy)));
        return darkest;
    };
    EXPECT_LT(darkestNear(1000), 128) << "the rule is missing";
    EXPECT_LT(darkestNear(7000), 128) << "the rule is missing";
    // 2500 lies inside the blanks' cell while 1000 and 7000 lie outside it. As the darkest pixel
    // is taken, all five rows must be nearly white here.
    EXPECT_GT(darkestNear(2500), 250) << "the text cell did not clear the rule";
}
