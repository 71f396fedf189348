// A pick list in the order of one key column (a code, a name): it opens at the first row at or after what
// the box holds, a typed character jumps to the first row at or after it, and the choice writes the row's
// key into the box, emptied first.
#pragma once

#include "widgets/KeyFind.h"
#include "widgets/PickList.h"

namespace widgets {

class KeyedPickList : public PickList
{
    Q_OBJECT
public:
    // The first row whose key is at or after the text, apostrophes read as blanks and an empty text as one
    // blank; the first row when none is (also for an empty list).
    static int startRow(const platform::db::Recordset &rows, const QString &keyField, const QString &boxText);

protected:
    explicit KeyedPickList(const QString &keyField);

    // Fills the grid and makes current the row the box's text (PickTarget) starts at.
    void bindKeyedRows(platform::db::Recordset rows, QVector<PickListModel::Column> columns);
    void choose() override;
    bool gridKey(QKeyEvent *event) override;

private:
    QString m_keyField;
    KeyFind m_keyFind;
};

} // namespace widgets
