/*
 * Offers two sets of starter codes, nominal and matter type, and loads the ticked ones from files
 * in the program's folder. Form_Load starts with both boxes clear; cmdContinue_Click reads them,
 * then runs the loads and marks the set-up step done in a single DataUpdate. Both methods first
 * ask whether the step is still due, so a finished step is not run again from a window left open.
 */
#include "setup/windows/frmDefaultCodes.h"

#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/DefaultCodes.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "datafiles/FileNames.h"
#include "datafiles/InitialData.h"
#include "platform/db/TransactionGuard.h"
#include "platform/os/Folders.h"
#include "widgets/Layout.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace setup {

using common::DataConnection;

namespace {

const QString kMatterTypeTerm = QStringLiteral("Matter Type");

// Gives a full path, since a bare file name would be looked for in the working directory, which
// need not be the program's folder.
QString shippedFile(const QString &fileName)
{
    return QDir(platform::os::programFolder()).filePath(fileName);
}

} // namespace

// Frame1 is the parent of both check boxes, so the class must declare it before them: members are
// initialised in the order of declaration, not of this list.
frmDefaultCodes::frmDefaultCodes()
    : Form(nullptr), Frame1(new QGroupBox(QStringLiteral("Which defaults do you want to setup"), this)),
      chkNominal(new QCheckBox(QStringLiteral("Nominal ledger structure"), Frame1)),
      chkMatter(new QCheckBox(QStringLiteral("Matter Type Codes"), Frame1)),
      cmdContinue(new QPushButton(QStringLiteral("&Continue"), this))
{
    setWindowTitle(QStringLiteral("Default Codes"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    chkNominal->setObjectName(QStringLiteral("chkNominal"));
    chkMatter->setObjectName(QStringLiteral("chkMatter"));
    cmdContinue->setObjectName(QStringLiteral("cmdContinue"));
    cmdContinue->setToolTip(QStringLiteral("Continue setup"));

    auto *choices = new QVBoxLayout(Frame1);
    choices->addWidget(chkNominal);
    choices->addWidget(chkMatter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdContinue);
    layout->addLayout(buttons);
    // Ties the window to its layout's size hint, so it follows the font set in Form_Load and
    // cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    on(cmdContinue, &QPushButton::clicked, &frmDefaultCodes::cmdContinue_Click);
}

bool frmDefaultCodes::Form_Load()
{
    if (common::Refuse_Unless_Setup_Due(datafiles::kSetupDefaultCodes))
        return false;
    // Without a font size and name the form keeps the font it was created with.
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    chkMatter->setText(kMatterTypeTerm + QStringLiteral(" Codes"));
    chkNominal->setChecked(false);
    chkMatter->setChecked(false);
    return true;
}

void frmDefaultCodes::cmdContinue_Click()
{
    if (common::Refuse_Unless_Setup_Due(datafiles::kSetupDefaultCodes))
        return;
    hide();
    // Read once, outside the unit, so that a retry loads the same sets.
    const bool nominal = chkNominal->isChecked(), matter = chkMatter->isChecked();
    // Both loads and the set-up's mark are one unit: all of it is kept or none. A retry after a lock
    // starts again and, as the loads only add what is missing, adds nothing twice.
    common::DataUpdate(DataConnection, common::recordLockedQuestion())
        .run([&](platform::db::TransactionGuard &unit) {
            if (nominal)
                common::Load_Default_Nominal_Codes(shippedFile(datafiles::kDefaultNominalFile));
            if (matter)
                common::Load_Default_Matter_Types(shippedFile(datafiles::kDefaultMatterTypesFile));
            // Runs with neither box ticked as well: declining both sets still completes the step.
            datafiles::Mark_Setup_Step_Done(unit.connection(), datafiles::kSetupDefaultCodes);
        });
    unload();
}

} // namespace setup
