// The PDF file of a report, invoice or credit note: every text and line of its print-command file drawn
// on A4 pages through the PDF writer.
#pragma once

#include <QPointF>
#include <QString>
#include <functional>

namespace reportout {

class tavPDF;

// Twips of the print-command file to the writer's points: 19.5 twips a point, text 11 points down, lines
// 11 points down and 3 to the right.
double pdfLength(int twips);
QPointF pdfTextCorner(int x, int y);
QPointF pdfLineStart(int x, int y);

// The writer as every report's PDF is drawn, on a begun document: upright A4 in points, margins 20,
// 10-point Helvetica, black text, no border, left aligned, solid 0.5-point lines. The page set-up record
// then turns the page.
void setupReportPdf(tavPDF &pdf);

// Writes the PDF file of the print-command file; `pageStarted` runs at each change of page. A file left
// unfinished by an error is removed. Throws FileError, PdfError or a run-time error.
void writePdfFile(const QString &printFile, const QString &pdfPath, const QString &title,
                  const std::function<void()> &pageStarted = {});

// What the progress window of the PDF output is given.
struct PdfProgress
{
    std::function<void(const QString &caption, int maximum)> show;
    std::function<void()> step;
    std::function<void()> close;
};

// The report window's PDF output: into the user's PDF folder (or its invoice or credit-note sub-folder),
// named by the title; offers to open it in the PDF viewer, or tells why it could not be made. True when
// the file was written.
bool CreatePDFReport(const QString &title, const QString &user, const QString &printFile,
                     const PdfProgress &progress = {});

} // namespace reportout
