/*
 * Reads a bank account's cheques from the database and sends a chosen set to the printer as one
 * job. For each cheque the page is laid out first, an unprinted one is then claimed in the
 * database, and only then is it drawn. A runtime error kills the job and releases the claims this
 * run made. The alignment cheque shares the printer setup and the drawing but touches no records.
 */
#include "cheques/ChequePrintRun.h"

#include "cheques/ChequeRecords.h"
#include "platform/db/Values.h"
#include "platform/printer/Printer.h"

namespace cheques {

using platform::printer::Printer;

namespace {

// Portrait, millimetres, Arial 10.
void Setup_Cheque_Printer(Printer &printer)
{
    printer.setJobTitle(QStringLiteral("Cheques"));
    printer.setOrientation(platform::printer::Portrait);
    // The layouts give their points in millimetres, so this has to be set before anything is
    // drawn.
    printer.setScaleMode(platform::printer::ScaleMode::Millimetres);
    printer.setFontName(QStringLiteral("Arial"));
    printer.setFontSize(10);
    printer.setFontBold(false);
}

QString descriptionOf(platform::db::Connection &conn, const QString &code)
{
    return conn
        .scalar(
            QStringLiteral("SELECT Description FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
            {code})
        .toString();
}

} // namespace

// IDNumber comes last in the sort so that cheques with the same reference and date keep a fixed
// order.
QVector<QueuedCheque> Load_Cheque_Queue(platform::db::Connection &conn, const QString &account,
                                        bool unprintedOnly)
{
    QVector<QueuedCheque> out;
    platform::db::Recordset r = conn.query(
        QStringLiteral("SELECT IDNumber, Account, Payee, Reference, Date, Amount, LedgerRef, TransDetails, "
                       "RequestedBy, Printed FROM Cheques WHERE Account COLLATE NOCASE = ? COLLATE NOCASE") +
            (unprintedOnly ? QStringLiteral(" AND Printed = 0") : QString()) +
            QStringLiteral(" ORDER BY Reference, Date, IDNumber"),
        {account});
    // Columns are read by position, so the select list and these indexes must change together.
    for (; !r.eof(); r.moveNext()) {
        QueuedCheque c;
        c.idNumber = r.value(0).toLongLong();
        c.values.account = r.value(1).toString();
        c.values.payee = r.value(2).toString();
        c.values.reference = r.value(3).toString();
        // Ten characters take the date and drop any time stored after it. Text that doesn't match
        // gives an invalid date, which prints as blank.
        c.values.date = QDate::fromString(r.value(4).toString().left(10), platform::db::StoredDateFormat);
        c.values.amount = platform::db::currencyOf(r.value(5));
        c.values.ledgerRef = r.value(6).toString();
        c.values.details = r.value(7).toString();
        c.values.requestedBy = r.value(8).toString();
        c.printed = r.value(9).toInt() != 0;
        out.append(c);
    }
    return out;
}

PrintRunResult Print_Cheques(platform::db::Connection &conn, Printer &printer, ChequeFormat format,
                             const ChequeSettings &settings, bool copyDetails,
                             const QVector<QueuedCheque> &cheques, const common::ProgressSink &progress)
{
    PrintRunResult result;
    // Holds only the cheques this run marked itself, so a failed reprint doesn't turn an already
    // printed cheque back to unprinted.
    QVector<qint64> claimed;
    const common::ProgressScope bar(progress, QStringLiteral("Printing Cheques"),
                                    static_cast<int>(cheques.size()));
    try {
        for (const QueuedCheque &c : cheques) {
            bar.step();
            ChequeValues values = c.values;
            // The queue doesn't carry the description, so it has to be filled in before the page
            // is laid out.
            values.accountDescription = descriptionOf(conn, values.account);
            // Laid out before the claim, so a cheque whose amount doesn't fit is never marked.
            const std::optional<ChequePage> page = chequePage(format, values, copyDetails, settings);
            if (!page) {
                result.tooLarge.append(c.idNumber);
                continue;
            }
            // A reprint skips the claim, which succeeds only on an unprinted cheque and would
            // report this one as taken by another run.
            if (!c.printed) {
                if (!Claim_Cheque(conn, c.idNumber)) {
                    result.takenByOther.append(c.idNumber);
                    continue;
                }
                // Noted before drawing, so a failure on this very page releases it too.
                claimed.append(c.idNumber);
            }
            // Setup waits for the first cheque actually drawn, so a run that passes over all of
            // them leaves the printer alone. Three drawn cheques mean one setup and two page
            // breaks.
            if (result.printed == 0)
                Setup_Cheque_Printer(printer);
            else
                printer.newPage();
            drawChequePage(printer, *page);
            ++result.printed;
        }
        if (result.printed > 0)
            printer.endDoc();
    } catch (const platform::runtime::Error &e) {
        // The run fails as a whole: if the third cheque fails, the first two are released as well
        // and the count returns to zero.
        printer.killDoc();
        Release_Cheques(conn, claimed);
        result.failure = e.description();
        result.printed = 0;
    }
    return result;
}

QString Print_Alignment_Cheque(Printer &printer, ChequeFormat format, const ChequeSettings &settings,
                               bool copyDetails, const QDate &today)
{
    // Used below without a test, which relies on alignmentValues keeping its amounts within the
    // word boxes.
    const std::optional<ChequePage> page =
        chequePage(format, alignmentValues(format, today), copyDetails, settings);
    try {
        Setup_Cheque_Printer(printer);
        drawChequePage(printer, *page);
        printer.endDoc();
    } catch (const platform::runtime::Error &e) {
        printer.killDoc();
        return e.description();
    }
    return {};
}

} // namespace cheques
