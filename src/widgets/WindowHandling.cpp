/*
 * Hands the sweep to the form registry, as an unload asked for by code.
 */
#include "widgets/WindowHandling.h"

#include "platform/ui/Form.h"

namespace widgets {

bool Close_All_Windows()
{
    return platform::ui::Forms::closeAll(platform::ui::UnloadMode::Code,
                                         platform::ui::Forms::OnRefusal::Continue);
}

} // namespace widgets
