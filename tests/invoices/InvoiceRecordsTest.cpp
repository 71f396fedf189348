// The documents made from the ledger, their free-text bands, the one document per bill, and the layout of
// the print-command file they are sent out from.
#include "InvoiceFixture.h"

#include "common/Globals.h"
#include "datafiles/UpgradeSteps.h"
#include "invoices/InvoiceLayout.h"
#include "invoices/InvoiceRecords.h"
#include "platform/db/Catalog.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/printer/Surface.h"
#include "reportout/PrintFile.h"

#include <gtest/gtest.h>

using namespace invoicetest;
using namespace invoices;
using platform::db::UnitOutcome;

namespace {

// Each test starts from the fixture's client and matter, adds its own ledger rows, and checks
// either the stored document or the texts laid out from it. The helpers are static and work on the
// global connection, so they hold no state between calls.
class InvoiceRecordsTest : public InvoiceFixture
{
protected:
    // The key names no document type and so relies on its default, the invoice; credit notes are
    // loaded with their type given. A missing document fails the test but does not stop it: an
    // empty Document comes back, so check the number of items before indexing them. The bill
    // number is narrowed to 16 bits and must not exceed 32767.
    static Document invoiceOf(int bill)
    {
        const std::optional<Document> doc = Load_Document(DocumentKey{kMatter, static_cast<qint16>(bill)});
        EXPECT_TRUE(doc.has_value());
        return doc.value_or(Document{});
    }
    // Looks at the tables directly, so a check does not depend on the loading code it may be
    // testing.
    static qint64 count(const char *sql)
    {
        return common::DataConnection.scalar(QString::fromLatin1(sql)).toLongLong();
    }
    static bool hasIndex(const char *table, const char *index)
    {
        // Letter case is ignored in the index name, so a catalogue that reports it in another case
        // still matches.
        for (const platform::db::IndexDefinition &i :
             platform::db::indexesOf(common::DataConnection, QString::fromLatin1(table)))
            if (i.name.compare(QLatin1String(index), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    // The texts of the laid-out file, in order.
    static QStringList laidOutTexts(const QVector<qint64> &links)
    {
        // Print_Invoice has to run before the load, because the texts are read back from the print
        // file and not from the surface. Records of other kinds are dropped, so positions in the
        // list give the order of the texts only.
        platform::printer::MeasuringSurface surface(platform::printer::measuringPage());
        const LayoutResult r = Print_Invoice(links, surface);
        EXPECT_TRUE(r.laidOut);
        QStringList texts;
        const reportout::PrintFile file = reportout::PrintFile::load();
        for (const reportout::PrintRecord &rec : file.records())
            if (rec.kind == reportout::KindText)
                texts << rec.text;
        return texts;
    }
};

// Five ledger lines go in and three items come out. The bill's second line, its VAT as a separate
// 40.00, is left out because the costs item already carries that VAT; transaction 460 is left out
// because it is on no bill.
TEST_F(InvoiceRecordsTest, AnInvoiceTakesTheBillsCostsAndOutlaysButNotItsVatLine)
{
    addBill(500, 1, pence(20000), pence(4000));
    addLine(400, {"Land Registry fee", "BP", "OD", 1, pence(5000), pence(1000), QDate(2026, 5, 1)}, 1);
    addLine(450, {"Refund of search fee", "BR", "OC", 1, pence(1200), pence(0), QDate(2026, 5, 2)}, 1);
    addLine(460, {"Not billed", "BP", "OD", 0, pence(999), pence(0), QDate(2026, 5, 3)}, 0);
    // One name part is Null and the other empty, so both kinds of absence are tried when the name
    // is put together.
    common::DataConnection.execute(
        QStringLiteral("UPDATE Client_Details SET Title = NULL, First_Name = '' WHERE Reference = 'SMI001'"));

    ASSERT_EQ(Create_Invoice(kMatter, 1, QDate(2026, 6, 1), QString()), UnitOutcome::Committed);
    const Document doc = invoiceOf(1);
    EXPECT_EQ(doc.header.name, QStringLiteral("Smith")) << "no leading blanks";
    EXPECT_EQ(doc.header.description, QStringLiteral("Purchase of 1 High Street"));
    EXPECT_EQ(doc.header.address[0], QStringLiteral("1 High Street"));
    EXPECT_EQ(doc.header.invoiceNumber, std::optional<QString>(QString())) << "stored empty, not Null";
    // In SQL a Null never equals '', so this count proves that an empty string was stored. The
    // difference matters: a credit note's header has no invoice number at all.
    EXPECT_EQ(count("SELECT COUNT(*) FROM InvoiceHeader WHERE InvoiceNumber = ''"), 1);
    ASSERT_EQ(doc.items.size(), 3);
    EXPECT_EQ(doc.items[0].itemNumber, 1);
    EXPECT_EQ(doc.items[0].details, QStringLiteral("Land Registry fee"));
    // The refund is stored as a positive 12.00 on side OC; the sign comes from the side.
    EXPECT_EQ(doc.items[1].net, -pence(1200)) << "an office credit becomes a negative item";
    EXPECT_EQ(doc.items[2].transType, QStringLiteral("CI"));
    EXPECT_EQ(doc.items[2].net, pence(20000));
    EXPECT_EQ(doc.items[2].vat, pence(4000));

    // Made once: a second call leaves the edited document as it is.
    Save_Header(doc.header.key, HeaderFields{QStringLiteral("Mr J Smith"), {}, QStringLiteral("Edited")});
    Create_Invoice(kMatter, 1, QDate(2026, 6, 1), QStringLiteral("X"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM InvoiceHeader"), 1);
    EXPECT_EQ(invoiceOf(1).header.name, QStringLiteral("Mr J Smith"));
}

// The matter itself stays, but its Reference now leads to no client. The call must come back
// without throwing and without writing a header.
TEST_F(InvoiceRecordsTest, NoDocumentForAMatterWithoutItsClient)
{
    addBill(500, 1, pence(10000), pence(2000));
    common::DataConnection.execute(QStringLiteral("DELETE FROM Client_Details"));
    Create_Invoice(kMatter, 1, QDate(2026, 6, 1), QStringLiteral("INV1"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM InvoiceHeader"), 0);
}

// A failure part-way leaves no header without its items.
TEST_F(InvoiceRecordsTest, HeaderAndItemsAreWrittenTogetherOrNotAtAll)
{
    addBill(500, 1, pence(10000), pence(2000));
    // For one attempt the items go to a table that refuses every row.
    platform::db::Connection &conn = common::DataConnection;
    conn.execute(QStringLiteral("ALTER TABLE InvoiceDetail RENAME TO InvoiceDetailKept"));
    // The check refuses a row that has an item number, and the bill's costs item would be number
    // 1. The attempt therefore fails at the items, where a header written on its own would be left
    // behind.
    conn.execute(
        QStringLiteral("CREATE TABLE InvoiceDetail (Details TEXT, NetAmount INTEGER, VatAmount INTEGER, "
                       "TransType TEXT, TransDate TEXT, Exclude INTEGER, VatCode INTEGER, "
                       "ItemNumber INTEGER CHECK (ItemNumber IS NULL), HeaderLink INTEGER)"));
    EXPECT_THROW(Create_Invoice(kMatter, 1, QDate(2026, 6, 1), QStringLiteral("INV1")),
                 platform::db::DbError);
    // The substitute must go first, since the kept table takes its name back. EXPECT_THROW does
    // not end the test on failure, so this is reached either way.
    conn.execute(QStringLiteral("DROP TABLE InvoiceDetail"));
    conn.execute(QStringLiteral("ALTER TABLE InvoiceDetailKept RENAME TO InvoiceDetail"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM InvoiceHeader"), 0);
    // The same call now succeeds, which shows that the failed attempt left nothing that counts as
    // a document already made. One item is right: the costs line, without the separate VAT line.
    Create_Invoice(kMatter, 1, QDate(2026, 6, 1), QStringLiteral("INV1"));
    EXPECT_EQ(invoiceOf(1).items.size(), 1) << "made whole the next time";
}

// The key is matter, bill and type together: an invoice and a credit note of bill 1 can both be
// stored, and only the second invoice is refused.
TEST_F(InvoiceRecordsTest, TheDataFileHoldsOneDocumentOfAKindPerBill)
{
    platform::db::Connection &conn = common::DataConnection;
    conn.execute(QStringLiteral("INSERT INTO InvoiceHeader (Matter, BillNumber, DocType) VALUES (?, 1, 'I')"),
                 {kMatter});
    conn.execute(QStringLiteral("INSERT INTO InvoiceHeader (Matter, BillNumber, DocType) VALUES (?, 1, 'C')"),
                 {kMatter});
    try {
        conn.execute(
            QStringLiteral("INSERT INTO InvoiceHeader (Matter, BillNumber, DocType) VALUES (?, 1, 'I')"),
            {kMatter});
        // Reached only when the insert goes through. The exception is caught by hand because its
        // category has to be checked as well as its type.
        ADD_FAILURE() << "a second invoice of the bill was stored";
    } catch (const platform::db::DbError &e) {
        EXPECT_EQ(e.category(), platform::db::ErrorCategory::DuplicateKey);
    }
}

// Files from before the key may hold a bill's document twice: the first made stays, with its items.
TEST_F(InvoiceRecordsTest, TheUpgradeKeepsTheFirstOfDocumentsStoredTwice)
{
    platform::db::Connection &conn = common::DataConnection;
    // Puts the file back into its earlier shape. With InvoiceHeader_Document in place the repeated
    // headers below would be refused, while the index named Matter is not unique and lets them in.
    conn.execute(QStringLiteral("DROP INDEX InvoiceHeader_Document"));
    conn.execute(QStringLiteral("DROP INDEX MatterTrans_Bill"));
    conn.execute(QStringLiteral("CREATE INDEX Matter ON InvoiceHeader (Matter, BillNumber, DocType)"));
    for (const char *name : {"First", "Second", "Third"})
        conn.execute(
            QStringLiteral("INSERT INTO InvoiceHeader (Matter, BillNumber, DocType, Name) VALUES (?, 1, "
                           "'I', ?)"),
            {kMatter, QString::fromLatin1(name)});
    conn.execute(
        QStringLiteral("INSERT INTO InvoiceHeader (Matter, BillNumber, DocType, Name) VALUES (?, 2, 'I', "
                       "'Other bill')"),
        {kMatter});
    // Gives each of the four headers one item bearing the header's own name, so a surviving item
    // shows which header it belonged to.
    conn.execute(
        QStringLiteral("INSERT INTO InvoiceDetail (HeaderLink, ItemNumber, Details) SELECT EntryLink, 1, "
                       "Name FROM InvoiceHeader"));

    datafiles::Upgrade_Invoice_Document_Keys(conn, dataFolder());

    EXPECT_EQ(count("SELECT COUNT(*) FROM InvoiceHeader"), 2);
    EXPECT_EQ(invoiceOf(1).header.name, QStringLiteral("First"));
    ASSERT_EQ(invoiceOf(1).items.size(), 1);
    EXPECT_EQ(invoiceOf(1).items[0].details, QStringLiteral("First"));
    // Four items become two: that of First and that of the other bill, which was never stored
    // twice and must be left alone.
    EXPECT_EQ(count("SELECT COUNT(*) FROM InvoiceDetail"), 2) << "the copies' items went with them";
    EXPECT_TRUE(hasIndex("InvoiceHeader", "InvoiceHeader_Document"));
    EXPECT_TRUE(hasIndex("MatterTrans", "MatterTrans_Bill"));
    EXPECT_FALSE(hasIndex("InvoiceHeader", "Matter"));
}

// The top band grows downwards from 0 and the bottom band upwards from 20000. With 1 to 3 in use
// the top gives 0, and with 0 in use it gives -1; the bottom gives 20000 until that is taken, then
// 20001. At the ends of the 16-bit range, -32768 and 32767, there is no next number and the result
// is empty rather than wrapped round.
TEST_F(InvoiceRecordsTest, ANewFreeTextItemTakesTheNextNumberOfItsBand)
{
    using N = std::optional<qint16>;
    const struct
    {
        Band band;
        // The lowest and highest item numbers already in the document; both are empty for a
        // document without items.
        N lowest, highest, expected;
    } cases[] = {
        {Band::Top, {}, {}, 0},          {Band::Top, 1, 3, 0},
        {Band::Top, 0, 3, -1},           {Band::Top, -2, 3, -3},
        {Band::Top, -32768, 3, {}},      {Band::Bottom, {}, {}, 20000},
        {Band::Bottom, 1, 19999, 20000}, {Band::Bottom, 1, 20000, 20001},
        {Band::Bottom, 1, 32767, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(nextItemNumber(c.band, c.lowest, c.highest), c.expected)
            << (c.band == Band::Top ? "top " : "bottom ") << c.lowest.value_or(0) << " "
            << c.highest.value_or(0);
}

// Printing follows ascending item numbers. Top A, B and C get 0, -1 and -2, so the last one added
// comes out first, while bottom lines get 20000 and 20001 and keep the order they were added in.
TEST_F(InvoiceRecordsTest, TopLinesPrintNewestFirstAndBottomLinesInTheirOrder)
{
    addBill(500, 1, pence(10000), pence(2000));
    Create_Invoice(kMatter, 1, QDate(2026, 6, 1), QStringLiteral("INV1"));
    const qint64 link = invoiceOf(1).header.entryLink;
    for (const char *text : {"Top A", "Top B", "Top C"})
        EXPECT_TRUE(Add_Text_Item(link, Band::Top, QString::fromLatin1(text), false).itemNumber.has_value());
    for (const char *text : {"Bottom A", "Bottom B"})
        Add_Text_Item(link, Band::Bottom, QString::fromLatin1(text), false);
    QVector<qint16> numbers;
    for (const DocumentItem &item : invoiceOf(1).items)
        numbers << item.itemNumber;
    EXPECT_EQ(numbers, (QVector<qint16>{-2, -1, 0, 1, 20000, 20001}));

    const QStringList texts = laidOutTexts({link});
    // On a string list indexOf compares whole entries, so each text must stand in a record of its
    // own.
    const auto at = [&](const char *t) { return texts.indexOf(QString::fromLatin1(t)); };
    EXPECT_LT(at("Top C"), at("Top B"));
    EXPECT_LT(at("Top B"), at("Top A"));
    EXPECT_LT(at("Top A"), at("Professional charges"));
    EXPECT_LT(at("Professional charges"), at("Bottom A"));
    EXPECT_LT(at("Bottom A"), at("Bottom B"));

    // Deleting -1 and adding at the top again gives -3; a bill's own line is never deleted.
    Delete_Text_Item(link, -1);
    Delete_Text_Item(link, 1);
    EXPECT_EQ(Add_Text_Item(link, Band::Top, QStringLiteral("Top D"), false).itemNumber, qint16(-3));
    numbers.clear();
    for (const DocumentItem &item : invoiceOf(1).items)
        numbers << item.itemNumber;
    // The gap at -1 stays open: numbers are neither reused nor closed up, because the next one is
    // taken from the lowest, -2. Item 1 is still there after the attempt to delete it.
    EXPECT_EQ(numbers, (QVector<qint16>{-3, -2, 0, 1, 20000, 20001}));
}

// Three ledger lines become one item: gross 120.00 less VAT of 15.00 and 5.00 leaves 100.00 net
// with 20.00 VAT.
TEST_F(InvoiceRecordsTest, ACreditNoteOfOneHundredAndTwentyGivesOneItem)
{
    addBill(500, 1, pence(30000), pence(6000));
    addCreditNote(600, 1, pence(12000), {pence(1500), pence(500)});
    const std::optional<CreditNoteLine> line = Find_Credit_Note(kMatter, 1);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->gross, pence(12000)) << "the summary's total";
    ASSERT_EQ(Create_Credit_Note(kMatter, 1), UnitOutcome::Committed);
    const std::optional<Document> doc = Load_Document(DocumentKey{kMatter, 1, DocType::CreditNote});
    ASSERT_TRUE(doc.has_value());
    // Without a value here, unlike an invoice made with an empty number.
    EXPECT_FALSE(doc->header.invoiceNumber.has_value());
    EXPECT_EQ(doc->header.date, QDate(2026, 6, 5));
    ASSERT_EQ(doc->items.size(), 1);
    EXPECT_EQ(doc->items[0].net, pence(10000));
    EXPECT_EQ(doc->items[0].vat, pence(2000)) << "both VAT rates in one";
    EXPECT_EQ(doc->items[0].transType, QStringLiteral("CC"));

    const QStringList texts = laidOutTexts({doc->header.entryLink});
    EXPECT_TRUE(texts.contains(QStringLiteral("***** Credit Note *****")));
    // The printed total is the gross again, 100.00 + 20.00. If it is missing, the message lists
    // all the texts that were laid out.
    EXPECT_TRUE(texts.contains(QStringLiteral("120.00"))) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Disbursements :-")));
}

// The second credit note of a bill is stored first, so only an order asked for finds the first.
TEST_F(InvoiceRecordsTest, ABillCreditedTwiceTakesItsFirstCreditNote)
{
    addBill(500, 1, pence(30000), pence(6000));
    addCreditNote(700, 1, pence(6000), {pence(1000)}, QDate(2026, 6, 9));
    addCreditNote(600, 1, pence(12000), {pence(2000)}, QDate(2026, 6, 5));
    const std::optional<CreditNoteLine> line = Find_Credit_Note(kMatter, 1);
    ASSERT_TRUE(line.has_value());
    // Transaction 600 is both the lower number and the earlier date, 5 June against 9 June for
    // 700. creditCount still tells the caller that there are two.
    EXPECT_EQ(line->transNumber, 600);
    EXPECT_EQ(line->creditCount, 2);
    // The braces make a list holding bill number 1; round brackets would make a list of one zero.
    EXPECT_EQ(Credit_Note_Bills(kMatter), QVector<qint16>{1}) << "the bill once in the choice";
    Create_Credit_Note(kMatter, 1);
    // The VAT shows which note was used: 20.00 belongs to transaction 600, 10.00 to 700.
    EXPECT_EQ(Load_Document(DocumentKey{kMatter, 1, DocType::CreditNote})->items.at(0).vat, pence(2000));
}

TEST_F(InvoiceRecordsTest, ExcludedItemsAndTheDefaultsShapeTheLayout)
{
    addBill(500, 1, pence(20000), pence(4000));
    addLine(400, {"Search fee", "BP", "OD", 1, pence(5000), pence(1000), QDate(2026, 5, 1)}, 1);
    addLine(401, {"Courier", "BP", "OD", 1, pence(1000), pence(200), QDate(2026, 5, 2)}, 1);
    Create_Invoice(kMatter, 1, QDate(2026, 6, 1), QStringLiteral("INV1"));
    const Document doc = invoiceOf(1);
    // Items are addressed by number within the document: the search fee is 1, the courier 2 and
    // the costs 3. The details are passed along with the flag, so the same text is given again.
    Update_Item(doc.header.entryLink, 2, QStringLiteral("Courier"), true);

    QStringList texts = laidOutTexts({doc.header.entryLink});
    EXPECT_TRUE(texts.contains(QStringLiteral("Tolvane & Co")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Reference: SMI001001/1     Number: INV1")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Disbursements :-")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Courier"))) << "excluded";
    // The search fee's 50.00 + 10.00 and the costs' 200.00 + 40.00 make 300.00; with the courier's
    // 10.00 + 2.00 it would be 312.00.
    EXPECT_TRUE(texts.contains(QStringLiteral("300.00"))) << "net total without the excluded item";

    // Changes the defaults row that the new file already holds, since an UPDATE adds none. The
    // same document is then laid out again without being remade, so the defaults must be read at
    // layout time and not kept with the document.
    common::DataConnection.execute(
        QStringLiteral("UPDATE InvoiceDefaults SET OutlayTot = 1, HeadedPaper = 1, DepthHead = 3.0"));
    texts = laidOutTexts({doc.header.entryLink});
    EXPECT_FALSE(texts.contains(QStringLiteral("Tolvane & Co"))) << "headed paper";
    EXPECT_TRUE(texts.contains(QStringLiteral("Miscellaneous Disbursements")));
    // The leading blank is part of the text, as contains compares whole entries.
    EXPECT_TRUE(texts.contains(QStringLiteral(" Details of Disbursements")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Search fee"))) << "on the page of its own";
}

TEST_F(InvoiceRecordsTest, DocumentsOfOneRunStartOnPagesOfTheirOwnAndGoneOnesAreSaid)
{
    addBill(500, 1, pence(10000), pence(2000));
    addBill(510, 2, pence(5000), pence(1000), QDate(2026, 6, 2), QStringLiteral("INV101"));
    Create_Invoice(kMatter, 1, QDate(2026, 6, 1), QStringLiteral("INV100"));
    Create_Invoice(kMatter, 2, QDate(2026, 6, 2), QStringLiteral("INV101"));
    platform::printer::MeasuringSurface surface(platform::printer::measuringPage());
    // The unknown link stands between two good ones, so the test shows that a missing document
    // neither stops the run nor takes up a page. It is reported by its link, and the documents on
    // either side are still laid out, one page each.
    const LayoutResult r =
        Print_Invoice({invoiceOf(1).header.entryLink, 9999, invoiceOf(2).header.entryLink}, surface);
    EXPECT_EQ(r.pages, 2);
    EXPECT_EQ(r.documents.size(), 2);
    EXPECT_EQ(r.missing, QVector<qint64>{9999});
}

} // namespace
