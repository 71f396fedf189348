/*
 * Builds, lists and unpacks zip archives with libzip, turning libzip and file errors into
 * ZipResult values. Writing checks the whole item list first, then builds the archive under a
 * temporary name and renames it into place. Listing and extracting both open the archive through
 * ReadArchive, whose handle must be tested before use and is released on whichever path the
 * function returns. Extraction looks each wanted name up among the stored ones and passes the
 * match through copyEntry into a QSaveFile, so a target file is replaced only after its entry has
 * been read to the end and its size agreed.
 */
#include "platform/zip/Zip.h"

#include "platform/files/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSet>

#include <zip.h>

#include <filesystem>
#include <system_error>

namespace platform::zip {

namespace {

ZipResult failure(ZipError error, const QString &message)
{
    return {error, message};
}

// Serves zip_open, which reports failure as a bare number because there is no archive to ask. The
// text is copied into a QString before zip_error_fini, which may free the string it came from.
QString libzipText(int code)
{
    zip_error_t err;
    zip_error_init_with_code(&err, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&err));
    zip_error_fini(&err);
    return text;
}

// The error belongs to an archive or an open entry, so it is not finalised here. Call this before
// that handle is closed or discarded.
QString libzipText(zip_error_t *err)
{
    return QString::fromUtf8(zip_error_strerror(err));
}

// Codes not listed count as Damaged, among them the inconsistency that ZIP_CHECKCONS reports.
ZipError kindOfOpenError(int code)
{
    switch (code) {
    case ZIP_ER_NOENT:
        return ZipError::MissingFile;
    case ZIP_ER_NOZIP:
        return ZipError::NotAZip;
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_MEMORY:
        return ZipError::ReadFailure;
    default:
        return ZipError::Damaged;
    }
}

// An archive opened for reading, closed (never written back) when it goes out of scope.
class ReadArchive
{
public:
    explicit ReadArchive(const QString &path)
    {
        // Tested before libzip is asked, so a folder at this path also counts as MissingFile.
        if (!QFileInfo(path).isFile()) {
            m_result = failure(ZipError::MissingFile, QStringLiteral("Archive not found: %1").arg(path));
            return;
        }
        int code = 0;
        m_za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
        if (!m_za)
            m_result = failure(kindOfOpenError(code),
                               QStringLiteral("Cannot open archive %1: %2").arg(path, libzipText(code)));
    }
    ~ReadArchive()
    {
        // m_za stays null when the constructor failed, and then there is nothing to release.
        if (m_za)
            zip_discard(m_za);
    }
    // A copy would discard the same zip_t a second time.
    ReadArchive(const ReadArchive &) = delete;
    ReadArchive &operator=(const ReadArchive &) = delete;

    zip_t *handle() const { return m_za; }
    const ZipResult &result() const { return m_result; }

private:
    zip_t *m_za = nullptr;
    ZipResult m_result;
};

QString entryName(zip_t *za, zip_uint64_t index)
{
    // With ENC_GUESS libzip hands back UTF-8 even for names stored in an older encoding. A name it
    // cannot give becomes an empty string, which isBareName refuses, so extraction passes over
    // such an entry.
    const char *name = zip_get_name(za, index, ZIP_FL_ENC_GUESS);
    return name ? QString::fromUtf8(name) : QString();
}

// Copies one entry into an open file, checking it against the size the archive declares (libzip
// checks the CRC when the end is read).
ZipResult copyEntry(zip_t *za, zip_uint64_t index, const QString &name, QSaveFile &out)
{
    zip_stat_t st;
    zip_stat_init(&st);
    // An entry without a declared size is refused, because both length checks below compare
    // against st.size.
    if (zip_stat_index(za, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return failure(ZipError::Damaged,
                       QStringLiteral("Cannot read entry %1: %2").arg(name, libzipText(zip_get_error(za))));
    zip_file_t *zf = zip_fopen_index(za, index, 0);
    if (!zf)
        return failure(ZipError::Damaged,
                       QStringLiteral("Cannot read entry %1: %2").arg(name, libzipText(zip_get_error(za))));

    ZipResult result;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    zip_uint64_t total = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(zf, buffer.data(), static_cast<zip_uint64_t>(buffer.size()));
        if (n < 0) {
            result = failure(
                ZipError::Damaged,
                QStringLiteral("Entry %1 is damaged: %2").arg(name, libzipText(zip_file_get_error(zf))));
            break;
        }
        if (n == 0)
            break;
        total += static_cast<zip_uint64_t>(n);
        // Tested before the write, so out never receives more than the declared size. With 100
        // declared, a chunk that brings the total to 101 ends the copy and is not written.
        if (total > st.size) {
            result = failure(ZipError::Damaged,
                             QStringLiteral("Entry %1 is longer than its stated size").arg(name));
            break;
        }
        if (out.write(buffer.constData(), n) != n) {
            result = failure(ZipError::WriteFailure,
                             QStringLiteral("Cannot write %1: %2").arg(out.fileName(), out.errorString()));
            break;
        }
    }
    // Closed only after the loop, since the damage message is read from zf.
    zip_fclose(zf);
    // Runs only when the loop met no error, so an earlier reason is not overwritten. An entry
    // declared as 100 bytes that ends after 60 is caught here.
    if (result.ok() && total != st.size)
        result =
            failure(ZipError::Damaged, QStringLiteral("Entry %1 is shorter than its stated size").arg(name));
    return result;
}

// Appends eight zero-padded hex digits: for b.zip and the number 0x1a2b the result is
// b.zip.00001a2b.tmp. Staying in the same folder lets the later rename work within one file
// system.
QString temporaryNameBeside(const QString &path)
{
    return QStringLiteral("%1.%2.tmp")
        .arg(path)
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

} // namespace

bool isBareName(const QString &name)
{
    // Two dots in a row are refused anywhere, so a..b fails while a.b passes.
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20 ||
            c.unicode() == 0x7f)
            return false;
    }
    return true;
}

