// What the engine needs of the windows of the running program, without knowing them: how many are
// loaded, and ending the program by unloading the main one. The window layer answers (installed at
// application start); without it no window is loaded and there is none to close.
#pragma once

namespace platform::ask {

class WindowLayer
{
public:
    virtual ~WindowLayer();
    // Loaded windows, hidden ones included.
    virtual int loadedWindowCount() = 0;
    // Unloads the main window, when one is loaded, as code does (no exit questions of its own).
    virtual void closeMainWindow() = 0;
};

WindowLayer *setWindowLayer(WindowLayer *layer);

int loadedWindowCount();
void closeMainWindow();

} // namespace platform::ask
