// Tools > Balance Verification: every stored matter, nominal and supplier balance compared with the sum
// of its lines (posting/BalanceCheck.h), one warning per record that differs. Writes nothing; MANAGER's.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <array>

namespace periodend {

class frmBalanceVer : public platform::ui::Form
{
    Q_OBJECT
public:
    frmBalanceVer();

    void Run_Balance_Verification();
    void Verify_Matter_Balances();
    void Verify_Nominal_Balances();
    void Verify_Supplier_Balances();

    std::array<QCheckBox *, 3> chkLedger{};
    QLabel *labClientStatus;
    QLabel *labNominalStatus;
    QLabel *labSupplierStatus;
    QPushButton *cmdStart;
    QPushButton *cmdCancel;
    QPushButton *cmdExit;

protected:
    bool Form_Load() override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;

private:
    void cmdStart_Click();
    void cmdCancel_Click();
    void cmdExit_Click();
    // Shows each warning, stopping after the one in hand at a Cancel; the status label's text.
    template <class Findings, class Text> QString report(const Findings &found, const Text &text);
    // One ledger's check: "Not Selected" when its box is clear, else "Checking" until its faults are told.
    template <class Faults, class Text>
    void verifyLedger(QCheckBox *chosen, QLabel *status, const Faults &faults, const Text &text);
    // Start open and the rest shut while a check runs, and the other way round after it.
    void setRunning(bool on);

    bool cancelled = false;
    bool running = false;
};

} // namespace periodend
