/*
 * Finds the names of this computer and of the user, asking the system on each call unless a
 * computer name has been set.
 */
#include "platform/os/Machine.h"

#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace platform::os {
namespace {

QString &overrideName()
{
    static QString name;
    return name;
}

} // namespace

QString computerName()
{
    if (!overrideName().isEmpty())
        return overrideName();
    const QString host = QSysInfo::machineHostName().trimmed();
    // Cuts the domain off: "desk4.office.lan" gives "desk4", and a name without a dot stays whole.
    return host.section(QLatin1Char('.'), 0, 0);
}

void setComputerName(const QString &name)
{
    overrideName() = name.trimmed();
}

bool sameComputer(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

QString userLoginName()
{
    // Goes by the effective user, and passes over an entry whose name is missing or empty.
    if (const passwd *pw = ::getpwuid(::geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    const QString user = qEnvironmentVariable("USER");
    if (!user.isEmpty())
        return user;
    return QString::number(::geteuid());
}

} // namespace platform::os
