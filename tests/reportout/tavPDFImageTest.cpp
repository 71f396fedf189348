// JPEG pictures: the marker walk, placement, image objects, refusals, and a bounded fuzz of the parser.
#include "PdfTestTools.h"

#include "reportout/JpegHeader.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>

#include <array>

using namespace pdftest;
using platform::ui::MsgResult;
using reportout::JpegHeader;
using reportout::JpegVerdict;
using reportout::ReadJpegHeader;
using reportout::tavPDF;

namespace {

// Exercises JPEG support from two sides: the header parser on raw bytes, and tavPDF on the picture
// objects and drawing operators it writes. The helpers first build JPEG bytes, encoded by Qt or
// put together by hand, then the fixture writes them to files for tavPDF to place. The results are
// compared as PDF text and, where appearance matters, rendered with pdftoppm and sampled by pixel.
// Refused files are checked through the scripted message boxes, and a timed loop feeds damaged
// data to the parser.
QByteArray jpegOf(const QImage &image, bool progressive = false, const QString &comment = QString())
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setProgressiveScanWrite(progressive);
    if (!comment.isEmpty())
        writer.setText(QStringLiteral("Comment"), comment);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

// The flat red is relied on by the rendering check of the placement test, which expects a strong
// red and little green under the picture's middle.
QByteArray colourJpeg(int w = 640, int h = 480, bool progressive = false)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(220, 30, 30));
    return jpegOf(image, progressive);
}

// Position of the first marker FF m, or -1.
qsizetype markerAt(const QByteArray &jpeg, unsigned char m)
{
    // Starts behind the opening FF D8 and compares raw byte pairs without following segment
    // lengths, so a matching pair inside a segment's data would be found too.
    for (qsizetype i = 2; i + 1 < jpeg.size(); ++i)
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && static_cast<unsigned char>(jpeg[i + 1]) == m)
            return i;
    return -1;
}

// Parses a copy whose buffer ends exactly at its last byte, so a read past it is seen by the sanitizer.
JpegVerdict parseExact(const QByteArray &bytes, JpegHeader &header)
{
    // fromRawData does not copy, so the vector has to live until ReadJpegHeader returns. A plain
    // QByteArray keeps a zero byte behind its data, which would hide a read one byte too far.
    std::vector<char> exact(bytes.begin(), bytes.end());
    return ReadJpegHeader(QByteArray::fromRawData(exact.data(), static_cast<qsizetype>(exact.size())),
                          header);
}

