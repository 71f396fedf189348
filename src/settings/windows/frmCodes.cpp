/*
 * Edits the records of one reference-code table, chosen from a fixed list and held by name in
 * m_table. The name arrives through setTable or is read from labFileName when the window loads,
 * and the lookup, save, delete and pick list all use it. Each change to the code box runs a lookup
 * that fills or clears the description. AddingNew tells that lookup and the save whether a new
 * code is being entered, and it also decides which buttons are available. After a successful save
 * or delete the boxes are emptied for the next code.
 */
#include "settings/windows/frmCodes.h"

#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Change.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/Validation.h"
#include "settings/windows/CodeEditing.h"
#include "settings/windows/SettingsControls.h"
#include "widgets/Controls.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/PickList.h"
#include "widgets/frmCodeList.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace settings {

namespace ui = platform::ui;
using common::DataConnection;

const QVector<frmCodes::CodeTable> &frmCodes::codeTables()
{
    // Built once, on the first call, so the caption of MatterTypes keeps the wording
    // MatterTypeTerm had at that moment. Set the term before anything asks for this list.
    static const QVector<CodeTable> tables = {
        {QStringLiteral("MatterTypes"), common::MatterTypeTerm + QStringLiteral(" Codes"), 6},
        {QStringLiteral("ClientTypes"), QStringLiteral("Client Type Codes"), 6},
        {QStringLiteral("LocalityCodes"), QStringLiteral("Locality Codes"), 6},
        {QStringLiteral("GeneralCodes"), QStringLiteral("General Reference Codes"), 6},
        {QStringLiteral("UndertakingTypes"), QStringLiteral("Undertaking Type Codes"), 6},
        {QStringLiteral("DBCodes"), QStringLiteral("Database Codes"), 6},
        {QStringLiteral("CreditorTypes"), QStringLiteral("Supplier Type Codes"), 2},
        {QStringLiteral("DeptCodes"), QStringLiteral("Department Codes"), 2},
        {QStringLiteral("GradeCodes"), QStringLiteral("Grade Codes"), 2},
    };
    return tables;
}