ZipResult writeArchive(const QString &archivePath, const QVector<ZipItem> &items)
{
    if (items.isEmpty())
        return failure(ZipError::WriteFailure, QStringLiteral("No files to write into %1").arg(archivePath));

    // The whole list is checked before libzip is called, so a bad item costs no work. Names are
    // compared in lower case because extractEntries can match without regard to case: A.txt and
    // a.txt together are refused.
    QSet<QString> seen;
    for (const ZipItem &item : items) {
        if (!isBareName(item.nameInArchive))
            return failure(ZipError::BadName,
                           QStringLiteral("Not a bare file name: \"%1\"").arg(item.nameInArchive));
        const QString key = item.nameInArchive.toLower();
        if (seen.contains(key))
            return failure(ZipError::BadName,
                           QStringLiteral("Name given twice: \"%1\"").arg(item.nameInArchive));
        seen.insert(key);
        const QFileInfo info(item.sourcePath);
        if (!info.isFile())
            return failure(ZipError::MissingFile, QStringLiteral("File not found: %1").arg(item.sourcePath));
        if (!info.isReadable())
            return failure(ZipError::ReadFailure,
                           QStringLiteral("Cannot read file: %1").arg(item.sourcePath));
    }

    const QString temporary = temporaryNameBeside(archivePath);
    int code = 0;
    // ZIP_EXCL makes the open fail if the temporary name is already taken, so another file is not
    // overwritten.
    zip_t *za = zip_open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!za)
        return failure(ZipError::WriteFailure,
                       QStringLiteral("Cannot create archive %1: %2").arg(archivePath, libzipText(code)));

    for (const ZipItem &item : items) {
        // Offset 0 and length -1 take the file from its start to its end.
        zip_source_t *src = zip_source_file(za, QFile::encodeName(item.sourcePath).constData(), 0, -1);
        const QByteArray name = item.nameInArchive.toUtf8();
        // On success the archive takes over src; on failure it is still ours and must be freed.
        // The error text is fetched first, because zip_discard destroys the error with the
        // archive. Nothing needs deleting, as libzip writes the output only in zip_close.
        if (!src || zip_file_add(za, name.constData(), src, ZIP_FL_ENC_UTF_8) < 0) {
            const QString why = libzipText(zip_get_error(za));
            if (src)
                zip_source_free(src);
            zip_discard(za);
            return failure(ZipError::ReadFailure,
                           QStringLiteral("Cannot add %1: %2").arg(item.sourcePath, why));
        }
    }

    // The files are read and compressed here.
    if (zip_close(za) != 0) {
        // A failed zip_close leaves the archive open, so it must still be discarded, after its
        // error has been read.
        const QString why = libzipText(zip_get_error(za));
        const int sys = zip_error_code_zip(zip_get_error(za));
        zip_discard(za);
        QFile::remove(temporary);
        const ZipError kind =
            (sys == ZIP_ER_OPEN || sys == ZIP_ER_READ) ? ZipError::ReadFailure : ZipError::WriteFailure;
        return failure(kind, QStringLiteral("Cannot write archive %1: %2").arg(archivePath, why));
    }

    try {
        // Access is set before the rename, so the new archive does not appear under its final name
        // with other access.
        platform::files::setAccess(temporary, platform::files::accessOf(archivePath));
    } catch (const platform::files::FileError &e) {
        QFile::remove(temporary);
        return failure(ZipError::WriteFailure, e.description());
    }
    // std::filesystem::rename replaces an existing file in one step, where QFile::rename refuses.
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(temporary).toStdString(),
                            QFile::encodeName(archivePath).toStdString(), ec);
    if (ec) {
        QFile::remove(temporary);
        return failure(ZipError::WriteFailure, QStringLiteral("Cannot rename the archive to %1: %2")
                                                   .arg(archivePath, QString::fromStdString(ec.message())));
    }
    return {};
}

