/*
 * Stores and reads invoice and credit-note documents: one InvoiceHeader row for each, with its
 * lines in InvoiceDetail tied to it by HeaderLink. A document is found by matter, bill number and
 * type, or by its EntryLink. The two Create functions copy client, matter and ledger data into
 * these tables, so later edits change the document and not the ledger. Writes go through
 * runRecordUnit and must use the unit's own connection, which keeps a header and its lines in one
 * unit. Item numbers carry the printing order: top texts, then bill lines, then bottom texts.
 */
#include "invoices/InvoiceRecords.h"

#include "common/DataErrors.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/TransactionGuard.h"
#include "posting/Codes.h"

namespace invoices {

using namespace platform::db::units;
using platform::runtime::Currency;
using posting::BillStatus;
using posting::Side;
using posting::TransType;

// These letters are what the DocType column holds. headerOf compares with the credit note's letter
// and reads anything else as an invoice.
QString docCode(DocType type)
{
    return type == DocType::Invoice ? QStringLiteral("I") : QStringLiteral("C");
}

// Top texts are numbered downwards from 0 and bottom texts upwards from kFirstBottomItem, so
// neither band runs into the bill lines between them. With a lowest number of 1 a new top text
// gets 0, and the next one gets -1. The result is empty when the band has no number left.
std::optional<qint16> nextItemNumber(Band band, std::optional<qint16> lowest, std::optional<qint16> highest)
{
    if (band == Band::Top) {
        if (!lowest || *lowest > 0)
            return qint16(0);
        // The subtraction is done in int and cut back to 16 bits, so -32768 less 1 would come out
        // as 32767 and put a top text at the very end of the document.
        if (*lowest == std::numeric_limits<qint16>::min())
            return std::nullopt;
        return qint16(*lowest - 1);
    }
    // A highest number below the bottom band belongs to a bill line or a top text, so the bottom
    // band is still empty and starts at its first number.
    if (!highest || *highest < kFirstBottomItem)
        return kFirstBottomItem;
    // One more than 32767 would turn into -32768 and move the text to the top.
    if (*highest == std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(*highest + 1);
}

namespace {

// Texts are stored empty, never Null, whatever Qt made of an empty string.
QString storedText(const QString &s)
{
    // An empty literal is empty without being null, unlike a default-made QString, and isNull is
    // what tells the two apart.
    return s.isNull() ? QStringLiteral("") : s;
}

// headerOf reads the NoNumber column, so any query whose rows go there has to select this
// expression next to the table's own columns.
const QString kNoNumber = QStringLiteral("CASE WHEN InvoiceNumber IS NULL THEN 1 ELSE 0 END AS NoNumber");

// Takes three values in this order: matter, bill number, type code. A statement with placeholders
// of its own before it, such as the one in Save_Header, must bind those first.
const QString kDocumentKeySql =
    QStringLiteral("Matter COLLATE NOCASE = ? COLLATE NOCASE AND BillNumber = ? AND DocType = ?");

// Used twice when a document is created: before the insert to see whether it is there already, and
// after it to learn the link its lines need.
std::optional<qint64> entryLinkOf(Connection &conn, const QString &matter, qint16 bill, DocType type)
{
    const QVariant link =
        conn.scalar(QStringLiteral("SELECT EntryLink FROM InvoiceHeader WHERE ") + kDocumentKeySql,
                    {matter, bill, docCode(type)});
    if (!link.isValid() || link.isNull())
        return std::nullopt;
    return link.toLongLong();
}

// Title, first and last name joined by single blanks, trimmed at both ends only.
QString clientName(const Recordset &client)
{
    // A missing middle part leaves its blanks behind: the title "Mr", no first name and the last
    // name "Smith" give "Mr  Smith" with two blanks.
    return (client.text(QStringLiteral("Title")) + QLatin1Char(' ') +
            client.text(QStringLiteral("First_Name")) + QLatin1Char(' ') +
            client.text(QStringLiteral("Last_Name")))
        .trimmed();
}

// Writes the header of a new document from the client and matter records; false when either is missing.
bool insertHeader(Connection &conn, const QString &matter, qint16 bill, DocType type, const QDate &date,
                  const std::optional<QString> &invoiceNumber)
{
    // Both lookups come before the INSERT, so nothing has been written when this returns false and
    // the caller can simply leave its unit.
    const Recordset matterRow = conn.query(
        QStringLiteral(
            "SELECT Description FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE"),
        {matter});
    if (matterRow.eof())
        return false;
    // The first six characters of the matter number are the client's reference: matter
    // "SMI0010002" belongs to client "SMI001".
    const Recordset client = conn.query(
        QStringLiteral(
            "SELECT Title, First_Name, Last_Name, Address1, Address2, "
            "Address3, Address4 FROM Client_Details WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
        {matter.left(6)});
    if (client.eof())
        return false;
    // A missing invoice number is stored as Null and an empty one as empty text. kNoNumber relies
    // on that difference when the header is read back. Printed starts at 0 until Mark_Printed sets
    // it.
    conn.execute(
        QStringLiteral("INSERT INTO InvoiceHeader (Matter, BillNumber, Name, Address1, Address2, "
                       "Address3, Address4, Description, InvoiceDate, Printed, DocType, InvoiceNumber) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
        {matter, bill, storedText(clientName(client)), storedText(client.text(QStringLiteral("Address1"))),
         storedText(client.text(QStringLiteral("Address2"))),
         storedText(client.text(QStringLiteral("Address3"))),
         storedText(client.text(QStringLiteral("Address4"))),
         storedText(matterRow.text(QStringLiteral("Description"))), date, docCode(type),
         invoiceNumber ? platform::db::Param(storedText(*invoiceNumber)) : platform::db::Param(QVariant())});
    return true;
}

// New lines start with Exclude at 0, so they are printed and counted until Update_Item sets the
// mark.
void insertItem(Connection &conn, qint64 entryLink, qint16 itemNumber, const QString &details, Currency net,
                Currency vat, const QString &type, const QDate &date, int vatCode)
{
    conn.execute(
        QStringLiteral("INSERT INTO InvoiceDetail (HeaderLink, ItemNumber, Details, NetAmount, VatAmount, "
                       "TransType, TransDate, VatCode, Exclude) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
        {entryLink, itemNumber, storedText(details), net, vat, type, date, vatCode});
}

// A document made by another workstation in between is theirs: the unique key refused ours.
UnitOutcome madeElsewhereIsMade(UnitOutcome outcome)
{
    return outcome == UnitOutcome::DuplicateKey ? UnitOutcome::Committed : outcome;
}

// The part from FROM onwards; the caller puts its column list in front and the sort order behind.
// It binds matter, bill number and transaction type, in that order.
const QString kCreditLinesSql = QStringLiteral(
    "FROM MatterTrans m JOIN Transactions t ON t.Number = m.TransLink AND t.SubNumber = m.SubLink "
    "WHERE m.MatterRef COLLATE NOCASE = ? COLLATE NOCASE AND m.BillNumber = ? AND t.Type = ?");

DocumentHeader headerOf(const Recordset &rs)
{
    DocumentHeader h;
    h.entryLink = rs.integer(QStringLiteral("EntryLink"));
    h.key.matter = rs.text(QStringLiteral("Matter"));
    h.key.billNumber = static_cast<qint16>(rs.integer(QStringLiteral("BillNumber")));
    h.key.type = rs.text(QStringLiteral("DocType")) == docCode(DocType::CreditNote) ? DocType::CreditNote
                                                                                    : DocType::Invoice;
    h.name = rs.text(QStringLiteral("Name"));
    // The columns are numbered from 1 and the array from 0, so Address1 goes to address[0].
    for (int i = 0; i < 4; ++i)
        h.address[static_cast<std::size_t>(i)] = rs.text(QStringLiteral("Address%1").arg(i + 1));
    h.description = rs.text(QStringLiteral("Description"));
    h.date = rs.date(QStringLiteral("InvoiceDate"));
    h.printed = rs.yesNo(QStringLiteral("Printed"));
    // An empty text reads back like Null, so the query says which it is.
    if (!rs.yesNo(QStringLiteral("NoNumber")))
        h.invoiceNumber = rs.text(QStringLiteral("InvoiceNumber"));
    return h;
}

// The condition becomes part of the SQL text, so values belong in params and not in where. If
// several headers matched, the first row would be taken.
std::optional<Document> loadWhere(Connection &conn, const QString &where, const platform::db::Params &params)
{
    const Recordset rs = conn.query(QStringLiteral("SELECT *, ") + kNoNumber +
                                        QStringLiteral(" FROM InvoiceHeader WHERE ") + where,
                                    params);
    if (rs.eof())
        return std::nullopt;
    Document doc;
    doc.header = headerOf(rs);
    // The sort order is part of the contract: the page layout walks through the items as they come
    // and doesn't sort them again.
    Recordset items =
        conn.query(QStringLiteral("SELECT * FROM InvoiceDetail WHERE HeaderLink = ? ORDER BY ItemNumber"),
                   {doc.header.entryLink});
    for (; !items.eof(); items.moveNext()) {
        DocumentItem item;
        item.itemNumber = static_cast<qint16>(items.integer(QStringLiteral("ItemNumber")));
        item.details = items.text(QStringLiteral("Details"));
        // Null leaves the amount unset instead of making it 0.00. Lines written by Add_Text_Item
        // name no amounts and so come back without any.
        if (!items.isNull(QStringLiteral("NetAmount")))
            item.net = items.currency(QStringLiteral("NetAmount"));
        if (!items.isNull(QStringLiteral("VatAmount")))
            item.vat = items.currency(QStringLiteral("VatAmount"));
        item.transType = items.text(QStringLiteral("TransType"));
        item.transDate = items.date(QStringLiteral("TransDate"));
        item.exclude = items.yesNo(QStringLiteral("Exclude"));
        doc.items << item;
    }
    return doc;
}

// The bill numbers a statement lists, in its order.
QVector<qint16> billNumbersOf(Connection &conn, const QString &sql, const platform::db::Params &params)
{
    // The statement has to return a column named BillNumber, as that is the name read from each
    // row.
    QVector<qint16> bills;
    for (Recordset rs = conn.query(sql, params); !rs.eof(); rs.moveNext())
        bills << static_cast<qint16>(rs.integer(QStringLiteral("BillNumber")));
    return bills;
}

} // namespace

// Makes the invoice for a bill from its ledger lines. If the document exists already, or the
// matter or client record isn't found, the unit ends before anything is written. The outcome alone
// therefore doesn't say that a new document was made; loading it does.
UnitOutcome Create_Invoice(const QString &matter, qint16 billNumber, const QDate &invoiceDate,
                           const QString &reference, Connection &conn)
{
    return madeElsewhereIsMade(common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        Connection &c = unit.connection();
        if (entryLinkOf(c, matter, billNumber, DocType::Invoice))
            return;
        if (!insertHeader(c, matter, billNumber, DocType::Invoice, invoiceDate, reference))
            return;
        // The header was inserted just before through the same connection, so the lookup finds it
        // and the result can be taken without a test.
        const qint64 link = *entryLinkOf(c, matter, billNumber, DocType::Invoice);
        // Lines marked NotBillable or BillVat are left out. The order by date, number and
        // sub-number fixes the item numbers given below and with them the order on the page.
        Recordset lines =
            c.query(QStringLiteral("SELECT t.Details, t.Net, t.Vat, t.Type, t.Date, t.VatCode, m.DebitCredit "
                                   "FROM MatterTrans m JOIN Transactions t ON t.Number = m.TransLink AND "
                                   "t.SubNumber = m.SubLink WHERE m.MatterRef COLLATE NOCASE = ? COLLATE "
                                   "NOCASE AND m.BillNumber = ? AND "
                                   "m.BillStatus <> ? AND m.BillStatus <> ? "
                                   "ORDER BY t.Date, t.Number, t.SubNumber"),
                    {matter, billNumber, static_cast<qint16>(BillStatus::NotBillable),
                     static_cast<qint16>(BillStatus::BillVat)});
        qint16 item = kFirstBillItem;
        for (; !lines.eof(); lines.moveNext(), ++item) {
            // Office debits keep their sign and lines on another side are turned round: a credit
            // of 20.00 with 4.00 VAT is stored as -20.00 and -4.00, so it lowers the totals when
            // the document is laid out.
            const bool charge =
                lines.text(QStringLiteral("DebitCredit")) == posting::codeText(Side::OfficeDebit);
            const Currency net = lines.currency(QStringLiteral("Net"));
            const Currency vat = lines.currency(QStringLiteral("Vat"));
            // The VAT code is read as text, and toInt gives 0 for one that is empty or not a
            // number.
            insertItem(c, link, item, lines.text(QStringLiteral("Details")), charge ? net : -net,
                       charge ? vat : -vat, lines.text(QStringLiteral("Type")),
                       lines.date(QStringLiteral("Date")), lines.text(QStringLiteral("VatCode")).toInt());
        }
    }));
}

QVector<qint16> Bill_Numbers(const QString &matter, Connection &conn)
{
    return billNumbersOf(conn,
                         QStringLiteral("SELECT BillNumber FROM Bills WHERE MatterRef COLLATE NOCASE = ? "
                                        "COLLATE NOCASE ORDER BY BillNumber"),
                         {matter});
}

// The join needs the bill's own transaction: a bill whose transaction isn't found gives no
// summary, just like an unknown bill number.
std::optional<BillSummary> Bill_Summary(const QString &matter, qint16 billNumber, Connection &conn)
{
    const Recordset rs = conn.query(
        QStringLiteral(
            "SELECT b.CostsNet, b.CostsVat, b.DisbNet, b.DisbVat, t.Date, t.Details, t.Number, "
            "t.Reference FROM Bills b JOIN Transactions t ON t.Number = b.TransLink AND t.SubNumber = "
            "b.SubLink WHERE b.MatterRef COLLATE NOCASE = ? COLLATE NOCASE AND b.BillNumber = ?"),
        {matter, billNumber});
    if (rs.eof())
        return std::nullopt;
    BillSummary s;
    s.transNumber = rs.integer(QStringLiteral("Number"));
    s.date = rs.date(QStringLiteral("Date"));
    s.details = rs.text(QStringLiteral("Details"));
    s.reference = rs.text(QStringLiteral("Reference"));
    // The bill's full value: costs of 100.00 with 20.00 VAT and disbursements of 30.00 with 6.00
    // VAT give 156.00.
    s.total = rs.currency(QStringLiteral("CostsNet")) + rs.currency(QStringLiteral("CostsVat")) +
              rs.currency(QStringLiteral("DisbNet")) + rs.currency(QStringLiteral("DisbVat"));
    return s;
}

// Finds the first credit-note line on a bill, by transaction number and sub-number, and says how
// many there are. Numbers of 0 or less give nothing, the same limit Credit_Note_Bills sets with
// BillNumber > 0.
std::optional<CreditNoteLine> Find_Credit_Note(const QString &matter, qint16 billNumber, Connection &conn)
{
    if (billNumber <= 0)
        return std::nullopt;
    const QString creditType = posting::codeText(TransType::CreditNote);
    const Recordset line = conn.query(QStringLiteral("SELECT t.Number, t.Date, t.Details, t.Net ") +
                                          kCreditLinesSql + QStringLiteral(" ORDER BY t.Number, t.SubNumber"),
                                      {matter, billNumber, creditType});
    if (line.eof())
        return std::nullopt;
    CreditNoteLine found;
    found.transNumber = line.integer(QStringLiteral("Number"));
    found.date = line.date(QStringLiteral("Date"));
    found.details = line.text(QStringLiteral("Details"));
    // The Net of this ledger line is taken as the gross amount; Create_Credit_Note takes the VAT
    // off again to get the net.
    found.gross = line.currency(QStringLiteral("Net"));
    found.creditCount = line.recordCount();
    // The VAT is summed over all lines that share the transaction number, since it needn't stand
    // on the line found above. COALESCE gives 0 where SUM would give Null.
    found.vat = platform::db::currencyOf(
        conn.scalar(QStringLiteral("SELECT COALESCE(SUM(Vat), 0) FROM Transactions WHERE Number = ?"),
                    {found.transNumber}));
    return found;
}

// DISTINCT lists a bill once even when several credit lines stand against it.
QVector<qint16> Credit_Note_Bills(const QString &matter, Connection &conn)
{
    return billNumbersOf(
        conn,
        QStringLiteral("SELECT DISTINCT m.BillNumber FROM MatterTrans m JOIN Transactions t ON t.Number = "
                       "m.TransLink AND t.SubNumber = m.SubLink WHERE m.MatterRef COLLATE NOCASE = ? COLLATE "
                       "NOCASE AND m.BillNumber > 0 AND "
                       "t.Type = ? ORDER BY m.BillNumber"),
        {matter, posting::codeText(TransType::CreditNote)});
}

// Makes a document with a single line from the bill's first credit note. It takes the date of the
// credit and no invoice number, so the layout leaves out the "Number:" part. Nothing is written if
// the document exists or no credit line is found.
UnitOutcome Create_Credit_Note(const QString &matter, qint16 billNumber, Connection &conn)
{
    return madeElsewhereIsMade(common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        Connection &c = unit.connection();
        if (entryLinkOf(c, matter, billNumber, DocType::CreditNote))
            return;
        const std::optional<CreditNoteLine> line = Find_Credit_Note(matter, billNumber, c);
        if (!line)
            return;
        if (!insertHeader(c, matter, billNumber, DocType::CreditNote, line->date, std::nullopt))
            return;
        const qint64 link = *entryLinkOf(c, matter, billNumber, DocType::CreditNote);
        // Splits the gross amount: 120.00 with 20.00 VAT is stored as 100.00 net and 20.00 VAT.
        insertItem(c, link, kFirstBillItem, line->details, line->gross - line->vat, line->vat,
                   posting::codeText(TransType::CreditNote), line->date, 0);
    }));
}

std::optional<Document> Load_Document(const DocumentKey &key, Connection &conn)
{
    return loadWhere(conn, kDocumentKeySql, {key.matter, key.billNumber, docCode(key.type)});
}

std::optional<Document> Load_Document(qint64 entryLink, Connection &conn)
{
    return loadWhere(conn, QStringLiteral("EntryLink = ?"), {entryLink});
}

// Changes the name, description and address only; date, invoice number and printed mark stay as
// they are. The six field values are bound first and the three key values last, as the
// placeholders stand in the statement.
UnitOutcome Save_Header(const DocumentKey &key, const HeaderFields &fields, Connection &conn)
{
    return common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        unit.connection().execute(
            QStringLiteral("UPDATE InvoiceHeader SET Name = ?, Description = ?, Address1 = ?, Address2 = ?, "
                           "Address3 = ?, Address4 = ? WHERE ") +
                kDocumentKeySql,
            {storedText(fields.name), storedText(fields.description), storedText(fields.address[0]),
             storedText(fields.address[1]), storedText(fields.address[2]), storedText(fields.address[3]),
             key.matter, key.billNumber, docCode(key.type)});
    });
}

