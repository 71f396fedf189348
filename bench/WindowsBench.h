// The program's own windows timed over a practice: what the user waits for, to its first paint.
#pragma once

#include "clients/windows/MatterViews.h"
#include "platform/ui/Form.h"
#include "platform/ui/MdiMainForm.h"

#include <QLineEdit>
#include <QString>
#include <QTabWidget>
#include <QVBoxLayout>

namespace benchwindows {

class frmBenchMain : public platform::ui::MdiMainForm
{
    Q_OBJECT
};

// A child window with the two boxes a client list button works with.
class frmBenchCaller : public platform::ui::Form
{
    Q_OBJECT
public:
    frmBenchCaller()
    {
        auto *layout = new QVBoxLayout(this);
        txtBox->setObjectName(QStringLiteral("txtBox"));
        txtRef->setObjectName(QStringLiteral("txtRef"));
        layout->addWidget(txtBox);
        layout->addWidget(txtRef);
    }
    QLineEdit *txtBox = new QLineEdit(this);
    QLineEdit *txtRef = new QLineEdit(this);
};

// The client record window's tabs, with the ledger views on tabs 2, 3 and 4, at the window's opening size.
class frmBenchRecord : public platform::ui::Form
{
    Q_OBJECT
public:
    frmBenchRecord()
    {
        auto *layout = new QVBoxLayout(this);
        SSTab1 = new QTabWidget(this);
        SSTab1->setObjectName(QStringLiteral("SSTab1"));
        for (int i = 0; i < 7; ++i) {
            pages[i] = new QWidget;
            SSTab1->addTab(pages[i], QStringLiteral("Tab %1").arg(i));
        }
        layout->addWidget(SSTab1);
        views = new clients::MatterViews(*this, pages[2], pages[3], pages[4]);
        resize(715, 455);
    }
    QTabWidget *SSTab1;
    QWidget *pages[7];
    clients::MatterViews *views;
};

} // namespace benchwindows

namespace bench {

// Lets what the last step posted happen, closed windows deleted too.
void settle();

// `main` shown at its bench size with the picker's caller open in it, the caller returned.
benchwindows::frmBenchCaller *showCaller(benchwindows::frmBenchMain *main);

// The globals a logged-in user leaves set (the practice's settings, the user, its rights, the font).
void logInForWindows();

struct PickerTimes
{
    int rows = 0;          // clients in the list
    double openByName = 0; // seconds, the mean over the typed texts of the best of the runs
    double openByReference = 0;
    double worstOpen = 0;
    double openCpu = 0;   // processor seconds of an opening, the mean over the texts of the least
    double typeAhead = 0; // one typed key in the open list, mean
    double worstKey = 0;
};
// The client picker opened from a child window at typed texts, by last name and by reference, and keys
// typed into it.
PickerTimes timeClientPicker(int runs);

struct MatterViewTimes
{
    double seconds = 0;    // best of the runs
    double cpuSeconds = 0; // processor seconds, the least of the runs
    int lines = 0;
    QString officeBalance; // the running balances on the last line, as shown
    QString clientBalance;
};
// The record window's transactions tab chosen for the matter, the running balances shown.
MatterViewTimes timeMatterView(const QString &matter, int runs);

} // namespace bench
