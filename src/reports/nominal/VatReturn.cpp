/*
 * Builds the VAT return: it prints the lines behind the figures section by section, adds them to
 * tables by VAT code cell and source column, and draws the summary page from those tables.
 * VatRun::run takes the costs first, then bank receipts, then bank payments, petty cash and
 * supplier invoices, and the summary last because it needs what the sections have added. Costs are
 * printed with their parts, looked up in hashes filled just before. With summaryOnly the sections
 * still read and add their lines but do not print them. The sections share one row of cells and
 * bold flags, so what one step leaves there can show in the next.
 */
#include "reports/nominal/VatReturn.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Format.h"
#include "posting/Codes.h"
#include "reportout/ReportTexts.h"

#include <QHash>
#include <QPair>
#include <QVector>

namespace nominalreports {

using namespace platform::db::units;
using platform::runtime::Format;
using posting::TransType;
using reportout::JustifyCentre;
using reportout::JustifyLeft;
using reportout::JustifyRight;
using reportout::RepPrint;

// Adds the costs and bank receipts columns from cell 1 up to the other codes. Cell 0, the lines
// without a VAT code, is left out, as it is in the charged VAT of the summary page.
Money VatTables::chargedVatTotal() const
{
    Money total;
    for (int c = 1; c <= OtherVatCodes; ++c)
        total += chargedVat[c][0] + chargedVat[c][1];
    return total;
}

// The counterpart of the charged total over three columns: bank payments, petty cash and supplier
// invoices. Cell 0 is left out here too.
Money VatTables::paidVatTotal() const
{
    Money total;
    for (int c = 1; c <= OtherVatCodes; ++c)
        total += paidVat[c][0] + paidVat[c][1] + paidVat[c][2];
    return total;
}

// Tests the amounts one by one instead of their sum, so a net of 50.00 in one column and -50.00 in
// another still counts. It looks at both the charged and the paid side.
bool VatTables::hasOtherCodes() const
{
    const auto &c = chargedNet[OtherVatCodes];
    const auto &cv = chargedVat[OtherVatCodes];
    const auto &p = paidNet[OtherVatCodes];
    const auto &pv = paidVat[OtherVatCodes];
    for (const Money m : {c[0], c[1], cv[0], cv[1], p[0], p[1], p[2], pv[0], pv[1], pv[2]})
        if (!m.isZero())
            return true;
    return false;
}

// Gives a row index for the tables, from 0 to VatCodeCells - 1 or OtherVatCodes. A blank code
// gives 0, while "A", "-1" and a number of VatCodeCells or more fall under the other codes. Spaces
// around the code do not matter.
int vatCell(const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return 0;
    bool ok = false;
    const int value = trimmed.toInt(&ok);
    return ok && value >= 0 && value < VatCodeCells ? value : OtherVatCodes;
}

// The rate is stored as a fraction: 0.2 gives ":  20.00%". A code without a row gives a bare ":",
// so that the caller's code number still reads as a label.
QString Get_Vat_Rate_Text(Connection &conn, int code)
{
    const QVariant rate = conn.scalar(QStringLiteral("SELECT Rate FROM VAT_Rates WHERE Code = ?"), {code});
    if (!rate.isValid())
        return QStringLiteral(":");
    return QStringLiteral(":  ") + Format(100.0 * rate.toDouble(), QStringLiteral("0.00")) +
           QStringLiteral("%");
}

// Helpers of this file alone, named apart: the folder is built in unity batches.
namespace vatreturn {

const QString kOtherCodes = QStringLiteral("Other codes");

QString money(Money value)
{
    return reportout::moneyText(value);
}

QString banner(const QString &word)
{
    return QString(36, QLatin1Char('-')) + QStringLiteral("  ") + word + QStringLiteral("  ") +
           QString(38, QLatin1Char('-'));
}

QString typeText(TransType type)
{
    return posting::codeText(type);
}

// The nominal lines of a transaction that its rows name: every account but VAT, office and client control
// and VAT suspense.
QString Get_Trans_Nominals(const QString &transaction)
{
    using namespace posting::FixedNominal;
    // The excluded accounts are tested in the join and not in a WHERE clause. A transaction with
    // nominal lines on those accounts alone therefore still returns a row, with a null code,
    // instead of dropping out of the report and its totals. The argument goes into the statement
    // as written, so it must be a column name.
    return QStringLiteral(" LEFT JOIN NominalTrans n ON n.TransLink = ") + transaction +
           QStringLiteral(" AND n.NomCode COLLATE NOCASE NOT IN ('%1' COLLATE NOCASE, '%2' COLLATE NOCASE, "
                          "'%3' COLLATE NOCASE, '%4' COLLATE NOCASE)")
               .arg(VatControl, OfficeControl, ClientControl, VatSuspense);
}

// The matter of a transaction: that of its lowest line with a matter line.
const QString Get_Trans_Matter = QStringLiteral(
    "(SELECT MIN(m1.MatterRef) FROM MatterTrans m1 WHERE m1.TransLink = t.Number AND "
    "m1.SubLink = (SELECT MIN(m2.SubLink) FROM MatterTrans m2 WHERE m2.TransLink = t.Number))");
// A line's VAT code as a number, for the order of the sections: a code of digits alone is its value, any
// other (none, a letter, a sign) counts as 0, as its cell counts it with code 0 or the other codes.
const QString Vat_Code_Number = QStringLiteral(
    "CASE WHEN LTRIM(TRIM(t.VatCode), '0123456789') = '' AND LENGTH(TRIM(t.VatCode)) BETWEEN 1 "
    "AND 9 THEN CAST(TRIM(t.VatCode) AS INTEGER) ELSE 0 END");
// Whether a line is the office's: not when its matter line is on the client side.
const QString Is_Office_Line = QStringLiteral("CASE WHEN mt.DebitCredit LIKE 'C%' THEN 0 ELSE 1 END");
// The supplier of a transaction: that of its lowest line with a supplier line.
const QString Get_Trans_Supplier = QStringLiteral(
    "(SELECT MIN(c1.CreditorRef) FROM CreditorTrans c1 WHERE c1.TransLink = t.Number AND "
    "c1.SubLink = (SELECT MIN(c2.SubLink) FROM CreditorTrans c2 WHERE c2.TransLink = t.Number))");

// Streams rows whose first `keys` columns name one line and whose last column is a nominal code of its
// transaction (Null when none is left): one call a line, with its codes joined by " / " in the order read.
void forEachLine(Connection &conn, const QString &sql, const Params &params, int keys,
                 const std::function<void(const QVector<QVariant> &, const QString &)> &line)
{
    // Holds the first row of the line being gathered. With two keys, the rows (10, 1, "400"), (10,
    // 1, "500") and (11, 1, null) give one call for 10/1 with "400 / 500" and one for 11/1 with
    // empty codes.
    QVector<QVariant> pending;
    QString codes;
    const auto sameLine = [keys](const QVector<QVariant> &a, const QVector<QVariant> &b) {
        for (int k = 0; k < keys; ++k)
            if (a.at(k) != b.at(k))
                return false;
        return true;
    };
    conn.forEachRow(sql, params, [&](const QVector<QVariant> &row) {
        // A change of key hands over the line gathered so far. The rows of one line must therefore
        // come next to each other; a statement that does not sort them together would have the
        // same line reported and added twice.
        if (!pending.isEmpty() && !sameLine(pending, row)) {
            line(pending, codes);
            codes.clear();
        }
        if (pending.isEmpty() || !sameLine(pending, row))
            pending = row;
        const QVariant code = row.constLast();
        if (!code.isNull()) {
            if (!codes.isEmpty())
                codes += QStringLiteral(" / ");
            codes += code.toString();
        }
    });
    // The last line has no following row to hand it over. An empty result makes no call at all.
    if (!pending.isEmpty())
        line(pending, codes);
}

// The stored integer is already in Money's raw units, so it is taken without scaling. A null
// amount counts as zero.
Money cash(const QVariant &v)
{
    return Money::fromRaw(v.toLongLong());
}

// A settled part of a bill line: the bill line's transaction and code, the part's net and VAT.
struct SettledPart
{
    qint32 number = 0;
    QString type, vatCode, nominals;
    Money net, vat;
};

// A line billed on a bill.
struct BilledLine
{
    qint32 number = 0;
    // The side is the DebitCredit of the matter line; Print_Bill_Disbursements turns the amounts
    // round by it.
    QString type, vatCode, nominals, side;
    Money net, vat;
};

using BillKey = QPair<QString, qint64>;
using PaidKey = QPair<qint64, qint64>;

// Carries one run of the return. It keeps references to the report, connection, criteria and
// progress, which must outlive it. The tables are added to and not reset, so an object serves a
// single call of run().
class VatRun
{
public:
    VatRun(RepPrint &rep, Connection &conn, const VatReturnCriteria &c, const VatProgress &p)
        : rep_(rep), conn_(conn), c_(c), p_(p), cols_(9), bold_(9, false)
    {
    }

