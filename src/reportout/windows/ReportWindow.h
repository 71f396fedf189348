// The protocol of every report window: the three members its chooser (or a record window) sets before
// showing it modally, and the OK sequence that builds the report and sends it to the chosen output.
#pragma once

#include "common/Globals.h"
#include "platform/db/Recordset.h"
#include "platform/printer/Surface.h"
#include "platform/ui/Form.h"
#include "reportout/windows/ReportChooser.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

namespace reportout {

class RepPrint;

// PrintType values.
inline constexpr int PrintToPrinter = 1;
inline constexpr int PrintToPreview = 2;
inline constexpr int PrintToCsv = 3;
inline constexpr int PrintToPdf = 4;

class ReportWindow : public platform::ui::Form
{
    Q_OBJECT
public:
    ~ReportWindow() override;

    qint16 PrintType = PrintToPreview; // 1 print, 2 preview, 3 CSV file, 4 PDF file
    qint16 Orientation = platform::printer::Portrait;
    qint16 RepCopies = 1; // 1 to 9, printed copies

    void setChooser(ReportChooser *chooser);
    ReportChooser *chooser() const { return owner; }
    // The chooser's measuring surface; one of its own when no chooser is set.
    platform::printer::MeasuringSurface &PrintObj();

protected:
    ReportWindow();

    // Lays the report out into the print-command file on PrintObj(); returns its number of pages.
    virtual int Build_Report() = 0;
    // What names the CSV or PDF file and the preview's report: the caption, unless a report says more.
    virtual QString reportTitle() const { return windowTitle(); }
    // The connection the report reads, in one read unit for the whole build.
    virtual platform::db::Connection &reportConnection();
    // True for a report whose build reads with one statement: it is its own snapshot on either engine, and
    // a read unit around it would add only its BEGIN and its end.
    virtual bool readsInOneStatement() const { return false; }
    // The OK button: hides, has the chooser repainted, builds under the hourglass, sends the file to the
    // output, closes. A build that fails closes the progress window, says why and sends nothing.
    void Run_Report();
    // The opening of every build: RepPrint on PrintObj() in the report font and margins, the orientation,
    // the period, the year's opening date, the window's caption as title and the practice's name; then
    // its first page heading, less what `heading` leaves out.
    struct Heading
    {
        bool practice = true;     // the practice's name and the year's opening date on the first page
        bool period = true;       // the period after the date
        bool pageHeadings = true; // off: no page carries the title, the date or a page number
        QString title = {};       // the title when it is not the caption
        bool untitled = false;    // no title at all: the report's own lines name it
        // The period as the report read it with its rows, in its own read unit: not read again.
        std::optional<int> periodRead = {};
    };
    void openReport(RepPrint &rep, Heading heading) { openReport(rep, heading, QString()); }
    // `titleSuffix` follows the caption in the title (" Aged"); the output keeps the caption alone.
    void openReport(RepPrint &rep, Heading heading, const QString &titleSuffix);
    void openReport(RepPrint &rep) { openReport(rep, Heading()); }
    // Shown in the place of the year's opening date when set.
    QString openingDateText;

    // A window whose report needs rights refuses to open without them, however it was opened: every one of
    // `all` and, when it names any, one of `anyOf`.
    using Right = bool common::Rights::*;
    void requireRight(Right right) { requireRights({right}); }
    void requireRights(std::vector<Right> all, std::vector<Right> anyOf = {});
    bool Form_Load() override;

private:
    std::vector<Right> needsAll;
    std::vector<Right> needsAnyOf;
    QPointer<ReportChooser> owner;
    std::unique_ptr<platform::printer::MeasuringSurface> own;
};

// Sends the print-command file just built: printed `copies` times (a job each), shown in a new preview
// (closing one still open), or made into a CSV or PDF file named by the title.
void Send_Report(int printType, int copies, const QString &title, int maxPage, bool allowCsv);

// Closes a preview still open and opens a new one on the print-command file.
void Open_Preview(int maxPage, const QString &reportName, bool allowCsv);

// The codes and descriptions `rs` reads (Code, Description), two to a line under their column header,
// across then down: an odd last code stands alone on the left. The progress is shown, a step a line, when
// there is a line; true when there was.
bool Print_Codes_Two_Across(RepPrint &rep, platform::db::Recordset &rs, const QString &widestCode);

} // namespace reportout
