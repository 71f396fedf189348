/*
 * Keeps the amount above which each interest band applies, and the dated rates of the band chosen.
 * A valid two-digit band number sets m_band and opens the rest of the window; anything else
 * empties m_band and closes it again. Rates are handled in one of two modes: New, where one can be
 * inserted, and Edit, entered by double-clicking a row, where the rate numbered m_rateId can be
 * updated or deleted. After a committed change the grid is read again and the mode returns to New.
 * Rates are typed as percentages and stored as fractions.
 */
#include "settings/windows/frmIntBands.h"
#include "widgets/ColumnFit.h"

#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Change.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "settings/InterestRecords.h"
#include "settings/windows/SettingsControls.h"
#include "settings/windows/frmIntBandList.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/PickList.h"
#include "widgets/Twips.h"
#include "widgets/frmMonthView.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace settings {

namespace ui = platform::ui;
using platform::db::UnitOutcome;
using platform::runtime::Currency;
using platform::runtime::Format;
using namespace ui::boxes;

namespace {

// Compared as text with the band box and m_band, so the leading zero counts.
const QString kFirstBand = QStringLiteral("01");
const QString kEmptyRate = QStringLiteral("0.000");

// Made without a parent: the layout of the frame it is added to gives it one, and that parent then
// deletes it.
QLineEdit *bandBox(const char *name, int maxLength)
{
    return widgets::lineBox(nullptr, name, maxLength);
}

void interestInfo(const QString &text, const QString &title)
{
    MsgBox(text, MsgButtons::vbOKOnly, MsgIcon::vbInformation, title);
}

} // namespace

