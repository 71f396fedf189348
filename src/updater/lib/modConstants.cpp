/*
 * Defines the state the updater's code shares; both strings stay empty until a product is chosen.
 */
#include "updater/lib/modConstants.h"

namespace updater {

QString ProductName;
QString ProductCode;
bool UpdateDone = false;

void resetConstants()
{
    ProductName.clear();
    ProductCode.clear();
    UpdateDone = false;
}

} // namespace updater
