// Upgrade step 26: the remainders older versions left on bill items that owe nothing gross.
#include "datafiles/UpgradeGroup.h"
#include "datafiles/UpgradeSteps.h"

namespace datafiles {

using detail::FileGroup;

// Only the item's outstanding columns: the books were kept with the remainder, so no nominal line follows.
// Made once a file.
void detail::paidItemRemainders(FileGroup &g)
{
    constexpr int kStep = 26;
    if (g.repairMade(kStep))
        return;
    if (g.run(QStringLiteral("MatterTrans"),
              QStringLiteral("UPDATE MatterTrans SET OutNet = 0, OutVat = 0 WHERE BillStatus IN (?, ?) AND "
                             "OutNet <> 0 AND OutNet + OutVat = 0"),
              {1, 5}, QStringLiteral("OutVat")))
        g.markRepairMade(kStep);
}

// The earlier years get it through Upgrade_Earlier_Year_Files.
void Upgrade_Paid_Item_Remainders(platform::db::Connection &main, const QString &)
{
    detail::runGroup(main, detail::FailureRule::StopAtFirstFailure, detail::paidItemRemainders);
}

} // namespace datafiles
