/*
 * Fetches release files from the update site and accepts them by signature or by digest. Small
 * files are held in memory and checked against a detached signature; program files go to a
 * temporary folder and are checked against a SHA-256 the caller supplies. Failures become a
 * Fetched value, which endFor() turns into the way the run ends.
 */
#include "updater/engine/SignedDownload.h"

#include "platform/crypto/Hash.h"
#include "platform/crypto/Signature.h"

#include <QFile>

namespace updater {

namespace http = platform::http;

namespace {

// One set for the whole process, which DownloadLimitsScope swaps and later restores.
DownloadLimits &currentLimits()
{
    static DownloadLimits limits;
    return limits;
}

} // namespace

DownloadLimits downloadLimits()
{
    return currentLimits();
}

DownloadLimitsScope::DownloadLimitsScope(const DownloadLimits &limits) : previous_(currentLimits())
{
    currentLimits() = limits;
}

DownloadLimitsScope::~DownloadLimitsScope()
{
    currentLimits() = previous_;
}

bool signedByMaker(const UpdateSite &site, const QByteArray &bytes, const QByteArray &signature)
{
    return platform::crypto::verifyDetached(bytes, signature, site.publicKey);
}

// The limits are copied now, so a DownloadLimitsScope opened later does not affect this object.
Downloads::Downloads(const UpdateSite &site_, const QString &folder_, std::chrono::milliseconds deadline_,
                     const http::Cancel *cancel_)
    : site(site_), folder(folder_), limits(downloadLimits()), deadline(deadline_), cancel(cancel_)
{
}

// Only the size differs between requests. Each gets the same deadline value, with nothing taken
// off for earlier ones.
http::Limits Downloads::limitsFor(qint64 maxBytes) const
{
    http::Limits l;
    l.maxBytes = maxBytes;
    l.idle = limits.idle;
    l.deadline = deadline;
    l.cancel = cancel;
    return l;
}

// None maps to Verified although nothing is verified here; the callers below use this only for
// replies that failed. Errors not named, such as EmptyBody, count as not fetched.
Fetched fetchedOf(const http::Reply &reply)
{
    switch (reply.error) {
    case http::HttpError::None:
        return Fetched::Verified;
    case http::HttpError::TooLarge:
        return Fetched::TooLarge;
    case http::HttpError::Deadline:
        return Fetched::TooSlow;
    case http::HttpError::Cancelled:
        return Fetched::Cancelled;
    default:
        return Fetched::NotFetched;
    }
}

SignedFile Downloads::fetchSigned(const QString &fileName)
{
    SignedFile file;
    const http::Reply body = http::getBytes(fileUrl(folder, fileName), limitsFor(limits.smallFile));
    if (!body.ok()) {
        file.outcome = fetchedOf(body);
        return file;
    }
    // The limit is the exact size of a signature, so a longer one ends as TooLarge and is taken as
    // unsigned below.
    const http::Reply sig = http::getBytes(fileUrl(folder, fileName + kSignatureSuffix),
                                           limitsFor(platform::crypto::kSignatureBytes));
    if (!sig.ok()) {
        // A file published without its signature, or with one of the wrong size, is unsigned.
        const bool unsigned_ = sig.error == http::HttpError::TooLarge ||
                               sig.error == http::HttpError::EmptyBody || sig.status == 404 ||
                               sig.status == 410;
        // Other failures, such as a deadline or a cancel, say nothing about the signature and keep
        // their own outcome.
        file.outcome = unsigned_ ? Fetched::BadSignature : fetchedOf(sig);
        return file;
    }
    // The bytes are filled in even when the signature is wrong, so callers must look at the
    // outcome before using them.
    file.bytes = body.body;
    file.signature = sig.body;
    file.outcome =
        signedByMaker(site, file.bytes, file.signature) ? Fetched::Verified : Fetched::BadSignature;
    return file;
}

// Does no signature check, unlike fetchSigned().
http::TextReply Downloads::fetchText(const QString &fileName)
{
    return http::getText(fileUrl(folder, fileName), limitsFor(limits.smallFile));
}

// Sets path only on Verified; on a failed download or a wrong digest the partial file is removed.
// The count rises on failures too, so a number is not used twice.
Fetched Downloads::fetchChecked(const QString &fileName, const QByteArray &digest, QString *path)
{
    if (!temporary.isValid())
        return Fetched::NotFetched;
    // Numbered, not named: a listed name is outside text.
    const QString where = temporaryPath(QStringLiteral("file-%1").arg(++fileCount));
    QFile sink(where);
    if (!sink.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Fetched::NotFetched;
    const http::Reply reply = http::download(fileUrl(folder, fileName), sink, limitsFor(limits.programFile));
    // Closed before hashing, so that everything buffered is in the file sha256File reads.
    sink.close();
    if (!reply.ok()) {
        QFile::remove(where);
        return fetchedOf(reply);
    }
    const std::optional<QByteArray> actual = platform::crypto::sha256File(where);
    // A file that cannot be hashed is refused like one that differs.
    if (!actual || *actual != digest) {
        QFile::remove(where);
        return Fetched::BadSignature;
    }
    *path = where;
    return Fetched::Verified;
}

QString Downloads::temporaryPath(const QString &name) const
{
    return temporary.filePath(name);
}

// Verified leaves the RunEnd at its defaults. Only refusals carry a reason, and each names the
// file.
RunEnd Downloads::endFor(Fetched outcome, const QString &fileName) const
{
    RunEnd end;
    switch (outcome) {
    case Fetched::Verified:
        break;
    case Fetched::NotFetched:
        end.kind = RunEnd::Kind::Unreachable;
        break;
    case Fetched::BadSignature:
        end.kind = RunEnd::Kind::Refused;
        end.reason = QStringLiteral("%1 is not the file the maker signed for this release.").arg(fileName);
        break;
    case Fetched::TooLarge:
        end.kind = RunEnd::Kind::Refused;
        end.reason = QStringLiteral("%1 is larger than a file of its kind may be.").arg(fileName);
        break;
    case Fetched::TooSlow:
        end.kind = RunEnd::Kind::Refused;
        end.reason =
            QStringLiteral("The download did not finish within the time allowed (at %1).").arg(fileName);
        break;
    case Fetched::Cancelled:
        end.kind = RunEnd::Kind::Cancelled;
        break;
    }
    return end;
}

} // namespace updater
