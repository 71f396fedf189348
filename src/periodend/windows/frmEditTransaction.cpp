/*
 * Lets the manager look up one posted transaction by its number and change parts of it. The check
 * on the number box loads the transaction into the labels, copies the labels into the edit boxes
 * and shuts the number box. Update then gathers the boxes, with the type label and firstLine, into
 * a TransactionEdit and saves it. Clear_Edit_Transaction empties the window between one number and
 * the next. While open, the window holds the practice and the manager's process mark, and
 * Form_Unload gives up both.
 */
#include "periodend/windows/frmEditTransaction.h"

#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "periodend/TransactionEdits.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "posting/windows/frmDrillDown.h"
#include "suppliers/windows/frmCreditorList.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/WindowLinks.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace periodend {

namespace ui = platform::ui;
namespace rt = platform::runtime;

namespace {

const QString kMoney = QStringLiteral("0.00");

QLabel *shownValue(QWidget *parent, const char *name)
{
    QLabel *label = widgets::panelLabel(parent, name);
    // Keeps an empty label from shrinking, so Current Details has its width before a transaction
    // is loaded.
    label->setMinimumWidth(220);
    return label;
}

} // namespace

// Members are set up in the order the header declares them, not the order written here. Frame2
// must stay declared above the boxes and picker button that take it as parent, or they would be
// given a pointer not yet set.
frmEditTransaction::frmEditTransaction()
    : Form(nullptr), txtTransNumber(widgets::lineBox(this, "txtTransNumber", 8)),
      labDate(shownValue(this, "labDate")), labReference(shownValue(this, "labReference")),
      labDetails(shownValue(this, "labDetails")), labType(shownValue(this, "labType")),
      labNet(shownValue(this, "labNet")), labVat(shownValue(this, "labVat")),
      labGross(shownValue(this, "labGross")), labMatters(shownValue(this, "labMatters")),
      labNominal(shownValue(this, "labNominal")), labSupplier(shownValue(this, "labSupplier")),
      labTTP(shownValue(this, "labTTP")), labInfo(widgets::label(this, "labInfo")),
      Frame2(widgets::named<QGroupBox>(this, "Frame2", QStringLiteral("Edit Details"))),
      txtTransDate(widgets::lineBox(Frame2, "txtTransDate", 10)),
      txtTransRef(widgets::lineBox(Frame2, "txtTransRef", 10)),
      txtTransDetails(widgets::lineBox(Frame2, "txtTransDetails", 40)),
      txtSupplier(widgets::lineBox(Frame2, "txtSupplier", 6)),
      cmdCreditorList(widgets::named<QPushButton>(Frame2, "cmdCreditorList", QStringLiteral("..."))),
      cmdUpdate(widgets::named<QPushButton>(this, "cmdUpdate", QStringLiteral("&Update"))),
      cmdClear(widgets::named<QPushButton>(this, "cmdClear", QStringLiteral("&Clear"))),
      cmdExit(widgets::named<QPushButton>(this, "cmdExit", QStringLiteral("&Exit")))
{
    setWindowTitle(QStringLiteral("Edit Transaction"));
    cmdCreditorList->setToolTip(QStringLiteral("Select supplier"));
    cmdClear->setToolTip(QStringLiteral("Clear transactions details"));
    labInfo->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold"));

    // Boxes as wide as what they take, not the window.
    const auto fitChars = [](QLineEdit *box, int chars) {
        // Half the width of that many Ws, plus 24 pixels: with a W 12 pixels wide, 12 characters
        // give 144 / 2 + 24 = 96. This sets the width and puts no limit on typing.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('W'))) / 2 + 24);
    };
    fitChars(txtTransNumber, 12);
    fitChars(txtTransDate, 14);
    fitChars(txtTransRef, 14);
    fitChars(txtSupplier, 10);
    cmdCreditorList->setFixedWidth(cmdCreditorList->fontMetrics().horizontalAdvance(QStringLiteral("....")) +
                                   12);

    auto *top = new QVBoxLayout(this);
    auto *number = new QFormLayout;
    number->addRow(QStringLiteral("Transaction Number"), txtTransNumber);
    number->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    top->addLayout(number);
    auto *current = new QGroupBox(QStringLiteral("Current Details"), this);
    auto *shown = new QFormLayout(current);
    const std::pair<const char *, QLabel *> rows[] = {{"Date:", labDate},        {"Reference:", labReference},
                                                      {"Details:", labDetails},  {"Type:", labType},
                                                      {"Net:", labNet},          {"Vat:", labVat},
                                                      {"Gross:", labGross},      {"Matters:", labMatters},
                                                      {"Nominals:", labNominal}, {"Supplier:", labSupplier},
                                                      {"TPP:", labTTP}};
    for (const auto &[caption, value] : rows)
        shown->addRow(QString::fromLatin1(caption), value);
    top->addWidget(current);
    top->addWidget(labInfo);
    auto *edit = new QGridLayout(Frame2);
    edit->addWidget(new QLabel(QStringLiteral("Date"), Frame2), 0, 0);
    edit->addWidget(txtTransDate, 0, 1);
    edit->addWidget(new QLabel(QStringLiteral("Reference"), Frame2), 1, 0);
    edit->addWidget(txtTransRef, 1, 1);
    edit->addWidget(new QLabel(QStringLiteral("Details"), Frame2), 2, 0);
    edit->addWidget(txtTransDetails, 2, 1, 1, 3);
    edit->addWidget(new QLabel(QStringLiteral("TPP"), Frame2), 3, 0);
    edit->addWidget(txtSupplier, 3, 1);
    edit->addWidget(cmdCreditorList, 3, 2, Qt::AlignLeft);
    // Column 2 takes the spare width, which keeps the picker button beside the supplier box while
    // the details box, spanning columns 1 to 3, can grow.
    edit->setColumnStretch(2, 1);
    top->addWidget(Frame2);
    top->addWidget(
        new QLabel(QStringLiteral("Editing of certain types of transactions is restricted.  You should "
                                  "read the relevant section in the manual before continuing."),
                   this));
    top->addLayout(widgets::buttonRow({}, {cmdUpdate, cmdClear, cmdExit}));

    widgets::filterKeys(txtTransNumber, widgets::KeyFilter::NumberOnly);
    widgets::filterKeys(txtTransDate, widgets::KeyFilter::DateOnly);
    widgets::filterKeys(txtSupplier, widgets::KeyFilter::MakeCapsCapsOnly);
    ui::ValidationModel *model = validation();
    model->setCheck(txtTransNumber, [this] { return txtTransNumber_Validate(); });
    model->setCheck(txtTransDate, [this] { return txtTransDate_Validate(); });
    model->setCheck(txtSupplier, [this] { return txtSupplier_Validate(); });
    model->attachPicker(txtSupplier, cmdCreditorList);
    // The cast rests on the pointer test before it: both boxes named there are line edits, so no
    // other kind of control reaches it.
    on(model, &ui::ValidationModel::gotFocus, [this](QWidget *box) {
        if (box == txtTransNumber || box == txtTransDate)
            static_cast<QLineEdit *>(box)->selectAll();
    });
    // textChanged is raised when code alters the text too, which is how cmdClear_Click empties the
    // rest of the window without calling Clear_Edit_Transaction itself.
    on(txtTransNumber, &QLineEdit::textChanged, [this] { txtTransNumber_Change(); });
    on(cmdCreditorList, &QPushButton::clicked, &frmEditTransaction::cmdCreditorList_Click);
    on(cmdUpdate, &QPushButton::clicked, &frmEditTransaction::cmdUpdate_Click);
    on(cmdClear, &QPushButton::clicked, &frmEditTransaction::cmdClear_Click);
    on(cmdExit, &QPushButton::clicked, &frmEditTransaction::cmdExit_Click);
}

