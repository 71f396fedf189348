/*
 * Asks for a printer in a modal window and makes the chosen one the program's current printer. The
 * answer travels back through the caller's PrintChoiceCaller: OK, Cancel and the frame's close box
 * each write CancelPrint there, and choose returns its opposite. CallingForm has to be set before
 * exec, since the handlers write through it.
 */
#include "invoices/windows/frmInvoicePSelect.h"

#include "common/Globals.h"
#include "platform/printer/Printer.h"
#include "reportout/windows/PrinterList.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace invoices {

namespace printer = platform::printer;

namespace {

// The program's current printer when it writes a PDF file: listed too, so that it can be kept.
constexpr int kCurrentPdfPrinter = -2;

} // namespace

frmInvoicePSelect::frmInvoicePSelect()
    : Form(nullptr), labInfo(widgets::label(this, "labInfo")),
      Frame1(widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Select Printer"))),
      cboPrinters(widgets::named<QComboBox>(Frame1, "cboPrinters")),
      cmdOk(widgets::button(this, "cmdOk", QStringLiteral("OK"))),
      cmdCancel(widgets::button(this, "cmdCancel", QStringLiteral("Cancel")))
{
    setWindowTitle(QStringLiteral("Invoice/Credit Note Printing"));
    cboPrinters->setToolTip(QStringLiteral("Select printer"));
    cboPrinters->setMinimumWidth(350);
    auto *frame = new QVBoxLayout(Frame1);
    frame->addWidget(cboPrinters);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(labInfo);
    layout->addWidget(Frame1);
    layout->addLayout(widgets::buttonRow({cmdOk, cmdCancel}, {}));
    on(cmdOk, &QPushButton::clicked, &frmInvoicePSelect::cmdOk_Click);
    on(cmdCancel, &QPushButton::clicked, &frmInvoicePSelect::cmdCancel_Click);
}

bool frmInvoicePSelect::choose(PrintChoiceCaller &caller, const QString &info)
{
    auto *dialog = platform::ui::Forms::instance<frmInvoicePSelect>();
    dialog->CallingForm = &caller;
    dialog->labInfo->setText(info);
    dialog->exec();
    return !caller.CancelPrint;
}

bool frmInvoicePSelect::Form_Load()
{
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    cboPrinters->clear();
    reportout::Fill_Printer_List(cboPrinters);
    const printer::Printer &current = printer::currentPrinter();
    // A current PDF printer is added by hand and selected. If the fill left the box disabled, its
    // contents are cleared first, so the PDF entry stands alone; otherwise it follows the others,
    // at index 3 after three entries. Enabling the box is what lets OK be used below.
    if (current.kind() == printer::Printer::Kind::Pdf) {
        if (!cboPrinters->isEnabled())
            cboPrinters->clear();
        cboPrinters->addItem(current.deviceName() + QStringLiteral("  On  ") + current.port(),
                             kCurrentPdfPrinter);
        cboPrinters->setCurrentIndex(cboPrinters->count() - 1);
        cboPrinters->setEnabled(true);
    }
    cmdOk->setEnabled(cboPrinters->isEnabled());
    return true;
}

// Closing by the frame is a Cancel: the caller must not go on to print on a choice never made.
void frmInvoicePSelect::Form_QueryUnload(bool &, platform::ui::UnloadMode mode)
{
    // Other unload modes are left alone, so an answer already written by OK or Cancel stands.
    if (mode == platform::ui::UnloadMode::CloseBox && CallingForm)
        CallingForm->CancelPrint = true;
}

void frmInvoicePSelect::cmdOk_Click()
{
    if (!cmdOk->isEnabled())
        return;
    if (CallingForm)
        CallingForm->CancelPrint = false;
    const int index = cboPrinters->currentData().toInt();
    // The entry's data is an index into installedPrinters, read afresh here and so checked against
    // the list's present size. The PDF marker, -2, skips the change and keeps the current printer.
    if (index != kCurrentPdfPrinter) {
        const std::vector<printer::PrinterEntry> printers = printer::installedPrinters();
        if (index >= 0 && index < static_cast<int>(printers.size()))
            printer::setCurrentPrinter(printers[static_cast<std::size_t>(index)].name);
    }
    // A failed check keeps the window open for another choice. CancelPrint is already false by
    // then, but leaving by Cancel or the frame sets it to true.
    if (!reportout::Check_Printer_Ready())
        return;
    common::LastPrinterName = printer::currentPrinter().deviceName();
    unload();
}

void frmInvoicePSelect::cmdCancel_Click()
{
    if (CallingForm)
        CallingForm->CancelPrint = true;
    unload();
}

} // namespace invoices
