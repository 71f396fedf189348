#include "time/windows/frmTimeSheets.h"

#include "common/Globals.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "posting/QuickDescriptions.h"
#include "posting/TimePosting.h"
#include "time/windows/TimeWindows.h"
#include "widgets/Controls.h"
#include "widgets/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <cmath>

namespace timerec {

namespace rt = platform::runtime;
using posting::BatchRow;

namespace {

const QString kSheetDetails = QStringLiteral("Time Charged");
const QString kSheetPlaces = QStringLiteral("0.00");

void sheetPlace(QWidget *control, int left, int top, int width, int height = 315)
{
    control->setGeometry(widgets::pixelsFromTwipsX(control, left), widgets::pixelsFromTwipsY(control, top),
                         widgets::pixelsFromTwipsX(control, width),
                         widgets::pixelsFromTwipsY(control, height));
}

QVector<posting::GridColumn> sheetColumns()
{
    using posting::GridField;
    return {{GridField::EntryNumber, QString()},
            {GridField::Matter, QString()},
            {GridField::Date, QStringLiteral("Date"),
             [](const BatchRow &row) { return row.Date.toString(QStringLiteral("dd/MM/yyyy")); }},
            {GridField::WeekNumber, QStringLiteral("Week")},
            {GridField::Reference, QStringLiteral("Reference")},
            {GridField::Details, QStringLiteral("Details")},
            {GridField::Net, QStringLiteral("Units"),
             [](const BatchRow &row) { return rt::Format(row.Net, QStringLiteral("#,##0")); }},
            {GridField::Gross, QStringLiteral("Value")}};
}

posting::BatchWindowSetup sheetSetup()
{
    posting::BatchWindowSetup s;
    s.caption = QStringLiteral("Time Sheet ");
    s.quickCode = QStringLiteral("TLTS");
    s.defaultDetails = kSheetDetails;
    s.place = &common::TimeSheetsPlace;
    s.width = 10485;
    s.height = 6420;
    s.right = &common::Rights::TimeRec;
    s.moneyEntry = false;
    s.columns = sheetColumns();
    s.columnShares = {3, 14, 12, 7, 11, 30, 10, 13};
    s.totalLabel = QStringLiteral("Standard Hours");
    s.totalLength = 4;
    s.entryFrameDistance = 2960;
    s.gridDistance = 3960;
    s.closeWithRowsLeft = false;
    return s;
}

// The sheet's rows as the time poster takes them, and back.
posting::TimeSheet timeRowsOf(const posting::EntryBatch &batch)
{
    posting::TimeSheet sheet;
    for (const BatchRow &row : batch.rows()) {
        sheet.appendFree();
        posting::TimeRow &t = sheet.row(sheet.size() - 1);
        static_cast<posting::EntryHead &>(t) = row;
        t.Charge = row.Gross;
        t.Units = row.Net;
        t.Cost = row.Vat;
        t.Multiplier = row.VatCode;
        t.WeekNumber = row.WeekNumber;
    }
    sheet.moveFirst();
    return sheet;
}

} // namespace

frmTimeSheets::frmTimeSheets() : BatchWindow(sheetSetup())
{
    PostType = posting::TransType::TimeCharged;
    fields = std::make_unique<TimeEntryFields>(*this, TimeEntryKind::Sheet, frame1, Frame2, Frame2);
    labTotUnits = widgets::panelLabel(frame1, "labTotUnits");
    labTotUnits->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layOut();
}

frmTimeSheets::~frmTimeSheets() = default;

void frmTimeSheets::layOut()
{
    TimeEntryFields &f = *fields;
    QWidget *head = frame1;
    QWidget *entry = Frame2;
    sheetPlace(widgets::label(head, "labFeeEarner", common::FeeEarnerTerm), 120, 300, 1550, 285);
    sheetPlace(f.txtFeeEarner, 1700, 270, 900);
    sheetPlace(f.cmdFeeList, 2610, 270, 300);
    sheetPlace(f.labFeeName, 3050, 300, 2850, 285);
    sheetPlace(widgets::label(head, "labCharge", QStringLiteral("Charge Rate")), 6000, 300, 1100, 285);
    sheetPlace(f.labChargeRate, 7100, 300, 900, 285);
    f.labChargeRate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sheetPlace(widgets::label(head, "labPerUnit", QStringLiteral("per unit")), 8100, 300, 900, 285);
    sheetPlace(Label2, 120, 660, 1550, 285);
    sheetPlace(txtTotal, 1700, 630, 900);
    sheetPlace(widgets::label(head, "labBatchTotal", QStringLiteral("Batch Total")), 3050, 660, 1100, 285);
    sheetPlace(labTotUnits, 4150, 630, 900);
    sheetPlace(widgets::label(head, "labUnits", QStringLiteral("units")), 5150, 660, 700, 285);

    sheetPlace(widgets::label(entry, "Label3", common::MatterTerm), 120, 300, 900, 285);
    sheetPlace(f.txtTrans, 1050, 270, 1250);
    sheetPlace(f.cmdMatterList, 2310, 270, 300);
    sheetPlace(widgets::label(entry, "labDate", QStringLiteral("Date")), 2750, 300, 650, 285);
    sheetPlace(f.txtTransDate, 3450, 270, 1250);
    sheetPlace(f.cmdTransDate, 4710, 270, 300);
    sheetPlace(widgets::label(entry, "labWeek", QStringLiteral("Week Number")), 5100, 300, 1200, 285);
    sheetPlace(f.txtWeekNumber, 6350, 270, 450);
    sheetPlace(labTransStatus, 8000, 300, 2100, 285);
    sheetPlace(widgets::label(entry, "labRef", QStringLiteral("Ref.")), 120, 690, 900, 285);
    sheetPlace(f.txtTransRef, 1050, 660, 1250);
    sheetPlace(widgets::label(entry, "labDetails", QStringLiteral("Details")), 2750, 690, 650, 285);
    sheetPlace(f.txtTransDetails, 3450, 660, 3850);
    sheetPlace(f.cmdQuickDes, 7310, 660, 300);
    sheetPlace(f.labMatDetails, 8000, 660, 2100, 700);
    f.labMatDetails->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    f.labMatDetails->setWordWrap(true);
    sheetPlace(widgets::label(entry, "labUnitsCaption", QStringLiteral("Units")), 120, 1080, 900, 285);
    sheetPlace(f.txtUnits, 1050, 1050, 600);
    sheetPlace(f.labHours, 1750, 1080, 900, 285);
    sheetPlace(widgets::label(entry, "labMultiplier", QStringLiteral("Multiplier")), 2750, 1080, 900, 285);
    sheetPlace(f.txtMultiplier, 3700, 1050, 400);
    sheetPlace(f.labRate, 4200, 1080, 600, 285);
    sheetPlace(widgets::label(entry, "labValue", QStringLiteral("Value")), 4950, 1080, 600, 285);
    sheetPlace(f.labTransNet, 5600, 1050, 1300);
    f.labTransNet->setFrameShape(QFrame::Panel);
    f.labTransNet->setFrameShadow(QFrame::Sunken);
    f.labTransNet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sheetPlace(f.labBalType, 8000, 1410, 2100, 285);
    sheetPlace(f.labMatBalance, 8000, 1710, 2100);
    f.labMatBalance->setFrameShape(QFrame::Panel);
    f.labMatBalance->setFrameShadow(QFrame::Sunken);
    f.labMatBalance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QPushButton *b : {cmdInsert, cmdUpdate, cmdClear, cmdDelete})
        b->move(b->x(), widgets::pixelsFromTwipsY(b, 1800));