// The manager test comes first, then the hold on the practice. The process is marked after both
// have passed, so a refused window leaves the current mark as it was.
bool frmEditTransaction::Form_Load()
{
    if (common::Refuse_Unless_Manager())
        return false;
    alone = common::Hold_Practice_Alone(common::ManagerProcess::EditingTransactions);
    if (!alone)
        return false;
    common::Set_Manager_Process(common::ManagerProcess::EditingTransactions);
    processMarked = true;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    Clear_Edit_Transaction();
    cmdUpdate->setEnabled(false);
    return true;
}

// Undoes Form_Load in reverse: the mark goes while the practice is still held, then the hold. It
// can run twice, or after a load that stopped early, because the flag is then false and resetting
// an empty pointer does nothing.
void frmEditTransaction::Form_Unload()
{
    if (processMarked)
        common::Set_Manager_Process(common::ManagerProcess::None);
    processMarked = false;
    alone.reset();
}

// Leaves the number's text and labInfo to the callers. The date and reference boxes are opened
// again one by one because a restricted transaction shuts them one by one, and in Qt opening
// Frame2 does not reopen a child that was shut by itself.
void frmEditTransaction::Clear_Edit_Transaction()
{
    for (QLabel *label : {labDate, labReference, labDetails, labType, labNet, labVat, labGross, labMatters,
                          labNominal, labSupplier, labTTP})
        label->clear();
    for (QLineEdit *box : {txtTransDate, txtTransRef, txtTransDetails, txtSupplier})
        box->clear();
    txtTransNumber->setEnabled(true);
    txtTransDate->setEnabled(true);
    txtTransRef->setEnabled(true);
    Frame2->setEnabled(false);
    firstLine = 0;
}

