// A timer that fires once (the splash window waits 3000 ms). Tests fire it at once, or hold every such
// timer until they fire it themselves.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace platform::ui {

class OneShotTimer : public QObject
{
    Q_OBJECT
public:
    OneShotTimer(int intervalMs, std::function<void()> onFire, QObject *parent = nullptr);

    void start();
    void stop();
    bool isActive() const { return m_armed; }
    int interval() const { return m_interval; }
    // Fires now if started and not yet fired; false otherwise. An exception from onFire goes to the error
    // protocol.
    bool fireNow();

    // While held, started timers wait for fireNow() instead of the clock.
    static void setHeld(bool held);
    static bool held();

private:
    int m_interval;
    std::function<void()> m_onFire;
    QTimer m_timer;
    bool m_armed = false;
};

} // namespace platform::ui
