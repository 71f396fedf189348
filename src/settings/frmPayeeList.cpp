/*
 * Offers the payee names in a grid and puts the chosen one in the text box that asked for it.
 * Form_Load reads the names in order, rests on the row nearest the box's text and gives the key
 * search its rows and grid. After that gridKey jumps by typed character, and choose writes the
 * name to common::PickTarget and unloads the form.
 */
#include "settings/frmPayeeList.h"

#include "common/Globals.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

namespace settings {

using platform::db::Recordset;

frmPayeeList::frmPayeeList() : PickList(4410, 2460, QRect(15, 15, 4350, 2415)) {}

void frmPayeeList::open(QLineEdit *box, widgets::PickAdjust adjust)
{
    openUnder(platform::ui::Forms::instance<frmPayeeList>(), box, adjust);
}

// The first name not below the text wins, so the rows must come sorted. With Bank, Courier and
// Printer, "Co" gives row 1, while "Z" passes them all and falls back to row 0.
int frmPayeeList::startRow(const Recordset &rows, const QString &boxText)
{
    QString search = boxText;
    search.replace(QLatin1Char('\''), QLatin1Char(' '));
    if (search.isEmpty())
        search = QStringLiteral(" ");
    Recordset r = rows;
    int row = 0;
    for (r.moveFirst(); !r.eof(); r.moveNext(), ++row)
        if (widgets::compareNoCase(r.text(QStringLiteral("Name")), search) >= 0)
            return row;
    return 0;
}

bool frmPayeeList::Form_Load()
{
    bindRows(common::DataConnection.query(QStringLiteral("SELECT Name FROM Payees ORDER BY Name")),
             {{QStringLiteral("Payee Name"), QStringLiteral("Name"), 4100, {}}});
    if (rows().recordCount() > 0)
        setCurrentRow(startRow(rows(), common::PickTarget ? common::PickTarget->text() : QString()));
    m_keyFind.rstSearchSet = &m_rows;
    m_keyFind.dgdGridList = dgdGridList;
    return true;
}

void frmPayeeList::choose()
{
    const int row = currentRow();
    if (row < 0)
        return;
    m_rows.setPosition(row);
    const QString name = m_rows.text(QStringLiteral("Name"));
    if (QLineEdit *box = common::PickTarget) {
        // Emptying the box first makes textChanged fire even when the same name is picked again.
        box->setText(QString());
        box->setText(name);
    }
    unload();
}

bool frmPayeeList::gridKey(QKeyEvent *event)
{
    const QString text = event->text();
    if (text.size() != 1 || !text.at(0).isPrint())
        return false;
    int key = text.at(0).unicode();
    QString criterion = QStringLiteral("Name >= ");
    m_keyFind.JumpList(criterion, key);
    return true;
}

} // namespace settings
