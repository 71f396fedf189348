// Keeping the list and batch windows usable as the user sizes them, and giving every window the user's
// font. All sizes are in twips; only the last step turns them into pixels, and where a control rounds a
// width to whole pixels the arithmetic goes on with what it actually took.
#pragma once

#include "platform/ui/ControlTypes.h"

#include <QString>
#include <QVector>

#include <functional>

namespace widgets {

// The width a control took when asked for `twips` for column `column`.
using TakenWidth = std::function<int(int column, int twips)>;

// A list window's share of one per cent: (inner width - 375) / 100.
float listUnit(int innerWidth);
// A batch grid's: (grid width - 300) / 100.
float batchUnit(int gridWidth);
// The shares of the batch grid's eight columns.
const QVector<int> &batchShares();

// Columns 0 to last - 1 get unit x share, each as taken; column `last` gets total - (sum + reserve), so
// the last share is not used. Without `taken` a column takes what it is asked for.
QVector<int> shareWidths(int total, float unit, const QVector<int> &shares, int last, int reserve,
                         const TakenWidth &taken = {});
// Columns 0 to last get unit x share: every share is used and nothing takes the remainder.
QVector<int> listViewWidths(float unit, const QVector<int> &shares, int last);

// From the resize event of a list window: exactly one of grid and listView is given (with both, only
// the minimum size is kept). Nothing happens while the main window or this one is minimised.
void Resize_List_Window(QWidget &window, int lastColumn, const QVector<int> &shares, int minWidth,
                        QTableView *grid, QTreeView *listView);
// From the resize event of a batch window, whose Frame1, Frame2, cmdUpdateLedgers and cmdAbandon are
// found by name; the grid's columns take the shares given (the money batches' unless told).
void Resize_Batch_Window(QWidget &window, int minWidth, int minHeight, int frame2Distance, QTableView &grid,
                         int gridDistance, const QVector<int> &shares = batchShares());
// Puts the label under list column N + 1 (counting from 1), as wide as it less 60.
void Fit_Label_To_Column(QTreeView &listView, QLabel &label, int columnCount);
// Gives every control of the window (not the window itself) the font name, and the size unless it was
// designed above 10 points.
void Apply_Font(QWidget &window, int fontSize, const QString &fontName);
// A loaded window of exactly this name (case counts).
bool Is_Form_Loaded(const QString &name);

} // namespace widgets
