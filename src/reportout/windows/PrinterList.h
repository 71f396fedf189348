// The printer lists of the report windows, and the test of the chosen printer before a report starts.
#pragma once

#include "platform/printer/Printer.h"

#include <QString>
#include <vector>

class QComboBox;

namespace reportout {

// Adds one row per printer ("name  On  port", item data its name) and selects the one named `lastName`,
// else the one named `currentName`, else the first. None: the one row "No Printer Installed", and the box
// is disabled.
void fillPrinterList(QComboBox *box, const std::vector<platform::printer::PrinterEntry> &printers,
                     const QString &lastName, const QString &currentName);

// The installed printers, LastPrinterName and the current printer.
void Fill_Printer_List(QComboBox *box);

// Makes the printer chosen in the box (by its name) the current printer. One that has gone since the list
// was filled is said to have gone and leaves the list: false, and nothing else is chosen in its place.
bool Use_Chosen_Printer(QComboBox *box);

// True when the current printer can be used; otherwise the "Printer Error" message and false.
bool Check_Printer_Ready();

} // namespace reportout
