/*
 * Sets up the criteria windows of the matter lists and prints the chosen list. A constructor
 * places the boxes, calls finish() and then registers them with criteria or connects their
 * handlers; Build_Report reads the boxes, opens a RepPrint, prints the criteria and describes the
 * list in a MatterList: SQL conditions, order, columns and callbacks. printMatterList then runs
 * that description and the page count comes back from rep.MaxPage. The callbacks depend on each
 * other by position: the order of the values from amounts is the order of the sums handed to the
 * group and total lines, and the cells must follow the headings. The helpers in the lists
 * namespace keep those positions alike between windows, and what one callback works out for
 * another travels in a shared pointer or in the MatterRecord itself.
 */
#include "reports/client/windows/frmCR_MatterLists.h"

#include "common/DataConnection.h"
#include "common/DateChecks.h"
#include "common/Globals.h"
#include "platform/db/Values.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Format.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "reports/client/BillFigures.h"
#include "reports/client/MatterPrint.h"
#include "reports/client/windows/MatterList.h"
#include "reports/client/windows/frmCR_Interest.h"
#include "widgets/Controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <memory>

namespace clientreports {

using common::FeeEarnerTerm;
using common::MatterTerm;
using reportout::BoxKind;
using reportout::ReportColumns;

namespace {
namespace lists {

QString yesNo(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

// `amounts` right-aligned and whole, and each of `whole` as wide as its widest value.
ReportColumns layout(std::initializer_list<qint16> widths, const QStringList &headings,
                     std::initializer_list<int> amounts, std::initializer_list<std::pair<int, QString>> whole)
{
    // `widths` starts with a 0 and so has one number more than `headings`, while the column
    // numbers in `amounts` and `whole` count the headings from 0. In the balance lists {0, 12, 24,
    // 28, 7, 14, 14} goes with six headings, and {4, 5} are the two balances at its end. The
    // widths of one list add up to 100 at most.
    ReportColumns c(widths);
    c.headings(headings);
    c.amounts(amounts);
    for (const auto &[column, widest] : whole)
        c.whole({column}, widest);
    return c;
}

// Office first, client second: balancesTotal and the group lines read sums[0] and sums[1] in that
// order, so a change here swaps the totals under their headings.
QVector<Currency> balances(const MatterRecord &m)
{
    return {m.office, m.client};
}

// Tests the two balances apart and not their sum: a matter with 50 on office and -50 on client is
// not a zero matter and stays in the list.
bool bothZero(const MatterRecord &m)
{
    return m.office == Currency() && m.client == Currency();
}

QString matterRef()
{
    return MatterTerm + QStringLiteral(" Ref.");
}

// A matter a line with its client, its fee earner and its two balances.
void balanceColumns(MatterList &list)
{
    // Sets columns, detail and amounts together because their positions depend on each other. The
    // total line is left to the caller: balancesTotal with 3 blanks fits these six columns,
    // putting the label under FE and the sums under the two balances.
    list.columns =
        layout({0, 12, 24, 28, 7, 14, 14},
               {matterRef(), QStringLiteral("Client Name"), QStringLiteral("Description"),
                QStringLiteral("FE"), QStringLiteral("Office Balance"), QStringLiteral("Client Balance")},
               {4, 5}, {{0, reportout::WidestMatter}, {3, WidestCode}});
    list.detail = [](const MatterRecord &m) {
        return QStringList{m.number,    clientName(m),        m.description,
                           m.feeEarner, amountText(m.office), amountText(m.client)};
    };
    list.amounts = balances;
}

// The total line of the two balances: "Total:" after `blanks` empty columns, then the office and client sums.
void balancesTotal(MatterList &list, int blanks)
{
    // The lambda runs after this function has returned, so it holds its own copy of `blanks`. The
    // sums land in the columns `blanks` + 1 and `blanks` + 2: with 4 blanks the label is in column
    // 4 and the sums in 5 and 6, counted from 0. A list whose columns change needs its blanks
    // changed too.
    list.totalLine = [blanks](const QVector<Currency> &sums, int) {
        QStringList cells(blanks);
        cells << QStringLiteral("Total:") << amountText(sums[0]) << amountText(sums[1]);
        return cells;
    };
}

// The matters whose date column falls between the dates of the boxes; an empty or invalid box leaves its
// side open.
void datesBetween(MatterList &list, const QString &column, QLineEdit *const dates[2])
{
    // Each side is added by itself, so one date alone gives a half-open range, and both ends are
    // inclusive. A matter whose date is NULL satisfies neither comparison: it is listed when both
    // sides are open and drops out as soon as one bound is set.
    const QDate from = reportout::boxDate(dates[0]->text());
    const QDate to = reportout::boxDate(dates[1]->text());
    if (from.isValid())
        list.where.add(column + QStringLiteral(" >= ?"), {from});
    if (to.isValid())
        list.where.add(column + QStringLiteral(" <= ?"), {to});
}

// The matters of the client range of the boxes. An empty From box adds no lower bound ('' is below every
// text, and the To bound still leaves out a matter without a client): given both, SQLite reads the matters
// along their clients and sorts them, where the lists want them along their numbers.
void clientRange(reportout::SqlConditions &where, QLineEdit *const refs[2])
{
    // The upper bound stands in both branches below, so the choice is just whether a lower one
    // goes with it. Both compare without regard to case.
    const QString to = reportout::clientTo(refs[1]->text());
    if (refs[0]->text().isEmpty())
        where.add(QStringLiteral("m.Reference COLLATE NOCASE <= ? COLLATE NOCASE"), {to});
    else
        where.between(QStringLiteral("m.Reference COLLATE NOCASE"), refs[0]->text(), to);
}

} // namespace lists
} // namespace

// ---- by client reference

frmCR_MattersByRef::frmCR_MattersByRef()
{
    setWindowTitle(MatterTerm + QStringLiteral("s By Reference"));
    clientPair(0, txtCliRef, cmdClientList);
    chkClientBal = checkRow(1, "chkClientBal",
                            QStringLiteral("Only ") + MatterTerm.toLower() +
                                QStringLiteral("s with balances on client A/c"));
    chkOfficeBal = checkRow(2, "chkOfficeBal", QStringLiteral("Show office A/c balance only"));
    chkZeroBal = checkRow(3, "chkZeroBal", QStringLiteral("Include zero balances"));
    chkNegativeBal = checkRow(4, "chkNegativeBal", QStringLiteral("Negative balances only"));
    chkInterest = checkRow(5, "chkInterest", QStringLiteral("Include client interest column"));
    chkClientSubTotal = checkRow(6, "chkClientSubTotal", QStringLiteral("Client sub-total"));
    finish();
    // Connected to clicked, which Qt emits for the user's click and not for setChecked, so
    // optionClicked can change the other boxes without being called again. The interest and
    // sub-total boxes are not connected: they exclude nothing themselves, though the interest box
    // can be disabled by others.
    for (QCheckBox *box : {chkClientBal, chkOfficeBal, chkZeroBal, chkNegativeBal})
        on(box, &QCheckBox::clicked, [this, box] { optionClicked(box); });
}

bool frmCR_MattersByRef::Form_Load()
{
    return ClientReportWindow::Form_Load();
}

void frmCR_MattersByRef::Reset_Balance_Options()
{
    // The sub-total box is not in the list, as it goes with every combination and keeps its tick.
    // This is the one place where a box disabled by optionClicked is enabled again.
    for (QCheckBox *box : {chkOfficeBal, chkClientBal, chkZeroBal, chkNegativeBal, chkInterest}) {
        box->setChecked(false);
        box->setEnabled(true);
    }
}

// The options that exclude each other: ticking one clears and disables its opposites, unticking any
// clears them all.
void frmCR_MattersByRef::optionClicked(QCheckBox *box)
{
    // The reset goes further than the box clicked: with the office and zero boxes both ticked,
    // unticking the zero box clears the office box as well. Starting from nothing avoids working
    // out which disabled box is still excluded by another one.
    if (!box->isChecked()) {
        Reset_Balance_Options();
        return;
    }
    // Boxes that do not conflict can be ticked together, such as client balances with negative
    // balances. The last branch is the negative box, the one remaining of the four connected in
    // the constructor.
    QList<QCheckBox *> off;
    if (box == chkClientBal)
        off = {chkOfficeBal, chkZeroBal};
    else if (box == chkOfficeBal)
        off = {chkClientBal, chkInterest};
    else if (box == chkZeroBal)
        off = {chkNegativeBal};
    else
        off = {chkZeroBal, chkInterest};
    // Both steps are needed: a box that was only disabled would keep its tick, and Build_Report
    // reads the tick without looking at whether the box is enabled.
    for (QCheckBox *other : off) {
        other->setChecked(false);
        other->setEnabled(false);
    }
}

int frmCR_MattersByRef::Build_Report()
{
    // The exclusions are settled here once more, without relying on the boxes: client-only wins
    // over office-only, and office-only drops the interest. The criteria lines print these settled
    // values, so they tell what the list really does.
    const bool clientOnly = chkClientBal->isChecked();
    const bool officeOnly = chkOfficeBal->isChecked() && !clientOnly;
    const bool zero = chkZeroBal->isChecked();
    const bool negative = chkNegativeBal->isChecked();
    const bool withInterest = chkInterest->isChecked() && !officeOnly;
    const bool subTotals = chkClientSubTotal->isChecked();
    // Bands and rates once for the run; the interest runs to today.
    std::shared_ptr<const periodend::InterestTable> table;
    // Without the interest column the pointer stays null; that holds because the one callback that
    // dereferences it is set under the same condition. Shared, so the callback copies a pointer
    // and not the table.
    if (withInterest)
        table = std::make_shared<periodend::InterestTable>(
            periodend::InterestTable::load(common::DataConnection));
    // Read once, so that all matters of a run are worked out to the same day even if it passes
    // midnight.
    const QDate today = platform::os::today();

    reportout::RepPrint rep;
    openReport(rep);
    // The criteria have layouts of their own, a single wide column for the range and three equal
    // ones for the options, each set up on the report before its first print.
    ReportColumns line{0, 100};
    line.boldAt({0});
    line.setUp(rep);
    line.print(rep, {QStringLiteral("From Reference: ") + txtCliRef[0]->text() +
                     QStringLiteral("     To Reference: ") + txtCliRef[1]->text()});
    ReportColumns three{0, 33, 33, 33};
    three.boldAt({0, 1, 2});
    three.setUp(rep);
    three.print(rep, {QStringLiteral("Only Matters With Balances On Client: ") + lists::yesNo(clientOnly),
                      QStringLiteral("Include Client Interest Column: ") + lists::yesNo(withInterest),
                      QStringLiteral("Show Office Account Balance Only: ") + lists::yesNo(officeOnly)});
    // The third cell is empty because the layout has three columns and there are five options to
    // show.
    three.print(rep, {QStringLiteral("Include Zero Balances: ") + lists::yesNo(zero),
                      QStringLiteral("Negative Balances Only: ") + lists::yesNo(negative), QString()});
    rep.DoLineBreak();

    MatterList list;
    const QStringList headings = {
        lists::matterRef(),        QStringLiteral("Client Name"),    QStringLiteral("Description"),
        QStringLiteral("FE"),      QStringLiteral("Office Balance"), QStringLiteral("Client Balance"),
        QStringLiteral("Interest")};
    // The three layouts take their headings from the front of one list: office-only stops after
    // Office Balance (5), the plain list after Client Balance (6), and the interest list uses all
    // 7. Money columns start at 4 in each, which lets the callbacks below share one way of filling
    // them.
    if (officeOnly)
        list.columns = lists::layout({0, 12, 24, 28, 7, 14}, headings.mid(0, 5), {4},
                                     {{0, reportout::WidestMatter}, {3, WidestCode}});
    else if (withInterest)
        list.columns = lists::layout({0, 12, 20, 22, 7, 13, 13, 13}, headings, {4, 5, 6},
                                     {{0, reportout::WidestMatter}, {3, WidestCode}});
    else
        list.columns = lists::layout({0, 12, 24, 28, 7, 14, 14}, headings.mid(0, 6), {4, 5},
                                     {{0, reportout::WidestMatter}, {3, WidestCode}});
    // Must agree with the layout chosen above: it is the number of money cells added after the
    // four text cells, and a mismatch would leave a heading without an amount or an amount without
    // a heading.
    const int moneyColumns = officeOnly ? 1 : withInterest ? 3 : 2;
    lists::clientRange(list.where, txtCliRef);
    list.order = QStringLiteral("m.Number COLLATE NOCASE");
    list.fewColumns = !withInterest;
    // Carries the interest of the current matter from prepare to detail and amounts. There is one
    // value for the whole run and not one a matter, so those callbacks must be finished with a
    // matter before prepare takes the next. Without the interest column it stays at zero and is
    // not printed.
    auto earned = std::make_shared<Currency>();
    if (withInterest) {
        // The matter's lines are asked for only with the interest column, narrowed to those that
        // clientAccountLines() selects.
        list.withLines = true;
        list.linesOn = clientAccountLines();
        list.prepare = [=](MatterRecord &m) {
            *earned = frmCR_InterestClient::Calc_Client_Interest_Span(m, QDate(), today, *table);
        };
    }
    const Currency none;
    // Returns true for a matter to leave out. The options are copied into the lambda, and the
    // three branches follow the layout: client balance alone, office balance alone, or both.
    list.skip = [=](const MatterRecord &m) {
        // A zero client balance is left out whatever the zero box says, and with the negative
        // option a positive one goes too: 20 is skipped, -20 is listed.
        if (clientOnly)
            return m.client == none || (negative && m.client > none);
        // The negative test uses >=, so with that option a zero office balance is left out even
        // when zero balances are included. Without it, zeros depend on the zero box and any other
        // balance is listed.
        if (officeOnly)
            return (m.office == none && !zero) || (negative && m.office >= none);
        // With the negative option one negative side is enough: office -5 with client 100 is
        // listed, while 0 with 100 is not. Without the option just the matters at zero on both
        // accounts are in question, and the zero box decides.
        return (lists::bothZero(m) && !zero) || (negative && m.office >= none && m.client >= none);
    };
    if (subTotals)
        // A matter written under its client in another case is in the client's sub-total.
        list.key = [](const MatterRecord &m) { return reportout::matterKey(m.clientRef); };
    // Adds the first one, two or three of office, client and interest to the text cells, so
    // detail, sub-total and total cut their values alike. value(i) gives a zero amount, not an
    // error, where the vector is shorter than the columns.
    const auto money = [moneyColumns](QStringList cells, const QVector<Currency> &values) {
        for (int i = 0; i < moneyColumns; ++i)
            cells << amountText(values.value(i));
        return cells;
    };
    // Hands over all three values whatever the layout: the sums are complete and `money` drops
    // those that have no column.
    list.amounts = [earned](const MatterRecord &m) { return QVector<Currency>{m.office, m.client, *earned}; };
    list.detail = [money, earned](const MatterRecord &m) {
        return money({m.number, clientName(m), m.description, m.feeEarner}, {m.office, m.client, *earned});
    };
    // The sub-total has no label, just the sums under their columns. The group line is set in
    // every case; whether there are groups depends on the key, which is set only with the
    // sub-total box.
    list.groupLine = [money](const QString &, const QVector<Currency> &sums) {
        return money({QString(), QString(), QString(), QString()}, sums);
    };
    list.totalLine = [money](const QVector<Currency> &sums, int) {
        return money({QString(), QString(), QString(), QStringLiteral("Total:")}, sums);
    };
    printMatterList(rep, list);
    return rep.MaxPage;
}

// ---- by fee earner

frmCR_MattersByFE::frmCR_MattersByFE()
{
    setWindowTitle(MatterTerm + QStringLiteral("s By ") + FeeEarnerTerm);
    const QString tip = FeeEarnerTerm + QStringLiteral(" list");
    txtFeeEarner[0] = boxRow(0, 0, "Label1_0", QStringLiteral("From ") + FeeEarnerTerm, "txtFeeEarner_0",
                             "cmdFeeList_0", tip, nullptr, &cmdFeeList[0]);
    txtFeeEarner[1] = boxRow(0, 1, "Label1_1", QStringLiteral("To "), "txtFeeEarner_1", "cmdFeeList_1", tip,
                             nullptr, &cmdFeeList[1]);
    txtCliRef = boxRow(1, 0, "Label1_2", QStringLiteral("For Client"), "txtCliRef", "cmdClientList",
                       QStringLiteral("Client list"), nullptr, &cmdClientList);
    chkZeroBal = checkRow(2, "chkZeroBal", QStringLiteral("Include zero balances"));
    finish();
    criteria.pair(txtFeeEarner[0], cmdFeeList[0], txtFeeEarner[1], cmdFeeList[1], BoxKind::FeeEarner);
    criteria.box(txtCliRef, cmdClientList, BoxKind::Client);
}

bool frmCR_MattersByFE::Form_Load()
{
    return ClientReportWindow::Form_Load();
}

namespace {
namespace lists {

// The lists grouped by a code of the matter (fee earner or matter type), each group totalled under the
// code's description.
struct CodeGroups
{
    // Written into the SQL text as it stands, for the conditions and for the order. An ending of "
    // COLLATE NOCASE" is looked for by that exact spelling to give the parameters the same
    // collation.
    QString column; // m.Fee_Earner COLLATE NOCASE or m.Description_Code
    QString table;  // of the descriptions
    // Also picks the value the groups are formed on: m.code when true, m.feeEarner when false. It
    // has to agree with `column`, or the rows would be sorted by one code and totalled by the
    // other.
    bool typeFirst; // the MT column before the FE column
    QString term;   // in the criteria line
    // Points at the window's array of two boxes, From at 0 and To at 1. The struct owns neither
    // these nor the client box; it is used during the call that prints the list.
    QLineEdit *const *boxes;
    QLineEdit *client;
    // True lists the matters at zero on both accounts as well.
    bool zero;
};

// The fee earner and matter type lists differ only in what CodeGroups holds. The group's code
// takes column 3 and the other code column 4, both as wide as WidestCode, so swapping them leaves
// the layout as it is.
void printCodeGroups(reportout::RepPrint &rep, const CodeGroups &g)
{
    printCriteria(rep, QStringLiteral("From ") + g.term + QStringLiteral(": ") + g.boxes[0]->text() +
                           QStringLiteral("     To ") + g.term + QStringLiteral(": ") + g.boxes[1]->text() +
                           QStringLiteral("       For Client: ") + g.client->text());
    MatterList list;
    const QString fe = QStringLiteral("FE");
    const QString mt = QStringLiteral("MT");
    list.columns = layout({0, 11, 22, 24, 7, 7, 14, 14},
                          {matterRef(), QStringLiteral("Client Name"), QStringLiteral("Description"),
                           g.typeFirst ? mt : fe, g.typeFirst ? fe : mt, QStringLiteral("Office Balance"),
                           QStringLiteral("Client Balance")},
                          {5, 6}, {{0, reportout::WidestMatter}, {3, WidestCode}, {4, WidestCode}});
    // Trimmed, so a box holding just spaces sets no bound. The criteria line above prints the text
    // as it was typed.
    const QString from = g.boxes[0]->text().trimmed();
    const QString to = g.boxes[1]->text().trimmed();
    // Empty boxes set no bound: matters without a code are listed in a group of their own.
    const QString bound = g.column.endsWith(QLatin1StringView(" COLLATE NOCASE"))
                              ? QStringLiteral("? COLLATE NOCASE")
                              : QStringLiteral("?");
    // With either bound set, a matter whose code is NULL drops out, since a comparison with NULL
    // is not true in SQL. The group without a code therefore appears only when both boxes are
    // empty.
    if (!from.isEmpty())
        list.where.add(g.column + QStringLiteral(" >= ") + bound, {from});
    if (!to.isEmpty())
        list.where.add(g.column + QStringLiteral(" <= ") + bound, {to});
    list.where.equals(QStringLiteral("m.Reference COLLATE NOCASE"), g.client->text());
    // The group column must come first: it brings the matters of one code together, so that each
    // code has its total in one place. The matter number orders them inside the group.
    list.order = g.column + QStringLiteral(" NULLS FIRST, m.Number COLLATE NOCASE");
    // Copied out so that the callbacks hold plain flags and no reference to `g`, which belongs to
    // the caller.
    const bool zero = g.zero;
    const bool typeFirst = g.typeFirst;
    list.skip = [zero](const MatterRecord &m) { return !zero && bothZero(m); };
    // The same choice as in column 3 of the detail, so the code printed there is the one the group
    // is totalled by.
    list.key = [typeFirst](const MatterRecord &m) { return typeFirst ? m.code : m.feeEarner; };
    list.detail = [typeFirst](const MatterRecord &m) {
        return QStringList{m.number,
                           clientName(m),
                           m.description,
                           typeFirst ? m.code : m.feeEarner,
                           typeFirst ? m.feeEarner : m.code,
                           amountText(m.office),
                           amountText(m.client)};
    };
    list.amounts = balances;
    // One cache serves all group lines of the run and is shared because the callback outlives this
    // statement's scope in the list.
    auto names = std::make_shared<DescriptionCache>(g.table);
    // The label goes into the wide Description column, since a code with its description would not
    // fit a code column. Two empty cells follow for the codes, which brings the sums to columns 5
    // and 6 under the balances.
    list.groupLine = [names](const QString &key, const QVector<Currency> &sums) {
        return QStringList{QString(),
                           QString(),
                           QStringLiteral("Total for ") + key + QLatin1Char(' ') + names->of(key),
                           QString(),
                           QString(),
                           amountText(sums[0]),
                           amountText(sums[1])};
    };
    // Four blanks put "Total:" in the second code column, next to the balances in 5 and 6.
    lists::balancesTotal(list, 4);
    printMatterList(rep, list);
}

} // namespace lists
} // namespace

int frmCR_MattersByFE::Build_Report()
{
    reportout::RepPrint rep;
    openReport(rep);
    // The values fill CodeGroups in the order of its fields. `false` goes with m.Fee_Earner: the
    // FE column stands first and the groups are formed on the fee earner, with names from
    // FeeEarners.
    lists::printCodeGroups(rep, {QStringLiteral("m.Fee_Earner COLLATE NOCASE"), QStringLiteral("FeeEarners"),
                                 false, FeeEarnerTerm, txtFeeEarner, txtCliRef, chkZeroBal->isChecked()});
    return rep.MaxPage;
}

// ---- by matter type

frmCR_MattersByMT::frmCR_MattersByMT()
{
    setWindowTitle(MatterTerm + QStringLiteral("s By ") + common::MatterTypeTerm);
    const QString tip = common::MatterTypeTerm + QStringLiteral(" list");
    txtMatterType[0] = boxRow(0, 0, "Label1_0", QStringLiteral("From ") + common::MatterTypeTerm,
                              "txtMatterType_0", "cmdMatterTypeList_0", tip, nullptr, &cmdMatterTypeList[0]);
    txtMatterType[1] = boxRow(0, 1, "Label1_1", QStringLiteral("To "), "txtMatterType_1",
                              "cmdMatterTypeList_1", tip, nullptr, &cmdMatterTypeList[1]);
    txtCliRef = boxRow(1, 0, "Label1_2", QStringLiteral("For Client"), "txtCliRef", "cmdClientList",
                       QStringLiteral("Client list"), nullptr, &cmdClientList);
    chkZeroBal = checkRow(2, "chkZeroBal", QStringLiteral("Include zero balances"));
    finish();
    criteria.pair(txtMatterType[0], cmdMatterTypeList[0], txtMatterType[1], cmdMatterTypeList[1],
                  BoxKind::MatterType);
    criteria.box(txtCliRef, cmdClientList, BoxKind::Client);
}

int frmCR_MattersByMT::Build_Report()
{
    reportout::RepPrint rep;
    openReport(rep);
    // Here `true` goes with m.Description_Code, so the MT column stands first, the groups are
    // formed on the matter type and their names come from MatterTypes.
    lists::printCodeGroups(rep, {QStringLiteral("m.Description_Code COLLATE NOCASE"),
                                 QStringLiteral("MatterTypes"), true, common::MatterTypeTerm, txtMatterType,
                                 txtCliRef, chkZeroBal->isChecked()});
    return rep.MaxPage;
}

// ---- by value

frmCR_MattersValue::frmCR_MattersValue()
{
    setWindowTitle(MatterTerm + QStringLiteral("s By Property - Loan - Settlement Value"));
    grid->addWidget(widgets::named<QLabel>(
                        this, "Label1_3", QStringLiteral("Select Report by :-     (zero values not listed)")),
                    0, 0, 1, 6);
    optOverall = widgets::named<QRadioButton>(this, "optOverall", QStringLiteral("Property Value"));
    optLoan = widgets::named<QRadioButton>(this, "optLoan", QStringLiteral("Loan Value "));
    optSettlement = widgets::named<QRadioButton>(this, "optSettlement", QStringLiteral("Settlement Value "));
    grid->addWidget(optOverall, 1, 0);
    grid->addWidget(optLoan, 1, 1);
    grid->addWidget(optSettlement, 1, 3);
    txtMatterType = boxRow(2, 0, "Label1_2", common::MatterTypeTerm, "txtMatterType", "cmdMatList",
                           common::MatterTypeTerm + QStringLiteral(" list"), nullptr, &cmdMatList);
    datePair(3, QStringLiteral("Opened From"), txtDate, cmdDate);
    finish();
    criteria.box(txtMatterType, cmdMatList, BoxKind::MatterType);
}

// The default choice is made after the base class has loaded the form, and a failed load is passed
// on without touching the buttons.
bool frmCR_MattersValue::Form_Load()
{
    if (!ClientReportWindow::Form_Load())
        return false;
    optOverall->setChecked(true);
    return true;
}

int frmCR_MattersValue::Build_Report()
{
    // The kind chosen selects, orders and averages.
    const int kind = optLoan->isChecked() ? 1 : optSettlement->isChecked() ? 2 : 0;
    // Both arrays are indexed by `kind` and must keep the order property, loan, settlement, which
    // is also the order of the sums and of the last three columns. A column name cannot be bound
    // as an SQL parameter, so it is picked from this fixed list and joined into the text.
    static const char *columns[] = {"m.TransValue", "m.LoanValue", "m.SettleValue"};
    static const char *names[] = {"Property Value", "Loan Value", "Settlement Value"};
    const QString column = QString::fromLatin1(columns[kind]);
    reportout::RepPrint rep;
    openReport(rep);
    printCriteria(rep, QStringLiteral("Selected by ") + QString::fromLatin1(names[kind]) +
                           QStringLiteral(".  For ") + common::MatterTypeTerm + QStringLiteral(": ") +
                           txtMatterType->text() + QStringLiteral("    Opened from: ") + txtDate[0]->text() +
                           QStringLiteral("     To: ") + txtDate[1]->text());
    MatterList list;
    // Leaves out a missing value as well as a zero one, because NULL <> 0 is not true in SQL.
    // Every matter listed thus has a value of the chosen kind, which is what makes the count
    // usable for the average.
    list.where.add(column + QStringLiteral(" <> 0"))
        .equals(QStringLiteral("m.Description_Code COLLATE NOCASE"), txtMatterType->text().trimmed());
    lists::datesBetween(list, QStringLiteral("m.Start_Date"), txtDate);
    // Largest value first; the number settles the order of equal values.
    list.order = column + QStringLiteral(" DESC, m.Number COLLATE NOCASE");
    // The heading follows the term in use: "Matter" gives "MT".
    const QString m0 = MatterTerm.left(1) + QLatin1Char('T');
    list.columns =
        lists::layout({0, 11, 25, 10, 6, 6, 14, 14, 14},
                      {QStringLiteral("Reference"), QStringLiteral("Description"), QStringLiteral("Opened"),
                       m0, QStringLiteral("FE"), QStringLiteral("Property Value"),
                       QStringLiteral("Loan Value"), QStringLiteral("Settlement Value")},
                      {5, 6, 7}, {{0, reportout::WidestMatter}, {2, reportout::WidestDate}, {4, WidestCode}});
    // A missing value leaves its cell empty, whereas a stored zero is printed as 0.00. The
    // difference matters for the two kinds not chosen, which may be absent in a listed matter.
    const auto value = [](const std::optional<Currency> &v) {
        return v ? platform::runtime::Format(*v, QStringLiteral("#,##0.00")) : QString();
    };
    list.detail = [value](const MatterRecord &m) {
        return QStringList{m.number,    m.description,       dateText(m.start),  m.code,
                           m.feeEarner, value(m.transValue), value(m.loanValue), value(m.settleValue)};
    };
    // A missing value counts as zero in the sums, since each matter has to give three amounts for
    // the three columns.
    list.amounts = [](const MatterRecord &m) {
        return QVector<Currency>{m.transValue.value_or(Currency()), m.loanValue.value_or(Currency()),
                                 m.settleValue.value_or(Currency())};
    };
    // `listed` is the number of matters printed, shown under Description. The label follows in the
    // Opened column and the three sums sit in columns 5 to 7.
    list.totalLine = [value](const QVector<Currency> &sums, int listed) {
        return QStringList{QString(),
                           QString::number(listed) + QLatin1Char(' ') + MatterTerm + QLatin1Char('s'),
                           QStringLiteral("Total:"),
                           QString(),
                           QString(),
                           value(sums[0]),
                           value(sums[1]),
                           value(sums[2])};
    };
    // Adds a line below the total with the average of the chosen kind only. The other two are not
    // averaged: they may be missing or zero in some of the matters counted.
    list.afterTotal = [value, kind](reportout::RepPrint &r, const QVector<Currency> &sums, int listed) {
        // With nothing listed there is no average, and the division below would be by zero.
        if (listed <= 0)
            return;
        QStringList cells(8);
        // Column 2 places the label right under "Total:".
        cells[2] = QStringLiteral("Average:");
        // The division is done on the raw integer behind the amount and rounded to the nearest raw
        // unit: a raw sum of 1000 over 3 matters gives 333. The cell is found from `kind`, so a
        // loan average (1) goes to column 6.
        cells[5 + kind] = value(Currency::fromRaw(qRound64(static_cast<double>(sums[kind].raw()) / listed)));
        r.DoTotal(cells);
    };
    printMatterList(rep, list);
    return rep.MaxPage;
}

// ---- having had negative balances

frmCR_MattersNeg::frmCR_MattersNeg()
{
    setWindowTitle(MatterTerm + QStringLiteral("s Having Had Negative Balances"));
    datePair(0, QStringLiteral("From Date"), txtDate, cmdDate);
    txtFeeEarner = boxRow(1, 0, "Label1_2", FeeEarnerTerm, "txtFeeEarner", "cmdFeeList",
                          FeeEarnerTerm + QStringLiteral(" list"), nullptr, &cmdFeeList);
    finish();
    criteria.box(txtFeeEarner, cmdFeeList, BoxKind::FeeEarner);
}

int frmCR_MattersNeg::Build_Report()
{
    // Both dates go into the query in every case, unlike datesBetween, which leaves out the
    // condition for an empty side.
    const QDate from = reportout::dateFrom(txtDate[0]->text());
    const QDate to = reportout::dateTo(txtDate[1]->text());
    reportout::RepPrint rep;
    openReport(rep);
    printCriteria(rep, QStringLiteral("From Date: ") + txtDate[0]->text() + QStringLiteral("     To date: ") +
                           txtDate[1]->text() + QStringLiteral("     For ") + FeeEarnerTerm +
                           QStringLiteral(": ") + txtFeeEarner->text());
    MatterList list;
    list.where.equals(QStringLiteral("m.Fee_Earner COLLATE NOCASE"), txtFeeEarner->text());
    list.order = QStringLiteral("m.Fee_Earner COLLATE NOCASE NULLS FIRST, m.Number COLLATE NOCASE");
    // Only the matters found come back, not every line.
    const MatterSet had = mattersHadNegativeBalances(from, to);
    // The inner join does the selecting: a matter the sub-select does not return has no row to
    // join and drops out. The numbers are matched without regard to case.
    list.join = QStringLiteral(" INNER JOIN (") + had.sql +
                QStringLiteral(") n ON n.Had COLLATE NOCASE = m.Number COLLATE NOCASE");
    // The sub-select's placeholders are part of the join text, so their values must go along with
    // it, in the order in which it names them.
    list.joinParams = had.params;
    // No column is an amount, so the list of amount columns is empty.
    list.columns = lists::layout({0, 11, 24, 30, 8},
                                 {QStringLiteral("Reference"), QStringLiteral("Client Name"),
                                  MatterTerm + QStringLiteral(" Details"), QStringLiteral("FE")},
                                 {}, {{0, reportout::WidestMatter}, {3, WidestCode}});
    // A gap, not a total, between the fee earners.
    auto printedAny = std::make_shared<bool>(false);
    // Together with `printedAny` this remembers the previous row between calls of detail. The flag
    // is needed as well, because an empty fee earner on the first row could not be told from
    // "nothing printed yet" by the text alone.
    auto current = std::make_shared<QString>();
    // Detail also moves the print position: rows for AB, AB, CD get one gap, before the third.
    // `rep` is held by reference, which works because the list is printed before this function
    // returns.
    list.detail = [&rep, printedAny, current](const MatterRecord &m) {
        if (*printedAny && m.feeEarner != *current)
            rep.Skip_Y(0.25f);
        *current = m.feeEarner;
        *printedAny = true;
        return QStringList{m.number, clientName(m), m.description, m.feeEarner};
    };
    // Returns no values: there is neither a group line nor a total line here to use them.
    list.amounts = [](const MatterRecord &) { return QVector<Currency>{}; };
    printMatterList(rep, list);
    return rep.MaxPage;
}

// ---- by diary date, limitation date and client partner

frmCR_MattersDiary::frmCR_MattersDiary(DatedList kind) : kind_(kind)
{
    // One class serves three lists, and `kind` decides which boxes exist. The partner list returns
    // early without creating the date and fee earner boxes, and the dated lists do not create the
    // partner boxes or the zero box, so Build_Report must branch on kind_ before it reads any of
    // them.
    const QString feeTip = FeeEarnerTerm + QStringLiteral(" list");
    if (kind == DatedList::ClientPartner) {
        setWindowTitle(MatterTerm + QStringLiteral("s By Client ") + common::PartnerTerm);
        txtCliPartner[0] = boxRow(0, 0, "Label1_0", QStringLiteral("From Client ") + common::PartnerTerm,
                                  "txtCliPartner_0", "cmdFeeList_0", feeTip, nullptr, &cmdPartnerList[0]);
        txtCliPartner[1] = boxRow(0, 1, "Label1_1", QStringLiteral("To "), "txtCliPartner_1", "cmdFeeList_1",
                                  feeTip, nullptr, &cmdPartnerList[1]);
        chkZeroBal = checkRow(1, "chkZeroBal", QStringLiteral("Include zero balances"));
        finish();
        criteria.pair(txtCliPartner[0], cmdPartnerList[0], txtCliPartner[1], cmdPartnerList[1],
                      BoxKind::Partner);
        return;
    }
    const bool diary = kind == DatedList::Diary;
    setWindowTitle(MatterTerm + (diary ? QStringLiteral("s By Diary Date")
                                       : QStringLiteral("s By ") + common::LimitationTerm));
    datePair(0, diary ? QStringLiteral("From Diary Date") : QStringLiteral("From ") + common::LimitationTerm,
             txtDate, cmdDate);
    txtFeeEarner =
        boxRow(1, 0, "Label1_2", FeeEarnerTerm, "txtFeeEarner", "cmdFeeList", feeTip, nullptr, &cmdFeeList);
    finish();
    criteria.box(txtFeeEarner, cmdFeeList, BoxKind::FeeEarner);
}

bool frmCR_MattersDiary::Form_Load()
{
    return ClientReportWindow::Form_Load();
}

int frmCR_MattersDiary::Build_Report()
{
    reportout::RepPrint rep;
    openReport(rep);
    MatterList list;
    // The two balances are the starting choice for all three kinds; the diary list replaces it
    // further down because it sums the budget too.
    list.amounts = lists::balances;
    // Used by the partner list: a partner's description is looked up among the fee earners, by the
    // same kind of code.
    auto names = std::make_shared<DescriptionCache>(QStringLiteral("FeeEarners"));
    const QString ref = lists::matterRef();
    const QString office = QStringLiteral("Office Balance");
    const QString client = QStringLiteral("Client Balance");
    const QString empty;
    if (kind_ == DatedList::ClientPartner) {
        const bool zero = chkZeroBal->isChecked();
        const QString partner = common::PartnerTerm;
        printCriteria(rep, QStringLiteral("From Client ") + partner + QStringLiteral(": ") +
                               txtCliPartner[0]->text() + QStringLiteral("     To Client ") + partner +
                               QStringLiteral(": ") + txtCliPartner[1]->text());
        // Trimmed before the test, so spaces alone set no bound. With either bound set, clients
        // without a partner drop out, as NULL satisfies no comparison.
        const QString from = txtCliPartner[0]->text().trimmed();
        const QString to = txtCliPartner[1]->text().trimmed();
        if (!from.isEmpty())
            list.where.add(QStringLiteral("c.Partner COLLATE NOCASE >= ? COLLATE NOCASE"), {from});
        if (!to.isEmpty())
            list.where.add(QStringLiteral("c.Partner COLLATE NOCASE <= ? COLLATE NOCASE"), {to});
        // The partner belongs to the client and not to the matter, so it is fetched as an extra
        // column. It arrives as m.extra[0], where the key callback below reads it.
        list.extra = {QStringLiteral("c.Partner")};
        // Partner first, so that a partner's matters come together for their sub-total, with those
        // lacking a partner at the top.
        list.order = QStringLiteral("c.Partner COLLATE NOCASE NULLS FIRST, m.Number COLLATE NOCASE");
        lists::balanceColumns(list);
        list.skip = [zero](const MatterRecord &m) { return !zero && lists::bothZero(m); };
        list.key = [](const MatterRecord &m) { return m.extra.value(0).toString(); };
        // The label with the partner's description takes the wide Description column; the empty FE
        // cell after it brings the sums to columns 4 and 5.
        list.groupLine = [names, empty](const QString &key, const QVector<Currency> &sums) {
            return QStringList{empty,
                               empty,
                               QStringLiteral("Tot. for ") + key + QLatin1Char(' ') + names->of(key),
                               empty,
                               amountText(sums[0]),
                               amountText(sums[1])};
        };
        lists::balancesTotal(list, 3);
        printMatterList(rep, list);
        return rep.MaxPage;
    }

    const bool diary = kind_ == DatedList::Diary;
    // Used for both the condition and the order, so the column the user filters on is the one the
    // rows are sorted by.
    const QString dateColumn = diary ? QStringLiteral("m.Diary_Date") : QStringLiteral("m.Limitation_Date");
    printCriteria(rep, QStringLiteral("From Date: ") + txtDate[0]->text() + QStringLiteral("     To Date: ") +
                           txtDate[1]->text() + QStringLiteral("     For Fee Earner: ") +
                           txtFeeEarner->text());
    // Empty date boxes set no bound: matters without a date are listed too, first in their group.
    lists::datesBetween(list, dateColumn, txtDate);
    list.where.equals(QStringLiteral("m.Fee_Earner COLLATE NOCASE"), txtFeeEarner->text());
    // The fee earner comes before the date because the groups are formed on it; the dates run in
    // order inside each group and the number settles equal dates.
    list.order = QStringLiteral("m.Fee_Earner COLLATE NOCASE NULLS FIRST, ") + dateColumn +
                 QStringLiteral(" NULLS FIRST, m.Number COLLATE NOCASE");
    list.key = [](const MatterRecord &m) { return m.feeEarner; };
    const auto under = [](const MatterRecord &m) {
        return m.undertaking ? QStringLiteral("Yes") : QStringLiteral("No");
    };
    if (diary) {
        // Eight columns, with the budget standing before the two balances. The amounts below are
        // in another order, so the group and total lines have to rearrange them.
        list.columns = lists::layout(
            {0, 10, 12, 28, 7, 6, 11, 12, 14},
            {QStringLiteral("Diary Date"), ref, QStringLiteral("Description"), QStringLiteral("FE"),
             QStringLiteral("Under."), QStringLiteral("Budget"), office, client},
            {5, 6, 7}, {{0, reportout::WidestDate}, {1, reportout::WidestMatter}, {3, WidestCode}});
        list.detail = [under](const MatterRecord &m) {
            return QStringList{dateText(m.diary),
                               m.number,
                               m.description,
                               m.feeEarner,
                               under(m),
                               amountText(m.budget.value_or(Currency())),
                               amountText(m.office),
                               amountText(m.client)};
        };
        // Office and client keep the places 0 and 1 they have in the other lists and the budget is
        // added as 2. Sums of {10, 20, 300} are therefore printed as 300, 10, 20, to stand under
        // Budget, Office Balance and Client Balance. A missing budget counts as zero.
        list.amounts = [](const MatterRecord &m) {
            return QVector<Currency>{m.office, m.client, m.budget.value_or(Currency())};
        };
        // The label goes into the FE column with the code alone; no description is looked up for
        // it.
        list.groupLine = [empty](const QString &key, const QVector<Currency> &sums) {
            return QStringList{empty,
                               empty,
                               empty,
                               QStringLiteral("Total For ") + key + QLatin1Char(':'),
                               empty,
                               amountText(sums[2]),
                               amountText(sums[0]),
                               amountText(sums[1])};
        };
        // The label is one column further right than in the group line, with the sums in the same
        // three places.
        list.totalLine = [empty](const QVector<Currency> &sums, int) {
            return QStringList{empty,
                               empty,
                               empty,
                               empty,
                               QStringLiteral("Total:"),
                               amountText(sums[2]),
                               amountText(sums[0]),
                               amountText(sums[1])};
        };
    } else {
        // Fetched to tell whether the matter has a client row at all; the reference itself is not
        // printed.
        list.extra = {QStringLiteral("c.Reference")};
        list.columns = lists::layout(
            {0, 10, 12, 37, 7, 7, 13, 13},
            {QStringLiteral("Lim. Date"), ref, QStringLiteral("Client/Description"), QStringLiteral("FE"),
             QStringLiteral("Under."), office, client},
            {5, 6}, {{0, reportout::WidestDate}, {1, reportout::WidestMatter}, {3, WidestCode}});
        // A NULL client reference means that no client was found, and the name is replaced by a
        // fixed text so the line does not start with a bare dash. Client and description share one
        // column, which leaves room for wider text than two narrow ones.
        list.detail = [under](const MatterRecord &m) {
            const QString name = m.extra.value(0).isNull() ? QStringLiteral("Unknown Client") : clientName(m);
            return QStringList{dateText(m.limitation),
                               m.number,
                               name + QStringLiteral(" - ") + m.description,
                               m.feeEarner,
                               under(m),
                               amountText(m.office),
                               amountText(m.client)};
        };
        // The label is split over two narrow columns, "Tot. for" under FE and the code with its
        // colon under the next heading, so the sums stay in 5 and 6.
        list.groupLine = [empty](const QString &key, const QVector<Currency> &sums) {
            return QStringList{empty,
                               empty,
                               empty,
                               QStringLiteral("Tot. for"),
                               key + QLatin1Char(':'),
                               amountText(sums[0]),
                               amountText(sums[1])};
        };
        // Four blanks for seven columns, the same places as in the group line.
        lists::balancesTotal(list, 4);
    }
    printMatterList(rep, list);
    return rep.MaxPage;
}

// ---- by date opened

frmCR_MattersDate::frmCR_MattersDate()
{
    setWindowTitle(MatterTerm + QStringLiteral("s By Date Opened"));
    datePair(0, QStringLiteral("Opened From"), txtDate, cmdDate);
    txtPartner = boxRow(1, 0, "Label1_2", common::PartnerTerm, "txtPartner", "cmdFeeList",
                        common::PartnerTerm + QStringLiteral(" list"), nullptr, &cmdFeeList);
    txtFeeEarner = boxRow(2, 0, "Label1_4", FeeEarnerTerm, "txtFeeEarner", "cmdFeeList1",
                          FeeEarnerTerm + QStringLiteral(" list"), nullptr, &cmdFeeList1);
    txtMatterType = boxRow(3, 0, "Label1_3", common::MatterTypeTerm, "txtMatterType", "cmdMatList",
                           common::MatterTypeTerm + QStringLiteral(" list"), nullptr, &cmdMatList);
    finish();
    // The button names do not tell their use here: cmdFeeList belongs to the partner box and
    // cmdFeeList1 to the fee earner box.
    criteria.box(txtPartner, cmdFeeList, BoxKind::Partner);
    criteria.box(txtFeeEarner, cmdFeeList1, BoxKind::FeeEarner);
    criteria.box(txtMatterType, cmdMatList, BoxKind::MatterType);
}

bool frmCR_MattersDate::Form_Load()
{
    return ClientReportWindow::Form_Load();
}

int frmCR_MattersDate::Build_Report()
{
    reportout::RepPrint rep;
    openReport(rep);
    printCriteria(rep, QStringLiteral("From Date: ") + txtDate[0]->text() + QStringLiteral("     To date: ") +
                           txtDate[1]->text() + QStringLiteral("     For ") + common::PartnerTerm +
                           QStringLiteral(": ") + txtPartner->text() + QStringLiteral("    ") +
                           FeeEarnerTerm + QStringLiteral(": ") + txtFeeEarner->text() +
                           QStringLiteral("    ") + common::MatterTypeTerm + QStringLiteral(": ") +
                           txtMatterType->text());
    MatterList list;
    lists::datesBetween(list, QStringLiteral("m.Start_Date"), txtDate);
    // The partner is that of the client (c.), while the fee earner and the type are those of the
    // matter (m.).
    list.where.equals(QStringLiteral("c.Partner COLLATE NOCASE"), txtPartner->text().trimmed())
        .equals(QStringLiteral("m.Fee_Earner COLLATE NOCASE"), txtFeeEarner->text().trimmed())
        .equals(QStringLiteral("m.Description_Code COLLATE NOCASE"), txtMatterType->text().trimmed());
    // With both date boxes empty, matters without an opening date are listed too, and this puts
    // them at the top.
    list.order = QStringLiteral("m.Start_Date NULLS FIRST, m.Number COLLATE NOCASE");
    list.columns = lists::layout(
        {0, 11, 12, 24, 6, 27, 7, 12},
        {QStringLiteral("Date Opened"), lists::matterRef(), QStringLiteral("Client Name"),
         QStringLiteral("MT"), QStringLiteral("Description"), QStringLiteral("FE"), QStringLiteral("Budget")},
        {6}, {{0, reportout::WidestDate}, {1, reportout::WidestMatter}, {3, WidestCode}, {5, WidestCode}});
    list.detail = [](const MatterRecord &m) {
        return QStringList{dateText(m.start), m.number,    clientName(m),      m.code,
                           m.description,     m.feeEarner, moneyText(m.budget)};
    };
    // The only amount is the budget, so sums[0] is the budget total; a matter without one adds
    // nothing.
    list.amounts = [](const MatterRecord &m) { return QVector<Currency>{m.budget.value_or(Currency())}; };
    // There is no key and so no sub-totals, just this line: the number of matters under
    // Description, the label under FE and the sum under Budget.
    list.totalLine = [](const QVector<Currency> &sums, int listed) {
        return QStringList{QString(),
                           QString(),
                           QString(),
                           QString(),
                           QString::number(listed) + QLatin1Char(' ') + MatterTerm + QLatin1Char('s'),
                           QStringLiteral("Total:"),
                           amountText(sums[0])};
    };
    printMatterList(rep, list);
    return rep.MaxPage;
}

// ---- by status

frmCR_MatterStatus::frmCR_MatterStatus()
{
    setWindowTitle(MatterTerm + QStringLiteral("s By Status"));
    grid->addWidget(widgets::named<QLabel>(this, "Label1_0", QStringLiteral("Select Status")), 0, 0);
    cboStatus = widgets::named<QComboBox>(this, "cboStatus");
    // The order is fixed: Build_Report turns the index into a status code with an array in the
    // same order, so an entry added or moved here must be added or moved there.
    cboStatus->addItems({QStringLiteral("Open"), QStringLiteral("Closed"), QStringLiteral("Archive")});
    grid->addWidget(cboStatus, 0, 1);
    chkZeroBalances = checkRow(1, "chkZeroBalances", QStringLiteral("Zero balances only"));
    chkIncTransactions = checkRow(2, "chkIncTransactions", QStringLiteral("Include transaction details"));
    txtFeeEarner = boxRow(3, 0, "Label1_2", FeeEarnerTerm, "txtFeeEarner", "cmdFeeList",
                          FeeEarnerTerm + QStringLiteral(" list"), nullptr, &cmdFeeList);
    finish();
    criteria.box(txtFeeEarner, cmdFeeList, BoxKind::FeeEarner);
    // `activated` is emitted when the user picks an entry and not when code sets the index, which
    // is why Form_Load calls the handler itself.
    on(cboStatus, qOverload<int>(&QComboBox::activated), &frmCR_MatterStatus::cboStatus_Click);
}

bool frmCR_MatterStatus::Form_Load()
{
    if (!ClientReportWindow::Form_Load())
        return false;
    // The index is set before the handler is called, because the handler reads it to decide
    // whether the zero box is available.
    cboStatus->setCurrentIndex(0);
    cboStatus_Click();
    return true;
}

// "Zero balances only" is offered for open matters alone. Its tick is cleared at every choice,
// even of Open again, so a tick cannot stay behind in a disabled box, where Build_Report would
// still read it.
void frmCR_MatterStatus::cboStatus_Click()
{
    const bool open = cboStatus->currentIndex() == 0;
    chkZeroBalances->setChecked(false);
    chkZeroBalances->setEnabled(open);
}

int frmCR_MatterStatus::Build_Report()
{
    const bool lines = chkIncTransactions->isChecked();
    const bool zeroOnly = chkZeroBalances->isChecked();
    static const char *codes[] = {"O", "C", "A"};
    // Keeps the index inside the array: with nothing selected the index is -1 and becomes 0, Open.
    // The criteria line uses the same corrected index, so the status printed is the one selected
    // on.
    const int at = std::clamp(cboStatus->currentIndex(), 0, 2);
    reportout::RepPrint rep;
    openReport(rep);
    printCriteria(rep, QStringLiteral("Status: ") + cboStatus->itemText(at) +
                           QStringLiteral("    For Fee Earner: ") + txtFeeEarner->text());
    MatterList list;
    list.where.equals(QStringLiteral("m.Status"), QString::fromLatin1(codes[at]))
        .equals(QStringLiteral("m.Fee_Earner COLLATE NOCASE"), txtFeeEarner->text().trimmed());
    list.order = QStringLiteral("m.Number COLLATE NOCASE");
    // The lines are asked for only when the details are to be printed, as the callback set below
    // is their one use here.
    list.withLines = lines;
    lists::balanceColumns(list);
    // The opposite sense of the zero box in the other lists: here a tick leaves out the matters
    // that have a balance and keeps those at zero on both accounts.
    list.skip = [zeroOnly](const MatterRecord &m) { return zeroOnly && !lists::bothZero(m); };
    // Prints the transactions of a matter from the lines read with it, without running balances.
    // `rep` is captured by reference and outlives the call of printMatterList.
    if (lines)
        list.after = [&rep](const MatterRecord &m) {
            ListingOptions options;
            options.runningBalances = false;
            printMatterTransactions(rep, m.lines, options);
        };
    lists::balancesTotal(list, 3);
    printMatterList(rep, list);
    return rep.MaxPage;
}

} // namespace clientreports

namespace clientreports {

// ---- balances to a period or a date

frmCR_MattersPeriod::frmCR_MattersPeriod()
{
    setWindowTitle(MatterTerm + QStringLiteral(" Balances to Period or Date"));
    optBalanceType[0] = widgets::named<QRadioButton>(this, "optBalanceType_0", QStringLiteral("To Period"));
    optBalanceType[1] = widgets::named<QRadioButton>(this, "optBalanceType_1", QStringLiteral("To Date"));
    grid->addWidget(optBalanceType[0], 0, 0);
    txtPeriod = widgets::named<QLineEdit>(this, "txtPeriod");
    // Two digits at most and nothing but digits while typing; whether the number is a valid period
    // is checked below. The pattern accepts an empty text too, so that the box can be cleared to
    // type another number.
    txtPeriod->setMaxLength(2);
    txtPeriod->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtPeriod));
    grid->addWidget(txtPeriod, 0, 1);
    grid->addWidget(optBalanceType[1], 1, 0);
    // The label is empty because the "To Date" button stands in the same row and says what the box
    // is for.
    txtDate = boxRow(1, 0, "Label1_2", QString(), "txtDate", "cmdDate", QString(), nullptr, &cmdDate);
    txtMatterRef[0] = boxRow(
        2, 0, "Label1_0", QStringLiteral("From ") + MatterTerm + QStringLiteral(" Reference"),
        "txtMatterRef_0", "cmdMatterList_0", QStringLiteral("Matter list"), nullptr, &cmdMatterList[0]);
    txtMatterRef[1] = boxRow(2, 1, "Label1_1", QStringLiteral("To "), "txtMatterRef_1", "cmdMatterList_1",
                             QStringLiteral("Matter list"), nullptr, &cmdMatterList[1]);
    chkZeroBal = checkRow(3, "chkZeroBal", QStringLiteral("Include zero balances"));
    finish();
    criteria.pair(txtMatterRef[0], cmdMatterList[0], txtMatterRef[1], cmdMatterList[1], BoxKind::Matter);
    criteria.box(txtDate, cmdDate, BoxKind::Date);
    // Here an empty date is refused too.
    criteria.require(txtDate);
    // Accepts 1 up to the current period: with 7 current, 1 to 7 pass, while 0, 8 and an empty box
    // are refused. currentPeriod_ is read when the check runs and not when it is set, so the value
    // that Form_Load stores later is the one that counts.
    validation()->setCheck(txtPeriod, [this] {
        bool ok = false;
        const int period = txtPeriod->text().toInt(&ok);
        return (ok && period >= 1 && period <= currentPeriod_) ||
               reportout::refuse(QStringLiteral("Invalid period number."));
    });
    // Both buttons lead to one handler, which looks at the state of the first and so needs no
    // argument.
    for (QRadioButton *o : optBalanceType)
        on(o, &QRadioButton::clicked, &frmCR_MattersPeriod::optBalanceType_Click);
}

