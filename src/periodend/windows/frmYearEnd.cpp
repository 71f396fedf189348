/*
 * Asks the manager which year-end jobs to run and up to which dates, and hands the answers back
 * without doing any of the work. ask() runs the window, Form_Load sets the starting ticks, and the
 * click handlers open and shut the boxes that go with them. The opening balance date leads: the
 * other three dates are proposed from it, and the supplier date may not be later. cmdOk_Click
 * tests the answers again before it fills chosen, and ask() returns that for the OK code alone.
 */
#include "periodend/windows/frmYearEnd.h"

#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/runtime/Dates.h"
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

namespace periodend {

namespace rt = platform::runtime;
namespace ui = platform::ui;

namespace {

// The codes given to done(). 0 is also what QDialog returns for a rejected dialog, so ending that
// way counts as cancelled in ask().
enum : int { YearEndCancelled = 0, YearEndChosen = 1 };

// An empty result means the text gives no usable date. Callers use that both to refuse a box and
// to find one that still needs a proposal.
std::optional<QDate> dateIn(const QLineEdit *box)
{
    return rt::parseDate(box->text(), rt::DateFloor::From1753);
}

// Day first with leading zeros, whatever the computer's regional settings, which is also the form
// the "01" test in txtDate_Validate looks for.
QString dayFirst(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

frmYearEnd::frmYearEnd() : Form(nullptr)
{
    setWindowTitle(QStringLiteral("Year End"));
    // With CustomizeWindowHint Qt adds just the parts named, so the title bar has no close button.
    // Form_QueryUnload deals with a close that comes some other way.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // The plural is the office's own term with an s added: Matter gives "Archive matters".
    const QString matters = common::MatterTerm.toLower() + QStringLiteral("s");
    const auto dateBox = [this](const char *name) {
        QLineEdit *box = widgets::lineBox(this, name, 10);
        // Measured on one digit more than a full date needs, so ten characters fit with a little
        // room.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
        return box;
    };
    const auto picker = [this](const char *name) {
        QPushButton *b = widgets::button(this, name, QStringLiteral("..."), QStringLiteral("Select date"));
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
        return b;
    };
    const auto check = [this](const char *name, const QString &caption) {
        return widgets::named<QCheckBox>(this, name, caption);
    };
    txtDate = dateBox("txtDate");
    cmdDate = picker("cmdDate");
    chkArchive = check("chkArchive", QStringLiteral("Archive ") + matters);
    chkDelMatters = check("chkDelMatters", QStringLiteral("Delete closed ") + matters);
    chkZZZOpenBal =
        check("chkZZZOpenBal",
              QStringLiteral("Delete history and bring forward opening balance only, on ZZZ999 A/cs"));
    chkBankRec = check("chkBankRec", QStringLiteral("Delete reconciled cheques and lodgements"));
    txtRecDate = dateBox("txtRecDate");
    cmdRecDate = picker("cmdRecDate");
    chkDeleteRequest = check("chkDeleteRequest", QStringLiteral("Delete processed cheque requests"));
    txtRequestDate = dateBox("txtRequestDate");
    cmdRequestDate = picker("cmdRequestDate");
    chkDelCheques = check("chkDelCheques", QStringLiteral("Delete printed cheques from cheque printing"));
    chkSupplierOB =
        check("chkSupplierOB", QStringLiteral("Delete transactions and bring forward opening balance only"));
    chkSupplierDelete =
        check("chkSupplierDelete", QStringLiteral("Only delete fully allocated transactions"));
    txtSupplierDelDate = dateBox("txtSupplierDelDate");
    cmdDeleteDate = picker("cmdDeleteDate");
    cmdOk = widgets::button(this, "cmdOk", QStringLiteral("OK"), QStringLiteral("Start year end"));
    cmdCancel =
        widgets::button(this, "cmdCancel", QStringLiteral("Cancel"), QStringLiteral("Cancel year end"));

    const auto dated = [this](const QString &caption, QLineEdit *box, QPushButton *button) {
        auto *row = new QHBoxLayout;
        row->addSpacing(24);
        row->addWidget(new QLabel(caption, this));
        row->addWidget(box);
        row->addWidget(button);
        row->addStretch();
        return row;
    };
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(
        widgets::label(this, "lblDate", QStringLiteral("Enter date for your new opening balances")));
    auto *opening = new QHBoxLayout;
    opening->addWidget(txtDate);
    opening->addWidget(cmdDate);
    opening->addStretch();
    outer->addLayout(opening);
    for (QCheckBox *box : {chkArchive, chkDelMatters, chkZZZOpenBal, chkBankRec})
        outer->addWidget(box);
    outer->addLayout(dated(QStringLiteral(" dated on or before"), txtRecDate, cmdRecDate));
    outer->addWidget(chkDeleteRequest);
    outer->addLayout(dated(QStringLiteral("requested on or before"), txtRequestDate, cmdRequestDate));
    outer->addWidget(chkDelCheques);
    outer->addWidget(widgets::label(this, "lblSuppliers", QStringLiteral("Suppliers Ledger :-")));
    outer->addWidget(chkSupplierOB);
    outer->addWidget(chkSupplierDelete);
    outer->addLayout(dated(QStringLiteral(" dated on or before"), txtSupplierDelDate, cmdDeleteDate));
    outer->addWidget(widgets::label(
        this, "lblBackup", QStringLiteral("Always take a SEPARATE BACKUP before running the year end.")));
    outer->addLayout(widgets::buttonRow({}, {cmdOk, cmdCancel}));

    // The four date boxes share the key filter, the picker link and the calendar button; their
    // checks differ and are set one by one below.
    ui::ValidationModel *model = validation();
    const std::pair<QLineEdit *, QPushButton *> boxes[] = {{txtDate, cmdDate},
                                                           {txtRecDate, cmdRecDate},
                                                           {txtRequestDate, cmdRequestDate},
                                                           {txtSupplierDelDate, cmdDeleteDate}};
    for (const auto &[box, button] : boxes) {
        widgets::filterKeys(box, widgets::KeyFilter::DateOnly);
        model->attachPicker(box, button);
        // A plain copy of the pointer, because C++17 does not let a lambda capture a structured
        // binding.
        QLineEdit *target = box;
        on(button, &QPushButton::clicked, [target] { widgets::frmMonthView::open(target); });
    }
    model->setCheck(txtDate, [this] { return txtDate_Validate(); });
    // These two dates need only be valid. The supplier date is also compared with the opening
    // date, so it has a method of its own.
    for (QLineEdit *box : {txtRecDate, txtRequestDate})
        model->setCheck(box, [box] { return widgets::Check_Date_Format(box) && rt::IsDate(box->text()); });
    model->setCheck(txtSupplierDelDate, [this] { return txtSupplierDelDate_Validate(); });
    on(model, &ui::ValidationModel::gotFocus, [](QWidget *control) {
        if (auto *box = qobject_cast<QLineEdit *>(control))
            box->selectAll();
    });
    // Lets the user cancel while a date box holds something its check would refuse.
    ui::setCausesValidation(cmdCancel, false);
    // toggled is raised when code changes a tick as well as when the user does, but not when the
    // tick stays as it was.
    on(chkBankRec, &QCheckBox::toggled, &frmYearEnd::chkBankRec_Click);
    on(chkDeleteRequest, &QCheckBox::toggled, &frmYearEnd::chkDeleteRequest_Click);
    on(chkSupplierOB, &QCheckBox::toggled, &frmYearEnd::chkSupplierOB_Click);
    on(chkSupplierDelete, &QCheckBox::toggled, &frmYearEnd::chkSupplierDelete_Click);
    on(cmdOk, &QPushButton::clicked, &frmYearEnd::cmdOk_Click);
    on(cmdCancel, &QPushButton::clicked, &frmYearEnd::cmdCancel_Click);
}

// The window object may have served before, so the last answer is dropped first. Any result but
// YearEndChosen gives an empty optional, which callers must take as "do not run".
std::optional<YearEndOptions> frmYearEnd::ask()
{
    frmYearEnd *w = ui::Forms::instance<frmYearEnd>();
    w->chosen.reset();
    const int result = w->exec();
    return result == YearEndChosen ? w->chosen : std::nullopt;
}

bool frmYearEnd::Form_Load()
{
    if (common::Refuse_Unless_Manager())
        return false;
    // With no font set up the window keeps the one it has.
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    leaving = false;
    for (QLineEdit *box : {txtDate, txtRecDate, txtRequestDate, txtSupplierDelDate})
        box->clear();
    for (QCheckBox *box : {chkArchive, chkBankRec, chkDeleteRequest, chkDelCheques})
        box->setChecked(true);
    // Neither supplier option starts ticked, so cmdOk_Click makes the user choose one.
    for (QCheckBox *box : {chkDelMatters, chkZZZOpenBal, chkSupplierOB, chkSupplierDelete})
        box->setChecked(false);
    // Called by hand because setChecked raises nothing when the box was already ticked, and the
    // date boxes must match either way.
    chkBankRec_Click();
    chkDeleteRequest_Click();
    // These follow the setChecked calls because clearing chkSupplierOB can run its handler, which
    // opens the supplier date box; with neither option ticked it has to start shut.
    chkSupplierOB->setEnabled(true);
    chkSupplierDelete->setEnabled(true);
    txtSupplierDelDate->setEnabled(false);
    cmdDeleteDate->setEnabled(false);
    txtDate->setFocus(Qt::OtherFocusReason);
    return true;
}

void frmYearEnd::Form_QueryUnload(bool &cancel, ui::UnloadMode mode)
{
    // Left through OK or Cancel only.
    if (mode == ui::UnloadMode::CloseBox && !leaving)
        cancel = true;
}

// Returning false refuses the date, either because it cannot be read or because the user answers
// No. The question looks at the text itself: 01/04/2025 passes unasked, 15/04/2025 is asked about.
bool frmYearEnd::txtDate_Validate()
{
    if (!widgets::Check_Date_Format(txtDate))
        return false;
    const std::optional<QDate> date = dateIn(txtDate);
    if (!date)
        return false;
    if (!txtDate->text().startsWith(QStringLiteral("01")) &&
        ui::MsgBox(QStringLiteral("An opening balance date is usually the first of a month.") +
                       QStringLiteral("\r\r") + QStringLiteral("Is this opening balance date correct - ") +
                       txtDate->text() + QStringLiteral("?"),
                   ui::MsgButtons::vbYesNo, ui::MsgIcon::vbInformation, QString()) != ui::MsgResult::vbYes)
        return false;
    // For an opening date of 01/04/2025 these give 01/04/2024, 01/01/2025 and 01/10/2024. A box
    // that already holds a date is left alone, so changing the opening date later does not move
    // it. addMonths falls back to the month's last day: 31/05/2025 less 3 months is 28/02/2025.
    const std::pair<QLineEdit *, int> proposals[] = {
        {txtRecDate, 12}, {txtRequestDate, 3}, {txtSupplierDelDate, 6}};
    for (const auto &[box, months] : proposals)
        if (!dateIn(box))
            box->setText(dayFirst(date->addMonths(-months)));
    return true;
}

bool frmYearEnd::txtSupplierDelDate_Validate()
{
    if (!widgets::Check_Date_Format(txtSupplierDelDate))
        return false;
    const std::optional<QDate> date = dateIn(txtSupplierDelDate);
    if (!date)
        return false;
    // Without an opening-balance date there is nothing to compare with yet; OK compares again.
    const std::optional<QDate> opening = dateIn(txtDate);
    // The same day as the opening balance is allowed; a later one is not.
    if (opening && *date > *opening) {
        ui::MsgBox(QStringLiteral("Date entered is after opening balance date."), ui::MsgButtons::vbOKOnly,
                   ui::MsgIcon::vbCritical, QStringLiteral("Warning!!!"));
        return false;
    }
    return true;
}

void frmYearEnd::chkBankRec_Click()
{
    txtRecDate->setEnabled(chkBankRec->isChecked());
    cmdRecDate->setEnabled(chkBankRec->isChecked());
}

void frmYearEnd::chkDeleteRequest_Click()
{
    txtRequestDate->setEnabled(chkDeleteRequest->isChecked());
    cmdRequestDate->setEnabled(chkDeleteRequest->isChecked());
}

// The two supplier options shut each other out: ticking one clears and disables the other, which
// opens again when the first is unticked. Clearing the other runs its handler in turn, but that
// ends there, since its own setChecked sits in the ticked branch.
void frmYearEnd::chkSupplierOB_Click()
{
    const bool only = chkSupplierOB->isChecked();
    if (only)
        chkSupplierDelete->setChecked(false);
    chkSupplierDelete->setEnabled(!only);
    txtSupplierDelDate->setEnabled(!only);
    cmdDeleteDate->setEnabled(!only);
}

void frmYearEnd::chkSupplierDelete_Click()
{
    if (chkSupplierDelete->isChecked()) {
        // If this clears a tick, chkSupplierOB_Click runs first and opens the supplier controls;
        // the lines after it then settle the final state.
        chkSupplierOB->setChecked(false);
        chkSupplierOB->setEnabled(false);
        txtSupplierDelDate->setEnabled(true);
        cmdDeleteDate->setEnabled(true);
    } else {
        chkSupplierOB->setEnabled(true);
    }
}

void frmYearEnd::cmdOk_Click()
{
    const std::optional<QDate> opening = dateIn(txtDate);
    if (!opening) {
        ui::MsgBox(QStringLiteral("You must enter a valid opening balance date."), ui::MsgButtons::vbOKOnly,
                   ui::MsgIcon::vbInformation);
        validation()->setFocusTo(txtDate);
        return;
    }
    // Needed for the options below too: they carry no flag for chkSupplierDelete, so
    // YearEndSupplierOBOnly being false has to mean that the dated deletion was chosen.
    if (!chkSupplierOB->isChecked() && !chkSupplierDelete->isChecked()) {
        ui::MsgBox(QStringLiteral("You must select one of the supplier ledger options."),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbInformation);
        return;
    }
    // A ticked option goes to work with its own date only; a box left empty or wrong is not guessed at.
    const std::pair<QCheckBox *, QLineEdit *> dated[] = {{chkBankRec, txtRecDate},
                                                         {chkDeleteRequest, txtRequestDate},
                                                         {chkSupplierDelete, txtSupplierDelDate}};
    for (const auto &[option, box] : dated) {
        const std::optional<QDate> date = dateIn(box);
        // The supplier date is held against the opening date again, because the opening date can
        // have changed since that box was checked. With an opening date of 01/04/2025, 02/04/2025
        // stops here and 01/04/2025 goes on.
        if (option->isChecked() && (!date || (box == txtSupplierDelDate && *date > *opening))) {
            ui::MsgBox(QStringLiteral("You must enter a valid date for each option you have ticked."),
                       ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbInformation);
            validation()->setFocusTo(box);
            return;
        }
    }
    if (ui::MsgBox(QStringLiteral("Are you sure you want to start your year end?"), ui::MsgButtons::vbYesNo,
                   ui::MsgIcon::vbQuestion) != ui::MsgResult::vbYes) {
        // A No puts the focus on Cancel, so a stray Enter or space does not start the year end
        // again.
        cmdCancel->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Form_Load asked this when the window opened; it is asked again here before any choice is
    // handed over.
    if (common::Refuse_Unless_Manager())
        return;
    ui::MsgBox(QStringLiteral("Do not shutdown your computer while the year end is running."),
               ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation, QStringLiteral("WARNING !!!!"));
    YearEndOptions o;
    o.YearEndArchive = chkArchive->isChecked();
    o.YearEndDeleteClosed = chkDelMatters->isChecked();
    o.YearEndDeleteBankRec = chkBankRec->isChecked();
    o.YearEndDeleteRequests = chkDeleteRequest->isChecked();
    o.YearEndZZZBalances = chkZZZOpenBal->isChecked();
    o.YearEndDeleteCheques = chkDelCheques->isChecked();
    o.YearEndSupplierOBOnly = chkSupplierOB->isChecked();
    o.YearEndOBalDate = *opening;
    // A date is passed on even when its option is not ticked, and a box without one gives a null
    // QDate. Whoever reads the options must go by the flag and not by the date.
    o.YearEndRecDate = dateIn(txtRecDate).value_or(QDate());
    o.YearEndRequestDate = dateIn(txtRequestDate).value_or(QDate());
    o.YearEndSupplierDate = o.YearEndSupplierOBOnly ? QDate() : dateIn(txtSupplierDelDate).value_or(QDate());
    chosen = o;
    // Set before done(), so that a close raised on the way out is not turned down by
    // Form_QueryUnload.
    leaving = true;
    done(YearEndChosen);
}

// Drops any earlier choice as well as giving the cancel code, so nothing is left in chosen.
void frmYearEnd::cmdCancel_Click()
{
    chosen.reset();
    leaving = true;
    done(YearEndCancelled);
}

} // namespace periodend
