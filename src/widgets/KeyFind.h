// Type-ahead in a list window's grid: one typed character moves the grid to the first row at or after it
// (JumpList) or narrows the list to the rows whose sort column begins with it (NarrowList). Rows are
// compared in memory, folding case as the data files' NOCASE columns do; typed text never becomes SQL.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/db/Values.h"
#include "widgets/KeyPress.h"

#include <QString>
#include <QVariant>

#include <functional>

class QAbstractItemView;

namespace platform::db {
class Connection;
}

namespace widgets {

// Case-folded comparison as SQL's NOCASE: ASCII letters fold, everything else compares by its UTF-8 bytes.
int compareNoCase(const QString &a, const QString &b);

// The query a list's rows come from, kept whole so that the list can be run again.
struct ListQuery
{
    platform::db::Connection *connection = nullptr;
    QString commandText; // the statement with `?` for its values; never holds typed text
    platform::db::Params params;
    // Narrowing: when prefix is not empty, only the rows whose prefixColumn, as shown, begins with it
    // (case folded) are kept.
    QString prefixColumn;
    QString prefix;
    // The column's text as the grid shows it (a balance formatted as money); empty: the stored text.
    std::function<QString(const platform::db::Recordset &rows, int column)> shownText;

    // Runs the statement and keeps the narrowed rows, in the statement's order.
    platform::db::Recordset run() const;
};

class KeyFind
{
public:
    // The rows the grid shows, in its order; set by the owner before the first search.
    platform::db::Recordset *rstSearchSet = nullptr;
    // Where those rows came from; NarrowList changes it. Set by the owner of a window that narrows.
    ListQuery *cmdQueryCmd = nullptr;
    // The grid over rstSearchSet, row for row; JumpList moves its current row. Set by a window that jumps.
    QAbstractItemView *dgdGridList = nullptr;
    // After NarrowList has put new rows into rstSearchSet, so the owner can show them.
    std::function<void()> rowsChanged;
    // A unique column of the rows, last in NarrowList's order so that rows alike in its sort columns come
    // in one order on every engine. Empty: none.
    QString keyColumn;

    // strSearch is a column of the rows and ">=", such as "Number >= "; on return it also holds the typed
    // character in apostrophes ("Number >= 'K'"). Moves to the first row whose column is at or after
    // the character, else to the first row.
    void JumpList(QString &strSearch, int &KeyAscii);
    // strSearch is the list's query up to its WHERE (or a condition's AND) with the conditions that stay;
    // strField and strSecondSort (may be empty) must be columns of the rows. FromParam, when not empty,
    // and ToParam become the query's first two values.
    void NarrowList(const QString &strSearch, const QString &strField, int &KeyAscii,
                    const QString &strSecondSort, const QString &FromParam, const QVariant &ToParam);

    // The typed character of the last search, with "%" after it for NarrowList.
    QString lastSearch() const { return m_lastSearch; }

private:
    // Capitals, digits and nothing else; false when the key is not to be searched for.
    bool takeKey(int &KeyAscii);

    // Made with the object and released with it, so the class needs no Class_Terminate.
    KeyPress m_keyFilter;
    QString m_lastSearch;
};

} // namespace widgets
