/*
 * Keeps the cheque payee names through one text box that serves both adding and renaming. In New
 * mode Save adds a payee; a double-click or Return on a grid row enters Edit mode, where Save and
 * Delete act on that payee. m_mode and m_payeeId carry the choice from the grid to the save and
 * delete calls, while m_rows backs both the grid and the typed-character search. After a committed
 * change the rows are read again and the window returns to New.
 */
#include "settings/windows/frmPayeeNames.h"
#include "widgets/ColumnFit.h"

#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/ui/Hourglass.h"
#include "settings/SettingsRecords.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/PickList.h"
#include "widgets/Twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace settings {

namespace ui = platform::ui;
using platform::db::UnitOutcome;

namespace {

// Selecting the whole text whenever the box gets the focus.
class PayeeSelectAll : public QObject
{
public:
    using QObject::QObject;
    // The selection is queued because a filter runs before the box handles the event itself: on a
    // mouse click, the press that follows the focus would place the cursor and drop a selection
    // made here. Returning false still lets the box have the event.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            if (auto *box = qobject_cast<QLineEdit *>(watched))
                QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
        return false;
    }
};

} // namespace

frmPayeeNames::frmPayeeNames()
    : Form(nullptr), dgdPayees(widgets::named<QTableView>(this, "dgdPayees")),
      txtDescription(widgets::named<QLineEdit>(this, "txtDescription")),
      labInfo(widgets::named<QLabel>(this, "labInfo")),
      cmdSave(widgets::button(this, "cmdSave", QStringLiteral("&Save"))),
      cmdDelete(widgets::button(this, "cmdDelete", QStringLiteral("&Delete"))),
      cmdNew(widgets::button(this, "cmdNew", QStringLiteral("Add &New"))),
      cmdAbandon(widgets::button(this, "cmdAbandon", QStringLiteral("&Abandon")))
{
    setWindowTitle(QStringLiteral("Cheque Payee Names"));
    txtDescription->setMaxLength(40);
    txtDescription->installEventFilter(new PayeeSelectAll(this));
    dgdPayees->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgdPayees->setSelectionMode(QAbstractItemView::SingleSelection);
    dgdPayees->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgdPayees->verticalHeader()->hide();
    dgdPayees->horizontalHeader()->setStretchLastSection(true);
    // Sends the grid's keys through eventFilter below before the view acts on them.
    dgdPayees->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dgdPayees);
    auto *entry = new QGridLayout;
    auto *label = new QLabel(QStringLiteral("Name"), this);
    label->setBuddy(txtDescription);
    entry->addWidget(label, 0, 0);
    entry->addWidget(txtDescription, 0, 1);
    entry->addWidget(labInfo, 1, 1);
    layout->addLayout(entry);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {cmdSave, cmdDelete, cmdNew, cmdAbandon})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    // A twip is 1/1440 inch, so a width of 5400 is 3.75 inches, or 360 pixels at 96 dpi.
    resize(widgets::pixelsFromTwipsX(this, 5400), widgets::pixelsFromTwipsY(this, 5000));

    on(dgdPayees, &QTableView::doubleClicked, &frmPayeeNames::dgdPayees_DblClick);
    on(cmdSave, &QPushButton::clicked, &frmPayeeNames::cmdSave_Click);
    on(cmdDelete, &QPushButton::clicked, &frmPayeeNames::cmdDelete_Click);
    on(cmdNew, &QPushButton::clicked, &frmPayeeNames::cmdNew_Click);
    on(cmdAbandon, &QPushButton::clicked, &frmPayeeNames::cmdAbandon_Click);
}

bool frmPayeeNames::Form_Load()
{
    if (common::Refuse_Without_Right(common::UserRights.SettingsMenu))
        return false;
    const ui::Hourglass busy;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    Refresh_Payees();
    // The search keeps the address of the member, so Refresh_Payees can assign new rows to m_rows
    // without setting this again.
    m_keyFind.rstSearchSet = &m_rows;
    m_keyFind.dgdGridList = dgdPayees;
    Set_Payee_Mode(Mode::New);
    return true;
}

void frmPayeeNames::Form_Unload()
{
    // The search and the grid let go of the rows before m_rows is emptied, so neither is left
    // working on a cleared set.
    m_keyFind.rstSearchSet = nullptr;
    m_keyFind.dgdGridList = nullptr;
    dgdPayees->setModel(nullptr);
    m_rows = {};
}

