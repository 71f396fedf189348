// The invoice and credit-note documents on the data file, without a window: making a document from a
// posted bill or credit note, its header and items, the practice's invoice defaults and the printed mark.
// Every write runs as one unit through common::DataUpdate; what happened comes back as a value.
#pragma once

#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/db/UnitRunner.h"
#include "platform/runtime/Currency.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <array>
#include <optional>

namespace invoices {

enum class DocType { Invoice, CreditNote };
// InvoiceHeader.DocType: "I" or "C".
QString docCode(DocType type);

// Where an item stands: free text above the bill's lines, the bill's own lines, free text below them.
inline constexpr qint16 kFirstBillItem = 1;
inline constexpr qint16 kFirstBottomItem = 20000;
// A bill number is held in 16 bits.
inline constexpr int kHighestBillNumber = 32767;

enum class Band { Top, Bottom };

// The number a new free-text item of the band takes, given the document's lowest and highest item numbers
// (none when it has no items); empty when the band has no number left.
std::optional<qint16> nextItemNumber(Band band, std::optional<qint16> lowest, std::optional<qint16> highest);

struct DocumentKey
{
    QString matter;
    qint16 billNumber = 0;
    DocType type = DocType::Invoice;
};

struct DocumentHeader
{
    qint64 entryLink = 0;
    DocumentKey key;
    QString name;
    std::array<QString, 4> address;
    QString description;
    QDate date;
    bool printed = false;
    std::optional<QString> invoiceNumber; // empty on credit notes and documents from before the column
};

struct DocumentItem
{
    qint16 itemNumber = 0;
    QString details;
    std::optional<platform::runtime::Currency> net; // empty on text lines
    std::optional<platform::runtime::Currency> vat;
    QString transType; // empty on text lines
    QDate transDate;
    bool exclude = false;

    bool isText() const { return !net.has_value(); }
};

struct Document
{
    DocumentHeader header;
    QVector<DocumentItem> items; // by item number
};

// Makes the invoice of a posted bill unless the bill has one: the client's name and address, the matter's
// description and one item per billed line (its costs line and its disbursements, not its VAT line), in
// one unit. Nothing is made when the matter or its client is missing. A document that another workstation
// made meanwhile stays as it is (the unique key refuses the second).
platform::db::UnitOutcome Create_Invoice(const QString &matter, qint16 billNumber, const QDate &invoiceDate,
                                         const QString &reference,
                                         platform::db::Connection &conn = common::DataConnection);

// The bills of a matter, by number.
QVector<qint16> Bill_Numbers(const QString &matter, platform::db::Connection &conn = common::DataConnection);
// A bill's posting and total, for the choice of a bill.
struct BillSummary
{
    qint64 transNumber = 0;
    QDate date;
    QString details;
    QString reference;
    platform::runtime::Currency total; // costs and disbursements with their VAT
};
std::optional<BillSummary> Bill_Summary(const QString &matter, qint16 billNumber,
                                        platform::db::Connection &conn = common::DataConnection);

// A credit note of a bill as the ledger holds it: its client-ledger line (type "CC", the bill's positive
// number) and the VAT of its whole transaction. A bill credited more than once gives its earliest credit
// note (lowest transaction number), and `creditCount` says how many there are.
struct CreditNoteLine
{
    qint64 transNumber = 0;
    QDate date;
    QString details;
    platform::runtime::Currency gross; // Net of the line, VAT included
    platform::runtime::Currency vat;   // the sum over the transaction
    int creditCount = 0;
};
std::optional<CreditNoteLine> Find_Credit_Note(const QString &matter, qint16 billNumber,
                                               platform::db::Connection &conn = common::DataConnection);
// The bills of the matter that have a credit note which can have a document, each once, by number.
QVector<qint16> Credit_Note_Bills(const QString &matter,
                                  platform::db::Connection &conn = common::DataConnection);

// Makes the credit-note document of the bill's credit note unless one exists: the header and its one item
// (net and the whole VAT credited, both positive), in one unit.
platform::db::UnitOutcome Create_Credit_Note(const QString &matter, qint16 billNumber,
                                             platform::db::Connection &conn = common::DataConnection);

std::optional<Document> Load_Document(const DocumentKey &key,
                                      platform::db::Connection &conn = common::DataConnection);
std::optional<Document> Load_Document(qint64 entryLink,
                                      platform::db::Connection &conn = common::DataConnection);

struct HeaderFields
{
    QString name;
    std::array<QString, 4> address;
    QString description;
};
platform::db::UnitOutcome Save_Header(const DocumentKey &key, const HeaderFields &fields,
                                      platform::db::Connection &conn = common::DataConnection);
// Items first, then the header, in one unit.
platform::db::UnitOutcome Delete_Document(const DocumentKey &key,
                                          platform::db::Connection &conn = common::DataConnection);

struct ItemAdded
{
    platform::db::UnitOutcome outcome = platform::db::UnitOutcome::Committed;
    std::optional<qint16> itemNumber; // empty: the band is full and nothing was added
};
// A free-text item of the document, numbered inside the unit that adds it.
ItemAdded Add_Text_Item(qint64 entryLink, Band band, const QString &details, bool exclude,
                        platform::db::Connection &conn = common::DataConnection);
platform::db::UnitOutcome Update_Item(qint64 entryLink, qint16 itemNumber, const QString &details,
                                      bool exclude, platform::db::Connection &conn = common::DataConnection);
// Only free-text items are deleted; a bill's own line stays.
platform::db::UnitOutcome Delete_Text_Item(qint64 entryLink, qint16 itemNumber,
                                           platform::db::Connection &conn = common::DataConnection);

// The documents laid out and sent out are marked printed, all in one unit.
platform::db::UnitOutcome Mark_Printed(const QVector<qint64> &entryLinks,
                                       platform::db::Connection &conn = common::DataConnection);

struct InvoiceDefaults
{
    QString header, footer, cnHeader, cnFooter;
    bool outlayTotal = false;
    bool separateOutlay = false;
    bool headedPaper = false;
    float depthHead = 0; // centimetres, one decimal
};
std::optional<InvoiceDefaults> Load_Defaults(platform::db::Connection &conn = common::DataConnection);
platform::db::UnitOutcome Save_Defaults(const InvoiceDefaults &defaults,
                                        platform::db::Connection &conn = common::DataConnection);

// The documents of the batch list: every one, or the unprinted ones, by date.
QVector<DocumentHeader> List_Documents(bool unprintedOnly,
                                       platform::db::Connection &conn = common::DataConnection);

} // namespace invoices
