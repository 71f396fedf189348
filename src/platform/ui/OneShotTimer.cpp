/*
 * Runs a callback once per start(), when the clock runs out or when fireNow() is called. Both ways
 * end in fireNow(), where the armed flag decides, so a held timer can be armed without its clock
 * running.
 */
#include "platform/ui/OneShotTimer.h"

#include "platform/ui/ErrorGuard.h"

namespace platform::ui {

namespace {
bool g_held = false;
}

OneShotTimer::OneShotTimer(int intervalMs, std::function<void()> onFire, QObject *parent)
    : QObject(parent), m_interval(intervalMs), m_onFire(std::move(onFire))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { fireNow(); });
}

void OneShotTimer::start()
{
    m_armed = true;
    if (!g_held)
        m_timer.start(m_interval);
}

void OneShotTimer::stop()
{
    m_armed = false;
    m_timer.stop();
}

bool OneShotTimer::fireNow()
{
    if (!m_armed)
        return false;
    // Disarmed before the handler runs, so a start() made inside the handler stays in force.
    m_armed = false;
    m_timer.stop();
    // The handler of a timer is an event handler too.
    if (m_onFire)
        guarded(this, m_onFire);
    return true;
}

void OneShotTimer::setHeld(bool held)
{
    g_held = held;
}

bool OneShotTimer::held()
{
    return g_held;
}

} // namespace platform::ui
