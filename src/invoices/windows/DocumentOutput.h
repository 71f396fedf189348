// Sending documents out: laid out on the current printer's page, then printed, previewed or written to a
// PDF file. Documents are marked printed only once the printer or the PDF file has them; a preview marks
// nothing.
#pragma once

#include "invoices/InvoiceLayout.h"
#include "invoices/InvoiceRecords.h"

#include <QString>
#include <QVector>

namespace invoices {

enum class DocumentOutput { Printer = 1, Preview = 2, Pdf = 4 };

struct SendResult
{
    LayoutResult layout;
    bool sent = false; // the output was made
};

// Invoice production needs the Tools menu's right and the current financial year, whatever opened it;
// true (after saying why) when the user may not.
bool Refuse_Invoice_Production();

SendResult Send_Documents(const QVector<qint64> &entryLinks, DocumentOutput output, const QString &title);

// A document's output title: "Invoices\\" (or "CreditNotes\\") when that folder can be made, the matter,
// the bill number in brackets and " Invoice" (" Credit Note").
QString Document_Title(const DocumentKey &key);

// The matter record's view of a bill's invoice: once printed, previewed (nothing marked); false when the
// bill has no printed invoice.
bool View_Printed_Invoice(const QString &matter, int billNumber);

// The batch's PDF title of the day: "Invoices - Credit Notes dd-mm-yyyy", and " (2)", " (3)" ... after it
// when that day's file is there already, so a second batch never replaces the first.
QString Batch_Pdf_Title(const QDate &day);

} // namespace invoices
