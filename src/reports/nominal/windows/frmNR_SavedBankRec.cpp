/*
 * Prints a bank reconciliation that was kept earlier, found by its bank account and the period it
 * was saved under. Entering an account runs Check_Account, which refills the period list through
 * Load_Saved_Periods, and okChecks runs the same check again so that Build_Report starts from an
 * account and a period that belong together. After a refill, the enabled state of cboPeriod tells
 * whether the account has a saved period.
 */
#include "reports/nominal/windows/frmNR_SavedBankRec.h"

#include "common/DataConnection.h"
#include "platform/ui/Validation.h"
#include "reports/nominal/BankReports.h"
#include "widgets/Controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace nominalreports {

frmNR_SavedBankRec::frmNR_SavedBankRec()
    : NominalReportWindow(ReportRight::AllReports),
      labPeriod(widgets::named<QLabel>(this, "labPeriod", QStringLiteral("Saved for period"))),
      cboPeriod(widgets::named<QComboBox>(this, "cboPeriod"))
{
    setWindowTitle(QStringLiteral("Saved Bank Reconciliations"));
    txtNomAccount[0] =
        boxRow(0, 0, "Label1_0", QStringLiteral("Bank Account"), "txtNomAccount", "cmdNominalList",
               QStringLiteral("Select bank account"), nullptr, &cmdNominalList[0]);
    criteria.box(txtNomAccount[0], cmdNominalList[0], reportout::BoxKind::Bank);
    validation()->setCheck(txtNomAccount[0], [this] { return Check_Account(); });
    cboPeriod->setToolTip(QStringLiteral("Select period"));
    grid->addWidget(labPeriod, 1, 0);
    grid->addWidget(cboPeriod, 1, 1);
    finish();
}

bool frmNR_SavedBankRec::Check_Account()
{
    const QString code = txtNomAccount[0]->text();
    bool accepted = false;
    // The length is tested first, so an empty or half-typed code is turned down without calling
    // isKnownBank.
    const bool known = code.size() == 4 && reportout::isKnownBank(code);
    if (known) {
        Load_Saved_Periods(code);
        accepted = cboPeriod->isEnabled();
    } else {
        // The periods listed belong to the account accepted before.
        cboPeriod->clear();
    }
    if (cboPeriod->isEnabled() && accepted) {
        labPeriod->setText(QStringLiteral("Saved for period"));
        cboPeriod->setFocus();
    } else if (!cboPeriod->isEnabled()) {
        labPeriod->setText(QStringLiteral("No saved bank rec. for ") + code);
    }
    // A bank account without a saved reconciliation is told by the label.
    return accepted || (!known && reportout::refuseUnknown(QStringLiteral("Bank account"), code));
}

// Starts from an empty list, so the periods of two accounts never mix, and selects the first
// entry, which drops the user's earlier choice. Without a saved period the list stays empty and
// disabled, and Check_Account does not accept the account.
void frmNR_SavedBankRec::Load_Saved_Periods(const QString &code)
{
    cboPeriod->clear();
    for (int period : savedPeriods(common::DataConnection, code))
        cboPeriod->addItem(QString::number(period));
    cboPeriod->setEnabled(cboPeriod->count() > 0);
    if (cboPeriod->count() > 0)
        cboPeriod->setCurrentIndex(0);
}

bool frmNR_SavedBankRec::okChecks()
{
    // The period list must belong to the account now in the box; the period chosen stays chosen.
    const QString chosen = cboPeriod->currentText();
    if (!Check_Account() || cboPeriod->currentIndex() < 0) {
        txtNomAccount[0]->setFocus();
        return false;
    }
    // The refill has selected the first entry, so the earlier choice is found again by its text.
    // With 3, 5 and 7 listed and 5 chosen, findText gives 1; a period no longer listed gives -1
    // and the first stays.
    if (const int at = cboPeriod->findText(chosen); at >= 0)
        cboPeriod->setCurrentIndex(at);
    return true;
}

int frmNR_SavedBankRec::Build_Report()
{
    // okChecks refuses an empty selection, and the entries were written by QString::number, so
    // toInt gives back the same period.
    const SavedReconciliation rec = savedReconciliation(common::DataConnection, txtNomAccount[0]->text(),
                                                        cboPeriod->currentText().toInt());
    reportout::RepPrint rep;
    openReport(rep);
    Print_Saved_Bank_Rec(rep, rec);
    rep.EndPrint();
    return rep.MaxPage;
}

} // namespace nominalreports
