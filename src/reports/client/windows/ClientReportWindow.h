// What the client report windows share beyond every report window's run: the criteria window with the
// clients' pick lists behind the reference kinds.
#pragma once

#include "reportout/windows/CriteriaWindow.h"

#include <QDate>
#include <QVariant>

namespace clientreports {

// The clients' pickers: the client list in reference order, the matter list.
reportout::ReferencePickers clientPickers();

// The depth of headed paper's header, in centimetres: a text that is no number becomes "0.0", a number
// outside 0 to 9 is refused, any other is written "0.0".
bool Check_Header_Depth(QLineEdit *box);

// A date as a listing reads it, the stored yyyy-mm-dd form; a null or other value reads as no date.
QDate storedDateOf(const QVariant &v);

// The criteria line under the heading, bold, then a blank line.
void printCriteria(reportout::RepPrint &rep, const QString &text);

class ClientReportWindow : public reportout::CriteriaWindow
{
protected:
    ClientReportWindow();
    // A report offered to every user of the chooser: the right to all client reports or to the records'.
    void offerToEveryUser();
};

} // namespace clientreports
