/*
 * Defines the shared state object and its reset.
 */
#include "common/Globals.h"

#include "common/DataConnection.h"

namespace common {

Globals globals;

void resetGlobals()
{
    globals.DataConnection.close();
    // Assigned in place, so the references to its members stay valid.
    globals = Globals();
}

} // namespace common
