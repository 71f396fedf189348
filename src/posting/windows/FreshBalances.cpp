/*
 * Keeps the balance labels beside account boxes current while their window stays open. Each
 * registered box carries its kind of account and a closure that reads its balance again. The
 * change callback and the window's activation both run every closure, while an edit of a box only
 * renews which accounts are followed.
 */
#include "posting/windows/FreshBalances.h"

#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/ui/Form.h"
#include "posting/windows/AccountPanels.h"
#include "widgets/FreshFigures.h"

#include <QLabel>
#include <QLineEdit>

namespace posting {

FreshBalances::FreshBalances(platform::ui::Form &window)
    : QObject(&window), notices_(widgets::followChanges(window, [this] { readAgain(); }))
{
}

void FreshBalances::matter(QLineEdit *box, QLabel *balance, QLabel *second)
{
    add({platform::db::ChangeKind::Matter, box,
         [box, balance, second] { Refresh_Matter_Balances(box, balance, second); }});
}

void FreshBalances::nominal(QLineEdit *box, QLabel *balance, const QString &format)
{
    add({platform::db::ChangeKind::Account, box,
         [box, balance, format] { Refresh_Nominal_Balance(box, balance, format); }});
}

void FreshBalances::supplier(QLineEdit *box, QLabel *balance,
                             std::function<QString(platform::runtime::Currency)> shown)
{
    // A label already empty stays empty, so a reading never puts a balance beside a code that
    // shows none; five characters typed read nothing either. A supplier not found leaves the last
    // figure standing.
    add({platform::db::ChangeKind::Supplier, box, [box, balance, shown = std::move(shown)] {
             // Only while it shows one, as the other balances.
             if (box->text().size() != 6 || balance->text().isEmpty())
                 return;
             const platform::db::Recordset row = common::DataConnection.query(
                 QStringLiteral(
                     "SELECT Balance FROM Creditors WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
                 {box->text()});
             if (!row.eof())
                 balance->setText(shown(row.currency(QStringLiteral("Balance"))));
         }});
}

void FreshBalances::readAgain()
{
    notices_->watch(common::DataConnection);
    for (const Box &b : boxes_)
        b.read();
}

void FreshBalances::add(Box box)
{
    connect(box.box, &QLineEdit::textChanged, this, &FreshBalances::followBoxes);
    boxes_.push_back(std::move(box));
    // The box may already hold a code, which no textChanged would announce.
    followBoxes();
}

// Only the accounts the boxes hold now.
void FreshBalances::followBoxes()
{
    using platform::db::ChangeKind;
    // Forgetting goes by kind, so boxes sharing one must all be followed again: with matters A and
    // B, changing A to C drops both, then follows C and B.
    for (const ChangeKind kind : {ChangeKind::Matter, ChangeKind::Account, ChangeKind::Supplier})
        notices_->forget(kind);
    for (const Box &b : boxes_)
        if (!b.box->text().trimmed().isEmpty())
            notices_->follow(b.kind, b.box->text());
}

void BalancesWindow::Form_Activate()
{
    // Registered once, since a second pass would connect and read every box twice.
    if (!balances_) {
        balances_ = new FreshBalances(*this);
        followBalances(*balances_);
    }
    balances_->readAgain();
}

} // namespace posting
