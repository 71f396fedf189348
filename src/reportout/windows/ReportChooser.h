// What every report chooser shares: the output, copies, orientation and printer choices, the list of
// reports, and Start, which hands the choice to the report window of the entry and shows it modally.
// A subsystem's chooser derives from it (declaring Q_OBJECT, so that it keeps its own name) and gives its
// table of reports.
#pragma once

#include "platform/printer/Surface.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <QSet>
#include <QVector>
#include <functional>

namespace reportout {

class ReportWindow;

struct ReportEntry
{
    QString name;
    // The report window of the entry, not yet shown (Forms::instance<frmSomeReport>()).
    std::function<ReportWindow *()> window;
};

// The window of an entry whose report is the one instance of T.
template <class T> std::function<ReportWindow *()> reportWindow()
{
    return [] { return platform::ui::Forms::instance<T>(); };
}

struct ChooserTable
{
    QVector<ReportEntry> entries;
    // Without the right only the first `openToAll` entries are listed.
    int openToAll = 0;
    bool holdsRight = true;
    // List positions without CSV output.
    QSet<int> withoutCsv;
};

class ReportChooser : public platform::ui::Form
{
    Q_OBJECT
public:
    ~ReportChooser() override;

    enum Output { Print = 0, Preview = 1, CsvFile = 2, PdfFile = 3 };

    QGroupBox *fraOutput;
    QRadioButton *optPrintType[4];
    QLabel *lblCopies;
    QLineEdit *txtCopies;
    QWidget *UpDown1;
    QToolButton *UpDown1Up;
    QToolButton *UpDown1Down;
    QGroupBox *fraOrientation;
    QRadioButton *optOrient[2];
    QGroupBox *fraPrinter;
    QComboBox *cboPrinters;
    QLabel *lblName;
    QListWidget *lstRepList;
    QPushButton *cmdStartRep;
    QPushButton *cmdAbandon;

    // The measuring surface of every report started from here, on the current printer's page (A4 without
    // a printer).
    platform::printer::MeasuringSurface &Picture1() { return measuring; }
    bool csvAllowed() const;

    // A record window printing the report of its record: selects the entry and makes `window` a preview,
    // portrait, one copy. False (the focus on the chooser) when the printer cannot be used.
    bool prepareRecordReport(int position, ReportWindow &window);
    // The record window's Print of one matter's details, the chooser shown and on `position` first: the
    // report prepared, `matter` both its bounds when it is a whole matter number, its lines included. Null
    // (the report unloaded) when the chooser will not show or the printer cannot be used.
    template <class Report> Report *prepareMatterReport(int position, const QString &matter)
    {
        if (!isVisible() && !showModeless())
            return nullptr;
        Report *report = platform::ui::Forms::instance<Report>();
        if (!prepareRecordReport(position, *report)) {
            report->unload();
            return nullptr;
        }
        if (matter.size() == 9) {
            report->FromReference = matter;
            report->ToReference = matter;
        }
        report->IncludeTrans = true;
        return report;
    }

protected:
    ReportChooser();
    virtual ChooserTable chooserTable() const = 0;

    bool Form_Load() override;

private:
    void optPrintType_Click(int index);
    bool txtCopies_Validate();
    void UpDown1_Step(int by);
    void lstRepList_Click();
    void cmdStartRep_Click();
    void cmdAbandon_Click();
    bool noPrinter() const;
    void usePrinterPage();

    ChooserTable table;
    platform::printer::MeasuringSurface measuring;
};

} // namespace reportout
