/*
 * Lists one client's archived matters and puts the chosen counter into the opener's box. The
 * opener's client box must be set before the window opens, because Form_Load reads it for both the
 * query and the start row.
 */
#include "archive/windows/frmArchMatterList.h"

#include "platform/ui/Hourglass.h"
#include "widgets/KeyFind.h"

#include <QLineEdit>

namespace archive {

frmArchMatterList::frmArchMatterList() : ArchivePicker(4515, 2430, QRect(15, 15, 4485, 2400), false) {}

void frmArchMatterList::open(QLineEdit *box, QLineEdit *client, platform::db::Connection &archive,
                             widgets::PickAdjust adjust)
{
    auto *list = borrowing<frmArchMatterList>(archive);
    list->PickTarget2 = client;
    openUnder(list, box, adjust);
}

bool frmArchMatterList::Form_Load()
{
    platform::ui::Hourglass wait;
    if (!ArchConnection)
        return false;
    const QString client = PickTarget2 ? PickTarget2->text() : QString();
    bindRows(ArchConnection->query(QStringLiteral("SELECT Number,Description FROM ArchiveMatters "
                                                  "WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE "
                                                  "ORDER BY Number COLLATE NOCASE"),
                                   {client}),
             {{QStringLiteral("Reference"), QStringLiteral("Number"), 1230, {}, false},
              {QStringLiteral("Description"), QStringLiteral("Description"), 3000, {}, false}});
    // Client "SMI001" and counter "002" give the start "SMI001002", the form of a whole matter
    // number.
    QString start = client + (PickTarget ? PickTarget->text() : QString());
    start.replace(QLatin1Char('\''), QLatin1Char(' '));
    // The start row is found among the rows read, never by a condition made of the typed text.
    int found = 0;
    // Rows come in number order, so the first one not below the start is the nearest. With
    // counters 001, 002 and 005, typing 003 opens at 005; typing 009 finds none and opens at the
    // first row.
    for (int row = 0; row < m_rows.recordCount(); ++row) {
        m_rows.setPosition(row);
        if (widgets::compareNoCase(m_rows.text(QStringLiteral("Number")), start) >= 0) {
            found = row;
            break;
        }
    }
    if (m_rows.recordCount() > 0)
        showRow(found);
    return true;
}

void frmArchMatterList::choose()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // The search above also moves this position, so it is set to the chosen row before reading.
    m_rows.setPosition(row);
    // Characters seven to nine are the counter: "SMI001002" gives "002".
    if (QLineEdit *box = PickTarget)
        box->setText(m_rows.text(QStringLiteral("Number")).mid(6, 3));
    unload();
}

} // namespace archive
