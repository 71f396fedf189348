// What the matter pickers of the main file and of the archive share: every matter by number on one
// connection, the client of the highlighted matter shown above the grid, opening at the first number at or
// after what the box holds; the chosen matter's number goes into the box.
#pragma once

#include "clients/windows/frmClientListBase.h"

class QLabel;

namespace clients {

class MatterPickList : public ClientsPickList
{
    Q_OBJECT
public:
    QLabel *Label1;
    QLabel *labClientDetails;

protected:
    MatterPickList();

    // Places the label, reads the matters of `table` and stands on the box's matter.
    bool loadMatters(platform::db::Connection &connection, const QString &table);
    // Shows the client of the highlighted matter in the label.
    virtual void showListClient() = 0;
    // The client reference of the highlighted matter; empty for none.
    bool highlightedClient(QString &clientRef) const;

    void choose() override;
    bool gridKey(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DataGrid1_RowColChange(const QModelIndex &current, const QModelIndex &previous);
};

} // namespace clients
