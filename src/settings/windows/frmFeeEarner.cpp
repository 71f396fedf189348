/*
 * Edits one FeeEarners row at a time, found by the code in txtCode. Each change to that box runs
 * the lookup, whose callbacks fill or empty the other boxes, and leaving it with a code that is
 * not on file turns the form over to adding. AddingNew carries that mode: it is passed to the
 * lookup and to the save, and it settles whether the code list, Delete and New can be used. The
 * figures are held as text in the boxes and are converted when the row is saved. A successful save
 * or delete empties the form and returns the focus to the code.
 */
#include "settings/windows/frmFeeEarner.h"

#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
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
namespace rt = platform::runtime;
using common::DataConnection;

namespace {

// A figure box is right-aligned and kept no wider than twelve characters of an amount plus a 12
// pixel margin; other boxes keep the width their caller or the layout gives them.
QLineEdit *feeEarnerBox(QWidget *parent, const QString &name, int maxLength, bool figure)
{
    QLineEdit *box = widgets::lineBox(parent, name, maxLength);
    if (figure) {
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000000000.00")) + 12);
    }
    return box;
}

// The description of a department or grade code as its label shows it.
QString feeEarnerCodeLabel(const QString &table, const QString &code, const QString &unknown)
{
    // A blank code is answered without a query, so that "No code specified" stays distinct from a
    // code that was typed but is not in the table.
    if (code.trimmed().isEmpty())
        return QStringLiteral("No code specified");
    // table is DeptCodes or GradeCodes, named by the caller.
    const platform::db::Recordset rs =
        DataConnection.query(QStringLiteral("SELECT Description FROM %1 WHERE Code = ?").arg(table), {code});
    return rs.eof() ? unknown : rs.text(QStringLiteral("Description"));
}

// A multiplier stored as null is shown as 0.00 and not as an empty box.
QString feeEarnerFigure(const QVariant &stored)
{
    return rt::Format(stored.isNull() ? 0.0 : stored.toDouble(), QStringLiteral("0.00"));
}

} // namespace

