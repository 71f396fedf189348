/*
 * Turns the Nominal table into a statement by walking the accounts in code order and cutting them
 * into twelve numbered sections. Build_Report holds the accounts in memory and runs one loop for
 * the summary and, if asked, again for the account detail; the flag summary tells the shared
 * lambdas which of the two to print. In the summary, amounts move from section to group to total
 * and are emptied behind them, so the cases of startSection are the arithmetic of the statement
 * and depend on running in order. Form_Load and okChecks limit the period that may be asked for.
 */
#include "reports/nominal/windows/frmNR_FinStatement.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/runtime/Format.h"
#include "platform/ui/MessageBox.h"
#include "reportout/ReportColumns.h"
#include "reportout/windows/frmProgress.h"
#include "reports/nominal/NominalReportRun.h"
#include "widgets/Controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <array>
#include <cmath>

namespace nominalreports {

namespace ui = platform::ui;
using datafiles::NominalPeriod;
using platform::runtime::Currency;

QString Variance_Percent(Currency actual, Currency budget)
{
    // Nothing can be divided by a zero budget, so the cell stays blank instead of showing a
    // figure.
    if (budget == Currency())
        return {};
    // In single precision, as the figure has always been worked.
    const float hundredth = static_cast<float>(budget.raw()) / 10000.0F / 100.0F;
    // An actual of 1,100 on a budget of 1,000 gives a hundredth of 10, then 110 - 100 = 10.0. Two
    // negative figures give the same percentage as two positive ones, so turning the signs of a
    // reversed section leaves its variance unchanged.
    const float x = static_cast<float>(actual.raw()) / 10000.0F / hundredth - 100.0F;
    // A small budget can give a huge percentage that would not fit the column of 7. Exactly 1000
    // either way is still printed.
    if (x < -1000.0F || x > 1000.0F)
        return QStringLiteral("******");
    return platform::runtime::Format(static_cast<double>(x), QStringLiteral("0.0"));
}

namespace {
namespace statement {

using Figures = std::array<Currency, 6>;

// One row of the chart, read once and used by both passes of the report.
struct Account
{
    QString code;
    QString description;
    // Decides between sections 8 and 9: 1 counts as a capital account, 2 as a current account. It
    // is not looked at in the other sections.
    qint64 partnerType = 0;
    // Positions 0 to 2 are the month's actual, budget and last year, 3 to 5 the same to date. The
    // row layout and the balance check in Build_Report rely on these positions.
    Figures figures;
};

// A band of account codes, starting just after the top of the band before it.
struct Section
{
    // The leading spaces indent the line in the summary; the detail banner trims them off.
    const char *caption;
    // The last code of the band, included in it. Codes are compared as text, not as numbers.
    const char *top;
    // True where the expected balance is a credit, held as a negative amount; the summary turns
    // the sign so that the usual figure prints as positive.
    bool reversed;
};

// The tops must stay in ascending order and the positions fixed, because startSection refers to
// the sections by number, 1 to 12. Sections 8 and 9 share their accounts and are told apart by
// partner type.
const Section kSections[12] = {{"Income", "0999", true},
                               {"Chargeable Staff", "1499", false},
                               {"     Support Staff", "1999", false},
                               {"     General Office", "2999", false},
                               {"     Establishment", "3999", false},
                               {"     Financial", "4998", false},
                               {"Result for Last Year", "4999", true},
                               {"     Capital Accounts", "6900", true},
                               {"     Current Accounts", "6999", true},
                               {"Fixed Assets", "7499", false},
                               {"Current Assets", "7999", false},
                               {"Current Liabilities", "9998", true}};

// Every account with its six figures for period p: this month and to date, actual, budget, last year.
QVector<Account> accounts(int p, bool current)
{
    // Budgets are held month by month, so the year to date needs the columns of periods 1 to p.
    QStringList columns;
    for (int n = 1; n <= p; ++n)
        columns << nominalreports::periodColumn(NominalPeriod::Budget, n);
    // Actual and last year are running totals, so two columns are enough: p for the year to date,
    // and p less p - 1 for the month. In period 1 there is no earlier column to select.
    for (int n : {p - 1, p})
        if (n >= 1)
            columns << nominalreports::periodColumn(NominalPeriod::Actual, n)
                    << nominalreports::periodColumn(NominalPeriod::LastYear, n);
    QVector<Account> list;
    for (platform::db::Recordset rs =
             common::DataConnection.query(QStringLiteral("SELECT Code, Description, PartnerType, Balance, ") +
                                          columns.join(QStringLiteral(", ")) +
                                          QStringLiteral(" FROM Nominal ORDER BY Code COLLATE NOCASE"));
         !rs.eof(); rs.moveNext()) {
        // Gives zero for the period before the first, a column the query did not select. In period
        // 1 the month therefore equals the year to date.
        const auto at = [&rs](NominalPeriod kind, int n) {
            return n < 1 ? Currency() : rs.currency(nominalreports::periodColumn(kind, n));
        };
        Account a;
        a.code = rs.text(QStringLiteral("Code"));
        a.description = rs.text(QStringLiteral("Description"));
        a.partnerType = rs.integer(QStringLiteral("PartnerType"));
        const Currency balance = rs.currency(QStringLiteral("Balance"));
        // The current statement takes the account's balance in place of the period column. With a
        // balance of 900 in period 3 and 700 at the end of period 2, the month shows 200.
        const Currency toDate = current ? balance : at(NominalPeriod::Actual, p);
        Currency budgets;
        for (int n = 1; n <= p; ++n)
            budgets = budgets + at(NominalPeriod::Budget, n);
        a.figures = Figures{toDate - at(NominalPeriod::Actual, p - 1),
                            at(NominalPeriod::Budget, p),
                            at(NominalPeriod::LastYear, p) - at(NominalPeriod::LastYear, p - 1),
                            toDate,
                            budgets,
                            at(NominalPeriod::LastYear, p)};
        list.push_back(a);
    }
    return list;
}

} // namespace statement
} // namespace

// Frame1 is the parent of the other controls and must exist before them. Members are initialised
// in the order the header declares them, not in the order of this list, so Frame1 has to stay
// first there.
frmNR_FinStatement::frmNR_FinStatement()
    : NominalReportWindow(ReportRight::AllReports),
      Frame1(widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Type"))),
      optCurrent(
          widgets::named<QRadioButton>(Frame1, "optCurrent", QStringLiteral("Current Financial Statement"))),
      optPeriod(
          widgets::named<QRadioButton>(Frame1, "optPeriod", QStringLiteral("Periodic Financial Statement"))),
      txtPeriod(widgets::named<QLineEdit>(Frame1, "txtPeriod")),
      chkIncNomBalances(widgets::named<QCheckBox>(Frame1, "chkIncNomBalances",
                                                  QStringLiteral("Include nominal ledger balances")))
{
    setWindowTitle(QStringLiteral("Financial Statement"));
    auto *g = new QGridLayout(Frame1);
    g->addWidget(optCurrent, 0, 0, 1, 2);
    g->addWidget(optPeriod, 1, 0, 1, 2);
    g->addWidget(widgets::named<QLabel>(Frame1, "Label1_0", QStringLiteral("To end of period")), 2, 0);
    g->addWidget(txtPeriod, 2, 1);
    g->addWidget(chkIncNomBalances, 3, 0, 1, 2);
    grid->addWidget(Frame1, 0, 0);
    on(optPeriod, &QRadioButton::toggled, [this](bool checked) { txtPeriod->setEnabled(checked); });
    finish();
}

bool frmNR_FinStatement::Form_Load()
{
    if (!NominalReportWindow::Form_Load())
        return false;
    OpenPeriod = common::Get_Current_Period();
    // The closed periods: 1 to the one before the current, 12 at most; none while a year end runs.
    criteria.period(txtPeriod, std::min(OpenPeriod - 1, 12));
    optCurrent->setChecked(true);
    txtPeriod->setText(QStringLiteral("1"));
    // Set by hand because toggled fires only when optPeriod changes state, which it need not do
    // while the window loads.
    txtPeriod->setEnabled(false);
    // In period 1 no period is closed yet, so the periodic statement cannot be chosen.
    optPeriod->setEnabled(OpenPeriod > 1 && periodsReadable(OpenPeriod));
    return true;
}

bool frmNR_FinStatement::okChecks()
{
    // The current statement has nothing to check. For a periodic one the current period is read
    // afresh instead of taken from OpenPeriod, which dates from when the window was loaded.
    if (optPeriod->isChecked() &&
        (!criteria.check(txtPeriod) || !periodsReadable(common::Get_Current_Period()))) {
        txtPeriod->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

int frmNR_FinStatement::Build_Report()
{
    using statement::Figures;
    const bool current = optCurrent->isChecked();
    // Keeps p within the twelve period columns whatever the current period is; text that is not a
    // number converts to 0 and becomes 1.
    const int p = std::clamp(current ? common::Get_Current_Period() : txtPeriod->text().toInt(), 1, 12);
    Figures section{}, group{}, total{}, savedCapital{};
    // Moves amounts instead of copying them: the source is left at zero, ready for the next
    // section or group, and nothing can be counted twice.
    const auto add = [](Figures &to, Figures &from, int sign) {
        for (int i = 0; i < 6; ++i) {
            to[i] = sign > 0 ? to[i] + from[i] : to[i] - from[i];
            from[i] = Currency();
        }
    };
    const auto clear = [](Figures &f) { f.fill(Currency()); };

    reportout::RepPrint rep;
    const QString caption = windowTitle();
    // The window bears the report's title just while openReport runs, and gets its own caption
    // back straight after.
    setWindowTitle(current ? QStringLiteral("Summary Financial Statement")
                           : QStringLiteral("Summary Financial Statement (Periodic: %1)").arg(p));
    openReport(rep);
    setWindowTitle(caption);

    bool summary = true;
    QList<bool> bold(10, false);
    reportout::ReportColumns full{0, 100};
    // Prints a heading over the two halves of the page. It puts its own columns in force, so
    // setFigures has to follow before figure rows are printed.
    const auto banner = [&](const QStringList &texts) {
        reportout::ReportColumns b =
            summary ? reportout::ReportColumns{0, 21, 38, 2, 38} : reportout::ReportColumns{0, 23, 38, 1, 37};
        b.justify = {reportout::JustifyLeft, reportout::JustifyCentre, reportout::JustifyLeft,
                     reportout::JustifyCentre};
        b.bold = bold.mid(0, 4);
        b.setUp(rep);
        b.print(rep, texts);
    };
    const QStringList yearHeadings = {QStringLiteral("This Year"),
                                      QStringLiteral("Budget"),
                                      QStringLiteral("Var.(%)"),
                                      QStringLiteral("Last Year"),
                                      QString(),
                                      QStringLiteral("This Year"),
                                      QStringLiteral("Budget"),
                                      QStringLiteral("Var.(%)"),
                                      QStringLiteral("Last Year")};
    // The figure rows keep their headings, so a page break inside them repeats the right ones.
    const auto figureLayout = [&] {
        // Both sets of widths add up to 99; the detail takes one from the gap between the halves
        // and gives it to the account column.
        reportout::ReportColumns f = summary
                                         ? reportout::ReportColumns{0, 20, 10, 10, 7, 10, 2, 11, 11, 7, 11}
                                         : reportout::ReportColumns{0, 21, 10, 10, 7, 10, 1, 11, 11, 7, 11};
        f.headings(QStringList{summary ? QString() : QStringLiteral("Nominal Account")} + yearHeadings);
        f.right({1, 2, 3, 4, 6, 7, 8, 9});
        return f;
    };
    reportout::ReportColumns figures = figureLayout();
    // Builds the layout anew, because summary changes between the passes, and puts it back in
    // force after a banner.
    const auto setFigures = [&] {
        figures = figureLayout();
        figures.setUp(rep);
    };
    // Spreads the six figures over ten cells, working out the two variances on the way. Cell 5 is
    // the gap between the month and the year to date.
    const auto row = [&](const QString &text, const Figures &f) {
        QStringList cells{text,      money(f[0]), money(f[1]), Variance_Percent(f[0], f[1]), money(f[2]),
                          QString(), money(f[3]), money(f[4]), Variance_Percent(f[3], f[4]), money(f[5])};
        return cells;
    };
    // Takes its bold setting from the shared list, so startSection can make the coming lines bold
    // or plain by changing bold[0].
    const auto detail = [&](const QStringList &cells) {
        figures.bold = bold;
        figures.print(rep, cells);
    };
    const auto captionLine = [&](const QString &text) { detail({text}); };

    // The heading of the summary.
    bold = {false, true, false, true, false, false, false, false, false, false};
    full.setUp(rep);
    full.print(
        rep, {QStringLiteral("N.B.: A minus figure indicates that the sign is opposite to that expected.")});
    banner({QString(), QStringLiteral("----------------- THIS MONTH ----------------"), QString(),
            QStringLiteral("---------------- YEAR TO DATE ---------------")});
    bold[1] = bold[3] = false;
    setFigures();
    rep.DoColumnHeader();
    rep.Skip_Y(0.3F);
    banner({QString(), QStringLiteral("INCOME AND EXPENDITURE"), QString(),
            QStringLiteral("INCOME AND EXPENDITURE")});
    setFigures();
    rep.Skip_Y(0.3F);

    const QVector<statement::Account> list = statement::accounts(p, current);
    int open = 0; // the open section, 1 to 12; 0 none
    int partnerStart = 0;
    // Does the sums that fall due between section n - 1 and section n, then opens n. The index is
    // passed by reference because section 9 sends the walk back.
    const auto startSection = [&](int n, int &index) {
        if (summary) {
            switch (n) {
            case 1:
                bold[0] = true;
                break;
            case 2:
                // The income, already turned positive by closeSection, begins the group. Take an
                // income of 1,000 as the example for the next cases.
                add(group, section, 1);
                bold[0] = false;
                captionLine(QStringLiteral("     Less:-"));
                break;
            case 3:
                rep.Skip_Y(0.25F);
                // Chargeable staff of 300 leaves 1,000 - 300 = 700 as the operating surplus, which
                // moves into total and frees group for the overheads.
                add(group, section, -1);
                rep.DoTotal(row(QStringLiteral("Operating Surplus/(Deficit)"), group));
                add(total, group, 1);
                captionLine(QStringLiteral("     Less:-"));
                bold[0] = true;
                captionLine(QStringLiteral("Overheads"));
                bold[0] = false;
                break;
            case 7:
                // The last overhead joins the group. Overheads of 400 are taken from the 700 in
                // total and leave a profit of 300, which stays there as the first part of the
                // capital employed.
                add(group, section, 1);
                rep.DoTotal(row(QString(), group));
                add(total, group, -1);
                rep.Skip_Y(0.25F);
                rep.DoSubTotal(row(QStringLiteral("PROFIT/(LOSS)"), total));
                rep.Skip_Y(0.3F);
                banner({QString(), QStringLiteral("CAPITAL MOVEMENTS"), QString(),
                        QStringLiteral("CAPITAL ACCOUNTS")});
                setFigures();
                rep.Skip_Y(0.3F);
                break;
            case 8:
                add(group, section, 1);
                bold[0] = true;
                captionLine(QStringLiteral("Partners"));
                bold[0] = false;
                break;
            case 10:
                // Group now holds last year's result, the capital accounts and the current
                // accounts. Adding them to the profit still in total gives the capital employed.
                add(group, section, 1);
                add(total, group, 1);
                rep.Skip_Y(0.25F);
                rep.DoTotal(row(QStringLiteral("Capital Employed"), total));
                rep.Skip_Y(0.3F);
                // Kept for the check at the end, since total starts again from zero for the
                // assets.
                savedCapital = total;
                clear(total);
                banner({QString(), QStringLiteral("ASSET/(LIABILITY) MOVEMENTS"), QString(),
                        QStringLiteral("BALANCE SHEET")});
                setFigures();
                rep.Skip_Y(0.3F);
                bold[0] = true;
                break;
            case 11:
                bold[0] = false;
                // Fixed assets go straight into total, leaving group empty for the current assets
                // and liabilities.
                add(group, section, 1);
                add(total, group, 1);
                rep.Skip_Y(0.25F);
                break;
            case 12:
                add(group, section, 1);
                captionLine(QStringLiteral("     Less:-"));
                bold[0] = true;
                break;
            default: // 4, 5, 6, 9
                // These sections just add to the group that an earlier case began.
                add(group, section, 1);
                break;
            }
        } else {
            // The detail has no running groups: a section starts from zero and ends in its own
            // subtotal.
            clear(section);
            bold = {true, true, false, true, false, false, false, false, false, false};
            banner({QString::fromLatin1(statement::kSections[n - 1].caption).trimmed(),
                    QStringLiteral("---------------- THIS MONTH ---------------"), QString(),
                    QStringLiteral("--------------- YEAR TO DATE --------------")});
            bold[0] = bold[1] = bold[3] = false;
            setFigures();
            rep.DoColumnHeader();
        }
        // Remembers where the partners' accounts begin, because the list holds both kinds mixed in
        // code order.
        if (n == 8)
            partnerStart = index;
        // Goes back to the first partner account, so that section 9 can pick the current accounts
        // out of the range section 8 has just walked through.
        if (n == 9)
            index = partnerStart;
        open = n;
    };
    // Prints the open section but leaves its amounts in place. In the summary the sign is turned
    // in section itself, and the next startSection, or the end of the pass, adds up the turned
    // figures.
    const auto closeSection = [&] {
        const statement::Section &s = statement::kSections[open - 1];
        if (summary) {
            if (s.reversed)
                for (Currency &c : section)
                    c = -c;
            if (open == 11)
                rep.DoSubTotal(row(QString::fromLatin1(s.caption), section));
            else
                detail(row(QString::fromLatin1(s.caption), section));
        } else {
            // The detail keeps the signs as posted, debits positive, so that the subtotal agrees
            // with the account lines above it.
            rep.DoSubTotal(row(QString(), section));
        }
    };

    // With an empty chart the report consists of its headings alone.
    if (!list.isEmpty()) {
        const bool listing = chkIncNomBalances->isChecked();
        for (int pass = 0; pass < (listing ? 2 : 1); ++pass) {
            summary = pass == 0;
            if (!summary) {
                reportout::Close_Progress();
                // The title has to change before DoPageNumber starts the first page of the detail.
                rep.Title = QStringLiteral("Financial Statement Detail");
                rep.DoPageNumber();
            }
            reportout::Show_Progress(QStringLiteral("Creating Report"), static_cast<qint32>(list.size()));
            int index = 0;
            startSection(1, index);
            // Past the last account every section still open is closed in turn, so a chart without
            // liabilities still gets its balance sheet.
            const auto codeAt = [&list](int i) {
                return i < list.size() ? list.at(i).code : QStringLiteral("~~~~");
            };
            for (;; ++index) {
                if (index < list.size())
                    reportout::Step_Progress();
                // A loop and not a single test, as one code can pass several bands. If the first
                // code is 1600, Income and Chargeable Staff both close with zeros before Support
                // Staff opens.
                while (open > 0 && codeAt(index) > QLatin1String(statement::kSections[open - 1].top)) {
                    const int closed = open;
                    closeSection();
                    open = 0;
                    if (closed < 12)
                        startSection(closed + 1, index);
                }
                // Tested again after the sections have closed, because opening section 9 may have
                // moved the index back into the list.
                if (index >= list.size())
                    break;
                const statement::Account &a = list.at(index);
                // Account 9999 stays out of the statement, so a balance on it shows up as a
                // difference in the check at the end. The partner sections pass over accounts of
                // the other type.
                if (a.code == QLatin1String("9999") || (open == 8 && a.partnerType != 1) ||
                    (open == 9 && a.partnerType != 2))
                    continue;
                for (int i = 0; i < 6; ++i)
                    section[i] = section[i] + a.figures[i];
                if (!summary) {
                    figures.bold = QList<bool>(10, false);
                    figures.print(rep,
                                  row(a.code + QStringLiteral("  ") + a.description.left(31), a.figures));
                }
            }
            if (summary) {
                // Net current assets and net assets, and the check against the capital employed.
                add(group, section, -1);
                rep.DoTotal(row(QStringLiteral("Net Cur. Assets/(Liabilities)"), group));
                add(total, group, 1);
                rep.Skip_Y(0.25F);
                rep.DoTotal(row(QStringLiteral("NET ASSETS/(LIABILITIES)"), total));
                rep.Skip_Y(0.5F);
                // The raw value 150 is 0.015, so a difference of 0.01 passes and one of 0.02
                // brings the warning.
                const Currency allowed = Currency::fromRaw(150);
                const auto apart = [](Currency a, Currency b) { return a > b ? a - b : b - a; };
                // Positions 0 and 3 are the actual month and the actual year to date. Budget and
                // last year are not compared.
                if (apart(total[0], savedCapital[0]) > allowed ||
                    apart(total[3], savedCapital[3]) > allowed) {
                    reportout::ReportColumns warning{0, 100};
                    warning.setUp(rep);
                    warning.boldAt({0});
                    warning.print(rep, {QStringLiteral("**********  WARNING  **********")});
                    warning.bold = {false};
                    warning.print(rep,
                                  {QStringLiteral("Your accounts do not balance.  Please check there is no "
                                                  "balance on nominal a/c 9999")});
                }
            }
        }
        reportout::Close_Progress();
    }
    rep.EndPrint();
    return rep.MaxPage;
}

} // namespace nominalreports
