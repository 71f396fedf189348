/*
 * Lists the matters of one client and gives back only the counter part of the chosen number. open
 * stores the client box and Form_Load reads it to select the rows; choose then cuts the counter
 * out of the row's number and closes the picker.
 */
#include "clients/windows/frmMatterList1.h"

#include "common/Globals.h"
#include "widgets/KeyFind.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace clients {

using platform::db::Recordset;

QString matterCounterOf(const QString &matterNumber)
{
    // SMI001012 gives 012; a number of six characters or fewer gives an empty string.
    return matterNumber.mid(6, 3);
}

frmMatterList1::frmMatterList1() : ClientsPickList(4395, 2460, QRect(20, 20, 4355, 2415), false) {}

void frmMatterList1::open(QLineEdit *counterBox, QLineEdit *clientBox, widgets::PickAdjust adjust)
{
    auto *list = platform::ui::Forms::instance<frmMatterList1>();
    // Set before openUnder, which when modal returns only after the picker has closed.
    list->PickTarget2 = clientBox;
    openUnder(list, counterBox, adjust);
}

bool frmMatterList1::Form_Load()
{
    const QString client = PickTarget2 ? PickTarget2->text() : QString();
    bindRows(common::DataConnection.query(
                 QStringLiteral("SELECT Number,Description FROM Matter_Details WHERE "
                                "Reference COLLATE NOCASE = ? COLLATE NOCASE ORDER BY Number COLLATE NOCASE"),
                 {client}),
             {{QStringLiteral("Reference"), QStringLiteral("Number"), 1230, {}},
              {QStringLiteral("Description"), QStringLiteral("Description"), 2865, {}}});
    // Client and counter together make a whole number to compare: SMI001 and 012 look for
    // SMI001012. When every number sorts before it, no row is shown specially.
    QString start = client + (PickTarget ? PickTarget->text() : QString());
    start.replace(QLatin1Char('\''), QLatin1Char(' '));
    Recordset r = rows();
    int row = 0;
    for (r.moveFirst(); !r.eof(); r.moveNext(), ++row)
        if (widgets::compareNoCase(r.text(QStringLiteral("Number")), start) >= 0) {
            showRow(row);
            break;
        }
    return true;
}

void frmMatterList1::choose()
{
    const int row = currentRow();
    if (row < 0)
        return;
    m_rows.setPosition(row);
    if (QLineEdit *box = PickTarget)
        box->setText(matterCounterOf(m_rows.text(QStringLiteral("Number"))));
    unload();
}

bool frmMatterList1::gridKey(QKeyEvent *event)
{
    // Only Enter chooses; typed characters do nothing here.
    return keyAsciiOf(event) != 0;
}

} // namespace clients
