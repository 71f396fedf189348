/*
 * Builds the boxes, pickers and value labels of one time entry inside frames the window supplies,
 * and wires them to look-ups, checks and the posting. A known fee-earner code fills `rates`; those
 * rates with the units and multiplier give the figure in labTransNet. That label's text is what
 * the entry check reads and values() posts, so Show_Time_Value has to run before either.
 * Post_Entry runs the closing sequence: entry check, right and period, values(), posting, and then
 * what is remembered for the next entry. The window must call readTimeUnit before any minutes are
 * worked out, because minutesPerUnit starts at 0.
 */
#include "time/windows/TimeEntryFields.h"

#include "clients/windows/frmMatterList.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Change.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "posting/QuickDescriptions.h"
#include "posting/TimePosting.h"
#include "posting/windows/AccountPanels.h"
#include "posting/windows/frmQuickList.h"
#include "time/windows/TimeWindows.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/frmCodeList.h"
#include "widgets/frmMonthView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace timerec {

namespace ui = platform::ui;
namespace rt = platform::runtime;

namespace {

// The width is measured from the button's own font plus 16 pixels, so the dots still fit in a
// larger font.
QPushButton *timePicker(QWidget *parent, const char *name, const QString &tip)
{
    QPushButton *b = widgets::button(parent, name, QStringLiteral("..."), tip);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    return b;
}

// Disabling alone would leave the box its editable background, so the Base colour is set to the
// window's. The text stays readable to the code: values() still picks up whatever the box holds.
void greyBox(QLineEdit *box)
{
    box->setEnabled(false);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    box->setPalette(p);
}

} // namespace

QHBoxLayout *timeBoxRow(std::initializer_list<QWidget *> controls, bool stretch)
{
    auto *row = new QHBoxLayout;
    for (QWidget *c : controls)
        row->addWidget(c);
    // The stretch at the end takes the spare width, so the controls keep to the left. Without it a
    // control that can grow, such as the details box, fills the row.
    if (stretch)
        row->addStretch();
    return row;
}

// Only the last widget of a line advances `row`, so the widgets before it share that line. Two
// lines are used: starting at 0 it returns 2. The grid must already be set on its frame, since the
// new labels take their parent from it.
int TimeEntryFields::layMatterRows(QGridLayout &grid, int row)
{
    grid.addWidget(new QLabel(common::MatterTerm, grid.parentWidget()), row, 0);
    grid.addLayout(timeBoxRow({txtTrans, cmdMatterList}), row, 1);
    grid.addWidget(labBalType, row, 2, Qt::AlignRight);
    grid.addWidget(labMatBalance, row++, 3);
    grid.addWidget(labMatDetails, row++, 1, 1, 3);
    return row;
}

// Lays five lines on the four columns of layMatterRows: date with week, reference, details, units,
// and multiplier with value. Starting at 2 it returns 7, the first free line. labHours is not
// placed here, as only the sheet shows it.
int TimeEntryFields::layEntryRows(QGridLayout &grid, int row, bool detailsStretch)
{
    QWidget *frame = grid.parentWidget();
    grid.addWidget(new QLabel(QStringLiteral("Date"), frame), row, 0);
    grid.addLayout(timeBoxRow({txtTransDate, cmdTransDate}), row, 1);
    grid.addWidget(new QLabel(QStringLiteral("Week Num."), frame), row, 2, Qt::AlignRight);
    grid.addWidget(txtWeekNumber, row++, 3);
    grid.addWidget(new QLabel(QStringLiteral("Ref."), frame), row, 0);
    grid.addWidget(txtTransRef, row++, 1);
    grid.addWidget(new QLabel(QStringLiteral("Details"), frame), row, 0);
    grid.addLayout(timeBoxRow({txtTransDetails, cmdQuickDes}, detailsStretch), row++, 1, 1, 3);
    grid.addWidget(new QLabel(QStringLiteral("Units"), frame), row, 0);
    grid.addWidget(txtUnits, row++, 1);
    grid.addWidget(new QLabel(QStringLiteral("Multiplier"), frame), row, 0);
    grid.addLayout(timeBoxRow({txtMultiplier, labRate}), row, 1);
    grid.addWidget(new QLabel(QStringLiteral("Value"), frame), row, 2, Qt::AlignRight);
    grid.addWidget(labTransNet, row++, 3);
    return row;
}

