// The client picker: every client, ordered by reference, old reference or last name (ClientListOrder),
// opening at the first client at or after what the positioning box holds; the chosen client's reference
// goes into the reference box (PickTarget2), emptied first.
#pragma once

#include "clients/windows/frmClientListBase.h"

class QLineEdit;

namespace clients {

class frmClientList : public ClientsPickList
{
    Q_OBJECT
public:
    frmClientList();

    // What a client list button does: PickTarget becomes the box whose text positions the list,
    // PickTarget2 the box that receives the reference, ClientListOrder the order (1 reference, 2 old
    // reference, 3 last name), and the picker opens under the box: modeless from a child window of the main
    // window, else modally (returning once it closed).
    static void open(QLineEdit *box, QLineEdit *referenceBox, int order,
                     widgets::PickAdjust adjust = widgets::PickAdjust::None);

    // The column of an order; throws platform::runtime::InvalidProcedureCall for any other order.
    static QString sortFieldOf(int order);

    // The order of the list; each opening sets it.
    int ClientListOrder = 1;

protected:
    bool Form_Load() override;
    void choose() override;
    bool gridKey(QKeyEvent *event) override;

private:
    QString m_sortField;
};

} // namespace clients
