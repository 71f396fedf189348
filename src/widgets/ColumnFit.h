// Lists whose columns fit their text: every column at least as wide as its heading and its widest value in
// the list's own font and size, so neither is cut. A width a window asks for is kept where it is wider.
// Only the rows in view are measured (a list of thousands opens at the cost of a screenful), and a column
// widens when a wider value scrolls into view; it never narrows under the user. A list kept fitted remembers
// the widths of the texts it has measured, in its own font, until that font or style changes.
#pragma once

class QAbstractItemView;

namespace widgets {

// The width in pixels that the column needs for its heading and for the widest of its values in view, with
// the margins the style draws around them.
int Column_Text_Width(const QAbstractItemView &view, int column);

// Widens every column of the list that is narrower than its texts; wider columns stay as they are.
void Fit_Columns(QAbstractItemView &view);

// Fits the list now and again whenever its rows, its model or its font change, or other rows come into
// view. Apply_Font does this for every list of a window.
void Keep_Columns_Fitted(QAbstractItemView &view);

} // namespace widgets
