/*
 * Asks for an accounting period and hands the answer to the open bank reconciliation window.
 * Form_Load fills in the current period, which is also the highest one accepted, and cmdSave_Click
 * checks the number and asks before an existing copy is replaced. Both buttons only set m_saved
 * and unload; Form_Unload then passes the result to frmBankRec, so no copy is written here.
 * BankAccount has to be set before the form loads, as the label and the lookup use it.
 */
#include "nominal/windows/frmSaveBankRec.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "nominal/windows/NominalWindows.h"
#include "nominal/windows/frmBankRec.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Text.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "widgets/Controls.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nominal {

namespace rt = platform::runtime;
using platform::runtime::vbCrLf;
using namespace platform::ui::boxes;

frmSaveBankRec::frmSaveBankRec() : Form(nullptr)
{
    setWindowTitle(QStringLiteral("Save Bank Rec. Details"));
    auto *layout = new QVBoxLayout(this);
    Label1 = widgets::label(this, "Label1");
    txtPeriod = codeBox(this, QStringLiteral("txtPeriod"), 2);
    auto *row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(txtPeriod);
    layout->addLayout(row);
    cmdSave = widgets::button(this, "cmdSave", QStringLiteral("Save"));
    cmdCancel = widgets::button(this, "cmdCancel", QStringLiteral("Cancel"));
    layout->addLayout(widgets::buttonRow({}, {cmdSave, cmdCancel}));
    widgets::filterKeys(txtPeriod, widgets::KeyFilter::NumberOnly);
    auto *checks = platform::ui::ValidationModel::of(this);
    checks->setCheck(txtPeriod, [this] { return txtPeriod_Validate(); });
    // Cancel has to work while the box holds a period that would be refused, so moving to it does
    // not run the check.
    platform::ui::setCausesValidation(cmdCancel, false);
    on(cmdSave, &QPushButton::clicked, &frmSaveBankRec::cmdSave_Click);
    on(cmdCancel, &QPushButton::clicked, [this] {
        m_saved = false;
        unload();
    });
}

bool frmSaveBankRec::Form_Load()
{
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // Only cmdSave_Click sets this to true, so closing the window any other way counts as a
    // cancel.
    m_saved = false;
    Label1->setText(QStringLiteral("Save a copy of this bank rec. for ") + BankAccount.trimmed() +
                    QStringLiteral(", for period"));
    m_currentPeriod = common::Get_Current_Period();
    txtPeriod->setText(QString::number(m_currentPeriod));
    return true;
}

// With period 5 current, 1 to 5 pass, while 0 or 6 beeps and is refused. Numeric text that toInt
// cannot read comes back as 0 and fails the lower bound.
bool frmSaveBankRec::txtPeriod_Validate()
{
    if (!rt::IsNumeric(txtPeriod->text()))
        return false;
    const int period = txtPeriod->text().toInt();
    if (period < 1 || period > m_currentPeriod) {
        platform::ui::Beep();
        return false;
    }
    return true;
}

void frmSaveBankRec::cmdSave_Click()
{
    if (!txtPeriod_Validate())
        return;
    const int period = txtPeriod->text().toInt();
    // A row found is what counts; the value of Type is not used.
    const bool exists = common::DataConnection
                            .scalar(QStringLiteral("SELECT Type FROM SavedBankRec WHERE BankCode COLLATE "
                                                   "NOCASE = ? COLLATE NOCASE AND PeriodSaved = ?"),
                                    {BankAccount, period})
                            .isValid();
    if (exists &&
        MsgBox(QStringLiteral("A saved bank rec. already exists for this account and period.") + vbCrLf +
                   QStringLiteral("Do you want to overwrite it?"),
               MsgButtons::vbYesNo, MsgIcon::vbQuestion, QStringLiteral("Warning")) != MsgResult::vbYes) {
        // Any answer but Yes keeps the window open, ready for another period.
        txtPeriod->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_saved = true;
    unload();
}

// With no reconciliation window open the answer is dropped. A cancel leaves SavePeriod as it was.
void frmSaveBankRec::Form_Unload()
{
    if (auto *rec = platform::ui::Forms::find<frmBankRec>()) {
        rec->SaveBankRec = m_saved;
        if (m_saved)
            rec->SavePeriod = txtPeriod->text().toInt();
    }
}

} // namespace nominal
