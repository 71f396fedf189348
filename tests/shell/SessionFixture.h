// A test of the login and messages windows: the shared connection open on the fresh data file, cheap
// password hashes, and users made as the user records would make them.
#pragma once

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/crypto/Password.h"
#include "support/TestFolders.h"

class SessionFixture : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        platform::crypto::setPasswordLimits(platform::crypto::minimumPasswordLimits());
        common::DataPath = dataPlace();
        common::Open_Data_Connection();
    }

    // A user with a hashed password, inactive, no rights.
    void addUser(const QString &name, const QString &password = QString(), int process = 0)
    {
        common::DataConnection.execute(
            QStringLiteral("INSERT INTO Users (UserName, Password, Active, Process) VALUES (?, ?, 0, ?)"),
            {name, platform::crypto::hashPassword(password), process});
    }
    QVariant userValue(const QString &name, const QString &column)
    {
        return common::DataConnection.scalar(
            QStringLiteral("SELECT %1 FROM Users WHERE UserName = ?").arg(column), {name});
    }
    void setUser(const QString &name, const QString &column, const QVariant &value)
    {
        common::DataConnection.execute(
            QStringLiteral("UPDATE Users SET %1 = ? WHERE UserName = ?").arg(column), {value, name});
    }
};
