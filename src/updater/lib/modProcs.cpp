/*
 * Passes the process check straight to the engine, adding no logic.
 */
#include "updater/lib/modProcs.h"

#include "updater/engine/ProgramFiles.h"

namespace updater {

bool Is_Program_Running(const QString &processName)
{
    return isProgramRunning(processName);
}

} // namespace updater
