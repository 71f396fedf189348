// The nominal report chooser: the fifteen nominal, VAT and bank reports (two without the right to all
// reports), the output, copies, orientation and printer, and Start, which opens the chosen report window.
#pragma once

#include "reportout/windows/ReportChooser.h"

#include <functional>

namespace nominalreports {

class frmNominalReports : public reportout::ReportChooser
{
    Q_OBJECT
public:
    frmNominalReports();

    // List positions of the entries.
    enum Entry {
        NomNamesEntry = 0,
        NomTransEntry = 1,
        TrialBalanceEntry = 2,
        VatReturnEntry = 3,
        FinStatementEntry = 4,
        ControlAccountEntry = 5,
        AuditTrailEntry = 6,
        DayBooksEntry = 7,
        BankRecEntry = 8,
        SavedBankRecEntry = 9,
        RecItemsEntry = 10,
        HighValueEntry = 11,
        BankRegisterEntry = 12,
        BalancingEntry = 13,
        VatPaymentsEntry = 14,
    };

    // A record window printing its record: the chooser opened and put on the entry, the entry's window
    // filled by `fill` and shown to the preview. Refused when the entry is not in the user's list, or the
    // printer cannot be used.
    static void printRecordReport(int entry, const std::function<void(reportout::ReportWindow &)> &fill);
    // The nominal transactions window's Print: the account's balance and transactions.
    static void printAccountTransactions(const QString &code);

protected:
    reportout::ChooserTable chooserTable() const override;
    bool Form_Load() override;
};

} // namespace nominalreports
