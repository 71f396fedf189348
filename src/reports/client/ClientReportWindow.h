// What the client report windows share beyond every report window's run: the criteria window with the
// clients' pick lists behind the reference kinds.
#pragma once

#include "reportout/windows/CriteriaWindow.h"

namespace clientreports {

// The clients' pickers: the client list in reference order, the matter list.
reportout::ReferencePickers clientPickers();

class ClientReportWindow : public reportout::CriteriaWindow
{
protected:
    ClientReportWindow();
};

} // namespace clientreports
