/*
 * Guards the nominal windows and builds their small shared controls. The two rights checks, one
 * for records and one for posting, go through nominalTaskAllowed with their own rights and period
 * rule. reportUnposted turns a posting's result into a message or silence, and the layout helpers
 * give entry frames matching code boxes, picker buttons and rows.
 */
#include "nominal/windows/NominalWindows.h"

#include "common/DataConnection.h"
#include "nominal/NominalPostings.h"
#include "platform/runtime/Text.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageBox.h"
#include "widgets/Controls.h"
#include "widgets/Placement.h"
#include "widgets/WindowLinks.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace nominal {

bool openNominalWindow(const QString &name, common::WindowPlace *place, const QString &what)
{
    if (!widgets::openLinkedWindow(name, widgets::LinkKind::Child, what))
        return false;
    // A window that cannot be found by its name, or a null place, skips the placement; the opening
    // still counts as done.
    if (platform::ui::Form *window = platform::ui::Forms::find(name); window && place)
        widgets::Restore_Window_Place(*window, *place);
    return true;
}

bool nominalTaskAllowed(std::initializer_list<Right> anyOf, bool postsEntries)
{
    bool holds = false;
    for (Right r : anyOf)
        holds = holds || common::UserRights.*r;
    // NominalLedger is needed on top of one of the listed rights: NomTrans without it is refused.
    // An empty list is refused too, as holds stays false.
    if (!holds || !common::UserRights.NominalLedger) {
        platform::ui::MsgBox(QStringLiteral("You do not have the rights to run this task."),
                             platform::ui::MsgButtons::vbOKOnly, platform::ui::MsgIcon::vbExclamation,
                             QStringLiteral("Warning !!!"));
        return false;
    }
    // The period is read only once the rights hold, so a user without them gets the message and
    // not the beep. Period 12 passes, 13 does not.
    if (postsEntries && common::Get_Current_Period() > 12) {
        platform::ui::Beep();
        return false;
    }
    return true;
}

bool nominalRecordAllowed()
{
    return nominalTaskAllowed({&common::Rights::NomUpdateRec, &common::Rights::NomViewRec}, false);
}

bool nominalPostingAllowed()
{
    return nominalTaskAllowed({&common::Rights::NomTrans}, true);
}

bool nominalCodeExists(const QString &code)
{
    return common::DataConnection
        .scalar(QStringLiteral("SELECT Code FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
                {code})
        .isValid();
}

bool reportUnposted(const PostingResult &result, const QString &what)
{
    if (result.posted())
        return true;
    // The result's own reason takes the place of the general message. When neither branch applies,
    // the caller gets false and the user sees nothing.
    if (!result.reason.isEmpty())
        platform::ui::MsgBox(QStringLiteral("The ") + what + QStringLiteral(" has not been posted.\r\n\r\n") +
                                 result.reason,
                             platform::ui::MsgButtons::vbOKOnly, platform::ui::MsgIcon::vbExclamation,
                             QStringLiteral("Warning!"));
    else if (result.refused || result.unit == platform::db::UnitOutcome::DuplicateKey)
        platform::ui::MsgBox(
            QStringLiteral("The ") + what +
                QStringLiteral(" has not been posted: one of its accounts has changed since it "
                               "was entered. Please check the entry."),
            platform::ui::MsgButtons::vbOKOnly, platform::ui::MsgIcon::vbExclamation,
            QStringLiteral("Warning!"));
    return false;
}

QLineEdit *codeBox(QWidget *parent, const QString &name, int maxLength)
{
    QLineEdit *box = widgets::lineBox(parent, name, maxLength);
    // Room for three characters more than maxLength: a box of 4 is seven zeros and 8 pixels wide
    // at most.
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QString(maxLength + 3, QLatin1Char('0'))) + 8);
    return box;
}

QPushButton *pickerButton(QWidget *parent, const QString &name, const QString &tip)
{
    QPushButton *b = widgets::button(parent, name, QStringLiteral("..."), tip);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12);
    return b;
}

void addEntryRow(QGridLayout *grid, int row, QWidget *frame, const char *labelName, const QString &caption,
                 QWidget *box, QWidget *button)
{
    grid->addWidget(widgets::label(frame, labelName, caption), row, 0);
    grid->addWidget(box, row, 1);
    if (button)
        grid->addWidget(button, row, 2);
}

} // namespace nominal
