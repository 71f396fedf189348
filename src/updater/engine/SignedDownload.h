// Downloads from the site as the check and the updater make them: each file within a size of its kind,
// all of one run within one deadline, stopped by the window's Cancel, and large files streamed into a
// temporary folder outside the program folder. A small file comes with its detached signature
// "<name>.sig"; a program file is checked against the digest of the signed release manifest.
#pragma once

#include "platform/http/Http.h"
#include "updater/engine/UpdateSite.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QTemporaryDir>

#include <chrono>

namespace updater {

enum class Fetched {
    Verified,     // the bytes are the maker's
    NotFetched,   // the file or its signature could not be fetched
    BadSignature, // fetched, but not signed by the installation's key (or not the file the manifest lists)
    TooLarge,     // larger than a file of its kind may be
    TooSlow,      // the run's deadline passed
    Cancelled     // the user stopped it
};

struct SignedFile
{
    Fetched outcome = Fetched::NotFetched;
    QByteArray bytes;     // the file as received (also when it failed its check, for nothing but tests)
    QByteArray signature; // as received
    bool ok() const { return outcome == Fetched::Verified; }
};

inline const QString kSignatureSuffix = QStringLiteral(".sig");

struct DownloadLimits
{
    qint64 smallFile = 1 << 20;            // Version.dat, MinWin.dat, Additions.txt, DFiles.txt, the manifest
    qint64 programFile = 512LL << 20;      // the updater and every listed program file
    std::chrono::milliseconds idle{30000}; // the longest wait for the next data
    std::chrono::milliseconds checkDeadline{120000};   // every download of one check
    std::chrono::milliseconds updateDeadline{1800000}; // every download of one update attempt
};
DownloadLimits downloadLimits();
// Tests make them small while the scope lives; the limits it replaced come back when it ends.
class DownloadLimitsScope
{
public:
    explicit DownloadLimitsScope(const DownloadLimits &limits);
    ~DownloadLimitsScope();
    DownloadLimitsScope(const DownloadLimitsScope &) = delete;
    DownloadLimitsScope &operator=(const DownloadLimitsScope &) = delete;

private:
    DownloadLimits previous_;
};

// How a check or an update attempt ended, for the window to tell.
struct RunEnd
{
    enum class Kind { Done, Unreachable, Refused, Cancelled };
    Kind kind = Kind::Done;
    QString reason; // for Refused: one sentence on what was refused and why
    bool done() const { return kind == Kind::Done; }
    explicit operator bool() const { return done(); }
};

// The downloads of one run from one download folder.
class Downloads
{
public:
    Downloads(const UpdateSite &site, const QString &folder, std::chrono::milliseconds deadline,
              const platform::http::Cancel *cancel);

    // A small file and its signature, in memory.
    SignedFile fetchSigned(const QString &fileName);
    // A small file without a signature, as text.
    platform::http::TextReply fetchText(const QString &fileName);
    // A program file streamed into the temporary folder and checked against `digest` (SHA-256); its path
    // there once it is the file the digest names.
    Fetched fetchChecked(const QString &fileName, const QByteArray &digest, QString *path);
    // A path in the temporary folder for a file of the run's own.
    QString temporaryPath(const QString &name) const;

    // The end a failed fetch of `fileName` gives the run.
    RunEnd endFor(Fetched outcome, const QString &fileName) const;

private:
    platform::http::Limits limitsFor(qint64 maxBytes) const;

    UpdateSite site;
    QString folder;
    DownloadLimits limits;
    QDeadlineTimer deadline;
    const platform::http::Cancel *cancel;
    QTemporaryDir temporary;
    int fileCount = 0;
};

// What a failed download's reply means for the run.
Fetched fetchedOf(const platform::http::Reply &reply);

// Whether `bytes` carry the signature `signature` under the site's key.
bool signedByMaker(const UpdateSite &site, const QByteArray &bytes, const QByteArray &signature);

} // namespace updater