// The handlers below capture `this` but are tied to the window, and this object is no QObject that
// could disconnect itself. The window must therefore keep it alive for as long as its controls can
// still send signals.
TimeEntryFields::TimeEntryFields(ui::Form &window, TimeEntryKind kind, QWidget *feeFrame,
                                 QWidget *matterFrame, QWidget *entryFrame)
    : window_(window), kind_(kind)
{
    txtFeeEarner = widgets::lineBox(feeFrame, "txtFeeEarner", 6);
    cmdFeeList = timePicker(feeFrame, "cmdFeeList", QString());
    labFeeName = widgets::label(feeFrame, "labFeeName");
    labChargeRate = widgets::label(feeFrame, "labChargeRate");
    // An explicit hide survives the showing of the parent frame. The other two kinds show the
    // charge beside the fee earner's name instead.
    labChargeRate->setVisible(kind == TimeEntryKind::Sheet);
    txtTrans = widgets::lineBox(matterFrame, "txtTrans", 9);
    cmdMatterList = timePicker(matterFrame, "cmdMatterList", QString());
    labMatDetails = widgets::label(matterFrame, "labMatDetails");
    labMatBalance = widgets::label(matterFrame, "labMatBalance");
    labBalType = widgets::label(matterFrame, "labBalType", QStringLiteral("Time Balance"));
    txtTransDate = widgets::lineBox(entryFrame, "txtTransDate", 10);
    cmdTransDate = timePicker(entryFrame, "cmdTransDate", QStringLiteral("Select date"));
    txtWeekNumber = widgets::lineBox(entryFrame, "txtWeekNumber", 2);
    txtTransRef = widgets::lineBox(entryFrame, "txtTransRef", 10);
    txtTransDetails = widgets::lineBox(entryFrame, "txtTransDetails", 40);
    cmdQuickDes = timePicker(entryFrame, "cmdQuickDes", QStringLiteral("Recent details list"));
    txtUnits = widgets::lineBox(entryFrame, "txtUnits", 3);
    txtMultiplier = widgets::lineBox(entryFrame, "txtMultiplier", 1);
    labRate = widgets::label(entryFrame, "labRate");
    labTransNet = widgets::label(entryFrame, "labTransNet");
    labHours = widgets::label(entryFrame, "labHours");
    labHours->setVisible(kind == TimeEntryKind::Sheet);

    cmdFeeList->setToolTip(QStringLiteral("Select ") + common::FeeEarnerTerm.toLower());
    cmdMatterList->setToolTip(QStringLiteral("Select ") + common::MatterTerm.toLower());

    widgets::filterKeys(txtFeeEarner, widgets::KeyFilter::MakeCapsCapsOnly);
    matterKeys(txtTrans);
    widgets::filterKeys(txtTransDate, widgets::KeyFilter::DateOnly);
    for (QLineEdit *box : {txtWeekNumber, txtUnits, txtMultiplier})
        widgets::filterKeys(box, widgets::KeyFilter::NumberOnly);

    ui::ValidationModel *model = window.validation();
    // This is the look-up made on leaving the box, so it may call feeEarnerAccepted. An unknown
    // code is reported to the user here and refused; the look-up itself only answers false.
    model->setCheck(txtFeeEarner, [this] {
        if (feeEarnerLookup(true))
            return true;
        posting::Refuse_Unknown(txtFeeEarner, common::FeeEarnerTerm);
        return false;
    });
    model->setCheck(txtTrans, [this] { return matterCheck(); });
    model->setCheck(txtTransDate, [this] { return dateCheck(); });
    model->setCheck(txtWeekNumber, [this] { return weekCheck(); });
    model->setCheck(txtUnits, [this] { return unitsCheck(); });
    model->setCheck(txtMultiplier, [this] { return multiplierCheck(); });
    model->attachPicker(txtFeeEarner, cmdFeeList);
    model->attachPicker(txtTrans, cmdMatterList);
    model->attachPicker(txtTransDate, cmdTransDate);
    // Selecting the whole text lets the next key replace it. The cast passes over controls that
    // are not line boxes, such as the picker buttons.
    ui::connectGuarded(&window, model, &ui::ValidationModel::gotFocus, [](QWidget *control) {
        if (auto *box = qobject_cast<QLineEdit *>(control))
            box->selectAll();
    });
    // Typing looks up with `leaving` false: a short code that matches on the way to a longer one
    // shows its name but must not call feeEarnerAccepted, which locks the box in the single entry.
    ui::onChange(txtFeeEarner, &window, [this] { feeEarnerLookup(false); });
    // The details and balance follow each change of the text. matterCheck calls matterLookedUp
    // too, so whoever sets that callback must accept repeated answers for the same matter.
    ui::onChange(txtTrans, &window, [this] {
        const bool found = posting::Show_Matter_Info(txtTrans, labMatDetails, labMatBalance, labBalType,
                                                     QStringLiteral("\r\n"));
        if (matterLookedUp)
            matterLookedUp(found);
    });
    const widgets::PickAdjust adjust =
        kind == TimeEntryKind::Sheet ? widgets::PickAdjust::None : widgets::PickAdjust::Less80;
    ui::connectGuarded(&window, cmdFeeList, &QPushButton::clicked, [this, adjust] {
        widgets::frmCodeList::open(txtFeeEarner, QStringLiteral("FeeEarners"), adjust);
    });
    ui::connectGuarded(&window, cmdMatterList, &QPushButton::clicked,
                       [this, adjust] { clients::frmMatterList::open(txtTrans, adjust); });
    ui::connectGuarded(&window, cmdTransDate, &QPushButton::clicked,
                       [this] { widgets::frmMonthView::open(txtTransDate); });
    ui::connectGuarded(&window, cmdQuickDes, &QPushButton::clicked,
                       [this] { posting::frmQuickList::open(txtTransDetails, QStringLiteral("TLTS")); });
}