const frmCodes::CodeTable *frmCodes::findCodeTable(const QString &table)
{
    // The pointer handed back points into the static list, so callers may keep it and must not
    // delete it.
    for (const CodeTable &t : codeTables())
        if (t.table.compare(table, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

frmCodes::frmCodes()
    : Form(nullptr), Label1(widgets::named<QLabel>(this, "Label1", QStringLiteral("Code"))),
      txtCode(widgets::named<QLineEdit>(this, "txtCode")),
      cmdCodeList(widgets::named<QPushButton>(this, "cmdCodeList", QStringLiteral("..."))),
      Label2(widgets::named<QLabel>(this, "Label2", QStringLiteral("Description"))),
      txtDescription(widgets::named<QLineEdit>(this, "txtDescription")),
      labInfo(widgets::named<QLabel>(this, "labInfo")),
      cmdSave(widgets::named<QPushButton>(this, "cmdSave", QStringLiteral("&Save"))),
      cmdAbandon(widgets::named<QPushButton>(this, "cmdAbandon", QStringLiteral("&Abandon"))),
      cmdDelete(widgets::named<QPushButton>(this, "cmdDelete", QStringLiteral("&Delete"))),
      cmdNew(widgets::named<QPushButton>(this, "cmdNew", QStringLiteral("Add &New"))),
      labFileName(widgets::named<QLabel>(this, "labFileName"))
{
    // The window deletes itself when it closes, so an opener must not use its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // Holds the table name for Form_Load and is never meant to be seen, though it has a place in
    // the grid.
    labFileName->hide();

    // A starting limit: setTable replaces it with the table's own, for example 2 for GradeCodes.
    txtCode->setMaxLength(6);
    QFont bold = txtCode->font();
    bold.setBold(true);
    txtCode->setFont(bold);
    labInfo->setFont(bold);
    txtDescription->setMaxLength(40);
    txtDescription->setMinimumWidth(txtDescription->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 22);
    cmdCodeList->setToolTip(QStringLiteral("Select reference  code"));
    cmdCodeList->setFixedWidth(cmdCodeList->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 8);
    Label1->setBuddy(txtCode);
    Label2->setBuddy(txtDescription);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(txtCode);
    codeRow->addWidget(cmdCodeList);
    codeRow->addStretch();
    grid->addLayout(codeRow, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(txtDescription, 1, 1);
    grid->addWidget(labInfo, 2, 0, 1, 2);
    grid->addLayout(buttonRow({cmdSave, cmdAbandon, cmdDelete, cmdNew}), 3, 0, 1, 2);
    grid->addWidget(labFileName, 4, 0);
    setTabOrder(txtCode, txtDescription);
    setTabOrder(txtDescription, cmdSave);
    setTabOrder(cmdSave, cmdAbandon);
    setTabOrder(cmdAbandon, cmdDelete);
    setTabOrder(cmdDelete, cmdNew);

    widgets::filterKeys(txtCode, widgets::KeyFilter::MakeCapsCapsOnly);
    ui::ValidationModel *model = validation();
    model->setCheck(txtCode, [this] { return Code_Okay(); });
    model->attachPicker(txtCode, cmdCodeList);
    // These three buttons do not set off the code check, so a half-typed code does not stop the
    // user from starting a new one, leaving or opening the list.
    ui::setCausesValidation(cmdNew, false);
    ui::setCausesValidation(cmdAbandon, false);
    ui::setCausesValidation(cmdCodeList, false);
    on(model, &ui::ValidationModel::gotFocus, &frmCodes::txtCode_GotFocus);
    ui::onChange(txtCode, this, [this] { txtCode_Change(); });
    on(cmdNew, &QPushButton::clicked, &frmCodes::cmdNew_Click);
    on(cmdSave, &QPushButton::clicked, &frmCodes::cmdSave_Click);
    on(cmdDelete, &QPushButton::clicked, &frmCodes::cmdDelete_Click);
    on(cmdAbandon, &QPushButton::clicked, &frmCodes::cmdAbandon_Click);
    on(cmdCodeList, &QPushButton::clicked, &frmCodes::cmdCodeList_Click);
}

void frmCodes::setTable(const QString &table)
{
    const CodeTable *known = findCodeTable(table);
    if (!known)
        throw platform::runtime::InvalidProcedureCall();
    // Takes the list's spelling, not the caller's: "gradecodes" is stored as "GradeCodes". This
    // name goes straight into SQL text, so it must come from the list. An unknown name throws
    // before anything in the window has changed.
    m_table = known->table;
    labFileName->setText(known->table);
    setWindowTitle(known->caption);
    txtCode->setMaxLength(known->longestCode);
}

bool frmCodes::Form_Load()
{
    if (common::Refuse_Without_Right(common::UserRights.SettingsMenu))
        return false;
    // The table comes from the fixed list alone, whatever the label was given; without one of them there
    // is nothing to edit.
    if (!findCodeTable(labFileName->text()))
        return false;
    // Gives the same result again when the opener has already called setTable, and does the whole
    // set-up when it only wrote the label.
    setTable(labFileName->text());
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // Must be set before Clear_Code_Fields, which reads it to show or enable the buttons.
    AddingNew = false;
    Clear_Code_Fields();
    txtCode->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmCodes::Clear_Code_Fields()
{
    // The code is emptied first, because that can set off txtCode_Change and its lookup; the
    // description is then cleared whatever the lookup put there.
    txtCode->clear();
    txtDescription->clear();
    // A new code is not in the table yet, so while adding there is nothing to pick or delete, and
    // Add New is already under way.
    cmdCodeList->setVisible(!AddingNew);
    cmdDelete->setEnabled(!AddingNew);
    cmdNew->setEnabled(!AddingNew);
}

bool frmCodes::Description_Okay()
{
    return requiredTextOkay(txtDescription, labInfo, QStringLiteral("You must enter a description"));
}

// Hands codeRecordOkay the query, the two flags and two callbacks, one that shows the description
// of the row it is given and one that empties it. The table name cannot be a bound parameter and
// is put in with arg, while the code stays a "?". NOCASE makes "ab" and "AB" the same code.
bool frmCodes::Code_Okay()
{
    // m_table is one of the fixed list, never typed text.
    return codeRecordOkay(
        labInfo, txtCode->text(),
        QStringLiteral("SELECT Code, Description FROM %1 WHERE Code COLLATE NOCASE = ? COLLATE NOCASE")
            .arg(m_table),
        AddingNew, CodeChanged,
        [this](const platform::db::Recordset &rs) {
            txtDescription->setText(rs.text(QStringLiteral("Description")));
        },
        [this] { txtDescription->clear(); });
}

void frmCodes::txtCode_Change()
{
    if (m_table.isEmpty())
        return; // not loaded yet
    // Set before the lookup, because Code_Okay passes the flag on to codeRecordOkay.
    CodeChanged = true;
    Code_Okay();
}

void frmCodes::txtCode_GotFocus(QWidget *control)
{
    // The signal also comes for other controls in the window, so the sender is compared before
    // anything is selected.
    if (control == txtCode)
        txtCode->selectAll();
}

// Starts adding, which lasts until a save goes through or the window is closed; a failed save
// leaves it on.
void frmCodes::cmdNew_Click()
{
    if (common::Refuse_Without_Right(common::UserRights.SettingsMenu))
        return;
    AddingNew = true;
    Clear_Code_Fields();
    txtCode->setFocus(Qt::OtherFocusReason);
}

void frmCodes::cmdSave_Click()
{
    if (common::Refuse_Without_Right(common::UserRights.SettingsMenu))
        return;
    ui::Hourglass wait;
    // Comes before the save because it also writes the trimmed description back to the box, and
    // that text is what saveCode then reads.
    if (!Description_Okay())
        return;
    // On failure the typed text and AddingNew stay as they are, so the user can correct the entry
    // and save again.
    if (!codeSaveShown(labInfo,
                       saveCode(DataConnection, m_table, AddingNew, txtCode->text(), txtDescription->text())))
        return;
    AddingNew = false;
    Clear_Code_Fields();
    txtCode->setFocus(Qt::OtherFocusReason);
}

void frmCodes::cmdDelete_Click()
{
    if (common::Refuse_Without_Right(common::UserRights.SettingsMenu))
        return;
    // The delete is passed as a callback that reads the code box when it is called. A false result
    // leaves the record on display.
    if (!confirmCodeDelete(QStringLiteral("Are you sure you want to delete this code"),
                           [this] { return deleteCode(DataConnection, m_table, txtCode->text()); }))
        return;
    Clear_Code_Fields();
    txtCode->setFocus(Qt::OtherFocusReason);
}

void frmCodes::cmdAbandon_Click()
{
    unload();
}

void frmCodes::cmdCodeList_Click()
{
    // The list is given the code box itself, so a code it writes there goes through txtCode_Change
    // like a typed one.
    widgets::frmCodeList::open(txtCode, m_table, widgets::PickAdjust::LessDialogBorder);
}

} // namespace settings
