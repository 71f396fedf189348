/*
 * Loads the two report faces from their files and builds fonts from them with fixed settings.
 * reportFont() triggers the loading itself, so callers need no earlier call to loadReportFonts().
 */
#include "platform/printer/Fonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>

namespace platform::printer {

namespace {

const char *const FaceFiles[] = {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"};

struct LoadResult
{
    bool ok = false;
    QString problem;
};

// Stops at the first face that fails, so the problem names one file even if both are missing.
LoadResult loadOnce()
{
    LoadResult r;
    r.ok = true;
    for (const char *file : FaceFiles) {
        const QString path = QDir(QString::fromLatin1(LiberationFolder)).filePath(QString::fromLatin1(file));
        if (!QFile::exists(path)) {
            r.ok = false;
            r.problem = QStringLiteral("Font file not found: %1").arg(path);
            break;
        }
        if (QFontDatabase::addApplicationFont(path) < 0) {
            r.ok = false;
            r.problem = QStringLiteral("Font file could not be loaded: %1").arg(path);
            break;
        }
    }
    return r;
}

} // namespace

bool loadReportFonts(QString *problem)
{
    // The static runs the loading on the first call and keeps its result, failure included: a font
    // file installed later is not noticed until the program restarts.
    static const LoadResult result = loadOnce();
    if (problem)
        *problem = result.problem;
    return result.ok;
}

QString reportFace(const QString &)
{
    // Arial is the only font the reports name; Liberation Sans has its metrics glyph for glyph.
    return QStringLiteral("Liberation Sans");
}

QFont reportFont(const QString &fontName, double points, bool bold)
{
    // The result is not checked here; a caller that must know whether the faces are there asks
    // loadReportFonts().
    loadReportFonts();
    QFont f(reportFace(fontName));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::NoFontMerging));
    return f;
}

} // namespace platform::printer
