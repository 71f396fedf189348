/*
 * Lists the interest bands in order of their number and, when one is chosen, writes that number
 * into the box the picker was opened for, then closes and gives the box the focus.
 */
#include "settings/windows/frmIntBandList.h"

#include "common/Globals.h"
#include "platform/db/Values.h"
#include "platform/runtime/Format.h"

#include <QLineEdit>

namespace settings {

frmIntBandList::frmIntBandList() : PickList(3200, 2460, QRect(15, 15, 3140, 2415)) {}

void frmIntBandList::open(QLineEdit *box, widgets::PickAdjust adjust)
{
    openUnder(platform::ui::Forms::instance<frmIntBandList>(), box, adjust);
}

QString frmIntBandList::amountText(const QVariant &stored)
{
    // A negative amount marks a band that is out of use. Zero is a real amount and is shown as 0.
    const platform::runtime::Currency amount = platform::db::currencyOf(stored);
    if (amount.isNegative())
        return {};
    return platform::runtime::Format(amount, QStringLiteral("#0"));
}

bool frmIntBandList::Form_Load()
{
    bindRows(common::DataConnection.query(
                 QStringLiteral("SELECT * FROM InterestBands ORDER BY BandNumber COLLATE NOCASE")),
             {{QStringLiteral("Band"), QStringLiteral("BandNumber"), 800, {}},
              {QStringLiteral("Excess Amount"), QStringLiteral("Amount"), 2000, &frmIntBandList::amountText,
               true}});
    return true;
}

void frmIntBandList::choose()
{
    const int row = currentRow();
    // Without a current row nothing is written and the picker stays open.
    if (row < 0)
        return;
    m_rows.setPosition(row);
    const QString band = m_rows.text(QStringLiteral("BandNumber"));
    // Written before the unload, so the box already holds the band when the focus returns to it.
    if (QLineEdit *box = PickTarget)
        box->setText(band);
    unload();
}

void frmIntBandList::Form_Unload()
{
    hide();
    // Back to the box even when it is disabled, unless another window took the activation.
    QLineEdit *box = PickTarget;
    if (!Deactivated && box && box->isVisible()) {
        box->window()->activateWindow();
        box->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace settings