// An 8 x 8 baseline JPEG of four components in one flat colour: each component one block holding only its
// DC value, with Huffman codes of two bits for the categories 0, 10 and 11 and one bit for the end of block.
// `stored` are the component values as the file holds them (0 or 255 each); `adobe` adds the Adobe segment
// that says they are inverted.
QByteArray flatCmykJpeg(const std::array<int, 4> &stored, bool adobe)
{
    // The sizes are passed explicitly here and below because the literals hold zero bytes, at
    // which a QByteArray made from a plain C string would stop.
    QByteArray j("\xFF\xD8", 2);
    // The segment length 0x0E is 14: two length bytes, five letters and seven bytes after them.
    // The literal is broken before "Adobe" because A and d are hex digits and would be taken into
    // the escape.
    if (adobe)
        j += QByteArray("\xFF\xEE\x00\x0E"
                        "Adobe"
                        "\x00\x64\x00\x00\x00\x00\x00",
                        16);
    j += QByteArray("\xFF\xFE\x00\xC8", 4) + QByteArray(198, 'x'); // a comment, for a file long enough
    // A quantisation table of ones leaves the coefficients unscaled, so the DC values written
    // below are the ones the decoder uses.
    j += QByteArray("\xFF\xDB\x00\x43\x00", 5) + QByteArray(64, '\x01');
    // The length 0x14 is 20: 8 fixed bytes plus 3 for each of the four components. Changing the
    // number of components means changing this length and that of the scan header.
    j += QByteArray("\xFF\xC0\x00\x14\x08\x00\x08\x00\x08\x04", 10);
    for (char id = 1; id <= 4; ++id)
        j += QByteArray(1, id) + QByteArray("\x11\x00", 2);
    // After the table id come sixteen counts, one for each code length: none of one bit, three of
    // two bits, then fourteen zeros. The codes are handed out in order, so 0, 10 and 11 get 00, 01
    // and 10, the prefixes used for the bits below.
    QByteArray dc("\x00\x00\x03", 3);
    dc += QByteArray(14, '\x00') + QByteArray("\x00\x0A\x0B", 3);
    // One code of one bit, for symbol 0, the end of block. It is the single "0" that closes each
    // block.
    QByteArray ac("\x10\x01", 2);
    ac += QByteArray(15, '\x00') + QByteArray(1, '\x00');
    // The length 0x28 is 40: two length bytes, 20 bytes of DC table and 18 of AC table.
    j += QByteArray("\xFF\xC4\x00\x28", 4) + dc + ac;
    j += QByteArray("\xFF\xDA\x00\x0E\x04", 5);
    for (char id = 1; id <= 4; ++id)
        j += QByteArray(1, id) + QByteArray(1, '\x00');
    j += QByteArray("\x00\x3F\x00", 3);
    // A flat 8 x 8 block has a DC value of 8 * (sample - 128), so 255 gives 1016 and 0 gives
    // -1024. DC values are stored as differences from the component's previous block; with one
    // block each, the difference is the value itself.
    QString bits;
    for (const int v : stored)
        // 255: DC 1016, category 10; 0: DC -1024, category 11 (its bits are -1024 + 2047).
        bits += v == 255 ? QStringLiteral("01") + QString::number(1016, 2).rightJustified(10, u'0') + "0"
                         : QStringLiteral("10") + QString::number(1023, 2).rightJustified(11, u'0') + "0";
    // The last byte is filled with one bits, as JPEG asks. For the stored values 0, 255, 255, 255
    // there are 14 + 3 * 13 = 53 bits, so three are added.
    while (bits.size() % 8 != 0)
        bits += u'1';
    for (qsizetype i = 0; i < bits.size(); i += 8) {
        const char byte = static_cast<char>(bits.mid(i, 8).toInt(nullptr, 2));
        j += byte;
        // Inside the scan data an FF has to be followed by 00, or a decoder would take it for the
        // start of a marker.
        if (static_cast<unsigned char>(byte) == 0xFF)
            j += '\x00';
    }
    return j + QByteArray("\xFF\xD9", 2);
}

class TavPdfImageTest : public PdfTest
{
protected:
    // The name matters as much as the bytes, because tavPDF judges a picture by its file extension
    // before it looks at the content.
    QString jpegFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = outPath(name);
        writeFile(path, bytes);
        return path;
    }
};

TEST_F(TavPdfImageTest, ReadsSizeAndComponentsOfTheFrame)
{
    JpegHeader h;
    ASSERT_EQ(parseExact(colourJpeg(), h), JpegVerdict::Ok);
    EXPECT_EQ(h.width, 640);
    EXPECT_EQ(h.height, 480);
    EXPECT_EQ(h.components, 3);

    // The header object is used again on purpose: the new size must replace the one from the first
    // parse, and a progressive frame must be read like a baseline one.
    ASSERT_EQ(parseExact(colourJpeg(320, 200, true), h), JpegVerdict::Ok);
    EXPECT_EQ(h.width, 320);
    EXPECT_EQ(h.height, 200);

    QImage grey(64, 48, QImage::Format_Grayscale8);
    grey.fill(128);
    ASSERT_EQ(parseExact(jpegOf(grey), h), JpegVerdict::Ok);
    EXPECT_EQ(h.components, 1);
}