frmIntBands::frmIntBands()
    : Form(nullptr), fraBand(widgets::named<QGroupBox>(this, "fraBand", QStringLiteral("Band Details"))),
      txtBandCode(bandBox("txtBandCode", 2)),
      cmdBandList(
          settingsButton(QStringLiteral("..."), QStringLiteral("cmdBandList"), QStringLiteral("Band list"))),
      txtBandValue(bandBox("txtBandValue", 9)),
      cmdBandUpdate(settingsButton(QStringLiteral("Up&date"), QStringLiteral("cmdBandUpdate"),
                                   QStringLiteral("Update band"))),
      labInfo(new QLabel),
      fraRates(widgets::named<QGroupBox>(this, "fraRates", QStringLiteral("Rate Details"))),
      dgdRates(new QTableView), txtDate(bandBox("txtDate", 10)),
      cmdDate(
          settingsButton(QStringLiteral("..."), QStringLiteral("cmdDate"), QStringLiteral("Select date"))),
      txtRate(bandBox("txtRate", 6)), labRateInfo(new QLabel),
      cmdInsertRate(settingsButton(QStringLiteral("&Insert"), QStringLiteral("cmdInsertRate"),
                                   QStringLiteral("Insert rate"))),
      cmdUpdateRate(settingsButton(QStringLiteral("&Update"), QStringLiteral("cmdUpdateRate"),
                                   QStringLiteral("Update selected rate"))),
      cmdDelRate(settingsButton(QStringLiteral("&Delete"), QStringLiteral("cmdDelRate"),
                                QStringLiteral("Delete selected rate"))),
      cmdClearRate(settingsButton(QStringLiteral("&Clear"), QStringLiteral("cmdClearRate"),
                                  QStringLiteral("Clear rate details"))),
      cmdAbandon(settingsButton(QStringLiteral("&Abandon"), QStringLiteral("cmdAbandon"),
                                QStringLiteral("Exit interest rates")))
{
    setWindowTitle(QStringLiteral("Interest Calculator Bands & Rates"));
    labInfo->setObjectName(QStringLiteral("labInfo"));
    labRateInfo->setObjectName(QStringLiteral("labRateInfo"));
    dgdRates->setObjectName(QStringLiteral("dgdRates"));
    for (QPushButton *b : {cmdBandList, cmdDate})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12);
    txtBandValue->setAlignment(Qt::AlignRight);
    txtRate->setAlignment(Qt::AlignRight);
    widgets::filterKeys(txtBandCode, widgets::KeyFilter::NumberOnly);
    widgets::filterKeys(txtBandValue, widgets::KeyFilter::NumberOnly);
    widgets::filterKeys(txtDate, widgets::KeyFilter::DateOnly);
    widgets::filterKeys(txtRate, widgets::KeyFilter::PercentOnly);
    // These three have their text selected when they take the focus, and the date box also
    // refreshes the rate buttons; see eventFilter.
    for (QLineEdit *box : {txtBandCode, txtDate, txtRate})
        box->installEventFilter(this);
    // The grid is for choosing one whole row. A rate is changed in the boxes below it, where the
    // date and rate can be checked, and never in the cell.
    dgdRates->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgdRates->setSelectionMode(QAbstractItemView::SingleSelection);
    dgdRates->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgdRates->verticalHeader()->hide();

    auto *band = new QGridLayout(fraBand);
    auto *bandLabel = new QLabel(QStringLiteral("Band"));
    bandLabel->setBuddy(txtBandCode);
    auto *amountLabel = new QLabel(QStringLiteral("Amt's in excess of"));
    amountLabel->setBuddy(txtBandValue);
    band->addWidget(bandLabel, 0, 0);
    band->addWidget(txtBandCode, 0, 1);
    band->addWidget(cmdBandList, 0, 2);
    band->addWidget(amountLabel, 1, 0);
    band->addWidget(txtBandValue, 1, 1);
    band->addWidget(cmdBandUpdate, 1, 2);
    band->addWidget(labInfo, 2, 0, 1, 3);

    auto *rates = new QGridLayout(fraRates);
    rates->addWidget(dgdRates, 0, 0, 1, 4);
    auto *dateLabel = new QLabel(QStringLiteral("Date"));
    dateLabel->setBuddy(txtDate);
    auto *rateLabel = new QLabel(QStringLiteral("Rate"));
    rateLabel->setBuddy(txtRate);
    rates->addWidget(dateLabel, 1, 0);
    rates->addWidget(txtDate, 1, 1);
    rates->addWidget(cmdDate, 1, 2);
    rates->addWidget(rateLabel, 2, 0);
    rates->addWidget(txtRate, 2, 1);
    rates->addWidget(labRateInfo, 2, 2, 1, 2);
    rates->addLayout(buttonRow({cmdInsertRate, cmdUpdateRate, cmdDelRate, cmdClearRate}), 3, 0, 1, 4);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraBand);
    layout->addWidget(fraRates);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdAbandon);
    layout->addLayout(bottom);

    ui::ValidationModel *model = validation();
    // The same function serves as the check on leaving the box and, through onChange below, as the
    // lookup while typing. In the second case its result is ignored and only what it shows
    // matters.
    model->setCheck(txtBandCode, [this] { return Band_Okay(); });
    model->setCheck(txtBandValue, [this] { return txtBandValue_Validate(); });
    model->setCheck(txtDate, [this] { return widgets::Check_Date_Format(txtDate); });
    model->setCheck(txtRate, [this] { return txtRate_Validate(); });
    model->attachPicker(txtBandCode, cmdBandList);
    model->attachPicker(txtDate, cmdDate);
    // Lets the window be left with a band half typed or a rate that fails its check.
    ui::setCausesValidation(cmdAbandon, false);

    ui::onChange(txtBandCode, this, [this] { Band_Okay(); });
    on(dgdRates, &QTableView::doubleClicked, &frmIntBands::dgdRates_DblClick);
    on(cmdBandList, &QPushButton::clicked, &frmIntBands::cmdBandList_Click);
    on(cmdDate, &QPushButton::clicked, &frmIntBands::cmdDate_Click);
    on(cmdBandUpdate, &QPushButton::clicked, &frmIntBands::cmdBandUpdate_Click);
    on(cmdInsertRate, &QPushButton::clicked, &frmIntBands::cmdInsertRate_Click);
    on(cmdUpdateRate, &QPushButton::clicked, &frmIntBands::cmdUpdateRate_Click);
    on(cmdDelRate, &QPushButton::clicked, &frmIntBands::cmdDelRate_Click);
    on(cmdClearRate, &QPushButton::clicked, &frmIntBands::cmdClearRate_Click);
    on(cmdAbandon, &QPushButton::clicked, &frmIntBands::cmdAbandon_Click);
}

