// What the client report windows share beyond every report window's run: the criteria window with the
// clients' pick lists behind the reference kinds.
#pragma once

#include "reportout/windows/CriteriaWindow.h"

namespace clientreports {

// The clients' pickers: the client list in reference order, the matter list.
reportout::ReferencePickers clientPickers();

// The depth of headed paper's header, in centimetres: a text that is no number becomes "0.0", a number
// outside 0 to 9 is refused, any other is written "0.0".
bool Check_Header_Depth(QLineEdit *box);

class ClientReportWindow : public reportout::CriteriaWindow
{
protected:
    ClientReportWindow();
};

} // namespace clientreports
