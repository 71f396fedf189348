// Screen twips: the windows keep their arithmetic in twips (1440 to the logical inch, so 15 to a pixel at
// 96 dpi) and only the last step turns them into pixels. Under the large font a twip takes as many more
// pixels as the font has points more than the usual 8 (12 to a pixel at 10 points), so that a window
// designed for the usual font grows with its texts and still holds them.
#pragma once

class QWidget;

namespace widgets {

// Twips per pixel on the screen the widget stands on (the primary screen for none), at the user's font.
double twipsPerPixelX(const QWidget *widget);
double twipsPerPixelY(const QWidget *widget);

// Whole pixels and whole twips, each to the nearest.
int pixelsFromTwipsX(const QWidget *widget, int twips);
int pixelsFromTwipsY(const QWidget *widget, int twips);
int twipsFromPixelsX(const QWidget *widget, int pixels);
int twipsFromPixelsY(const QWidget *widget, int pixels);

} // namespace widgets
