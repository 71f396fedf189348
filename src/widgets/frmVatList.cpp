/*
 * Fills a pick list with the rows of Vat_Rates in code order. open() passes the single instance to
 * openUnder(), and Form_Load binds three columns, of which only the rate goes through a formatter.
 */
#include "widgets/frmVatList.h"

#include "common/Globals.h"
#include "platform/runtime/Format.h"

namespace widgets {

frmVatList::frmVatList() : PickList(3570, 2325, QRect(30, 20, 3510, 2280)) {}

void frmVatList::open(QLineEdit *box, PickAdjust adjust)
{
    openUnder(platform::ui::Forms::instance<frmVatList>(), box, adjust);
}

bool frmVatList::Form_Load()
{
    const auto percent = [](const QVariant &rate) {
        return platform::runtime::Format(rate.toDouble(), QStringLiteral("0.00%"));
    };
    bindRows(common::DataConnection.query(QStringLiteral("SELECT * FROM Vat_Rates ORDER BY Code")),
             {{QStringLiteral("Code"), QStringLiteral("Code"), 630, {}},
              {QStringLiteral("Details"), QStringLiteral("Details"), 1830, {}},
              {QStringLiteral("Rate"), QStringLiteral("Rate"), 885, percent}});
    return true;
}

} // namespace widgets
