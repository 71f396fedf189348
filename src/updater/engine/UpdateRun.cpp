/*
 * Runs the check for a newer release and the replacement of the program files, each as a straight
 * sequence of steps that ends at the first failure. Within a run the fetches go through one
 * Downloads object, so they share its deadline and its cancel flag, and a program file is accepted
 * by its digest in the signed manifest. New program files are collected in a Staging and put in
 * place by one commit at the end. The check returns the digest of the updater it wrote, for
 * updaterVerified to compare; an update leaves the manifest and its signature beside the programs,
 * where installedVersion reads them at the next attempt.
 */
#include "updater/engine/UpdateRun.h"

#include "datafiles/FileNames.h"
#include "platform/ask/Ask.h"
#include "platform/crypto/Hash.h"
#include "platform/crypto/Signature.h"
#include "platform/http/Http.h"
#include "updater/engine/FileList.h"
#include "updater/engine/Manifest.h"
#include "updater/engine/ProgramFiles.h"
#include "updater/engine/SignedDownload.h"
#include "updater/engine/VersionCheck.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace updater {

namespace {

void removeUpdateFile(const QString &path)
{
    // The empty suffix is the file itself; the others are the side files SQLite may leave next to
    // a database. QFile::remove just returns false for one that does not exist, and the result is
    // ignored.
    for (const QString &suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(path + suffix);
}

// True only when the write takes every byte. The file is closed on return, before the caller has
// it opened again by its path.
bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// UTF-8 is tried first, and bytes that are not valid UTF-8 are read as Latin-1, which accepts any
// byte. A lone E9 before ".txt", for instance, is an error in UTF-8 and becomes "é".
QString listText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The conversion to QString is what runs the decoder, so hasError() has an answer only after
    // this line.
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// The reason is shown to the user as it stands, so it must be a whole sentence.
RunEnd refused(const QString &reason)
{
    return {RunEnd::Kind::Refused, reason};
}

// The manifest of the release in `downloads`' folder, signed and for `product`; `end` says why not.
std::optional<Manifest> fetchManifest(Downloads &downloads, const QString &product, RunEnd &end,
                                      SignedFile *fetched = nullptr)
{
    const SignedFile file = downloads.fetchSigned(kManifestName);
    // Handed over before the checks below, so the caller's copy is filled on failure too and
    // counts only when a manifest is returned.
    if (fetched)
        *fetched = file;
    if (!file.ok()) {
        end = downloads.endFor(file.outcome, kManifestName);
        return std::nullopt;
    }
    // The signature does not tell the products apart, since both product folders are checked with
    // the site's one key. The product named inside must match as well, or the sister product's
    // manifest would pass here.
    std::optional<Manifest> manifest = readManifest(file.bytes);
    if (!manifest || manifest->product != product) {
        end = refused(
            QStringLiteral("%1 is not the manifest of a release of this product.").arg(kManifestName));
        return std::nullopt;
    }
    return manifest;
}

} // namespace

// An empty result means that no package file could be opened, and callers take it as leave to
// update in place. Once the file opens the result is never empty: an empty file or an odd first
// line gives the default name.
QString installingPackage(const QString &programFolder)
{
    QFile file(programFolder + QLatin1Char('/') + kPackageFile);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Reads at most 256 bytes and keeps the first line, so "tolvane\nmore" gives "tolvane".
    const QString name = QString::fromLatin1(file.read(256)).section(QLatin1Char('\n'), 0, 0).trimmed();
    // Whatever is there, the folder is a package's; a name not a package's is not repeated.
    static const QRegularExpression packageName(QStringLiteral("^[a-z0-9][a-z0-9+.-]+$"));
    // The name goes into a file name and into the command shown to the administrator. The pattern
    // lets through no slash, blank or capital: "../x" falls back to "tolvane".
    return packageName.match(name).hasMatch() ? name : QStringLiteral("tolvane");
}

QString packageFileName(const QString &package, int versionCode)
{
    return QStringLiteral("%1_%2_amd64.deb").arg(package, versionText(versionCode));
}

CheckResult checkForUpdate(const UpdateSite &site, const QString &programFolder, int platformVersion,
                           int runningCode, const platform::http::Cancel *cancel)
{
    CheckResult result;
    const QString folder = downloadFolder(site, QStringLiteral("L"));
    // An earlier version of the check kept it here; it never is now.
    removeUpdateFile(programFolder + QLatin1Char('/') + datafiles::kUpdateFile);
    result.lines << QStringLiteral("Checking Version....");

    Downloads downloads(site, folder, downloadLimits().checkDeadline, cancel);
    // Returns a copy of the result as far as it got, so the lines gathered before the failure are
    // still there for the window.
    auto fail = [&](const RunEnd &end) {
        result.failed = true;
        result.end = end;
        return result;
    };

    const SignedFile version = downloads.fetchSigned(datafiles::kUpdateFile);
    if (!version.ok())
        return fail(downloads.endFor(version.outcome, datafiles::kUpdateFile));
    // The version is read from a database by path, so the verified bytes have to become a file
    // first. It goes into the run's temporary folder, not beside the programs.
    const QString updateFile = downloads.temporaryPath(datafiles::kUpdateFile);
    if (!writeWhole(updateFile, version.bytes))
        return fail({RunEnd::Kind::Unreachable, {}});
    const platform::http::TextReply minimum = downloads.fetchText(kMinimumPlatformFile);
    if (!minimum.ok())
        return fail(downloads.endFor(fetchedOf(minimum), kMinimumPlatformFile));
    QString unreadable;
    const std::optional<int> published = publishedVersionCode(updateFile, &unreadable);
    if (!published)
        return fail(
            refused(QStringLiteral("%1 cannot be read: it %2.").arg(datafiles::kUpdateFile, unreadable)));
    // A MinWin.dat that holds no plain number ends the check here, even when the published version
    // is not newer.
    const std::optional<int> needed = minimumPlatformVersion(minimum.text);
    if (!needed)
        return fail({RunEnd::Kind::Unreachable, {}});

    // An equal code counts as up to date. So does the 0 of an update file without a row, for any
    // running code from 0 up.
    if (*published <= runningCode) {
        result.lines << QStringLiteral("Application is up to date.  Version: ") + versionText(*published);
        return result;
    }
    result.lines << QStringLiteral("New version available.  Version: ") + versionText(*published);
    // Too old a platform is an answer, not a failure: failed stays false, and updateAllowed keeps
    // its false from the start.
    if (platformVersion < *needed) {
        result.lines << QString()
                     << QStringLiteral(
                            "You need a more up to date version of Windows to run the latest update of ") +
                            platform::ask::productName();
        return result;
    }
    const QString package = installingPackage(programFolder);
    // Set before the notes and the updater are fetched, so a failure further down returns with
    // this still true and failed set beside it. Whether an updater was written shows in
    // updaterDigest.
    result.updateAllowed = package.isEmpty();
    const platform::http::TextReply notes = downloads.fetchText(kNotesFile);
    if (!notes.ok())
        return fail(downloads.endFor(fetchedOf(notes), kNotesFile));
    result.lines << QString();
    // Only lines ended by a line feed are notes; what follows the last one is not shown.
    QStringList noteLines = notes.text.split(QLatin1Char('\n'));
    // split() gives at least one element even for empty text, so there is one to remove. "a\nb\n"
    // splits into "a", "b" and "" and shows both notes; "a\nb" shows only "a".
    noteLines.removeLast();
    result.lines << noteLines;
    if (!package.isEmpty()) {
        const QString file = packageFileName(package, *published);
        result.lines
            << QString()
            << QStringLiteral("This installation is the package %1: it is updated by installing the "
                              "new package, %2, from the office's update site:")
                   .arg(package, file)
            << fileUrl(folder, file).toString()
            << QStringLiteral("On each workstation the administrator runs: sudo apt install ./%1").arg(file);
        return result;
    }

    RunEnd end;
    const std::optional<Manifest> manifest =
        fetchManifest(downloads, productFolderName(QStringLiteral("L")), end);
    if (!manifest)
        return fail(end);
    // Version.dat and the manifest are signed separately, so both can carry good signatures and
    // still belong to different releases. A published 1164 beside a manifest for 1163 is refused
    // here, before the updater is fetched.
    if (manifest->version != *published)
        return fail(refused(QStringLiteral("The signed release is version %1, not the published %2.")
                                .arg(versionText(manifest->version), versionText(*published))));
    const std::optional<QByteArray> digest = manifest->digestOf(kUpdaterFileName);
    if (!digest)
        return fail(refused(QStringLiteral("%1 is not part of the signed release.").arg(kUpdaterFileName)));
    QString downloaded;
    const Fetched program = downloads.fetchChecked(kUpdaterFileName, *digest, &downloaded);
    if (program != Fetched::Verified)
        return fail(downloads.endFor(program, kUpdaterFileName));
    Staging staging;
    // The target is in the program folder, the source in the temporary one. When addFile fails,
    // commit is not called.
    if (!staging.addFile(programFolder + QLatin1Char('/') + kUpdaterFileName, downloaded) ||
        !staging.commit())
        return fail({RunEnd::Kind::Unreachable, {}});
    // Filled only after the commit, so a digest in the result means that this check put the
    // updater in place.
    result.updaterDigest = *digest;
    return result;
}

bool updaterVerified(const QString &programFolder, const QByteArray &digest)
{
    // Turns away the empty digest of a check that wrote no updater, so it is never compared with
    // whatever the hash of an unreadable file may be.
    if (digest.size() != platform::crypto::kSha256Bytes)
        return false;
    return platform::crypto::sha256File(programFolder + QLatin1Char('/') + kUpdaterFileName) == digest;
}

// Reads the record that updateProgramFiles leaves and checks its signature again. A missing,
// oversized, unsigned or foreign manifest gives none, and the caller then falls back on the
// running updater's own version.
std::optional<int> installedVersion(const UpdateSite &site, const QString &productCode,
                                    const QString &programFolder)
{
    const QString path = programFolder + QLatin1Char('/') + kManifestName;
    QFile file(path);
    QFile signature(path + kSignatureSuffix);
    if (!file.open(QIODevice::ReadOnly) || !signature.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than the limit is asked for, so an oversized file shows without being read
    // whole: with 1048576 allowed, 1048577 bytes mean too large. The signature is read the same
    // way, so an overlong one is not cut down to the right length.
    const QByteArray bytes = file.read(downloadLimits().smallFile + 1);
    if (bytes.size() > downloadLimits().smallFile ||
        !signedByMaker(site, bytes, signature.read(platform::crypto::kSignatureBytes + 1)))
        return std::nullopt;
    const std::optional<Manifest> manifest = readManifest(bytes);
    if (!manifest || manifest->product != productFolderName(productCode))
        return std::nullopt;
    return manifest->version;
}

RunEnd updateProgramFiles(const UpdateSite &site, const QString &productCode, const QString &programFolder,
                          const UpdateProgress &progress, const platform::http::Cancel *cancel)
{
    const QString package = installingPackage(programFolder);
    if (!package.isEmpty())
        return refused(QStringLiteral("This installation is the package %1: it is updated by installing the "
                                      "new package.")
                           .arg(package));
    Downloads downloads(site, downloadFolder(site, productCode), downloadLimits().updateDeadline, cancel);
    SignedFile manifestFile;
    RunEnd end;
    const std::optional<Manifest> manifest =
        fetchManifest(downloads, productFolderName(productCode), end, &manifestFile);
    if (!manifest)
        return end;
    const std::optional<int> installed = installedVersion(site, productCode, programFolder);
    // With a record an equal version is refused, without one it is let through: 1163 offered over
    // a recorded 1163 ends here, while the same offer to an updater 1163 with no record goes
    // ahead.
    if (installed && manifest->version <= *installed)
        return refused(QStringLiteral("The site offers version %1, which is not newer than the installed %2.")
                           .arg(versionText(manifest->version), versionText(*installed)));
    // Without a record of the installed release, this updater's own release is the oldest it installs.
    if (!installed && manifest->version < runningVersionCode())
        return refused(QStringLiteral("The site offers version %1, which is older than this updater's %2.")
                           .arg(versionText(manifest->version), runningVersion()));

    const SignedFile listFile = downloads.fetchSigned(kFileListName);
    if (!listFile.ok())
        return downloads.endFor(listFile.outcome, kFileListName);
    if (listFile.bytes.isEmpty())
        return {RunEnd::Kind::Unreachable, {}};
    // The list's own signature does not say which release it belongs to; its digest in the
    // manifest does. A list the manifest does not name fails too, because an empty optional
    // differs from every digest.
    if (manifest->digestOf(kFileListName) != platform::crypto::sha256(listFile.bytes))
        return downloads.endFor(Fetched::BadSignature, kFileListName);
    const FileList list = readFileList(listText(listFile.bytes));
    if (!list.ok)
        return {RunEnd::Kind::Unreachable, {}};

    Staging staging;
    int pair = 0;
    // Each pass only fetches and stages. Returning from inside the loop leaves the staging
    // uncommitted, whatever was added before.
    for (const ListedFile &listed : list.files) {
        if (progress)
            progress(++pair, list.lastLine);
        const std::optional<QString> target = targetPath(programFolder, listed.subFolder, listed.fileName);
        if (!target)
            return {RunEnd::Kind::Unreachable, {}};
        // The manifest is asked by file name alone; the subfolder plays no part in the digest.
        const std::optional<QByteArray> digest = manifest->digestOf(listed.fileName);
        if (!digest)
            return refused(QStringLiteral("%1 is not part of the signed release.").arg(listed.fileName));
        QString downloaded;
        const Fetched file = downloads.fetchChecked(listed.fileName, *digest, &downloaded);
        if (file != Fetched::Verified)
            return downloads.endFor(file, listed.fileName);
        if (!staging.addFile(*target, downloaded))
            return {RunEnd::Kind::Unreachable, {}};
    }
    // The manifest goes in with the files: it records which release is installed.
    const QString record = programFolder + QLatin1Char('/') + kManifestName;
    // The manifest is stored byte for byte as received, since its signature holds for exactly
    // those bytes. Both go into the same commit as the program files, so the record changes
    // together with them.
    if (!staging.add(record, manifestFile.bytes) ||
        !staging.add(record + kSignatureSuffix, manifestFile.signature) || !staging.commit())
        return {RunEnd::Kind::Unreachable, {}};
    return {};
}

} // namespace updater
