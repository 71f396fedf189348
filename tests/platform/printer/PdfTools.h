// Reading back what a test printed: poppler's command-line tools on the PDF file.
#pragma once

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

namespace printertest {

// Runs a tool and returns what it wrote to standard output. It does not throw: a failure comes
// back as a text in angle brackets with the tool's error output, so the check that looks for
// something in the result fails and can show the reason.
inline QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // waitForFinished() is also false when the program could not be started, so a tool that is not
    // installed ends here as well as one that takes over 30 seconds.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Returns the text laid out roughly as on the sheet. Page 0 means the whole file; otherwise the
// page is given as both first and last, so just that one is read. The final "-" sends the text to
// standard output, where run() collects it.
inline QString layoutText(const QString &pdf, int page = 0)
{
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    args << pdf << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), args);
}

inline QString pdfInfo(const QString &pdf)
{
    return run(QStringLiteral("pdfinfo"), {pdf});
}

// A field of pdfinfo's report, e.g. "Pages" or "Page size".
inline QString infoField(const QString &info, const QString &field)
{
    // With the multiline option ^ and $ match at every line, so the field must start its line:
    // "Pages" finds the line "Pages: 2" and gives "2". A field that is not there gives a null
    // string.
    const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(QRegularExpression::escape(field)),
                                QRegularExpression::MultilineOption);
    const auto m = re.match(info);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// A word's box on the page, in points from the sheet's top-left corner.
struct Word
{
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// Picks the word elements out of the tool's output by pattern. The text is taken as written there,
// so a character such as an ampersand stays in its escaped form. If the tool fails, nothing
// matches and the list is empty.
inline std::vector<Word> words(const QString &pdf)
{
    const QString html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression re(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<Word> out;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // The text is the fifth capture but the first member of Word; the four coordinates follow
        // in the order they were captured.
        out.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                       m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return out;
}

// Returns the first word that matches in full, or null. The pointer leads into the caller's list
// and is good only while that list lives unchanged.
inline const Word *findWord(const std::vector<Word> &all, const QString &text)
{
    for (const Word &w : all)
        if (w.text == text)
            return &w;
    return nullptr;
}

// The first page as a grey image at the given resolution.
inline QImage rasterise(const QString &pdf, const QString &stem, int dpi)
{
    // The result is not looked at, because a failed run leaves no image file and the caller then
    // gets a null image. With -singlefile the tool adds no page number to the name, so the file is
    // the stem plus ".png".
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                     QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
    return QImage(stem + QStringLiteral(".png"));
}

} // namespace printertest
