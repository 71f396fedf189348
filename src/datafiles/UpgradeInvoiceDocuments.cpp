// Upgrade step 23: the one-document-per-bill key of the invoice documents and the index by which they
// read a bill's lines.
#include "datafiles/FileNames.h"
#include "datafiles/Schema.h"
#include "datafiles/SchemaAreas.h"
#include "datafiles/UpgradeGroup.h"
#include "datafiles/UpgradeSteps.h"
#include "platform/db/Catalog.h"

#include <QDir>

namespace datafiles {

using detail::FailureRule;
using detail::FileGroup;

// Documents stored twice for one bill (two workstations making it at once) keep the first one made, the
// lowest EntryLink, which is the one every window opened; the later copies go with their items.
void detail::invoiceDocumentKeys(FileGroup &g)
{
    const QString header = QStringLiteral("InvoiceHeader");
    const QString index = QStringLiteral("InvoiceHeader_Document");
    if (g.connection().tableExists(header) && !g.connection().indexExists(index)) {
        const QString later = QStringLiteral(
            "SELECT h.EntryLink FROM InvoiceHeader h WHERE EXISTS (SELECT 1 FROM InvoiceHeader f "
            "WHERE f.Matter COLLATE NOCASE = h.Matter COLLATE NOCASE AND f.BillNumber = h.BillNumber AND "
            "f.DocType = h.DocType "
            "AND f.EntryLink < h.EntryLink)");
        g.run(QStringLiteral("InvoiceDetail"),
              QStringLiteral("DELETE FROM InvoiceDetail WHERE HeaderLink IN (") + later + QLatin1Char(')'));
        g.run(header,
              QStringLiteral("DELETE FROM InvoiceHeader WHERE EntryLink IN (") + later + QLatin1Char(')'));
        g.run(header, QStringLiteral("DROP INDEX IF EXISTS Matter"));
        g.createIndex(header, index, indexDdl(header, index));
    }
    const QString lines = QStringLiteral("MatterTrans");
    g.createIndex(lines, QStringLiteral("MatterTrans_Bill"),
                  indexDdl(lines, QStringLiteral("MatterTrans_Bill")));
}

// The earlier years get them through Upgrade_Earlier_Year_Files.
void Upgrade_Invoice_Document_Keys(platform::db::Connection &main, const QString &)
{
    detail::runGroup(main, FailureRule::StopAtFirstFailure, detail::invoiceDocumentKeys);
}

} // namespace datafiles
