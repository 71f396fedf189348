// The balances beside an entry window's account boxes kept as the data stands: read again when the window
// is activated and when a change notice names the account a box holds (another workstation's posting, or
// this one's from another window). Only the balance labels change (Refresh_*_Balance); the boxes keep what
// is typed.
#pragma once

#include "platform/db/ChangeNotices.h"
#include "platform/runtime/Currency.h"
#include "platform/ui/Form.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;

namespace posting {

class FreshBalances : public QObject
{
public:
    explicit FreshBalances(platform::ui::Form &window);

    void matter(QLineEdit *box, QLabel *balance, QLabel *second);
    void nominal(QLineEdit *box, QLabel *balance, const QString &format = QString());
    // A supplier's balance as the window shows it.
    void supplier(QLineEdit *box, QLabel *balance, std::function<QString(platform::runtime::Currency)> shown);

    // Every box's labels read again: the window's Form_Activate calls it.
    void readAgain();

private:
    struct Box
    {
        platform::db::ChangeKind kind;
        QLineEdit *box;
        std::function<void()> read;
    };
    void add(Box box);
    void followBoxes();

    std::vector<Box> boxes_;
    platform::db::ChangeNotices *notices_;
};

// An entry window with balances beside its account boxes: it names the boxes once, at its first
// activation, and every activation reads them again, as another workstation may have posted meanwhile.
class BalancesWindow : public platform::ui::Form
{
protected:
    using platform::ui::Form::Form;
    void Form_Activate() override;
    virtual void followBalances(FreshBalances &balances) = 0;

private:
    FreshBalances *balances_ = nullptr;
};

} // namespace posting
