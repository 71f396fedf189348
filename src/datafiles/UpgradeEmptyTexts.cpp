// Upgrade step 27: the texts a server stored as '' where a file stores NULL.
#include "datafiles/UpgradeGroup.h"
#include "datafiles/UpgradeSteps.h"

namespace datafiles {

using detail::FileGroup;

namespace {

// A matter line that pays no supplier and a line written with no VAT code hold NULL, as a file has always
// stored them; the server stored '' until it bound a text with nothing in it as a file does, and a practice
// moved from a folder to a server holds both.
void emptyTexts(FileGroup &g)
{
    g.run(QStringLiteral("MatterTrans"),
          QStringLiteral("UPDATE MatterTrans SET SuppCode = NULL WHERE SuppCode = ''"), {},
          QStringLiteral("SuppCode"));
    g.run(QStringLiteral("Transactions"),
          QStringLiteral("UPDATE Transactions SET VatCode = NULL WHERE VatCode = ''"), {},
          QStringLiteral("VatCode"));
}

} // namespace

void Upgrade_Empty_Texts(platform::db::Connection &main, const QString &dataFolder)
{
    detail::onMainAndThreeEarlierYears(main, dataFolder, emptyTexts);
}

} // namespace datafiles
