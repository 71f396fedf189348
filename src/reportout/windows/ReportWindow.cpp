/*
 * Runs a report window from the rights check on loading to the finished output. Run_Report() hides
 * the window, has the derived class build the pages, and passes their number to Send_Report(),
 * which prints, previews or writes a file. Builds call openReport() to set up a RepPrint on the
 * surface from PrintObj(). Rights must be named before Form_Load() runs, as it is there that they
 * are tested.
 */
#include "reportout/windows/ReportWindow.h"

#include "common/DataConnection.h"
#include "platform/db/TransactionGuard.h"
#include "platform/printer/Printer.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "reportout/RepPrint.h"
#include "reportout/ReportColumns.h"
#include "reportout/windows/ReportChooser.h"
#include "reportout/windows/ReportOutputs.h"
#include "reportout/windows/frmPrintPreview.h"
#include "reportout/windows/frmProgress.h"
#include "widgets/Layout.h"

#include <algorithm>
#include <cmath>
#include <optional>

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
    // `owner` turns null if the chooser is deleted, and the window then falls back on a surface of
    // its own, made on first use and kept for later calls.
    if (owner)
        return owner->Picture1();
    if (!own)
        own = std::make_unique<printer::MeasuringSurface>();
    return *own;
}

void ReportWindow::requireRights(std::vector<Right> all, std::vector<Right> anyOf)
{
    needsAll = std::move(all);
    needsAnyOf = std::move(anyOf);
}

bool ReportWindow::Form_Load()
{
    const auto held = [](Right r) { return common::UserRights.*r; };
    // Empty lists ask for nothing. The test for an empty `needsAnyOf` is needed because none_of is
    // true for an empty list and would refuse everyone.
    if (!std::all_of(needsAll.begin(), needsAll.end(), held) ||
        (!needsAnyOf.empty() && std::none_of(needsAnyOf.begin(), needsAnyOf.end(), held))) {
        ui::MsgBox(QStringLiteral("You do not have the rights to run this report."), ui::MsgButtons::vbOKOnly,
                   ui::MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
        // Refused, it was never loaded, so nothing else would delete it.
        deleteLater();
        return false;
    }
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    return true;
}

platform::db::Connection &ReportWindow::reportConnection()
{
    return common::DataConnection;
}

void ReportWindow::openReport(RepPrint &rep, Heading heading, const QString &titleSuffix)
{
    // RepPrint gets only a pointer; the surface stays with the chooser or this window, which must
    // outlive its use.
    rep.PrintObj = &PrintObj();
    rep.PrintFont = QStringLiteral("Arial");
    rep.Orient = Orientation;
    rep.LeftMargin = 250;
    rep.RightMargin = 200;
    // A period the report has already read is used as it stands, so the heading agrees with the
    // rows; 0 stands for no period.
    if (heading.period)
        rep.PeriodNumber =
            static_cast<qint16>(heading.periodRead ? *heading.periodRead : common::Get_Current_Period());
    else
        rep.PeriodNumber = 0;
    rep.PageNumbers = heading.pageHeadings;
    // `untitled` wins over a title and drops the suffix too. Otherwise a caption "Debtors" with
    // the suffix " Aged" becomes "Debtors Aged".
    rep.Title = heading.untitled ? QString()
                                 : (heading.title.isEmpty() ? windowTitle() : heading.title) + titleSuffix;
    if (heading.practice) {
        rep.Title1 = common::PracticeName;
        rep.OpeningBalDate = openingDateText.isEmpty() ? common::OBalDateText : openingDateText;
    }
    // The heading is made from the fields set above, so this must come last.
    rep.DoHeader();
}

void ReportWindow::Run_Report()
{
    hide();
    if (owner)
        owner->repaint();
    int pages = 0;
    try {
        ui::Hourglass busy;
        // Every read of one report in one read unit: its figures agree with each other, and no writer
        // waits for it (the engine decides how, file by file).
        std::optional<platform::db::TransactionGuard> reads;
        platform::db::Connection &conn = reportConnection();
        // No read unit is opened on a closed connection, inside a transaction already running, or
        // for a build that is one statement.
        if (conn.isOpen() && !conn.inTransaction() && !readsInOneStatement())
            reads.emplace(conn, platform::db::TransactionGuard::Mode::Deferred);
        // Most reports are built sooner than a progress window is worth showing.
        const ProgressWaits waits;
        // An error thrown here skips the commit and the output. The hourglass and the read unit
        // are gone before the handler shows its message.
        pages = Build_Report();
        if (reads)
            reads->commit();
    } catch (const platform::runtime::Error &e) {
        // Half a report is worse than none: nothing goes to the output.
        Close_Progress();
        ui::MsgBox(QStringLiteral("The report could not be made.\n\n") + e.description(),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbCritical, windowTitle());
        unload();
        return;
    }
    // A window opened without a chooser allows the CSV output.
    const bool csv = owner ? owner->csvAllowed() : true;
    // The title and settings are read from this window, so the output is sent before unload().
    Send_Report(PrintType, RepCopies, reportTitle(), pages, csv);
    unload();
}

void Send_Report(int printType, int copies, const QString &title, int maxPage, bool allowCsv)
{
    switch (printType) {
    case PrintToPrinter:
        // A count of 0 or less still prints once.
        for (int copy = 0; copy < std::max(copies, 1); ++copy)
            Print_Report_File(0, 0, title);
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
    // The old preview is unloaded first, so that instance() does not hand back the one showing the
    // last report.
    if (frmPrintPreview *open = ui::Forms::find<frmPrintPreview>())
        open->unload();
    frmPrintPreview *preview = ui::Forms::instance<frmPrintPreview>();
    preview->MaxPage = static_cast<qint16>(maxPage);
    preview->ReportName = reportName;
    preview->AllowCSV = allowCsv;
    preview->showModeless();
}

bool Print_Codes_Two_Across(RepPrint &rep, platform::db::Recordset &rs, const QString &widestCode)
{
    ReportColumns c{0, 6, 43, 6, 43};
    c.headings({QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Code"),
                QStringLiteral("Description")});
    // Columns 0 and 2 are the two Code columns, so both are given the widest code.
    c.whole({0, 2}, widestCode);
    c.setUp(rep);
    rep.DoColumnHeader();
    QStringList cells;
    // All the rows are read before the first line is printed, because the progress window needs
    // the number of codes.
    for (; !rs.eof(); rs.moveNext())
        cells << rs.text(QStringLiteral("Code")) << rs.text(QStringLiteral("Description"));
    const int n = static_cast<int>(cells.size() / 2);
    // The column header has already been made by now, even when there are no codes.
    if (n == 0)
        return false;
    // A step a line: half the codes, halves to the even number.
    Show_Progress(QStringLiteral("Creating Report"), n == 1 ? 1 : static_cast<int>(std::nearbyint(n / 2.0)));
    // Four cells make a line of two codes. With 3 codes there are 6 cells: the second line starts
    // at cell 4, and mid() returns just the two that are left.
    for (int i = 0; i < cells.size(); i += 4) {
        Step_Progress();
        c.print(rep, cells.mid(i, 4));
    }
    return true;
}

} // namespace reportout
