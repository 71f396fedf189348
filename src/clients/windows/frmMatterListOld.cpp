/*
 * Lists one client's matters with their old references and fills two boxes from a single choice.
 * open stores the client and counter boxes, Form_Load selects the rows by the first and looks for
 * a starting row, and choose writes the old reference and the counter before closing the picker.
 */
#include "clients/windows/frmMatterListOld.h"

#include "clients/windows/frmMatterList1.h"
#include "common/Globals.h"
#include "widgets/KeyFind.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace clients {

using platform::db::Recordset;

frmMatterListOld::frmMatterListOld() : ClientsPickList(4380, 2460, QRect(15, 20, 4335, 2415), false) {}

void frmMatterListOld::open(QLineEdit *oldRefBox, QLineEdit *clientBox, QLineEdit *counterBox,
                            widgets::PickAdjust adjust)
{
    auto *list = platform::ui::Forms::instance<frmMatterListOld>();
    // Both boxes are set before openUnder, since Form_Load reads the client from one and choose
    // writes to the other, and a modal picker has closed by the time openUnder returns.
    list->PickTarget2 = clientBox;
    list->PickTarget3 = counterBox;
    openUnder(list, oldRefBox, adjust);
}

bool frmMatterListOld::Form_Load()
{
    const QString client = PickTarget2 ? PickTarget2->text() : QString();
    // Matters without an old reference come first, and those sharing one follow each other by
    // number.
    bindRows(
        common::DataConnection.query(QStringLiteral("SELECT OldRef,Number,Description FROM Matter_Details "
                                                    "WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE ORDER "
                                                    "BY OldRef NULLS FIRST, Number COLLATE NOCASE"),
                                     {client}),
        {{QStringLiteral("Old Ref."), QStringLiteral("OldRef"), 1200, {}},
         {QStringLiteral("Description"), QStringLiteral("Description"), 2880, {}}});
    QString start = PickTarget ? PickTarget->text() : QString();
    // An empty box opens the list at its top, on the matters without an old reference too.
    if (start.isEmpty())
        return true;
    start.replace(QLatin1Char('\''), QLatin1Char(' '));
    Recordset r = rows();
    int row = 0;
    // Rows with a null old reference are passed over, so a typed start never stops on one of them.
    for (r.moveFirst(); !r.eof(); r.moveNext(), ++row)
        if (!r.isNull(QStringLiteral("OldRef")) &&
            widgets::compareNoCase(r.text(QStringLiteral("OldRef")), start) >= 0) {
            showRow(row);
            break;
        }
    return true;
}

void frmMatterListOld::choose()
{
    const int row = currentRow();
    // Without a current row nothing is written and the picker stays open.
    if (row < 0)
        return;
    m_rows.setPosition(row);
    // A matter without an old reference empties the box.
    const QString oldRef = m_rows.text(QStringLiteral("OldRef"));
    // Both values are taken from the row before either box is written, because setText runs
    // textChanged handlers at once.
    const QString counter = matterCounterOf(m_rows.text(QStringLiteral("Number")));
    if (QLineEdit *box = PickTarget)
        box->setText(oldRef);
    if (QLineEdit *box = PickTarget3)
        box->setText(counter);
    unload();
}

bool frmMatterListOld::gridKey(QKeyEvent *event)
{
    return keyAsciiOf(event) != 0;
}

} // namespace clients