TEST_F(TavPdfImageTest, PlacesThePictureOnePixelToAPoint)
{
    const QByteArray jpeg = colourJpeg();
    const QString file = jpegFile("photo.jpg", jpeg);
    // Zero for both sides asks for the picture's own size; PDFImage writes the sides it used back
    // into these variables.
    double w = 0, h = 0;
    const QByteArray pdf = document({}, [&](tavPDF &p) {
        p.PDFFormatPage(0); // 841.89 points high
        EXPECT_EQ(p.PDFImageWidth(file), 640);
        EXPECT_EQ(p.PDFImageHeight(file), 480);
        p.PDFImage(file, 10, 20, w, h);
        // The position moves to the far corner of the picture: 10 + 640 = 650 and 20 + 480 = 500.
        EXPECT_EQ(p.PDFGetX(), 650);
        EXPECT_EQ(p.PDFGetY(), 500);
    });
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // PDF counts y from the bottom of the page, so the lower edge lies at 841.89 - 20 - 480 =
    // 341.89. The unit square of an image is scaled by the first and fourth numbers of the matrix.
    EXPECT_EQ(streamOf(pdf, 2), crlf({"q", "640.00 0 0 480.00 10.00 341.89 cm /ImgJPEG1 Do Q"}));
    // 1 page, 4 fonts, 1 image: page tree 8, resources 9, image 10, page 11.
    EXPECT_TRUE(objectText(pdf, 8).contains("/Kids [\r\n11 0 R\r\n]"));
    EXPECT_TRUE(objectText(pdf, 9).contains("/XObject << \r\n/ImgJPEG1 10 0 R\r\n>>"));
    const QByteArray image = objectText(pdf, 10);
    // The JPEG file goes into the stream byte for byte, which is why Length equals the file size
    // and the filter is DCTDecode.
    EXPECT_TRUE(
        image.startsWith(crlf({"10 0 obj", "<</Type /XObject", "/Subtype /Image", "/Filter [/DCTDecode ]",
                               "/Width 640", "/Height 480", "/ColorSpace /DeviceRGB", "/BitsPerComponent 8",
                               "/Length " + QString::number(jpeg.size()), "/Name /ImgJPEG1>>", "stream"}) +
                         jpeg + "\r\nendstream\r\nendobj"));

    // The picture shows where it was placed: red under its middle, white beside it.
    const QString png = outPath("page");
    // With -singlefile pdftoppm adds only the extension to the given name, without a page number.
    // At 36 dots per inch one pixel covers two points.
    const ToolRun render = runTool("pdftoppm", {"-png", "-r", "36", "-singlefile", outPath("doc.pdf"), png});
    ASSERT_EQ(render.exitCode, 0) << render.err.toStdString();
    const QImage page(png + ".png");
    ASSERT_FALSE(page.isNull());
    const QColor inside = page.pixelColor(165, 130); // (330, 260) points at half scale
    // The limits are loose because JPEG coding and rendering both shift the colour a little from
    // 220, 30, 30.
    EXPECT_GT(inside.red(), 180);
    EXPECT_LT(inside.green(), 80);
    // Pixel (200, 350) is the point (400, 700), below the picture's lower edge at 500.
    EXPECT_EQ(page.pixelColor(200, 350), QColor(Qt::white));
}

TEST_F(TavPdfImageTest, AMissingSideKeepsTheProportions)
{
    const QString file = jpegFile("photo.jpeg", colourJpeg());
    // The side given as zero is worked out from the 640 x 480 picture: 100 * 480 / 640 = 75 for
    // the first, 240 * 640 / 480 = 320 for the second.
    double w = 100, h = 0, w2 = 0, h2 = 240;
    const QByteArray pdf = document({}, [&](tavPDF &p) {
        p.PDFImage(file, 10, 20, w, h);
        p.PDFImage(file, 10, 200, w2, h2);
    });
    EXPECT_EQ(h, 75);
    EXPECT_EQ(w2, 320);
    // No page format is set here, so the page is 842 points high and the lower edge lies at 842 -
    // 20 - 75 = 747.
    EXPECT_TRUE(streamOf(pdf, 2).contains("100.00 0 0 75.00 10.00 747.00 cm /ImgJPEG1 Do Q"));
    // The same file placed twice gets a second name; the names count placements, not files.
    EXPECT_TRUE(streamOf(pdf, 2).contains("/ImgJPEG2 Do Q"));
}

