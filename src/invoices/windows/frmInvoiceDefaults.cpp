/*
 * Edits the practice's invoice and credit-note defaults on one form. Form_Load fills the controls
 * from the stored defaults, the click handlers keep dependent controls in step, and cmdSave_Click
 * gathers everything into one InvoiceDefaults for Save_Defaults. Two rules tie the controls
 * together: the depth can be edited only while headed paper is ticked, and separate outlay detail
 * requires the outlay total. Because the handlers answer only to user clicks, Form_Load calls them
 * itself after setting the boxes.
 */
#include "invoices/windows/frmInvoiceDefaults.h"

#include "common/Globals.h"
#include "invoices/InvoiceRecords.h"
#include "invoices/windows/DocumentOutput.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Validation.h"
#include "widgets/Controls.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace invoices {

namespace ui = platform::ui;
using platform::db::UnitOutcome;

namespace {

// The greatest header depth accepted, in centimetres; 9.0 itself is allowed.
constexpr double kDeepestHead = 9.0;

// The depth as stored: the text with one decimal when it is a number, else 0.
float depthOf(const QString &text)
{
    // Going through the formatted text makes the stored value match what the box shows: "2.54"
    // becomes "2.5" and then 2.5.
    if (!platform::runtime::IsNumeric(text))
        return 0;
    return platform::runtime::Format(text.toDouble(), QStringLiteral("0.0")).toFloat();
}

// Fills grid rows 0 and 1 only; the constructor puts the outlay boxes of the invoice frame in rows
// 2 and 3.
void frameRows(QGroupBox *frame, QLineEdit *header, QLineEdit *footer, const char *headerLabel,
               const char *footerLabel)
{
    auto *grid = new QGridLayout(frame);
    grid->addWidget(widgets::label(frame, headerLabel, QStringLiteral("Header")), 0, 0);
    grid->addWidget(header, 0, 1);
    grid->addWidget(widgets::label(frame, footerLabel, QStringLiteral("Footer ")), 1, 0);
    grid->addWidget(footer, 1, 1);
}

} // namespace

