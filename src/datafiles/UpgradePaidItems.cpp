// Upgrade step 26: the remainders older versions left on bill items that owe nothing gross.
#include "datafiles/UpgradeGroup.h"
#include "datafiles/UpgradeSteps.h"
#include "platform/db/DbError.h"

namespace datafiles {

namespace {

PaidItemRepair &repairThroughLedger()
{
    static PaidItemRepair repair;
    return repair;
}

// Made once a file, in the file's own unit, by the posting engine's repair; where that cannot be run (no
// repair given, or inside a caller's transaction) nothing is cleared, so no remainder goes without its VAT.
void paidItemRemainders(detail::FileGroup &g)
{
    constexpr int kStep = 26;
    const PaidItemRepair &repair = repairThroughLedger();
    if (!repair || !g.unit() || g.repairMade(kStep))
        return;
    if (!g.connection().tableExists(QStringLiteral("MatterTrans")) ||
        !g.connection().columnExists(QStringLiteral("MatterTrans"), QStringLiteral("OutVat")))
        return;
    // A posting refused (an account the books lack) rolls the file's group back as a database error does:
    // nothing is cleared, and the next start tries again.
    try {
        repair(*g.unit());
    } catch (const platform::db::DbError &) {
        throw;
    } catch (const platform::runtime::Error &refused) {
        throw platform::db::DbError(platform::db::ErrorCategory::Other, refused.number(),
                                    refused.description());
    }
    g.markRepairMade(kStep);
}

} // namespace

void setPaidItemRepair(PaidItemRepair repair)
{
    repairThroughLedger() = std::move(repair);
}

// The main file only: the earlier years' books are closed and carried forward.
void Upgrade_Paid_Item_Remainders(platform::db::Connection &main, const QString &)
{
    detail::runGroup(main, detail::FailureRule::StopAtFirstFailure, paidItemRemainders);
}

} // namespace datafiles
