// What a code box says when it is left holding a code its table does not have.
#pragma once

#include "platform/ui/ControlTypes.h"

namespace widgets {

// Beeps and says that the box's code is not on the list its picker button opens (named by the button's
// tip, "Matter Type list"); the caller's check then refuses, so the focus stays in the box.
void Refuse_Unknown_Code(QLineEdit *box, const QAbstractButton *picker);

} // namespace widgets
