/*
 * Fits list and batch windows to a new size and spreads the user's font over a window's controls.
 * A resize first brings the frame up to its minimum, then sizes the grid or list from the window,
 * and last shares the resulting width among the columns. Each stage reads back what the one before
 * really took, because pixels round the twips asked for, so the order matters. Helpers at the top
 * do the conversions; the width arithmetic is kept in functions that need no window.
 */
#include "widgets/Layout.h"

#include "widgets/ColumnFit.h"

#include "platform/ui/Form.h"
#include "widgets/Controls.h"
#include "widgets/Twips.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTreeView>
#include <algorithm>
#include <cmath>

namespace widgets {

namespace {
// What the user sizes: the frame around a child of the main window, else the window.
QWidget *frameOf(QWidget &window)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window.parentWidget()))
        return sub;
    return &window;
}

// A single-precision width given to a whole-twips property rounds half to even.
int wholeTwips(float value)
{
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}

int widthOf(const QWidget *w)
{
    return twipsFromPixelsX(w, w->width());
}
int heightOf(const QWidget *w)
{
    return twipsFromPixelsY(w, w->height());
}
int topOf(const QWidget *w)
{
    return twipsFromPixelsY(w, w->y());
}

void setWidth(QWidget *w, int twips)
{
    w->resize(pixelsFromTwipsX(w, twips), w->height());
}
void setHeight(QWidget *w, int twips)
{
    w->resize(w->width(), pixelsFromTwipsY(w, twips));
}
void setTop(QWidget *w, int twips)
{
    w->move(w->x(), pixelsFromTwipsY(w, twips));
}
void setLeft(QWidget *w, int twips)
{
    w->move(pixelsFromTwipsX(w, twips), w->y());
}

// A view cannot take a negative width; the window is then narrower than its columns anyway.
void setColumn(QTableView *view, int column, int twips)
{
    view->setColumnWidth(column, std::max(0, pixelsFromTwipsX(view, twips)));
}

TakenWidth takenBy(QTableView *view)
{
    // Reading the width back takes in the rounding to whole pixels and any limit the header sets
    // on a column. The view is held by pointer, so the function must not outlive it.
    return [view](int column, int twips) {
        setColumn(view, column, twips);
        return twipsFromPixelsX(view, view->columnWidth(column));
    };
}

// The others were set as they were taken.
void setLastColumn(QTableView *view, const QVector<int> &widths)
{
    setColumn(view, static_cast<int>(widths.size()) - 1, widths.back());
}

// Not maximised: below the minimum, the window is set back to it.
void keepMinimum(QWidget &window, int minWidth, int minHeight)
{
    // A width corrected here leaves the height as it was, and the other way round, so the two
    // tests do not disturb each other.
    QWidget *frame = frameOf(window);
    if (frame->isMaximized())
        return;
    if (widthOf(frame) < minWidth)
        setWidth(frame, minWidth);
    if (heightOf(frame) < minHeight)
        setHeight(frame, minHeight);
}

// In twips. It is both the height a list window is set back to and the test for whether the list's
// height follows the window.
constexpr int ListMinHeight = 4000;
} // namespace

float listUnit(int innerWidth)
{
    // An inner width of 10375 gives a unit of 100.
    return static_cast<float>(innerWidth - 375) / 100.0f;
}

float batchUnit(int gridWidth)
{
    return static_cast<float>(gridWidth - 300) / 100.0f;
}

const QVector<int> &batchShares()
{
    // The eight shares add up to 100, so at the designed split the last column's remainder comes
    // to about its own share.
    static const QVector<int> shares{3, 13, 11, 12, 25, 13, 11, 12};
    return shares;
}

