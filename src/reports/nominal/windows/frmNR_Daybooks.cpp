/*
 * Prints the transaction lines of one chosen book, such as bank payments or supplier invoices,
 * with account, nominal code, net, VAT and gross, then the totals. The position in a fixed table
 * ties things together: Form_Load fills the combo box from it, and Build_Report uses the combo's
 * index to fetch the caption and type pattern back. Build_Report reduces the radio buttons to a
 * side number (0 none, 1 office, 2 client, 3 both), which decides how a line gets its nominal
 * code. One SQL statement brings each line with its look-ups, and a callback then drops lines,
 * works out amounts and prints. Placeholders are positional, so columns and their values must be
 * added in the same order.
 */
#include "reports/nominal/windows/frmNR_Daybooks.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/runtime/Format.h"
#include "posting/Codes.h"
#include "reportout/ReportColumns.h"
#include "reportout/windows/frmProgress.h"
#include "widgets/Controls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>

namespace nominalreports {

using platform::runtime::Currency;
using posting::TransType;

namespace {
namespace daybooks {

// One row of the book table: what the user sees and which transaction types the book takes in.
struct BookType
{
    const char *caption;
    // Bound to a LIKE, so it is either one exact type code or a pattern with a % that can take in
    // several types.
    QString pattern;
};

// Returns the table row for a combo index. An index outside 0 to 11 is clamped, so -1 gives Bank
// Payments and 12 gives Transfers. The row order must agree with the BankPayments, BankReceipts,
// CostPayments and Transfers constants that the window compares the index with; a new book also
// needs the upper bound here and the loop in Form_Load raised.
const BookType &book(int index)
{
    using posting::codeText;
    // Built once, on the first call, so the references handed out stay valid between calls.
    static const BookType books[] = {
        {"Bank Payments", codeText(TransType::BankPayment)},
        {"Bank Receipts", codeText(TransType::BankReceipt)},
        {"Petty Cash Payments", codeText(TransType::PettyCashPayment)},
        {"Petty Cash Receipts", codeText(TransType::PettyCashReceipt)},
        {"Costs Issued", codeText(TransType::CostsIssued)},
        {"Cost Payments", codeText(TransType::CostPayment)},
        {"Cost Credit Notes", codeText(TransType::CreditNote)},
        {"Supplier Invoices", codeText(TransType::SupplierInvoice)},
        {"Supplier Credit Notes", codeText(TransType::SupplierCredit)},
        {"Miscellaneous Charges", codeText(TransType::MiscCharge)},
        {"Journal Entries", posting::TransTypePattern::Journal},
        {"Transfers", posting::TransTypePattern::Transfer},
    };
    return books[std::clamp(index, 0, 11)];
}

// The bank range of a side: 1 office, 2 client, 3 both.
std::pair<QString, QString> bankRange(int side)
{
    if (side == 1)
        return {QStringLiteral("7650"), QStringLiteral("7699")};
    if (side == 2)
        return {QStringLiteral("7700"), QStringLiteral("7999")};
    // The two ranges meet at 7699 and 7700, so both sides together are one unbroken range. The SQL
    // compares codes as text: 76500 also sorts between 7650 and 7699.
    return {QStringLiteral("7650"), QStringLiteral("7999")};
}

// The Nom. column of a line on a bank side: its bank account; "N/A" for a line without a code of the
// range that stands on the side's matter ledger (or any such line when both sides are asked); empty for a
// line left out.
QString bankNominal(const QString &code, const QSet<QString> &banks, int side, const QString &matterSide)
{
    // The range alone is not enough: with 7660 in the range but not marked as a bank account in
    // Nominal, the result is empty and the caller leaves the line out.
    if (!code.isEmpty())
        return banks.contains(code) ? code : QString();
    if (side == 3)
        return QStringLiteral("N/A");
    // With one side asked, a line without a bank code is kept only if its matter entry lies on
    // that side. A matter side that cannot be read as one gives no value here, and the line is
    // left out.
    const std::optional<posting::Side> s = posting::sideOf(matterSide);
    if (s && ((side == 1 && posting::isOfficeSide(*s)) || (side == 2 && posting::isClientSide(*s))))
        return QStringLiteral("N/A");
    return {};
}

// Fills an empty cell with N/A; Build_Report later tests for that text, so the two must stay the
// same.
QString orNa(const QString &code)
{
    return code.isEmpty() ? QStringLiteral("N/A") : code;
}

} // namespace daybooks
} // namespace

// Creates the extra controls of this window on the base window's grid, in row 6. The radio buttons
// have Frame1 as their parent, so it must exist before they are made.
frmNR_Daybooks::frmNR_Daybooks()
    : TransSelectionWindow(false, QStringLiteral("Select by Trans. Number")),
      cboTransType(widgets::named<QComboBox>(this, "cboTransType")),
      Frame1(widgets::named<QGroupBox>(this, "Frame1")),
      optAccount{widgets::named<QRadioButton>(Frame1, "optAccount_0", QStringLiteral("Office")),
                 widgets::named<QRadioButton>(Frame1, "optAccount_1", QStringLiteral("Client")),
                 widgets::named<QRadioButton>(Frame1, "optAccount_2", QStringLiteral("Both"))}
{
    setWindowTitle(QStringLiteral("Daybooks"));
    cboTransType->setToolTip(QStringLiteral("Select transaction type"));
    auto *box = new QVBoxLayout(Frame1);
    for (QRadioButton *o : optAccount)
        box->addWidget(o);
    grid->addWidget(widgets::named<QLabel>(this, "Label2", QStringLiteral("Transaction Type")), 6, 0);
    grid->addWidget(cboTransType, 6, 1, 1, 2);
    grid->addWidget(Frame1, 6, 3, 1, 3);
    // The combo is still empty here; adding the first item in Form_Load already fires this
    // handler.
    on(cboTransType, &QComboBox::currentIndexChanged, [this] { cboTransType_Click(); });
    finish();
}

// Fills the book list after the base window has loaded, and gives up if that load fails. The
// starting choice is bank payments on both sides.
bool frmNR_Daybooks::Form_Load()
{
    if (!TransSelectionWindow::Form_Load())
        return false;
    for (int i = 0; i < 12; ++i)
        cboTransType->addItem(QString::fromLatin1(daybooks::book(i).caption));
    cboTransType->setCurrentIndex(BankPayments);
    // Called directly because Qt sends no index change when the index set is already the current
    // one.
    cboTransType_Click();
    optAccount[2]->setChecked(true);
    return true;
}

// Only the bank payment and bank receipt books can be split by side. The buttons are disabled but
// keep their checked state, which is why Build_Report tests isEnabled as well as isChecked.
void frmNR_Daybooks::cboTransType_Click()
{
    const int chosen = cboTransType->currentIndex();
    for (QRadioButton *o : optAccount)
        o->setEnabled(chosen == BankPayments || chosen == BankReceipts);
}

// Runs the report for the current choices and returns the page count. It prints the headings,
// builds the SQL column by column, prints the lines in a callback and ends with the totals, which
// are printed even when no line was found.
int frmNR_Daybooks::Build_Report()
{
    using posting::codeText;
    // A combo box with nothing selected gives -1; that is treated as the first book.
    const int chosen = std::max(0, cboTransType->currentIndex());
    const daybooks::BookType &type = daybooks::book(chosen);
    // Cost payments and transfers show bank accounts of both sides without asking the user. The
    // other books outside bank payments and receipts stay at 0 and show the line's lowest nominal
    // code instead.
    int side = (chosen == CostPayments || chosen == Transfers) ? 3 : 0;
    QString suffix;
    if (optAccount[0]->isEnabled() && optAccount[0]->isChecked()) {
        side = 1;
        suffix = QStringLiteral(" Office Account");
    } else if (optAccount[1]->isEnabled() && optAccount[1]->isChecked()) {
        side = 2;
        suffix = QStringLiteral(" Client Account");
    } else if (optAccount[2]->isEnabled() && optAccount[2]->isChecked()) {
        side = 3;
    }
    const TransSelection s = selection();

    reportout::RepPrint rep;
    const QString caption = windowTitle();
    // The window title carries the book and side only while openReport runs, for example "Daybooks
    // (Bank Payments Client Account)". It is put back straight after, or the next run would add to
    // it again.
    setWindowTitle(caption + QStringLiteral(" (") + QString::fromLatin1(type.caption) + suffix +
                   QStringLiteral(")"));
    openReport(rep);
    setWindowTitle(caption);
    reportout::printBoldLine(rep, s.criteria);
    // The type column holds any two-letter type ("CP" would be cut in 4).
    reportout::ReportColumns c{0, 8, 9, 10, 6, 10, 20, 5, 10, 10, 11};
    c.headings({QString(), QString(), QStringLiteral("Account"), QStringLiteral("Nom."),
                QStringLiteral("Reference"), QStringLiteral("Details"), QStringLiteral("TT"),
                QStringLiteral("Net"), QStringLiteral("Vat"), QStringLiteral("Gross")});
    c.right({4});
    c.amounts({7, 8, 9})
        .whole({2}, reportout::WidestMatter)
        .whole({3}, WidestCode)
        .whole({4}, WidestReference)
        .keeping(5, QStringLiteral("Retention Tax: ") + WidestSide);
    leadingColumns(c);
    c.setUp(rep);
    rep.DoColumnHeader();

    // Codes marked as bank accounts, read once so that bankNominal can test each line without
    // another query.
    QSet<QString> banks;
    for (platform::db::Recordset rs = common::DataConnection.query(
             QStringLiteral("SELECT Code FROM Nominal WHERE BankAccount = ?"), {1});
         !rs.eof(); rs.moveNext())
        banks.insert(rs.text(QStringLiteral("Code")));

    // Every look-up of a line joined into the one statement; a nominal line's "first" code is its lowest.
    // A look-up the book's lines never use is not sent: the server plans (and prices) each one a row
    // whether or not a row's CASE reaches it.
    const QString line = QStringLiteral("x.TransLink = t.Number AND x.SubLink = t.SubNumber");
    const QString vatControl = QStringLiteral("8200");
    // Side 0 borrows the full range only to have a value: NomBank is then sent as NULL and the
    // range is not bound.
    const auto [bankFrom, bankTo] = daybooks::bankRange(side == 0 ? 3 : side);
    const QString cp = codeText(TransType::CostPayment);
    const QString td = codeText(TransType::TransferDebit);
    const QString br = codeText(TransType::BankReceipt);
    const QString si = codeText(TransType::SupplierInvoice);
    const QString sc = codeText(TransType::SupplierCredit);
    // Tells whether the book can contain one of the given types. A pattern with a % counts as
    // containing them all, so its look-ups are sent and the CASE on each row's type decides.
    const auto holds = [&type](std::initializer_list<TransType> kinds) {
        if (type.pattern.contains(u'%'))
            return true;
        for (const TransType k : kinds)
            if (codeText(k) == type.pattern)
                return true;
        return false;
    };
    QString sql =
        QStringLiteral("SELECT t.Date, t.Number, t.SubNumber, t.Reference, t.Details, t.Type, t.Net, t.Vat, "
                       "am.TransLink AS HasMatter, am.MatterRef AS Matter, am.DebitCredit AS MatterSide, "
                       "ac.TransLink AS HasSupplier, ac.CreditorRef AS Supplier");
    platform::db::Params params;
    // Adds one output column and its values together. An unused column still appears, as NULL
    // under its name, so the list of columns read later fits every book. Its values must not be
    // added then, or all later placeholders would shift.
    const auto column = [&sql, &params](bool used, const QString &expression, const QString &name,
                                        const platform::db::Params &values) {
        sql += QStringLiteral(", ") + (used ? expression : QStringLiteral("NULL")) + QStringLiteral(" AS ") +
               name;
        if (used)
            for (int i = 0; i < values.size(); ++i)
                params.append(platform::db::Param(values.at(i)));
    };
    // The lowest code as it is written, in the case-blind order of both engines.
    const auto firstOf = [&line](const QString &also) {
        return QStringLiteral("(SELECT x.NomCode FROM NominalTrans x WHERE ") + line + also +
               QStringLiteral(" ORDER BY x.NomCode COLLATE NOCASE LIMIT 1)");
    };
    const bool supplierBook = holds({TransType::SupplierInvoice, TransType::SupplierCredit});
    column(side == 0, firstOf({}), QStringLiteral("NomAny"), {});
    // A supplier line shows its lowest code other than 9000 and 8200: with 4000, 8200 and 9000 on
    // the line, the result is 4000.
    column(side == 0 && supplierBook,
           firstOf(QStringLiteral(" AND x.NomCode COLLATE NOCASE <> ? COLLATE NOCASE AND x.NomCode COLLATE "
                                  "NOCASE <> ? COLLATE NOCASE")),
           QStringLiteral("NomSupplier"), {QStringLiteral("9000"), vatControl});
    column(side != 0,
           firstOf(QStringLiteral(" AND x.NomCode COLLATE NOCASE >= ? COLLATE NOCASE AND x.NomCode COLLATE "
                                  "NOCASE <= ? COLLATE NOCASE")),
           QStringLiteral("NomBank"), {bankFrom, bankTo});
    // The account of a line is its other codes' only where it has no matter (a supplier's book: no
    // matter it prints) and no supplier.
    const QString noAccount =
        QStringLiteral("CASE WHEN ac.TransLink IS NULL AND (COALESCE(am.MatterRef, '') = '' OR t.Type IN "
                       "(?, ?)) THEN ");
    column(true,
           noAccount + firstOf(QStringLiteral(" AND x.NomCode COLLATE NOCASE <> ? COLLATE NOCASE")) +
               QStringLiteral(" END"),
           QStringLiteral("Other1"), {si, sc, vatControl});
    // The second lowest distinct code, leaving out 8200. A line with 4000, 7650 and 8200 gives
    // 4000 as Other1 and 7650 as Other2; the callback needs the second when the first is already
    // in the Nom. column.
    column(true,
           noAccount +
               firstOf(QStringLiteral(" AND x.NomCode COLLATE NOCASE <> ? COLLATE NOCASE AND x.NomCode "
                                      "COLLATE NOCASE > (SELECT MIN(y.NomCode COLLATE NOCASE) FROM "
                                      "NominalTrans y WHERE y.TransLink = t.Number AND y.SubLink = "
                                      "t.SubNumber AND y.NomCode COLLATE NOCASE <> ? COLLATE NOCASE)")) +
               QStringLiteral(" END"),
           QStringLiteral("Other2"), {si, sc, vatControl, vatControl});
    // Costs print one row per transaction, from the line numbered 1, so the VAT of the lines after
    // it is summed here.
    column(holds({TransType::CostsIssued, TransType::CostPayment, TransType::CreditNote}),
           QStringLiteral("CASE WHEN t.Type IN (?, ?, ?) THEN (SELECT SUM(v.Vat) FROM Transactions v WHERE "
                          "v.Number = t.Number AND v.SubNumber > 1) END"),
           QStringLiteral("LaterVat"),
           {codeText(TransType::CostsIssued), cp, codeText(TransType::CreditNote)});
    // The matter on the transaction's lowest numbered matter entry, which may belong to another
    // line than the one printed.
    column(supplierBook,
           QStringLiteral("CASE WHEN t.Type IN (?, ?) THEN (SELECT m.MatterRef FROM MatterTrans m WHERE "
                          "m.TransLink = t.Number AND m.SubLink = (SELECT MIN(f.SubLink) FROM MatterTrans f "
                          "WHERE f.TransLink = t.Number)) END"),
           QStringLiteral("TransMatter"), {si, sc});
    // A cost payment's client transfer and retention tax.
    const bool costPayments = holds({TransType::CostPayment});
    // Finds the lowest numbered transfer debit line of the same transaction. Each use brings one
    // placeholder, bound to td after the cp of the surrounding CASE.
    const QString tdLine =
        QStringLiteral("(SELECT MIN(d.SubNumber) FROM Transactions d WHERE d.Number = t.Number "
                       "AND d.Type = ?)");
    column(costPayments, QStringLiteral("CASE WHEN t.Type = ? THEN ") + tdLine + QStringLiteral(" END"),
           QStringLiteral("TdSub"), {cp, td});
    column(
        costPayments,
        QStringLiteral("CASE WHEN t.Type = ? THEN (SELECT x.NomCode FROM NominalTrans x WHERE x.TransLink = "
                       "t.Number AND x.SubLink = ") +
            tdLine +
            QStringLiteral(" AND x.NomCode COLLATE NOCASE >= ? COLLATE NOCASE AND x.NomCode COLLATE NOCASE "
                           "<= ? COLLATE NOCASE ORDER BY x.NomCode COLLATE NOCASE LIMIT 1) END"),
        QStringLiteral("TdNom"), {cp, td, QStringLiteral("7700"), QStringLiteral("7999")});
    column(
        costPayments,
        QStringLiteral("CASE WHEN t.Type = ? THEN (SELECT m.DebitCredit FROM MatterTrans m WHERE m.TransLink "
                       "= t.Number AND m.SubLink = ") +
            tdLine + QStringLiteral(") END"),
        QStringLiteral("TdMatterSide"), {cp, td});
    // The net of the first bank receipt line within the payment. The count in the next column, not
    // this amount, decides whether the retention row is printed.
    column(costPayments,
           QStringLiteral("CASE WHEN t.Type = ? THEN (SELECT r.Net FROM Transactions r WHERE r.Number = "
                          "t.Number AND r.SubNumber = (SELECT MIN(b.SubNumber) FROM Transactions b WHERE "
                          "b.Number = t.Number AND b.Type = ?)) END"),
           QStringLiteral("Retention"), {cp, br});
    column(costPayments,
           QStringLiteral("CASE WHEN t.Type = ? THEN (SELECT COUNT(*) FROM Transactions b WHERE b.Number = "
                          "t.Number AND b.Type = ?) END"),
           QStringLiteral("Retentions"), {cp, br});
    // The left joins keep lines that have no matter or supplier entry; their joined columns come
    // back as NULL.
    sql +=
        QStringLiteral(" FROM Transactions t"
                       " LEFT JOIN MatterTrans am ON am.TransLink = t.Number AND am.SubLink = t.SubNumber"
                       " LEFT JOIN CreditorTrans ac ON ac.TransLink = t.Number AND ac.SubLink = t.SubNumber"
                       " WHERE ") +
        s.where + QStringLiteral(" AND t.Type LIKE ? ORDER BY ") + s.order;
    // These follow the column values because the WHERE clause follows the SELECT list, and the
    // type pattern comes last, like its placeholder.
    for (int i = 0; i < s.params.size(); ++i)
        params.append(platform::db::Param(s.params.at(i)));
    params.append(type.pattern);

    // Uses the same conditions as the main query, so the progress total also counts lines the
    // callback leaves out.
    platform::db::Params countParams = s.params;
    countParams.append(type.pattern);
    const qint64 count = common::DataConnection
                             .query(QStringLiteral("SELECT COUNT(*) AS n FROM Transactions t WHERE ") +
                                        s.where + QStringLiteral(" AND t.Type LIKE ?"),
                                    countParams)
                             .integer(QStringLiteral("n"));
    Currency totalNet, totalVat;
    if (count > 0) {
        reportout::Show_Progress(QStringLiteral("Creating Report"), static_cast<qint32>(count));
        qint64 previous = 0;
        const QStringList columns = {"Date",       "Number",      "SubNumber",    "Reference", "Details",
                                     "Type",       "Net",         "Vat",          "HasMatter", "Matter",
                                     "MatterSide", "HasSupplier", "Supplier",     "NomAny",    "NomSupplier",
                                     "NomBank",    "Other1",      "Other2",       "LaterVat",  "TransMatter",
                                     "TdSub",      "TdNom",       "TdMatterSide", "Retention", "Retentions"};
        // Handles one transaction line; a plain return leaves it out of both the print and the
        // totals.
        forEachLine(sql, params, columns, [&](const Line &rs) {
            // Stepped before the tests that leave lines out, so the bar still reaches the full
            // count.
            reportout::Step_Progress();
            const QString typeText = rs.text(QStringLiteral("Type"));
            // A type not known here gives no value, which equals none of the kinds below; the line
            // then prints its own net and VAT.
            const std::optional<TransType> kind = posting::transTypeOf(typeText);
            const int sub = static_cast<int>(rs.integer(QStringLiteral("SubNumber")));
            const bool costs = kind == TransType::CostsIssued || kind == TransType::CreditNote ||
                               kind == TransType::CostPayment;
            if (costs && sub != 1)
                return;
            const bool supplier = kind == TransType::SupplierInvoice || kind == TransType::SupplierCredit;
            QString nom;
            if (side == 0)
                nom = daybooks::orNa(
                    rs.text(supplier ? QStringLiteral("NomSupplier") : QStringLiteral("NomAny")));
            else
                nom = daybooks::bankNominal(rs.text(QStringLiteral("NomBank")), banks, side,
                                            rs.text(QStringLiteral("MatterSide")));
            // Only a bank side can give an empty code, since orNa fills it for side 0.
            if (nom.isEmpty())
                return;
            c.clear();
            const qint64 number = rs.integer(QStringLiteral("Number"));
            // Number and date appear only on the first printed row of a transaction, and swap
            // columns when the report is by date.
            if (number != previous) {
                c.texts[s.byDate ? 1 : 0] = QString::number(number);
                c.texts[s.byDate ? 0 : 1] =
                    platform::runtime::Format(rs.date(QStringLiteral("Date")), QStringLiteral("dd/mm/yyyy"));
            }
            previous = number;
            QString account;
            // A supplier line skips its own matter so that the supplier becomes the account; a
            // matter is shown in the details instead.
            if (!supplier)
                account = rs.text(QStringLiteral("Matter"));
            if (account.isEmpty()) {
                if (!rs.isNull(QStringLiteral("HasSupplier"))) {
                    account = rs.text(QStringLiteral("Supplier"));
                } else {
                    const QString first = rs.text(QStringLiteral("Other1"));
                    // The account should be the other half of the posting. With 7650 in the Nom.
                    // column and codes 7650 and 9000 on the line, Other1 is 7650 itself, so
                    // Other2, 9000, is taken.
                    account = first != nom ? first : rs.text(QStringLiteral("Other2"));
                }
            }
            account = daybooks::orNa(account);
            c.texts[3] = nom;
            c.texts[4] = rs.text(QStringLiteral("Reference"));
            QString details = rs.text(QStringLiteral("Details"));
            // The matter goes in front without a space: matter A1 and details "Survey" print as
            // "(A1)Survey".
            if (supplier && !rs.text(QStringLiteral("TransMatter")).isEmpty())
                details = QStringLiteral("(") + rs.text(QStringLiteral("TransMatter")) + QStringLiteral(")") +
                          details;
            c.texts[5] = details;
            c.texts[6] = typeText;
            Currency net = rs.currency(QStringLiteral("Net"));
            Currency vat = rs.currency(QStringLiteral("Vat"));
            // A bank line holding only its bank code and 8200 finds no other account, because 8200
            // is left out of the look-ups. With a net of zero it is shown against 8200. The test
            // relies on orNa having run.
            if ((kind == TransType::BankPayment || kind == TransType::BankReceipt) &&
                account == QLatin1String("N/A") && net == Currency())
                account = vatControl;
            c.texts[2] = account;
            if (kind == TransType::CostPayment || kind == TransType::CreditNote) {
                vat = rs.currency(QStringLiteral("LaterVat"));
                // Must follow the VAT look-up above, as it takes off the summed VAT and not the
                // line's own.
                net = net - vat;
            } else if (kind == TransType::CostsIssued) {
                // For costs issued the net is kept as it stands: 100.00 with later VAT of 20.00
                // gives a gross of 120.00.
                vat = rs.currency(QStringLiteral("LaterVat"));
            }
            c.texts[7] = money(net);
            c.texts[8] = money(vat);
            c.texts[9] = money(net + vat);
            // Zeroing net and vat, besides clearing the texts, keeps the second side out of the
            // totals too. With only one side asked, the line keeps its amounts.
            if (kind == TransType::BankPayment && side == 3 && sub > 0) {
                // Both sides of one payment: the amounts once, on the line numbered 0.
                net = vat = Currency();
                c.texts[7].clear();
                c.texts[8].clear();
                c.texts[9].clear();
            }
            totalNet = totalNet + net;
            totalVat = totalVat + vat;
            c.print(rep);
            if (kind == TransType::CostPayment) {
                // The client transfer and the retention tax of the payment, not in the totals.
                if (!rs.isNull(QStringLiteral("TdSub"))) {
                    c.clear();
                    // Always judged as client side, whatever the main row shows. An empty result
                    // leaves the cell blank but the row is still printed.
                    c.texts[3] = daybooks::bankNominal(rs.text(QStringLiteral("TdNom")), banks, 2,
                                                       rs.text(QStringLiteral("TdMatterSide")));
                    c.texts[6] = td;
                    c.print(rep);
                }
                if (rs.integer(QStringLiteral("Retentions")) > 0) {
                    c.clear();
                    c.texts[5] =
                        QStringLiteral("Retention Tax: ") + money(rs.currency(QStringLiteral("Retention")));
                    c.print(rep);
                }
            }
        });
        reportout::Close_Progress();
    }
    // Seven empty texts place the three totals under columns 7 to 9. The gross is the sum of the
    // two running totals, so it agrees with the rows printed.
    rep.DoTotal({QString(), QString(), QString(), QString(), QString(), QString(), QString(), money(totalNet),
                 money(totalVat), money(totalNet + totalVat)});
    rep.EndPrint();
    return rep.MaxPage;
}

} // namespace nominalreports
