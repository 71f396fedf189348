#include "widgets/ColumnFit.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace widgets {

namespace {

// Enough rows to find the widest value of any list a window shows; a longer list is measured by its top.
constexpr int kRowsMeasured = 3000;

QHeaderView *headerOf(const QAbstractItemView &view)
{
    if (auto *tree = qobject_cast<const QTreeView *>(&view))
        return tree->header();
    if (auto *table = qobject_cast<const QTableView *>(&view))
        return table->horizontalHeader();
    return nullptr;
}

int headingWidth(const QAbstractItemView &view, const QHeaderView &header, int column)
{
    const QString text = view.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    if (text.isEmpty())
        return 0;
    const QStyle *style = header.style();
    int width = header.fontMetrics().horizontalAdvance(text) +
                2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    if (header.isSortIndicatorShown())
        width += style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &header) +
                 style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    return width + 4;
}

int valuesWidth(const QAbstractItemView &view, int column)
{
    const QAbstractItemModel *model = view.model();
    const int rows = std::min(model->rowCount(), kRowsMeasured);
    const QFontMetrics plain(view.font());
    const int margin = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + 6;
    int widest = 0;
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, column);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        const QVariant font = index.data(Qt::FontRole);
        const int width = font.isValid() ? QFontMetrics(font.value<QFont>()).horizontalAdvance(text)
                                         : plain.horizontalAdvance(text);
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

// Attached to a list: fits it once the events of a change have all been delivered.
class Fitter : public QObject
{
public:
    explicit Fitter(QAbstractItemView &view) : QObject(&view), m_view(&view), m_watched(&view)
    {
        setObjectName(QStringLiteral("columnFitter"));
        view.installEventFilter(this);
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
        connect(model, &QAbstractItemModel::layoutChanged, this, &Fitter::schedule);
        connect(model, &QAbstractItemModel::dataChanged, this, &Fitter::schedule);
        connect(model, &QAbstractItemModel::headerDataChanged, this, &Fitter::schedule);
        connect(model, &QAbstractItemModel::columnsInserted, this, &Fitter::schedule);
    }

    void schedule()
    {
        if (m_due)
            return;
        m_due = true;
        QTimer::singleShot(0, this, [this] {
            m_due = false;
            if (m_view) {
                watch();
                Fit_Columns(*m_view);
            }
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Compared as an object: the list's own events arrive while it is being destroyed too.
        if (watched == m_watched && (event->type() == QEvent::FontChange || event->type() == QEvent::Show))
            schedule();
        return false;
    }

private:
    QPointer<QAbstractItemView> m_view;
    const QObject *m_watched;
    QPointer<QAbstractItemModel> m_model;
    bool m_due = false;
};

} // namespace

int Column_Text_Width(const QAbstractItemView &view, int column)
{
    const QHeaderView *header = headerOf(view);
    if (!view.model() || column < 0 || column >= view.model()->columnCount())
        return 0;
    const int heading = header && !header->isHidden() ? headingWidth(view, *header, column) : 0;
    return std::max(heading, valuesWidth(view, column));
}

void Fit_Columns(QAbstractItemView &view)
{
    QHeaderView *header = headerOf(view);
    if (!header || !view.model())
        return;
    for (int column = 0; column < view.model()->columnCount(); ++column) {
        // A hidden column, or one the window gave no room, stays out of sight.
        if (header->isSectionHidden(column) || header->sectionSize(column) == 0)
            continue;
        const int needed = Column_Text_Width(view, column);
        if (header->sectionSize(column) < needed)
            header->resizeSection(column, needed);
    }
}

void Keep_Columns_Fitted(QAbstractItemView &view)
{
    auto *fitter = view.findChild<Fitter *>(QStringLiteral("columnFitter"), Qt::FindDirectChildrenOnly);
    if (!fitter)
        fitter = new Fitter(view);
    fitter->watch();
    Fit_Columns(view);
}

} // namespace widgets
