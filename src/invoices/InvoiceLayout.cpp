/*
 * Turns stored invoices and credit notes into printed rows. Print_Invoice loads the defaults once,
 * sets up a single AdvPrint run and hands each document it finds to a new DocumentPage, whose lay
 * works down from the letterhead to the footer and adds up the totals on the way. Rows are built
 * in the shared arrays detail_ and bold_, whose length must match the columns set last, so
 * textLayout or itemLayout has to come before the rows that rely on it. Which items appear, and
 * where, follows from their item number, transaction type and exclude mark.
 */
#include "invoices/InvoiceLayout.h"

#include "invoices/InvoiceRecords.h"
#include "platform/ask/Pointer.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/printer/Surface.h"
#include "platform/runtime/Format.h"
#include "posting/Codes.h"
#include "reportout/AdvPrint.h"

namespace invoices {

using namespace platform::db::units;
using platform::runtime::Currency;
using platform::runtime::Format;
using reportout::AdvPrint;

namespace {

constexpr qint16 kTitleSize = 16;
constexpr qint16 kTextSize = 11;
constexpr qint16 kItemSize = 10;
constexpr qint16 kLeftMargin = 850;
constexpr qint16 kRightMargin = 200;
constexpr qint16 kJustifyLeft = 0, kJustifyRight = 1, kJustifyCentre = 2;

QString amountText(Currency c)
{
    return Format(c, QStringLiteral("0.00"));
}

// One document's pass over the page engine, with the column arrays of the layout in force.
class DocumentPage
{
public:
    DocumentPage(AdvPrint &print, Connection &conn) : print_(print), conn_(conn) {}

    void lay(const Document &doc, const InvoiceDefaults &defaults);

private:
    // Sets one column over the full width and cuts the row arrays to one entry. After this,
    // detail_[1] and detail_[2] don't exist until itemLayout has run again.
    void textLayout(qint16 justify)
    {
        print_.Setup_Columns({0, 99}, {justify, 0}, 1);
        detail_ = QStringList{QString()};
        bold_ = QList<bool>{false};
    }
    // The widths 73, 13 and 13 add up to the same 99 as the single text column. Besides setting
    // the columns this empties the row, which the headings below rely on.
    void itemLayout()
    {
        print_.Setup_Columns({0, 73, 13, 13}, {kJustifyLeft, kJustifyRight, kJustifyRight, 0}, 3);
        detail_ = QStringList{QString(), QString(), QString()};
        bold_ = QList<bool>{false, false, false};
    }
    // Expects textLayout to be in force. It sets entry 0 only, so in the item layout whatever
    // stood in the amount columns would be printed along with the line.
    void text(const QString &line, qint16 size, bool bold = false)
    {
        detail_[0] = line;
        bold_[0] = bold;
        print_.DoDetail(detail_, bold_, size);
    }
    // The second itemLayout clears the words "Net" and "VAT" out of the row; otherwise they would
    // be printed beside the next text item, which sets no amounts.
    void itemHeadings()
    {
        itemLayout();
        detail_ = QStringList{QStringLiteral("Description"), QStringLiteral("Net"), QStringLiteral("VAT")};
        bold_ = QList<bool>{true, true, true};
        print_.DoDetail(detail_, bold_, kTextSize);
        print_.Skip_Y(0.25f);
        itemLayout();
    }
    void sectionHeading(const QString &heading)
    {
        detail_ = QStringList{heading, QString(), QString()};
        bold_ = QList<bool>{true, false, false};
        print_.DoDetail(detail_, bold_, kTextSize);
        itemLayout();
    }
    // Puts the amounts into the row for the wrappedLine call that must follow. A missing amount is
    // shown as zero here, while text items skip this call and keep both columns blank.
    void amounts(const DocumentItem &item)
    {
        detail_[1] = amountText(item.net.value_or(Currency()));
        detail_[2] = amountText(item.vat.value_or(Currency()));
    }
    // Called between items to see that there is room for more. On a page change it marks the old
    // page as continued and sets the item columns again, with headings when further items may
    // follow. The row arrays are empty afterwards.
    void checkPage(float needed, bool headings)
    {
        if (!print_.Is_The_End_Nigh(needed))
            return;
        const QStringList saved = detail_;
        detail_ = QStringList{QString(), QString(), QStringLiteral("(cont...)")};
        bold_ = QList<bool>{false, false, false};
        print_.DoDetail(detail_, bold_, kItemSize);
        print_.Next_Page();
        if (headings)
            itemHeadings();
        else
            itemLayout();
    }
    void wrappedLine(const QString &textIn);
    void letterhead(const InvoiceDefaults &defaults);
    void disbursementPage(const Document &doc);

