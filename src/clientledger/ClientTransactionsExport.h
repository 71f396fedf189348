// The export of client-ledger lines to the fixed-width text file ClientTransactions.txt in the data folder,
// with the ranges chosen in ExportParam.txt beside it. No window here: the export window calls these.
#pragma once

#include "platform/runtime/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform::db {
class Connection;
}

namespace clientledger {

inline const QString ExportFileName = QStringLiteral("ClientTransactions.txt");
inline const QString ExportParamFileName = QStringLiteral("ExportParam.txt");

// One ledger line as the export reads it.
struct ExportedLine
{
    QString matter;
    QDate date;
    QString reference;
    QString details;
    QString type;
    QString side;
    platform::runtime::Currency net;
};

// The 90 columns of a line (without its CR LF): each field written from its own column over as many columns
// as its value has, replacing what stands there and never past column 90.
QString Export_Line(const ExportedLine &line);

// The four boxes as they stand: first and last matter, first and last date.
struct ExportRange
{
    QString matterFrom;
    QString matterTo;
    QString dateFrom;
    QString dateTo;
};

// Writes ClientTransactions.txt (Windows-1252, CR LF; rows read one at a time, none held) and then
// ExportParam.txt into `folder` (made when missing). Throws FileError when a file cannot be replaced or
// written, DbError when the selection fails; the number of lines written otherwise.
int Write_Client_Transactions(const QString &folder, const ExportRange &range,
                              platform::db::Connection &conn);

// The folder of the two files for the data setting: the data folder itself; with the data on a server,
// which has no folder, the output root of the CSV and PDF files.
QString Export_Folder(const QString &dataPlace);

// The four lines of ExportParam.txt in `folder`, missing lines empty; none at all when there is no file.
std::optional<QStringList> Read_Export_Params(const QString &folder);

} // namespace clientledger