bool frmIntBands::Form_Load()
{
    if (common::Refuse_Without_Right(common::UserRights.SettingsMenu))
        return false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // Loaded with no band so that the grid has its two columns and a model from the start.
    Load_Interest_Rates(QString());
    txtRate->setText(kEmptyRate);
    Set_Rate_Buttons(RateMode::New);
    // Nothing about rates or amounts can be done before a band is chosen.
    fraRates->setEnabled(false);
    cmdBandUpdate->setEnabled(false);
    return true;
}

void frmIntBands::Load_Interest_Rates(const QString &band)
{
    QAbstractItemModel *old = dgdRates->model();
    // Kept as a member because dgdRates_DblClick looks up the grid's row number in it. The grid
    // and m_rates must therefore be replaced together and stay in the same order.
    m_rates = common::DataConnection.query(
        QStringLiteral(
            "SELECT * FROM InterestRates WHERE Band COLLATE NOCASE = ? COLLATE NOCASE ORDER BY RateDate"),
        {band});
    // Turns the stored date text into day, month and year. Text that does not parse gives an empty
    // cell.
    const auto shownDate = [](const QVariant &v) {
        return QDate::fromString(v.toString(), platform::db::StoredDateFormat)
            .toString(QStringLiteral("dd/MM/yyyy"));
    };
    // The percent sign in the pattern multiplies by 100, so a stored 0.0525 is shown as 5.250%.
    const auto shownRate = [](const QVariant &v) {
        return Format(platform::db::singleOf(v), QStringLiteral("0.000%"));
    };
    auto *model =
        new widgets::PickListModel(m_rates,
                                   {{QStringLiteral("Date"), QStringLiteral("RateDate"), 1400, shownDate},
                                    {QStringLiteral("Rate"), QStringLiteral("Rate"), 1200, shownRate}},
                                   this);
    dgdRates->setModel(model);
    // The view does not delete a model it is taken off, and this one would otherwise live as long
    // as the window. It goes only after the view has its successor; on the first load it is null,
    // which delete accepts.
    delete old;
    for (int c = 0; c < model->columnCount(); ++c)
        dgdRates->setColumnWidth(c, widgets::pixelsFromTwipsX(this, model->columns().at(c).width));
    widgets::Keep_Columns_Fitted(*dgdRates);
    // Makes the earliest rate the current row; a band without rates has none.
    if (m_rates.recordCount() > 0)
        dgdRates->setCurrentIndex(model->index(0, 0));
}

// Insert is open only in New, Update and Delete only in Edit. The grid is disabled during an edit
// so that a double-click cannot swap m_rateId for another row while the boxes are being changed.
// Clear stays enabled in both modes as the way back.
void frmIntBands::Set_Rate_Buttons(RateMode mode)
{
    m_mode = mode;
    const bool edit = mode == RateMode::Edit;
    cmdInsertRate->setEnabled(!edit);
    cmdUpdateRate->setEnabled(edit);
    cmdDelRate->setEnabled(edit);
    labRateInfo->setText(edit ? QStringLiteral("Edit Rate") : QStringLiteral("New Rate"));
    dgdRates->setEnabled(!edit);
}

// Starts by wiping the message and amount of the band shown before, then looks up the code only
// when it has both characters. A shorter one takes the same path as an unknown band.
bool frmIntBands::Band_Okay()
{
    labInfo->clear();
    txtBandValue->clear();
    const QString text = txtBandCode->text();
    const platform::db::Recordset row =
        text.size() == 2
            ? common::DataConnection.query(
                  QStringLiteral(
                      "SELECT * FROM InterestBands WHERE BandNumber COLLATE NOCASE = ? COLLATE NOCASE"),
                  {text})
            : platform::db::Recordset();
    if (row.eof()) {
        // A single character is just a code on its way, such as 0 before 03, so it closes the
        // window's rate side without a message.
        if (text.size() == 2)
            labInfo->setText(QStringLiteral("Invalid Code"));
        // An empty m_band is what makes cmdBandUpdate_Click and an insert do nothing, whatever
        // state the buttons are in.
        m_band.clear();
        fraRates->setEnabled(false);
        cmdBandUpdate->setEnabled(false);
        Load_Interest_Rates(QString());
        return false;
    }
    const bool first = text == kFirstBand;
    // The first band's amount is shown but can be neither typed over nor updated.
    txtBandValue->setReadOnly(first);
    cmdBandUpdate->setEnabled(!first);
    const Currency amount = row.currency(QStringLiteral("Amount"));
    // A negative amount means the band is out of use and leaves the box blank, matching the
    // update, which writes a negative amount for a blank box.
    if (!amount.isNegative())
        txtBandValue->setText(Format(amount, QStringLiteral("#0")));
    m_band = text;
    fraRates->setEnabled(true);
    Load_Interest_Rates(m_band);
    txtDate->clear();
    txtRate->clear();
    // Back to New, so that an m_rateId taken from the band shown before cannot be updated or
    // deleted under this one.
    Set_Rate_Buttons(RateMode::New);
    return true;
}

