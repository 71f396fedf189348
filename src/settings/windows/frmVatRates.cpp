/*
 * Edits a fixed table of VAT codes, one row of boxes per code, with per cent on the screen and a
 * fraction in the database. Load_Vat_Rates turns fractions into text, leaving a rate box tidies
 * what was typed, and Save_Vat_Rates turns the text of every row back into fractions and hands
 * them over in one call. The position of a row is its identity: index 0 is code 1 on the way in
 * and on the way out. The right to the settings menu is asked for at loading and again at saving.
 */
#include "settings/windows/frmVatRates.h"

#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/db/TransactionGuard.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Validation.h"
#include "settings/SettingsRecords.h"
#include "settings/windows/SettingsControls.h"
#include "widgets/Controls.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace settings {

namespace ui = platform::ui;
namespace rt = platform::runtime;
using common::DataConnection;

namespace {

// The per cent a rate box holds as the stored fraction. Worked from the exact decimal, so that 17.50
// is stored as the double nearest 0.175 and reads back as 17.50.
double vatRatesFraction(const QString &perCent)
{
    // For 17.50 this is (17.50 x Scale) / (Scale x 100) = 0.175: Scale cancels out, and only the
    // one division can round. Text that does not parse as an amount counts as rate 0.
    const auto amount = rt::parseCurrency(perCent);
    if (!amount)
        return 0.0;
    return static_cast<double>(amount->raw()) / static_cast<double>(rt::Currency::Scale * 100);
}

QString vatRatesPerCent(double fraction)
{
    // Two decimals are all that survive: a stored 0.17512 shows as 17.51, and since a save reads
    // every box back, it is then stored as 0.1751 even if nobody touched the row.
    return rt::Format(fraction * 100.0, QStringLiteral("#0.00"));
}

} // namespace

frmVatRates::frmVatRates() : Form(nullptr)
{
    setWindowTitle(QStringLiteral("Vat Rates"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    Frame1 = widgets::named<QGroupBox>(this, "Frame1");
    auto *grid = new QGridLayout(Frame1);
    grid->addWidget(new QLabel(QStringLiteral("Code"), Frame1), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Description"), Frame1), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Rate"), Frame1), 0, 2, Qt::AlignRight);
    QWidget *previous = nullptr;
    for (int i = 0; i < kCodes; ++i) {
        labPeriod[i] = new QLabel(QString::number(i + 1), Frame1);
        labPeriod[i]->setObjectName(QStringLiteral("labPeriod_%1").arg(i));
        txtDetails[i] = new QLineEdit(Frame1);
        txtDetails[i]->setObjectName(QStringLiteral("txtDetails_%1").arg(i));
        txtDetails[i]->setMaxLength(20);
        txtDetails[i]->setMinimumWidth(txtDetails[i]->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 14);
        txtRate[i] = new QLineEdit(Frame1);
        txtRate[i]->setObjectName(QStringLiteral("txtRate_%1").arg(i));
        txtRate[i]->setAlignment(Qt::AlignRight);
        txtRate[i]->setMaximumWidth(txtRate[i]->fontMetrics().horizontalAdvance(QStringLiteral("000.000")) +
                                    12);
        grid->addWidget(labPeriod[i], i + 1, 0);
        grid->addWidget(txtDetails[i], i + 1, 1);
        grid->addWidget(txtRate[i], i + 1, 2);
        amountKeys(txtRate[i], 5);
        // Tab runs along a row and then to the next one: description 1, rate 1, description 2 and
        // so on. The first row has no predecessor to link from.
        if (previous)
            setTabOrder(previous, txtDetails[i]);
        setTabOrder(txtDetails[i], txtRate[i]);
        previous = txtRate[i];
    }

    cmdSave = widgets::named<QPushButton>(this, "cmdSave", QStringLiteral("&Save"));
    cmdAbandon = widgets::named<QPushButton>(this, "cmdAbandon", QStringLiteral("&Abandon"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    auto *buttons = widgets::buttonRow({}, {cmdSave, cmdAbandon});
    layout->addLayout(buttons);
    // The window takes its size from the layout and follows it when the font changes; the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ui::ValidationModel *model = validation();
    on(model, &ui::ValidationModel::gotFocus, &frmVatRates::control_GotFocus);
    on(model, &ui::ValidationModel::lostFocus, &frmVatRates::control_LostFocus);
    on(cmdSave, &QPushButton::clicked, &frmVatRates::cmdSave_Click);
    on(cmdAbandon, &QPushButton::clicked, &frmVatRates::cmdAbandon_Click);
}

bool frmVatRates::Form_Load()
{
    if (common::Refuse_Without_Right(common::UserRights.SettingsMenu))
        return false;
    // Without both a size and a name the boxes keep the default font.
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    Load_Vat_Rates();
    return true;
}

void frmVatRates::Load_Vat_Rates()
{
    // Row n is code n: a code missing from the table shows as an empty row at rate 0.
    for (int i = 0; i < kCodes; ++i) {
        txtDetails[i]->clear();
        txtRate[i]->setText(vatRatesPerCent(0.0));
    }
    platform::db::Recordset rs = DataConnection.query(
        QStringLiteral("SELECT Code, Details, Rate FROM Vat_Rates WHERE Code BETWEEN 1 AND ? ORDER BY Code"),
        {kCodes});
    for (; !rs.eof(); rs.moveNext()) {
        // Code 1 goes to index 0 and code 15 to index 14. The BETWEEN in the query keeps i inside
        // the arrays; a code outside 1 to 15 would write past them.
        const int i = int(rs.integer(QStringLiteral("Code"))) - 1;
        txtDetails[i]->setText(rs.text(QStringLiteral("Details")));
        txtRate[i]->setText(vatRatesPerCent(rs.value(QStringLiteral("Rate")).toDouble()));
    }
}

bool frmVatRates::Save_Vat_Rates()
{
    QStringList details;
    QVector<double> rates;
    // Both lists get kCodes entries in row order, blank rows included, so that entry i belongs to
    // code i + 1.
    for (int i = 0; i < kCodes; ++i) {
        details << txtDetails[i]->text();
        rates << vatRatesFraction(txtRate[i]->text());
    }
    return saveVatRates(DataConnection, details, rates) == platform::db::UnitOutcome::Committed;
}

void frmVatRates::control_GotFocus(QWidget *control)
{
    // The focus signals come for other controls too; only a rate box has its text selected, so
    // that typing replaces the old rate.
    for (QLineEdit *box : txtRate)
        if (control == box)
            box->selectAll();
}

void frmVatRates::control_LostFocus(QWidget *control)
{
    for (QLineEdit *box : txtRate)
        if (control == box) {
            // Brings the text to the form that loading uses: "17.5" becomes "17.50", and an empty
            // or non-numeric box becomes "0.00".
            const QString text = box->text();
            box->setText(rt::IsNumeric(text) ? rt::Format(rt::CCur(text), QStringLiteral("#0.00"))
                                             : QStringLiteral("0.00"));
        }
}

void frmVatRates::cmdSave_Click()
{
    // Asked again because the window may have stood open for a while since Form_Load.
    if (common::Refuse_Without_Right(common::UserRights.SettingsMenu))
        return;
    // A save that did not go through keeps the window, and what was typed, open.
    if (Save_Vat_Rates() || common::QuitRequested)
        unload();
}

void frmVatRates::cmdAbandon_Click()
{
    unload();
}

} // namespace settings