QVector<int> shareWidths(int total, float unit, const QVector<int> &shares, int last, int reserve,
                         const TakenWidth &taken)
{
    // With total 10300, unit 100, the batch shares, last 7 and reserve 300, the first seven
    // columns take 8800 and the last gets 10300 - 9100 = 1200.
    QVector<int> widths;
    int sum = 0;
    for (int i = 0; i < last; ++i) {
        const int asked = wholeTwips(unit * static_cast<float>(shares.at(i)));
        const int took = taken ? taken(i, asked) : asked;
        widths.push_back(took);
        sum += took;
    }
    // This can be negative when the columns before it overrun the total; setColumn turns that into
    // 0 for the view.
    widths.push_back(total - (sum + reserve));
    return widths;
}

QVector<int> listViewWidths(float unit, const QVector<int> &shares, int last)
{
    QVector<int> widths;
    // The last column is included, so shares needs at least last + 1 entries.
    for (int i = 0; i <= last; ++i)
        widths.push_back(wholeTwips(unit * static_cast<float>(shares.at(i))));
    return widths;
}

void Resize_List_Window(QWidget &window, int lastColumn, const QVector<int> &shares, int minWidth,
                        QTableView *grid, QTreeView *listView)
{
    // keepMinimum passes over a maximised frame but not a minimised one, which it would enlarge,
    // so that case has to be turned away first.
    platform::ui::Form *main = platform::ui::Forms::mainForm();
    if ((main && main->window()->isMinimized()) || frameOf(window)->isMinimized())
        return;
    keepMinimum(window, minWidth, ListMinHeight);

    // Measured after the correction. A maximised frame is not corrected and may still be too low;
    // the list then keeps its height.
    const bool tallEnough = heightOf(frameOf(window)) >= ListMinHeight;
    const float unit = listUnit(widthOf(&window));
    if (grid && !listView) {
        if (tallEnough)
            setHeight(grid, heightOf(&window) - topOf(grid));
        // The width goes first, because the last column is worked out from the width the grid
        // really has.
        setWidth(grid, widthOf(&window));
        setLastColumn(grid, shareWidths(widthOf(grid), unit, shares, lastColumn, 250, takenBy(grid)));
        Fit_Columns(*grid);
    } else if (listView && !grid) {
        // Hidden while its size and columns change, so the steps between are not painted; it is
        // shown again at the end.
        listView->hide();
        // Every column has its share; none stretches into what is left.
        listView->header()->setStretchLastSection(false);
        if (tallEnough)
            setHeight(listView, heightOf(&window) - topOf(listView));
        setWidth(listView, widthOf(&window));
        const QVector<int> widths = listViewWidths(unit, shares, lastColumn);
        for (int i = 0; i < widths.size(); ++i)
            listView->setColumnWidth(i, std::max(0, pixelsFromTwipsX(listView, widths.at(i))));
        Fit_Columns(*listView);
        listView->show();
    }
}

