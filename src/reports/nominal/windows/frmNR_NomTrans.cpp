/*
 * Lists the nominal accounts of a range with their balances and, if asked, the ledger of each
 * under its heading. Build_Report reads the accounts first, then prints them one by one, handing
 * over to Print_Account_Transactions, which works from an optional opening date, lists the lines
 * after it and rules the account off. The two print with different column layouts on the same
 * report, so the layout has to be put back in force whenever control returns. The tick boxes
 * depend on one another, and chkIncTrans_Click keeps them consistent.
 */
#include "reports/nominal/windows/frmNR_NomTrans.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/runtime/Format.h"
#include "platform/ui/MessageBox.h"
#include "posting/Codes.h"
#include "reportout/ReportBounds.h"
#include "reportout/ReportColumns.h"
#include "reportout/windows/frmProgress.h"
#include "reports/nominal/NominalReportRun.h"
#include "widgets/Controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QToolButton>

namespace nominalreports {

namespace ui = platform::ui;
using platform::runtime::Currency;

namespace {
namespace nomtrans {

// The columns of an account's lines, and where its details, Debit, Credit and Balance are.
struct Layout
{
    reportout::ReportColumns columns;
    // The reference stands one column before the details, the type one after and the VAT code two
    // after. The printing code counts from here, so a new layout must keep these four together.
    int details = 3;
    int debit = 6;
    int credit = 7;
    int balance = 8;
    // Stays at -1 when the layout has no such column, which tells the printing code to leave the
    // cell out.
    int matter = -1;
};

// Picks one of four sets of widths, all adding up to 99. The room for the running balance and the
// matter reference comes mostly out of the details, which shrink from 39 to 18 when both are
// shown.
Layout transactionLayout(const QString &code, bool withMatter, bool running)
{
    Layout l;
    if (!withMatter) {
        // The type column holds any two-letter type ("MM" would be cut in 4).
        l.columns = running ? reportout::ReportColumns{0, 10, 8, 10, 28, 5, 4, 11, 11, 12}
                            : reportout::ReportColumns{0, 10, 9, 10, 39, 5, 4, 11, 11};
        // The heading for the balance is passed in either case, although the layout without a
        // running balance has just the first eight columns.
        l.columns.headings({QStringLiteral("Date"), QStringLiteral("Number"), QStringLiteral("Reference"),
                            QStringLiteral("Transaction Details for: ") + code, QStringLiteral("TT"),
                            QStringLiteral("VC"), QStringLiteral("Debit"), QStringLiteral("Credit"),
                            QStringLiteral("Balance")});
        l.columns.right({1, 2, 5, 6, 7});
        l.columns.whole({6, 7}, WidestSide)
            .whole({0}, reportout::WidestDate)
            .whole({1}, WidestNumber)
            .whole({2}, WidestReference);
        if (running)
            l.columns.amounts({8});
        return l;
    }
    l.columns = running ? reportout::ReportColumns{0, 10, 8, 10, 10, 18, 5, 4, 11, 11, 12}
                        : reportout::ReportColumns{0, 10, 9, 10, 10, 29, 5, 4, 11, 11};
    l.columns.headings(
        {QStringLiteral("Date"), QStringLiteral("Number"), common::MatterTerm + QStringLiteral(" Ref."),
         QStringLiteral("Reference"), QStringLiteral("Trans. Details for: ") + code, QStringLiteral("TT"),
         QStringLiteral("VC"), QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("Balance")});
    l.columns.right({1, 3, 6, 7, 8});
    l.columns.whole({7, 8}, WidestSide)
        .whole({0}, reportout::WidestDate)
        .whole({1}, WidestNumber)
        .whole({2}, reportout::WidestMatter)
        .whole({3}, WidestReference);
    if (running)
        l.columns.amounts({9});
    // The extra column at 2 pushes the others one to the right, so the default positions no longer
    // hold.
    l.matter = 2;
    l.details = 4;
    l.debit = 7;
    l.credit = 8;
    l.balance = 9;
    return l;
}

// Sets a cell that the layout in use may not print.
void put(reportout::ReportColumns &c, int column, const QString &text)
{
    // Without a running balance the columns run from 0 to 7 while balance is 8, or from 0 to 8
    // while it is 9. The text is then dropped instead of being written past the end.
    if (column >= 0 && column < c.count())
        c.texts[column] = text;
}

} // namespace nomtrans
} // namespace

frmNR_NomTrans::frmNR_NomTrans() : NominalReportWindow(ReportRight::AnyReports)
{
    setWindowTitle(QStringLiteral("Nominal Balances"));
    nominalPair(0, QStringLiteral("From Nominal"), QStringLiteral("Select nominal account"),
                reportout::BoxKind::Nominal);
    criteria.fillEmptyTo(txtNomAccount[0]);
    QAbstractButton *dateButton = nullptr;
    txtDate = boxRow(1, 0, "Label1_3", QStringLiteral("Opening balance date"), "txtDate", "cmdDate",
                     QStringLiteral("Select date"), nullptr, &dateButton);
    // The cast is unchecked and relies on boxRow creating a QToolButton for this row.
    cmdDate = static_cast<QToolButton *>(dateButton);
    criteria.box(txtDate, cmdDate, reportout::BoxKind::Date);
    chkIncTrans = checkRow(2, "chkIncTrans", QStringLiteral("Include transactions"));
    chkIncMatter = checkRow(3, "chkIncMatter", QStringLiteral("Include Matter Ref."));
    chkRunningBal = checkRow(4, "chkRunningBal", QStringLiteral("Show running balance"));
    chkZeroBal = checkRow(5, "chkZeroBal", QStringLiteral("Include zero balances"));
    on(chkIncTrans, &QCheckBox::toggled, [this] { chkIncTrans_Click(); });
    // A matter reference can be shown only on transaction lines, so ticking this box ticks the
    // other. The reverse, unticking both, is done in chkIncTrans_Click.
    on(chkIncMatter, &QCheckBox::toggled, [this](bool ticked) {
        if (ticked)
            chkIncTrans->setChecked(true);
    });
    finish();
}

bool frmNR_NomTrans::Form_Load()
{
    if (!NominalReportWindow::Form_Load())
        return false;
    // Replaces the constructor's fixed wording with the term held in MatterTerm.
    chkIncMatter->setText(QStringLiteral("Include ") + common::MatterTerm + QStringLiteral(" Ref."));
    chkZeroBal->setChecked(true);
    chkIncTrans->setChecked(true);
    // Called directly because setChecked raises no signal if the box was ticked already, and the
    // dependent controls must be set in either case.
    chkIncTrans_Click();
    return true;
}

// Narrows the range to a single account. Zero balances are ticked as well, or an account that
// stands at nil would be left out of its own report.
void frmNR_NomTrans::showAccount(const QString &code)
{
    txtNomAccount[0]->setText(code);
    txtNomAccount[1]->setText(code);
    chkIncTrans->setChecked(true);
    chkZeroBal->setChecked(true);
}

void frmNR_NomTrans::chkIncTrans_Click()
{
    const bool ticked = chkIncTrans->isChecked();
    // The options that apply to transactions are cleared as well as disabled, because the build
    // reads their values without asking whether they are enabled. A date left behind would still
    // be printed in the heading line.
    if (!ticked) {
        chkIncMatter->setChecked(false);
        chkRunningBal->setChecked(false);
        txtDate->clear();
    }
    // The casts give the list a single element type, without which the compiler cannot deduce it
    // from a mixture of box and button pointers.
    for (QWidget *w : {static_cast<QWidget *>(chkIncMatter), static_cast<QWidget *>(chkRunningBal),
                       static_cast<QWidget *>(txtDate), static_cast<QWidget *>(cmdDate)})
        w->setEnabled(ticked);
    if (QWidget *label = findChild<QWidget *>(QStringLiteral("Label1_3")))
        label->setEnabled(ticked);
}

// Informs without refusing: the result is true with or without a date.
bool frmNR_NomTrans::okChecks()
{
    if (reportout::boxDate(txtDate->text()).isValid())
        ui::MsgBox(QStringLiteral("Only data from the current financial year will be included."),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbInformation);
    return true;
}

int frmNR_NomTrans::Build_Report()
{
    const bool withTrans = chkIncTrans->isChecked();
    reportout::RepPrint rep;
    openReport(rep);
    QString line = QStringLiteral("From Code: ") + txtNomAccount[0]->text() +
                   QStringLiteral("     To Code: ") + txtNomAccount[1]->text();
    if (reportout::boxDate(txtDate->text()).isValid())
        line += QStringLiteral("   Open Balance date: ") + txtDate->text();
    reportout::printBoldLine(rep, line);
    reportout::ReportColumns account{0, 6, 67, 13, 13};
    account.headings({QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Debit"),
                      QStringLiteral("Credit")});
    account.amounts({2, 3}).whole({0}, WidestCode);
    account.setUp(rep);
    rep.DoColumnHeader();

    QString sql =
        QStringLiteral("SELECT Code, Description, Balance, TransType, Status FROM Nominal WHERE Code COLLATE "
                       "NOCASE >= ? COLLATE NOCASE AND Code COLLATE NOCASE <= ? COLLATE NOCASE");
    platform::db::Params params = {txtNomAccount[0]->text(), codeTo(txtNomAccount[1]->text())};
    // The condition and its parameter are added together, after the two code bounds, so that the
    // placeholders and values stay in step.
    if (!chkZeroBal->isChecked()) {
        sql += QStringLiteral(" AND Balance <> ?");
        params.append(0);
    }
    struct Account
    {
        QString code, description, status;
        Currency balance;
    };
    // The whole list is read before printing starts, which gives the progress window its count.
    QVector<Account> accounts;
    for (platform::db::Recordset rs =
             common::DataConnection.query(sql + QStringLiteral(" ORDER BY Code COLLATE NOCASE"), params);
         !rs.eof(); rs.moveNext())
        accounts.push_back({rs.text(QStringLiteral("Code")), rs.text(QStringLiteral("Description")),
                            rs.text(QStringLiteral("Status")), rs.currency(QStringLiteral("Balance"))});
    Currency debits, credits;
    if (!accounts.isEmpty())
        reportout::Show_Progress(QStringLiteral("Creating Report"), static_cast<qint32>(accounts.size()));
    for (int i = 0; i < accounts.size(); ++i) {
        const Account &a = accounts.at(i);
        reportout::Step_Progress();
        // The first account uses the page already begun with the heading line.
        if (withTrans && i > 0) {
            // Every account's ledger starts a page of its own.
            rep.DoPageNumber();
            // The ledger just printed left its own columns in force, so the account's must return
            // before the headings are printed.
            account.setUp(rep);
            rep.DoColumnHeader();
        }
        account.clear();
        account.texts[0] = a.code;
        account.texts[1] = a.description;
        if (a.status == QLatin1String("C"))
            account.texts[1] += QStringLiteral(" / **** Account Closed ****");
        // A positive balance is a debit and a negative one a credit, printed without its sign:
        // -250.00 appears as 250.00 under Credit and adds 250.00 to credits. A nil balance leaves
        // both cells empty.
        if (a.balance > Currency()) {
            account.texts[2] = money(a.balance);
            debits = debits + a.balance;
        } else if (a.balance < Currency()) {
            account.texts[3] = money(-a.balance);
            credits = credits - a.balance;
        }
        account.setUp(rep);
        account.print(rep);
        if (withTrans)
            Print_Account_Transactions(rep, a.code);
    }
    reportout::Close_Progress();
    // With transactions the accounts stand on separate pages and are ruled off one by one, so the
    // totals are printed for the plain list alone.
    if (!withTrans) {
        account.setUp(rep);
        rep.DoTotal({QString(), QString(), money(debits), money(credits)});
    }
    rep.EndPrint();
    return rep.MaxPage;
}

// Prints one account's ledger in three steps: the balance at the opening date, the lines after it,
// and the closing balance carried down. It leaves its own column layout in force for the caller to
// replace.
void frmNR_NomTrans::Print_Account_Transactions(reportout::RepPrint &rep, const QString &code)
{
    rep.Skip_Y(0.5F);
    nomtrans::Layout l =
        nomtrans::transactionLayout(code, chkIncMatter->isChecked(), chkRunningBal->isChecked());
    reportout::ReportColumns &c = l.columns;
    c.setUp(rep);
    rep.DoColumnHeader();
    const QDate cutOff = reportout::boxDate(txtDate->text());
    // The account's amount of each line, "D" adding and "C" subtracting.
    const QString amount =
        lineAmountSql(QStringLiteral("k.TransType"), QStringLiteral("t.Net"), QStringLiteral("t.Vat"));
    // The same amount with the sign of its side, for summing in the query. The listing uses the
    // unsigned one, as it puts debits and credits in separate columns.
    const QString signedAmount = lineAmountSql(QStringLiteral("k.TransType"), QStringLiteral("t.Net"),
                                               QStringLiteral("t.Vat"), QStringLiteral("n.DebitCredit"));
    // Shared by the three queries below, so that the opening balance, the test for later lines and
    // the listing work from the same joins. The account itself is joined because its type enters
    // into the amount.
    const QString joins = QStringLiteral(" FROM NominalTrans n INNER JOIN Transactions t ON n.TransLink = "
                                         "t.Number AND n.SubLink = t.SubNumber"
                                         " INNER JOIN Nominal k ON k.Code COLLATE NOCASE = n.NomCode COLLATE "
                                         "NOCASE");
    Currency broughtForward;
    qint64 before = 0;
    // The values must follow the order of the placeholders: the memo type comes first, since its
    // test stands in the SELECT part ahead of the WHERE.
    if (cutOff.isValid()) {
        // What lies on or before the date, memo lines left out, is one balance.
        const platform::db::Recordset rs = common::DataConnection.query(
            QStringLiteral("SELECT COUNT(*) AS Lines, SUM(CASE WHEN t.Type = ? THEN 0 ELSE %1 END) AS Amount")
                    .arg(signedAmount) +
                joins + QStringLiteral(" WHERE n.NomCode COLLATE NOCASE = ? COLLATE NOCASE AND t.Date <= ?"),
            {posting::codeText(posting::TransType::Memo), code, cutOff});
        // Memo lines are counted here although they add nothing to the amount. An account with
        // nothing but memo lines up to the date therefore still gets its balance line and not the
        // text for an empty account.
        before = rs.integer(QStringLiteral("Lines"));
        broughtForward = rs.currency(QStringLiteral("Amount"));
    }
    // The matter comes from MatterTrans if it has a reference there, otherwise from TimeTrans.
    // Both are left joins, so a line without a matter is still listed.
    QString sql =
        QStringLiteral("SELECT t.Date, t.Number, t.SubNumber, t.Reference, t.Details, t.VatCode, "
                       "t.Type, n.DebitCredit, %1 AS Amount, CASE WHEN COALESCE(mt.MatterRef, '') <> '' "
                       "THEN mt.MatterRef ELSE COALESCE(tt.MatterRef, '') END AS Matter")
            .arg(amount) +
        joins +
        QStringLiteral(" LEFT JOIN MatterTrans mt ON mt.TransLink = t.Number AND mt.SubLink = t.SubNumber"
                       " LEFT JOIN TimeTrans tt ON tt.TransLink = t.Number AND tt.SubLink = t.SubNumber"
                       " WHERE n.NomCode COLLATE NOCASE = ? COLLATE NOCASE");
    platform::db::Params params = {code};
    if (cutOff.isValid()) {
        sql += QStringLiteral(" AND t.Date > ?");
        params.append(cutOff);
    }
    // If one transaction line is posted to both sides of the account, the credit comes first, as C
    // sorts before D.
    sql += QStringLiteral(" ORDER BY t.Date, t.Number, t.SubNumber, n.DebitCredit COLLATE NOCASE");

    // Starts at the opening balance, which is zero when no date was given.
    Currency running = broughtForward;
    Currency debits, credits;
    // Assigns the opening side instead of adding to it, so it must run before the lines are
    // summed. An opening balance of -300 sets credits to 300 and prints 300.00 under Credit, while
    // the running balance shows -300.
    const auto balanceLine = [&] {
        if (broughtForward > Currency())
            debits = broughtForward;
        else
            credits = -broughtForward;
        c.clear();
        c.texts[0] = txtDate->text();
        c.texts[l.details] = QStringLiteral("Balance at ") + txtDate->text();
        if (broughtForward > Currency())
            c.texts[l.debit] = money(broughtForward);
        else
            c.texts[l.credit] = money(-broughtForward);
        nomtrans::put(c, l.balance, money(running));
        c.print(rep);
        rep.Skip_Y(0.25F);
    };
    // Whether the account has lines at all, before streaming those after the date.
    const bool later = !common::DataConnection
                            .query(QStringLiteral("SELECT 1 AS Found") + joins +
                                       QStringLiteral(" WHERE n.NomCode COLLATE NOCASE = ? COLLATE NOCASE") +
                                       (cutOff.isValid() ? QStringLiteral(" AND t.Date > ? LIMIT 1")
                                                         : QStringLiteral(" LIMIT 1")),
                                   params)
                            .eof();
    // Nothing on either side of the date: one line says so, and the ruling off is skipped.
    if (!later && before == 0) {
        c.clear();
        c.texts[l.details] = QStringLiteral("No Transactions");
        c.print(rep);
        return;
    }
    if (cutOff.isValid())
        balanceLine();
    // The names follow the order of the SELECT above, and the callback reads its fields by them. A
    // change to one needs the same change in the other.
    const QStringList columns = {"Date",    "Number", "SubNumber",   "Reference", "Details",
                                 "VatCode", "Type",   "DebitCredit", "Amount",    "Matter"};
    forEachLine(sql, params, columns, [&](const Line &rs) {
        c.clear();
        c.texts[0] = platform::runtime::Format(rs.date(QStringLiteral("Date")), QStringLiteral("dd/mm/yyyy"));
        c.texts[1] = QString::number(rs.integer(QStringLiteral("Number")));
        if (l.matter >= 0)
            c.texts[l.matter] = rs.text(QStringLiteral("Matter"));
        c.texts[l.details - 1] = rs.text(QStringLiteral("Reference"));
        c.texts[l.details] = rs.text(QStringLiteral("Details"));
        c.texts[l.details + 1] = rs.text(QStringLiteral("Type"));
        c.texts[l.details + 2] = rs.text(QStringLiteral("VatCode"));
        const Currency a = rs.currency(QStringLiteral("Amount"));
        // Any value other than D is treated as a credit. Debits and credits gather the two sides
        // for the ruling off, while running carries the balance line by line.
        if (rs.text(QStringLiteral("DebitCredit")) == QLatin1String("D")) {
            c.texts[l.debit] = money(a);
            debits = debits + a;
            running = running + a;
        } else {
            c.texts[l.credit] = money(a);
            credits = credits + a;
            running = running - a;
        }
        nomtrans::put(c, l.balance, money(running));
        c.print(rep);
    });
    // Ruled off: the balance carried down makes the two sides equal, then comes back down.
    rep.Skip_Y(0.25F);
    c.clear();
    c.texts[l.details] = QStringLiteral("Balance c/d:");
    // Both sides include the opening balance, so the difference equals the last running balance.
    // Debits of 500 and credits of 300 give 200.
    const Currency difference = debits - credits;
    // In the example the 200 goes on the credit side and brings both totals to 500. With the
    // larger side on credit, the amount goes under Debit instead; a difference of zero takes that
    // branch too and prints as nil.
    if (difference > Currency()) {
        c.texts[l.credit] = money(difference);
        credits = credits + difference;
    } else {
        c.texts[l.debit] = money(-difference);
        debits = debits - difference;
    }
    c.print(rep);
    rep.Skip_Y(0.2F);
    c.clear();
    c.texts[l.debit] = money(debits);
    c.texts[l.credit] = money(credits);
    rep.DoTotal(c.texts);
    c.clear();
    c.texts[l.details] = QStringLiteral("Balance b/d:");
    // Brought down on the side opposite to the one it was carried from, where it shows the
    // account's true balance: 200 under Debit in the example.
    if (difference > Currency())
        c.texts[l.debit] = money(difference);
    else
        c.texts[l.credit] = money(-difference);
    c.print(rep);
}

} // namespace nominalreports
