// Change as windows expect it: on every change of a box's text, typed, pasted or set by code, and never
// when the text is set to what it already was.
#pragma once

#include <functional>

class QLineEdit;
class QObject;

namespace platform::ui {

// handler runs in context's lifetime, under context's guard.
void onChange(QLineEdit *box, QObject *context, std::function<void()> handler);

} // namespace platform::ui
