#include "posting/windows/FreshBalances.h"

#include "common/Globals.h"
#include "platform/ui/Form.h"
#include "posting/windows/AccountPanels.h"
#include "widgets/FreshFigures.h"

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
    followBoxes();
}

// Only the accounts the boxes hold now.
void FreshBalances::followBoxes()
{
    using platform::db::ChangeKind;
    for (const ChangeKind kind : {ChangeKind::Matter, ChangeKind::Account})
        notices_->forget(kind);
    for (const Box &b : boxes_)
        if (!b.box->text().trimmed().isEmpty())
            notices_->follow(b.kind, b.box->text());
}

} // namespace posting
