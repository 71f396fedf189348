/*
 * Offers the user names, with the full names beside them, and holds the opener until the list has
 * gone. Each open makes a new form that deletes itself on closing. Form_Load sorts by UserName,
 * which both startRow and the key search in gridKey compare against, and choose hands the name
 * over through common::PickTarget.
 */
#include "settings/frmUserList.h"

#include "common/Globals.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

namespace settings {

using platform::db::Recordset;

frmUserList::frmUserList() : PickList(4410, 2460, QRect(15, 15, 4350, 2415))
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void frmUserList::open(QLineEdit *box, widgets::PickAdjust adjust)
{
    // The form can close and be deleted while openUnder runs; the QPointer is then null, where a
    // plain pointer would dangle.
    QPointer<frmUserList> list = new frmUserList;
    openUnder(list, box, adjust);
    // Modal from any opener: the caller goes on with the name in the box.
    if (list && list->isLoaded()) {
        // The loop waits for unloaded, so it is entered only while the list is still loaded; for a
        // list already gone the signal would not come.
        QEventLoop wait;
        connect(list, &Form::unloaded, &wait, &QEventLoop::quit);
        wait.exec();
    }
}

int frmUserList::startRow(const Recordset &rows, const QString &boxText)
{
    QString search = boxText;
    search.replace(QLatin1Char('\''), QLatin1Char(' '));
    Recordset r = rows;
    int row = 0;
    for (r.moveFirst(); !r.eof(); r.moveNext(), ++row)
        if (widgets::compareNoCase(r.text(QStringLiteral("UserName")), search) >= 0)
            return row;
    // No row matched: the text sorts after every name, or there are no rows.
    return 0;
}

bool frmUserList::Form_Load()
{
    bindRows(
        common::DataConnection.query(QStringLiteral("SELECT UserName,FullName FROM Users ORDER BY UserName")),
        {{QStringLiteral("User Name"), QStringLiteral("UserName"), 1500, {}},
         {QStringLiteral("Full Name"), QStringLiteral("FullName"), 2595, {}}});
    if (rows().recordCount() > 0)
        setCurrentRow(startRow(rows(), common::PickTarget ? common::PickTarget->text() : QString()));
    m_keyFind.rstSearchSet = &m_rows;
    m_keyFind.dgdGridList = dgdGridList;
    return true;
}

void frmUserList::choose()
{
    const int row = currentRow();
    if (row < 0)
        return;
    m_rows.setPosition(row);
    const QString name = m_rows.text(QStringLiteral("UserName"));
    if (QLineEdit *box = common::PickTarget) {
        box->setText(QString());
        box->setText(name);
    }
    unload();
}

bool frmUserList::gridKey(QKeyEvent *event)
{
    const QString text = event->text();
    // Enter and the arrow keys give no single printable character, so they are reported as not
    // handled.
    if (text.size() != 1 || !text.at(0).isPrint())
        return false;
    int key = text.at(0).unicode();
    QString criterion = QStringLiteral("UserName >= ");
    m_keyFind.JumpList(criterion, key);
    return true;
}

} // namespace settings
