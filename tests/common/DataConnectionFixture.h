// A test with the shared connection open on its fresh main data file, as the start-up leaves it.
#pragma once

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "support/TestFolders.h"

class DataConnectionFixture : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        common::DataPath = dataPlace();
        common::Open_Data_Connection();
    }

    void insertUser(const QString &name, bool active, const QVariant &stamp = QVariant(), int process = 0)
    {
        common::DataConnection.execute(
            QStringLiteral("INSERT INTO Users (UserName, Active, TimeStamp, Process) VALUES (?, ?, ?, ?)"),
            {name, active, stamp, process});
    }
};