// True means the transaction may be edited. The labels are filled whenever it is found, so one
// that is refused can still be seen, with the reason in labInfo. The edit boxes are left to
// txtTransNumber_Validate.
bool frmEditTransaction::Load_Edit_Transaction(qint32 number)
{
    // The namespace must be spelled out: inside this class the bare name means this method, which
    // hides the free function.
    const EditCandidate c = periodend::Load_Edit_Transaction(number);
    if (c.found) {
        firstLine = c.firstLine;
        labDate->setText(rt::CStr(c.date));
        labReference->setText(c.reference);
        labType->setText(c.type);
        labDetails->setText(c.details);
        labNet->setText(rt::Format(c.net, kMoney));
        labVat->setText(rt::Format(c.vat, kMoney));
        // Gross is worked out here: net 100.00 and VAT 20.00 show 120.00.
        labGross->setText(rt::Format(c.net + c.vat, kMoney));
        labSupplier->setText(posting::List_Supplier_Lines(number));
        labMatters->setText(c.matters);
        labTTP->setText(c.ttp);
        labNominal->setText(c.nominals);
    }
    labInfo->setText(c.reason());
    if (!c.editable())
        return false;
    // Any restriction shuts the date and reference but leaves the details open; the supplier box
    // follows its own rule below.
    if (c.restriction != EditRestriction::None) {
        txtTransDate->setEnabled(false);
        txtTransRef->setEnabled(false);
    }
    txtSupplier->setEnabled(c.supplierEditable());
    cmdCreditorList->setEnabled(c.supplierEditable());
    return true;
}

void frmEditTransaction::txtTransNumber_Change()
{
    labInfo->clear();
    Clear_Edit_Transaction();
}

// Text that is not numeric passes with nothing loaded. A number that is not whole, such as 12.5,
// or is too big for 32 bits is refused, and so is a transaction that is not found or not editable.
bool frmEditTransaction::txtTransNumber_Validate()
{
    if (!rt::IsNumeric(txtTransNumber->text()))
        return true;
    bool ok = false;
    const qint32 number = txtTransNumber->text().toInt(&ok);
    if (!ok || !Load_Edit_Transaction(number))
        return false;
    // The boxes start from the label text, so a field left alone is saved as it was shown.
    txtTransDate->setText(labDate->text());
    txtTransRef->setText(labReference->text());
    txtTransDetails->setText(labDetails->text());
    txtSupplier->setText(labTTP->text());
    cmdUpdate->setEnabled(true);
    Frame2->setEnabled(true);
    // Shut while its transaction is on screen, because cmdUpdate_Click reads the number from this
    // box again and it must still name the transaction that was loaded.
    txtTransNumber->setEnabled(false);
    return true;
}

bool frmEditTransaction::txtTransDate_Validate()
{
    return widgets::Check_Date_Format(txtTransDate);
}

// An empty code passes, and the edit then carries no supplier. A code under six characters is
// refused before any lookup. NOCASE ignores the case of plain letters, so abc001 finds ABC001.
bool frmEditTransaction::txtSupplier_Validate()
{
    const QString code = txtSupplier->text();
    if (code.isEmpty())
        return true;
    if (code.size() < 6)
        return false;
    if (!common::DataConnection
             .scalar(QStringLiteral(
                         "SELECT Reference FROM Creditors WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
                     {code})
             .isValid()) {
        platform::ask::Beep();
        return false;
    }
    return true;
}

void frmEditTransaction::cmdCreditorList_Click()
{
    suppliers::frmCreditorList::open(txtSupplier);
}

// Guards the CDate in cmdUpdate_Click, so it has to run before the edit is built.
bool frmEditTransaction::Check_Edit_Date()
{
    if (rt::IsDate(txtTransDate->text()))
        return true;
    ui::MsgBox(QStringLiteral("You must enter a valid date"), ui::MsgButtons::vbOKOnly,
               ui::MsgIcon::vbExclamation, QStringLiteral("Edit transaction"));
    return false;
}

void frmEditTransaction::cmdUpdate_Click()
{
    if (!Check_Edit_Date())
        return;
    if (ui::MsgBox(QStringLiteral("Are you sure you want to update this transaction"),
                   ui::MsgButtons::vbYesNo, ui::MsgIcon::vbInformation,
                   QStringLiteral("Tolvane Law")) != ui::MsgResult::vbYes)
        return;
    // The type and firstLine come from the load, not from the user. The edit must be filled and
    // saved before Clear_Edit_Transaction, which empties the labels and boxes and sets firstLine
    // to 0.
    TransactionEdit edit;
    edit.number = txtTransNumber->text().toInt();
    edit.firstLine = firstLine;
    edit.type = labType->text();
    edit.date = rt::CDate(txtTransDate->text());
    edit.reference = txtTransRef->text();
    edit.details = txtTransDetails->text();
    edit.supplier = txtSupplier->text();
    Save_Edited_Transaction(edit);
    Clear_Edit_Transaction();
    txtTransNumber->setFocus(Qt::OtherFocusReason);
}

void frmEditTransaction::cmdClear_Click()
{
    txtTransNumber->clear();
    // Has to come before setFocus, as Qt gives no focus to a disabled box.
    txtTransNumber->setEnabled(true);
    txtTransNumber->setFocus(Qt::OtherFocusReason);
    cmdUpdate->setEnabled(false);
}

void frmEditTransaction::cmdExit_Click()
{
    unload(ui::UnloadMode::Code);
}

} // namespace periodend