// A greyed week or multiplier box gets "1" because both are still read as numbers when the entry
// is valued, checked and posted. The reference needs no default, as it is posted as plain text.
void TimeEntryFields::Apply_Time_Settings()
{
    const TimeEntrySettings settings = Load_Time_Settings();
    if (settings.noReference)
        greyBox(txtTransRef);
    if (settings.noWeekNumber) {
        txtWeekNumber->setText(QStringLiteral("1"));
        greyBox(txtWeekNumber);
    }
    if (settings.noMultiplier) {
        txtMultiplier->setText(QStringLiteral("1"));
        greyBox(txtMultiplier);
    }
}

void TimeEntryFields::readTimeUnit()
{
    minutesPerUnit = posting::Get_Time_Unit();
}

// Clears the name first, so an unknown code never stands beside the previous fee earner's name. On
// a miss `rates` keeps its last values and no callback is made; on a hit the rates are stored
// before feeEarnerAccepted runs, so the callback can rely on them.
bool TimeEntryFields::feeEarnerLookup(bool leaving)
{
    labFeeName->clear();
    const std::optional<FeeEarnerRates> found = Load_Fee_Earner(txtFeeEarner->text());
    if (!found)
        return false;
    rates = *found;
    if (kind_ == TimeEntryKind::Sheet) {
        labFeeName->setText(rates.name);
        labChargeRate->setText(rt::Format(rates.charge, QStringLiteral("0.00")));
    } else {
        // Name and charge share one label here, with the charge at two decimals: a rate of 85
        // shows as "CR: 85.00" after the name.
        labFeeName->setText(rates.name + QStringLiteral("   CR: ") +
                            rt::Format(rates.charge, QStringLiteral("0.00")));
        showFactor();
    }
    if (leaving && feeEarnerAccepted)
        feeEarnerAccepted();
    return true;
}

// An empty or unreadable multiplier counts as 1, the same fallback Show_Time_Value and values()
// use, so the factor shown and the value agree.
void TimeEntryFields::showFactor()
{
    const int n = wholeNumber(txtMultiplier->text()).value_or(1);
    labRate->setText(rt::Format(rates.factor(n), QStringLiteral("0.00")));
}

bool TimeEntryFields::matterCheck()
{
    const bool found =
        posting::Check_Matter_Box(txtTrans, labMatDetails, labMatBalance, labBalType, QStringLiteral("\r\n"));
    if (matterLookedUp)
        matterLookedUp(found);
    return found;
}

