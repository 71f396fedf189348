/*
 * Passes the engine's requests about windows to the installed window layer, which it does not own,
 * and answers zero or does nothing while there is none.
 */
#include "platform/ask/Session.h"

namespace platform::ask {

namespace {
WindowLayer *g_layer = nullptr;
} // namespace

WindowLayer::~WindowLayer() = default;

WindowLayer *setWindowLayer(WindowLayer *layer)
{
    WindowLayer *old = g_layer;
    g_layer = layer;
    return old;
}

int loadedWindowCount()
{
    return g_layer ? g_layer->loadedWindowCount() : 0;
}

void closeMainWindow()
{
    if (g_layer)
        g_layer->closeMainWindow();
}

} // namespace platform::ask
