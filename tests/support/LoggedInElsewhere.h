// Another workstation's program logged in on the practice for as long as the object lives: a connection of
// its own registered under the user on its computer, and the user's row marked active, as a login leaves
// them. Its user is then logged in for every check of this process, on either engine.
#pragma once

#include "platform/db/AttachedComputers.h"
#include "platform/db/Connection.h"
#include "platform/os/Clock.h"

#include <QElapsedTimer>
#include <QString>

namespace testsupport {

class LoggedInElsewhere
{
public:
    LoggedInElsewhere(const QString &mainFile, const QString &user, const QString &computer)
        : mainFile_(mainFile), user_(user), computer_(computer)
    {
        conn_.open(mainFile);
        conn_.registerAttached(computer, user);
        if (!user.isEmpty())
            conn_.execute(QStringLiteral("UPDATE Users SET Active = 1, ComputerName = ? WHERE UserName = ?"),
                          {computer, user});
    }
    ~LoggedInElsewhere() { leave(); }
    LoggedInElsewhere(const LoggedInElsewhere &) = delete;
    LoggedInElsewhere &operator=(const LoggedInElsewhere &) = delete;

    // Gone, its row left as it was: once the server has ended the session too (soon after the close, not
    // at once), so that no later check still finds it.
    void leave()
    {
        if (!conn_.isOpen())
            return;
        conn_.close();
        QElapsedTimer waited;
        waited.start();
        while (stillListed() && waited.elapsed() < 30000)
            platform::os::Wait_Seconds(0.05f);
    }

private:
    bool stillListed() const
    {
        for (const platform::db::AttachedProgram &p : platform::db::attachedPrograms(mainFile_))
            if (p.user == user_ && p.computer == computer_)
                return true;
        return false;
    }

    QString mainFile_;
    QString user_;
    QString computer_;
    platform::db::Connection conn_;
};

} // namespace testsupport