TEST_F(TavPdfImageTest, GreyAndCmykColourSpaces)
{
    QImage grey(300, 200, QImage::Format_Grayscale8);
    grey.fill(90);
    const QString g = jpegFile("grey.jpg", jpegOf(grey));
    const QByteArray pdf = document({}, [&](tavPDF &p) {
        double w = 0, h = 0;
        p.PDFImage(g, 10, 10, w, h);
    });
    EXPECT_TRUE(objectText(pdf, 10).contains("/ColorSpace /DeviceGray"));

    // Four components in the frame header make a CMYK picture (the data no longer decodes, so no qpdf).
    QByteArray cmyk = colourJpeg(300, 200);
    const qsizetype sof = markerAt(cmyk, 0xC0);
    ASSERT_GT(sof, 0);
    // The component count stands 9 bytes after the marker's FF: two marker bytes, two of length,
    // one of precision, two of height and two of width come before it.
    cmyk[sof + 9] = 4;
    const QString c = jpegFile("cmyk.jpg", cmyk);
    const QString path = outPath("cmyk.pdf");
    {
        // The inner block destroys the tavPDF object before the finished file is read back.
        tavPDF p(metricFolder());
        p.PDFFileName(path);
        p.PDFBeginDoc();
        double w = 0, h = 0;
        p.PDFImage(c, 10, 300, w, h);
        p.PDFEndDoc();
    }
    EXPECT_TRUE(objectText(readFile(path), 10).contains("/ColorSpace /DeviceCMYK"));
}

TEST_F(TavPdfImageTest, ALinkOnThePictureCoversIt)
{
    const QString file = jpegFile("photo.jpg", colourJpeg(200, 100));
    const QByteArray pdf = document({}, [&](tavPDF &p) {
        double w = 0, h = 0;
        p.PDFImage(file, 10, 20, w, h, "https://example.org");
        // After a linked picture the text colour in force is blue.
        EXPECT_EQ(p.PDFGetTextColor(), "0.000 0.000 1.000 rg");
    });
    // The rectangle covers the picture as placed: x from 10 to 10 + 200, y from 842 - 20 = 822
    // down to 822 - 100 = 722.
    EXPECT_TRUE(objectText(pdf, 11).contains("/Rect [10 822 210 722] /Border [0 0 0] /A <</S /URI /URI "
                                             "(https://example.org)>>>>"));
}

// Empty bytes mean that no file is written, which serves the names that should fail before or
// while the file is opened.
struct RefusalCase
{
    const char *name;
    QString file;
    QByteArray bytes;
    const char *title;
    QString text;
};

