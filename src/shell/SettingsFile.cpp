/*
 * Keeps the display and printer settings in a text file of fixed-width keys, one setting to a
 * line. settingsLines and applySettingsLines are the two halves of that format and must change
 * together. loadSettingsFile reads the user's file, else the program folder's, else writes
 * defaults and reads those back; saveSettingsFile writes to the user's file alone.
 */
#include "shell/SettingsFile.h"

#include "common/Globals.h"
#include "platform/files/AnsiText.h"
#include "platform/files/FileOps.h"
#include "platform/os/Folders.h"

namespace shell {

namespace {

// Every key is 11 characters long, blanks included, because the reader cuts each line at that
// point.
const QString kLogoKey = QStringLiteral("[Logo    ]=");
const QString kToolbarKey = QStringLiteral("[Toolbar ]=");
const QString kLargeFontKey = QStringLiteral("[LargeFon]=");
const QString kFontKey = QStringLiteral("[Font    ]=");
const QString kToolLeftKey = QStringLiteral("[Toolleft]=");
const QString kDefaultPrinterKey = QStringLiteral("[DefaultP]=");
const QString kLastPrinterKey = QStringLiteral("[LastPrn ]=");
const QString kZoomKey = QStringLiteral("[PVzoom  ]=");

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QString settingsFolder()
{
    // The user's own folder when one is set, otherwise the common configuration folder.
    return common::UserSettingsFolder.isEmpty() ? platform::os::configFolder() : common::UserSettingsFolder;
}

} // namespace

QStringList settingsLines(const DisplaySettings &s, const QString &printerName)
{
    // Stays empty for a font not among the three. Its line is then the bare key, which the reader
    // skips, leaving the font as it was.
    QString font;
    if (s.fontName == kFontAriel)
        font = QStringLiteral("0");
    else if (s.fontName == kFontSegoe)
        font = QStringLiteral("1");
    else if (s.fontName == kFontSansSerif)
        font = QStringLiteral("2");
    // The default-printer line must come before the last-printer line, as the reader consults the
    // first when it meets the second.
    return {kLogoKey + flag(s.logo),
            kToolbarKey + flag(s.toolbar),
            kLargeFontKey + flag(s.largeFonts),
            kFontKey + font,
            kToolLeftKey + flag(s.toolbarLeft),
            kDefaultPrinterKey + flag(s.useDefaultPrinter),
            kLastPrinterKey + printerName,
            kZoomKey + QString::number(s.previewZoom)};
}

void applySettingsLines(const QStringList &lines, DisplaySettings &s,
                        const std::function<void(const QString &)> &choosePrinter)
{
    const QString one = QStringLiteral("1");
    const QString zero = QStringLiteral("0");
    for (const QString &line : lines) {
        // A key with no value has 11 characters and changes nothing.
        if (line.size() < 12)
            continue;
        // "[PVzoom  ]=5" splits into the key "[PVzoom  ]=" and the value "5".
        const QString key = line.left(11);
        const QString v = line.mid(11);
        if (key == kLogoKey) {
            s.logo = v == one;
        } else if (key == kToolbarKey) {
            s.toolbar = v == one;
        } else if (key == kLargeFontKey) {
            s.largeFonts = v == one;
            // The size is not stored but follows from this line: 10 for large fonts, 8 otherwise.
            s.fontSize = s.largeFonts ? 10 : 8;
        } else if (key == kFontKey) {
            // An unknown number leaves no font ticked but keeps the font name in use.
            s.fontTicked = -1;
            const QStringList names = {kFontAriel, kFontSegoe, kFontSansSerif};
            const int index = QStringList{zero, one, QStringLiteral("2")}.indexOf(v);
            if (index >= 0) {
                s.fontName = names[index];
                s.fontTicked = index;
            }
        } else if (key == kToolLeftKey) {
            // Values other than 0 and 1 keep the present setting, unlike the logo and toolbar,
            // where they mean off.
            if (v == zero || v == one)
                s.toolbarLeft = v == one;
        } else if (key == kDefaultPrinterKey) {
            if (v == zero || v == one)
                s.useDefaultPrinter = v == one;
        } else if (key == kLastPrinterKey) {
            // With the default printer in use, the stored name is neither kept nor chosen.
            if (!s.useDefaultPrinter) {
                s.lastPrinterName = v;
                if (choosePrinter)
                    choosePrinter(v);
            }
        } else if (key == kZoomKey) {
            bool numeric = false;
            const int zoom = v.trimmed().toInt(&numeric);
            // "abc" or a number too large for an int gives 3.
            s.previewZoom = numeric ? zoom : 3;
        }
    }
}

QString userSettingsFile()
{
    return platform::files::joinPath(settingsFolder(), kSettingsFileName);
}

QString programSettingsFile()
{
    return platform::files::joinPath(platform::os::programFolder(), kSettingsFileName);
}

void loadSettingsFile(DisplaySettings &settings, const QString &printerNow,
                      const std::function<void(const QString &)> &choosePrinter)
{
    using namespace platform::files;
    try {
        makeFolder(settingsFolder());
        QString file = userSettingsFile();
        if (!fileExists(file)) {
            if (fileExists(programSettingsFile())) {
                // Read from there but not copied; the user gets a file of their own on the first
                // save.
                file = programSettingsFile();
            } else {
                DisplaySettings defaults;
                defaults.logo = true;
                defaults.toolbar = true;
                defaults.largeFonts = true;
                defaults.fontName = kFontSegoe;
                defaults.toolbarLeft = false;
                defaults.useDefaultPrinter = false;
                defaults.previewZoom = 3;
                // Read back below like any other file, so a first start takes the same path as
                // later ones.
                writeLines(file, settingsLines(defaults, printerNow));
            }
        }
        // Set first, so that a file without these lines gives these values and not those of an
        // earlier load.
        settings.previewZoom = 3;
        settings.useDefaultPrinter = false;
        applySettingsLines(readLines(file), settings, choosePrinter);
    } catch (const FileError &) {
        // An unreadable or unwritable folder: the program runs with the settings it has.
    }
}

bool saveSettingsFile(const DisplaySettings &settings, const QString &printerName)
{
    using namespace platform::files;
    try {
        makeFolder(settingsFolder());
        writeLines(userSettingsFile(), settingsLines(settings, printerName));
        return true;
    } catch (const FileError &) {
        // Tells the caller that the folder or file could not be written.
        return false;
    }
}

} // namespace shell