// Blank is allowed because it is how a band is put out of use.
bool frmIntBands::txtBandValue_Validate()
{
    const QString text = txtBandValue->text();
    return text.isEmpty() || platform::runtime::IsNumeric(text);
}

bool frmIntBands::txtRate_Validate()
{
    if (!platform::runtime::IsNumeric(txtRate->text()))
        return false;
    // Rewrites the entry to three decimals, so 5.5 becomes 5.500. Text that is not a number fails
    // the check and is left as typed.
    txtRate->setText(Format(platform::runtime::CDbl(txtRate->text()), QStringLiteral("0.000")));
    return true;
}

void frmIntBands::cmdBandList_Click()
{
    frmIntBandList::open(txtBandCode, widgets::PickAdjust::Less80);
}

void frmIntBands::cmdDate_Click()
{
    widgets::frmMonthView::open(txtDate);
}

void frmIntBands::cmdBandUpdate_Click()
{
    if (common::Refuse_Without_Right(common::UserRights.SettingsMenu))
        return;
    // Band 01 keeps 0, so that every positive balance has a band.
    if (m_band.isEmpty() || m_band == kFirstBand)
        return;
    const ui::Hourglass busy;
    const QString text = txtBandValue->text();
    // The value saved when the box is blank. Such an amount skips the search for duplicates below,
    // since several bands may be out of use at the same time.
    Currency amount = Currency::fromUnits(-1);
    if (!text.isEmpty()) {
        if (!platform::runtime::IsNumeric(text))
            return;
        amount = platform::runtime::CCur(text);
        const QVariant other =
            common::DataConnection.scalar(QStringLiteral("SELECT BandNumber FROM InterestBands WHERE "
                                                         "BandNumber COLLATE NOCASE <> ? COLLATE NOCASE AND "
                                                         "Amount = ?"),
                                          {m_band, amount});
        // A valid result means another band already starts at this amount. If band 03 has 5000,
        // entering 5000 for band 04 is refused; saving band 03 again with 5000 is not, as the
        // query leaves out the band itself.
        if (other.isValid()) {
            interestInfo(QStringLiteral("Band value already setup. Cannot update."),
                         QStringLiteral("Interest Bands"));
            return;
        }
    }
    saveBandAmount(common::DataConnection, m_band, amount);
}

// Gathers the faults before showing anything, so a bad date and a bad rate are reported in one
// message.
bool frmIntBands::Check_Rate_Entry(const QString &dateText, const QString &rateText)
{
    QString lines;
    if (!platform::runtime::IsDate(dateText))
        lines += QStringLiteral("     You have not entered a valid date.\r\n");
    if (!platform::runtime::IsNumeric(rateText))
        lines += QStringLiteral("     You have not entered a valid rate.\r\n");
    if (lines.isEmpty())
        return true;
    MsgBox(QStringLiteral("The following warnings occured :-\r\n\r\n") + lines, MsgButtons::vbOKOnly,
           MsgIcon::vbExclamation, QStringLiteral("Warning!"));
    return false;
}

void frmIntBands::cmdInsertRate_Click()
{
    if (common::Refuse_Without_Right(common::UserRights.SettingsMenu))
        return;
    saveRate(true);
}

void frmIntBands::cmdUpdateRate_Click()
{
    if (common::Refuse_Without_Right(common::UserRights.SettingsMenu))
        return;
    saveRate(false);
}

