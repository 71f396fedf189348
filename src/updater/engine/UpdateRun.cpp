#include "updater/engine/UpdateRun.h"

#include "datafiles/FileNames.h"
#include "platform/ask/Ask.h"
#include "platform/http/Http.h"
#include "updater/engine/FileList.h"
#include "updater/engine/ProgramFiles.h"
#include "updater/engine/SignedDownload.h"
#include "updater/engine/VersionCheck.h"

#include <QFile>
#include <QStringDecoder>

namespace updater {

namespace {

void removeUpdateFile(const QString &path)
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(path + suffix);
}

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString listText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace

CheckResult checkForUpdate(const UpdateSite &site, const QString &programFolder, int platformVersion,
                           int runningCode)
{
    namespace http = platform::http;
    CheckResult result;
    const QString folder = downloadFolder(site, QStringLiteral("L"));
    const QString updateFile = programFolder + QLatin1Char('/') + datafiles::kUpdateFile;
    removeUpdateFile(updateFile);
    result.lines << QStringLiteral("Checking Version....");

    auto fail = [&] {
        result.failed = true;
        removeUpdateFile(updateFile);
        return result;
    };

    const http::Reply version = http::getBytes(fileUrl(folder, datafiles::kUpdateFile));
    if (!version.ok() || !writeWhole(updateFile, version.body))
        return fail();
    const http::TextReply minimum = http::getText(fileUrl(folder, kMinimumPlatformFile));
    if (!minimum.ok() || !QFile::exists(updateFile))
        return fail();
    const std::optional<int> published = publishedVersionCode(updateFile);
    const std::optional<int> needed = minimumPlatformVersion(minimum.text);
    if (!published || !needed)
        return fail();

    if (*published <= runningCode) {
        result.lines << QStringLiteral("Application is up to date.  Version: ") + versionText(*published);
    } else {
        result.lines << QStringLiteral("New version available.  Version: ") + versionText(*published);
        if (platformVersion < *needed) {
            result.lines
                << QString()
                << QStringLiteral(
                       "You need a more up to date version of Windows to run the latest update of ") +
                       platform::ask::productName();
        } else {
            result.updateAllowed = true;
            const http::TextReply notes = http::getText(fileUrl(folder, kNotesFile));
            if (!notes.ok())
                return fail();
            result.lines << QString();
            // Only lines ended by a line feed are notes; what follows the last one is not shown.
            QStringList noteLines = notes.text.split(QLatin1Char('\n'));
            noteLines.removeLast();
            result.lines << noteLines;

            const SignedFile program = fetchSigned(site, folder, kUpdaterFileName);
            if (!program.ok())
                return fail();
            const QString target = programFolder + QLatin1Char('/') + kUpdaterFileName;
            Staging staging;
            if (!staging.add(target, program.bytes) ||
                !staging.add(target + kSignatureSuffix, program.signature) || !staging.commit())
                return fail();
        }
    }
    removeUpdateFile(updateFile);
    return result;
}

bool updaterVerified(const UpdateSite &site, const QString &programFolder)
{
    const QString path = programFolder + QLatin1Char('/') + kUpdaterFileName;
    QFile program(path);
    QFile signature(path + kSignatureSuffix);
    if (!program.open(QIODevice::ReadOnly) || !signature.open(QIODevice::ReadOnly))
        return false;
    return signedByMaker(site, program.readAll(), signature.readAll());
}

bool updateProgramFiles(const UpdateSite &site, const QString &productCode, const QString &programFolder,
                        const UpdateProgress &progress)
{
    const QString folder = downloadFolder(site, productCode);
    const SignedFile listFile = fetchSigned(site, folder, kFileListName);
    if (!listFile.ok() || listFile.bytes.isEmpty())
        return false;
    const FileList list = readFileList(listText(listFile.bytes));
    if (!list.ok)
        return false;

    Staging staging;
    int pair = 0;
    for (const ListedFile &listed : list.files) {
        if (progress)
            progress(++pair, list.lastLine);
        const std::optional<QString> target = targetPath(programFolder, listed.subFolder, listed.fileName);
        if (!target)
            return false;
        const SignedFile file = fetchSigned(site, folder, listed.fileName);
        if (!file.ok() || !staging.add(*target, file.bytes))
            return false;
    }
    return staging.commit();
}

} // namespace updater
