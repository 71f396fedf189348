/*
 * Makes PDFs with tavPDF in the test's output folder, has qpdf check them and hands back their
 * bytes or the part that belongs to one object. The main path is document(): it builds a folder of
 * font metrics, lets the caller act before and after PDFBeginDoc, ends the file, checks it and
 * reads it back. pageContent() cuts the page's stream out of that result. The lookups are plain
 * searches for the line ends and keywords as tavPDF writes them, not a PDF parser.
 */
#include "PdfTestTools.h"

#include "reportout/PdfOutput.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace pdftest {

// A program that does not start within 10 seconds leaves exitCode at -1 and both outputs empty,
// and a crash gives -1 too, so a caller that expects 0 fails in either case.
ToolRun runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForStarted(10000))
        return run;
    process.waitForFinished(60000);
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// A failed ASSERT returns from this function only, which is why it must be void; the calling test
// runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

QByteArray objectText(const QByteArray &pdf, int object)
{
    // The leading line feed keeps a search for object 2 from stopping at "12 0 obj".
    const QByteArray line = "\n" + QByteArray::number(object) + " 0 obj\r\n";
    const qsizetype at = pdf.indexOf(line);
    if (at < 0)
        return QByteArray();
    const qsizetype end = pdf.indexOf("endobj", at);
    // Skips that line feed and takes in the six letters of "endobj": with at 100 and end 150 it
    // copies 55 bytes, 101 to 155.
    return pdf.mid(at + 1, end + 6 - at - 1);
}

QByteArray streamOf(const QByteArray &pdf, int object)
{
    const QByteArray text = objectText(pdf, object);
    const qsizetype start = text.indexOf("stream\r\n");
    const qsizetype end = text.lastIndexOf("endstream");
    if (start < 0 || end < 0)
        return QByteArray();
    // The 8 is the length of "stream" with its CR LF. Whatever line end stands before "endstream"
    // stays in the result.
    return text.mid(start + 8, end - start - 8);
}

QByteArray crlf(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines)
        out += l.toLatin1() + "\r\n";
    return out;
}

} // namespace pdftest

using namespace pdftest;
using reportout::tavPDF;

void PdfTest::SetUp()
{
    TolvaneTest::SetUp();
}

QString PdfTest::metricFolder(const QStringList &fonts)
{
    static const QHash<QString, QString> urw = {{"Helvetica", "NimbusSans-Regular"},
                                                {"Helvetica-Bold", "NimbusSans-Bold"},
                                                {"Helvetica-Oblique", "NimbusSans-Italic"},
                                                {"Helvetica-BoldOblique", "NimbusSans-BoldItalic"}};
    // The counter is shared with emptyFolder and raised before use, so a test may ask for several
    // folders and never gets one twice.
    const QString folder = outputRoot() + QStringLiteral("/afm%1").arg(++folders);
    QDir().mkpath(folder);
    for (const QString &font : fonts)
        QFile::copy(tavPDF::DefaultAfmFolder() + "/" + urw.value(font) + ".afm",
                    folder + "/" + font + ".afm");
    return folder;
}

QString PdfTest::emptyFolder()
{
    const QString folder = outputRoot() + QStringLiteral("/empty%1").arg(++folders);
    QDir().mkpath(folder);
    return folder;
}

QString PdfTest::outPath(const QString &name) const
{
    return outputRoot() + "/" + name;
}

void PdfTest::reportSetup(tavPDF &pdf)
{
    reportout::setupReportPdf(pdf);
    // As the set-up record of an upright report turns it.
    pdf.PDFOrientation(1);
}

void PdfTest::expectValidPdf(const QString &path)
{
    const ToolRun run = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
}

QByteArray PdfTest::document(const std::function<void(tavPDF &)> &before,
                             const std::function<void(tavPDF &)> &draw, const QString &name)
{
    const QString path = outPath(name);
    {
        // The writer is gone before qpdf opens the file. Since draw runs after reportSetup, it can
        // override those settings; an empty function is skipped.
        tavPDF pdf(metricFolder());
        pdf.PDFFileName(path);
        if (before)
            before(pdf);
        pdf.PDFBeginDoc();
        reportSetup(pdf);
        if (draw)
            draw(pdf);
        pdf.PDFEndDoc();
    }
    expectValidPdf(path);
    return readFile(path);
}

QByteArray PdfTest::pageContent(const std::function<void(tavPDF &)> &draw)
{
    // Counts on tavPDF numbering the content stream of the first page as object 2.
    return streamOf(document({}, draw), 2);
}
