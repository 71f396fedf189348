/*
 * Checks the client, nominal and supplier ledgers the user has ticked and shows each fault in its
 * own message box, with the outcome in a label beside the ledger. Start runs the three checks in
 * turn, and each goes through verifyLedger, which fetches the findings, and report, which shows
 * and counts them. The run stays on the window's own thread, so clicks get through only where
 * events are processed. The flags running and cancelled tie the buttons, the closing of the window
 * and the loops together.
 */
#include "periodend/windows/frmBalanceVer.h"

#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "posting/BalanceCheck.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

namespace periodend {

namespace ui = platform::ui;

namespace {

constexpr int kStatusWidth = 180;

} // namespace

frmBalanceVer::frmBalanceVer()
    : Form(nullptr), labClientStatus(widgets::statusLabel(this, "labClientStatus", kStatusWidth)),
      labNominalStatus(widgets::statusLabel(this, "labNominalStatus", kStatusWidth)),
      labSupplierStatus(widgets::statusLabel(this, "labSupplierStatus", kStatusWidth)),
      cmdStart(widgets::named<QPushButton>(this, "cmdStart", QStringLiteral("&Start"))),
      cmdCancel(widgets::named<QPushButton>(this, "cmdCancel", QStringLiteral("&Cancel"))),
      cmdExit(widgets::named<QPushButton>(this, "cmdExit", QStringLiteral("E&xit")))
{
    setWindowTitle(QStringLiteral("Balance Verification"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(widgets::named<QLabel>(this, "lblLedger", QStringLiteral("Ledger")), 0, 0);
    grid->addWidget(widgets::named<QLabel>(this, "lblStatus", QStringLiteral("Status")), 0, 1);
    const QString captions[] = {QStringLiteral("Client Ledger"), QStringLiteral("Nominal Ledger"),
                                QStringLiteral("Suppliers Ledger")};
    QLabel *status[] = {labClientStatus, labNominalStatus, labSupplierStatus};
    // Index i ties a caption, its tick box and its label to one ledger. Row 0 holds the headings,
    // so ledger i sits in row i + 1 and the last, i = 2, in row 3, just above the buttons in row
    // 4.
    for (int i = 0; i < 3; ++i) {
        chkLedger[i] = new QCheckBox(captions[i], this);
        chkLedger[i]->setObjectName(QStringLiteral("chkLedger_%1").arg(i));
        grid->addWidget(chkLedger[i], i + 1, 0);
        grid->addWidget(status[i], i + 1, 1);
    }
    grid->addLayout(widgets::buttonRow({}, {cmdStart, cmdCancel, cmdExit}), 4, 0, 1, 2);

    on(cmdStart, &QPushButton::clicked, &frmBalanceVer::cmdStart_Click);
    on(cmdCancel, &QPushButton::clicked, &frmBalanceVer::cmdCancel_Click);
    on(cmdExit, &QPushButton::clicked, &frmBalanceVer::cmdExit_Click);
}

bool frmBalanceVer::Form_Load()
{
    if (common::Refuse_Unless_Manager())
        return false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    for (QCheckBox *box : chkLedger)
        box->setChecked(true);
    for (QLabel *status : {labClientStatus, labNominalStatus, labSupplierStatus})
        status->clear();
    // There is nothing to cancel until setRunning(true) enables the button.
    cmdCancel->setEnabled(false);
    return true;
}

void frmBalanceVer::Form_QueryUnload(bool &cancel, ui::UnloadMode)
{
    // Closing during a run is a Cancel; the window closes once the record in hand is done.
    if (running) {
        cancelled = true;
        cancel = true;
    }
}

// Counts the findings shown, not those found: with five findings and a Cancel taken after the
// second box, the loop breaks at the third and the result is "2 Warnings".
template <class Findings, class Text> QString frmBalanceVer::report(const Findings &found, const Text &text)
{
    int warnings = 0;
    for (const auto &finding : found) {
        if (cancelled)
            break;
        ui::MsgBox(text(finding), ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbCritical,
                   QStringLiteral("Warning !!!!"));
        ++warnings;
        // Lets a waiting click on Cancel set the flag before the next finding is tested.
        QApplication::processEvents();
    }
    return warnings == 0 ? QStringLiteral("Passed") : QString::number(warnings) + QStringLiteral(" Warnings");
}

// The faults come as a callable, not as a list, so a ledger that isn't ticked is never read.
template <class Faults, class Text>
void frmBalanceVer::verifyLedger(QCheckBox *chosen, QLabel *status, const Faults &faults, const Text &text)
{
    if (!chosen->isChecked()) {
        status->setText(QStringLiteral("Not Selected"));
        return;
    }
    status->setText(QStringLiteral("Checking"));
    // Without this the label might not be repainted before faults() holds the thread.
    QApplication::processEvents();
    status->setText(report(faults(), text));
}

void frmBalanceVer::Verify_Matter_Balances()
{
    // The matters' balances, then their bill items paid in full that keep a remainder.
    verifyLedger(
        chkLedger[0], labClientStatus,
        [] {
            // Both kinds of finding become plain texts so that one report counts them together:
            // two matters and one bill item give "3 Warnings".
            QStringList texts;
            for (const posting::MatterFinding &f : posting::Matter_Balance_Faults())
                texts << posting::Matter_Fault_Text(f);
            for (const posting::BillItemFinding &f : posting::Bill_Item_Faults())
                texts << posting::Bill_Item_Fault_Text(f);
            return texts;
        },
        [](const QString &text) { return text; });
}

void frmBalanceVer::Verify_Nominal_Balances()
{
    verifyLedger(
        chkLedger[1], labNominalStatus, [] { return posting::Nominal_Balance_Faults(); },
        posting::Nominal_Fault_Text);
}

void frmBalanceVer::Verify_Supplier_Balances()
{
    verifyLedger(
        chkLedger[2], labSupplierStatus, [] { return posting::Supplier_Balance_Faults(); },
        posting::Supplier_Fault_Text);
}

// A cancelled run skips the ledgers still to come, and their labels stay empty as cmdStart_Click
// left them.
void frmBalanceVer::Run_Balance_Verification()
{
    const ui::Hourglass busy;
    if (!cancelled)
        Verify_Matter_Balances();
    if (!cancelled)
        Verify_Nominal_Balances();
    if (!cancelled)
        Verify_Supplier_Balances();
}

void frmBalanceVer::cmdStart_Click()
{
    // The check is MANAGER's wherever it was opened from.
    if (common::Refuse_Unless_Manager())
        return;
    for (QLabel *status : {labClientStatus, labNominalStatus, labSupplierStatus})
        status->clear();
    setRunning(true);
    try {
        Run_Balance_Verification();
    } catch (...) {
        // Start and Exit must work again after a failure, and Form_QueryUnload would go on
        // refusing to close the window if running stayed true.
        setRunning(false);
        throw;
    }
    // Must come before the unload below, since Form_QueryUnload turns down a close while running
    // is true.
    setRunning(false);
    if (cancelled)
        unload(ui::UnloadMode::Code);
}

// Start is disabled during a run because the events processed there could otherwise begin a second
// run inside the first.
void frmBalanceVer::setRunning(bool on)
{
    running = on;
    cmdStart->setEnabled(!on);
    cmdExit->setEnabled(!on);
    cmdCancel->setEnabled(on);
}

void frmBalanceVer::cmdCancel_Click()
{
    // Only raises the flag: the loops stop at their next test of it, and cmdStart_Click then
    // closes the window.
    cancelled = true;
}

void frmBalanceVer::cmdExit_Click()
{
    unload(ui::UnloadMode::Code);
}

} // namespace periodend
