// Lists fitted to what they show: a long list reads only the rows in view, a column widens when a wider
// value comes into view (scrolled to, or the list made taller) and never narrows when it goes again.
#include "widgets/ColumnFit.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QString kWide =
    QStringLiteral("A value far wider than every other value of the list, to be seen whole");

// Rows numbered in the first column, short details in the second but for one wide value; counts the rows
// whose text was asked for.
class NumberedRows : public QAbstractTableModel
{
public:
    NumberedRows(int rows, int wideRow) : rows_(rows), wideRow_(wideRow) {}
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        read.insert(index.row());
        if (index.column() == 1)
            return index.row() == wideRow_ ? kWide : QStringLiteral("Fee");
        return QString::number(index.row());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return {};
        return section == 0 ? QStringLiteral("Transaction number") : QStringLiteral("Details");
    }
    mutable QSet<int> read;

private:
    int rows_;
    int wideRow_;
};

struct ViewKind
{
    const char *name;
    std::function<std::unique_ptr<QAbstractItemView>()> make;
};

const ViewKind kViews[] = {
    {"tree",
     [] {
         auto tree = std::make_unique<QTreeView>();
         tree->setRootIsDecorated(false);
         return std::unique_ptr<QAbstractItemView>(std::move(tree));
     }},
    {"table", [] { return std::unique_ptr<QAbstractItemView>(std::make_unique<QTableView>()); }},
};

QHeaderView *headerOf(QAbstractItemView &view)
{
    if (auto *tree = qobject_cast<QTreeView *>(&view))
        return tree->header();
    return qobject_cast<QTableView *>(&view)->horizontalHeader();
}

// A list of `rows` shown at 400 by 300 pixels, its columns set narrow, then kept fitted.
std::unique_ptr<QAbstractItemView> shownList(const ViewKind &kind, NumberedRows &model)
{
    auto view = kind.make();
    view->setModel(&model);
    view->resize(400, 300);
    QHeaderView *header = headerOf(*view);
    header->setStretchLastSection(false);
    header->resizeSection(0, 20);
    header->resizeSection(1, 20);
    view->show();
    widgets::Keep_Columns_Fitted(*view);
    QCoreApplication::processEvents();
    return view;
}

int wideNeeds(const QAbstractItemView &view)
{
    return view.fontMetrics().horizontalAdvance(kWide);
}

// Each kind of list shown over `rows` rows, the wide value at `wideRow`, given to `check` with its header.
template <typename Check> void eachKindShown(int rows, int wideRow, Check check)
{
    for (const ViewKind &kind : kViews) {
        SCOPED_TRACE(kind.name);
        NumberedRows model(rows, wideRow);
        auto view = shownList(kind, model);
        check(model, *view, *headerOf(*view));
    }
}

TEST(ColumnFit, ALongListIsMeasuredByItsRowsInViewAndWidensAsWiderOnesComeIntoView)
{
    eachKindShown(100000, 50000, [](NumberedRows &model, QAbstractItemView &view, QHeaderView &header) {
        // A screenful is read (the paint reads the same rows), not the top thousands of the list.
        EXPECT_GT(model.read.size(), 3);
        EXPECT_LT(model.read.size(), 100);
        EXPECT_GE(header.sectionSize(0),
                  header.fontMetrics().horizontalAdvance(QStringLiteral("Transaction number")))
            << "the heading is cut";
        EXPECT_LT(header.sectionSize(1), wideNeeds(view)) << "a row out of view was measured";

        view.scrollTo(model.index(50000, 1), QAbstractItemView::PositionAtCenter);
        QCoreApplication::processEvents();
        EXPECT_GE(header.sectionSize(1), wideNeeds(view)) << "the wide value in view is cut";
        EXPECT_GE(header.sectionSize(0), view.fontMetrics().horizontalAdvance(QStringLiteral("50000")));

        const int widened = header.sectionSize(1);
        view.scrollToTop();
        QCoreApplication::processEvents();
        EXPECT_EQ(header.sectionSize(1), widened) << "the column narrowed as the user scrolled";
    });
}

TEST(ColumnFit, AListMadeTallerFitsTheRowsItNowShows)
{
    for (const ViewKind &kind : kViews) {
        SCOPED_TRACE(kind.name);
        // The first row below the bottom of the list as it opens is the wide one.
        int shown = 0;
        {
            NumberedRows probe(1000, -1);
            auto view = shownList(kind, probe);
            const QModelIndex below = view->indexAt(QPoint(5, view->viewport()->height() - 1));
            ASSERT_TRUE(below.isValid());
            shown = below.row() + 1;
        }
        NumberedRows model(1000, shown + 1);
        auto view = shownList(kind, model);
        QHeaderView *header = headerOf(*view);
        EXPECT_LT(header->sectionSize(1), wideNeeds(*view));
        view->resize(400, 600);
        QCoreApplication::processEvents();
        EXPECT_GE(header->sectionSize(1), wideNeeds(*view)) << "the wide value now in view is cut";
    }
}

TEST(ColumnFit, ALargerFontWidensWhatTheSmallerOneMeasured)
{
    eachKindShown(100, 2, [](NumberedRows &, QAbstractItemView &view, QHeaderView &header) {
        const int small = header.sectionSize(1);
        ASSERT_GE(small, wideNeeds(view));
        // The same texts in a font twice the size: widths measured in the old font no longer hold.
        QFont larger = view.font();
        larger.setPointSizeF(larger.pointSizeF() * 2);
        view.setFont(larger);
        QCoreApplication::processEvents();
        ASSERT_GT(wideNeeds(view), small);
        EXPECT_GE(header.sectionSize(1), wideNeeds(view)) << "the wide value is cut in the larger font";
        // The first column is as wide as its heading, which was measured in the smaller font too.
        EXPECT_GE(header.sectionSize(0),
                  header.fontMetrics().horizontalAdvance(QStringLiteral("Transaction number")))
            << "the heading is cut in the larger font";
    });
}

TEST(ColumnFit, AHeadingGivenASortMarkIsMeasuredAgain)
{
    eachKindShown(100, 2, [](NumberedRows &, QAbstractItemView &view, QHeaderView &header) {
        const int plain = header.sectionSize(0);
        header.setSortIndicatorShown(true);
        ASSERT_GT(widgets::Column_Text_Width(view, 0), plain) << "the sort mark takes no room";
        widgets::Keep_Columns_Fitted(view);
        EXPECT_GE(header.sectionSize(0), widgets::Column_Text_Width(view, 0))
            << "the heading is cut by its sort mark";
    });
}

} // namespace
