// Fonts, text measurement and the surface's position and geometry.
#include "platform/printer/Fonts.h"
#include "platform/printer/Printer.h"
#include "platform/printer/Surface.h"

#include <QFontInfo>
#include <QImage>
#include <QPageSize>
#include <gtest/gtest.h>

#include <vector>

using namespace platform::printer;

namespace {

// Sets name, size and weight together, so that nothing of the font of the case before carries over
// on a surface used again.
MeasuringSurface &withFont(MeasuringSurface &s, double points, bool bold)
{
    s.setFontName(QStringLiteral("Arial"));
    s.setFontSize(points);
    s.setFontBold(bold);
    return s;
}

} // namespace

TEST(ReportFonts, ArialResolvesToLiberationSansInBothWeights)
{
    QString problem;
    ASSERT_TRUE(loadReportFonts(&problem)) << problem.toStdString();
    for (bool bold : {false, true}) {
        // QFontInfo tells which font was really matched, where QFont would just repeat what was
        // asked for. A missing font replaced by another shows up here.
        const QFontInfo info(reportFont(QStringLiteral("Arial"), 10, bold));
        EXPECT_EQ(info.family(), QStringLiteral("Liberation Sans")) << "bold " << bold;
        EXPECT_EQ(info.bold(), bold);
        EXPECT_FALSE(info.italic());
    }
}

TEST(ReportFonts, SizeReadBackIsTheSizeSet)
{
    MeasuringSurface s(measuringPage());
    // The sizes are compared exactly: 8.25 must come back as it is, not rounded to a whole or half
    // point.
    for (double points : {6.0, 8.0, 8.25, 10.0, 16.0}) {
        s.setFontSize(points);
        EXPECT_EQ(s.fontSize(), points);
    }
    s.setFontName(QStringLiteral("Arial"));
    // The surface gives back the name it was asked for, although the font it draws with is of
    // another family.
    EXPECT_EQ(s.fontName(), QStringLiteral("Arial"));
    EXPECT_EQ(QFontInfo(s.font()).family(), QStringLiteral("Liberation Sans"));
}

TEST(ReportFonts, ImpossibleSizesAreRefusedAndTheOldSizeKept)
{
    MeasuringSurface s(measuringPage());
    // Gives the surface a known size to fall back on, which must survive each refusal below.
    s.setFontSize(8);
    for (double points : {0.0, -1.0, 5000.0}) {
        try {
            s.setFontSize(points);
            // Reached only if the size was accepted, as a refusal jumps straight to the handler.
            ADD_FAILURE() << "accepted " << points;
        } catch (const PrinterError &e) {
            EXPECT_EQ(e.number(), ErrInvalidValue);
        }
        EXPECT_EQ(s.fontSize(), 8.0);
    }
}

// Expected widths are Arial's advance widths (per 1000 em), which Liberation Sans shares:
// twips = sum of widths / 1000 x points x 20. No kerning: "AV" is two plain advances.
TEST(TextWidth, MatchesArialMetricsInTwips)
{
    struct Case
    {
        const char *text;
        double points;
        bool bold;
        // The factor is points x 20 / 1000, so 0.2 at 10 points and 0.16 at 8. "1,234.56" has six
        // digits of 556 and two marks of 278, together 3892, which at 8 points is 622.72 twips.
        double expected;
    };
    const Case cases[] = {
        {"A", 10, false, 667 * 0.2},         {"A", 10, true, 722 * 0.2},
        {"AV", 10, false, 1334 * 0.2},       {"   ", 10, false, 834 * 0.2},
        {"1,234.56", 8, false, 3892 * 0.16}, {"Page Num: ", 8, true, 5501 * 0.16},
        {"Date:    ", 8, true, 3612 * 0.16}, {"W", 16, false, 944 * 0.32},
        {"m", 6, true, 889 * 0.12},          {"", 10, false, 0},
    };
    MeasuringSurface s(measuringPage());
    for (const Case &c : cases) {
        withFont(s, c.points, c.bold);
        // One twip for the whole text and a hundredth for each character, because every advance
        // may bring a small rounding of its own: "1,234.56" is allowed 1.08 twips.
        const double tolerance = 1.0 + 0.01 * static_cast<double>(qstrlen(c.text));
        EXPECT_NEAR(s.textWidth(QString::fromLatin1(c.text)), c.expected, tolerance)
            << "\"" << c.text << "\" " << c.points << (c.bold ? " bold" : "");
    }
}