// rememberedDate goes in by reference: it fills an empty box and is replaced by a date that
// passes.
bool TimeEntryFields::dateCheck()
{
    return Check_Time_Date(txtTransDate, rememberedDate);
}

bool TimeEntryFields::weekCheck()
{
    if (kind_ == TimeEntryKind::Sheet)
        return Sheet_Week_Valid(txtWeekNumber->text());
    // Entry_Week_Valid may change the text it is given, so it works on a copy. The copy goes back
    // into the box only if it differs, and it does so even when the answer is a refusal.
    QString text = txtWeekNumber->text();
    const bool ok = Entry_Week_Valid(text);
    if (text != txtWeekNumber->text())
        txtWeekNumber->setText(text);
    return ok;
}

bool TimeEntryFields::unitsCheck()
{
    if (!rt::IsNumeric(txtUnits->text()))
        return false;
    Show_Time_Value();
    return true;
}

// A refused multiplier is put back to "1" and the check still fails; the factor and value are
// worked out again only after an accepted one.
bool TimeEntryFields::multiplierCheck()
{
    if (!Multiplier_Valid(txtMultiplier->text())) {
        txtMultiplier->setText(QStringLiteral("1"));
        return false;
    }
    showFactor();
    Show_Time_Value();
    return true;
}

// Unreadable units count as 0 and an unreadable multiplier as 1, so this can be called while the
// entry is half filled in.
void TimeEntryFields::Show_Time_Value()
{
    const int n = wholeNumber(txtMultiplier->text()).value_or(1);
    const int units = wholeNumber(txtUnits->text()).value_or(0);
    labTransNet->setText(Time_Value_Text(units, Time_Rate(rates.charge, rates.factor(n))));
    // Widened to 64 bits before multiplying, so large units cannot overflow an int. With 6 minutes
    // per unit, 5 units show as "30 min".
    if (kind_ == TimeEntryKind::Sheet)
        labHours->setText(QString::number(static_cast<qint64>(units) * minutesPerUnit) +
                          QStringLiteral(" min"));
}

// Gathers every finding in one EntryCheck before showing anything, so the user gets all warnings
// in a single message. It does not look at the user's rights or the period; Post_Entry asks about
// those next.
bool TimeEntryFields::Check_Time_Entry()
{
    EntryCheck check;
    // Only the single entry tests the fee earner here, and only for an empty box. The other kinds
    // leave those two members as EntryCheck sets them.
    if (kind_ == TimeEntryKind::Entry) {
        check.feeEarnerLine = QStringLiteral("     You have not entered a valid ") + common::FeeEarnerTerm;
        check.feeEarnerMissing = txtFeeEarner->text().trimmed().isEmpty();
        check.matterLine = QStringLiteral("     You have not entered a ") + common::MatterTerm +
                           QStringLiteral(" reference.");
    } else {
        check.matterLine = QStringLiteral("     You have not entered a valid ") + common::MatterTerm +
                           QStringLiteral(" Reference.");
    }
    // The matter is looked up again in the table instead of relying on the label. Case is ignored,
    // so "ab12" finds "AB12", and no row at all means the matter is missing. The typed text is
    // bound as a parameter, so a quote in it stays part of the value.
    check.matterMissing =
        common::DataConnection
            .query(QStringLiteral(
                       "SELECT Number FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE"),
                   {txtTrans->text()})
            .eof();
    check.dateMissing = !rt::IsDate(txtTransDate->text());
    if (kind_ == TimeEntryKind::Sheet) {
        // The sheet checks copies: its boxes stay as typed, and a week that is no number is refused.
        check.weekText = rt::IsNumeric(txtWeekNumber->text()) ? txtWeekNumber->text() : QStringLiteral("0");
        check.amountText = rt::IsNumeric(labTransNet->text()) ? labTransNet->text() : QStringLiteral("0.00");
    } else {
        // Unlike the sheet, these windows write the defaults into the controls, because values()
        // later reads the same label and box. A label still empty, with no units entered yet,
        // becomes "0.00", which CCur can convert.
        if (!rt::IsNumeric(labTransNet->text()))
            labTransNet->setText(QStringLiteral("0.00"));
        if (!rt::IsNumeric(txtWeekNumber->text()))
            txtWeekNumber->setText(QStringLiteral("1"));
        check.weekText = txtWeekNumber->text();
        check.amountText = labTransNet->text();
    }
    const QStringList lines = entryWarnings(check);
    if (lines.isEmpty())
        return true;
    ui::MsgBox(warningsText(lines), ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation,
               QStringLiteral("Warning!"));
    return false;
}