TEST_F(TavPdfImageTest, RefusedFilesAreToldAndLeaveThePageAlone)
{
    const QByteArray good = colourJpeg(64, 48);
    QByteArray noEnd = good;
    // The two end bytes are replaced rather than only cut, so the length stays the same and
    // nothing but the end marker is wrong.
    noEnd.chop(2);
    noEnd += "xx";
    QByteArray unit3 = good;
    // The fixed index below holds only if the JFIF segment directly follows the opening marker: 2
    // marker bytes, 2 of length, 5 of "JFIF" with its zero and 2 of version put the density unit
    // at 13.
    ASSERT_EQ(markerAt(unit3, 0xE0), 2);
    unit3[13] = 3;
    // Cut inside the Huffman tables, still long enough to be looked at.
    const QByteArray truncated = good.left(markerAt(good, 0xC4) + 100) + "\xFF\xD9";
    ASSERT_GT(truncated.size(), 250);
    QByteArray overlong = good;
    const qsizetype dqt = markerAt(overlong, 0xDB);
    // Only the high byte is set, which already makes the length at least 0x7F00 = 32512, far more
    // than this small picture holds.
    overlong[dqt + 2] = '\x7F'; // segment length beyond the end of the file
    QByteArray arithmetic = good;
    // C9 marks an arithmetic-coded frame; the rest of the file stays that of the Huffman-coded
    // original.
    arithmetic[markerAt(arithmetic, 0xC0) + 1] = '\xC9';

    const QString marker = "Invalid JPEG marker\r\nCannot add iamge to PDF file.";
    const std::vector<RefusalCase> cases = {
        {"no extension",
         "photo",
         {},
         "Image File - tavPDF 1.0",
         "File photo does not have an extension\r\nInvalid filename specified."},
        {"other format", "Photo.PNG", good, "Image File - tavPDF 1.0",
         "Image format not supported.\r\nOnly JPEG images are supported.\r\nImpossible to include image in "
         "PDF file."},
        {"short file", "x.jpg", good.left(200), "File Image - tavPDF 1.0",
         "File Image is non JPEG\r\nCannot add image to PDF file."},
        {"missing file",
         "absent.jpg",
         {},
         "File Image - tavPDF 1.0",
         "File Image is non JPEG\r\nCannot add image to PDF file."},
        {"no end marker", "noend.jpg", noEnd, "File Image - tavPDF 1.0", marker},
        {"density unit 3", "unit.jpg", unit3, "File Image - tavPDF 1.0",
         "Invalid image resolution3Valid resolution is: 0, 1, 2.\r\nCannot add image to PDF file."},
        {"truncated segment", "cut.jpg", truncated, "File Image - tavPDF 1.0", marker},
        {"length past the end", "long.jpg", overlong, "File Image - tavPDF 1.0", marker},
        {"arithmetic coding", "arith.jpg", arithmetic, "File Image - tavPDF 1.0", marker},
    };
    for (const RefusalCase &c : cases) {
        QString path = outPath(c.file);
        if (!c.bytes.isEmpty())
            writeFile(path, c.bytes);
        // The message quotes the name it was given, so the bare word is passed instead of the full
        // output path.
        if (c.file == QLatin1String("photo"))
            path = c.file;
        // One answer for each of the three calls below, PDFImage, PDFImageWidth and
        // PDFImageHeight, since each tells the user about the refusal.
        script.answer(MsgResult::vbOK).answer(MsgResult::vbOK).answer(MsgResult::vbOK);
        script.clearRecord();
        const QByteArray content = pageContent([&](tavPDF &p) {
            double w = 0, h = 0;
            p.PDFImage(path, 10, 10, w, h);
            EXPECT_EQ(p.PDFImageWidth(path), 0) << c.name;
            EXPECT_EQ(p.PDFImageHeight(path), 0) << c.name;
        });
        // A refused picture must not leave even a partial drawing operator on the page.
        EXPECT_EQ(content, QByteArray()) << c.name;
        ASSERT_EQ(script.messages().size(), 3) << c.name;
        // The last message comes from PDFImageHeight, so this also pins that the size queries use
        // the same wording.
        EXPECT_EQ(script.last().title, c.title) << c.name;
        EXPECT_EQ(script.last().text, c.text) << c.name;
    }
}

TEST_F(TavPdfImageTest, SegmentsThatRunPastTheEndAreRefused)
{
    // A comment segment makes the file long enough; the frame header then claims 17 bytes of which 3 remain.
    const QByteArray head = QByteArray("\xFF\xD8\xFF\xFE\x01\x00", 6) + QByteArray(254, 'c');
    // In order: a frame header cut after its precision byte, a JFIF segment cut within its name, a
    // frame marker with one byte where a two-byte length belongs, and a run of FF fill bytes that
    // leads straight to the end marker without any frame.
    const QByteArray cases[] = {
        head + QByteArray("\xFF\xC0\x00\x11\x08\xFF\xD9", 7),
        head + QByteArray("\xFF\xE0\x00\x10JF\xFF\xD9", 8),
        head + QByteArray("\xFF\xC0\x00", 3) + QByteArray("\xFF\xD9", 2),
        head + QByteArray("\xFF\xFF\xFF\xFF\xD9", 5),
    };
    for (const QByteArray &bytes : cases) {
        JpegHeader h;
        EXPECT_EQ(parseExact(bytes, h), JpegVerdict::Malformed) << bytes.right(8).toHex().toStdString();
    }
}