    QWidget *order[] = {f.txtFeeEarner,   f.cmdFeeList,  txtTotal,          f.txtTrans,     f.txtTransDate,
                        f.txtWeekNumber,  f.txtTransRef, f.txtTransDetails, f.cmdQuickDes,  f.txtUnits,
                        f.txtMultiplier,  cmdInsert,     cmdUpdate,         cmdClear,       cmdDelete,
                        cmdUpdateLedgers, cmdAbandon,    DataGrid1,         f.cmdTransDate, f.cmdMatterList};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

bool frmTimeSheets::Form_Load()
{
    TimeEntryFields &f = *fields;
    f.rememberedDate = QDate();
    if (!BatchWindow::Form_Load())
        return false;
    f.readTimeUnit();
    setCaptionSuffix(unitCaption(f.minutesPerUnit));
    f.rememberedDate = LastDate;
    clearEntry();
    f.Apply_Time_Settings();
    f.txtFeeEarner->setFocus(Qt::OtherFocusReason);
    return true;
}

bool frmTimeSheets::mayPost() const
{
    return !Time_Posting_Refused();
}

QLineEdit *frmTimeSheets::entryAccountBox() const
{
    return fields->txtTrans;
}

void frmTimeSheets::clearEntry()
{
    TimeEntryFields &f = *fields;
    f.txtTrans->clear();
    if (f.rememberedDate.isValid())
        f.txtTransDate->setText(f.rememberedDate.toString(QStringLiteral("dd/MM/yyyy")));
    f.txtTransDetails->setText(kSheetDetails);
    f.txtTransRef->clear();
    // A week number the practice leaves out stays at its default, so the next entry can be stored.
    if (f.txtWeekNumber->isEnabled())
        f.txtWeekNumber->clear();
    f.txtUnits->setText(QStringLiteral("0"));
    f.labHours->clear();
    f.labTransNet->setText(kSheetPlaces);
    f.labMatDetails->clear();
    f.txtMultiplier->setText(QStringLiteral("1"));
    f.labRate->setText(rt::Format(f.rates.factor(1), kSheetPlaces));
}

bool frmTimeSheets::checkEntry()
{
    return fields->Check_Time_Entry();
}

void frmTimeSheets::saveEntry()
{
    TimeEntryFields &f = *fields;
    const int units = wholeNumber(f.txtUnits->text()).value_or(0);
    const int week = wholeNumber(f.txtWeekNumber->text()).value_or(0);
    BatchRow entry;
    entry.Matter = f.txtTrans->text();
    entry.Date = rt::parseDate(f.txtTransDate->text()).value_or(QDate());
    entry.Details = f.txtTransDetails->text();
    entry.Reference = f.txtTransRef->text();
    entry.Gross = rt::CCur(f.labTransNet->text());
    entry.Net = rt::CCur(f.txtUnits->text());
    entry.Vat = Cost_Value(units, f.rates.cost);
    entry.VatCode = f.txtMultiplier->text();
    entry.WeekNumber = static_cast<qint16>(week);
    posting::Save_Batch_Row(Batch, entry, posting::kBatchSize);
    posting::Quick_Description(Setup.quickCode, f.txtTransDetails->text());
}

void frmTimeSheets::showEntry(const BatchRow &row)
{
    TimeEntryFields &f = *fields;
    f.txtTrans->setText(row.Matter);
    f.txtTransDate->setText(row.Date.toString(QStringLiteral("dd/MM/yyyy")));
    f.txtTransDetails->setText(row.Details);
    f.txtTransRef->setText(row.Reference);
    f.txtWeekNumber->setText(QString::number(row.WeekNumber));
    f.txtMultiplier->setText(row.VatCode);
    f.txtUnits->setText(rt::Format(row.Net, QStringLiteral("0")));
    f.labTransNet->setText(rt::Format(row.Gross, kSheetPlaces));
    f.labRate->setText(rt::Format(f.rates.factor(wholeNumber(row.VatCode).value_or(1)), kSheetPlaces));
    const int units = wholeNumber(rt::Format(row.Net, QStringLiteral("0"))).value_or(0);
    f.labHours->setText(QString::number(static_cast<qint64>(units) * f.minutesPerUnit) +
                        QStringLiteral(" min"));
}

void frmTimeSheets::startNextEntry(const BatchRow &stored)
{
    fields->txtTrans->setText(stored.Matter);
    fields->txtWeekNumber->setText(QString::number(stored.WeekNumber));
}

QString frmTimeSheets::pendingAmount() const
{
    return fields->labTransNet->text();
}

bool frmTimeSheets::totalCheck()
{
    const QString hours = txtTotal->text();
    if (hours.isEmpty()) {
        labTotUnits->clear();
        return true;
    }
    if (!rt::IsNumeric(hours))
        return false;
    txtTotal->setText(rt::Format(rt::CDbl(hours), QStringLiteral("0.0")));
    const double minutes = std::nearbyint(rt::CDbl(hours) * 60.0);
    const int perUnit = std::max(1, fields->minutesPerUnit);
    labTotUnits->setText(rt::Format(minutes / perUnit, QStringLiteral("0")));
    return true;
}

Currency frmTimeSheets::batchTotal()
{
    if (labTotUnits->text().isEmpty())
        labTotUnits->setText(QStringLiteral("0.0"));
    return rt::CCurOrZero(labTotUnits->text());
}

void frmTimeSheets::totalOfRowsLeft()
{
    if (rt::CCurOrZero(labTotUnits->text()).isZero())
        return;
    // The units are what the sheet is checked by; the hours shown are theirs, to a tenth.
    const Currency units = posting::Batch_Rows_Total(Batch);
    labTotUnits->setText(rt::Format(units, QStringLiteral("0")));
    txtTotal->setText(
        rt::Format(units.toDouble() * std::max(1, fields->minutesPerUnit) / 60.0, QStringLiteral("0.0")));
}

void frmTimeSheets::batchChanged()
{
    const bool open = Batch.usedRows() == 0;
    fields->txtFeeEarner->setEnabled(open);
    fields->cmdFeeList->setEnabled(open);
}

posting::BatchResult frmTimeSheets::postBatch()
{
    posting::TimeSheet sheet = timeRowsOf(Batch);
    const posting::BatchResult result = posting::Post_Time_Sheet(
        sheet, posting::TransType::TimeCharged, fields->txtFeeEarner->text(), fields->minutesPerUnit);
    // The batch keeps exactly the rows the poster left, as they were entered.
    const posting::EntryBatch entered = Batch;
    Batch.clear();
    for (const posting::TimeRow &left : sheet.rows()) {
        if (!left.used())
            continue;
        for (const BatchRow &row : entered.rows())
            if (row.EntryNumber == left.EntryNumber) {
                Batch.appendFree();
                Batch.row(Batch.size() - 1) = row;
                Batch.row(Batch.size() - 1).inDoubt = left.inDoubt;
            }
    }
    Batch.moveFirst();
    return result;
}

} // namespace timerec
