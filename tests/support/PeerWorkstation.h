// Another workstation's program on the practice for as long as the object lives: a connection of its own,
// registered as a program is at its start under its computer and, once logged in, its user; with LoggedIn
// the user's row is marked active on that computer too, as a login leaves it, so that the user is logged
// in for every check of this process, on either engine. Unregistered, it is a reader of another make, or
// the other workstation whose reads and writes the test drives through conn().
#pragma once

#include "platform/db/AttachedComputers.h"
#include "platform/db/Connection.h"
#include "platform/os/Clock.h"

#include <QElapsedTimer>
#include <QString>
#include <exception>

namespace testsupport {

class PeerWorkstation
{
public:
    enum UserRow { RowAsItIs, LoggedIn };

    explicit PeerWorkstation(const QString &mainFile) : mainFile_(mainFile) { conn_.open(mainFile); }
    // An empty computer is this machine's name, as a program of ours registers; an empty user is a
    // program at its login window.
    PeerWorkstation(const QString &mainFile, const QString &computer, const QString &user = QString(),
                    UserRow row = RowAsItIs)
        : mainFile_(mainFile), user_(user), computer_(computer), registered_(true)
    {
        conn_.open(mainFile);
        conn_.registerAttached(computer, user);
        if (row == LoggedIn)
            conn_.execute(QStringLiteral("UPDATE Users SET Active = 1, ComputerName = ? WHERE UserName = ?"),
                          {computer, user});
    }
    ~PeerWorkstation() { leave(); }
    PeerWorkstation(const PeerWorkstation &) = delete;
    PeerWorkstation &operator=(const PeerWorkstation &) = delete;

    platform::db::Connection &conn() { return conn_; }

    // Gone, its rows left as they were: once the server has ended the session too (soon after the
    // close, not at once), so that no later check still finds it.
    void leave()
    {
        if (!conn_.isOpen())
            return;
        conn_.close();
        if (!registered_ || computer_.isEmpty())
            return;
        QElapsedTimer waited;
        waited.start();
        while (stillListed() && waited.elapsed() < 30000)
            platform::os::Wait_Seconds(0.05f);
    }

private:
    bool stillListed() const
    {
        try {
            for (const platform::db::AttachedProgram &p : platform::db::attachedPrograms(mainFile_))
                if (p.user == user_ && p.computer == computer_)
                    return true;
        } catch (const std::exception &) {
            // The practice has gone with it.
        }
        return false;
    }

    QString mainFile_;
    QString user_;
    QString computer_;
    bool registered_ = false;
    platform::db::Connection conn_;
};

} // namespace testsupport