TEST(TextWidth, SeparatorOfEqualsSignsAddsUp)
{
    MeasuringSurface s(measuringPage());
    withFont(s, 8, false);
    const QString rule(103, QLatin1Char('='));
    // 103 x 584 x 0.16 is 9624.32 twips. The next check leaves the font tables aside and compares
    // the surface with itself, one sign against 103.
    EXPECT_NEAR(s.textWidth(rule), 103 * 584 * 0.16, 2.0);
    EXPECT_NEAR(s.textWidth(rule), 103 * s.textWidth(QStringLiteral("=")), 0.5);
}

TEST(TextWidth, BoldIsWiderAndTheSameOnEverySurface)
{
    const QString text = QStringLiteral("Client Ledger Balances 31/03/2024");
    MeasuringSurface portrait(measuringPage());
    MeasuringSurface landscape(withOrientation(measuringPage(), Landscape));
    auto printer = Printer::none();
    withFont(portrait, 8, false);
    const double plain = portrait.textWidth(text);
    withFont(portrait, 8, true);
    // The margin of 50 twips makes sure the bold face is really used, as a rounding difference
    // could not be that large.
    EXPECT_GT(portrait.textWidth(text), plain + 50);

    withFont(landscape, 8, false);
    // Only the size is set here, so the comparison below also needs the printer's starting font to
    // measure as plain Arial does.
    printer->setFontSize(8);
    EXPECT_DOUBLE_EQ(landscape.textWidth(text), plain);
    EXPECT_DOUBLE_EQ(printer->textWidth(text), plain);
}

TEST(TextHeight, IsOneLineOfTheFont)
{
    // Ascent, descent and leading of Arial: 1854 + 434 + 67 per 2048 em.
    const double lineEm = (1854.0 + 434.0 + 67.0) / 2048.0;
    MeasuringSurface s(measuringPage());
    double previous = 0;
    // The sizes must rise, as each height is compared with the one before. At 8 points the
    // expected height is 160 x 2355 / 2048, about 184 twips.
    for (double points : {6.0, 8.0, 10.0, 16.0}) {
        withFont(s, points, false);
        const double plain = s.textHeight();
        EXPECT_NEAR(plain, points * 20 * lineEm, 1.5) << points;
        EXPECT_GT(plain, previous);
        previous = plain;
        s.setFontBold(true);
        // Bold must not change the height, or a line with a bold word would push the rest of the
        // page down.
        EXPECT_NEAR(s.textHeight(), plain, 0.01) << points;
    }
}

TEST(SurfacePosition, PrintMovesDownALineOrAlongIt)
{
    MeasuringSurface s(measuringPage());
    withFont(s, 8, false);
    // Taken before anything is printed, as the steps below are counted in lines of the 8-point
    // font.
    const double line = s.textHeight();

    s.setCurrentX(250);
    s.setCurrentY(1000);
    // The second argument keeps the position on the same line, so X moves on by the width of the
    // text and Y stays.
    s.print(QStringLiteral("Name"), true);
    EXPECT_NEAR(s.currentX(), 250 + s.textWidth(QStringLiteral("Name")), 1e-9);
    EXPECT_EQ(s.currentY(), 1000);

    s.print(QStringLiteral("Balance"));
    // The next line starts at the left edge, not at the 250 where this line began.
    EXPECT_EQ(s.currentX(), 0);
    EXPECT_NEAR(s.currentY(), 1000 + line, 1e-9);

    s.print(); // an empty print is a blank line
    EXPECT_NEAR(s.currentY(), 1000 + 2 * line, 1e-9);

    // From here a line is as high as the new font: the two lines already printed keep their height
    // and only the third step is larger.
    s.setFontSize(16);
    s.print(QStringLiteral("Title"));
    EXPECT_NEAR(s.currentY(), 1000 + 2 * line + s.textHeight(), 1e-9);

    s.line(250, 5000, 3250, 5000);
    // Drawing a line leaves the position at its second end.
    EXPECT_EQ(s.currentX(), 3250);
    EXPECT_EQ(s.currentY(), 5000);

    s.cls();
    EXPECT_EQ(s.currentX(), 0);
    EXPECT_EQ(s.currentY(), 0);
}

