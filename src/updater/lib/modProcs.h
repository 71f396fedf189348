#pragma once

#include <QString>

namespace updater {

// Whether a process of that name runs on this machine; a process list that cannot be read counts as
// running, so nothing is replaced under a program that may be running.
bool Is_Program_Running(const QString &processName);

} // namespace updater
