// The pick list of an entry window's remembered descriptions: opens just under the details box, in
// alphabetical order with the first current; a double-click or Enter writes the current one into the box
// (PickTarget) and closes; a typed letter jumps to the first description at or after it. Esc closes it
// without a choice, and the focus goes back to the box; losing activation (a click elsewhere) closes it
// and leaves the focus where the user put it.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"
#include "widgets/KeyFind.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>

class QStandardItemModel;
class QTableView;

namespace posting {

class frmQuickList : public platform::ui::Form
{
    Q_OBJECT
public:
    frmQuickList();

    // What a quick-description button does: PickTarget becomes the box, and the list of `typeCode` opens
    // under it. It returns at once, from a dialog too: a pop-up takes all input while it is open.
    static void open(QLineEdit *box, const QString &typeCode);

    // The QuickDes code whose descriptions are shown; set before the window loads.
    QString TypeCode;
    // The box it opened under, which it fills and gives the focus back to.
    QPointer<QLineEdit> PickTarget;

    QTableView *DataGrid1;

protected:
    bool Form_Load() override;
    void Form_Unload() override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DataGrid1_DblClick();
    void DataGrid1_KeyPress(int KeyAscii);
    void choose();
    // Unloads for a reason of its own (a choice, Esc), which gives the focus back to the box.
    void closeByCode();
    void placeUnder(const QLineEdit *box);

    platform::db::Recordset rstDescriptions;
    widgets::KeyFind kfSearch;
    QStandardItemModel *model;
    bool lostFocus = false;
    bool closingByCode = false;
};

} // namespace posting
