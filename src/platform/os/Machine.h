// This workstation: its name and the user running the program.
#pragma once

#include <QString>

namespace platform::os {

// The short host name (up to the first "."), trimmed; the override when one is set.
QString computerName();
void setComputerName(const QString &name); // empty returns to the real host name

// Computer names compare without regard to case or surrounding blanks.
bool sameComputer(const QString &a, const QString &b);

// Login name of the user running the program (from the password database, else $USER, else the uid).
QString userLoginName();

} // namespace platform::os
