/*
 * Fills a combo box with printers and turns the chosen row back into the current printer. The name
 * stored as item data links the two steps; the row's text is only for display. Check_Printer_Ready
 * tests whichever printer is current, so the chosen one has to be applied with Use_Chosen_Printer
 * before it.
 */
#include "reportout/windows/PrinterList.h"

#include "common/Globals.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>

namespace reportout {

namespace printer = platform::printer;
namespace ui = platform::ui;

void fillPrinterList(QComboBox *box, const std::vector<printer::PrinterEntry> &printers,
                     const QString &lastName, const QString &currentName)
{
    if (printers.empty()) {
        // This row carries no item data, so currentData() is invalid for it, which a caller can
        // test along with the disabled state.
        box->addItem(printer::NoPrinterInstalled);
        box->setCurrentIndex(box->count() - 1);
        box->setEnabled(false);
        return;
    }
    // Rows already in the box are kept. With two of them, first is 2, and the fallback selects the
    // first printer added, not row 0.
    const int first = box->count();
    int chosen = -1;
    int current = -1;
    for (const printer::PrinterEntry &entry : printers) {
        box->addItem(printer::listText(entry), entry.name);
        // The test for a negative index lets the first match win if a name occurs twice.
        if (chosen < 0 && entry.name == lastName)
            chosen = box->count() - 1;
        if (current < 0 && entry.name == currentName)
            current = box->count() - 1;
    }
    box->setCurrentIndex(chosen >= 0 ? chosen : current >= 0 ? current : first);
    box->setEnabled(true);
}

void Fill_Printer_List(QComboBox *box)
{
    fillPrinterList(box, printer::installedPrinters(), common::LastPrinterName,
                    printer::currentPrinter().deviceName());
}

bool Use_Chosen_Printer(QComboBox *box)
{
    const QString name = box->currentData().toString();
    if (printer::useNamedPrinter(name))
        return true;
    ui::MsgBox(QStringLiteral("The printer ") + name +
                   QStringLiteral(" is no longer available.\r\nChoose another printer."),
               ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation, QStringLiteral("Printer Error"));
    box->removeItem(box->currentIndex());
    // When the last printer has gone, refilling from an empty list puts in the placeholder row and
    // disables the box.
    if (box->count() == 0)
        fillPrinterList(box, {}, QString(), QString());
    return false;
}

bool Check_Printer_Ready()
{
    printer::Printer &chosen = printer::currentPrinter();
    try {
        // Setting the scale mode serves as the probe: a printer that cannot be used raises a
        // runtime error, which becomes the message below. On success the printer is left measuring
        // in twips.
        chosen.setScaleMode(printer::ScaleMode::Twips);
        return true;
    } catch (const platform::runtime::Error &e) {
        const QString crLf = QStringLiteral("\r\n");
        ui::MsgBox(QStringLiteral("Error : ") + e.description() + QStringLiteral("   ") +
                       QString::number(e.number()) + crLf + QStringLiteral("Printer: ") +
                       chosen.deviceName() + QStringLiteral(" on ") + chosen.port() + crLf + crLf +
                       QStringLiteral("Make sure the selected printer is available, online and you have full "
                                      "premissions for it.  ") +
                       QStringLiteral("Or go to Reports and select a different printer."),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation, QStringLiteral("Printer Error"));
        return false;
    }
}

} // namespace reportout
