#include "reportout/windows/ReportWindow.h"

#include "platform/printer/Printer.h"
#include "reportout/windows/ReportChooser.h"
#include "reportout/windows/ReportOutputs.h"
#include "reportout/windows/frmPrintPreview.h"

namespace reportout {

namespace printer = platform::printer;
namespace ui = platform::ui;

ReportWindow::ReportWindow() : Form(nullptr) {}

ReportWindow::~ReportWindow() = default;

void ReportWindow::setChooser(ReportChooser *chooser)
{
    owner = chooser;
}

printer::MeasuringSurface &ReportWindow::PrintObj()
{
    if (owner)
        return owner->Picture1();
    if (!own)
        own = std::make_unique<printer::MeasuringSurface>();
    return *own;
}

void ReportWindow::Run_Report()
{
    hide();
    if (owner)
        owner->repaint();
    const int pages = Build_Report();
    const bool csv = owner ? owner->csvAllowed() : true;
    Send_Report(PrintType, RepCopies, windowTitle(), pages, csv);
    unload();
}

void Send_Report(int printType, int copies, const QString &title, int maxPage, bool allowCsv)
{
    switch (printType) {
    case PrintToPrinter:
        for (int copy = 0; copy < std::max(copies, 1); ++copy)
            Print_Report_File(0, 0);
        break;
    case PrintToPreview:
        Open_Preview(maxPage, title, allowCsv);
        break;
    case PrintToCsv:
        CreateCSVReport(title);
        break;
    case PrintToPdf:
        CreatePDFReport(title);
        break;
    default:
        break;
    }
}

void Open_Preview(int maxPage, const QString &reportName, bool allowCsv)
{
    if (frmPrintPreview *open = ui::Forms::find<frmPrintPreview>())
        open->unload();
    frmPrintPreview *preview = ui::Forms::instance<frmPrintPreview>();
    preview->MaxPage = static_cast<qint16>(maxPage);
    preview->ReportName = reportName;
    preview->AllowCSV = allowCsv;
    preview->showModeless();
}

} // namespace reportout
