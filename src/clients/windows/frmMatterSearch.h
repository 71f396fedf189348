// The matter search: matters by old reference and description (see frmClientSearch.h).
#pragma once

#include "clients/windows/frmClientSearch.h"

namespace clients {

class frmMatterSearch : public RecordSearch
{
    Q_OBJECT
public:
    frmMatterSearch();

    QLineEdit *txtOldReference;
    QLineEdit *txtMatterDetails;
    QLabel *Label2;

protected:
    bool Form_Load() override;
    QString clientOfRow(const platform::db::Recordset &row) const override;
    void afterOpening(platform::ui::Form &recordWindow, const platform::db::Recordset &row) override;
    QString selecting() const override { return QStringLiteral("matter"); }
};

} // namespace clients
