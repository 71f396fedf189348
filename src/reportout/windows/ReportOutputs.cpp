/*
 * Gives the windows short forms of the output and folder calls, filling in the current user, the
 * print-command file's path and, for a PDF, the progress window. Each passes its work to an
 * overload in the same namespace that takes those extra arguments.
 */
#include "reportout/windows/ReportOutputs.h"

#include "common/Globals.h"
#include "reportout/CsvOutput.h"
#include "reportout/OutputFolders.h"
#include "reportout/PdfOutput.h"
#include "reportout/PrintFile.h"
#include "reportout/PrintOutput.h"
#include "reportout/windows/frmProgress.h"

namespace reportout {

bool Print_Report_File(int firstPage, int lastPage, const QString &title)
{
    // The added path selects the four-argument overload; without it this would call itself.
    return reportout::Print_Report_File(firstPage, lastPage, printFilePath(), title);
}

void CreateCSVReport(const QString &title)
{
    reportout::CreateCSVReport(title, common::CurrentUser, printFilePath());
}

bool CreatePDFReport(const QString &title)
{
    // The PDF writer reports progress through these three callbacks, so it needs no knowledge of
    // the window that shows it.
    PdfProgress progress;
    progress.show = [](const QString &caption, int maximum) { Show_Progress(caption, maximum); };
    progress.step = [] { Step_Progress(); };
    progress.close = [] { Close_Progress(); };
    return reportout::CreatePDFReport(title, common::CurrentUser, printFilePath(), progress);
}

bool Check_CSV_Folder()
{
    return reportout::Check_CSV_Folder(common::CurrentUser);
}

bool Check_PDF_Folder()
{
    return reportout::Check_PDF_Folder(common::CurrentUser);
}

bool Check_Invoice_PDF_Folder()
{
    return reportout::Check_Invoice_PDF_Folder(common::CurrentUser);
}

bool Check_CreditNote_PDF_Folder()
{
    return reportout::Check_CreditNote_PDF_Folder(common::CurrentUser);
}

} // namespace reportout