TEST(SurfaceGeometry, A4MeasuringPageInBothOrientations)
{
    // A4 is 210 x 297 mm: 11906 x 16838 twips; a quarter inch (360 twips) is kept clear all round.
    MeasuringSurface s(measuringPage());
    EXPECT_EQ(s.orientation(), Portrait);
    EXPECT_NEAR(s.pageWidth(), 11906, 1);
    EXPECT_NEAR(s.pageHeight(), 16838, 1);
    // The clear strip is taken off both sides, so 720 twips go from each dimension and leave 11186
    // by 16118.
    EXPECT_NEAR(s.scaleWidth(), 11906 - 720, 1);
    EXPECT_NEAR(s.scaleHeight(), 16838 - 720, 1);

    s.setOrientation(Landscape);
    EXPECT_EQ(s.orientation(), Landscape);
    EXPECT_NEAR(s.pageWidth(), 16838, 1);
    EXPECT_NEAR(s.pageHeight(), 11906, 1);
    EXPECT_NEAR(s.scaleWidth(), 16838 - 720, 1);
    EXPECT_NEAR(s.scaleHeight(), 11906 - 720, 1);

    // Turning back must give the first numbers again, so the exchange of sides and margins may not
    // add up over several turns.
    s.setOrientation(Portrait);
    EXPECT_NEAR(s.pageWidth(), 11906, 1);
    EXPECT_NEAR(s.scaleWidth(), 11906 - 720, 1);
}

TEST(SurfaceGeometry, LandscapeExchangesThePrintableArea)
{
    // Uneven margins: the landscape printable width must be the portrait printable height.
    const QPageLayout page(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(10, 20, 30, 40),
                           QPageLayout::Point);
    MeasuringSurface s(page);
    // Kept from the upright page, to be compared crosswise once the page is turned.
    const double w = s.scaleWidth(), h = s.scaleHeight();
    // The margins are given as left, top, right and bottom, in points. Left and right take 40 of
    // the 612 points and top and bottom 60 of the 792, leaving 11440 by 14640 twips.
    EXPECT_NEAR(w, (612 - 40) * 20, 0.5);
    EXPECT_NEAR(h, (792 - 60) * 20, 0.5);
    s.setOrientation(Landscape);
    EXPECT_NEAR(s.scaleWidth(), h, 0.01);
    EXPECT_NEAR(s.scaleHeight(), w, 0.01);
}

TEST(SurfaceGeometry, BadOrientationIsRefused)
{
    MeasuringSurface s(measuringPage());
    // None of these is an orientation; each must be refused and leave the page upright.
    for (int o : {0, 3, -1}) {
        try {
            s.setOrientation(o);
            ADD_FAILURE() << "accepted " << o;
        } catch (const PrinterError &e) {
            EXPECT_EQ(e.number(), ErrInvalidValue);
        }
        EXPECT_EQ(s.orientation(), Portrait);
    }
}

TEST(SurfaceGeometry, MillimetreScaleForCheques)
{
    MeasuringSurface s(measuringPage());
    s.setScaleMode(ScaleMode::Millimetres);
    // The quarter inch kept clear on each side is 6.35 mm, so two sides take 12.7 mm and leave
    // 197.3 by 284.3.
    EXPECT_NEAR(s.scaleWidth(), 210 - 12.7, 0.05);
    EXPECT_NEAR(s.scaleHeight(), 297 - 12.7, 0.05);
    EXPECT_NEAR(s.pageWidth(), 11906, 1); // the sheet stays in twips

    // 25.4 mm is one inch, so 1440 twips; 10 mm is 10 / 25.4 x 1440, or 566.929 twips.
    s.setCurrentX(25.4);
    s.setCurrentY(10);
    s.setScaleMode(ScaleMode::Twips);
    EXPECT_NEAR(s.currentX(), 1440, 1e-6); // the position is physical, not a number
    EXPECT_NEAR(s.currentY(), 566.929, 0.001);

    withFont(s, 10, false);
    const double twips = s.textWidth(QStringLiteral("Pay"));
    s.setScaleMode(ScaleMode::Millimetres);
    // Text widths follow the scale in force, so the same word gives a smaller number in
    // millimetres.
    EXPECT_NEAR(s.textWidth(QStringLiteral("Pay")), twips / TwipsPerMm, 1e-9);
}

TEST(SurfaceGeometry, DefaultMeasuringPageIsTheCurrentPrinters)
{
    // The folder need not exist, as the printer is asked only for its geometry and nothing is
    // printed.
    setCurrentPdfPrinter(QStringLiteral("/nonexistent-folder/unused.pdf"));
    currentPrinter().setOrientation(Landscape);
    // Without a page of its own the surface takes the layout of the current printer, including the
    // turn made just before.
    MeasuringSurface s;
    EXPECT_EQ(s.orientation(), Landscape);
    EXPECT_DOUBLE_EQ(s.pageWidth(), currentPrinter().pageWidth());
    EXPECT_DOUBLE_EQ(s.scaleHeight(), currentPrinter().scaleHeight());
    // The current printer is shared by the whole process, so the PDF one is dropped again for the
    // tests that follow.
    setCurrentPrinter(QString());
}

