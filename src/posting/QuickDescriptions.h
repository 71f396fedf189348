// The descriptions each entry window remembers (QuickDes): ten slots per four-letter code, slot 1 the
// oldest. The pick list frmQuickList offers them again.
#pragma once

#include <QString>

namespace platform::db {
class Connection;
}

namespace posting {

// Files `description` under `code`, as it stands (blanks and case count): nothing when it is blank or
// already remembered; else the first free slot; else, when all ten are taken, slot 1 gives way and the
// others move up, the new one becoming slot 10. A code with no rows gets its ten. Filing is a convenience
// and reports nothing: a write conflict is tried twice more, then given up, like any other failure; only an
// unusable data file ends the program, as everywhere. Works on DataConnection.
void Quick_Description(const QString &code, const QString &description);
void Quick_Description(platform::db::Connection &conn, const QString &code, const QString &description);

} // namespace posting