// Converts without judging, so Check_Time_Entry should have passed first. Numbers that cannot be
// read fall back to week 1, 0 units and multiplier 1. Apart from the message about the time it
// changes nothing on the window.
std::optional<posting::TimeEntry> TimeEntryFields::values() const
{
    posting::TimeEntry v;
    v.FeeEarner = txtFeeEarner->text();
    v.Matter = txtTrans->text();
    v.TheDate = txtTransDate->text();
    v.Details = txtTransDetails->text();
    v.Reference = txtTransRef->text();
    v.WeekNumber = wholeNumber(txtWeekNumber->text()).value_or(1);
    v.Units = wholeNumber(txtUnits->text()).value_or(0);
    v.Multiplier = wholeNumber(txtMultiplier->text()).value_or(1);
    // The charge is the figure the user saw, read back from the label. The cost comes from the
    // units and the cost rate alone, so the multiplier does not raise it.
    v.ChargeValue = rt::CCur(labTransNet->text());
    v.CostValue = Cost_Value(v.Units, rates.cost);
    const std::optional<int> minutes = Actual_Minutes(v.Units, minutesPerUnit);
    if (!minutes) {
        ui::MsgBox(QStringLiteral("The time of this entry is too long to post.  Enter fewer units."),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation, QStringLiteral("Warning!"));
        return std::nullopt;
    }
    v.Minutes = *minutes;
    return v;
}

// Widths are multiples of the width of "0" in the units box's font plus a 12-pixel margin: with a
// digit of 7 pixels the fee-earner box is 7 * 8 + 12 = 68 wide. The matter details keep room for
// two lines even while empty, so the rows below do not jump when a matter is found.
int TimeEntryFields::Size_Boxes()
{
    const int digit = txtUnits->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    txtFeeEarner->setFixedWidth(digit * 8 + 12);
    txtTrans->setFixedWidth(digit * 11 + 12);
    txtTransDate->setFixedWidth(digit * 11 + 12);
    txtWeekNumber->setFixedWidth(digit * 3 + 12);
    txtTransRef->setFixedWidth(digit * 12 + 12);
    txtTransDetails->setMinimumWidth(digit * 34);
    txtUnits->setFixedWidth(digit * 4 + 12);
    txtMultiplier->setFixedWidth(digit * 3 + 12);
    labMatDetails->setMinimumHeight(labMatDetails->fontMetrics().height() * 2);
    labMatBalance->setMinimumWidth(digit * 14);
    labMatBalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labRate->setMinimumWidth(digit * 6);
    labTransNet->setMinimumWidth(digit * 12);
    return digit;
}

bool TimeEntryFields::Post_Entry(const QString &notPosted, QString &details)
{
    // The entry check comes first, and the right and period are asked about only when it passes,
    // so the user sees one refusal at a time.
    if (!Check_Time_Entry() || Time_Posting_Refused())
        return false;
    const std::optional<posting::TimeEntry> v = values();
    if (!v)
        return false;
    const posting::RowResult r = posting::Post_Time_Entry(*v);
    // A fatal outcome ends here without the `notPosted` message; the other failures show it,
    // followed by a blank line and the reason if there is one.
    if (r.outcome == posting::RowOutcome::Fatal)
        return false;
    if (!r.posted()) {
        platform::ui::MsgBox(notPosted +
                                 (r.reason.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + r.reason),
                             platform::ui::MsgButtons::vbOKOnly, platform::ui::MsgIcon::vbExclamation,
                             QStringLiteral("Warning!"));
        return false;
    }
    // Reached only after a successful posting, so a refused entry alters neither the remembered
    // details nor the remembered date. The key is the one cmdQuickDes hands to the quick list.
    posting::Quick_Description(QStringLiteral("TLTS"), v->Details);
    details = v->Details;
    rememberedDate = platform::runtime::CDate(v->TheDate);
    return true;
}

} // namespace timerec
