// The CSV file of a report: the cells of its print-command file, rows rebuilt from their vertical positions.
#pragma once

#include <QString>

namespace reportout {

// A cell between double quotes, its double quotes turned into apostrophes. A text that a spreadsheet would
// take as a formula (beginning with "=", "+", "-", "@", a tab, CR or LF, and no plain figure) gets an
// apostrophe first.
QString csvQuoteField(const QString &text);

// Writes the CSV file of the print-command file (replacing it only once it is complete). Throws FileError.
void writeCsvFile(const QString &printFile, const QString &csvPath);

// The report window's CSV output: into the user's CSV folder, named by the title; tells the user where the
// file is, or why it could not be made.
void CreateCSVReport(const QString &title, const QString &user, const QString &printFile);

} // namespace reportout
