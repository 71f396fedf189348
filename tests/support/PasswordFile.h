// The password file libpq reads, for one test: PGPASSFILE names a file of these lines while this lives, and
// is as it was after.
#pragma once

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

class PasswordFile
{
public:
    explicit PasswordFile(const QStringList &lines)
        : old_(qgetenv("PGPASSFILE")), had_(qEnvironmentVariableIsSet("PGPASSFILE"))
    {
        const QString path = dir_.filePath(QStringLiteral("pgpass"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        for (const QString &line : lines)
            f.write(line.toUtf8() + '\n');
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        qputenv("PGPASSFILE", path.toUtf8());
    }
    ~PasswordFile()
    {
        if (had_)
            qputenv("PGPASSFILE", old_);
        else
            qunsetenv("PGPASSFILE");
    }
    PasswordFile(const PasswordFile &) = delete;
    PasswordFile &operator=(const PasswordFile &) = delete;

private:
    QTemporaryDir dir_;
    QByteArray old_;
    bool had_;
};

} // namespace testsupport
