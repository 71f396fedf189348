#include "widgets/WindowHandling.h"

#include "platform/ui/Form.h"

namespace widgets {

QPointer<QLineEdit> PickTarget;
QPointer<QLineEdit> PickTarget2;
QPointer<QLineEdit> PickTarget3;

bool Close_All_Windows()
{
    return platform::ui::Forms::closeAll(platform::ui::UnloadMode::Code,
                                         platform::ui::Forms::OnRefusal::Continue);
}

void resetPickTargets()
{
    PickTarget = nullptr;
    PickTarget2 = nullptr;
    PickTarget3 = nullptr;
}

} // namespace widgets
