// What every pick list shares: where the opener places it, how it is shown, and its life as a small
// borderless window that fills the opener's box (PickTarget), gives the focus back and closes on
// Escape or when another window becomes active.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"

#include <QAbstractTableModel>
#include <QLineEdit>
#include <QPoint>
#include <QPointer>
#include <QVector>

#include <functional>

class QTableView;

namespace widgets {

// The opener's own correction of the left edge, for an opener that is a child of the main window.
enum class PickAdjust { None, LessDialogBorder, Less80 };

// The chain of positions from the screen down to the box, in twips.
struct PickChain
{
    bool childOpener = false; // a child window of the main window, else a window of its own
    int mainLeft = 0;         // the main window's outer left and top (child openers only)
    int mainTop = 0;
    int openerLeft = 0; // the opener's outer left and top: in the main window's area for a child,
    int openerTop = 0;  // on the screen for a window of its own
    int boxLeft = 0;    // the box within the opener's inner area, every frame that holds it added
    int boxTop = 0;
    int boxHeight = 0;
};

// The pick list's top left corner in screen twips: just under the box, the opener's frame taken from
// MainBorderWidth, MainBorderHeight, DialogBorderHeight (and DialogBorderWidth for its adjustment).
QPoint pickListPosition(const PickChain &chain, PickAdjust adjust);
// The chain of the box as it stands on the screen now.
PickChain pickChainOf(const QLineEdit &box);

// The reference-code tables a code picker may list, and the one statement that lists each.
const QStringList &codeListTables();
// Throws platform::runtime::InvalidProcedureCall for a table not in the list.
QString codeListSql(const QString &table);
// The table of one of those statements; empty for any other text.
QString codeListTableOf(const QString &sql);

// A read-only grid model over the rows of a pick list.
class PickListModel : public QAbstractTableModel
{
public:
    struct Column
    {
        QString caption;
        QString field;
        int width = 0;                                  // twips
        std::function<QString(const QVariant &)> shown; // empty: the stored text
        bool amount = false;                            // money: right-aligned
    };
    PickListModel(const platform::db::Recordset &rows, QVector<Column> columns, QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    const QVector<Column> &columns() const { return m_columns; }

private:
    const platform::db::Recordset &m_rows;
    QVector<Column> m_columns;
};

// The base of the pick list windows: a frameless window of its opener's, in twips, with a grid.
class PickList : public platform::ui::Form
{
    Q_OBJECT
public:
    QTableView *dgdGridList;
    // The box the list opened under, which it fills and gives the focus back to; the second and third boxes
    // some lists fill as well. Each opening sets them.
    QPointer<QLineEdit> PickTarget;
    QPointer<QLineEdit> PickTarget2;
    QPointer<QLineEdit> PickTarget3;
    // True once it closed because another window became active.
    bool Deactivated = false;

    const platform::db::Recordset &rows() const { return m_rows; }
    // The row of the grid that is current; -1 for none.
    int currentRow() const;

protected:
    PickList(int widthTwips, int heightTwips, QRect gridTwips);

    // Shows it under the box, which becomes PickTarget; from a window that is not a child of the main
    // window it returns once the pick list has closed.
    static void openUnder(PickList *list, QLineEdit *box, PickAdjust adjust);
    // Fills the grid from the rows; an empty list disables it. The grid's first row is current.
    void bindRows(platform::db::Recordset rows, QVector<PickListModel::Column> columns);
    void setCurrentRow(int row);
    // Writes the current row's Code (or other field) into the box, emptied first when asked, and closes.
    void chooseCurrent(bool emptyFirst, const QString &field = QStringLiteral("Code"));
    // Double-click or Enter.
    virtual void choose() { chooseCurrent(false); }
    // Keys of the grid that neither choose nor close; true when taken.
    virtual bool gridKey(QKeyEvent *) { return false; }

    void Form_Unload() override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    platform::db::Recordset m_rows;

private:
    void dgdGridList_DblClick(const QModelIndex &index);
    // At the corner the opener's formula gives, kept on the screen beside the box.
    void placeAt(QPoint twips, const QLineEdit &box);
    int m_width;
    int m_height;
    QRect m_grid;
};

} // namespace widgets