bool frmCR_MattersPeriod::Form_Load()
{
    if (!ClientReportWindow::Form_Load())
        return false;
    // Stored before the form is used: the check on the period box, cmdOk_Click and Build_Report
    // all compare with it.
    currentPeriod_ = common::Get_Current_Period();
    txtPeriod->setText(QString::number(currentPeriod_));
    optBalanceType[0]->setChecked(true);
    // Setting the button in code emits no clicked signal, so the boxes are enabled and disabled by
    // calling the handler here.
    optBalanceType_Click();
    return true;
}

// Keeps exactly one of the two bounds open for entry, with the date button following its box. The
// text of the disabled box is kept, so switching back and forth loses nothing.
void frmCR_MattersPeriod::optBalanceType_Click()
{
    const bool period = optBalanceType[0]->isChecked();
    txtPeriod->setEnabled(period);
    txtDate->setEnabled(!period);
    cmdDate->setEnabled(!period);
}

// An earlier period is bounded by the transaction number its month end recorded; without that record the
// bound is unknown, so the user is told rather than shown every matter at nothing.
void frmCR_MattersPeriod::cmdOk_Click()
{
    const int period = txtPeriod->text().toInt();
    // The conditions narrow from left to right, and the month end is looked up only for a period
    // before the current one. The current period has no end yet and a date needs no record, so
    // both go straight to the report.
    if (optBalanceType[0]->isChecked() && period < currentPeriod_ &&
        common::Get_Period_Start_Trans(static_cast<qint16>(period)) <= 0) {
        platform::ui::MsgBox(
            QStringLiteral("Period ") + txtPeriod->text() +
                QStringLiteral(" has no month end record, so its balances cannot be worked out."),
            platform::ui::MsgButtons::vbOKOnly, platform::ui::MsgIcon::vbExclamation);
        // Leaves before Run_Report, so Build_Report is not reached with a period whose bound would
        // be zero.
        return;
    }
    Run_Report();
}

