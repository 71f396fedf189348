// What the client, matter and bill pickers share beyond every pick list's life: a long list read a page at
// a time, the type-ahead jump over it, and Escape, which never closes one of them.
#pragma once

#include "widgets/PickList.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

namespace platform::db {
class Connection;
}

namespace clients {

// Every row of one table in one order, read a page at a time as the grid shows them, so that a list of a
// hundred thousand clients opens at once at the row it starts on. The table, the columns and the order are
// the pickers' own constants; a typed text only ever reaches the database as a bound value.
class PagedRows : public QAbstractTableModel
{
public:
    struct Column
    {
        QString caption;
        QString field;
        int width = 0; // twips
    };
    // `fields` are read, `order` sorts (its first column is the key that positions the list, its last a
    // unique key, so that a page ends where the next begins; a column given as `col COLLATE NOCASE` sorts
    // and is compared case-blind), `columns` are shown.
    PagedRows(platform::db::Connection &conn, QString table, QStringList fields, QStringList order,
              QVector<Column> columns, QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    const QVector<Column> &columns() const { return m_columns; }

    // A field of a row; Null (and past the end) reads "".
    QString text(int row, const QString &field) const;
    // The first row whose key is at or after the text, compared as the key column compares (case folded);
    // a row without a key never is. The first row when none is.
    int firstAtOrAfter(const QString &text) const;

    static constexpr int PageSize = 200;

private:
    const QVector<QVariant> *rowAt(int row) const;
    QVector<QVector<QVariant>> readPage(int page) const;
    // The rows after the keys of `last` (none: from the list's start), and before those of `first` (none:
    // back from its end), in the list's order.
    QVector<QVector<QVariant>> rowsAfter(const QVector<QVariant> *last, int limit) const;
    QVector<QVector<QVariant>> rowsBefore(const QVector<QVariant> *first, int limit) const;
    // Rows of those whose first key is Null (or of the others) meeting `where`, forward or backward.
    QVector<QVector<QVariant>> readRows(const QString &where, const QVector<QVariant> &params, bool nullFirst,
                                        bool backward, int limit) const;
    QVector<QVariant> keysOf(const QVector<QVariant> &row) const;

    platform::db::Connection &m_conn;
    QString m_table;
    QStringList m_fields;
    QStringList m_order;
    QStringList m_orderBy;
    QVector<int> m_keyAt; // each order column's place among the fields
    QVector<Column> m_columns;
    int m_count = 0;
    // The row firstAtOrAfter found last and its text: the page around it is read from there.
    mutable int m_anchorRow = -1;
    mutable QString m_anchorText;
    // The pages read so far, by number; dropped all together when too many are kept.
    mutable QHash<int, QVector<QVector<QVariant>>> m_pages;
};

// The base of the client, matter and bill pickers.
class ClientsPickList : public widgets::PickList
{
    Q_OBJECT
public:
    // The grid, named as the pickers name it.
    QTableView *DataGrid1;

protected:
    // beepOnEscape: the two pickers with a type-ahead answer Escape with a beep; the others ignore it.
    ClientsPickList(int widthTwips, int heightTwips, QRect gridTwips, bool beepOnEscape);

    // Shows the paged rows in the grid (an empty list disables it), on its first row.
    void bindPaged(PagedRows *rows);
    PagedRows *paged() const { return m_paged; }
    // Makes the row current in the grid (paged or not).
    void showRow(int row);
    // The type-ahead over the paged rows: a typed letter is made a capital and anything but capitals,
    // digits and Backspace is refused with a beep; the list moves to the first row whose key is at or after
    // the character (Backspace: the first row). Each key jumps on its own.
    void jumpPaged(int keyAscii);
    // The key code of a typed character, 0 for a key that types none (arrows, Page Down ...).
    static int keyAsciiOf(const QKeyEvent *event);

    // The stored text the picker starts from: apostrophes read as blanks, an empty box as one blank.
    static QString startText(const QString &boxText);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_beepOnEscape;
    PagedRows *m_paged = nullptr;
};

} // namespace clients
