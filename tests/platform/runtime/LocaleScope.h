#pragma once

// Runs checks under more than one locale: number and date handling must give the same results
// whatever the workstation's regional settings say.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace testlocale {

// A German C locale ("," as the decimal point). When the system has none installed, one is compiled
// once into a cache folder under the temporary folder (moved into place whole, so parallel test
// processes never see half of one). Falls back to C.UTF-8 when even that is impossible.
inline std::string germanCLocale()
{
    static const char *const Name = "de_DE.UTF-8";
    if (std::setlocale(LC_ALL, Name))
        return Name;
    const QString cache = QDir::temp().filePath(QStringLiteral("tolvane-test-locales"));
    const QString target = cache + QStringLiteral("/de_DE.UTF-8");
    if (!QFileInfo::exists(target + QStringLiteral("/LC_NUMERIC"))) {
        QDir().mkpath(cache);
        QTemporaryDir work(cache + QStringLiteral("/build-XXXXXX"));
        const QString built = work.filePath(QStringLiteral("de_DE.UTF-8"));
        QProcess::execute(QStringLiteral("localedef"),
                          {QStringLiteral("-c"), QStringLiteral("-i"), QStringLiteral("de_DE"),
                           QStringLiteral("-f"), QStringLiteral("UTF-8"), built});
        if (QFileInfo::exists(built + QStringLiteral("/LC_NUMERIC")))
            QDir().rename(built, target); // another process may have won; its copy is as good
    }
    qputenv("LOCPATH", QFile::encodeName(cache));
    if (std::setlocale(LC_ALL, Name))
        return Name;
    return "C.UTF-8";
}

// Calls check() under the C locale and under German, for both Qt and the C library.
template <typename F> void underEachLocale(F &&check)
{
    const QLocale savedQt;
    {
        SCOPED_TRACE("locale C");
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(QLocale::c());
        check();
    }
    {
        const std::string name = germanCLocale();
        std::setlocale(LC_ALL, name.c_str());
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        SCOPED_TRACE("locale " + name + ", decimal point '" + std::localeconv()->decimal_point + "'");
        check();
    }
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(savedQt);
}

} // namespace testlocale
