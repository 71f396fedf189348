// The four outputs of the print-command file as the windows call them: for the logged-in user, from the
// user's print-command file, with the progress window.
#pragma once

#include <QString>

namespace reportout {

// The printer and PDF outputs say whether the output was made.
bool Print_Report_File(int firstPage, int lastPage, const QString &title);
void CreateCSVReport(const QString &title);
bool CreatePDFReport(const QString &title);

bool Check_CSV_Folder();
bool Check_PDF_Folder();
bool Check_Invoice_PDF_Folder();
bool Check_CreditNote_PDF_Folder();

} // namespace reportout