void Resize_Batch_Window(QWidget &window, int minWidth, int minHeight, int frame2Distance, QTableView &grid,
                         int gridDistance, const QVector<int> &shares)
{
    if (frameOf(window)->isMinimized())
        return;
    keepMinimum(window, minWidth, minHeight);

    // The batch windows name their batch frame frame1 or Frame1.
    const auto named = [&window](const char *name) -> QWidget * {
        // The search goes through nested children too and gives null when no name matches. The
        // steps below use the results untested, so the window must hold all four controls.
        const QString wanted = QString::fromLatin1(name);
        for (QWidget *child : window.findChildren<QWidget *>())
            if (child->objectName().compare(wanted, Qt::CaseInsensitive) == 0)
                return child;
        return nullptr;
    };
    QWidget *frame1 = named("Frame1");
    QWidget *frame2 = named("Frame2");
    QWidget *update = named("cmdUpdateLedgers");
    QWidget *abandon = named("cmdAbandon");

    grid.hide();
    if (heightOf(frameOf(window)) >= minHeight) {
        // The frame's height is set first and read back, as the lower frame, the grid and both
        // buttons are placed from it. The buttons' tops stay 495 above its bottom edge.
        setHeight(frame1, heightOf(&window) - 20);
        const int frameHeight = heightOf(frame1);
        setTop(frame2, frameHeight - frame2Distance);
        setHeight(&grid, frameHeight - gridDistance);
        setTop(update, frameHeight - 495);
        setTop(abandon, frameHeight - 495);
    }
    if (widthOf(frameOf(window)) >= minWidth) {
        // Same order as for the height: frame, then grid, then columns, each from the width the
        // one before took.
        setWidth(frame1, widthOf(&window) - 40);
        const int frameWidth = widthOf(frame1);
        setWidth(&grid, frameWidth - 240);
        const int gridWidth = widthOf(&grid);
        setLastColumn(&grid, shareWidths(gridWidth, batchUnit(gridWidth), shares, 7, 300, takenBy(&grid)));
        Fit_Columns(grid);
        // A column widened to its text takes the room from the last one, as far as the last one's own
        // text allows: otherwise the last column runs out of the grid at the window's smallest width.
        int others = 0;
        // Column 7 is the last of the eight and is left out of the sum, since it gets what the
        // others leave.
        for (int column = 0; column < 7; ++column)
            others += twipsFromPixelsX(&grid, grid.columnWidth(column));
        const int lastText = twipsFromPixelsX(&grid, Column_Text_Width(grid, 7));
        // With a grid of 10300 and the others at 9300, 700 is left; a last text needing 900 gets
        // 900, one needing 500 gets the 700.
        setColumn(&grid, 7, std::max(lastText, gridWidth - 300 - others));
        // Measured from the frame's right side, so the two buttons move with it and stay 1800
        // apart.
        setLeft(update, frameWidth - 3615);
        setLeft(abandon, frameWidth - 1815);
    }
    grid.show();
}

void Fit_Label_To_Column(QTreeView &listView, QLabel &label, int columnCount)
{
    // columnCount is also the index of the column the label belongs to. With widths 1000, 1500 and
    // 2000 and a count of 2, the label starts at 2520 and is 1940 wide, before rounding to pixels.
    int sum = 0;
    for (int i = 0; i < columnCount; ++i)
        sum += twipsFromPixelsX(&listView, listView.columnWidth(i));
    const int width = twipsFromPixelsX(&listView, listView.columnWidth(columnCount)) - 60;
    label.setGeometry(pixelsFromTwipsX(&label, sum + 20), label.y(),
                      std::max(0, pixelsFromTwipsX(&label, width)), label.height());
}

void Apply_Font(QWidget &window, int fontSize, const QString &fontName)
{
    // The search goes down through every level, so controls inside frames are reached as well.
    const QList<QWidget *> controls = window.findChildren<QWidget *>();
    for (QWidget *control : controls) {
        QFont font = control->font();
        bool changed = false;
        // Headings are designed above 10 points and keep their size.
        if (font.pointSizeF() <= 10.0 && font.pointSizeF() != fontSize) {
            // A font sized in pixels reports a point size of -1, so it passes the test and takes
            // the user's size too.
            font.setPointSize(fontSize);
            changed = true;
        }
        if (font.family() != fontName) {
            font.setFamily(fontName);
            changed = true;
        }
        // Setting a font makes a control lay itself out again, so one that already has the right
        // font is left alone.
        if (changed)
            control->setFont(font);
        if (auto *grid = qobject_cast<QTableView *>(control)) {
            // Its rows are one line high: a text wrapped to a second would lose it unseen; cut, it shows
            // that it goes on.
            grid->setWordWrap(false);
            // The heading takes the user's size without the 10 point test.
            QFont heading = grid->horizontalHeader()->font();
            heading.setFamily(fontName);
            heading.setPointSize(fontSize);
            grid->horizontalHeader()->setFont(heading);
        }
        // The casts are not alternatives: a table grid passes the one above and this one.
        if (auto *list = qobject_cast<QAbstractItemView *>(control))
            Keep_Columns_Fitted(*list);
        if (auto *box = qobject_cast<QLineEdit *>(control))
            keepWideEnough(box);
    }
}

bool Is_Form_Loaded(const QString &name)
{
    return platform::ui::Forms::isLoaded(name);
}

} // namespace widgets
