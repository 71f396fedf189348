// Laying out invoice and credit-note documents into the user's print-command file through AdvPrint: the
// letterhead (or the headed paper's space), addressee, title, particulars, items, totals, closing line and
// the optional page of disbursements. It only lays out; the caller sends the file on and, once the output
// has been made, marks the documents printed.
#pragma once

#include "common/Globals.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QVector>

namespace platform::printer {
class MeasuringSurface;
}

namespace invoices {

struct LayoutResult
{
    bool laidOut = false;      // false: no defaults row, the file was left as it was
    qint16 pages = 0;          // page count of the run
    QVector<qint64> documents; // the documents laid out, in order
    QVector<qint64> missing;   // asked for but no longer on file
};

// One run over the documents in the order given, each starting on a page of its own. `printFile` empty:
// the user's PriTemp.fso.
LayoutResult Print_Invoice(const QVector<qint64> &entryLinks, platform::printer::MeasuringSurface &surface,
                           platform::db::Connection &conn = common::DataConnection,
                           const QString &printFile = {});

} // namespace invoices