TEST_F(TavPdfImageTest, MutatedFilesNeverReadOutsideTheData)
{
    // A comment segment first, so that cuts among the later headers still leave files long enough to walk.
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(QColor(10, 120, 200));
    const QByteArray base = jpegOf(small, false, QString(300, QLatin1Char('c')));
    ASSERT_GT(markerAt(base, 0xC0), 300);
    // The fixed seed repeats the same sequence of damaged files on each run, so a failure can be
    // found again; the time limit decides only how far the sequence gets.
    QRandomGenerator random(20260615);
    QElapsedTimer timer;
    timer.start();
    int runs = 0, accepted = 0;
    while (timer.elapsed() < 2000) {
        QByteArray bytes = base;
        const int mutations = 1 + random.bounded(8);
        // An earlier mutation can cut the data to nothing, and a random position needs at least
        // one byte to choose from.
        for (int m = 0; m < mutations && !bytes.isEmpty(); ++m) {
            const qsizetype at = random.bounded(static_cast<int>(bytes.size()));
            switch (random.bounded(6)) {
            case 5: {
                // Cut just after a marker, where its segment would begin.
                const qsizetype marker = bytes.indexOf('\xFF', at);
                if (marker >= 0) {
                    // Keeps the marker and up to seven bytes behind it. Truncating beyond the end
                    // changes nothing, so a marker near the end does no harm here.
                    bytes.truncate(marker + 2 + random.bounded(8));
                    bytes.append("\xFF\xD9");
                }
                break;
            }
            case 0:
                bytes[at] = static_cast<char>(random.bounded(256));
                break;
            case 1:
                bytes[at] = '\xFF';
                break;
            case 2:
                bytes.truncate(at);
                break;
            case 3:
                bytes.insert(at, QByteArray(1 + random.bounded(4), static_cast<char>(random.bounded(256))));
                break;
            default:
                bytes.remove(at, 1 + random.bounded(8));
            }
        }
        // Usually keep the outer markers, so the walk itself is exercised.
        if (random.bounded(4) != 0 && bytes.size() >= 4) {
            bytes[0] = '\xFF';
            bytes[1] = '\xD8';
            if (!bytes.endsWith("\xFF\xD9"))
                bytes.append("\xFF\xD9");
        }
        // A fresh header for each run, so that values from an earlier accepted file cannot satisfy
        // the checks below.
        JpegHeader h;
        const JpegVerdict verdict = parseExact(bytes, h);
        // Damaged data may rightly be accepted or refused, so no verdict is expected; only an
        // accepted header has to make sense. Reads outside the buffer show up through the
        // sanitizer, not through these checks.
        if (verdict == JpegVerdict::Ok) {
            ++accepted;
            EXPECT_GT(h.width, 0);
            EXPECT_GT(h.height, 0);
            EXPECT_TRUE(h.components == 1 || h.components == 3 || h.components == 4);
        }
        ++runs;
    }
    // These totals guard the loop itself: enough files must have been tried, and both verdicts
    // must have occurred, or the damage was too heavy or too light to tell anything.
    EXPECT_GT(runs, 1000);
    EXPECT_GT(accepted, 0);
    EXPECT_LT(accepted, runs);
}

