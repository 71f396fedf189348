/*
 * Gates an entry window's load on the right to post, then runs its posting and sorts the result
 * into three outcomes.
 */
#include "nominal/windows/NominalEntry.h"

#include "common/Globals.h"
#include "nominal/NominalPostings.h"
#include "nominal/windows/NominalWindows.h"
#include "platform/ui/Hourglass.h"
#include "widgets/Layout.h"
#include "widgets/Twips.h"

#include <QWidget>

namespace nominal {

namespace ui = platform::ui;

bool Load_Entry_Window(QWidget &window, int widthTwips, int heightTwips)
{
    if (!nominalPostingAllowed())
        return false;
    widgets::Apply_Font(window, common::FontSize, common::FontName);
    window.resize(widgets::pixelsFromTwipsX(&window, widthTwips),
                  widgets::pixelsFromTwipsY(&window, heightTwips));
    return true;
}

EntryPosted Post_Entry(const QString &what, const std::function<PostingResult()> &post)
{
    PostingResult result;
    {
        // The inner block ends the busy pointer before reportUnposted can open its message.
        ui::Hourglass wait;
        result = post();
    }
    // Fatal is returned ahead of reportUnposted, so no message is shown here for it.
    if (result.unit == platform::db::UnitOutcome::Fatal)
        return EntryPosted::Fatal;
    return reportUnposted(result, what) ? EntryPosted::Posted : EntryPosted::NotPosted;
}

} // namespace nominal
