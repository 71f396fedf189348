/*
 * Keeps one run of visible buttons in m_shown and lays them out. Reset starts the run at button 1,
 * Scroll shifts it by one, and Refresh puts it on screen, using the width stored by the last
 * Reset.
 */
#include "widgets/Toolbar.h"

#include "platform/runtime/Error.h"
#include "widgets/Twips.h"

#include <QWidget>
#include <stdexcept>

namespace widgets {

namespace {
constexpr int FirstLeft = 240;

void moveLeftTo(QWidget *w, int twips)
{
    w->move(pixelsFromTwipsX(w, twips), w->y());
}
} // namespace

void Toolbar::Reset(int width)
{
    m_width = width;
    if (ButtonWidth == 0)
        throw platform::runtime::DivisionByZero();
    // Whole buttons only: a width of 1000 with a pitch of 300 gives 3, so buttons 1 to 3 are
    // shown.
    int fit = width / ButtonWidth;
    for (int n = 1; n <= TotButtons; ++n) {
        m_shown.at(static_cast<size_t>(n - 1)) = fit > 0;
        --fit;
    }
}

void Toolbar::Refresh(const QList<QWidget *> &toolButtons)
{
    if (toolButtons.size() < TotButtons)
        throw std::out_of_range("Toolbar: fewer buttons than TotButtons");
    LeftButton->hide();
    RightButton->hide();
    moveLeftTo(RightButton, m_width + FirstLeft);
    int left = FirstLeft;
    for (int n = 1; n <= TotButtons; ++n) {
        QWidget *button = toolButtons.at(n - 1);
        if (isShown(n)) {
            moveLeftTo(button, left);
            button->show();
            left += ButtonWidth;
            continue;
        }
        button->hide();
        if (n == 1)
            LeftButton->show();
        if (n == TotButtons)
            RightButton->show();
    }
}

void Toolbar::Scroll(int direction)
{
    if (TotButtons < 1)
        return;
    // At the end of the row no hidden button could join, so going on would only shorten the run.
    if ((direction == -1 && isShown(1)) || (direction == 1 && isShown(TotButtons)))
        return;
    // Walking towards the scroll, the first visible button leaves the run and the first hidden one
    // after it joins: the marker flips at each of the two.
    bool marker = true;
    const bool forward = direction == 1;
    // With 1 to 3 of 5 visible, a forward scroll hides 1, passes 2 and 3, shows 4 and leaves 5,
    // giving 2 to 4.
    for (int i = 0; i < TotButtons; ++i) {
        const int n = forward ? i + 1 : TotButtons - i;
        bool &shown = m_shown.at(static_cast<size_t>(n - 1));
        if (shown == marker) {
            shown = !shown;
            marker = !marker;
        }
    }
}

} // namespace widgets
