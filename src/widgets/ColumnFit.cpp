#include "widgets/ColumnFit.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <utility>

namespace widgets {

namespace {

QHeaderView *headerOf(const QAbstractItemView &view)
{
    if (auto *tree = qobject_cast<const QTreeView *>(&view))
        return tree->header();
    if (auto *table = qobject_cast<const QTableView *>(&view))
        return table->horizontalHeader();
    return nullptr;
}

int measureHeading(const QHeaderView &header, const QString &text)
{
    const QStyle *style = header.style();
    int width = header.fontMetrics().horizontalAdvance(text) +
                2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    if (header.isSortIndicatorShown())
        width += style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &header) +
                 style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    return width + 4;
}

// The headings' widths measured in one header's font, style and sort mark: a list is fitted again at every
// scroll and reset, and its headings seldom change.
struct HeadingWidths
{
    QFont font;
    const QStyle *style = nullptr;
    bool sortShown = false;
    QHash<QString, int> widths;
};

int headingWidth(const QAbstractItemView &view, const QHeaderView &header, int column, HeadingWidths *known)
{
    const QString text = view.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    if (text.isEmpty())
        return 0;
    if (!known)
        return measureHeading(header, text);
    if (known->style != header.style() || known->sortShown != header.isSortIndicatorShown() ||
        known->font != header.font()) {
        known->widths.clear();
        known->style = header.style();
        known->sortShown = header.isSortIndicatorShown();
        known->font = header.font();
    }
    if (const auto found = known->widths.constFind(text); found != known->widths.cend())
        return *found;
    const int width = measureHeading(header, text);
    if (known->widths.size() >= 256)
        known->widths.clear();
    known->widths.insert(text, width);
    return width;
}

// The top-level row drawn at height y of the list's viewport; -1 where no row is.
int rowAtHeight(const QAbstractItemView &view, const QHeaderView &header, int y)
{
    // Any column in sight finds the row; the first one wide enough is taken.
    const int width = view.viewport()->width();
    for (int visual = 0; visual < header.count(); ++visual) {
        const int logical = header.logicalIndex(visual);
        if (header.isSectionHidden(logical) || header.sectionSize(logical) == 0)
            continue;
        const int left = header.sectionViewportPosition(logical);
        if (left + header.sectionSize(logical) <= 0 || left >= std::max(1, width))
            continue;
        QModelIndex index = view.indexAt(QPoint(std::max(0, left), y));
        if (!index.isValid())
            return -1;
        while (index.parent().isValid())
            index = index.parent();
        return index.row();
    }
    return -1;
}

// The first and last top-level rows the viewport shows (first > last when none): a long list is measured
// by what the user sees, and again as other rows come into view.
std::pair<int, int> rowsShown(const QAbstractItemView &view, const QHeaderView &header)
{
    const int rows = view.model()->rowCount();
    if (rows == 0)
        return {0, -1};
    const int height = view.viewport()->height();
    const int top = rowAtHeight(view, header, 0);
    const int first = top < 0 ? 0 : top;
    const int bottom = height > 0 ? rowAtHeight(view, header, height - 1) : first;
    const int last = bottom < 0 ? rows - 1 : bottom;
    return {first, std::max(first, last)};
}

// The widths of texts already measured in a list's own font: a ledger's blanks, dates, types and details
// repeat down its columns, and a list is fitted again whenever it scrolls.
using TextWidths = QHash<QString, int>;
constexpr qsizetype kTextWidthsKept = 4096;

int valuesWidth(const QAbstractItemView &view, const QHeaderView &header, int column, TextWidths *known)
{
    const QAbstractItemModel *model = view.model();
    const auto [first, last] = rowsShown(view, header);
    const QFontMetrics plain(view.font());
    const int margin = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + 6;
    int widest = 0;
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model->index(row, column);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        const QVariant font = index.data(Qt::FontRole);
        int width = 0;
        if (font.isValid()) {
            width = QFontMetrics(font.value<QFont>()).horizontalAdvance(text);
        } else if (!known) {
            width = plain.horizontalAdvance(text);
        } else if (const auto found = known->constFind(text); found != known->cend()) {
            width = *found;
        } else {
            width = plain.horizontalAdvance(text);
            if (known->size() >= kTextWidthsKept)
                known->clear();
            known->insert(text, width);
        }
        widest = std::max(widest, width);
    }
    if (widest == 0)
        return 0;
    int extra = margin;
    if (column == 0)
        if (auto *tree = qobject_cast<const QTreeView *>(&view); tree && tree->rootIsDecorated())
            extra += tree->indentation();
    return widest + extra;
}

