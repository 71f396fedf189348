// Message boxes, input boxes and the beep, for window code: the asking interface's names, and the real
// dialogs that answer them, installed by the application.
#pragma once

#include "platform/ask/Ask.h"

namespace platform::ui {

using platform::ask::Beep;
using platform::ask::buttonsOf;
using platform::ask::displayName;
using platform::ask::displayText;
using platform::ask::escapeAllowed;
using platform::ask::InputBox;
using platform::ask::InputRequest;
using platform::ask::MessageAnswerer;
using platform::ask::messageAnswerer;
using platform::ask::MessageRequest;
using platform::ask::MsgBox;
using platform::ask::MsgButtons;
using platform::ask::MsgDefault;
using platform::ask::MsgIcon;
using platform::ask::MsgResult;
using platform::ask::productName;
using platform::ask::setMessageAnswerer;

namespace boxes = ask::boxes;

// QMessageBox, QInputDialog and the application's beep.
MessageAnswerer &realDialogs();

} // namespace platform::ui
