// Upgrade step 27: the texts a server stored as '' where a file stores NULL.
#include "datafiles/UpgradeGroup.h"
#include "datafiles/UpgradeSteps.h"

namespace datafiles {

using detail::FileGroup;

// A matter line that pays no supplier and a line written with no VAT code hold NULL, as a file has always
// stored them; the server stored '' until it bound a text with nothing in it as a file does, and a practice
// moved from a folder to a server holds both. The opening-balance journal of a year end is written with ''
// on purpose and keeps it. Made once a file.
void detail::emptyTexts(FileGroup &g)
{
    constexpr int kStep = 27;
    if (g.repairMade(kStep))
        return;
    const bool suppliers = g.run(QStringLiteral("MatterTrans"),
                                 QStringLiteral("UPDATE MatterTrans SET SuppCode = NULL WHERE SuppCode = ''"),
                                 {}, QStringLiteral("SuppCode"));
    const bool vatCodes =
        g.run(QStringLiteral("Transactions"),
              QStringLiteral("UPDATE Transactions SET VatCode = NULL WHERE VatCode = '' AND CASE WHEN "
                             "Reference = ? AND Details = ? THEN 0 ELSE 1 END = 1"),
              {QStringLiteral("OBAL"), QStringLiteral("Opening Balance")}, QStringLiteral("VatCode"));
    if (suppliers && vatCodes)
        g.markRepairMade(kStep);
}

// The earlier years get it through Upgrade_Earlier_Year_Files.
void Upgrade_Empty_Texts(platform::db::Connection &main, const QString &)
{
    detail::runGroup(main, detail::FailureRule::StopAtFirstFailure, detail::emptyTexts);
}

} // namespace datafiles