int frmCR_MattersPeriod::Build_Report()
{
    const bool byPeriod = optBalanceType[0]->isChecked();
    const QString periodText = txtPeriod->text();
    const int period = periodText.toInt();
    // Stays the bound when the current period is asked for; an earlier period replaces it with the
    // number recorded at its month end. The query uses `<`, so with 500 recorded the last
    // transaction counted is 499.
    qint32 endTrans = 999999999;
    if (byPeriod && period < currentPeriod_)
        endTrans = common::Get_Period_Start_Trans(static_cast<qint16>(period));
    // An empty or invalid date becomes today. The date is used in the text and the query only when
    // the balances are to a date; by period it has no effect.
    QDate endDate = reportout::boxDate(txtDate->text());
    if (!endDate.isValid())
        endDate = platform::os::today();
    const bool zero = chkZeroBal->isChecked();

    reportout::RepPrint rep;
    openReport(rep);
    QString bound;
    // The wording tells the current period, which is still running, from an earlier one taken at
    // its end. The date is printed from endDate and not from the box, so it shows the day really
    // used.
    if (!byPeriod)
        bound = QStringLiteral("    To Date: ") + dateText(endDate) + QStringLiteral("   (Inclusive)");
    else if (period >= currentPeriod_)
        bound = QStringLiteral("    To Period: ") + periodText;
    else
        bound = QStringLiteral("    To End of Period: ") + periodText;
    printCriteria(rep, QStringLiteral("From Reference: ") + txtMatterRef[0]->text() +
                           QStringLiteral("     To Reference: ") + txtMatterRef[1]->text() + bound);
    MatterList list;
    // The same range is set again on the lines below, so that the sub-select sums the lines of
    // these matters and not of the whole table.
    list.where.between(QStringLiteral("m.Number COLLATE NOCASE"), txtMatterRef[0]->text(),
                       reportout::matterTo(txtMatterRef[1]->text()));
    list.order = QStringLiteral("m.Number COLLATE NOCASE");
    list.totalWhenNone = false;
    lists::balanceColumns(list);
    // The balances as the matter's lines up to the bound make them, never the stored ones: the lines of
    // the range summed by matter on the database (office debits less credits, client credits less debits,
    // a memo moving neither), so that no line is read into the program.
    reportout::SqlConditions lines;
    // A missing type is let through by name, because NULL <> 'MM' is not true in SQL and the line
    // would otherwise be lost from the balance.
    lines
        .between(QStringLiteral("mt.MatterRef COLLATE NOCASE"), txtMatterRef[0]->text(),
                 reportout::matterTo(txtMatterRef[1]->text()))
        .add(QStringLiteral("(t.Type IS NULL OR t.Type <> 'MM')"));
    // The number is compared with `<` and the date with `<=`: a transaction on the chosen day
    // counts, as the "(Inclusive)" in the heading says.
    if (byPeriod)
        lines.add(QStringLiteral("t.Number < ?"), {endTrans});
    else
        lines.add(QStringLiteral("t.Date <= ?"), {endDate});
    // Each line moves one account, by its two-letter code: OD 100 and OC 40 make an office balance
    // of 60, CC 200 and CD 50 a client balance of 150. The left join keeps a matter that has no
    // line up to the bound, with NULL sums; whether it is listed is decided later by the zero box.
    list.join =
        QStringLiteral(" LEFT JOIN (SELECT mt.MatterRef COLLATE NOCASE AS MatterRef, SUM(CASE WHEN "
                       "mt.DebitCredit = 'OD' THEN t.Net WHEN "
                       "mt.DebitCredit = 'OC' THEN -t.Net ELSE 0 END) AS Office, SUM(CASE WHEN "
                       "mt.DebitCredit = 'CC' THEN t.Net WHEN mt.DebitCredit = 'CD' THEN -t.Net ELSE 0 END) "
                       "AS Client FROM MatterTrans mt JOIN Transactions t ON t.Number = mt.TransLink AND "
                       "t.SubNumber = mt.SubLink") +
        lines.where() +
        QStringLiteral(" GROUP BY mt.MatterRef COLLATE NOCASE) b ON b.MatterRef COLLATE NOCASE = m.Number "
                       "COLLATE NOCASE");
    // The text of these conditions is inside the join, so their values are bound with the join and
    // not with the conditions on the matters.
    list.joinParams = lines.params();
    list.extra = {QStringLiteral("b.Office"), QStringLiteral("b.Client")};
    // Replaces the stored balances in the record, so that the skip, detail and amounts callbacks
    // shared with the other lists work on the balances at the bound without knowing of it. It has
    // to run before any of them.
    list.prepare = [](MatterRecord &m) {
        m.office = platform::db::currencyOf(m.extra.value(0));
        m.client = platform::db::currencyOf(m.extra.value(1));
    };
    list.skip = [zero](const MatterRecord &m) { return !zero && lists::bothZero(m); };
    // The label names the bound, so the total can be read without the criteria line.
    const QString totalLabel = byPeriod ? QStringLiteral("Total at end of period ") + periodText + u':'
                                        : QStringLiteral("Total at ") + dateText(endDate) + u':';
    // Used in place of balancesTotal because the label is long: it goes into the wide Description
    // column, and an empty FE cell keeps the sums in columns 4 and 5.
    list.totalLine = [totalLabel](const QVector<Currency> &sums, int) {
        return QStringList{QString(), QString(),           totalLabel,
                           QString(), amountText(sums[0]), amountText(sums[1])};
    };
    printMatterList(rep, list);
    return rep.MaxPage;
}

