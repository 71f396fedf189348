/*
 * Gives the client report windows their pick lists: each picker opens a list for the edit box it
 * is handed, and the window's constructor passes the pair to the criteria window it is built on.
 */
#include "reports/client/ClientReportWindow.h"

#include "clients/frmClientList.h"
#include "clients/frmMatterList.h"

#include "platform/ui/Validation.h"
#include "widgets/Controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace clientreports {

reportout::ReferencePickers clientPickers()
{
    return {[](QLineEdit *box) { clients::frmClientList::open(box, box, 1); },
            [](QLineEdit *box) { clients::frmMatterList::open(box); }};
}

ClientReportWindow::ClientReportWindow() : CriteriaWindow(clientPickers()) {}

} // namespace clientreports
