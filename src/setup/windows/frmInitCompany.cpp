/*
 * Shows the practice details form cut down for the first run and saves what is entered. The
 * constructor arranges controls it gets from PracticeDetailsForm, and Form_Load() makes sure there
 * is a CompanyDetails row before the details are opened. Both loading and saving first ask whether
 * this set-up step is still due. A save reaches keepPracticeDetails() only after the database has
 * committed it.
 */
#include "setup/windows/frmInitCompany.h"

#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "datafiles/InitialData.h"
#include "platform/db/TransactionGuard.h"
#include "platform/os/Clock.h"
#include "platform/ui/Validation.h"
#include "settings/SettingsRecords.h"
#include "setup/SetupRecords.h"
#include "widgets/Layout.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace setup {

namespace ui = platform::ui;
using common::DataConnection;

frmInitCompany::frmInitCompany()
    : PracticeDetailsForm({QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                           QStringLiteral("April"), QStringLiteral("May"), QStringLiteral("June"),
                           QStringLiteral("July"), QStringLiteral("August"), QStringLiteral("September"),
                           QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")})
{
    vatBasisGrid(1);
    {
        auto *grid = new QGridLayout(Frame2);
        grid->addWidget(chkChequePrint, 0, 0, 1, 3);
        grid->addWidget(captionFor(QStringLiteral("One time unit ="), txtTimeUnit, Frame2), 1, 0);
        grid->addWidget(txtTimeUnit, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("minutes"), Frame2), 1, 2);
    }
    {
        auto *grid = new QGridLayout(Frame5);
        grid->addWidget(new QLabel(QStringLiteral("Current Period"), Frame5), 0, 0);
        grid->addWidget(labPeriod, 0, 1);
        grid->addWidget(captionFor(QStringLiteral("Month"), cboMonth, Frame5), 1, 0);
        grid->addWidget(cboMonth, 1, 1);
    }
    {
        auto *grid = new QGridLayout(settingsTab());
        grid->addWidget(Frame3, 0, 0);
        grid->addWidget(Frame2, 0, 1);
        grid->addWidget(frame4, 1, 0);
        grid->addWidget(Frame5, 1, 1);
        grid->setRowStretch(2, 1);
    }
    // One handler hears of focus for all the controls the validation model reports, and picks out
    // the two it cares about.
    on(validation(), &ui::ValidationModel::gotFocus, &frmInitCompany::control_GotFocus);
    on(cmdSave, &QPushButton::clicked, &frmInitCompany::cmdSave_Click);
}

bool frmInitCompany::Form_Load()
{
    // Asked before anything is read or written, so a refused window leaves the database untouched.
    if (common::Refuse_Unless_Setup_Due(datafiles::kSetupPracticeDetails))
        return false;
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // An existing row is left alone and a new one is added only to an empty table. If that does
    // not commit, the window does not open.
    if (DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM CompanyDetails")).toInt() == 0) {
        if (addPracticeRowIfNone(DataConnection, platform::os::now()) != platform::db::UnitOutcome::Committed)
            return false;
    }
    // A new practice is in its first period: say so, as the practice preferences do, not an empty box.
    const platform::db::Recordset system = Load_Practice_Details();
    // With no record to read, the label keeps what it had.
    if (!system.eof())
        labPeriod->setText(QString::number(system.integer(QStringLiteral("CurrentPeriod"))));
    openOnDetails();
    return true;
}

void frmInitCompany::control_GotFocus(QWidget *control)
{
    // The comparison is what makes the cast valid: only these two edit boxes get past it. A
    // control of another type must not be added to the condition.
    if (control == txtS239Limit || control == txtTimeUnit)
        static_cast<QLineEdit *>(control)->selectAll();
}

void frmInitCompany::cmdSave_Click()
{
    // Asked again, since the step may have been completed elsewhere while this window stood open.
    if (common::Refuse_Unless_Setup_Due(datafiles::kSetupPracticeDetails))
        return;
    saveThenClose([this] { return Save_Practice_Details(); });
}

bool frmInitCompany::Save_Practice_Details()
{
    // Values and stamp are taken once and used for both calls below, so what is kept matches what
    // was saved, down to the time.
    const PracticeValues values = practiceValues();
    const QDateTime stamp = platform::os::now();
    if (settings::saveFirstRunPracticeDetails(DataConnection, values, stamp) !=
        platform::db::UnitOutcome::Committed)
        return false;
    keepPracticeDetails(values, stamp);
    return true;
}

} // namespace setup