// The widths are worked out from each character's advance; that must be what drawing the whole text gives.
TEST(TextWidth, IsTheWidthOfTheWholeTextAsDrawn)
{
    const QString texts[] = {
        QStringLiteral("Office Bank Current Account"),
        QStringLiteral("1,234,567.89"),
        QStringLiteral("-0.01"),
        QStringLiteral("fi fl ffi AV To Wa"),
        QStringLiteral("31/12/2026"),
        QStringLiteral("  spaced  "),
        QString::fromUtf8("Caf\u00e9 \u00a3 \u00c5ngstr\u00f6m \u0141\u00f3d\u017a"),
        QStringLiteral("tab\there"),
        QString::fromUtf8("soft\u00adhyphen"),
        QString::fromUtf8("\u20ac5 \u2013 \u201cquoted\u201d"),
        QString(),
    };
    // Nothing is drawn on this image; it is there to give the font metrics below a resolution.
    QImage device(1, 1, QImage::Format_ARGB32);
    // 1440 / 0.0254 rounds to 56693 dots per metre, which makes one dot one twip, so the two
    // widths can be compared without converting.
    const int dotsPerMetre = qRound(TwipsPerInch / 0.0254);
    device.setDotsPerMeterX(dotsPerMetre);
    device.setDotsPerMeterY(dotsPerMetre);
    MeasuringSurface s(measuringPage());
    for (const double points : {8.0, 10.0, 12.0}) {
        for (const bool bold : {false, true}) {
            withFont(s, points, bold);
            // Measures with the surface's own font but through Qt directly, so it does not depend
            // on how the surface adds up its widths.
            const QFontMetricsF drawn(s.font(), &device);
            std::vector<double> beginnings;
            // Measured twice: the second time every character has been seen, and each text is summed from
            // what was kept of them, the tab's and the soft hyphen's texts still measured whole.
            for (int time = 0; time < 2; ++time)
                for (const QString &text : texts)
                    EXPECT_DOUBLE_EQ(s.textWidth(text), drawn.horizontalAdvance(text))
                        << text.toStdString() << " " << points << (bold ? " bold" : "") << " time " << time;
            for (const QString &text : texts) {
                // The call returns false for a text whose beginnings it does not give; such a text
                // has been checked by its whole width alone.
                if (!s.beginningWidths(text, beginnings))
                    continue;
                ASSERT_EQ(beginnings.size(), static_cast<std::size_t>(text.size()));
                // Entry m - 1 is the width of the first m characters. For "-0.01" there are five
                // entries: the first is the width of "-" and the last that of the whole text.
                for (qsizetype m = 1; m <= text.size(); ++m)
                    EXPECT_DOUBLE_EQ(beginnings[static_cast<std::size_t>(m - 1)],
                                     drawn.horizontalAdvance(text.left(m)))
                        << text.left(m).toStdString();
            }
        }
    }
}

TEST(TextWidth, IsExactlyItsCharactersAddedUpInOrder)
{
    // Print files place right-aligned texts by their widths to the last bit: a width summed any other way
    // must come out the same double.
    const QString texts[] = {
        QStringLiteral("Office Bank Current Account"),
        QStringLiteral("-999,999.99"),
        QStringLiteral("WWW000000 iiii llll MMMM"),
        QString::fromUtf8("Caf\u00e9 \u00a3 \u00c5ngstr\u00f6m \u0141\u00f3d\u017a"),
        QString(103, QLatin1Char('=')),
        QString(5000, QLatin1Char('x')) + QStringLiteral("Wi."),
    };
    MeasuringSurface s(measuringPage());
    for (const double points : {6.0, 7.0, 8.0, 8.25, 10.0, 16.0}) {
        for (const bool bold : {false, true}) {
            withFont(s, points, bold);
            for (const QString &text : texts) {
                // Adding doubles in another order or grouping can change the last bit, as can
                // multiplying one width by a count, which the rows of equal characters would show.
                // The sum therefore starts at zero and goes from left to right.
                double inOrder = 0;
                for (const QChar c : text)
                    inOrder += s.textWidth(QString(c));
                // Compared with EXPECT_EQ and not EXPECT_DOUBLE_EQ, which would let a difference
                // of a few last bits pass.
                EXPECT_EQ(s.textWidth(text), inOrder)
                    << text.left(40).toStdString() << " " << points << (bold ? " bold" : "");
            }
        }
    }
}