int textWidth(const QAbstractItemView &view, int column, TextWidths *known, HeadingWidths *headings)
{
    const QHeaderView *header = headerOf(view);
    if (!header || !view.model() || column < 0 || column >= view.model()->columnCount())
        return 0;
    const int heading = !header->isHidden() ? headingWidth(view, *header, column, headings) : 0;
    return std::max(heading, valuesWidth(view, *header, column, known));
}

void fitColumns(QAbstractItemView &view, TextWidths *known, HeadingWidths *headings)
{
    QHeaderView *header = headerOf(view);
    if (!header || !view.model())
        return;
    for (int column = 0; column < view.model()->columnCount(); ++column) {
        // A hidden column, or one the window gave no room, stays out of sight.
        if (header->isSectionHidden(column) || header->sectionSize(column) == 0)
            continue;
        const int needed = textWidth(view, column, known, headings);
        if (header->sectionSize(column) < needed)
            header->resizeSection(column, needed);
    }
}

// Attached to a list: fits it once the events of a change have all been delivered, and whenever other
// rows come into view (scrolled to, the list made taller, rows removed or folded above them).
class Fitter : public QObject
{
public:
    explicit Fitter(QAbstractItemView &view)
        : QObject(&view), m_view(&view), m_watched(&view), m_viewport(view.viewport())
    {
        setObjectName(QStringLiteral("columnFitter"));
        view.installEventFilter(this);
        view.viewport()->installEventFilter(this);
        connect(view.verticalScrollBar(), &QScrollBar::valueChanged, this, &Fitter::schedule);
        if (auto *tree = qobject_cast<QTreeView *>(&view)) {
            connect(tree, &QTreeView::expanded, this, &Fitter::schedule);
            connect(tree, &QTreeView::collapsed, this, &Fitter::schedule);
        }
        watch();
    }

    // Follows the list's model, which a window may replace when it reads its rows again.
    void watch()
    {
        QAbstractItemModel *model = m_view->model();
        if (model == m_model)
            return;
        if (m_model)
            disconnect(m_model, nullptr, this, nullptr);
        m_model = model;
        if (!model)
            return;
        connect(model, &QAbstractItemModel::modelReset, this, &Fitter::schedule);
        connect(model, &QAbstractItemModel::rowsInserted, this, &Fitter::schedule);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &Fitter::schedule);
        connect(model, &QAbstractItemModel::layoutChanged, this, &Fitter::schedule);
        connect(model, &QAbstractItemModel::dataChanged, this, &Fitter::schedule);
        connect(model, &QAbstractItemModel::headerDataChanged, this, &Fitter::schedule);
        connect(model, &QAbstractItemModel::columnsInserted, this, &Fitter::schedule);
    }

    // Fits the list now, with the widths it has measured before.
    void fit() { fitColumns(*m_view, &m_widths, &m_headings); }

    void schedule()
    {
        if (m_due)
            return;
        m_due = true;
        QTimer::singleShot(0, this, [this] {
            m_due = false;
            if (m_view) {
                watch();
                fitColumns(*m_view, &m_widths, &m_headings);
            }
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Compared as an object: the list's own events arrive while it is being destroyed too.
        if (watched == m_watched &&
            (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
            m_widths.clear();
        if (watched == m_watched && (event->type() == QEvent::FontChange || event->type() == QEvent::Show))
            schedule();
        else if (watched == m_viewport && event->type() == QEvent::Resize)
            schedule();
        return false;
    }

private:
    QPointer<QAbstractItemView> m_view;
    const QObject *m_watched;
    const QObject *m_viewport;
    QPointer<QAbstractItemModel> m_model;
    TextWidths m_widths; // in the list's own font; forgotten when it changes
    HeadingWidths m_headings;
    bool m_due = false;
};

} // namespace

int Column_Text_Width(const QAbstractItemView &view, int column)
{
    return textWidth(view, column, nullptr, nullptr);
}

void Fit_Columns(QAbstractItemView &view)
{
    fitColumns(view, nullptr, nullptr);
}

void Keep_Columns_Fitted(QAbstractItemView &view)
{
    auto *fitter = view.findChild<Fitter *>(QStringLiteral("columnFitter"), Qt::FindDirectChildrenOnly);
    if (!fitter)
        fitter = new Fitter(view);
    fitter->watch();
    fitter->fit();
}

} // namespace widgets