ZipListing listEntries(const QString &archivePath)
{
    ZipListing listing;
    ReadArchive archive(archivePath);
    if (!archive.handle()) {
        listing.result = archive.result();
        return listing;
    }
    const zip_int64_t count = zip_get_num_entries(archive.handle(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.handle(), static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_SIZE)) {
            listing.result = failure(ZipError::Damaged,
                                     QStringLiteral("Cannot read the entries of %1: %2")
                                         .arg(archivePath, libzipText(zip_get_error(archive.handle()))));
            // Cleared so that a failure is not returned with part of a list.
            listing.entries.clear();
            return listing;
        }
        // Without a stored compressed size the full size stands in: an entry of 1000 bytes is then
        // listed as 1000 and 1000.
        listing.entries.push_back({entryName(archive.handle(), static_cast<zip_uint64_t>(i)),
                                   static_cast<qint64>(st.size),
                                   (st.valid & ZIP_STAT_COMP_SIZE) ? static_cast<qint64>(st.comp_size)
                                                                   : static_cast<qint64>(st.size)});
    }
    return listing;
}

// Stops at the first failure. Files finished for earlier names stay in the folder and remain
// listed in extracted.
ZipExtraction extractEntries(const QString &archivePath, const QStringList &names, const QString &folder)
{
    ZipExtraction extraction;
    for (const QString &name : names) {
        if (!isBareName(name)) {
            extraction.result =
                failure(ZipError::BadName, QStringLiteral("Not a bare file name: \"%1\"").arg(name));
            return extraction;
        }
    }

    ReadArchive archive(archivePath);
    if (!archive.handle()) {
        extraction.result = archive.result();
        return extraction;
    }

    // Map each stored name that is itself bare to its entry; exact spelling wins over another case.
    QHash<QString, zip_uint64_t> exact;
    // Keyed by lower-case name; in both maps the first entry wins. With Data.db stored before
    // data.db, asking for data.db takes the second through exact, while DATA.DB takes the first
    // through here.
    QHash<QString, zip_uint64_t> folded;
    const zip_int64_t count = zip_get_num_entries(archive.handle(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString stored = entryName(archive.handle(), static_cast<zip_uint64_t>(i));
        // An entry such as sub/a.txt enters neither map, so no requested name can reach it.
        if (!isBareName(stored))
            continue;
        if (!exact.contains(stored))
            exact.insert(stored, static_cast<zip_uint64_t>(i));
        if (!folded.contains(stored.toLower()))
            folded.insert(stored.toLower(), static_cast<zip_uint64_t>(i));
    }

    try {
        // Made only once the archive has opened, so an unreadable archive leaves no new folder
        // behind.
        platform::files::makeFolder(folder);
    } catch (const platform::files::FileError &) {
        extraction.result =
            failure(ZipError::WriteFailure, QStringLiteral("Cannot create folder %1").arg(folder));
        return extraction;
    }
    const QDir target(folder);

    QSet<QString> done;
    for (const QString &name : names) {
        // A name asked for again, even in another case, is skipped once it has been found; where
        // file names ignore case it would replace the file just written.
        if (done.contains(name.toLower()))
            continue;
        zip_uint64_t index = 0;
        if (exact.contains(name))
            index = exact.value(name);
        else if (folded.contains(name.toLower()))
            index = folded.value(name.toLower());
        else
            continue;
        done.insert(name.toLower());

        QSaveFile out(target.filePath(name));
        if (!out.open(QIODevice::WriteOnly)) {
            extraction.result =
                failure(ZipError::WriteFailure,
                        QStringLiteral("Cannot write %1: %2").arg(out.fileName(), out.errorString()));
            return extraction;
        }
        const ZipResult copied = copyEntry(archive.handle(), index, name, out);
        if (!copied.ok()) {
            // Drops the partial copy and leaves an existing file of that name as it was.
            out.cancelWriting();
            extraction.result = copied;
            return extraction;
        }
        // Buffered data may fail to reach the disk only now, so the result of commit counts as
        // much as that of each write.
        if (!out.commit()) {
            extraction.result =
                failure(ZipError::WriteFailure,
                        QStringLiteral("Cannot write %1: %2").arg(out.fileName(), out.errorString()));
            return extraction;
        }
        try {
            // Must follow commit, because until then the data sits under QSaveFile's temporary
            // name.
            platform::files::setAccess(out.fileName(), platform::files::accessOf(folder));
        } catch (const platform::files::FileError &e) {
            extraction.result = failure(ZipError::WriteFailure, e.description());
            return extraction;
        }
        extraction.extracted.push_back(name);
    }
    return extraction;
}

} // namespace platform::zip
