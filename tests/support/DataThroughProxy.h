// The program's data connection reopened through a CutProxy for as long as this lives, and reopened
// directly again after: the data setting as it was, whatever the test left the connection in.
#pragma once

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "support/CutProxy.h"

#include <QString>

namespace testsupport {

class DataThroughProxy
{
public:
    explicit DataThroughProxy(const CutProxy &proxy) : direct_(common::DataPath)
    {
        common::DataConnection.close();
        common::DataPath = proxy.through(direct_);
        common::Open_Data_Connection();
    }
    ~DataThroughProxy()
    {
        common::DataPath = direct_;
        common::DataConnection.close();
        common::Open_Data_Connection();
    }
    DataThroughProxy(const DataThroughProxy &) = delete;
    DataThroughProxy &operator=(const DataThroughProxy &) = delete;

private:
    QString direct_;
};

} // namespace testsupport
