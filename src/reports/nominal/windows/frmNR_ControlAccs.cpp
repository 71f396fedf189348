/*
 * Prints one nominal account over a range of periods, by type, by entry or as a summary, and sets
 * the closing balance beside the ledger's own. okChecks vets the account and periods; Build_Report
 * then turns the periods into a range of transaction numbers, sums what lies before it as the
 * opening balance and walks the lines inside it. The walk feeds one signed running balance, the
 * debit and credit totals and a list of type groups. layoutOf decides which column each cell goes
 * in, and sides puts a signed amount in Debit or Credit.
 */
#include "reports/nominal/windows/frmNR_ControlAccs.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/runtime/Format.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "reportout/ReportColumns.h"
#include "reportout/windows/frmProgress.h"
#include "reports/nominal/NominalReportRun.h"
#include "widgets/Controls.h"
#include "widgets/KeyPress.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace nominalreports {

namespace ui = platform::ui;
using platform::runtime::Currency;

// Scans the table in order with a case-sensitive comparison: "BP" gives "Bank Payments", while
// "bp" or a code not listed gives a null string, and the summary line then shows its amount with
// no caption.
QString typeCaption(const QString &type)
{
    static const std::pair<const char *, const char *> captions[] = {
        {"BP", "Bank Payments"},       {"BR", "Bank Receipts"},         {"PP", "Petty Cash Payments"},
        {"PR", "Petty Cash Receipts"}, {"MC", "Miscellaneous Charge"},  {"TD", "Transfer Debits"},
        {"TC", "Transfer Credits"},    {"JD", "Journal Debits"},        {"JC", "Journal Credits"},
        {"SI", "Supplier Invoices"},   {"SC", "Supplier Credit Notes"}, {"CI", "Costs Issued"},
        {"CP", "Cost Payments"},       {"CC", "Credit Notes"}};
    for (const auto &[code, caption] : captions)
        if (type == QLatin1String(code))
            return QString::fromLatin1(caption);
    return {};
}

