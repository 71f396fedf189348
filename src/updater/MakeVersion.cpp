// Writes the Version.dat of a release for the office's update site: tolvane-makeversion OUT.dat [VERSION],
// the version this build is unless another ("1.0.1") is given. Check for Updates compares the version it
// publishes with the running one.
#include "datafiles/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/OutsideFile.h"
#include "updater/engine/VersionCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QStringList parts = args.value(2, updater::runningVersion()).split(QLatin1Char('.'));
    bool ok = parts.size() == 3;
    for (const QString &part : parts) {
        bool numeric = false;
        ok = ok && part.toInt(&numeric) >= 0 && numeric && part.size() <= 3;
    }
    if (args.size() < 2 || args.size() > 3 || !ok) {
        std::fprintf(stderr, "usage: tolvane-makeversion OUT.dat [major.minor.revision]\n");
        return 2;
    }
    const QString version = parts.join(QLatin1Char('.'));
    const int code = updater::versionCode(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
    const QString out = args.at(1);
    // Made in a folder of its own: a data file's folder gets the program's lock and journal files beside it.
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("Version.dat"));
    try {
        datafiles::createEmptyDataFile(path, datafiles::FileKind::Update);
        platform::db::Connection conn;
        conn.open(path);
        conn.execute(QStringLiteral("INSERT INTO MainParam (CliParameter) VALUES (?)"),
                     {QVariant(code + updater::kVersionOffset)});
        conn.close();
        // One file on the site: no journal beside it.
        platform::db::leaveAsOneFile(path);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "tolvane-makeversion: %s\n", e.what());
        return 1;
    }
    QFile::remove(out);
    // For the web server to read, as every other file of the release.
    if (!QFile::copy(path, out) || !QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner |
                                                                   QFile::ReadGroup | QFile::ReadOther)) {
        std::fprintf(stderr, "tolvane-makeversion: %s cannot be written\n", qPrintable(out));
        return 1;
    }
    std::printf("%s: version %s\n", qPrintable(out), qPrintable(version));
    return 0;
}
