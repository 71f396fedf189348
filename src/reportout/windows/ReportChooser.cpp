/*
 * Lets the user pick a report, an output, an orientation and a printer, and passes the choice to
 * the report's window. Form_Load takes the table from the derived chooser and lists its entries in
 * table order, so a list row is also the index into the entries and the key into withoutCsv. Start
 * applies the printer, fills in the report window, sets the measuring page and only then runs the
 * window. prepareRecordReport fills in the same fields with fixed values and leaves the showing to
 * its caller.
 */
#include "reportout/windows/ReportChooser.h"

#include "common/Globals.h"
#include "platform/printer/Printer.h"
#include "platform/runtime/Conversions.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "reportout/windows/PrinterList.h"
#include "reportout/windows/ReportOutputs.h"
#include "reportout/windows/ReportWindow.h"
#include "widgets/Controls.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace reportout {

namespace printer = platform::printer;
namespace ui = platform::ui;

namespace {
namespace chooser {

// Enter in the report list starts the report, as a double click does.
class ListEnter : public QObject
{
public:
    // The parent owns the filter, so it lives as long as the chooser it calls back.
    ListEnter(QObject *parent, std::function<void()> start) : QObject(parent), m_start(std::move(start)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Key_Return is the main key and Key_Enter the one on the keypad.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_start();
                // Returning true ends the event here, so the list does not act on the same key
                // press.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_start;
};

} // namespace chooser
} // namespace

// Members are initialised in the order the header declares them, and the frames serve as parents
// here. fraOutput, UpDown1, fraOrientation and fraPrinter must therefore stay declared before the
// controls placed in them. Radio buttons exclude each other within one parent, so output and
// orientation are independent choices.
ReportChooser::ReportChooser()
    : Form(nullptr), fraOutput(widgets::named<QGroupBox>(this, "fraOutput", QStringLiteral("Output"))),
      optPrintType{new QRadioButton(QStringLiteral("Print"), fraOutput),
                   new QRadioButton(QStringLiteral("Preview"), fraOutput),
                   new QRadioButton(QStringLiteral("CSV File"), fraOutput),
                   new QRadioButton(QStringLiteral("PDF File"), fraOutput)},
      lblCopies(widgets::named<QLabel>(fraOutput, "lblCopies", QStringLiteral("Copies"))),
      txtCopies(widgets::named<QLineEdit>(fraOutput, "txtCopies")),
      UpDown1(widgets::named<QWidget>(fraOutput, "UpDown1")),
      UpDown1Up(widgets::named<QToolButton>(UpDown1, "UpDown1Up")),
      UpDown1Down(widgets::named<QToolButton>(UpDown1, "UpDown1Down")),
      fraOrientation(widgets::named<QGroupBox>(this, "fraOrientation", QStringLiteral("Orientation"))),
      optOrient{new QRadioButton(QStringLiteral("Portrait"), fraOrientation),
                new QRadioButton(QStringLiteral("Landscape"), fraOrientation)},
      fraPrinter(widgets::named<QGroupBox>(this, "fraPrinter", QStringLiteral("Printer"))),
      cboPrinters(widgets::named<QComboBox>(fraPrinter, "cboPrinters")),
      lblName(widgets::named<QLabel>(this, "lblName", QStringLiteral("Name"))),
      lstRepList(widgets::named<QListWidget>(this, "lstRepList")),
      cmdStartRep(widgets::named<QPushButton>(this, "cmdStartRep", QStringLiteral("&Start"))),
      cmdAbandon(widgets::named<QPushButton>(this, "cmdAbandon", QStringLiteral("&Abandon")))
{
    // The array index is the value of the Output enum, so optPrintType_2 is CsvFile. The same
    // index reaches optPrintType_Click.
    for (int i = 0; i < 4; ++i)
        optPrintType[i]->setObjectName(QStringLiteral("optPrintType_%1").arg(i));
    optOrient[0]->setObjectName(QStringLiteral("optOrient_0"));
    optOrient[1]->setObjectName(QStringLiteral("optOrient_1"));
    cboPrinters->setToolTip(QStringLiteral("Select printer"));
    cmdStartRep->setToolTip(QStringLiteral("Start report"));
    cmdAbandon->setToolTip(QStringLiteral("Exit reports"));
    UpDown1Up->setArrowType(Qt::UpArrow);
    UpDown1Down->setArrowType(Qt::DownArrow);
    // The arrows take no focus, so clicking one leaves it where it was and Tab passes them by.
    UpDown1Up->setFocusPolicy(Qt::NoFocus);
    UpDown1Down->setFocusPolicy(Qt::NoFocus);
    txtCopies->setMaxLength(2);
    txtCopies->setFixedWidth(40);

    auto *updown = new QVBoxLayout(UpDown1);
    updown->setContentsMargins(0, 0, 0, 0);
    updown->setSpacing(0);
    updown->addWidget(UpDown1Up);
    updown->addWidget(UpDown1Down);

    auto *output = new QGridLayout(fraOutput);
    for (int i = 0; i < 4; ++i)
        output->addWidget(optPrintType[i], i, 0);
    auto *copies = new QHBoxLayout;
    copies->addWidget(lblCopies);
    copies->addWidget(txtCopies);
    copies->addWidget(UpDown1);
    copies->addStretch();
    output->addLayout(copies, 0, 1);

    auto *orientation = new QVBoxLayout(fraOrientation);
    orientation->addWidget(optOrient[0]);
    orientation->addWidget(optOrient[1]);
    auto *printers = new QVBoxLayout(fraPrinter);
    printers->addWidget(cboPrinters);

    auto *layout = new QGridLayout(this);
    layout->addWidget(fraOutput, 0, 0);
    layout->addWidget(fraOrientation, 0, 1);
    layout->addWidget(fraPrinter, 1, 0, 1, 2);
    layout->addWidget(lblName, 2, 0, 1, 2);
    layout->addWidget(lstRepList, 3, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdStartRep);
    buttons->addWidget(cmdAbandon);
    layout->addLayout(buttons, 4, 0, 1, 2);
    // The report list takes up the extra height when the window grows.
    layout->setRowStretch(3, 1);
    resize(520, 520);

    widgets::filterKeys(txtCopies, widgets::KeyFilter::NumberOnly);
    ui::ValidationModel *model = validation();
    model->setCheck(txtCopies, [this] { return txtCopies_Validate(); });
    // Abandon can be pressed without the copies box being checked first.
    ui::setCausesValidation(cmdAbandon, false);
    model->setCancelButton(cmdAbandon);

    // The index is captured by value, so each button keeps its own. The clicked signal comes from
    // the user, not from setChecked, so selections made by the code do not run optPrintType_Click.
    for (int i = 0; i < 4; ++i)
        on(optPrintType[i], &QRadioButton::clicked, [this, i] { optPrintType_Click(i); });
    on(UpDown1Up, &QToolButton::clicked, [this] { UpDown1_Step(1); });
    on(UpDown1Down, &QToolButton::clicked, [this] { UpDown1_Step(-1); });
    on(lstRepList, &QListWidget::itemSelectionChanged, &ReportChooser::lstRepList_Click);
    on(lstRepList, &QListWidget::itemDoubleClicked, [this] { cmdStartRep_Click(); });
    // The filter calls Start directly and not through on(), so it wraps the call in ui::guarded
    // itself.
    lstRepList->installEventFilter(
        new chooser::ListEnter(this, [this] { ui::guarded(this, [&] { cmdStartRep_Click(); }); }));
    on(cmdStartRep, &QPushButton::clicked, &ReportChooser::cmdStartRep_Click);
    on(cmdAbandon, &QPushButton::clicked, &ReportChooser::cmdAbandon_Click);
}

ReportChooser::~ReportChooser() = default;

bool ReportChooser::Form_Load()
{
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // Read here and not in the constructor, where a virtual call would not yet reach the derived
    // chooser.
    table = chooserTable();
    // Holders of the right see every entry. Others see the first openToAll, capped at the table's
    // size: of 10 entries, a limit of 3 lists 3 and a limit of 12 lists 10.
    const int listed = table.holdsRight
                           ? static_cast<int>(table.entries.size())
                           : std::min<int>(table.openToAll, static_cast<int>(table.entries.size()));
    for (int i = 0; i < listed; ++i)
        lstRepList->addItem(table.entries[i].name);
    // setChecked does not run the click handler, so the copies controls are set to match Preview
    // by hand below.
    optPrintType[Preview]->setChecked(true);
    optOrient[0]->setChecked(true);
    txtCopies->setText(QStringLiteral("1"));
    txtCopies->setEnabled(false);
    UpDown1->setEnabled(false);
    Fill_Printer_List(cboPrinters);
    // Without a printer the reports still lay out on an A4 page for the preview and the files; only
    // printing is refused (at Start).
    cmdStartRep->setEnabled(true);
    if (lstRepList->count() > 0)
        lstRepList->setCurrentRow(0);
    // Called directly so that the CSV option is also set when the list is empty and no selection
    // change occurs.
    lstRepList_Click();
    return true;
}

bool ReportChooser::noPrinter() const
{
    // A disabled box or a current row without a printer name both count as no printer. The second
    // case includes having no current row.
    return !cboPrinters->isEnabled() || !cboPrinters->currentData().isValid();
}

bool ReportChooser::csvAllowed() const
{
    return optPrintType[CsvFile]->isEnabled();
}

void ReportChooser::optPrintType_Click(int index)
{
    if (index == Print) {
        txtCopies->setEnabled(true);
        UpDown1->setEnabled(true);
        return;
    }
    // More than one copy applies only to printing, so every other output goes back to 1 and locks
    // the controls.
    txtCopies->setText(QStringLiteral("1"));
    txtCopies->setEnabled(false);
    UpDown1->setEnabled(false);
    // The folder is checked only when PDF is picked. If the check fails, the choice falls back to
    // Preview, whose copies state has already been set above.
    if (index == PdfFile && !reportout::Check_PDF_Folder()) {
        optPrintType[PdfFile]->setEnabled(false);
        optPrintType[Preview]->setChecked(true);
    }
}

// Corrects instead of refusing: it returns true in every case, so the focus can leave the box.
// Empty text, 0 or 12 all become 1, while 9 stays.
bool ReportChooser::txtCopies_Validate()
{
    const QString text = txtCopies->text();
    bool ok = platform::runtime::IsNumeric(text);
    // Converted only after IsNumeric has accepted the text; otherwise 0 stands in.
    const double copies = ok ? platform::runtime::CDbl(text) : 0;
    if (!ok || copies <= 0 || copies > 9)
        txtCopies->setText(QStringLiteral("1"));
    return true;
}

void ReportChooser::UpDown1_Step(int by)
{
    bool ok = false;
    const int copies = txtCopies->text().toInt(&ok);
    // The result stays within 1 to 9: a step up from 9 gives 9, a step down from 1 gives 1. Text
    // that is not a whole number counts as 1, so a step up from an empty box gives 2.
    txtCopies->setText(QString::number(std::clamp((ok ? copies : 1) + by, 1, 9)));
}

void ReportChooser::lstRepList_Click()
{
    const int position = lstRepList->currentRow();
    // With no row selected, CSV stays available.
    const bool csv = position < 0 || !table.withoutCsv.contains(position);
    optPrintType[CsvFile]->setEnabled(csv);
    // A disabled option could otherwise remain checked and send the report to CSV. The copies
    // controls need no change, as CSV and Preview both lock them at 1.
    if (!csv && optPrintType[CsvFile]->isChecked())
        optPrintType[Preview]->setChecked(true);
}

// Reads the page of the current printer, so a newly chosen printer must be made current before
// this call.
void ReportChooser::usePrinterPage()
{
    measuring.usePage(noPrinter() ? printer::measuringPage() : printer::currentPrinter().pageLayout());
}

void ReportChooser::cmdStartRep_Click()
{
    // A double click or Enter in the list gets here without the button, so its disabled state has
    // to be tested.
    if (!cmdStartRep->isEnabled())
        return;
    const bool printing = optPrintType[Print]->isChecked();
    // The chosen printer is applied for preview and files too, because their layout uses its page.
    // If it has gone, the user is sent back to the printer list.
    if (!noPrinter()) {
        if (!Use_Chosen_Printer(cboPrinters)) {
            cboPrinters->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Remembered so that the next Fill_Printer_List selects this printer first.
        common::LastPrinterName = printer::currentPrinter().deviceName();
    }
    // Only printing needs the printer: the preview and the files are laid out on its page whatever its state.
    if (printing && !Check_Printer_Ready()) {
        cboPrinters->setFocus(Qt::OtherFocusReason);
        return;
    }
    const int position = lstRepList->currentRow();
    // Covers no selection, a row beyond the table and an entry without a window function; calling
    // an empty std::function would throw.
    if (position < 0 || position >= table.entries.size() || !table.entries[position].window)
        return;
    ReportWindow *window = table.entries[position].window();
    if (!window)
        return;
    // Printing is what remains when none of the other three outputs is checked.
    window->PrintType = optPrintType[PdfFile]->isChecked()   ? PrintToPdf
                        : optPrintType[CsvFile]->isChecked() ? PrintToCsv
                        : optPrintType[Preview]->isChecked() ? PrintToPreview
                                                             : PrintToPrinter;
    window->Orientation = optOrient[0]->isChecked() ? printer::Portrait : printer::Landscape;
    // Start does not rely on the box having been checked: text that is not a number converts to 0
    // and is raised to 1.
    window->RepCopies = static_cast<qint16>(std::clamp(txtCopies->text().toInt(), 1, 9));
    window->setChooser(this);
    usePrinterPage();
    // exec() returns only when the modal window closes, so everything the report needs is set
    // before it.
    window->exec();
}

bool ReportChooser::prepareRecordReport(int position, ReportWindow &window)
{
    // A position outside the listed rows leaves the selection alone, and the window is still
    // prepared. A valid one selects the row, which also updates the CSV option through
    // lstRepList_Click.
    if (position >= 0 && position < lstRepList->count())
        lstRepList->setCurrentRow(position);
    // Fixed values are used here; the output, orientation and copies chosen on the form are not
    // read.
    window.PrintType = PrintToPreview;
    window.Orientation = printer::Portrait;
    window.RepCopies = 1;
    window.setChooser(this);
    usePrinterPage();
    return true;
}

void ReportChooser::cmdAbandon_Click()
{
    unload();
}

} // namespace reportout
