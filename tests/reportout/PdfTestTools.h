// Every document a test makes is judged by tools that know nothing of our writer (qpdf checks it,
// poppler reads its text back), not by the bytes we meant to write; one place, so no test skips it.
#pragma once

#include "reportout/tavPDF.h"
#include "support/MessageScript.h"
#include "support/TestFolders.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace pdftest {

struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs an installed program and waits for it.
ToolRun runTool(const QString &program, const QStringList &arguments);
QByteArray readFile(const QString &path);
void writeFile(const QString &path, const QByteArray &bytes);
// The data of the stream of object n, as the file holds it.
QByteArray streamOf(const QByteArray &pdf, int object);
// The whole text of object n, from its object line to its "endobj".
QByteArray objectText(const QByteArray &pdf, int object);
// Lines joined with CR LF, each one ended by it.
QByteArray crlf(const QStringList &lines);

const QStringList FourFaces = {"Helvetica", "Helvetica-Bold", "Helvetica-BoldOblique", "Helvetica-Oblique"};

} // namespace pdftest

class PdfTest : public TolvaneTest
{
protected:
    void SetUp() override;

    // A folder holding the URW metric files of these fonts, each named after its standard font.
    QString metricFolder(const QStringList &fonts = pdftest::FourFaces);
    QString emptyFolder();
    QString outPath(const QString &name) const;

    // The report output's own set-up (upright A4 of 595 x 842 in points, margins 20, 10-point Helvetica,
    // black text, no border, left aligned, solid 0.5-point lines), turned upright as its set-up record does.
    static void reportSetup(reportout::tavPDF &pdf);
    // One page drawn after reportSetup; checked with qpdf; gives the page's content stream.
    QByteArray pageContent(const std::function<void(reportout::tavPDF &)> &draw);
    // A whole document: the file's bytes, after qpdf has found nothing wrong with it.
    QByteArray document(const std::function<void(reportout::tavPDF &)> &before,
                        const std::function<void(reportout::tavPDF &)> &draw,
                        const QString &name = "doc.pdf");
    // qpdf --check passes without errors or warnings.
    static void expectValidPdf(const QString &path);

    testsupport::MessageScript script;

private:
    int folders = 0;
};
