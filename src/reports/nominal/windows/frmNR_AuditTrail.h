// Every transaction line of a range of dates, numbers or periods, or of one reference, with its account,
// its first three nominal codes and its amounts as net and VAT or as VAT and gross.
#pragma once

#include "reports/nominal/windows/TransSelection.h"

class QGroupBox;

namespace nominalreports {

class frmNR_AuditTrail : public TransSelectionWindow
{
    Q_OBJECT
public:
    frmNR_AuditTrail();

    QGroupBox *Frame1;
    QRadioButton *optDisplayType[2];

protected:
    bool Form_Load() override;
    int Build_Report() override;
};

// The account of a transaction line as the listings show it: its matter, else its supplier, else its
// time-ledger matter.
QString lineAccountSql();

// The listing's one statement over the lines `where` picks (conditions on t), in `order`: a row for each
// nominal line of a line (its code, NomCode, in code order; one row with none when it has none); its
// parameters are auditTrailParams() of the selection's.
QString auditTrailSql(const QString &where, const QString &order);
platform::db::Params auditTrailParams(const platform::db::Params &selection);

} // namespace nominalreports
