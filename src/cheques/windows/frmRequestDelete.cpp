/*
 * Asks for a date and for which kinds of cheque request to delete, then deletes them in bulk
 * through Delete_Requests. Form_Load turns away users without the right to process requests, and
 * cmdOk_Click checks the entry, spells out the choice and asks for confirmation before anything is
 * deleted. The window closes after the question, whichever way it is answered.
 */
#include "cheques/windows/frmRequestDelete.h"

#include "cheques/ChequeRecords.h"
#include "cheques/windows/ChequeWindows.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/runtime/Dates.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/frmMonthView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace cheques {

namespace ui = platform::ui;
namespace rt = platform::runtime;

frmRequestDelete::frmRequestDelete() : Form(nullptr)
{
    setWindowTitle(QStringLiteral("Delete Cheque Requests"));
    txtDate = widgets::lineBox(this, "txtDate", 10);
    cmdDate = widgets::button(this, "cmdDate", QStringLiteral("..."), QStringLiteral("Select date"));
    cmdDate->setFixedWidth(cmdDate->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    chkProcessedCheques = widgets::named<QCheckBox>(this, "chkProcessedCheques",
                                                    QStringLiteral("Delete processed cheque requests"));
    chkUnprocessedCHeques = widgets::named<QCheckBox>(this, "chkUnprocessedCHeques",
                                                      QStringLiteral("Delete unprocessed cheque requests"));
    cmdOk = widgets::button(this, "cmdOk", QStringLiteral("OK"));
    cmdCancel = widgets::button(this, "cmdCancel", QStringLiteral("Cancel"));
    auto *grid = new QGridLayout;
    grid->addWidget(widgets::label(this, "Label2", QStringLiteral("Requested before")), 0, 0);
    auto *date = new QHBoxLayout;
    date->addWidget(txtDate);
    date->addWidget(cmdDate);
    grid->addLayout(date, 0, 1);
    grid->addWidget(chkProcessedCheques, 1, 0, 1, 2);
    grid->addWidget(chkUnprocessedCHeques, 2, 0, 1, 2);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(widgets::buttonRow({}, {cmdOk, cmdCancel}));

    // Keys are filtered as they are typed, but a date can still be incomplete, so the check below
    // tests the whole text on leaving the box.
    widgets::filterKeys(txtDate, widgets::KeyFilter::DateOnly);
    ui::ValidationModel *model = validation();
    model->setCheck(txtDate,
                    [this] { return widgets::Check_Date_Format(txtDate) && rt::IsDate(txtDate->text()); });
    // Ties the button to the date box, so that going to the calendar counts as still filling in
    // the date.
    model->attachPicker(txtDate, cmdDate);
    // Cancel must work even with an unfinished date in the box.
    ui::setCausesValidation(cmdCancel, false);
    on(cmdDate, &QPushButton::clicked, [this] { widgets::frmMonthView::open(txtDate); });
    on(cmdOk, &QPushButton::clicked, &frmRequestDelete::cmdOk_Click);
    on(cmdCancel, &QPushButton::clicked, [this] { unload(); });
}

bool frmRequestDelete::Form_Load()
{
    if (common::Refuse_Without_Right(common::UserRights.ProcessChequeReq))
        return false;
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // Processed requests are ticked to begin with; deleting those still waiting has to be chosen.
    chkProcessedCheques->setChecked(true);
    return true;
}

// A missing date or kind returns early and keeps the window open for correction.
void frmRequestDelete::cmdOk_Click()
{
    // Tested again here because OK can be pressed without the date box ever having been entered,
    // and CDate below needs a real date.
    if (!rt::IsDate(txtDate->text())) {
        ui::MsgBox(QStringLiteral("No date specified"), ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbInformation);
        validation()->setFocusTo(txtDate);
        return;
    }
    const bool processed = chkProcessedCheques->isChecked();
    const bool unprocessed = chkUnprocessedCHeques->isChecked();
    if (!processed && !unprocessed) {
        ui::MsgBox(QStringLiteral("Choose the type or requests you want deleted."), ui::MsgButtons::vbOKOnly,
                   ui::MsgIcon::vbInformation);
        chkProcessedCheques->setFocus();
        return;
    }
    // The question is built from this converted date, not from the typed text, so the user
    // confirms the very day that is passed on.
    const QDate before = rt::CDate(txtDate->text());
    QString question = QStringLiteral("Are you sure you want to delete :-          \r\n\r\n");
    if (processed)
        question += QStringLiteral("     Proccessed cheque requests.\r\n");
    if (unprocessed)
        question += QStringLiteral("     Unproccessed cheque requests.\r\n");
    question += QStringLiteral("     Requested before the ") + before.toString(QStringLiteral("dd/MM/yyyy"));
    // The right is asked for again only after a Yes, as the conditions are tested in order.
    if (ui::MsgBox(question, ui::MsgButtons::vbYesNo, ui::MsgIcon::vbQuestion, QStringLiteral("Confirm?")) ==
            ui::MsgResult::vbYes &&
        !common::Refuse_Without_Right(common::UserRights.ProcessChequeReq)) {
        // The busy pointer lasts as long as this object, that is until the deletion has returned.
        const ui::Hourglass busy;
        hide();
        Delete_Requests(common::DataConnection, before, processed, unprocessed);
    }
    unload();
}

} // namespace cheques