// Creates the controls first, because the layout, the tab order, the key filters and the checks
// below all take pointers to them. The signals are connected last.
frmFeeEarner::frmFeeEarner() : Form(nullptr)
{
    txtCode = feeEarnerBox(this, QStringLiteral("txtCode"), 6, false);
    QFont bold = txtCode->font();
    bold.setBold(true);
    txtCode->setFont(bold);
    cmdCodeList = pickerButton(this, QStringLiteral("cmdCodeList"), QString());
    txtDescription = feeEarnerBox(this, QStringLiteral("txtDescription"), 40, false);
    txtDescription->setMinimumWidth(txtDescription->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 22);
    txtDepartment = feeEarnerBox(this, QStringLiteral("txtDepartment"), 2, false);
    txtDepartment->setMaximumWidth(txtDepartment->fontMetrics().horizontalAdvance(QStringLiteral("MMMM")));
    cmdDeptList = pickerButton(this, QStringLiteral("cmdDeptList"), QStringLiteral("Department code list"));
    labDepartment = widgets::named<QLabel>(this, "labDepartment");
    txtGrade = feeEarnerBox(this, QStringLiteral("txtGrade"), 2, false);
    txtGrade->setMaximumWidth(txtGrade->fontMetrics().horizontalAdvance(QStringLiteral("MMMM")));
    cmdGradeList = pickerButton(this, QStringLiteral("cmdGradeList"), QStringLiteral("Grade code list"));
    labGrade = widgets::named<QLabel>(this, "labGrade");
    txtCost = feeEarnerBox(this, QStringLiteral("txtCost"), 0, true);
    txtCharge = feeEarnerBox(this, QStringLiteral("txtCharge"), 0, true);
    for (int i = 0; i < 4; ++i)
        txtMultiplier[i] = feeEarnerBox(this, QStringLiteral("txtMultiplier_%1").arg(i), 0, true);
    labInfo = widgets::named<QLabel>(this, "labInfo");
    labInfo->setFont(bold);
    cmdSave = widgets::named<QPushButton>(this, "cmdSave", QStringLiteral("&Save"));
    cmdAbandon = widgets::named<QPushButton>(this, "cmdAbandon", QStringLiteral("&Abandon"));
    cmdDelete = widgets::named<QPushButton>(this, "cmdDelete", QStringLiteral("&Delete"));
    cmdNew = widgets::named<QPushButton>(this, "cmdNew", QStringLiteral("Add &New"));

    auto *grid = new QGridLayout(this);
    auto boxWithButton = [](QWidget *box, QWidget *button, QWidget *label) {
        auto *row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(button);
        if (label)
            row->addWidget(label, 1);
        else
            row->addStretch();
        return row;
    };
    // Rows count up as they are used: Code 0, Name 1, Dept. 2, Grade 3. From there the left side
    // needs two rows, 4 for Unit Cost and 5 for Unit Charge, while the four multipliers run beside
    // them in rows 4 to 7. The jump of 4 below puts labInfo in row 8 and the buttons in row 9; a
    // further multiplier would need that jump raised too.
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Code"), this), row, 0);
    grid->addLayout(boxWithButton(txtCode, cmdCodeList, nullptr), row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Name"), this), row, 0);
    grid->addWidget(txtDescription, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Dept."), this), row, 0);
    grid->addLayout(boxWithButton(txtDepartment, cmdDeptList, labDepartment), row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Grade"), this), row, 0);
    grid->addLayout(boxWithButton(txtGrade, cmdGradeList, labGrade), row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Unit Cost"), this), row, 0);
    grid->addWidget(txtCost, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Multipliers:-"), this), row, 2);
    const QString rateNames[4] = {QStringLiteral("Standard"), QStringLiteral("Rate 1"),
                                  QStringLiteral("Rate 2"), QStringLiteral("Rate 3")};
    grid->addWidget(new QLabel(QStringLiteral("Unit Charge"), this), row + 1, 0);
    grid->addWidget(txtCharge, row + 1, 1);
    for (int i = 0; i < 4; ++i) {
        auto *line = new QHBoxLayout;
        line->addWidget(new QLabel(rateNames[i], this));
        line->addWidget(txtMultiplier[i]);
        grid->addLayout(line, row + i, 3);
    }
    row += 4;
    grid->addWidget(labInfo, row++, 0, 1, 4);
    grid->addLayout(buttonRow({cmdSave, cmdAbandon, cmdDelete, cmdNew}), row, 0, 1, 4);

    // The tab order is built by linking neighbours in this list, so a control's place here is its
    // place in the sequence. The three picker buttons are not part of it.
    QWidget *order[] = {txtCode,          txtDescription,
                        txtDepartment,    txtGrade,
                        txtCost,          txtCharge,
                        txtMultiplier[0], txtMultiplier[1],
                        txtMultiplier[2], txtMultiplier[3],
                        cmdSave,          cmdAbandon,
                        cmdDelete,        cmdNew};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    widgets::filterKeys(txtCode, widgets::KeyFilter::MakeCapsCapsOnly);
    widgets::filterKeys(txtDepartment, widgets::KeyFilter::MakeCapsCapsOnly);
    widgets::filterKeys(txtGrade, widgets::KeyFilter::MakeCapsCapsOnly);
    widgets::filterKeys(txtCost, widgets::KeyFilter::CurrencyOnly);
    widgets::filterKeys(txtCharge, widgets::KeyFilter::CurrencyOnly);
    for (QLineEdit *box : txtMultiplier)
        amountKeys(box, 8);

    ui::ValidationModel *model = validation();
    // The order matters: Add_Typed_Code is reached only when Code_Okay has failed, so a code
    // already on file is loaded and never taken for a new one. Either one succeeding lets the
    // focus leave the box.
    model->setCheck(txtCode, [this] { return Code_Okay() || Add_Typed_Code(); });
    model->setCheck(txtDescription, [this] { return Description_Okay(); });
    model->attachPicker(txtCode, cmdCodeList);
    model->attachPicker(txtDepartment, cmdDeptList);
    model->attachPicker(txtGrade, cmdGradeList);
    // These three buttons are marked as not causing validation, so that a missing name or an
    // unfinished code does not stand in the way of starting afresh, leaving or picking from the
    // list.
    ui::setCausesValidation(cmdNew, false);
    ui::setCausesValidation(cmdAbandon, false);
    ui::setCausesValidation(cmdCodeList, false);
    on(model, &ui::ValidationModel::gotFocus, &frmFeeEarner::control_GotFocus);
    on(model, &ui::ValidationModel::lostFocus, &frmFeeEarner::control_LostFocus);
    ui::onChange(txtCode, this, [this] { txtCode_Change(); });
    on(cmdNew, &QPushButton::clicked, &frmFeeEarner::cmdNew_Click);
    on(cmdSave, &QPushButton::clicked, &frmFeeEarner::cmdSave_Click);
    on(cmdDelete, &QPushButton::clicked, &frmFeeEarner::cmdDelete_Click);
    on(cmdAbandon, &QPushButton::clicked, &frmFeeEarner::cmdAbandon_Click);
    on(cmdCodeList, &QPushButton::clicked, &frmFeeEarner::cmdCodeList_Click);
    on(cmdDeptList, &QPushButton::clicked, &frmFeeEarner::cmdDeptList_Click);
    on(cmdGradeList, &QPushButton::clicked, &frmFeeEarner::cmdGradeList_Click);
}

bool frmFeeEarner::Form_Load()
{
    if (common::Refuse_Without_Right(common::UserRights.SettingsMenu))
        return false;
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    setWindowTitle(common::FeeEarnerTerm + QStringLiteral(" Details"));
    cmdCodeList->setToolTip(QStringLiteral("Select ") + common::FeeEarnerTerm.toLower());
    // txtCode_Change ignores every change until this is set, so it comes before the form is first
    // emptied and the user can type.
    m_loaded = true;
    AddingNew = false;
    Clear_Fee_Earner_Form();
    txtCode->setFocus(Qt::OtherFocusReason);
    return true;
}

// Leaves txtCode alone, because the lookup gets this as its clearing step while the user may still
// be typing the code. The Standard multiplier starts at 1.00 and the other three at 0.00.
void frmFeeEarner::Clear_Fee_Earner_Details()
{
    txtDescription->clear();
    txtDepartment->clear();
    txtGrade->clear();
    labDepartment->clear();
    labGrade->clear();
    txtCost->setText(QStringLiteral("0.00"));
    txtCharge->setText(QStringLiteral("0.00"));
    txtMultiplier[0]->setText(QStringLiteral("1.00"));
    for (int i = 1; i < 4; ++i)
        txtMultiplier[i]->setText(QStringLiteral("0.00"));
}

// Set AddingNew before calling this: the buttons are switched from it. While adding, the list is
// hidden and Delete and New are disabled.
void frmFeeEarner::Clear_Fee_Earner_Form()
{
    Clear_Fee_Earner_Details();
    txtCode->clear();
    cmdCodeList->setVisible(!AddingNew);
    cmdDelete->setEnabled(!AddingNew);
    cmdNew->setEnabled(!AddingNew);
}

void frmFeeEarner::Load_Fee_Earner(const platform::db::Recordset &row)
{
    txtDescription->setText(row.text(QStringLiteral("Description")));
    txtDepartment->setText(row.text(QStringLiteral("Dept")));
    txtGrade->setText(row.text(QStringLiteral("Grade")));
    // The two labels are otherwise refreshed when the user leaves their boxes, so text set from
    // here has to refresh them itself.
    Show_Department();
    Show_Grade();
    txtCost->setText(rt::Format(row.currency(QStringLiteral("Cost")), QStringLiteral("0.00")));
    txtCharge->setText(rt::Format(row.currency(QStringLiteral("Charge")), QStringLiteral("0.00")));
    // The boxes count from 0 and the columns from 1: txtMultiplier[0], the Standard rate, comes
    // from Multi1 and txtMultiplier[3] from Multi4.
    for (int i = 0; i < 4; ++i)
        txtMultiplier[i]->setText(feeEarnerFigure(row.value(QStringLiteral("Multi%1").arg(i + 1))));
}

void frmFeeEarner::Show_Department()
{
    labDepartment->setText(feeEarnerCodeLabel(QStringLiteral("DeptCodes"), txtDepartment->text(),
                                              QStringLiteral("Unknown Department Code")));
}

void frmFeeEarner::Show_Grade()
{
    labGrade->setText(feeEarnerCodeLabel(QStringLiteral("GradeCodes"), txtGrade->text(),
                                         QStringLiteral("Unknown Grade Code")));
}

bool frmFeeEarner::Description_Okay()
{
    return requiredTextOkay(txtDescription, labInfo, QStringLiteral("You must enter a Name"));
}

// Runs on each change in txtCode and again as that box's check. The shared lookup is given the
// mode, the changed flag and two callbacks, one that fills the boxes from a row and one that
// empties them. Letter case is ignored in the match.
bool frmFeeEarner::Code_Okay()
{
    return codeRecordOkay(
        labInfo, txtCode->text(),
        QStringLiteral("SELECT * FROM FeeEarners WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"), AddingNew,
        CodeChanged, [this](const platform::db::Recordset &rs) { Load_Fee_Earner(rs); },
        [this] { Clear_Fee_Earner_Details(); });
}

// Reached after Code_Okay has returned false, which does not say why it failed. The query here
// settles that the code really is unknown; an empty code, or a form already adding, is refused
// before any query is run.
bool frmFeeEarner::Add_Typed_Code()
{
    // A code no fee earner has, left by the user, starts a new one with it: holding the focus took the name
    // typed next as more of the code.
    if (AddingNew || txtCode->text().isEmpty() ||
        !DataConnection
             .query(
                 QStringLiteral("SELECT Code FROM FeeEarners WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
                 {txtCode->text()})
             .eof())
        return false;
    // The same button states as Clear_Fee_Earner_Form gives for adding, set here by hand because
    // calling it would wipe the code just typed.
    AddingNew = true;
    cmdCodeList->setVisible(false);
    cmdDelete->setEnabled(false);
    cmdNew->setEnabled(false);
    labInfo->setText(QStringLiteral("New ") + common::FeeEarnerTerm + QStringLiteral(": Save adds it"));
    return true;
}

void frmFeeEarner::txtCode_Change()
{
    if (!m_loaded)
        return;
    // Raised before the lookup, which is handed this flag. The result is not used here: typing
    // goes on whatever the answer, and the check on leaving the box decides whether the code will
    // do.
    CodeChanged = true;
    Code_Okay();
}

// Names the boxes that are selected whole on entry and put into two decimals on leaving.
bool frmFeeEarner::isFigureBox(const QWidget *control) const
{
    if (control == txtCost || control == txtCharge)
        return true;
    for (const QLineEdit *box : txtMultiplier)
        if (control == box)
            return true;
    return false;
}

void frmFeeEarner::control_GotFocus(QWidget *control)
{
    // The cast holds because txtCode and the boxes isFigureBox accepts are all line edits; test
    // any control added here for that first.
    if (control == txtCode || isFigureBox(control))
        static_cast<QLineEdit *>(control)->selectAll();
}

void frmFeeEarner::control_LostFocus(QWidget *control)
{
    if (control == txtDepartment) {
        Show_Department();
    } else if (control == txtGrade) {
        Show_Grade();
    } else if (isFigureBox(control)) {
        auto *box = static_cast<QLineEdit *>(control);
        const QString text = box->text();
        const QString pattern =
            (box == txtCost || box == txtCharge) ? QStringLiteral("#0.00") : QStringLiteral("0.00");
        // The box is rewritten as it will be saved: 12.5 becomes 12.50, and text that is not a
        // number becomes 0.00. Multipliers are cut to two decimals as well, so 1.234 turns into
        // 1.23 and the save reads that.
        box->setText(rt::IsNumeric(text) ? rt::Format(rt::CCur(text), pattern) : QStringLiteral("0.00"));
    }
}

void frmFeeEarner::cmdNew_Click()
{
    if (common::Refuse_Without_Right(common::UserRights.SettingsMenu))
        return;
    AddingNew = true;
    Clear_Fee_Earner_Form();
    // The name box was just emptied by the window: its check, left waiting by this button, has nothing to
    // judge, and would otherwise hold the focus in the empty name instead of the code box.
    ui::ValidationModel *model = validation();
    model->setCheck(txtDescription, {});
    txtCode->setFocus(Qt::OtherFocusReason);
    // Put back once the focus has moved, so that from here on an empty name is judged again.
    model->setCheck(txtDescription, [this] { return Description_Okay(); });
}

void frmFeeEarner::cmdSave_Click()
{
    if (common::Refuse_Without_Right(common::UserRights.SettingsMenu))
        return;
    ui::Hourglass wait;
    // Checked again here because the name box may never have been entered, in which case its own
    // check has not run.
    if (!Description_Okay())
        return;
    if (!Save_Fee_Earner_Fields())
        return;
    // Reached only after a save that went through, so a failed one keeps both the entries and the
    // mode for another try. Reset before the form is emptied, so that the list, Delete and New
    // come back.
    AddingNew = false;
    Clear_Fee_Earner_Form();
    txtCode->setFocus(Qt::OtherFocusReason);
}

bool frmFeeEarner::Save_Fee_Earner_Fields()
{
    auto money = [](const QLineEdit *box) { return rt::CCurOrZero(box->text()); };
    // A multiplier that is not a number is saved as 0, not as the 1.00 an emptied Standard box
    // starts with.
    auto multiplier = [](const QLineEdit *box) {
        return rt::IsNumeric(box->text()) ? rt::CSng(box->text()) : 0.0f;
    };
    FeeEarnerFields fields;
    fields.code = txtCode->text();
    fields.description = txtDescription->text();
    fields.dept = txtDepartment->text();
    fields.grade = txtGrade->text();
    fields.cost = money(txtCost);
    fields.charge = money(txtCharge);
    for (int i = 0; i < 4; ++i)
        fields.multipliers[i] = multiplier(txtMultiplier[i]);
    // AddingNew tells the save whether this is a new fee earner, and the outcome is passed on with
    // labInfo to become this method's result.
    return codeSaveShown(labInfo, saveFeeEarner(DataConnection, AddingNew, fields));
}

void frmFeeEarner::cmdDelete_Click()
{
    if (common::Refuse_Without_Right(common::UserRights.SettingsMenu))
        return;
    // The deletion is handed over as a function, so nothing is deleted by this line itself. On a
    // false answer the form stays as it is, with the fee earner still shown.
    if (!confirmCodeDelete(QStringLiteral("Are you sure you want to delete this Fee Earner"), [this] {
            return deleteCode(DataConnection, QStringLiteral("FeeEarners"), txtCode->text());
        }))
        return;
    Clear_Fee_Earner_Form();
    txtCode->setFocus(Qt::OtherFocusReason);
}

void frmFeeEarner::cmdAbandon_Click()
{
    unload();
}

void frmFeeEarner::cmdCodeList_Click()
{
    widgets::frmCodeList::open(txtCode, QStringLiteral("FeeEarners"), widgets::PickAdjust::LessDialogBorder);
}

void frmFeeEarner::cmdDeptList_Click()
{
    widgets::frmCodeList::open(txtDepartment, QStringLiteral("DeptCodes"),
                               widgets::PickAdjust::LessDialogBorder);
}

void frmFeeEarner::cmdGradeList_Click()
{
    widgets::frmCodeList::open(txtGrade, QStringLiteral("GradeCodes"), widgets::PickAdjust::LessDialogBorder);
}

} // namespace settings
