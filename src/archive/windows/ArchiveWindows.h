// What the archive windows share: the check of the Archive right each makes itself, the opening of the
// window's own archive connection, the look-ups of archived references on it, and the pickers of the
// report windows' reference boxes, run on that connection.
#pragma once

#include "platform/db/Connection.h"
#include "reportout/windows/ReportCriteria.h"

#include <QString>

namespace archive {

// False, after saying so, when the user does not hold the Archive right.
bool archiveAllowed();

// Opens the window's own archive connection; false, after saying why, when the file cannot be opened.
bool openArchive(platform::db::Connection &archive);

bool isArchivedClient(platform::db::Connection &archive, const QString &reference);
bool isArchivedMatter(platform::db::Connection &archive, const QString &number);

// The criteria boxes' pickers and look-ups over the archive: the archived client and matter lists.
reportout::ReferencePickers archivePickers(platform::db::Connection &archive);

// First name, last name, ", " and the first address line, trimmed; `name` alone without the address.
QString archivedClientLine(platform::db::Connection &archive, const QString &reference);

} // namespace archive
