/*
 * Builds print-command records as text and reads finished PDF files back through command-line
 * tools. The builders for the set-up, text and line records all pass through one function that
 * calls the program's own formatter, so they share its record layout. The readers share one
 * process runner that returns a tool's standard output and, on request, its exit code. Nothing is
 * kept between calls, so the functions can be used in any order.
 */
#include "PrintFileFixture.h"

#include "platform/files/AnsiText.h"
#include "reportout/PrintFile.h"

#include <QProcess>
#include <QRegularExpression>

namespace reportouttest {

namespace {

// A tool that crashed gives -1 through exitCode, which the callers below don't take as success.
QString run(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QString record(QChar kind, int page, const QList<double> &numbers, bool bold, QChar mark, const QString &text)
{
    // A number left out of the list counts as 0, so a short list is allowed.
    const auto n = [&](int i) { return static_cast<float>(i < numbers.size() ? numbers[i] : 0); };
    // The fifth number goes after the text: the orientation in a set-up record, the size in a text
    // record.
    return reportout::formatPrintLine(kind.toLatin1(), page, n(0), n(1), n(2), n(3), text, n(4), bold,
                                      mark.toLatin1());
}

QString setUp(int orientation, double pageWidth, double pageHeight)
{
    // With the default page the third and fourth numbers are 11906 - 720 = 11186 and 16838 - 720 =
    // 16118.
    return record(
        QLatin1Char('D'), 0,
        {pageWidth, pageHeight, pageWidth - 720, pageHeight - 720, static_cast<double>(orientation)}, false,
        QLatin1Char('D'), QStringLiteral("Arial"));
}

QString text(int page, double x, double y, const QString &what, bool bold, double size, QChar mark)
{
    return record(QLatin1Char('T'), page, {x, y, 0, 0, size}, bold, mark, what);
}

QString line(int page, double x, double y, double dx)
{
    return record(QLatin1Char('L'), page, {x, y, dx, 0, 8}, false, QLatin1Char('D'), QString());
}

QStringList pagedReport(int pages)
{
    // The set-up record comes first, then two records a page: 2 pages give 5 records, 0 pages give
    // 1.
    QStringList records{setUp()};
    for (int p = 1; p <= pages; ++p) {
        records << text(p, 250, 0, QStringLiteral("Page %1").arg(p));
        records << line(p, 250, 300, 3000);
    }
    return records;
}

void writePrintFile(const QString &path, const QStringList &records)
{
    platform::files::writeLines(path, records);
}

bool qpdfChecks(const QString &pdf)
{
    int code = -1;
    run(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, &code);
    return code == 0;
}

int pdfPages(const QString &pdf)
{
    int code = -1;
    const QString out = run(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), pdf}, &code);
    return code == 0 ? out.trimmed().toInt() : -1;
}

QString pdfText(const QString &pdf, int page)
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    // The dash sends the text to standard output, where run picks it up.
    args << pdf << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), args);
}

QString pdfPageSize(const QString &pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(info);
    if (!m.hasMatch())
        return {};
    // Rounded, so 595.32 x 841.92 reads "595 x 842".
    return QString::number(qRound(m.captured(1).toDouble())) + QStringLiteral(" x ") +
           QString::number(qRound(m.captured(2).toDouble()));
}

} // namespace reportouttest