void frmIntBands::saveRate(bool inserting)
{
    // An insert needs a band to belong to. An update needs Edit mode, because m_rateId is set on
    // the way into it and says nothing reliable otherwise.
    const bool ready = inserting ? !m_band.isEmpty() : m_mode == RateMode::Edit;
    if (ready && Check_Rate_Entry(txtDate->text(), txtRate->text())) {
        const QDate date = platform::runtime::CDate(txtDate->text());
        // Typed as a percentage and stored as a fraction: 5.25 is saved as 0.0525.
        // dgdRates_DblClick multiplies by 100 to undo this, so the two must be changed together.
        const float rate = float(platform::runtime::CDbl(txtRate->text()) / 100.0);
        const QString duplicate = inserting
                                      ? QStringLiteral("Rate already entered for this date, cannot insert.")
                                      : QStringLiteral("Rate already entered for this date, cannot update.");
        // A new rate has no number yet, so no row is passed over.
        const qint64 self = inserting ? qint64(-1) : m_rateId;
        // A band may have one rate for a date. On an update the row's own number is left out of
        // the search, so a new rate can be saved under an unchanged date.
        if (common::DataConnection
                .scalar(QStringLiteral(
                            "SELECT Band FROM InterestRates WHERE Band COLLATE NOCASE = ? COLLATE NOCASE AND "
                            "RateDate= ? AND "
                            "IDNumber <> ?"),
                        {m_band, date, self})
                .isValid()) {
            interestInfo(duplicate, QStringLiteral("Interest Rates"));
        } else if (saveInterestRate(common::DataConnection, m_band,
                                    inserting ? std::nullopt : std::optional<qint64>(m_rateId), date, rate,
                                    duplicate) == UnitOutcome::Committed) {
            // Runs only when the save was committed. After a duplicate or a failed save the date
            // and rate stay in the boxes, and an edit stays an edit.
            afterRateChange();
        }
    }
    txtDate->setFocus(Qt::OtherFocusReason);
}

void frmIntBands::cmdDelRate_Click()
{
    if (common::Refuse_Without_Right(common::UserRights.SettingsMenu))
        return;
    if (m_mode != RateMode::Edit)
        return;
    if (deleteInterestRate(common::DataConnection, m_rateId) == UnitOutcome::Committed)
        afterRateChange();
    txtDate->setFocus(Qt::OtherFocusReason);
}

// The mode goes back to New first, which enables the grid again and puts m_rateId out of use;
// after a delete it names a row that is gone. The list is then read afresh from the table.
void frmIntBands::afterRateChange()
{
    Set_Rate_Buttons(RateMode::New);
    Load_Interest_Rates(m_band);
    txtDate->clear();
    txtRate->setText(kEmptyRate);
}

// Drops an edit without touching the stored rate, so the grid needs no new reading.
void frmIntBands::cmdClearRate_Click()
{
    Set_Rate_Buttons(RateMode::New);
    txtDate->clear();
    txtRate->setText(kEmptyRate);
    txtDate->setFocus(Qt::OtherFocusReason);
}

void frmIntBands::cmdAbandon_Click()
{
    unload();
}

void frmIntBands::dgdRates_DblClick()
{
    const QModelIndex index = dgdRates->currentIndex();
    if (!index.isValid() || m_rates.recordCount() == 0)
        return;
    platform::db::Recordset r = m_rates;
    // Grid rows and recordset positions agree because the grid's model was built from this same
    // result.
    r.setPosition(index.row());
    // Set before the mode changes to Edit, since from then on an update or delete acts on this
    // number.
    m_rateId = r.integer(QStringLiteral("IDNumber"));
    Set_Rate_Buttons(RateMode::Edit);
    txtDate->setText(r.date(QStringLiteral("RateDate")).toString(QStringLiteral("dd/MM/yyyy")));
    // Shows the fraction as a percentage again: 0.0525 appears as 5.250. Formatting to three
    // decimals also hides the small error a single-precision value brings with it.
    txtRate->setText(Format(double(r.single(QStringLiteral("Rate"))) * 100.0, QStringLiteral("#0.000")));
    txtDate->setFocus(Qt::OtherFocusReason);
}

bool frmIntBands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // Queued so that it runs after the event being handled; when the focus comes from a mouse
        // click, the press that follows would otherwise place the cursor and undo the selection.
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
        // Applies the present mode again, which sets the buttons and the New or Edit caption
        // without changing the mode itself.
        if (watched == txtDate)
            Set_Rate_Buttons(m_mode);
    }
    return Form::eventFilter(watched, event);
}

} // namespace settings
