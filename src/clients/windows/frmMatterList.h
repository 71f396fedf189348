// The matter picker of the entry, billing, time and report windows: every matter by number, the client of
// the highlighted matter shown above the grid, opening at the first number at or after what the box holds;
// the chosen matter's number goes into the box.
#pragma once

#include "clients/windows/frmClientListBase.h"

class QLabel;
class QLineEdit;

namespace clients {

class frmMatterList : public ClientsPickList
{
    Q_OBJECT
public:
    frmMatterList();

    // What a matter list button does: PickTarget becomes the box and the picker opens under it, modeless
    // from a child window of the main window, else modally (returning once it closed).
    static void open(QLineEdit *box, widgets::PickAdjust adjust = widgets::PickAdjust::None);

    // The client of a matter as the label shows it: first name, last name, ", " and the first address
    // line, trimmed; empty for a client that is not there.
    static QString clientLabelOf(const QString &clientRef);

    QLabel *Label1;
    QLabel *labClientDetails;

protected:
    bool Form_Load() override;
    void choose() override;
    bool gridKey(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DataGrid1_RowColChange(const QModelIndex &current, const QModelIndex &previous);
    void Show_List_Client();
};

} // namespace clients
