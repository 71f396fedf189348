// The archived matter picker of the record window: the archived matters of the client in PickTarget2, by
// number, opening at the first number at or after the client's reference and the counter typed so far; the
// chosen matter's three-digit counter goes into the box. It reads through its opener's archive connection.
#pragma once

#include "archive/windows/ArchivePicker.h"
#include "clients/windows/frmClientListBase.h"

namespace archive {

class frmArchMatterList : public ArchivePicker<clients::ClientsPickList>
{
    Q_OBJECT
public:
    frmArchMatterList();

    // `box` takes the counter; `client` holds the client reference whose matters are listed.
    static void open(QLineEdit *box, QLineEdit *client, platform::db::Connection &archive,
                     widgets::PickAdjust adjust = widgets::PickAdjust::None);

protected:
    bool Form_Load() override;
    void choose() override;
};

} // namespace archive
