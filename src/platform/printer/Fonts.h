// The report fonts: "Arial" and whatever else a report names is drawn and measured in Liberation Sans,
// loaded from its own files so that no machine's font substitution changes a width.
#pragma once

#include <QFont>
#include <QString>

namespace platform::printer {

// Where fonts-liberation2 puts its faces.
inline constexpr const char *LiberationFolder = "/usr/share/fonts/truetype/liberation2";

// Registers Liberation Sans regular and bold with the application (once; later calls only report).
// True when both faces are there; otherwise `problem` says which file is missing.
bool loadReportFonts(QString *problem = nullptr);

// The face that stands in for a report font name: "Liberation Sans" for "Arial" and for any other name.
QString reportFace(const QString &fontName);

// The font text is drawn and measured in: unhinted, unkerned, unshaped, no fallback faces, so a string's
// width is the sum of its glyphs' design advances on every machine.
QFont reportFont(const QString &fontName, double points, bool bold);

} // namespace platform::printer