TEST_F(TavPdfImageTest, JpegNamesInCapitalsArePicturesToo)
{
    for (const QString name : {"Photo.JPG", "Scan.JPEG", "logo.Jpg"}) {
        const QString file = jpegFile(name, colourJpeg(60, 40));
        double w = 0, h = 0;
        const QByteArray pdf = document({}, [&](tavPDF &p) { p.PDFImage(file, 10, 10, w, h); });
        EXPECT_TRUE(streamOf(pdf, 2).contains("/ImgJPEG1 Do Q")) << name.toStdString();
        EXPECT_GT(w, 0) << name.toStdString();
        EXPECT_TRUE(objectText(pdf, 10).contains("/Subtype /Image")) << name.toStdString();
    }
    // Checked after the loop, so it covers all three names: none of the spellings may bring up a
    // message.
    EXPECT_TRUE(script.messages().empty());
}

TEST_F(TavPdfImageTest, InvertedCmykPicturesOfAdobeProgramsShowAsPositives)
{
    struct Case
    {
        const char *name;
        std::array<int, 4> stored;
        bool adobe;
        // Whether the image object must carry the Decode array that turns the stored values round.
        bool decode;
    };
    // Full cyan ink, none of the others: an Adobe file stores 0 for cyan and 255 for the rest.
    const Case cases[] = {
        {"adobe", {0, 255, 255, 255}, true, true},
        {"plain", {255, 0, 0, 0}, false, false},
    };
    for (const Case &c : cases) {
        const QString file = jpegFile(QString("%1.jpg").arg(c.name), flatCmykJpeg(c.stored, c.adobe));
        JpegHeader header;
        ASSERT_EQ(ReadJpegHeader(readFile(file), header), JpegVerdict::Ok) << c.name;
        EXPECT_EQ(header.adobe, c.adobe) << c.name;
        const QString name = QString("%1.pdf").arg(c.name);
        const QByteArray pdf = document(
            {},
            [&](tavPDF &p) {
                // Both sides are given, so the 8 x 8 picture is stretched to 200 x 200 points,
                // large enough to sample away from its edges.
                double w = 200, h = 200;
                p.PDFImage(file, 100, 100, w, h);
            },
            name);
        const QByteArray image = objectText(pdf, 10);
        EXPECT_TRUE(image.contains("/ColorSpace /DeviceCMYK")) << c.name;
        EXPECT_EQ(image.contains("/Decode [1 0 1 0 1 0 1 0]"), c.decode) << c.name;

        const ToolRun render =
            runTool("pdftoppm", {"-png", "-r", "72", "-singlefile", outPath(name), outPath(c.name)});
        ASSERT_EQ(render.exitCode, 0) << render.err.toStdString();
        // Cyan, however the renderer turns ink into light; an inverted picture shown as stored is black.
        const QColor shown = QImage(outPath(QString("%1.png").arg(c.name))).pixelColor(200, 200);
        EXPECT_LT(shown.red(), 60) << c.name << ": " << shown.name().toStdString();
        EXPECT_GT(shown.green(), 120) << c.name << ": " << shown.name().toStdString();
        EXPECT_GT(shown.blue(), 180) << c.name << ": " << shown.name().toStdString();
    }

    // Three components with an Adobe segment are not inverted.
    QByteArray rgb = colourJpeg(60, 40);
    // Position 2 is directly behind the opening marker, so the Adobe segment comes before the JFIF
    // one and the rest of the file stays intact.
    rgb.insert(2, QByteArray("\xFF\xEE\x00\x0E"
                             "Adobe"
                             "\x00\x64\x00\x00\x00\x00\x01",
                             16));
    const QString file = jpegFile("rgb-adobe.jpg", rgb);
    const QByteArray pdf = document(
        {},
        [&](tavPDF &p) {
            double w = 0, h = 0;
            p.PDFImage(file, 10, 10, w, h);
        },
        "rgb.pdf");
    EXPECT_TRUE(objectText(pdf, 10).contains("/ColorSpace /DeviceRGB"));
    EXPECT_FALSE(objectText(pdf, 10).contains("/Decode"));
}

} // namespace