    VatTables run();

private:
    // Layouts
    void lineLayout();
    void bannerLayout();
    void Set_Report_Columns(bool supplierColumn);
    void Set_Charged_Summary_Columns();
    void Set_Paid_Summary_Columns();
    // The summary's columns, the three of the sources between the rate and the totals.
    void summaryColumns(const QString &first, const QString &second, const QString &third);
    void Clear_Column_Texts();
    QString criteria(const QString &word) const;
    void detail() { rep_.DoDetail(cols_, bold_); }
    // A section's bold criteria line, then its columns and their headings.
    void printHeading(const QString &word, bool pageNumber, bool supplierColumn);
    // A bold banner of the summary across the page.
    void printBanner(const QString &word);
    // Net, VAT and gross in their columns.
    void setAmounts(Money net, Money vat);
    // A total line (a sub-total with `sub`): the label under the nominal column, then the amounts.
    void printTotal(const QString &label, Money net, Money vat, bool sub = false);
    template <class Table> void printColumnTotal(const Table &net, const Table &vat, int column);

    // Costs
    void Print_Costs_Section(TransType type);
    void Print_Bill_Disbursements(const BillKey &bill);
    void Print_Payment_Breakdown(const PaidKey &paid, bool asPaid);
    void Print_Costs_Vat_Summary();
    QHash<BillKey, QVector<BilledLine>> readBilledLines() const;
    QHash<PaidKey, QVector<SettledPart>> readSettledParts(TransType type) const;

    // Bank and supplier sections
    struct Section
    {
        QString word;
        // One or two types: Print_Section builds its condition and its sort order for those two
        // cases.
        QVector<TransType> types;
        // Leaves out lines whose matter line is on the client side.
        bool officeOnly = false;
        // Moves the VAT amount into the net when the net is zero and the code falls in cell 1.
        bool netZeroRule = false;
        // Names the VAT control account after the nominal codes when the net zero rule has been
        // applied.
        bool addVatControl = false;
        // Shows the supplier in the fourth column instead of the nominal codes.
        bool supplier = false;
        // Adds to the charged tables; otherwise the amounts go to the paid ones.
        bool charged = false;
        // The source column within those tables: 0 or 1 when charged, 0 to 2 when paid.
        int column = 0;
    };
    void Print_Section(const Section &s);
    void Print_Bank_Receipts();
    void Print_Payment_Sections();
    void Print_Sub_Total(Money net, Money vat);
    void Print_Charged_Total(int column);
    void Print_Paid_Total(int column);
    void Print_Summary_Page();

