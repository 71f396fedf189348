/*
 * Counts the live Hourglass and NormalPointer objects and pushes a shape only for the outermost of
 * a kind, so nested ones change nothing on screen. Pushes and pops match only if the objects end
 * in reverse order of creation, as locals do.
 */
#include "platform/ask/Pointer.h"

namespace platform::ask {

namespace {
int g_depth = 0;
int g_normal = 0;
PointerShower *g_shower = nullptr;

void push(bool busy)
{
    if (g_shower)
        g_shower->push(busy);
}

void pop()
{
    if (g_shower)
        g_shower->pop();
}
} // namespace

PointerShower::~PointerShower() = default;

PointerShower *setPointerShower(PointerShower *shower)
{
    PointerShower *old = g_shower;
    g_shower = shower;
    return old;
}

Hourglass::Hourglass()
{
    if (g_depth++ == 0)
        push(true);
}

Hourglass::~Hourglass()
{
    if (--g_depth == 0)
        pop();
}

int Hourglass::depth()
{
    return g_depth;
}

bool Hourglass::showing()
{
    return g_shower && g_shower->busyShown();
}

NormalPointer::NormalPointer()
{
    // Pushed on top of the stack, so the busy pointer under it is untouched.
    if (g_depth > 0 && g_normal == 0) {
        push(false);
        // Remembered per object, because one made without an Hourglass alive, or inside another
        // NormalPointer, pushed nothing and must not pop.
        m_pushed = true;
    }
    ++g_normal;
}

NormalPointer::~NormalPointer()
{
    --g_normal;
    if (m_pushed)
        pop();
}

} // namespace platform::ask
