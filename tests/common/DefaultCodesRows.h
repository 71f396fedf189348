// What loading the default codes leaves, read back, for the routine's tests and its window's.
#pragma once

#include "common/DataConnection.h"

#include <QString>
#include <QVariantList>

namespace defaultcodestest {

// A nominal account's description, type and bank flag; empty when there is no such account.
inline QVariantList nominal(const QString &code)
{
    auto rs = common::DataConnection.query(
        QStringLiteral("SELECT Description, TransType, BankAccount FROM Nominal WHERE Code = ?"), {code});
    if (rs.eof())
        return {};
    return {rs.text(QStringLiteral("Description")), rs.text(QStringLiteral("TransType")),
            rs.yesNo(QStringLiteral("BankAccount"))};
}

inline QString matterType(const QString &code)
{
    return common::DataConnection
        .scalar(QStringLiteral("SELECT Description FROM MatterTypes WHERE Code = ?"), {code})
        .toString();
}

} // namespace defaultcodestest
