/*
 * Keeps one process-wide set of settings, handed out as a copy and replaced as a whole.
 */
#include "platform/db/OpenSettings.h"

namespace platform::db {

namespace {

OpenSettings &settingsRef()
{
    static OpenSettings settings;
    return settings;
}

} // namespace

OpenSettings openSettings()
{
    return settingsRef();
}

void setOpenSettings(const OpenSettings &settings)
{
    settingsRef() = settings;
}

} // namespace platform::db
