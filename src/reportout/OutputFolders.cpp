/*
 * Builds the paths of a user's CSV and PDF files and makes the folders they go into. User names
 * and titles pass through safeFileName before they join a path, and fileInFolder then confirms
 * that the file lies directly in its folder. The path functions create nothing, so a missing
 * folder has to be made through the matching Check_ function first.
 */
#include "reportout/OutputFolders.h"

#include "platform/ask/Ask.h"
#include "platform/files/FileOps.h"
#include "platform/os/Folders.h"

#include <QDir>
#include <QFileInfo>

namespace reportout {

namespace files = platform::files;
namespace ask = platform::ask;

namespace {
namespace outputfolders {

bool makeFolders(const QStringList &folders)
{
    try {
        for (const QString &folder : folders) {
            files::makeFolder(folder);
            // One an earlier version made open to every account is closed again, where it is ours to close.
            try {
                // A FileError from setAccess is swallowed, so the remaining folders are still made
                // and the result does not depend on it.
                files::setAccess(folder, files::accessOf(folder));
            } catch (const files::FileError &) {
            }
        }
    } catch (const files::FileError &) {
        return false;
    }
    // Success is judged by what is on disk, not by the lack of an error.
    for (const QString &folder : folders)
        if (!files::folderExists(folder))
            return false;
    return true;
}

void warnFolder(const QString &kind, const QString &option)
{
    ask::MsgBox(
        QStringLiteral("Unable to create the %1 file folder. %2 option unavailable.").arg(kind, option) +
            QStringLiteral("\n\nMake sure you have full permissions on folder ") +
            platform::os::outputRoot() + QStringLiteral("\n"),
        ask::MsgButtons::vbOKOnly, ask::MsgIcon::vbCritical, QStringLiteral("Warning."));
}

} // namespace outputfolders
} // namespace

QString safeFileName(const QString &name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        safe +=
            (u == u'/' || u == u'\\' || u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0)) ? QChar(u'_') : c;
    }
    // Runs after the separators are replaced: "a/../b" is "a_.._b" by now and becomes "a____b".
    // Different titles can end up with the same name, "A/B" and "A\B" both as "A_B", and so share
    // one file.
    safe.replace(QStringLiteral(".."), QStringLiteral("__"));
    if (safe.startsWith(QLatin1Char('.')))
        safe[0] = QLatin1Char('_');
    return safe.isEmpty() ? QStringLiteral("_") : safe;
}

QString csvFolder(const QString &user)
{
    return files::joinPath(files::joinPath(platform::os::outputRoot(), QStringLiteral("CSVs")),
                           safeFileName(user));
}

QString pdfFolder(const QString &user)
{
    return files::joinPath(files::joinPath(platform::os::outputRoot(), QStringLiteral("PDFs")),
                           safeFileName(user));
}

QString fileInFolder(const QString &folder, const QString &title, const QString &extension)
{
    const QString path = files::joinPath(folder, safeFileName(title) + extension);
    // Both sides are made absolute and cleaned, so that a relative folder or a doubled separator
    // does not cause a false mismatch.
    const QString parent = QFileInfo(QDir::cleanPath(path)).absolutePath();
    if (QDir::cleanPath(parent) != QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
        throw files::FileError(files::FileErrorKind::Other, path,
                               QStringLiteral("The report title does not make a file name: ") + title);
    return path;
}

QString pdfFilePath(const QString &user, const QString &title)
{
    // The prefix is taken off before the title is made safe, or its separator would turn into "_":
    // "Invoices\A1" gives A1.pdf in Invoices, not Invoices_A1.pdf. The match is case-sensitive, so
    // "invoices\A1" stays in the user's PDF folder as invoices_A1.pdf.
    for (const QString &sub : {InvoicesFolder, CreditNotesFolder}) {
        for (const QChar separator : {QChar(u'\\'), QChar(u'/')}) {
            const QString prefix = sub + separator;
            if (title.startsWith(prefix))
                return fileInFolder(files::joinPath(pdfFolder(user), sub), title.mid(prefix.size()),
                                    QStringLiteral(".pdf"));
        }
    }
    return fileInFolder(pdfFolder(user), title, QStringLiteral(".pdf"));
}

bool Check_CSV_Folder(const QString &user)
{
    if (outputfolders::makeFolders({csvFolder(user)}))
        return true;
    outputfolders::warnFolder(QStringLiteral("CSVs"), QStringLiteral("CSV"));
    return false;
}

bool Check_PDF_Folder(const QString &user)
{
    if (outputfolders::makeFolders({pdfFolder(user)}))
        return true;
    outputfolders::warnFolder(QStringLiteral("PDFs"), QStringLiteral("PDF"));
    return false;
}

bool Check_Invoice_PDF_Folder(const QString &user)
{
    // The sub-folder name must stay the one pdfFilePath uses, or this would make a folder the
    // invoices do not go to.
    return outputfolders::makeFolders({files::joinPath(pdfFolder(user), InvoicesFolder)});
}

bool Check_CreditNote_PDF_Folder(const QString &user)
{
    return outputfolders::makeFolders({files::joinPath(pdfFolder(user), CreditNotesFolder)});
}

} // namespace reportout