UnitOutcome Delete_Document(const DocumentKey &key, Connection &conn)
{
    return common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        Connection &c = unit.connection();
        // The lines go first because the subquery finds them through the header. With the header
        // gone it would match nothing and the lines would be left behind without a document.
        c.execute(QStringLiteral("DELETE FROM InvoiceDetail WHERE HeaderLink IN (SELECT EntryLink FROM "
                                 "InvoiceHeader WHERE ") +
                      kDocumentKeySql + QLatin1Char(')'),
                  {key.matter, key.billNumber, docCode(key.type)});
        c.execute(QStringLiteral("DELETE FROM InvoiceHeader WHERE ") + kDocumentKeySql,
                  {key.matter, key.billNumber, docCode(key.type)});
    });
}

// Finds the next free number and inserts the text in one unit. When the band is full nothing is
// written and itemNumber stays empty, so a caller has to look at itemNumber as well as at the
// outcome.
ItemAdded Add_Text_Item(qint64 entryLink, Band band, const QString &details, bool exclude, Connection &conn)
{
    ItemAdded added;
    added.outcome = common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        Connection &c = unit.connection();
        // Cleared at the start so that the number can only come from the present run of this body.
        added.itemNumber.reset();
        // MIN and MAX without grouping give one row even when the document has no items, so there
        // is no eof test; both are Null then. They are Null together, so testing Lowest covers
        // Highest too.
        const Recordset range = c.query(
            QStringLiteral("SELECT MIN(ItemNumber) AS Lowest, MAX(ItemNumber) AS Highest FROM InvoiceDetail "
                           "WHERE HeaderLink = ?"),
            {entryLink});
        std::optional<qint16> lowest, highest;
        if (!range.isNull(QStringLiteral("Lowest"))) {
            lowest = static_cast<qint16>(range.integer(QStringLiteral("Lowest")));
            highest = static_cast<qint16>(range.integer(QStringLiteral("Highest")));
        }
        added.itemNumber = nextItemNumber(band, lowest, highest);
        if (!added.itemNumber)
            return;
        c.execute(
            QStringLiteral("INSERT INTO InvoiceDetail (HeaderLink, ItemNumber, Details, Exclude) VALUES "
                           "(?, ?, ?, ?)"),
            {entryLink, *added.itemNumber, storedText(details), exclude});
    });
    return added;
}

