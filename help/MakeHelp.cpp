// Builds the help documents that ship beside the program from their text sources, with the program's own
// PDF writer: makehelp SOURCE.txt OUT.pdf. A line "# " is the title, "## " a heading, "- " a point of a
// list; other lines run together into paragraphs, which a blank line ends. The documents carry a fixed
// date, so a build makes the same bytes from the same text.
#include "platform/os/Clock.h"
#include "platform/ui/MessageBox.h"
#include "reportout/tavPDF.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

// A box the writer would show is a failed build here.
class FailOnMessage : public platform::ui::MessageAnswerer
{
public:
    // Nothing sets this back to false, so a single message anywhere in the run fails the build.
    bool failed = false;
    // Answers at once, so the writer goes on without waiting for a user; the failure comes out
    // later in the exit code.
    platform::ui::MsgResult answerMessage(const platform::ui::MessageRequest &request) override
    {
        std::fprintf(stderr, "makehelp: %s\n", qPrintable(request.text));
        failed = true;
        return platform::ui::MsgResult::vbOK;
    }
    QString answerInput(const platform::ui::InputRequest &) override { return QString(); }
    void beep() override {}
};

constexpr double kPageWidth = 595, kPageHeight = 842, kMargin = 56;

// Lays blocks of text down the page, y carrying over from one block to the next. The first page
// must already be begun, as block opens a new one only when the current one is full.
class Writer
{
public:
    explicit Writer(reportout::tavPDF &document) : pdf(document) {}

    void title(const QString &text) { block(text, 18, 2, 14, 0); }
    void heading(const QString &text) { block(text, 12, 2, 14, 0); }
    void paragraph(const QString &text) { block(text, 10, 0, 6, 0); }
    void point(const QString &text) { block(text, 10, 0, 3, 12); }

private:
    // Words wrapped to the width left beside `indent`, a page begun when the next line would not fit.
    void block(const QString &text, int size, int style, double after, double indent)
    {
        pdf.PDFSetFont(0, size, style);
        // The name is used for measuring and the style number for drawing, so the two must mean
        // the same face or lines would break in the wrong place.
        const QString font = style == 2 ? QStringLiteral("Helvetica-Bold") : QStringLiteral("Helvetica");
        const double width = kPageWidth - 2 * kMargin - indent;
        const double lineHeight = size * 1.35;
        QStringList lines;
        QString line;
        for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // A line is closed only when it holds something, so a word wider than the page gets a
            // line to itself, unbroken, with no empty line before it.
            if (!line.isEmpty() && pdf.PDFGetStringWidth(longer, font, size) > width) {
                lines.append(line);
                line = word;
            } else {
                line = longer;
            }
        }
        if (!line.isEmpty())
            lines.append(line);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // y is the last baseline, and the next may not pass 842 - 56 = 786. At size 10 a line
            // takes 13.5, so from 772.5 it just fits and from 773 it begins a new page. The font
            // is set again because a PDF page does not inherit it from the page before.
            if (y + lineHeight > kPageHeight - kMargin) {
                pdf.PDFEndPage();
                pdf.PDFNewPage();
                pdf.PDFSetFont(0, size, style);
                y = kMargin;
            }
            y += lineHeight;
            // The dash stands beside the first line only; wrapped lines hang at the indent.
            if (indent > 0 && i == 0)
                pdf.PDFTextOut(QStringLiteral("-"), kMargin + 2, y);
            pdf.PDFTextOut(lines[i], kMargin + indent, y);
        }
        // The gap may run past the bottom margin; the next block's first line finds that and turns
        // the page.
        y += after;
    }

    reportout::tavPDF &pdf;
    double y = kMargin;
};

bool makeDocument(const QString &source, const QString &out)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "makehelp: cannot read %s\n", qPrintable(source));
        return false;
    }
    QTextStream text(&in);
    QStringList lines;
    while (!text.atEnd())
        lines.append(text.readLine());

    // The old document goes only once the source has been read, so an unreadable source leaves it
    // in place.
    QFile::remove(out);
    reportout::tavPDF pdf;
    pdf.PDFFileName(out);
    pdf.PDFView(false);
    // value(0) gives an empty string for an empty source, which then takes the fallback title.
    pdf.PDFTitle(lines.value(0).startsWith(QLatin1String("# ")) ? lines.value(0).mid(2)
                                                                : QStringLiteral("Tolvane Law"));
    pdf.PDFAuthor(QStringLiteral("Tolvane"));
    pdf.PDFBeginDoc();
    pdf.PDFFormatPage(0);
    pdf.PDFSetUnit(0);
    pdf.PDFSetTextColor(0);
    pdf.PDFSetBorder(0);
    Writer writer(pdf);

    QString paragraph;
    // Does nothing when no text is waiting, so every branch can call it freely.
    const auto endParagraph = [&] {
        if (!paragraph.isEmpty())
            writer.paragraph(paragraph);
        paragraph.clear();
    };
    // Markers are looked for in the raw line, so an indented "- " is ordinary text and joins the
    // paragraph. The cut is made from the trimmed line, which begins at the same character when a
    // marker was found.
    for (const QString &raw : std::as_const(lines)) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            endParagraph();
        } else if (raw.startsWith(QLatin1String("## "))) {
            endParagraph();
            writer.heading(line.mid(3));
        } else if (raw.startsWith(QLatin1String("# "))) {
            endParagraph();
            writer.title(line.mid(2));
        } else if (raw.startsWith(QLatin1String("- "))) {
            endParagraph();
            writer.point(line.mid(2));
        } else {
            paragraph += (paragraph.isEmpty() ? QString() : QStringLiteral(" ")) + line;
        }
    }
    // The last paragraph may have no blank line after it.
    endParagraph();
    pdf.PDFEndDoc();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform while QApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Counted after QApplication has taken out the arguments that are Qt's own.
    if (argc != 3) {
        std::fprintf(stderr, "usage: makehelp SOURCE.txt OUT.pdf\n");
        return 2;
    }
    FailOnMessage messages;
    platform::ui::setMessageAnswerer(&messages);
    // Pinned before the document is made, so that the writer's clock is already fixed when it
    // starts.
    platform::os::pinClock(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    const bool made = makeDocument(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    // messages lives on this stack frame, so it is unhooked before it goes.
    platform::ui::setMessageAnswerer(nullptr);
    // A document that was written still counts as failed if the writer had anything to say.
    return made && !messages.failed ? 0 : 1;
}