    // Both are borrowed and must outlive the page object, which Print_Invoice makes as a temporary
    // for each document.
    AdvPrint &print_;
    Connection &conn_;
    QStringList detail_;
    QList<bool> bold_;
};

// The item's text in the description column, broken at blanks; the amounts stand on its first row.
void DocumentPage::wrappedLine(const QString &textIn)
{
    QString rest = textIn;
    bool first = true;
    const auto printRow = [&](const QString &row) {
        detail_[0] = row;
        bold_ = QList<bool>{false, false, false};
        print_.DoDetail(detail_, bold_, kItemSize);
        // Clearing after the first row keeps the amounts from being repeated on the continuation
        // rows, and from being carried over to the next item.
        if (first) {
            detail_[1].clear();
            detail_[2].clear();
            first = false;
        }
    };
    // Searches from the right for the longest part that ends in a blank and still fits. With
    // "Search fee paid", if the whole is too wide but "Search fee " fits, the blank at index 10 is
    // taken: left(11) is printed and "paid" becomes the rest. Each turn shortens the rest, so the
    // loop ends.
    while (!print_.Will_It_Fit(rest, 1, kItemSize, false)) {
        bool broke = false;
        for (qsizetype i = rest.size() - 1; i > 0; --i) {
            if (rest.at(i) != QLatin1Char(' '))
                continue;
            const QString head = rest.left(i + 1);
            if (print_.Will_It_Fit(head, 1, kItemSize, false)) {
                printRow(head);
                rest = rest.mid(i + 1).trimmed();
                broke = true;
                break;
            }
        }
        // Without a usable blank the rest would stay the same and the loop would never end, so the
        // text leaves the loop and is printed in one piece below.
        if (!broke || rest.isEmpty())
            break;
    }
    // The test on first makes an empty text print one row as well, so an item without a
    // description still shows its amounts.
    if (!rest.isEmpty() || first)
        printRow(rest);
    print_.Skip_Y(0.2f);
}

// On headed paper this just moves down by the depth set in the defaults. Otherwise it prints the
// company's details, and without a CompanyDetails row it returns without moving down at all.
void DocumentPage::letterhead(const InvoiceDefaults &defaults)
{
    if (defaults.headedPaper) {
        print_.Skip_Y(defaults.depthHead);
        return;
    }
    const Recordset company = conn_.query(QStringLiteral("SELECT * FROM CompanyDetails"));
    if (company.eof())
        return;
    print_.Skip_Y(1.0f);
    textLayout(kJustifyRight);
    text(company.text(QStringLiteral("CompanyName")).trimmed(), kTitleSize, true);
    for (int i = 1; i <= 4; ++i)
        text(company.text(QStringLiteral("Address%1").arg(i)).trimmed(), kTextSize);
    print_.Skip_Y(0.25f);
    // A blank value gives an empty row instead of a label with nothing after it.
    const auto labelled = [&](const char *label, const char *column) {
        const QString value = company.text(QLatin1String(column));
        text(value.trimmed().isEmpty() ? QString() : QLatin1String(label) + value, kTextSize);
    };
    labelled("Phone: ", "Phone");
    labelled("Fax: ", "Fax");
    labelled("Email: ", "Email");
    print_.Skip_Y(0.25f);
    const QString vat = company.text(QStringLiteral("VatNumber")).trimmed();
    text(vat.isEmpty() ? QString() : QStringLiteral("VAT Number: ") + vat, kTextSize, true);
}

void DocumentPage::lay(const Document &doc, const InvoiceDefaults &defaults)
{
    const DocumentHeader &h = doc.header;
    const bool invoice = h.key.type == DocType::Invoice;
    letterhead(defaults);

    textLayout(kJustifyLeft);
    text(h.name, kTextSize);
    for (const QString &line : h.address)
        text(line.trimmed(), kTextSize);
    print_.Skip_Y(0.5f);

    textLayout(kJustifyCentre);
    text(invoice ? defaults.header : defaults.cnHeader, kTitleSize, true);
    print_.Skip_Y(0.5f);

    textLayout(kJustifyLeft);
    const QString reference = h.key.matter + QLatin1Char('/') + QString::number(h.key.billNumber);
    text(QStringLiteral("Reference: ") + reference +
             (h.invoiceNumber ? QStringLiteral("     Number: ") + *h.invoiceNumber : QString()),
         kTextSize);
    text(QStringLiteral("Matter: ") + h.description, kTextSize);
    text(QStringLiteral("Date: ") + Format(h.date, QStringLiteral("dd/mm/yyyy")), kTextSize);
    print_.Skip_Y(0.5f);

    itemHeadings();
    Currency totalNet, totalVat;
    // Items come sorted by number, and new top texts are numbered downwards from 0, so the text
    // added last is printed first: -2, -1, 0.
    for (const DocumentItem &item : doc.items)
        if (item.itemNumber < kFirstBillItem && !item.exclude) {
            wrappedLine(item.details);
            checkPage(1.5f, true);
        }

    // Any bill item whose type isn't the fee's counts as an outlay. The list holds pointers into
    // doc.items, which doesn't change during the call.
    const QString fee = posting::codeText(posting::TransType::CostsIssued);
    QVector<const DocumentItem *> outlays;
    for (const DocumentItem &item : doc.items)
        if (!item.exclude && !item.isText() && item.transType != fee)
            outlays << &item;
    Currency outlayNet, outlayVat;
    // A credit note's single line isn't of the fee type either, so it passes through the outlays
    // too; the test on invoice keeps the disbursements heading off it.
    if (invoice && !outlays.isEmpty()) {
        sectionHeading(QStringLiteral("Disbursements :-"));
        print_.Skip_Y(0.2f);
    }
    // The sums are built in both modes. With outlayTotal set the single lines are left out here
    // and the sum is printed as one line below.
    for (const DocumentItem *item : outlays) {
        if (!defaults.outlayTotal) {
            amounts(*item);
            wrappedLine(item->details);
            checkPage(1.5f, true);
        }
        outlayNet += item->net.value_or(Currency());
        outlayVat += item->vat.value_or(Currency());
    }
    totalNet += outlayNet;
    totalVat += outlayVat;
    // Outlays that cancel out, such as 50.00 and -50.00 without VAT, give no summary line. The
    // page of details still follows, since that depends on the list and not on the sum.
    if (defaults.outlayTotal && (outlayNet != Currency() || outlayVat != Currency())) {
        detail_[1] = amountText(outlayNet);
        detail_[2] = amountText(outlayVat);
        wrappedLine(QStringLiteral("Miscellaneous Disbursements"));
    }

    for (const DocumentItem &item : doc.items)
        if (!item.exclude && !item.isText() && item.transType == fee) {
            print_.Skip_Y(0.5f);
            sectionHeading(QStringLiteral("Professional Fee :-"));
            print_.Skip_Y(0.2f);
            // The page check has to come before amounts, because a page change empties the row and
            // would drop amounts already put into it.
            checkPage(1.5f, true);
            amounts(item);
            wrappedLine(item.details);
            totalNet += item.net.value_or(Currency());
            totalVat += item.vat.value_or(Currency());
            break;
        }

    for (const DocumentItem &item : doc.items)
        if (item.itemNumber >= kFirstBottomItem && !item.exclude) {
            wrappedLine(item.details);
            checkPage(1.5f, true);
        }

    // Asks for more room than the items do, so that the totals and the closing line stay together.
    // No item follows, so a new page gets no column headings.
    checkPage(3.75f, false);
    print_.Skip_Y(1.0f);
    itemLayout();
    const auto totalRow = [&](const QString &label, Currency value) {
        detail_ = QStringList{QString(), label, amountText(value)};
        bold_ = QList<bool>{false, true, false};
        print_.DoDetail(detail_, bold_, kTextSize);
    };
    totalRow(QStringLiteral("Net:"), totalNet);
    totalRow(QStringLiteral("VAT:"), totalVat);
    print_.DoTotal(QStringList{QString(), QStringLiteral("Total:"), amountText(totalNet + totalVat)},
                   kTextSize);
    print_.Skip_Y(0.5f);

    textLayout(kJustifyCentre);
    text(invoice ? defaults.footer : defaults.cnFooter, kTextSize);

    if (defaults.outlayTotal && !outlays.isEmpty())
        disbursementPage(doc);
}

// Lists singly what lay printed as one sum. The item filter must stay the same as the one that
// fills outlays in lay, or the page would no longer add up to the summary line.
void DocumentPage::disbursementPage(const Document &doc)
{
    print_.Next_Page();
    textLayout(kJustifyCentre);
    print_.Skip_Y(0.5f);
    text(QStringLiteral(" Details of Disbursements"), kTitleSize, true);
    print_.Skip_Y(0.5f);
    textLayout(kJustifyLeft);
    text(QStringLiteral("Reference: ") + doc.header.key.matter + QLatin1Char('/') +
             QString::number(doc.header.key.billNumber),
         kTextSize);
    text(QStringLiteral("Matter: ") + doc.header.description, kTextSize);
    print_.Skip_Y(0.5f);
    itemHeadings();
    const QString fee = posting::codeText(posting::TransType::CostsIssued);
    for (const DocumentItem &item : doc.items)
        if (!item.exclude && !item.isText() && item.transType != fee) {
            amounts(item);
            wrappedLine(item.details);
            checkPage(1.5f, true);
        }
}

} // namespace

LayoutResult Print_Invoice(const QVector<qint64> &entryLinks, platform::printer::MeasuringSurface &surface,
                           Connection &conn, const QString &printFile)
{
    platform::ask::Hourglass busy;
    LayoutResult result;
    const std::optional<InvoiceDefaults> defaults = Load_Defaults(conn);
    if (!defaults)
        return result;
    AdvPrint print;
    print.PrintObj = &surface;
    print.PrintFont = QStringLiteral("Arial");
    print.Orientation = 1;
    print.LeftMargin = kLeftMargin;
    print.RightMargin = kRightMargin;
    print.PrintFilePath = printFile;
    print.SetupPage();
    for (const qint64 link : entryLinks) {
        const std::optional<Document> doc = Load_Document(link, conn);
        if (!doc) {
            result.missing << link;
            continue;
        }
        // The page change hangs on a document having been laid out, not on the position in the
        // list. With links 7 and 8 and 7 no longer on file, 8 starts on the first page and no
        // blank page comes before it.
        if (!result.documents.isEmpty()) {
            surface.cls();
            print.Next_Page();
        }
        DocumentPage(print, conn).lay(*doc, *defaults);
        result.documents << link;
    }
    print.EndPrint();
    result.laidOut = true;
    result.pages = print.MaxPage;
    return result;
}

} // namespace invoices