// Works on bill lines as well as texts. Amounts aren't touched, so setting Exclude is the way to
// take a bill line off the page and out of the totals without losing it.
UnitOutcome Update_Item(qint64 entryLink, qint16 itemNumber, const QString &details, bool exclude,
                        Connection &conn)
{
    return common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        unit.connection().execute(
            QStringLiteral(
                "UPDATE InvoiceDetail SET Details = ?, Exclude = ? WHERE HeaderLink = ? AND ItemNumber = ?"),
            {storedText(details), exclude, entryLink, itemNumber});
    });
}

// The condition on the number keeps bill lines in place: one from kFirstBillItem up to just below
// kFirstBottomItem matches no row, and nothing is deleted.
UnitOutcome Delete_Text_Item(qint64 entryLink, qint16 itemNumber, Connection &conn)
{
    return common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        unit.connection().execute(
            QStringLiteral("DELETE FROM InvoiceDetail WHERE HeaderLink = ? AND ItemNumber = ? "
                           "AND (ItemNumber < ? OR ItemNumber >= ?)"),
            {entryLink, itemNumber, kFirstBillItem, kFirstBottomItem});
    });
}

// All the links are marked in one unit. An empty list changes nothing.
UnitOutcome Mark_Printed(const QVector<qint64> &entryLinks, Connection &conn)
{
    return common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        for (const qint64 link : entryLinks)
            unit.connection().execute(
                QStringLiteral("UPDATE InvoiceHeader SET Printed = 1 WHERE EntryLink = ?"), {link});
    });
}