// Frame1 and Frame2 are parents of the boxes inside them, so the class must declare them before
// those boxes: members are initialised in declaration order, not in the order of this list.
frmInvoiceDefaults::frmInvoiceDefaults()
    : Form(nullptr), chkHeaded(widgets::named<QCheckBox>(this, "chkHeaded", QStringLiteral("Headed Paper"))),
      Label2(widgets::label(this, "Label2", QStringLiteral("Depth of Header (cm)"))),
      txtDepth(widgets::lineBox(this, "txtDepth", 3)),
      Frame1(widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Invoice Details"))),
      txtHeader(widgets::lineBox(Frame1, "txtHeader", 40)),
      txtFooter(widgets::lineBox(Frame1, "txtFooter", 40)),
      chkOutlay(
          widgets::named<QCheckBox>(Frame1, "chkOutlay", QStringLiteral("Show outlay as total figure only"))),
      chkSepOutlay(
          widgets::named<QCheckBox>(Frame1, "chkSepOutlay", QStringLiteral("Show detail on seperate page"))),
      Frame2(widgets::named<QGroupBox>(this, "Frame2", QStringLiteral("Credit Note Details"))),
      txtCNHeader(widgets::lineBox(Frame2, "txtCNHeader", 40)),
      txtCNFooter(widgets::lineBox(Frame2, "txtCNFooter", 40)),
      cmdSave(widgets::button(this, "cmdSave", QStringLiteral("&Save"))),
      cmdAbandon(widgets::button(this, "cmdAbandon", QStringLiteral("&Abandon")))
{
    setWindowTitle(QStringLiteral("Invoice Defaults"));
    txtDepth->setFixedWidth(40);
    frameRows(Frame1, txtHeader, txtFooter, "Label1_0", "Label1_1");
    // The cast relies on frameRows having just given the frame a QGridLayout.
    auto *frame1 = static_cast<QGridLayout *>(Frame1->layout());
    frame1->addWidget(chkOutlay, 2, 0, 1, 2);
    frame1->addWidget(chkSepOutlay, 3, 0, 1, 2);
    frameRows(Frame2, txtCNHeader, txtCNFooter, "Label1_2", "Label1_3");
    auto *top = new QGridLayout;
    top->addWidget(chkHeaded, 0, 0);
    top->addWidget(Label2, 0, 1, Qt::AlignRight);
    top->addWidget(txtDepth, 0, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addLayout(widgets::buttonRow({cmdSave, cmdAbandon}, {}));

    widgets::filterKeys(txtDepth, widgets::KeyFilter::CurrencyOnly);
    validation()->setCheck(txtDepth, [this] { return txtDepth_Validate(); });
    // Abandon must work even while the depth is out of range, so it neither triggers validation
    // nor takes the focus from the box being edited.
    ui::setCausesValidation(cmdAbandon, false);
    cmdAbandon->setFocusPolicy(Qt::NoFocus);
    // `clicked` is not emitted by setChecked, so the handlers can set each other's boxes without
    // calling one another in a loop.
    on(chkHeaded, &QCheckBox::clicked, &frmInvoiceDefaults::chkHeaded_Click);
    on(chkOutlay, &QCheckBox::clicked, &frmInvoiceDefaults::chkOutlay_Click);
    on(chkSepOutlay, &QCheckBox::clicked, &frmInvoiceDefaults::chkSepOutlay_Click);
    on(cmdSave, &QPushButton::clicked, &frmInvoiceDefaults::cmdSave_Click);
    on(cmdAbandon, &QPushButton::clicked, &frmInvoiceDefaults::cmdAbandon_Click);
}

// Returns false, before anything is loaded, when the user may not produce invoices.
bool frmInvoiceDefaults::Form_Load()
{
    if (Refuse_Invoice_Production())
        return false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    const std::optional<InvoiceDefaults> d = Load_Defaults();
    loaded_ = d.has_value();
    if (d) {
        txtHeader->setText(d->header);
        txtFooter->setText(d->footer);
        txtDepth->setText(platform::runtime::Format(d->depthHead, QStringLiteral("0.0")));
        chkHeaded->setChecked(d->headedPaper);
        chkOutlay->setChecked(d->outlayTotal);
        // Must run before the separate-outlay box is set, since it clears that box when the outlay
        // total is off. A stored pair of total off and separate on therefore ends with both
        // ticked, through chkSepOutlay_Click.
        chkOutlay_Click();
        chkSepOutlay->setChecked(d->separateOutlay);
        chkSepOutlay_Click();
        txtCNHeader->setText(d->cnHeader);
        txtCNFooter->setText(d->cnFooter);
    } else {
        // With no stored defaults the outlay total starts unticked, so this disables the
        // separate-outlay box.
        chkOutlay_Click();
    }
    // Runs for both branches, so the depth box matches the headed-paper tick from the start.
    chkHeaded_Click();
    return true;
}

// Text that is not a number is replaced by "0.0" and accepted, while a number outside 0 to 9 is
// refused and left for the user to correct. The range is tested before rounding, so 9.04 is
// refused although it would show as 9.0.
bool frmInvoiceDefaults::txtDepth_Validate()
{
    const QString text = txtDepth->text();
    if (!platform::runtime::IsNumeric(text)) {
        txtDepth->setText(QStringLiteral("0.0"));
        return true;
    }
    const double depth = text.toDouble();
    if (depth < 0 || depth > kDeepestHead)
        return false;
    txtDepth->setText(platform::runtime::Format(depth, QStringLiteral("0.0")));
    return true;
}

void frmInvoiceDefaults::chkHeaded_Click()
{
    // Only editing is blocked: the depth keeps its text, and cmdSave_Click still stores it when
    // headed paper is off.
    txtDepth->setEnabled(chkHeaded->isChecked());
}

void frmInvoiceDefaults::chkOutlay_Click()
{
    // Without the total there is no separate detail, so the dependent tick is removed before its
    // box is disabled.
    if (!chkOutlay->isChecked())
        chkSepOutlay->setChecked(false);
    chkSepOutlay->setEnabled(chkOutlay->isChecked());
}

void frmInvoiceDefaults::chkSepOutlay_Click()
{
    // Ticking this box brings the outlay total with it; unticking it leaves the total as it was.
    if (chkSepOutlay->isChecked()) {
        chkOutlay->setChecked(true);
        chkSepOutlay->setEnabled(true);
    }
}

void frmInvoiceDefaults::cmdSave_Click()
{
    InvoiceDefaults d;
    d.header = txtHeader->text();
    d.footer = txtFooter->text();
    d.cnHeader = txtCNHeader->text();
    d.cnFooter = txtCNFooter->text();
    d.outlayTotal = chkOutlay->isChecked();
    d.separateOutlay = chkSepOutlay->isChecked();
    d.headedPaper = chkHeaded->isChecked();
    d.depthHead = depthOf(txtDepth->text());
    const UnitOutcome outcome = Save_Defaults(d);
    // The form closes once the defaults are committed, and also after a fatal outcome. With any
    // other outcome it stays open and keeps the entries, so the user can save again.
    if (outcome == UnitOutcome::Committed || outcome == UnitOutcome::Fatal)
        unload();
}

void frmInvoiceDefaults::cmdAbandon_Click()
{
    // Closes without calling Save_Defaults, so the stored defaults stay as they were.
    unload();
}

} // namespace invoices
