// The per-user display settings file Tolvane.ini: eight lines of an 11-character key and a value, in the
// per-user folder, with a read-only copy in the program folder for users who have none yet.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace shell {

inline const QString kSettingsFileName = QStringLiteral("Tolvane.ini");

// The three font names of the View menu, by their number in the file.
inline const QString kFontAriel = QStringLiteral("Ariel");
inline const QString kFontSegoe = QStringLiteral("Segoe UI");
inline const QString kFontSansSerif = QStringLiteral("MS Sans Serif");

// The settings as the View menu's check marks and the globals hold them.
struct DisplaySettings
{
    bool logo = true;        // View > Background Logo
    bool toolbar = true;     // View > Toolbar
    bool largeFonts = false; // View > Large Fonts
    int fontSize = 8;
    QString fontName = kFontAriel;
    int fontTicked = 0; // 0 Ariel, 1 Segoe UI, 2 Sans Serif, -1 none ticked
    bool toolbarLeft = false;
    bool useDefaultPrinter = false;
    QString lastPrinterName;
    int previewZoom = 3;
};

// The file's lines for these settings, in their order; `printerName` is the program's printer now.
QStringList settingsLines(const DisplaySettings &settings, const QString &printerName);
// Applies the lines in file order onto `settings` (which holds the values from before the file).
// `choosePrinter` is called with the last printer's name when the file names one and the default
// printer is not asked for.
void applySettingsLines(const QStringList &lines, DisplaySettings &settings,
                        const std::function<void(const QString &)> &choosePrinter);

// Where the per-user file and the program folder's copy are.
QString userSettingsFile();
QString programSettingsFile();

// Reads the per-user file, else the program folder's copy, else writes the defaults to a new per-user file
// and reads that. A file that cannot be read or written leaves the settings as they were.
// `printerNow` is the program's printer, written into a new file.
void loadSettingsFile(DisplaySettings &settings, const QString &printerNow,
                      const std::function<void(const QString &)> &choosePrinter);
// Writes the per-user file anew; false when it could not be written.
bool saveSettingsFile(const DisplaySettings &settings, const QString &printerName);

} // namespace shell