void frmPayeeNames::Refresh_Payees()
{
    QAbstractItemModel *old = dgdPayees->model();
    m_rows = common::DataConnection.query(QStringLiteral("SELECT * FROM Payees ORDER BY Name, PayeeID"));
    auto *model = new widgets::PickListModel(
        m_rows, {{QStringLiteral("Payee Name"), QStringLiteral("Name"), 4500, {}}}, this);
    // The view takes the new model before the old one is deleted. The form is parent to each
    // model, so without the delete they would pile up until the window goes; on the first load
    // there is no old model and deleting null does nothing.
    dgdPayees->setModel(model);
    delete old;
    widgets::Keep_Columns_Fitted(*dgdPayees);
    m_rows.moveFirst();
    if (m_rows.recordCount() > 0)
        dgdPayees->setCurrentIndex(model->index(0, 0));
}

// For Edit the caller must fill the name box first, as the label is built from it. New clears the
// box but leaves m_payeeId as it was, so the id means something only in Edit mode.
void frmPayeeNames::Set_Payee_Mode(Mode mode)
{
    m_mode = mode;
    const bool edit = mode == Mode::Edit;
    cmdDelete->setEnabled(edit);
    cmdNew->setEnabled(edit);
    if (edit) {
        labInfo->setText(QStringLiteral("Edit: ") + txtDescription->text());
    } else {
        labInfo->setText(QStringLiteral("New Payee"));
        txtDescription->clear();
    }
    dgdPayees->setEnabled(m_rows.recordCount() > 0);
}

bool frmPayeeNames::Description_Okay()
{
    txtDescription->setText(txtDescription->text().trimmed());
    labInfo->clear();
    if (!txtDescription->text().isEmpty())
        return true;
    labInfo->setText(QStringLiteral("You must enter a Payee Name"));
    return false;
}

void frmPayeeNames::dgdPayees_DblClick()
{
    const QModelIndex index = dgdPayees->currentIndex();
    if (m_rows.recordCount() == 0 || !index.isValid())
        return;
    platform::db::Recordset r = m_rows;
    // The grid's rows follow the order of m_rows, so the row number serves as the record position.
    r.setPosition(index.row());
    txtDescription->setText(r.text(QStringLiteral("Name")));
    m_payeeId = r.integer(QStringLiteral("PayeeID"));
    Set_Payee_Mode(Mode::Edit);
}

void frmPayeeNames::cmdSave_Click()
{
    if (common::Refuse_Without_Right(common::UserRights.SettingsMenu))
        return;
    if (!Description_Okay())
        return;
    const QString name = txtDescription->text();
    // The mode decides, not the id: after payee 7 was edited and Add New pressed, m_payeeId is
    // still 7, but nullopt is passed and payee 7 is left alone.
    const UnitOutcome outcome = savePayee(
        common::DataConnection, m_mode == Mode::New ? std::nullopt : std::optional<qint64>(m_payeeId), name);
    // Not written: the name stays in the box for another try.
    if (outcome != UnitOutcome::Committed)
        return;
    // Read first, so the mode change counts the new rows and enables the grid when the first payee
    // has just been added.
    Refresh_Payees();
    Set_Payee_Mode(Mode::New);
}

void frmPayeeNames::cmdDelete_Click()
{
    if (common::Refuse_Without_Right(common::UserRights.SettingsMenu))
        return;
    if (m_mode != Mode::Edit)
        return;
    const UnitOutcome outcome = deletePayee(common::DataConnection, m_payeeId);
    if (outcome != UnitOutcome::Committed)
        return;
    Set_Payee_Mode(Mode::New);
    Refresh_Payees();
    // Set_Payee_Mode ran while m_rows still held the deleted payee. When the last one goes, it saw
    // 1 row and left the grid enabled; this sees 0 and disables it.
    dgdPayees->setEnabled(m_rows.recordCount() > 0);
}

void frmPayeeNames::cmdNew_Click()
{
    if (common::Refuse_Without_Right(common::UserRights.SettingsMenu))
        return;
    Set_Payee_Mode(Mode::New);
    txtDescription->setFocus(Qt::OtherFocusReason);
}

void frmPayeeNames::cmdAbandon_Click()
{
    unload();
}

bool frmPayeeNames::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dgdPayees && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            guarded(this, [this] { dgdPayees_DblClick(); });
            return true;
        }
        const QString text = key->text();
        // Arrow keys and the like carry no printable text and fall through to the view. A
        // printable one is swallowed after the jump, or the view's own keyboard search would act
        // on it too.
        if (text.size() == 1 && text.at(0).isPrint()) {
            guarded(this, [&] {
                int ascii = text.at(0).unicode();
                QString criterion = QStringLiteral("Name >= ");
                m_keyFind.JumpList(criterion, ascii);
            });
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

} // namespace settings
