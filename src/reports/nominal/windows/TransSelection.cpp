/*
 * Lets the user pick a range of transaction lines in one of several ways and turns that choice
 * into query parts. The constructor builds a radio button with its own boxes below it for each
 * option, loading sets the period defaults and selects the date option, and each change of option
 * enables only the boxes that belong to it. Derived windows then read the result as a condition,
 * its parameters, a sort order and a criteria line, and set up their first two columns to match.
 * Both steps read the radio buttons afresh, so they agree only while the option stays the same
 * between them.
 */
#include "reports/nominal/windows/TransSelection.h"

#include "common/DataConnection.h"
#include "platform/ui/Validation.h"
#include "reportout/ReportBounds.h"
#include "reportout/ReportColumns.h"
#include "reports/nominal/NominalReportRun.h"
#include "widgets/Controls.h"
#include "widgets/KeyPress.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace nominalreports {

namespace {
namespace selecting {

// The number a transaction box holds, or the open bound.
qint64 numberIn(const QLineEdit *box, qint64 widest)
{
    // The flag is needed because toLongLong gives 0 for text it can't read, which would look like
    // a typed 0. So "120" gives 120, while an empty box gives the caller's open bound.
    bool numeric = false;
    const qint64 n = box->text().trimmed().toLongLong(&numeric);
    return numeric ? n : widest;
}

} // namespace selecting
} // namespace

TransSelectionWindow::TransSelectionWindow(bool byReference, const QString &numberCaption)
    : NominalReportWindow(ReportRight::AllReports)
{
    const QString captions[] = {QStringLiteral("Select by Date"), numberCaption,
                                QStringLiteral("Select by Period"),
                                QStringLiteral("Select by Transaction Reference")};
    // Without the reference option the loop stops at three, so optSort[3] and txtTransRef stay
    // null and later code has to test them.
    const int options = byReference ? 4 : 3;
    int row = 0;
    for (int i = 0; i < options; ++i) {
        optSort[i] = widgets::named<QRadioButton>(this, QStringLiteral("optSort_%1").arg(i), captions[i]);
        grid->addWidget(optSort[i], row++, 0, 1, 6);
        switch (i) {
        case ByDate: {
            QAbstractButton *buttons[2] = {nullptr, nullptr};
            datePair(row, QStringLiteral("From Date"), txtDate, buttons,
                     {.from = "lblDate_0", .to = "lblDate_1", .tip = QStringLiteral("Select date")});
            cmdDate[0] = static_cast<QToolButton *>(buttons[0]);
            cmdDate[1] = static_cast<QToolButton *>(buttons[1]);
            break;
        }
        case ByNumber:
            txtTrans[0] =
                boxRow(row, 0, "lblTrans_0", QStringLiteral("From Trans."), "txtTrans_0", nullptr, {});
            txtTrans[1] = boxRow(row, 1, "lblTrans_1", QStringLiteral("To"), "txtTrans_1", nullptr, {});
            for (QLineEdit *box : txtTrans) {
                box->setMaxLength(8);
                widgets::filterKeys(box, widgets::KeyFilter::NumberOnly);
                // Both boxes share one check on the pair, so an edit to either end is compared
                // with the other.
                validation()->setCheck(box, [this] { return transPairInOrder(); });
            }
            break;
        case ByPeriod:
            txtPeriod[0] =
                boxRow(row, 0, "lblPeriod_0", QStringLiteral("From Period"), "txtPeriod_0", nullptr, {});
            txtPeriod[1] = boxRow(row, 1, "lblPeriod_1", QStringLiteral("To"), "txtPeriod_1", nullptr, {});
            break;
        default:
            txtTransRef =
                boxRow(row, 0, "lblTransRef", QStringLiteral("Reference"), "txtTransRef", nullptr, {});
            txtTransRef->setMaxLength(10);
            break;
        }
        ++row;
        // A change of option toggles two buttons, one off and one on; reacting only to the one
        // switched on updates the boxes once, after the new choice is set.
        on(optSort[i], &QRadioButton::toggled, [this](bool checked) {
            if (checked)
                optSort_Click();
        });
    }
}

bool TransSelectionWindow::Form_Load()
{
    // On refusal the base has already scheduled the window's deletion, so nothing more is set up.
    if (!NominalReportWindow::Form_Load())
        return false;
    periodLimit_ = periodLimit(common::Get_Current_Period());
    criteria.periods(txtPeriod[0], txtPeriod[1], periodLimit_);
    txtPeriod[0]->setText(QStringLiteral("1"));
    txtPeriod[1]->setText(QString::number(periodLimit_));
    optSort[ByDate]->setChecked(true);
    // Called directly because setChecked emits toggled only when the state changes; a button
    // already checked would leave the boxes' enabled state unset.
    optSort_Click();
    return true;
}