    // The cell must come from vatCell, which keeps it within the tables. Column 0 holds the costs
    // and column 1 the bank receipts.
    void addCharged(int cell, int column, Money net, Money vat)
    {
        t_.chargedNet[cell][column] += net;
        t_.chargedVat[cell][column] += vat;
    }

    // The progress callbacks are optional, so these three wrappers test them before calling.
    void showProgress(int n)
    {
        if (p_.show)
            p_.show(n);
    }
    void step()
    {
        if (p_.step)
            p_.step();
    }
    void closeProgress()
    {
        if (p_.close)
            p_.close();
    }
    // Chooses in run() between issued costs with credit notes and cost payments.
    bool invoiceBasis() const { return c_.vatType == QLatin1String("I"); }

    RepPrint &rep_;
    Connection &conn_;
    const VatReturnCriteria &c_;
    const VatProgress &p_;
    QStringList cols_;
    QList<bool> bold_;
    VatTables t_;
    // Keyed by the matter reference in upper case and the bill number. The statements match
    // matters regardless of case, so the lookup has to upper-case the reference as well.
    QHash<BillKey, QVector<BilledLine>> billed_;
    // Keyed by the transaction number and sub number of the settling line, a cost payment or a
    // credit note depending on the basis.
    QHash<PaidKey, QVector<SettledPart>> settled_;
};

void VatRun::lineLayout()
{
    rep_.Setup_Columns({QString()}, {0, 100}, {JustifyLeft}, 1);
}

void VatRun::bannerLayout()
{
    rep_.Setup_Columns({QString()}, {0, 99}, {JustifyCentre}, 1);
}

// The order of these eight columns is relied on elsewhere: printTotal puts its label in cell 3,
// and setAmounts puts net, VAT and gross in cells 5 to 7.
void VatRun::Set_Report_Columns(bool supplierColumn)
{
    rep_.Setup_Columns(
        {c_.matterTerm + QStringLiteral(" Ref."), QStringLiteral("Trans Num."), QStringLiteral("TT"),
         supplierColumn ? QStringLiteral("Supplier") : QStringLiteral("Nominal"), QStringLiteral("VC"),
         QStringLiteral("Net"), QStringLiteral("Vat"), QStringLiteral("Gross")},
        // Wide enough for "Disbursements:" and for two letters of a type, which the
        // text areas of 12 and 4 hundredths would cut.
        {0, 13, 11, 6, 15, 4, 12, 12, 12},
        {JustifyLeft, JustifyRight, JustifyLeft, JustifyLeft, JustifyLeft, JustifyRight, JustifyRight,
         JustifyRight},
        8);
}

void VatRun::summaryColumns(const QString &first, const QString &second, const QString &third)
{
    rep_.Setup_Columns(
        {QStringLiteral("Rate"), QString(), first, second, third, QStringLiteral("Total Net"),
         QStringLiteral("Total Vat")},
        {0, 10, 8, 15, 15, 15, 15, 15},
        {JustifyLeft, JustifyRight, JustifyRight, JustifyRight, JustifyRight, JustifyRight, JustifyRight}, 7);
    rep_.DoColumnHeader();
}

// Charged VAT has two sources, so the third source column keeps its place without a heading. The
// totals then stay in cells 5 and 6, as on the paid side.
void VatRun::Set_Charged_Summary_Columns()
{
    const bool cash = c_.vatType == posting::CashVatType;
    summaryColumns(cash ? QStringLiteral("Cost Payments") : QStringLiteral("Costs Issued"),
                   QStringLiteral("Bank Receipts"), QString());
}

void VatRun::Set_Paid_Summary_Columns()
{
    summaryColumns(QStringLiteral("Bank Payments"), QStringLiteral("P. Cash Payments"),
                   QStringLiteral("Supplier Invoices"));
}

// The criteria line needs the single wide column and the lines after it need the eight, so the
// layout is changed between the two. Bold is switched off again before the section's own lines,
// which share the flags.
void VatRun::printHeading(const QString &word, bool pageNumber, bool supplierColumn)
{
    Clear_Column_Texts();
    cols_[0] = criteria(word);
    bold_[0] = true;
    lineLayout();
    if (pageNumber)
        rep_.DoPageNumber();
    detail();
    bold_[0] = false;
    Set_Report_Columns(supplierColumn);
    rep_.DoColumnHeader();
}

// Leaves the centred single column in force, so the caller has to set its own columns before
// printing the next row.
void VatRun::printBanner(const QString &word)
{
    bold_[0] = true;
    bannerLayout();
    Clear_Column_Texts();
    cols_[0] = banner(word);
    detail();
    rep_.Skip_Y(0.2F);
    bold_[0] = false;
}

// Fills three cells and leaves the others as they are, so callers can set the label cells before
// or after.
void VatRun::setAmounts(Money net, Money vat)
{
    cols_[5] = money(net);
    cols_[6] = money(vat);
    cols_[7] = money(net + vat);
}

void VatRun::printTotal(const QString &label, Money net, Money vat, bool sub)
{
    Clear_Column_Texts();
    cols_[3] = label;
    setAmounts(net, vat);
    if (sub)
        rep_.DoSubTotal(cols_);
    else
        rep_.DoTotal(cols_);
}

void VatRun::Clear_Column_Texts()
{
    for (QString &t : cols_)
        t.clear();
}

QString VatRun::criteria(const QString &word) const
{
    return QStringLiteral("From Period: ") + c_.fromText + QStringLiteral("     To: ") + c_.toText +
           QStringLiteral(".   ") + word;
}

VatTables VatRun::run()
{
    if (!c_.summaryOnly)
        printHeading(c_.vatType == posting::CashVatType ? QStringLiteral("COSTS PAID")
                                                        : QStringLiteral("COSTS ISSUED"),
                     false, false);
    // On the invoice basis VAT is charged when costs are issued and taken back by credit notes;
    // otherwise it follows the cost payments. Both ways fill column 0 of the charged tables, so
    // the total below serves either.
    if (invoiceBasis()) {
        Print_Costs_Section(TransType::CostsIssued);
        Print_Costs_Section(TransType::CreditNote);
    } else {
        Print_Costs_Section(TransType::CostPayment);
    }
    if (!c_.summaryOnly) {
        Print_Charged_Total(0);
        Print_Costs_Vat_Summary();
    }

    Print_Bank_Receipts();
    // Print_Section ends a paid section with its total but leaves a charged one open, so the total
    // of the receipts is printed here.
    if (!c_.summaryOnly)
        Print_Charged_Total(1);
    Print_Payment_Sections();
    Print_Summary_Page();
    return t_;
}

void VatRun::Print_Bank_Receipts()
{
    Print_Section({.word = QStringLiteral("BANK RECEIPTS"),
                   .types = {TransType::BankReceipt},
                   .officeOnly = true,
                   .netZeroRule = true,
                   .charged = true,
                   .column = 1});
}

// The three column numbers have to match the headings in Set_Paid_Summary_Columns and the cells
// filled by paidRow on the summary page. A change in one place needs the same change in the
// others.
void VatRun::Print_Payment_Sections()
{
    Print_Section({.word = QStringLiteral("BANK PAYMENTS"),
                   .types = {TransType::BankPayment},
                   .officeOnly = true,
                   .netZeroRule = true,
                   .addVatControl = true,
                   .column = 0});
    Print_Section(
        {.word = QStringLiteral("PETTY CASH PAYMENTS"), .types = {TransType::PettyCashPayment}, .column = 1});
    Print_Section({.word = QStringLiteral("SUPPLIER INVOICES & CREDIT NOTES"),
                   .types = {TransType::SupplierCredit, TransType::SupplierInvoice},
                   .supplier = true,
                   .column = 2});
}

// The costs

QHash<BillKey, QVector<BilledLine>> VatRun::readBilledLines() const
{
    // Every line of each bill of the range, whatever its period, that is neither a bill, a payment nor a
    // credit note, nor on the client side.
    const QString sql =
        QStringLiteral(
            "SELECT b.MatterRef, b.BillNumber, m.TransLink, m.SubLink, m.DebitCredit, t.Type, "
            "t.VatCode, t.Net, t.Vat, n.NomCode FROM "
            "(SELECT DISTINCT mb.MatterRef, mb.BillNumber FROM Transactions bt INNER JOIN MatterTrans mb "
            "ON mb.TransLink = bt.Number AND mb.SubLink = bt.SubNumber "
            "WHERE bt.Type = ? AND bt.Number >= ? AND bt.Number < ? AND bt.SubNumber = 1 "
            "AND mb.BillNumber >= 0) b "
            "INNER JOIN MatterTrans m ON m.MatterRef COLLATE NOCASE = b.MatterRef COLLATE NOCASE AND "
            "m.BillNumber = b.BillNumber "
            "INNER JOIN Transactions t ON t.Number = m.TransLink AND t.SubNumber = m.SubLink") +
        Get_Trans_Nominals(QStringLiteral("m.TransLink")) +
        QStringLiteral(" WHERE t.Type NOT IN (?, ?, ?) AND m.DebitCredit <> ? "
                       "ORDER BY b.MatterRef COLLATE NOCASE, b.BillNumber, m.TransLink, m.SubLink, "
                       "n.SubLink, n.NomCode COLLATE NOCASE");
    // The inner DISTINCT keeps one row for a bill named by several issued lines. Without it the
    // join would return the bill's other lines once for each of them, and their amounts would be
    // added more than once.
    QHash<BillKey, QVector<BilledLine>> lines;
    // The first four columns, matter, bill, transaction and sub number, identify a line. The
    // parameters follow the question marks: the bill type and range first, then the three types
    // left out, then the side left out.
    forEachLine(conn_, sql,
                {typeText(TransType::CostsIssued), c_.startTrans, c_.endTrans,
                 typeText(TransType::CostsIssued), typeText(TransType::CostPayment),
                 typeText(TransType::CreditNote), posting::codeText(posting::Side::ClientDebit)},
                4, [&lines](const QVector<QVariant> &r, const QString &nominals) {
                    BilledLine l;
                    l.number = r.at(2).toInt();
                    l.side = r.at(4).toString();
                    l.type = r.at(5).toString();
                    l.vatCode = r.at(6).toString();
                    l.net = cash(r.at(7));
                    l.vat = cash(r.at(8));
                    l.nominals = nominals;
                    // Lines are appended in the statement's order, so a bill prints its parts by
                    // transaction and sub number.
                    lines[{r.at(0).toString().toUpper(), r.at(1).toLongLong()}].push_back(l);
                });
    return lines;
}

QHash<PaidKey, QVector<SettledPart>> VatRun::readSettledParts(TransType type) const
{
    // The parts of bill lines that the lines of this type in the range settled.
    const QString settling =
        QStringLiteral("Transactions p INNER JOIN BillPayments bp ON bp.PaidTransNumber = p.Number AND "
                       "bp.PaidTransSub = p.SubNumber");
    // The range applies to the settling line and not to the bill. A bill issued in an earlier
    // period and paid in this one is therefore counted now. The end number itself is not included.
    const QString inRange = QStringLiteral(" WHERE p.Type = ? AND p.Number >= ? AND p.Number < ?");
    using namespace posting::FixedNominal;
    // The bill lines' nominal codes first, a transaction at a time.
    QHash<qint64, QString> nominals;
    // The codes are read apart from the parts because joining them would return a part once for
    // each nominal code, and its amounts would be added as many times.
    conn_.forEachRow(
        QStringLiteral("SELECT n.TransLink, n.NomCode FROM NominalTrans n WHERE n.TransLink IN "
                       "(SELECT bp.TransLink FROM ") +
            settling + inRange +
            QStringLiteral(") AND n.NomCode COLLATE NOCASE NOT IN (? COLLATE NOCASE, ? COLLATE NOCASE, ? "
                           "COLLATE NOCASE, ? COLLATE NOCASE) ORDER BY n.TransLink, n.SubLink, n.NomCode "
                           "COLLATE NOCASE"),
        {typeText(type), c_.startTrans, c_.endTrans, VatControl, OfficeControl, ClientControl, VatSuspense},
        [&nominals](const QVector<QVariant> &r) {
            QString &codes = nominals[r.at(0).toLongLong()];
            if (!codes.isEmpty())
                codes += QStringLiteral(" / ");
            codes += r.at(1).toString();
        });
    QHash<PaidKey, QVector<SettledPart>> parts;
    conn_.forEachRow(
        QStringLiteral("SELECT bp.PaidTransNumber, bp.PaidTransSub, bp.Net, bp.Vat, t.Number, t.Type, "
                       "t.VatCode FROM ") +
            settling +
            QStringLiteral(
                " INNER JOIN Transactions t ON bp.TransLink = t.Number AND bp.SubLink = t.SubNumber") +
            inRange +
            QStringLiteral(" ORDER BY bp.PaidTransNumber, bp.PaidTransSub, bp.TransLink, bp.SubLink, bp.Net, "
                           "bp.Vat"),
        {typeText(type), c_.startTrans, c_.endTrans}, [&parts, &nominals](const QVector<QVariant> &r) {
            SettledPart s;
            s.net = cash(r.at(2));
            s.vat = cash(r.at(3));
            s.number = r.at(4).toInt();
            s.type = r.at(5).toString();
            s.vatCode = r.at(6).toString();
            // Gives an empty text when the bill's transaction has no nominal code left to name.
            s.nominals = nominals.value(s.number);
            parts[{r.at(0).toLongLong(), r.at(1).toLongLong()}].push_back(s);
        });
    return parts;
}

void VatRun::Print_Costs_Section(TransType type)
{
    const QString from =
        QStringLiteral(" FROM Transactions t INNER JOIN MatterTrans mt ON t.Number = mt.TransLink AND "
                       "t.SubNumber = mt.SubLink");
    const QString where = QStringLiteral(" WHERE t.Type = ? AND t.Number >= ? AND t.Number < ?");
    const Params params{typeText(type), c_.startTrans, c_.endTrans};
    // The count sizes the progress display, and a count of zero spares the larger reads below.
    const int count = conn_.scalar(QStringLiteral("SELECT COUNT(*)") + from + where, params).toInt();
    if (count == 0)
        return;
    // The parts have to be in memory before the lines are streamed, since the callback looks them
    // up for the line it has just printed.
    if (type == TransType::CostsIssued)
        billed_ = readBilledLines();
    else
        settled_ = readSettledParts(type);
    showProgress(count);
    if (type == TransType::CreditNote && !c_.summaryOnly) {
        rep_.Skip_Y(0.25F);
        Clear_Column_Texts();
        bold_[0] = true;
        cols_[0] = QStringLiteral("Credit Notes:-");
        detail();
        bold_[0] = false;
        rep_.Skip_Y(0.2F);
    }
    // The nominal join can return several rows for a line; the two keys, number and sub number,
    // fold them back into one call.
    forEachLine(conn_,
                QStringLiteral("SELECT t.Number, t.SubNumber, t.Type, t.VatCode, t.Net, t.Vat, mt.MatterRef, "
                               "mt.BillNumber, n.NomCode") +
                    from + Get_Trans_Nominals(QStringLiteral("t.Number")) + where +
                    QStringLiteral(" ORDER BY ") + Vat_Code_Number +
                    QStringLiteral(", t.Number, t.SubNumber, n.SubLink, n.NomCode COLLATE NOCASE"),
                params, 2, [&](const QVector<QVariant> &r, const QString &nominals) {
                    // Comes before the lines are sifted because the count above includes those
                    // skipped below; otherwise the progress would stop short.
                    step();
                    const qint64 number = r.at(0).toLongLong();
                    const qint64 sub = r.at(1).toLongLong();
                    // On the invoice basis the first line stands for the whole bill or credit
                    // note. It is the same sub number by which readBilledLines picks its bills.
                    if (invoiceBasis() && sub != 1)
                        return;
                    const qint64 billNumber = r.at(7).toLongLong();
                    // Negative bill numbers are passed over here as they are in readBilledLines.
                    if (billNumber < 0)
                        return;
                    const QString vatCode = r.at(3).toString();
                    const Money net = cash(r.at(4));
                    const Money vat = cash(r.at(5));
                    cols_[0] = r.at(6).toString();
                    cols_[1] = QString::number(number);
                    cols_[2] = r.at(2).toString();
                    cols_[3] = nominals;
                    cols_[4] = vatCode;
                    // An issued line is added from its own amounts and code. A payment or credit
                    // note gets its codes from the bill lines it settles, so its amounts are added
                    // in Print_Payment_Breakdown; adding them here as well would count them twice.
                    if (type == TransType::CostsIssued) {
                        cols_[5] = money(net);
                        cols_[6] = money(vat);
                        addCharged(vatCell(vatCode), 0, net, vat);
                    } else {
                        cols_[4].clear();
                        cols_[5].clear();
                        cols_[6].clear();
                    }
                    // A credit note of 100.00 net and 20.00 VAT shows -120.00, in line with the
                    // reversed parts printed under it.
                    cols_[7] = money(type == TransType::CreditNote ? -(net + vat) : net + vat);
                    if (!c_.summaryOnly)
                        detail();
                    if (type == TransType::CostsIssued)
                        Print_Bill_Disbursements({r.at(6).toString().toUpper(), billNumber});
                    else
                        Print_Payment_Breakdown({number, sub}, type == TransType::CostPayment);
                    if (!c_.summaryOnly)
                        rep_.Skip_Y(0.2F);
                });
    closeProgress();
}

// Prints and adds the other lines of the bill just shown. A bill without such lines prints
// nothing. The label is cleared after the first line, so it heads the group once.
void VatRun::Print_Bill_Disbursements(const BillKey &bill)
{
    cols_[0] = QStringLiteral("Disbursements:");
    for (const BilledLine &l : billed_.value(bill)) {
        Money net = l.net;
        Money vat = l.vat;
        // A line on the office credit side takes away from the bill: 50.00 and 10.00 are printed
        // and added as -50.00 and -10.00.
        if (l.side == posting::codeText(posting::Side::OfficeCredit)) {
            net = -net;
            vat = -vat;
        }
        cols_[1] = QString::number(l.number);
        cols_[2] = l.type;
        cols_[3] = l.nominals;
        cols_[4] = l.vatCode;
        setAmounts(net, vat);
        addCharged(vatCell(l.vatCode), 0, net, vat);
        if (!c_.summaryOnly)
            detail();
        cols_[0].clear();
    }
}

// Spreads a payment or credit note over the VAT codes of the bill lines it settled. Payments add
// their parts, while a credit note's part of 100.00 and 20.00 is added as -100.00 and -20.00.
void VatRun::Print_Payment_Breakdown(const PaidKey &paid, bool asPaid)
{
    cols_[0] = QStringLiteral("Breakdown:");
    // The row above left its gross in this cell, and the parts show none.
    cols_[7].clear();
    for (const SettledPart &s : settled_.value(paid)) {
        const Money net = asPaid ? s.net : -s.net;
        const Money vat = asPaid ? s.vat : -s.vat;
        cols_[1] = QString::number(s.number);
        cols_[2] = s.type;
        cols_[3] = s.nominals;
        cols_[4] = s.vatCode;
        cols_[5] = money(net);
        cols_[6] = money(vat);
        if (!c_.summaryOnly)
            detail();
        addCharged(vatCell(s.vatCode), 0, net, vat);
        cols_[0].clear();
    }
}

// Sums up column 0, the costs, by VAT code once their sections have filled it. The total is that
// of the rows listed, which start at code 1, so amounts without a VAT code are not part of it.
void VatRun::Print_Costs_Vat_Summary()
{
    Clear_Column_Texts();
    bold_[0] = true;
    lineLayout();
    cols_[0] = c_.vatType == posting::CashVatType ? QStringLiteral("Costs Paid VAT Summary")
                                                  : QStringLiteral("Costs Issued VAT Summary");
    detail();
    Set_Report_Columns(false);
    bold_[0] = false;
    Clear_Column_Texts();
    Money netTotal, vatTotal;
    const auto row = [&](int cell) {
        const Money net = t_.chargedNet[cell][0];
        const Money vat = t_.chargedVat[cell][0];
        setAmounts(net, vat);
        detail();
        netTotal += net;
        vatTotal += vat;
    };
    for (int c = 1; c < VatCodeCells; ++c) {
        cols_[4] = QString::number(c);
        row(c);
    }
    // Nothing has been added for receipts or payments when run() gets here, so at this stage the
    // test answers for the costs alone.
    if (t_.hasOtherCodes()) {
        cols_[3] = kOtherCodes;
        cols_[4].clear();
        row(OtherVatCodes);
    }
    printTotal(QStringLiteral("Total:"), netTotal, vatTotal);
}

// The bank and supplier sections

void VatRun::Print_Sub_Total(Money net, Money vat)
{
    printTotal(QStringLiteral("Sub Total:"), net, vat, true);
}

// Prints a section of bank, petty cash or supplier lines with a sub-total per VAT code, adding the
// lines to the section's table column. The flags in Section choose which lines count, how the
// amounts are turned and which table takes them.
void VatRun::Print_Section(const Section &s)
{
    if (!c_.summaryOnly)
        printHeading(s.word, true, s.supplier);
    // The values must be appended in the order of the question marks: types, start, end, then the
    // VAT code bound. The count and the listing share both the condition and these values.
    Params params;
    QString types = QStringLiteral("t.Type = ?");
    for (TransType type : s.types)
        params.append(typeText(type));
    if (s.types.size() == 2)
        types = QStringLiteral("(t.Type = ? OR t.Type = ?)");
    params.append(c_.startTrans);
    params.append(c_.endTrans);
    // The code is compared with the text "0", so "1" and "A" pass while "0", an empty code and a
    // null one do not.
    params.append(QStringLiteral("0"));
    const QString where = QStringLiteral(" WHERE ") + types +
                          QStringLiteral(" AND t.Number >= ? AND t.Number < ? AND t.VatCode > ?");
    const int count =
        conn_.scalar(QStringLiteral("SELECT COUNT(*) FROM Transactions t") + where, params).toInt();
    if (count > 0) {
        showProgress(count);
        bool first = true;
        QString current;
        Money subNet, subVat;
        // Sorting by the code's number puts "2" before "10", which sorting by the text would not.
        // With two types, the lines are separated by type first.
        const QString order =
            s.types.size() == 2
                ? QStringLiteral(" ORDER BY t.Type, ") + Vat_Code_Number + QStringLiteral(", t.Number")
                : QStringLiteral(" ORDER BY ") + Vat_Code_Number + QStringLiteral(", t.Number");
        // The supplier section names no nominal codes: its last column stands empty.
        const QString sql =
            QStringLiteral("SELECT t.Number, t.SubNumber, t.Type, t.VatCode, t.Net, t.Vat, "
                           "") +
            Is_Office_Line + QStringLiteral(", ") + Get_Trans_Matter + QStringLiteral(", ") +
            (s.supplier ? Get_Trans_Supplier : QStringLiteral("NULL")) +
            (s.supplier ? QStringLiteral(", NULL") : QStringLiteral(", n.NomCode")) +
            QStringLiteral(" FROM Transactions t LEFT JOIN MatterTrans mt ON mt.TransLink = t.Number AND "
                           "mt.SubLink = t.SubNumber") +
            (s.supplier ? QString() : Get_Trans_Nominals(QStringLiteral("t.Number"))) + where + order +
            (s.supplier ? QStringLiteral(", t.SubNumber")
                        : QStringLiteral(", t.SubNumber, n.SubLink, n.NomCode COLLATE NOCASE"));
        forEachLine(conn_, sql, params, 2, [&](const QVector<QVariant> &r, const QString &nominals) {
            step();
            const QString vatCode = r.at(3).toString();
            if (first) {
                current = vatCode;
                first = false;
            }
            // The seventh column is Is_Office_Line. A line without a matter line has no side there
            // and counts as the office's.
            if (s.officeOnly && r.at(6).toInt() == 0)
                return;
            // The lines arrive grouped by code, so a new code closes the group before it. The sums
            // are reset even when nothing is printed.
            if (vatCode != current) {
                if (!c_.summaryOnly)
                    Print_Sub_Total(subNet, subVat);
                subNet = Money();
                subVat = Money();
                current = vatCode;
            }
            Money net = cash(r.at(4));
            Money vat = cash(r.at(5));
            const QString type = r.at(2).toString();
            // Supplier credits reduce what was paid: 200.00 and 40.00 become -200.00 and -40.00
            // before they reach the cells, the tables or the sub-total.
            if (type == typeText(TransType::SupplierCredit)) {
                net = -net;
                vat = -vat;
            }
            Clear_Column_Texts();
            cols_[0] = r.at(7).toString();
            cols_[1] = r.at(0).toString();
            cols_[2] = type;
            cols_[3] = s.supplier ? r.at(8).toString() : nominals;
            const int cell = vatCell(vatCode);
            // A line with net 0.00 and VAT 50.00 is turned into net 50.00 and VAT 0.00, so it
            // counts in the net column of the return and not in the VAT. This has to happen before
            // the cells are set and the tables added to, or the page and the summary would differ.
            if (s.netZeroRule && net.isZero() && cell == 1) {
                net = vat;
                vat = Money();
                // Get_Trans_Nominals leaves the VAT control account out of the codes, so it is
                // named here for payments whose amount stood in the VAT.
                if (s.addVatControl)
                    cols_[3] += QStringLiteral(" / ") + posting::FixedNominal::VatControl;
            }
            cols_[4] = vatCode;
            setAmounts(net, vat);
            if (s.charged) {
                addCharged(cell, s.column, net, vat);
            } else {
                t_.paidNet[cell][s.column] += net;
                t_.paidVat[cell][s.column] += vat;
            }
            subNet += net;
            subVat += vat;
            if (!c_.summaryOnly)
                detail();
        });
        // No further code arrives to close the last group. Its sub-total is left out when net and
        // VAT come to zero together.
        if (!c_.summaryOnly && !(subNet + subVat).isZero())
            Print_Sub_Total(subNet, subVat);
    }
    // Taken from the tables and printed even without lines, so an empty section ends with a total
    // of zero. Each paid column is filled by one section, which makes this the section's own
    // total.
    if (!s.charged && !c_.summaryOnly)
        Print_Paid_Total(s.column);
    if (count > 0)
        closeProgress();
}

// Starts at cell 0, unlike the summary, so that lines without a VAT code, which can occur among
// the costs, are part of the section's total.
template <class Table> void VatRun::printColumnTotal(const Table &netTable, const Table &vatTable, int column)
{
    Money net, vat;
    for (int c = 0; c <= OtherVatCodes; ++c) {
        net += netTable[c][column];
        vat += vatTable[c][column];
    }
    printTotal(QStringLiteral("Total:"), net, vat);
}

void VatRun::Print_Charged_Total(int column)
{
    printColumnTotal(t_.chargedNet, t_.chargedVat, column);
}

void VatRun::Print_Paid_Total(int column)
{
    printColumnTotal(t_.paidNet, t_.paidVat, column);
}

// The summary

void VatRun::Print_Summary_Page()
{
    // Reads the rates together, in the same form as Get_Vat_Rate_Text gives them one at a time. A
    // code without a rate keeps a bare ":" after its number.
    QHash<int, QString> rates;
    conn_.forEachRow(QStringLiteral("SELECT Code, Rate FROM VAT_Rates WHERE Code >= ? AND Code <= ?"),
                     {1, VatCodeCells - 1}, [&rates](const QVector<QVariant> &r) {
                         rates.insert(r.at(0).toInt(),
                                      QStringLiteral(":  ") +
                                          Format(100.0 * r.at(1).toDouble(), QStringLiteral("0.00")) +
                                          QStringLiteral("%"));
                     });
    // Asked once for both halves: other codes on either side give both halves a row for them, at
    // zero where there is nothing.
    const bool other = t_.hasOtherCodes();
    const auto rateCell = [&rates](int c) {
        return QString::number(c) + rates.value(c, QStringLiteral(":"));
    };

    Clear_Column_Texts();
    cols_[0] = criteria(QStringLiteral("SUMMARY"));
    bold_[0] = true;
    lineLayout();
    if (!c_.summaryOnly)
        rep_.DoPageNumber();
    detail();
    printBanner(QStringLiteral("I N P U T S"));

    Set_Charged_Summary_Columns();
    // The rows below do not touch this cell, so the label set once stands beside each of them.
    cols_[1] = QStringLiteral("Net:");
    Money costs, receipts, charged;
    // Shows the net by source but the VAT as one figure for the code. It also adds to the sums
    // used by the total line, so a cell that is not passed to it is missing from the total as
    // well.
    const auto chargedRow = [&](int c, const QString &label) {
        const auto &n = t_.chargedNet[c];
        const Money vat = t_.chargedVat[c][0] + t_.chargedVat[c][1];
        cols_[0] = label;
        cols_[2] = money(n[0]);
        cols_[3] = money(n[1]);
        cols_[4].clear();
        cols_[5] = money(n[0] + n[1]);
        cols_[6] = money(vat);
        detail();
        rep_.Skip_Y(0.2F);
        costs += n[0];
        receipts += n[1];
        charged += vat;
    };
    for (int c = 1; c < VatCodeCells; ++c)
        chargedRow(c, rateCell(c));
    if (other)
        chargedRow(OtherVatCodes, kOtherCodes);
    // Removes the last row's rate and the "Net:" label, which would otherwise show on the total
    // line.
    Clear_Column_Texts();
    cols_[2] = money(costs);
    cols_[3] = money(receipts);
    cols_[5] = money(costs + receipts);
    cols_[6] = money(charged);
    rep_.DoTotal(cols_);
    rep_.Skip_Y(0.35F);

    printBanner(QStringLiteral("O U T P U T S"));

    Set_Paid_Summary_Columns();
    Clear_Column_Texts();
    cols_[1] = QStringLiteral("Net:");
    Money bank, petty, suppliers, paid;
    // Works as chargedRow does, with three sources instead of two.
    const auto paidRow = [&](int c, const QString &label) {
        const auto &n = t_.paidNet[c];
        const auto &v = t_.paidVat[c];
        cols_[0] = label;
        cols_[2] = money(n[0]);
        cols_[3] = money(n[1]);
        cols_[4] = money(n[2]);
        cols_[5] = money(n[0] + n[1] + n[2]);
        cols_[6] = money(v[0] + v[1] + v[2]);
        detail();
        rep_.Skip_Y(0.2F);
        bank += n[0];
        petty += n[1];
        suppliers += n[2];
        paid += v[0] + v[1] + v[2];
    };
    for (int c = 1; c < VatCodeCells; ++c)
        paidRow(c, rateCell(c));
    if (other)
        paidRow(OtherVatCodes, kOtherCodes);
    Clear_Column_Texts();
    cols_[2] = money(bank);
    cols_[3] = money(petty);
    cols_[4] = money(suppliers);
    cols_[5] = money(bank + petty + suppliers);
    cols_[6] = money(paid);
    rep_.DoTotal(cols_);
    rep_.Skip_Y(0.25F);

    // The words end where the totals' net column ends, the amount under the VAT column; the words are
    // wider than one column and would be cut.
    Clear_Column_Texts();
    rep_.Setup_Columns({QString(), QString()}, {0, 78, 15}, {JustifyRight, JustifyRight}, 2);
    // Charged 500.00 and paid 320.00 leave 180.00 due. The other way round, -180.00 is shown as a
    // recovery of 180.00, since the words already carry the sign. A difference of zero falls under
    // recovery.
    const Money due = charged - paid;
    if (due > Money()) {
        cols_[0] = QStringLiteral("Net VAT due for period:");
        cols_[1] = money(due);
    } else {
        cols_[0] = QStringLiteral("Net VAT recovery for period:");
        cols_[1] = money(-due);
    }
    rep_.DoTotal(cols_);
}

} // namespace vatreturn

// Prints the whole return on the report and hands back the filled tables, so the caller can use
// the totals without reading the lines again.
VatTables Print_Vat_Return(RepPrint &rep, Connection &conn, const VatReturnCriteria &criteria,
                           const VatProgress &progress)
{
    return vatreturn::VatRun(rep, conn, criteria, progress).run();
}

} // namespace nominalreports
