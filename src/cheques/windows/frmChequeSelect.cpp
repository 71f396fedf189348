#include "cheques/windows/frmChequeSelect.h"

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

namespace cheques {

namespace printer = platform::printer;

namespace {

// Item data of the program's current printer when it writes a PDF file rather than to a system printer.
constexpr int kCurrentPdfPrinter = -1;

} // namespace

frmChequeSelect::frmChequeSelect() : Form(nullptr)
{
    setWindowTitle(QStringLiteral("Cheque Printing"));
    labInfo = widgets::label(this, "labInfo");
    Frame1 = widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Select Cheque Printer"));
    cboPrinters = widgets::named<QComboBox>(Frame1, "cboPrinters");
    cboPrinters->setToolTip(QStringLiteral("Select printer"));
    cmdOk = widgets::button(this, "cmdOk", QStringLiteral("OK"));
    cmdCancel = widgets::button(this, "cmdCancel", QStringLiteral("Cancel"));
    cmdOk->setDefault(true);
    auto *frame = new QVBoxLayout(Frame1);
    frame->addWidget(cboPrinters);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(labInfo);
    outer->addWidget(Frame1);
    outer->addLayout(widgets::buttonRow({}, {cmdOk, cmdCancel}));
    on(cmdOk, &QPushButton::clicked, &frmChequeSelect::cmdOk_Click);
    on(cmdCancel, &QPushButton::clicked, [this] {
        CancelPrint = true;
        unload();
    });
}

bool frmChequeSelect::Form_Load()
{
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    cboPrinters->clear();
    printer::Printer &current = printer::currentPrinter();
    if (current.kind() == printer::Printer::Kind::Pdf) {
        cboPrinters->addItem(current.deviceName(), kCurrentPdfPrinter);
        reportout::fillPrinterList(cboPrinters, printer::installedPrinters(), QString(), QString());
        // The PDF printer chosen for the program comes first; "No Printer Installed" is no choice beside it.
        if (cboPrinters->count() == 2 && !cboPrinters->itemData(1).isValid())
            cboPrinters->removeItem(1);
        cboPrinters->setCurrentIndex(0);
        cboPrinters->setEnabled(true);
    } else {
        reportout::Fill_Printer_List(cboPrinters);
    }
    cmdOk->setEnabled(cboPrinters->isEnabled());
    CancelPrint = true;
    return true;
}

void frmChequeSelect::cmdOk_Click()
{
    const QVariant chosen = cboPrinters->currentData();
    if (!chosen.isValid())
        return;
    if (chosen.toInt() != kCurrentPdfPrinter) {
        const std::vector<printer::PrinterEntry> printers = printer::installedPrinters();
        const int index = chosen.toInt();
        if (index >= 0 && index < static_cast<int>(printers.size()))
            printer::setCurrentPrinter(printers[static_cast<size_t>(index)].name);
    }
    CancelPrint = false;
    unload();
}

bool frmChequeSelect::choose(const QString &info)
{
    auto *chooser = new frmChequeSelect;
    chooser->labInfo->setText(info);
    chooser->exec();
    const bool chosen = !chooser->CancelPrint;
    chooser->deleteLater();
    return chosen;
}

} // namespace cheques
