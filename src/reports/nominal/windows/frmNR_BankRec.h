// The bank reconciliation statement of a range of bank accounts, an account a page; the bank
// reconciliation window prints the account just reconciled through printStatementOf.
#pragma once

#include "reports/nominal/windows/NominalReportWindow.h"

namespace nominalreports {

class frmNR_BankRec : public NominalReportWindow
{
    Q_OBJECT
public:
    frmNR_BankRec();

    // The chooser's Bank Reconciliation entry, both boxes set to the account, in the preview.
    static void printStatementOf(const QString &bankCode);

protected:
    int Build_Report() override;
    QString reportTitle() const override;

private:
    int Build_Bank_Rec_Statement();
};

} // namespace nominalreports