// ---- dormant matters

frmCR_MattersDormant::frmCR_MattersDormant()
{
    setWindowTitle(QStringLiteral("Dormant ") + MatterTerm + QStringLiteral("s"));
    const QString clientTip = QStringLiteral("Client list");
    const QString typeTip = common::MatterTypeTerm + QStringLiteral(" list");
    clientPair(0, txtCliRef, cmdClientList, clientTip);
    txtFeeEarner = boxRow(1, 0, "Label1_3", FeeEarnerTerm, "txtFeeEarner", "cmdFeeList",
                          FeeEarnerTerm + QStringLiteral(" list"), nullptr, &cmdFeeList);
    txtMatterType[0] = boxRow(2, 0, "Label1_4", common::MatterTypeTerm, "txtMatterType_0",
                              "cmdMatterTypeList_0", typeTip, nullptr, &cmdMatterTypeList[0]);
    txtMatterType[1] = boxRow(2, 1, "Label1_5", QStringLiteral("To "), "txtMatterType_1",
                              "cmdMatterTypeList_1", typeTip, nullptr, &cmdMatterTypeList[1]);
    txtDate = boxRow(3, 0, "Label1_2", QStringLiteral("Last transaction prior to"), "txtDate", "cmdDate",
                     QString(), nullptr, &cmdDate);
    txtDate->setMaxLength(10);
    chkOfficeTrans = checkRow(4, "chkOfficeTrans", QStringLiteral("On office account"));
    chkClientTrans = checkRow(5, "chkClientTrans", QStringLiteral("On client account"));
    chkZeroBal = checkRow(6, "chkZeroBal", QStringLiteral("Exclude zero balances"));
    finish();
    criteria.box(txtFeeEarner, cmdFeeList, BoxKind::FeeEarner);
    criteria.pair(txtMatterType[0], cmdMatterTypeList[0], txtMatterType[1], cmdMatterTypeList[1],
                  BoxKind::MatterType);
    criteria.box(txtDate, cmdDate, BoxKind::Date);
    // One account at least.
    on(chkClientTrans, &QCheckBox::clicked, [this] {
        // Unticking one account ticks the other, so a click cannot leave both clear. setChecked
        // emits no clicked signal, and the two handlers do not set each other off.
        if (!chkClientTrans->isChecked())
            chkOfficeTrans->setChecked(true);
    });
    on(chkOfficeTrans, &QCheckBox::clicked, [this] {
        if (!chkOfficeTrans->isChecked())
            chkClientTrans->setChecked(true);
    });
}

