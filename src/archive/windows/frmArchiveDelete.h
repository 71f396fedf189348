// The deletion of archived matters: the matters of a number range archived before a date go for good, with
// their lines, time lines and undertakings, and, when ticked, every archived client left without a matter.
// MANAGER's alone, however it is opened.
#pragma once

#include "platform/db/Connection.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"
#include "reportout/windows/ReportCriteria.h"

namespace archive {

class frmArchiveDelete : public platform::ui::Form
{
    Q_OBJECT
public:
    frmArchiveDelete();

    QLabel *Label1[2];
    QLineEdit *txtMatterRef[2];
    QAbstractButton *cmdMatterList[2];
    QLabel *Label2;
    QLineEdit *txtDate;
    QAbstractButton *cmdDate;
    QCheckBox *chkDelClients;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;

    platform::db::Connection &archiveConnection() { return m_archive; }

protected:
    bool Form_Load() override;
    void Form_Unload() override;

private:
    void cmdOk_Click();

    platform::db::Connection m_archive;
    reportout::ReportCriteria criteria;
};

} // namespace archive