// An empty result means there is no defaults row, and Print_Invoice then returns without laying
// anything out.
std::optional<InvoiceDefaults> Load_Defaults(Connection &conn)
{
    const Recordset rs = conn.query(QStringLiteral("SELECT * FROM InvoiceDefaults"));
    if (rs.eof())
        return std::nullopt;
    InvoiceDefaults d;
    d.header = rs.text(QStringLiteral("Header"));
    d.footer = rs.text(QStringLiteral("Footer"));
    d.cnHeader = rs.text(QStringLiteral("CNHeader"));
    d.cnFooter = rs.text(QStringLiteral("CNFooter"));
    d.outlayTotal = rs.yesNo(QStringLiteral("OutlayTot"));
    d.separateOutlay = rs.yesNo(QStringLiteral("SepOutlay"));
    d.headedPaper = rs.yesNo(QStringLiteral("HeadedPaper"));
    d.depthHead = rs.single(QStringLiteral("DepthHead"));
    return d;
}

// The UPDATE has no condition and inserts nothing, so it relies on the defaults row being there.
// On an empty table it changes no row, and Load_Defaults goes on returning nothing.
UnitOutcome Save_Defaults(const InvoiceDefaults &d, Connection &conn)
{
    return common::runRecordUnit(conn, [&](TransactionGuard &unit) {
        unit.connection().execute(
            QStringLiteral("UPDATE InvoiceDefaults SET Header = ?, Footer = ?, OutlayTot = ?, SepOutlay = ?, "
                           "HeadedPaper = ?, DepthHead = ?, CNHeader = ?, CNFooter = ?"),
            {storedText(d.header), storedText(d.footer), d.outlayTotal, d.separateOutlay, d.headedPaper,
             d.depthHead, storedText(d.cnHeader), storedText(d.cnFooter)});
    });
}

// Returns headers without their items; Load_Document fetches those by the entry link. Documents of
// the same date are ordered by EntryLink, which keeps the list in the same order each time.
QVector<DocumentHeader> List_Documents(bool unprintedOnly, Connection &conn)
{
    Recordset rs =
        conn.query(QStringLiteral("SELECT *, ") + kNoNumber + QStringLiteral(" FROM InvoiceHeader ") +
                   (unprintedOnly ? QStringLiteral("WHERE Printed = 0 ") : QString()) +
                   QStringLiteral("ORDER BY InvoiceDate, EntryLink"));
    QVector<DocumentHeader> out;
    for (; !rs.eof(); rs.moveNext())
        out << headerOf(rs);
    return out;
}

} // namespace invoices
