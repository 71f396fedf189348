/*
 * Lists the other computers attached to the main data file, each with a user name looked up in
 * Users. Form_Load first turns away anyone the manager check refuses, then fills the list once; it
 * is not refreshed while the window is open. Continue only closes the window and does not check
 * whether the computers have left.
 */
#include "shell/windows/frmAttachedDevices.h"

#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "platform/db/AttachedComputers.h"
#include "platform/db/Database.h"
#include "platform/ui/Validation.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

namespace ui = platform::ui;

frmAttachedDevices::frmAttachedDevices()
    : Form(nullptr), Label1(widgets::named<QLabel>(
                         this, "Label1", QStringLiteral("These computers have the practice open:"))),
      Label2(
          widgets::named<QLabel>(this, "Label2", QStringLiteral("Computer name / Last known Tolvane user"))),
      lstAttached(widgets::named<QListWidget>(this, "lstAttached")),
      cmdContinue(widgets::named<QPushButton>(this, "cmdContinue", QStringLiteral("Continue")))
{
    setWindowTitle(QStringLiteral("Attached Devices"));
    Label1->setWordWrap(true);
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(lstAttached);
    auto *buttons = widgets::buttonRow({}, {cmdContinue});
    layout->addLayout(buttons);
    setMinimumSize(420, 260);

    // Continue is made the default twice, once for the form's validation object and once for the
    // button itself.
    validation()->setDefaultButton(cmdContinue);
    cmdContinue->setDefault(true);
    on(cmdContinue, &QPushButton::clicked, &frmAttachedDevices::cmdContinue_Click);
}

// The name is bound as a parameter, so a quote in it cannot break the statement. It is trimmed
// first, as the list entry is, so both use the same spelling.
QString frmAttachedDevices::Find_Computer_User(const QString &computer)
{
    const QVariant user = common::DataConnection.scalar(
        QStringLiteral("SELECT UserName FROM Users WHERE ComputerName = ? LIMIT 1"), {computer.trimmed()});
    // No result and a NULL name both give "Not known"; an empty stored name is returned as it is.
    return user.isValid() && !user.isNull() ? user.toString() : QStringLiteral("Not known");
}

bool frmAttachedDevices::Form_Load()
{
    // Comes first, so a refused user causes no look-up of computers or names; returning false
    // stops the load.
    if (common::Refuse_Unless_Manager())
        return false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // The register of attachments (a data folder's side file, a server's sessions) stands in for the
    // engine's lock file; its names are exact, so nothing is cut from them. Another program on this
    // machine is listed too, under this machine's name: only our own is left out.
    const QStringList others =
        platform::db::otherAttachedComputers(datafiles::fileAt(common::DataPath, datafiles::kMainFile));
    // Keeps the list from appearing blank; the loop below then has nothing to add.
    if (others.isEmpty())
        lstAttached->addItem(QStringLiteral("None"));
    // PC-04 last used by Anna shows as "PC-04 / Anna", or as "PC-04 / Not known" without a match.
    // Each line costs one query.
    for (const QString &computer : others)
        lstAttached->addItem(computer.trimmed() + QStringLiteral(" / ") + Find_Computer_User(computer));
    return true;
}

void frmAttachedDevices::cmdContinue_Click()
{
    unload(ui::UnloadMode::Code);
}

} // namespace shell