bool frmCR_MattersDormant::Form_Load()
{
    if (!ClientReportWindow::Form_Load())
        return false;
    // The starting date is 365 days ago, which makes the list begin with matters that have had no
    // transaction for about a year.
    txtDate->setText(dateText(platform::os::today().addDays(-365)));
    chkClientTrans->setChecked(true);
    chkOfficeTrans->setChecked(true);
    return true;
}

int frmCR_MattersDormant::Build_Report()
{
    const bool excludeZero = chkZeroBal->isChecked();
    // 1 is client alone, 2 is office alone and 3 is both. The choices below test for 1 and 2 and
    // take everything else as both accounts.
    const int accounts = (chkClientTrans->isChecked() ? 1 : 0) + (chkOfficeTrans->isChecked() ? 2 : 0);
    // Without a usable date the bound is what dateTo gives for an empty text, so that the query
    // has a date to compare with.
    QDate before = reportout::boxDate(txtDate->text());
    if (!before.isValid())
        before = reportout::dateTo(QString());
    reportout::RepPrint rep;
    openReport(rep);
    printCriteria(rep, QStringLiteral("From Ref.: ") + txtCliRef[0]->text() + QStringLiteral("  To: ") +
                           txtCliRef[1]->text() + QStringLiteral("   ") + FeeEarnerTerm +
                           QStringLiteral(": ") + txtFeeEarner->text() + QStringLiteral("   From ") +
                           common::MatterTypeTerm + QStringLiteral(": ") + txtMatterType[0]->text() +
                           QStringLiteral("  To: ") + txtMatterType[1]->text() +
                           QStringLiteral("   Last trans. before: ") + txtDate->text() +
                           (accounts == 1   ? QStringLiteral("   Cli. Trans. Only")
                            : accounts == 2 ? QStringLiteral("   Off. Trans. Only")
                                            : QStringLiteral("   Off. & Cli. Trans.")) +
                           (excludeZero ? QStringLiteral("  Ex. Zeros") : QString()));
    MatterList list;
    lists::clientRange(list.where, txtCliRef);
    // Just open matters, by the same code "O" that the status list uses for Open.
    list.where.add(QStringLiteral("m.Status = ?"), {QStringLiteral("O")})
        .equals(QStringLiteral("m.Fee_Earner COLLATE NOCASE"), txtFeeEarner->text().trimmed());
    if (!txtMatterType[0]->text().trimmed().isEmpty())
        list.where.add(QStringLiteral("m.Description_Code COLLATE NOCASE >= ? COLLATE NOCASE"),
                       {txtMatterType[0]->text().trimmed()});
    if (!txtMatterType[1]->text().trimmed().isEmpty())
        list.where.add(QStringLiteral("m.Description_Code COLLATE NOCASE <= ? COLLATE NOCASE"),
                       {txtMatterType[1]->text().trimmed()});
    // The box has the opposite sense of the other lists: a tick leaves zeros out. Only the
    // accounts asked for are tested, so with client alone a matter with 50 on office and 0 on
    // client is dropped. The test is on the stored balances and is made by the database, not in a
    // skip callback.
    if (excludeZero)
        list.where.add(accounts == 1   ? QStringLiteral("m.Client_Bal <> 0")
                       : accounts == 2 ? QStringLiteral("m.Office_Bal <> 0")
                                       : QStringLiteral("(m.Office_Bal <> 0 OR m.Client_Bal <> 0)"));
    list.order = QStringLiteral("m.Number COLLATE NOCASE");
    // The heading of column 5 names the accounts the date was taken from; the columns themselves
    // are the same for the three choices.
    list.columns = lists::layout(
        {0, 11, 16, 20, 8, 8, 14, 11, 11},
        {lists::matterRef(), QStringLiteral("Client Name"), QStringLiteral("Description"),
         QStringLiteral("FE"), QStringLiteral("Type"),
         accounts == 1   ? QStringLiteral("Last Client Tran.")
         : accounts == 2 ? QStringLiteral("Last Office Tran.")
                         : QStringLiteral("Last Transaction"),
         QStringLiteral("Office Bal."), QStringLiteral("Client Bal.")},
        {6, 7}, {{0, reportout::WidestMatter}, {3, WidestCode}, {4, WidestCode}, {5, reportout::WidestDate}});
    // The last line before the date on the accounts asked for and whether any falls on or after it, of
    // every matter at once from the matter lines' own dates; no date when a line falls on or after the
    // date, or there is none before it.
    const QString sides = accounts == 1   ? QStringLiteral("= 'C'")
                          : accounts == 2 ? QStringLiteral("= 'O'")
                                          : QStringLiteral("IN ('O', 'C')");
    // Grouped and joined on the lower-cased number (a server's own case-blind key): grouped on the column's
    // own case-blind order SQLite walked the lines along an index and read each from the table, and a
    // case-blind join of the groups could not be given an index of its own.
    list.join =
        QStringLiteral(
            " LEFT JOIN (SELECT lower(MatterRef) AS MatterKey, MAX(CASE WHEN TransDate < ? THEN "
            "TransDate END) "
            "AS LastBefore, MAX(CASE WHEN TransDate >= ? THEN 1 ELSE 0 END) AS Active FROM MatterTrans WHERE "
            "substr(DebitCredit, 1, 1) ") +
        sides + QStringLiteral(" GROUP BY lower(MatterRef)) d ON d.MatterKey = lower(m.Number)");
    // The date fills both placeholders, first for the last line before it and then for any line on
    // or after it. With 1 June as the date, lines of 3 March and 10 June give 3 March and Active
    // 1, and the matter is left out; 3 March alone gives Active 0 and the matter is listed with
    // that date.
    list.joinParams = {before, before};
    // The order counts: prepare reads the date at 0 and the flag at 1.
    list.extra = {QStringLiteral("d.LastBefore"), QStringLiteral("d.Active")};
    list.fewColumns = true;
    // Reduces the two query values to one date and writes it over m.extra, after which the flag is
    // gone. It must therefore run once a matter, before skip and detail, which both expect the
    // date at 0. An invalid date stands for "not dormant".
    list.prepare = [](MatterRecord &m) {
        // A matter without lines has NULL here from the left join, which toInt turns into 0; the
        // missing date then leads to the invalid date all the same.
        const bool active = m.extra.value(1).toInt() != 0;
        const QVariant last = m.extra.value(0);
        m.extra = {active || last.isNull() ? QDate() : platform::db::dateOfStored(last.toString())};
    };
    // Leaves out a matter still active since the date and one that had no line before it on the
    // accounts chosen, both marked by the invalid date.
    list.skip = [](const MatterRecord &m) { return !m.extra.value(0).toDate().isValid(); };
    list.detail = [](const MatterRecord &m) {
        return QStringList{m.number,
                           clientName(m),
                           m.description,
                           m.feeEarner,
                           m.code,
                           dateText(m.extra.value(0).toDate()),
                           amountText(m.office),
                           amountText(m.client)};
    };
    // Both balances are printed and summed whichever account was chosen, and they are the matter's
    // stored ones, not those at the date.
    list.amounts = lists::balances;
    // Five blanks put the label under the transaction date and the sums in columns 6 and 7.
    lists::balancesTotal(list, 5);
    printMatterList(rep, list);
    return rep.MaxPage;
}

} // namespace clientreports
