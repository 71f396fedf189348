// Zip archives through libzip: a backup writes named files into one archive, a restore lists it and
// takes out the entries it asks for by their bare names. Failures come back as values, not exceptions.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace platform::zip {

enum class ZipError {
    None,
    MissingFile,  // a file to archive, or the archive itself, is not there
    NotAZip,      // the archive is no zip file at all
    Damaged,      // a zip file whose content cannot be read back intact
    BadName,      // a name in the archive that is not a bare file name, or given twice
    ReadFailure,  // a file exists but cannot be read
    WriteFailure, // the archive or an extracted file cannot be written
};

struct ZipResult
{
    ZipError error = ZipError::None;
    QString message; // the reason, with the file it concerns; empty on success

    bool ok() const { return error == ZipError::None; }
};

struct ZipItem
{
    QString sourcePath;    // the file on disk
    QString nameInArchive; // a bare file name
};

struct ZipEntry
{
    QString name;              // as stored, which need not be a bare name
    qint64 size = 0;           // uncompressed, as the archive declares it (extraction holds it to that)
    qint64 compressedSize = 0; // as stored
};

struct ZipListing
{
    ZipResult result;
    QVector<ZipEntry> entries;
};

struct ZipExtraction
{
    ZipResult result;
    QStringList extracted; // the names written into the folder, in the order asked
};

// True for a plain file name that can only land inside a folder: no "/", "\", "..", ":" (drive
// letter), no leading dot, no control characters, not empty.
bool isBareName(const QString &name);

// Writes the items, in their order, into a new archive at `archivePath`. The archive is built under a
// temporary name in the same folder and renamed over `archivePath` only once it is complete, so a
// failure never leaves a partial archive under the final name.
ZipResult writeArchive(const QString &archivePath, const QVector<ZipItem> &items);

// The entries of an archive with their declared sizes.
ZipListing listEntries(const QString &archivePath);

// Writes the entries stored under the given bare names into `folder` (made when missing), each under
// the name asked for. A stored path is never used: an entry whose stored name is not exactly one of
// the names asked (ignoring case) is left alone, and names asked for that the archive lacks are
// skipped. A name asked for that is not bare fails the whole call before anything is written.
ZipExtraction extractEntries(const QString &archivePath, const QStringList &names, const QString &folder);

} // namespace platform::zip
