// The user's own folders for report files under the output root: CSVs/<user>/ and PDFs/<user>/ with its
// Invoices/ and CreditNotes/ sub-folders, and the file names made from report titles inside them.
#pragma once

#include <QString>

namespace reportout {

inline const QString InvoicesFolder = QStringLiteral("Invoices");
inline const QString CreditNotesFolder = QStringLiteral("CreditNotes");

// A title or user name made fit to be one file name: separators, control characters and ".." become "_",
// and so does a leading dot; an empty result is "_".
QString safeFileName(const QString &name);

// <output root>/CSVs/<user> and <output root>/PDFs/<user>, the user's name made safe.
QString csvFolder(const QString &user);
QString pdfFolder(const QString &user);

// The file for a title in a folder: the safe title and the extension. Throws FileError when the result would
// not lie directly in the folder.
QString fileInFolder(const QString &folder, const QString &title, const QString &extension);

// The PDF file for a title. A title beginning "Invoices\" or "CreditNotes\" (or with "/") goes to that
// sub-folder; the rest of it is made safe like any title.
QString pdfFilePath(const QString &user, const QString &title);

// Make the folders when they are missing. The CSV and PDF checks warn when they cannot; the invoice and
// credit-note ones say nothing.
bool Check_CSV_Folder(const QString &user);
bool Check_PDF_Folder(const QString &user);
bool Check_Invoice_PDF_Folder(const QString &user);
bool Check_CreditNote_PDF_Folder(const QString &user);

} // namespace reportout
