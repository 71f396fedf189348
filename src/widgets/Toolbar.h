// The scrolling button bar of the module windows: as many of the owner's task buttons as fit in the width,
// one unbroken run of them, with "<" and ">" shown while buttons are hidden at either end. The owner keeps
// the buttons; this only decides which are visible and where they stand (left positions in twips).
//
// The owner, on loading: ButtonWidth (from its first button), TotButtons, LeftButton and RightButton; on
// every resize Reset(inner width - 500) then Refresh(buttons); "<" calls Scroll(-1), ">" Scroll(1), each
// followed by Refresh(buttons).
#pragma once

#include <QList>
#include <array>

class QWidget;

namespace widgets {

class Toolbar
{
public:
    static constexpr int MaxButtons = 12;

    QWidget *LeftButton = nullptr; // "<": the owner places it; shown while buttons are hidden at the left
    QWidget *RightButton =
        nullptr;         // ">": stands after the width; shown while buttons are hidden at the right
    int TotButtons = 0;  // at most MaxButtons
    int ButtonWidth = 0; // twips, the pitch of the buttons

    // toolButtons[0] is button 1. Lays the buttons out from the visible run.
    void Refresh(const QList<QWidget *> &toolButtons);
    // Width in twips: the first buttons that fit become the visible run.
    void Reset(int width);
    // -1 towards the first button, 1 towards the last: the run moves by one, nothing on screen yet.
    void Scroll(int direction);

    // Button n (1 to TotButtons) is in the visible run.
    bool isShown(int n) const { return m_shown.at(static_cast<size_t>(n - 1)); }

private:
    int m_width = 0;
    std::array<bool, MaxButtons> m_shown{};
};

} // namespace widgets
