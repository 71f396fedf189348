// The busy pointer. Counted: the pointer goes back to normal only when the outermost Hourglass ends, so an
// inner routine never resets the pointer of the routine that called it.
#pragma once

namespace platform::ui {

class Hourglass
{
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;

    // Number of Hourglass objects alive.
    static int depth();
    // True while the busy pointer is what the user sees.
    static bool showing();
};

// The normal pointer for as long as it lives, whatever Hourglass objects are alive (a dialog asked in the
// middle of long work); the busy pointer comes back when it ends.
class NormalPointer
{
public:
    NormalPointer();
    ~NormalPointer();
    NormalPointer(const NormalPointer &) = delete;
    NormalPointer &operator=(const NormalPointer &) = delete;

private:
    bool m_pushed = false;
};

} // namespace platform::ui
