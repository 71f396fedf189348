#include "frmSplash.h"

#include "common/Globals.h"
#include "common/StartUp.h"
#include "platform/ui/MdiMainForm.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OneShotTimer.h"

#include <QLabel>
#include <QVBoxLayout>

namespace app {

namespace ui = platform::ui;

namespace {

// The main window until the shell's is in place.
class frmMain : public ui::MdiMainForm
{
    Q_OBJECT
};

// Where the first-run set-up of a new data file goes: a restore of a backup, or a new practice
// (Init_New_Data, then the practice details and the default codes). It runs with the main window shown
// and before the practice settings are read.
void firstRunSetUp() {}

} // namespace

frmSplash::frmSplash()
    : Form(nullptr), labTitle(new QLabel(this)), labtitle1(new QLabel(this)),
      Timer1(new ui::OneShotTimer(
          3000, [this] { Timer1_Timer(); }, this))
{
    labTitle->setObjectName(QStringLiteral("labTitle"));
    labtitle1->setObjectName(QStringLiteral("labtitle1"));
    Timer1->setObjectName(QStringLiteral("Timer1"));
    setWindowFlag(Qt::SplashScreen);
    QFont title = labTitle->font();
    title.setPointSize(20);
    title.setBold(true);
    labTitle->setFont(title);
    labTitle->setStyleSheet(QStringLiteral("color: rgb(0, 0, 102);"));
    labtitle1->setAlignment(Qt::AlignCenter);
    labTitle->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(labTitle);
    layout->addWidget(labtitle1);
    layout->addStretch();
    resize(480, 260);
}

bool frmSplash::Form_Load()
{
    common::VersionText = common::Program_Version_Text();
    labTitle->setText(ui::productName() + QLatin1Char(' ') + common::VersionText);
    labtitle1->setText(labTitle->text());
    Timer1->start();
    return true;
}

void frmSplash::Timer1_Timer()
{
    auto *mainWindow = ui::Forms::instance<frmMain>();
    mainWindow->setWindowTitle(ui::productName());
    mainWindow->resize(1024, 720);
    if (!mainWindow->showModeless())
        return;
    firstRunSetUp();
    unload(ui::UnloadMode::Code);
}

void showSplash()
{
    ui::Forms::instance<frmSplash>()->showModeless();
}

} // namespace app

#include "frmSplash.moc"
