// The busy pointer. Counted: the pointer goes back to normal only when the outermost Hourglass ends, so an
// inner routine never resets the pointer of the routine that called it. The window layer shows it.
#pragma once

namespace platform::ask {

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

// What shows the pointer: a stack of shapes, the top one shown.
class PointerShower
{
public:
    virtual ~PointerShower();
    virtual void push(bool busy) = 0;
    virtual void pop() = 0;
    virtual bool busyShown() const = 0;
};

// Installed by the window layer at application start; returns the one it replaces. Without one the
// counting goes on and nothing is shown.
PointerShower *setPointerShower(PointerShower *shower);

} // namespace platform::ask