namespace {
namespace control {

// The values are also the indexes of optRepType, which Build_Report uses to turn the checked
// button into a kind; the buttons must stay in this order.
enum Kind { ByType = 0, ByEntry = 1, Summary = 2 };

// Where a layout puts its cells.
struct Layout
{
    reportout::ReportColumns columns;
    // Indexes into columns.texts, with -1 for a column the layout lacks, to be tested before use.
    // The defaults of details, debit and credit are the summary's three columns, which is why
    // layoutOf sets no index for it.
    int number = -1, date = -1, matter = -1, reference = -1, details = 0, type = -1, amount = -1, debit = 1,
        credit = 2;
};

// Chooses widths, headings and indexes together, so a column added or moved in a branch needs all
// three changed. The width list has a leading 0 and so one number more than there are headings. A
// summary ignores withMatter.
Layout layoutOf(int kind, bool withMatter)
{
    Layout l;
    // The type column holds any two-letter type ("CP" would be cut in 4).
    if (kind == ByType) {
        if (withMatter) {
            l.columns = {0, 10, 10, 11, 12, 29, 5, 11, 11};
            l.columns.headings({QStringLiteral("Number"), QStringLiteral("Date"), common::MatterTerm,
                                QStringLiteral("Reference"), QStringLiteral("Details"), QStringLiteral("TT"),
                                QStringLiteral("Debit"), QStringLiteral("Credit")});
            l.number = 0, l.date = 1, l.matter = 2, l.reference = 3, l.details = 4, l.type = 5, l.debit = 6,
            l.credit = 7;
        } else {
            // Without the matter column its 11 goes to Details, 29 becoming 40, and both layouts
            // add up to 99.
            l.columns = {0, 10, 10, 12, 40, 5, 11, 11};
            l.columns.headings({QStringLiteral("Number"), QStringLiteral("Date"), QStringLiteral("Reference"),
                                QStringLiteral("Details"), QStringLiteral("TT"), QStringLiteral("Debit"),
                                QStringLiteral("Credit")});
            l.number = 0, l.date = 1, l.reference = 2, l.details = 3, l.type = 4, l.debit = 5, l.credit = 6;
        }
    } else if (kind == ByEntry) {
        if (withMatter) {
            l.columns = {0, 10, 10, 11, 12, 20, 5, 10, 10, 11};
            l.columns.headings({QStringLiteral("Date"), QStringLiteral("Number"), common::MatterTerm,
                                QStringLiteral("Reference"), QStringLiteral("Details"), QStringLiteral("TT"),
                                QStringLiteral("Amount"), QStringLiteral("Debit"), QStringLiteral("Credit")});
            l.date = 0, l.number = 1, l.matter = 2, l.reference = 3, l.details = 4, l.type = 5, l.amount = 6,
            l.debit = 7, l.credit = 8;
        } else {
            // Also 99 in all: the matter layout finds its 11 by taking 9 off Details, 29 to 20,
            // and 1 each off Amount and Debit.
            l.columns = {0, 10, 10, 12, 29, 5, 11, 11, 11};
            l.columns.headings({QStringLiteral("Date"), QStringLiteral("Number"), QStringLiteral("Reference"),
                                QStringLiteral("Details"), QStringLiteral("TT"), QStringLiteral("Amount"),
                                QStringLiteral("Debit"), QStringLiteral("Credit")});
            l.date = 0, l.number = 1, l.reference = 2, l.details = 3, l.type = 4, l.amount = 5, l.debit = 6,
            l.credit = 7;
        }
    } else {
        l.columns = {0, 50, 11, 11};
        l.columns.headings({QStringLiteral("Details"), QStringLiteral("Debit"), QStringLiteral("Credit")});
    }
    for (int c : {l.number, l.reference})
        if (c >= 0)
            l.columns.justify[c] = reportout::JustifyRight;
    for (int c : {l.amount, l.debit, l.credit})
        if (c >= 0)
            l.columns.amounts({c});
    const std::pair<int, QString> whole[] = {{l.number, WidestNumber},
                                             {l.date, reportout::WidestDate},
                                             {l.matter, reportout::WidestMatter},
                                             {l.reference, WidestReference}};
    for (const auto &[c, widest] : whole)
        if (c >= 0)
            l.columns.whole({c}, widest);
    return l;
}

// A debit in Debit, a credit without its sign in Credit; nothing for zero unless `zeroIn` names the column.
void sides(Layout &l, Currency amount, int zeroIn = -1)
{
    // An amount of 25 prints as 25 in Debit, and -25 as 25 in Credit. Cells not written keep their
    // old text, so a caller clears the row first or, as flush does, restores a row whose two sides
    // are blank.
    if (amount > Currency())
        l.columns.texts[l.debit] = money(amount);
    else if (amount < Currency())
        l.columns.texts[l.credit] = money(-amount);
    else if (zeroIn >= 0)
        l.columns.texts[zeroIn] = money(amount);
}

} // namespace control
} // namespace