void TransSelectionWindow::showEvent(QShowEvent *event)
{
    NominalReportWindow::showEvent(event);
    // A window can be shown again after being hidden; only the first showing moves the focus.
    if (!shownOnce) {
        shownOnce = true;
        optSort[ByDate]->setFocus(Qt::OtherFocusReason);
    }
}

void TransSelectionWindow::optSort_Click()
{
    const SelectBy by = selectBy();
    for (QLineEdit *box : txtDate)
        box->setEnabled(by == ByDate);
    for (QLineEdit *box : txtTrans)
        box->setEnabled(by == ByNumber);
    for (QLineEdit *box : txtPeriod)
        box->setEnabled(by == ByPeriod);
    if (txtTransRef)
        txtTransRef->setEnabled(by == ByReference);
}

bool TransSelectionWindow::transPairInOrder() const
{
    bool fromNumeric = false;
    bool toNumeric = false;
    const qint64 from = txtTrans[0]->text().trimmed().toLongLong(&fromNumeric);
    const qint64 to = txtTrans[1]->text().trimmed().toLongLong(&toNumeric);
    // Refuses only when both ends are numbers and the first is larger: 20 to 10 is refused, 10 to
    // 10 passes, and an empty end passes as an open bound. The short circuit keeps
    // refuseOutOfOrder from being called for a good pair.
    return !(fromNumeric && toNumeric && from > to) || reportout::refuseOutOfOrder();
}

TransSelectionWindow::SelectBy TransSelectionWindow::selectBy() const
{
    // The index doubles as the SelectBy value, so the buttons must keep the order of the enum.
    for (int i = 0; i < 4; ++i)
        if (optSort[i] && optSort[i]->isChecked())
            return static_cast<SelectBy>(i);
    return ByDate;
}

TransSelection TransSelectionWindow::selection() const
{
    TransSelection s;
    const QString to = QStringLiteral("     To: ");
    switch (selectBy()) {
    case ByDate:
        s.where = QStringLiteral("t.Date >= ? AND t.Date <= ?");
        s.params = {reportout::dateFrom(txtDate[0]->text()), reportout::dateTo(txtDate[1]->text())};
        s.order = QStringLiteral("t.Date, t.Number, t.SubNumber");
        s.criteria = QStringLiteral("From Date: ") + txtDate[0]->text() + to + txtDate[1]->text();
        s.byDate = true;
        break;
    case ByNumber:
        s.where = QStringLiteral("t.Number >= ? AND t.Number <= ?");
        // Empty boxes widen to 0 and 99999999, the largest number eight digits can hold.
        s.params = {selecting::numberIn(txtTrans[0], 0), selecting::numberIn(txtTrans[1], 99999999)};
        s.order = QStringLiteral("t.Number, t.SubNumber");
        s.criteria = QStringLiteral("From Trans. Number: ") + txtTrans[0]->text() + to + txtTrans[1]->text();
        break;
    case ByPeriod: {
        const TransRange range =
            periodRange(txtPeriod[0]->text().toInt(), txtPeriod[1]->text().toInt(), YearStart::AfterOpening);
        // The upper end is excluded here, unlike the typed number range above, because range.to is
        // the first number past the range.
        s.where = QStringLiteral("t.Number >= ? AND t.Number < ?");
        s.params = {range.from, range.to};
        s.order = QStringLiteral("t.Number, t.SubNumber");
        s.criteria = QStringLiteral("From Period: ") + txtPeriod[0]->text() + to + txtPeriod[1]->text();
        break;
    }
    case ByReference:
        s.where = QStringLiteral("t.Reference = ?");
        s.params = {txtTransRef->text()};
        s.order = QStringLiteral("t.Date, t.Number, t.SubNumber");
        s.criteria = QStringLiteral("For Transaction Reference: ") + txtTransRef->text();
        break;
    }
    return s;
}

void TransSelectionWindow::leadingColumns(reportout::ReportColumns &c) const
{
    const bool byDate = selectBy() == ByDate;
    c.names[0] = byDate ? QStringLiteral("Date") : QStringLiteral("Number");
    c.names[1] = byDate ? QStringLiteral("Number") : QStringLiteral("Date");
    // widths runs one place ahead of names and justify: widths[1] belongs to names[0]. By date,
    // the date column gets 9 and the number column 8; otherwise they swap.
    c.widths[1] = byDate ? 9 : 8;
    c.widths[2] = byDate ? 8 : 9;
    c.justify[0] = byDate ? reportout::JustifyLeft : reportout::JustifyRight;
    c.justify[1] = byDate ? reportout::JustifyRight : reportout::JustifyLeft;
    c.whole({byDate ? 0 : 1}, reportout::WidestDate).whole({byDate ? 1 : 0}, WidestNumber);
}

} // namespace nominalreports
