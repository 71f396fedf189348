#include "nominal/windows/NominalEntry.h"

#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "nominal/NominalPostings.h"
#include "nominal/windows/NominalWindows.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "widgets/Layout.h"
#include "widgets/Twips.h"

#include <QLineEdit>
#include <QWidget>

namespace nominal {

namespace rt = platform::runtime;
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

bool amountBox_Validate(QLineEdit *box)
{
    if (!rt::IsNumeric(box->text()))
        return false;
    box->setText(rt::Format(rt::CCur(box->text()), QStringLiteral("0.00")));
    return true;
}

EntryPosted Post_Entry(const QString &what, const std::function<PostingResult()> &post)
{
    PostingResult result;
    {
        ui::Hourglass wait;
        result = post();
    }
    if (result.unit == platform::db::UnitOutcome::Fatal)
        return EntryPosted::Fatal;
    return reportUnposted(result, what) ? EntryPosted::Posted : EntryPosted::NotPosted;
}

void Entry_Done(QWidget *first)
{
    first->setFocus(Qt::OtherFocusReason);
    if (common::Check_User_Time_Stamp(common::CurrentUser, common::LoginTimeStamp))
        common::Quit_Program();
}

bool Keep_Entry(QWidget &window, const QString &question)
{
    window.raise();
    return ui::MsgBox(question, ui::MsgButtons::vbYesNo, ui::MsgIcon::vbExclamation,
                      QStringLiteral("Warning!")) != ui::MsgResult::vbYes;
}

} // namespace nominal
