#include "platform/os/Clock.h"

#include "platform/runtime/Dates.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace platform::os {
namespace {

QDateTime &pinned()
{
    static QDateTime moment;
    return moment;
}

} // namespace

QDateTime now()
{
    if (pinned().isValid())
        return pinned();
    QDateTime moment = QDateTime::currentDateTime();
    moment.setTime(QTime(moment.time().hour(), moment.time().minute(), moment.time().second()));
    return moment;
}

QDate today()
{
    return now().date();
}

void pinClock(const QDateTime &moment)
{
    // Dates typed without a year take it from this clock, pinned or not.
    platform::runtime::setTodaySource(&today);
    pinned() = moment;
}

void unpinClock()
{
    pinned() = QDateTime();
}

void Wait_Seconds(float seconds)
{
    if (!(seconds > 0.0f) || !std::isfinite(seconds))
        return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // sleep_until may wake early on a signal; keep sleeping until the time is really up.
    while (std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_until(until);
}

} // namespace platform::os
