/*
 * Adds a window's closing button to its grid behind a stretch, and names that one button to the
 * form's validation as both default and cancel button.
 */
#include "shell/windows/InfoWindow.h"

#include "platform/ui/Form.h"
#include "platform/ui/Validation.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace shell {

void addOkRow(platform::ui::Form &window, QGridLayout *grid, int row, QPushButton *ok)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    grid->addLayout(buttons, row, 0, 1, 2);
    window.validation()->setDefaultButton(ok);
    window.validation()->setCancelButton(ok);
    ok->setDefault(true);
}

} // namespace shell
