// Print-command files written by hand for the output tests, record by record, and the tools that read the
// PDF files back.
#pragma once

#include "support/TestFolders.h"

#include <QString>
#include <QStringList>

namespace reportouttest {

// One record as the page engines write it.
QString record(QChar kind, int page, const QList<double> &numbers, bool bold, QChar mark,
               const QString &text);
QString setUp(int orientation = 1, double pageWidth = 11906, double pageHeight = 16838);
QString text(int page, double x, double y, const QString &what, bool bold = false, double size = 8,
             QChar mark = QLatin1Char('W'));
QString line(int page, double x, double y, double dx);

// A report of `pages` pages, each with the heading "Page n" and one line.
QStringList pagedReport(int pages);

void writePrintFile(const QString &path, const QStringList &records);

// qpdf --check passes.
bool qpdfChecks(const QString &pdf);
int pdfPages(const QString &pdf);
// pdftotext -layout of the whole file, or of one page.
QString pdfText(const QString &pdf, int page = 0);
// The page size in points, "595 x 842".
QString pdfPageSize(const QString &pdf);

} // namespace reportouttest
