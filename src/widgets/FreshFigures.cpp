/*
 * Runs a window's re-read when a change notice arrives, and refills a list without losing its
 * current row. A notice that comes at a bad moment starts a one-shot timer whose timeout runs the
 * same lambda, so the read is tried again until it can run or the window is no longer loaded.
 */
#include "widgets/FreshFigures.h"

#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

namespace widgets {

namespace {

// A read put off for a dialog or a pop-up is tried again this often.
constexpr int kHeldReadMs = 250;

bool readsHeld(const QWidget &window)
{
    return QApplication::activeModalWidget() || QApplication::activePopupWidget() || !window.isVisible();
}

} // namespace

platform::db::ChangeNotices *followChanges(platform::ui::Form &window, std::function<void()> readAgain)
{
    auto *notices = new platform::db::ChangeNotices(&window);
    notices->watch(common::DataConnection);
    auto *held = new QTimer(notices);
    held->setSingleShot(true);
    held->setInterval(kHeldReadMs);
    const auto read = [&window, held, readAgain = std::move(readAgain)] {
        if (!window.isLoaded())
            return;
        if (readsHeld(window)) {
            // Starting a running timer restarts it, so several notices during one dialog end in a
            // single read.
            held->start();
            return;
        }
        readAgain();
    };
    window.on(notices, &platform::db::ChangeNotices::changed, read);
    window.on(held, &QTimer::timeout, read);
    return notices;
}

void readKeepingCurrent(QTreeWidget &list, const std::function<void()> &load)
{
    const qint64 current = list.currentItem() ? list.currentItem()->data(0, Qt::UserRole).toLongLong() : 0;
    load();
    // If the row is gone after the load, the current row stays as load left it.
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        if (list.topLevelItem(i)->data(0, Qt::UserRole).toLongLong() == current)
            list.setCurrentItem(list.topLevelItem(i));
}

} // namespace widgets