frmNR_ControlAccs::frmNR_ControlAccs()
    : NominalReportWindow(ReportRight::AllReports),
      Frame1(widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Report Type"))),
      optRepType{
          widgets::named<QRadioButton>(Frame1, "optRepType_0", QStringLiteral("Transactions by Type")),
          widgets::named<QRadioButton>(Frame1, "optRepType_1", QStringLiteral("Transactions by Entry")),
          widgets::named<QRadioButton>(Frame1, "optRepType_2", QStringLiteral("Summary Only"))}
{
    setWindowTitle(QStringLiteral("Control Account"));
    txtNomAccount =
        boxRow(0, 0, "lblNomAccount", QStringLiteral("For Nominal"), "txtNomAccount", "cmdNominalList",
               QStringLiteral("Select nominal account"), nullptr, &cmdNominalList);
    txtPeriod[0] = boxRow(1, 0, "lblPeriod_0", QStringLiteral("From Period"), "txtPeriod_0", nullptr, {});
    txtPeriod[1] = boxRow(1, 1, "lblPeriod_1", QStringLiteral("To Period"), "txtPeriod_1", nullptr, {});
    auto *box = new QVBoxLayout(Frame1);
    for (QRadioButton *o : optRepType)
        box->addWidget(o);
    grid->addWidget(Frame1, 2, 0, 1, 6);
    chkIncMatter = checkRow(3, "chkIncMatter", QStringLiteral("Inc. Matter Ref."));
    criteria.box(txtNomAccount, cmdNominalList, reportout::BoxKind::Nominal);
    // One account, so an empty box is no account.
    validation()->setCheck(txtNomAccount, [this] { return txtNomAccount_Validate(); });
    finish();
}

bool frmNR_ControlAccs::Form_Load()
{
    if (!NominalReportWindow::Form_Load())
        return false;
    optRepType[control::ByType]->setChecked(true);
    periodLimit_ = periodLimit(common::Get_Current_Period());
    criteria.periods(txtPeriod[0], txtPeriod[1], periodLimit_);
    txtPeriod[0]->setText(QStringLiteral("1"));
    txtPeriod[1]->setText(QString::number(periodLimit_));
    chkIncMatter->setText(QStringLiteral("Inc. ") + common::MatterTerm + QStringLiteral(" Ref."));
    return true;
}

// Only a four-character code is looked up, and if it is known the || stops there. Any other text,
// empty included, goes to refuseUnknown, whose answer becomes the result.
bool frmNR_ControlAccs::txtNomAccount_Validate()
{
    const QString code = txtNomAccount->text();
    return (code.size() == 4 && reportout::isKnownNominal(code)) ||
           reportout::refuseUnknown(QStringLiteral("Nominal account"), code);
}

bool frmNR_ControlAccs::okChecks()
{
    // OK runs the checks too: a box never entered would report no account.
    if (!txtNomAccount_Validate()) {
        txtNomAccount->setFocus(Qt::OtherFocusReason);
        return false;
    }
    for (QLineEdit *box : txtPeriod)
        if (!criteria.check(box)) {
            box->setFocus(Qt::OtherFocusReason);
            return false;
        }
    if (!periodsReadable(common::Get_Current_Period())) {
        ui::MsgBox(QStringLiteral("Invalid period number."), ui::MsgButtons::vbOKOnly,
                   ui::MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
        return false;
    }
    return true;
}

int frmNR_ControlAccs::Build_Report()
{
    const QString code = txtNomAccount->text();
    const int from = txtPeriod[0]->text().toInt();
    const int to = txtPeriod[1]->text().toInt();
    int kind = control::ByType;
    for (int i = 0; i < 3; ++i)
        if (optRepType[i]->isChecked())
            kind = i;
    // A summary has no matter column, so the tick counts for nothing there.
    const bool withMatter = chkIncMatter->isChecked() && kind != control::Summary;
    // The range's from is included and its to is not: the opening balance takes TransLink < from
    // and the lines take from <= TransLink < to, so no line is counted in both.
    const TransRange range = periodRange(from, to, YearStart::AfterOpening);

    reportout::RepPrint rep;
    const QString caption = windowTitle();
    // The window title names the layout just while openReport runs, for example "Control Account
    // (Summary Only)". It is put back at once, or a second run would add another suffix to it.
    setWindowTitle(caption + QStringLiteral(" (") + optRepType[kind]->text() + QStringLiteral(")"));
    openReport(rep);
    setWindowTitle(caption);
    const platform::db::Recordset account = common::DataConnection.query(
        QStringLiteral("SELECT Description FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
        {code});
    const QString accountCaption = code + QStringLiteral("  ") +
                                   (account.eof() ? QStringLiteral("Unknown nominal code")
                                                  : account.text(QStringLiteral("Description")));
    reportout::printBoldLine(rep, QStringLiteral("For Account: ") + accountCaption +
                                      QStringLiteral("     From Period: ") + txtPeriod[0]->text() +
                                      QStringLiteral("     To: ") + txtPeriod[1]->text());
    control::Layout l = control::layoutOf(kind, withMatter);
    l.columns.setUp(rep);
    rep.DoColumnHeader();

    // The account's amount of a line by its kind, "D" adding and "C" subtracting.
    const QString amount = lineAmountSql(QStringLiteral("k.TransType"), QStringLiteral("t.Net"),
                                         QStringLiteral("t.Vat"), QStringLiteral("n.DebitCredit"));
    // Shared by the opening sum and the line listing. It ends in the WHERE on the account, so the
    // account code must be the first parameter, and the listing cuts the text at " WHERE" to fit
    // its own joins in before the condition.
    const QString joins = QStringLiteral(" FROM NominalTrans n INNER JOIN Transactions t ON n.TransLink = "
                                         "t.Number AND n.SubLink = t.SubNumber"
                                         " INNER JOIN Nominal k ON k.Code COLLATE NOCASE = n.NomCode COLLATE "
                                         "NOCASE WHERE n.NomCode COLLATE NOCASE = ? COLLATE NOCASE");
    const Currency opening = common::DataConnection
                                 .query(QStringLiteral("SELECT SUM(%1) AS Amount").arg(amount) + joins +
                                            QStringLiteral(" AND n.TransLink < ?"),
                                        {code, range.from})
                                 .currency(QStringLiteral("Amount"));
    // running keeps its sign, debit above zero, while debits and credits are kept as positive
    // totals. An opening of -100 starts running at -100 and credits at 100.
    Currency running = opening;
    Currency debits, credits;
    if (opening > Currency())
        debits = opening;
    else
        credits = -opening;
    // l is captured by reference, so this line follows whichever layout is current when it runs.
    // An opening balance of zero prints its caption with no figure.
    const auto openingLine = [&] {
        l.columns.clear();
        l.columns.texts[l.details] = QStringLiteral("Opening Balance b/d");
        control::sides(l, opening);
        l.columns.print(rep);
        rep.Skip_Y(0.25F);
    };
    if (kind != control::ByType)
        openingLine();

    // Groups are ended on a change of type, so both kinds that group must sort by type first or
    // one type would give several groups. By entry, date and reference come first to bring an
    // entry's lines together.
    const QString order =
        kind == control::ByType
            ? QStringLiteral("t.Type, t.Number, t.SubNumber, n.DebitCredit COLLATE NOCASE")
        : kind == control::ByEntry
            ? QStringLiteral("t.Date, t.Reference, t.Number, t.SubNumber, n.DebitCredit COLLATE NOCASE")
            : QStringLiteral("t.Type, t.Number, t.SubNumber, n.DebitCredit COLLATE NOCASE");
    const qint64 count =
        common::DataConnection
            .query(
                QStringLiteral("SELECT COUNT(*) AS n FROM NominalTrans n WHERE n.NomCode COLLATE NOCASE = ? "
                               "COLLATE NOCASE AND n.TransLink >= ? AND n.TransLink < ?"),
                {code, range.from, range.to})
            .integer(QStringLiteral("n"));
    // The type groups in the order they end; as many as the lines carry.
    QVector<std::pair<QString, Currency>> groups;
    Currency group;
    QString groupType;
    // Closes the total built up in group under groupType, so it must run before groupType moves on
    // to the next type. By type it prints a subtotal, with zero shown in Credit; a summary only
    // stores the pair for the closing section.
    const auto endGroup = [&] {
        if (kind == control::ByType) {
            l.columns.clear();
            control::sides(l, group, l.credit);
            rep.DoSubTotal(l.columns.texts);
        }
        groups.push_back({groupType, group});
        group = Currency();
    };
    if (count > 0) {
        reportout::Show_Progress(QStringLiteral("Creating Report"), static_cast<qint32>(count));
        // The matter is the line's own one in MatterTrans, else in TimeTrans, else that of the
        // transaction's lowest-numbered MatterTrans line. Both tables are left-joined, so a line
        // with neither still comes through.
        const QString sql =
            QStringLiteral(
                "SELECT t.Date, t.Number, t.SubNumber, t.Reference, t.Details, t.Type, "
                "n.DebitCredit, %1 AS Amount, CASE WHEN COALESCE(mt.MatterRef, '') <> '' THEN mt.MatterRef "
                "WHEN COALESCE(tt.MatterRef, '') <> '' THEN tt.MatterRef ELSE (SELECT m.MatterRef FROM "
                "MatterTrans m WHERE m.TransLink = t.Number AND m.SubLink = (SELECT MIN(f.SubLink) FROM "
                "MatterTrans f WHERE f.TransLink = t.Number)) END AS Matter")
                .arg(amount) +
            joins.left(joins.indexOf(QStringLiteral(" WHERE"))) +
            QStringLiteral(" LEFT JOIN MatterTrans mt ON mt.TransLink = t.Number AND mt.SubLink = t.SubNumber"
                           " LEFT JOIN TimeTrans tt ON tt.TransLink = t.Number AND tt.SubLink = t.SubNumber"
                           " WHERE n.NomCode COLLATE NOCASE = ? COLLATE NOCASE AND n.TransLink >= ? AND "
                           "n.TransLink < ? ORDER BY ") +
            order;
        // By entry, a line is printed once the next shows whether its entry ends with it.
        struct Pending
        {
            QStringList texts;
            QString key;
        };
        std::optional<Pending> pending;
        // An entry's total is printed only on its last line. Two debit lines of 30 and 70 sharing
        // a key print Amount 30, then Amount 70 with Debit 100, after which group returns to zero
        // for the next entry.
        const auto flush = [&](bool entryEnds) {
            if (!pending)
                return;
            l.columns.texts = pending->texts;
            if (entryEnds) {
                control::sides(l, group, l.credit);
                group = Currency();
            }
            l.columns.print(rep);
            pending.reset();
        };
        bool first = true;
        const QStringList columns = {"Date", "Number",      "SubNumber", "Reference", "Details",
                                     "Type", "DebitCredit", "Amount",    "Matter"};
        forEachLine(sql, {code, range.from, range.to}, columns, [&](const Line &rs) {
            reportout::Step_Progress();
            const QString type = rs.text(QStringLiteral("Type"));
            if (first)
                groupType = type;
            first = false;
            if (kind != control::ByEntry && type != groupType)
                endGroup();
            const Currency a = rs.currency(QStringLiteral("Amount"));
            groupType = type;
            l.columns.clear();
            if (kind != control::Summary) {
                l.columns.texts[l.number] = QString::number(rs.integer(QStringLiteral("Number")));
                l.columns.texts[l.date] =
                    platform::runtime::Format(rs.date(QStringLiteral("Date")), QStringLiteral("dd/mm/yyyy"));
                if (l.matter >= 0) {
                    const QString matter = rs.text(QStringLiteral("Matter"));
                    l.columns.texts[l.matter] = matter.isEmpty() ? QStringLiteral("n/a") : matter;
                }
                l.columns.texts[l.reference] = rs.text(QStringLiteral("Reference"));
                l.columns.texts[l.details] = rs.text(QStringLiteral("Details"));
                l.columns.texts[l.type] = type;
            }
            if (kind == control::ByType) {
                running = running + a;
                group = group + a;
                control::sides(l, a, l.credit);
                l.columns.print(rep);
            } else if (kind == control::ByEntry) {
                // An entry is a run of lines with the same date, reference and side. The zero
                // characters keep the parts apart: without them "AB" and "C" would make the same
                // text as "A" and "BC".
                const QString key = rs.text(QStringLiteral("Date")) + QChar(0) +
                                    rs.text(QStringLiteral("Reference")) + QChar(0) +
                                    rs.text(QStringLiteral("DebitCredit"));
                l.columns.texts[l.amount] = money(a < Currency() ? -a : a);
                // Copied before flush, which overwrites l.columns.texts with the held line.
                const QStringList texts = l.columns.texts;
                // Must come before a is added to group, or the held entry's total would take in
                // the next entry's first amount.
                if (pending)
                    flush(pending->key != key);
                running = running + a;
                group = group + a;
                pending = Pending{texts, key};
            } else {
                running = running + a;
                group = group + a;
            }
            // A credit of -40 adds 40 to credits; a zero falls there too and changes nothing.
            if (a > Currency())
                debits = debits + a;
            else
                credits = credits - a;
        });
        // Prints the last held line, which has no next line to release it; in the other kinds
        // nothing is pending.
        flush(true);
        reportout::Close_Progress();
        if (kind != control::ByEntry && group != Currency())
            endGroup();
    }

    // The closing section: the summary by type, then the balance carried down against the ledger's own.
    if (kind == control::ByType) {
        // The listing's layout is replaced for the closing section; from here the indexes in l are
        // the summary's.
        l = control::layoutOf(control::Summary, false);
        l.columns.setUp(rep);
        rep.DoPageNumber();
        rep.DoColumnHeader();
        openingLine();
    }
    if (kind != control::ByEntry)
        for (const auto &[type, total] : groups) {
            if (total == Currency())
                continue;
            l.columns.clear();
            l.columns.texts[l.details] = QStringLiteral("     ") + typeCaption(type);
            control::sides(l, total);
            l.columns.print(rep);
        }
    rep.Skip_Y(0.25F);
    l.columns.clear();
    l.columns.texts[l.details] = QStringLiteral("Closing Balance c/d");
    // The balance goes on the opposite side to make both columns agree. Opening 100, debits 50 and
    // credits 30 leave running at 120 and totals of 150 and 30; 120 shown in Credit lifts the
    // second to 150.
    control::sides(l, -running);
    l.columns.print(rep);
    rep.Skip_Y(0.25F);
    if (running > Currency())
        credits = credits + running;
    else
        debits = debits - running;
    l.columns.clear();
    l.columns.texts[l.debit] = money(debits);
    l.columns.texts[l.credit] = money(credits);
    rep.DoTotal(l.columns.texts);
    l.columns.clear();
    l.columns.texts[l.details] = QStringLiteral("Closing Balance b/d");
    // Shown again on its own side, after the totals, so it is not part of them.
    control::sides(l, running);
    l.columns.print(rep);
    rep.Skip_Y(0.25F);
    // The ledger's balance: the current one for the current period, else what the period's month end saved.
    const QString column = to == common::Get_Current_Period()
                               ? QStringLiteral("Balance")
                               : nominalreports::periodColumn(datafiles::NominalPeriod::Actual, to);
    // The column name is put into the text because a bound parameter cannot stand for a column. A
    // null balance reads as zero through COALESCE, and a missing account gives zero below.
    const platform::db::Recordset ledger = common::DataConnection.query(
        QStringLiteral(
            "SELECT COALESCE(%1, 0) AS Amount FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE")
            .arg(column),
        {code});
    const Currency stored = ledger.eof() ? Currency() : ledger.currency(QStringLiteral("Amount"));
    l.columns.clear();
    l.columns.texts[l.details] = QStringLiteral("Balance As Per Nominal Ledger");
    // Nothing here compares this with running; the two lines are printed one after the other for
    // the reader.
    control::sides(l, stored, l.credit);
    l.columns.print(rep);
    rep.EndPrint();
    return rep.MaxPage;
}

} // namespace nominalreports
