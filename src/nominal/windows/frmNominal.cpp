/*
 * Lists the nominal accounts in a grid, with a strip of buttons above that opens the other nominal
 * windows and the totals below. The chosen category sets ListSQL, ListFrom, ListTo and
 * BankAccountsOnly, from which the list statements are built, so Form_Load fills them before the
 * first read. After that, activation, a changed account or a new category leads to refreshList,
 * which reads the rows and both totals again. CurrentNominalCode carries the chosen account to the
 * window being opened and tells the next refresh which row to show. One table of NominalLauncher
 * rows drives the making, greying and launching of the buttons.
 */
#include "nominal/windows/frmNominal.h"

#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/MultiUserGuards.h"
#include "nominal/Chart.h"
#include "nominal/windows/NominalWindows.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Hourglass.h"
#include "widgets/Controls.h"
#include "widgets/FreshFigures.h"
#include "widgets/Layout.h"
#include "widgets/ListWindow.h"
#include "widgets/Placement.h"
#include "widgets/Twips.h"
#include "widgets/WindowLinks.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace nominal {

using platform::db::Recordset;
using platform::runtime::Currency;

namespace {

constexpr int NominalStripHeight = 910; // twips
// Also in twips, like the other sizes here: a button runs from 150 to 765, which leaves 145 below
// it inside the 910 strip.
constexpr int NominalLauncherTop = 150;
constexpr int NominalLauncherHeight = 615;
constexpr int NominalScrollWidth = 240;
const char *const NominalHeadings[4] = {"Code", "Description", "Debit", "Credit"};
// Balance stands twice because the Debit and Credit columns read the same signed field; the grid
// model decides which of the two shows it.
const char *const NominalFields[4] = {"Code", "Description", "Balance", "Balance"};

// The text ends inside its WHERE clause, so callers can append a further AND condition or an ORDER
// BY. Both ends of the code range are included, and letter case is ignored.
const QString PlainListSql =
    QStringLiteral("SELECT Code,Description,Balance FROM Nominal WHERE Code COLLATE NOCASE >= ? COLLATE "
                   "NOCASE AND Code COLLATE NOCASE <= ? COLLATE NOCASE");
// Built from PlainListSql, so it has to stay below it. Its extra placeholder comes third, and
// listParams must supply a value for it.
const QString BankListSql = PlainListSql + QStringLiteral(" AND BankAccount = ?");

using widgets::placeInTwips;

} // namespace

// One button of the strip: what greys it and the window it opens.
struct NominalLauncher
{
    // Pointer to the window's own button member: the constructor stores the new button through it,
    // so a row and its named member refer to the same widget.
    QPushButton *frmNominal::*button;
    const char *name;
    const char *caption;
    const char *tip;
    bool greyFromYearEnd;
    std::vector<Right> anyOf;
    const char *window; // none: a handler of its own
    common::WindowPlace *place;
    const char *what;
};

namespace {

// The table is a local static, built on the first call and shared by every later one. A new row
// also needs a button member in frmNominal, a higher button count in the setUpStrip call, and a
// click handler of its own if it names no window.
const std::vector<NominalLauncher> &nominalLaunchers()
{
    using common::Rights;
    const std::vector<Right> post = {&Rights::NomTrans};
    const std::vector<Right> view = {&Rights::NomUpdateRec, &Rights::NomViewRec};
    static const std::vector<NominalLauncher> rows = {
        {&frmNominal::cmdNominalRecord, "cmdNominalRecord", "Record", "Nominal account details", true, view,
         nullptr, nullptr, "Nominal Account Details"},
        {&frmNominal::cmdNominalReports,
         "cmdNominalReports",
         "Reports",
         "Nominal reports",
         false,
         {&Rights::NomAllReports, &Rights::NomRecReports},
         "frmNominalReports",
         nullptr,
         "Nominal Reports"},
        {&frmNominal::cmdNominalTrans, "cmdNominalTrans", "Transactions", "Nominal transactions", false, view,
         nullptr, nullptr, "Nominal Transactions"},
        {&frmNominal::cmdNomPayments, "cmdNomPayments", "Payments", "Nominal payments", true, post,
         "frmNominalPayments", &common::NominalPaymentsPlace, "Nominal Payments"},
        {&frmNominal::cmdNomReceipts, "cmdNomReceipts", "Receipts", "Nominal receipts", true, post,
         "frmNominalReceipts", &common::NominalReceiptsPlace, "Nominal Receipts"},
        {&frmNominal::cmdBankRec, "cmdBankRec", "Bank Rec.", "Bank reconciliation", true, post, "frmBankRec",
         &common::BankRecPlace, "Bank Reconciliation"},
        {&frmNominal::cmdJournals, "cmdJournals", "Journals", "Journal entries", true, post,
         "frmJournalEntries", &common::JournalEntriesPlace, "Journal Entries"},
        {&frmNominal::cmdMemo, "cmdMemo", "Memo", "Nominal ledger memo", true, post, "frmNominalMemo",
         nullptr, "Nominal Ledger Memo"},
        {&frmNominal::cmdNomTransfers, "cmdNomTransfers", "Off. Transfer", "Office bank transfers", true,
         post, "frmNominalTransfers", nullptr, "Office Bank Transfer"},
    };
    return rows;
}

} // namespace

// The balance shows in the Debit or the Credit column, right-aligned.
class NominalGridModel : public widgets::FieldsGridModel
{
public:
    NominalGridModel(const Recordset &rows, QObject *parent) : FieldsGridModel(rows, NominalFields, 4, parent)
    {
        setHeadings(NominalHeadings);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Code and Description, and invalid indexes, keep the base class behaviour. The two money
        // columns are handled entirely below, and roles other than alignment and display return
        // nothing for them.
        if (!index.isValid() || index.column() < 2)
            return FieldsGridModel::data(index, role);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        // A balance of 125.50 fills only the Debit cell, -40.00 shows as 40.00 in the Credit cell,
        // and zero leaves both cells empty.
        const Currency balance = rowAt(index.row()).currency(QStringLiteral("Balance"));
        return index.column() == 2 ? frmNominal::debitText(balance) : frmNominal::creditText(balance);
    }
};

// Static text rule shared by the grid and by the query's shownText, so what the user types is
// compared with the same text the Debit column displays.
QString frmNominal::debitText(Currency balance)
{
    return balance > Currency() ? platform::runtime::Format(balance, QStringLiteral("#,##0.00 ")) : QString();
}

// Mirror of debitText: the sign is dropped because the column itself already says that the balance
// is a credit.
QString frmNominal::creditText(Currency balance)
{
    return balance < Currency() ? platform::runtime::Format(-balance, QStringLiteral("#,##0.00 "))
                                : QString();
}

frmNominal::frmNominal()
    : QueryListWindow(11500, 6000, common::NominalPlace),
      cboDisplayList(widgets::named<QComboBox>(this, "cboDisplayList")),
      labDisplay(widgets::label(this, "labDisplay", QStringLiteral("Display"))),
      DataGrid1(widgets::named<QTableView>(this, "DataGrid1")),
      Picture1(widgets::named<QWidget>(this, "Picture1")), m_model(new NominalGridModel(m_rows, this))
{
    setWindowTitle(QStringLiteral("Nominal Ledger"));
    // The button members are set only in this loop, so the connections and the placing further
    // down must come after it.
    for (const NominalLauncher &row : nominalLaunchers()) {
        auto *b = widgets::button(Picture1, row.name, QLatin1String(row.caption), QLatin1String(row.tip));
        b->setMouseTracking(true);
        this->*row.button = b;
    }
    cmdLeft = widgets::button(Picture1, "cmdLeft", QStringLiteral("<"), QStringLiteral("More Buttons"));
    cmdRight = widgets::button(Picture1, "cmdRight", QStringLiteral(">"), QStringLiteral("More Buttons"));
    m_foot = new QWidget(this);
    labTotals = widgets::label(m_foot, "labTotals", QStringLiteral("Totals:"));
    labDebitTot = widgets::panelLabel(m_foot, "labDebitTot");
    labCreditTot = widgets::panelLabel(m_foot, "labCreditTot");
    // The label and the combo box were created on the window because m_foot did not exist yet in
    // the initialiser list. They move to the foot here, since Position_Total_Label places them in
    // its coordinates.
    labDisplay->setParent(m_foot);
    cboDisplayList->setParent(m_foot);
    for (QLabel *l : {labDebitTot, labCreditTot})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Picture1);
    layout->addWidget(DataGrid1, 1);
    layout->addWidget(m_foot);
    Picture1->setFixedHeight(widgets::pixelsFromTwipsY(this, NominalStripHeight));
    // The foot has no layout of its own. Its height follows the combo box, and its contents are
    // placed by hand in Position_Total_Label.
    m_foot->setFixedHeight(cboDisplayList->sizeHint().height() + 6);

    setUpGrid(DataGrid1, m_model, &WindowActive);
    DataGrid1->horizontalHeader()->setStretchLastSection(true);
    widgets::followMouse(Picture1, this);
    for (QWidget *b : launcherButtons()) {
        b->installEventFilter(this);
        placeInTwips(b, 0, NominalLauncherTop, 1095, NominalLauncherHeight);
    }
    placeInTwips(cmdLeft, 0, NominalLauncherTop, NominalScrollWidth, NominalLauncherHeight);
    placeInTwips(cmdRight, 0, NominalLauncherTop, NominalScrollWidth, NominalLauncherHeight);

    on(cmdLeft, &QPushButton::clicked, [this] { scrollLaunchers(-1); });
    on(cmdRight, &QPushButton::clicked, [this] { scrollLaunchers(1); });
    // Record and Transactions name no window in the table because they must first note the
    // selected account, so they get handlers of their own. The other rows go through launch.
    on(cmdNominalRecord, &QPushButton::clicked, &frmNominal::cmdNominalRecord_Click);
    on(cmdNominalTrans, &QPushButton::clicked, &frmNominal::cmdNominalTrans_Click);
    widgets::connectLaunchers(this, nominalLaunchers(), [this](const NominalLauncher &row) { launch(row); });
    on(cboDisplayList, &QComboBox::currentIndexChanged, &frmNominal::cboDisplayList_Click);
}

frmNominal::~frmNominal() = default;

QList<QWidget *> frmNominal::launcherButtons() const
{
    return widgets::launcherButtonsOf(this, nominalLaunchers());
}

bool frmNominal::Form_Load()
{
    // Returning false refuses the load before any list state or query has been set up.
    if (common::Refuse_Without_Right(common::UserRights.NominalLedger))
        return false;
    platform::ui::Hourglass wait;
    // Every balance the list and its totals show moves with any account's.
    widgets::followChanges(*this, [this] {
        // Refreshing keeps a change notice that arrives during a refresh from starting a second
        // one inside it. Passing false leaves the keyboard focus where the user is working.
        if (!Refreshing)
            refreshList(false);
    })->follow(platform::db::ChangeKind::Account);
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    widgets::greyPastTheYear(this, nominalLaunchers());
    Set_Launcher_Rights();
    widgets::widenToWidest(launcherButtons());
    // Comes after widenToWidest, because the width passed on is read from a button that has
    // already been widened. The 9 is the number of rows in nominalLaunchers.
    setUpStrip(9, widgets::twipsFromPixelsX(cmdNominalRecord, cmdNominalRecord->width()), cmdLeft, cmdRight);

    // Adding items moves the current index and fires cboDisplayList_Click. While the box is
    // disabled that handler only sets the title, so nothing is read before ListSQL and the range
    // are filled in.
    cboDisplayList->setEnabled(false);
    for (const Category &c : displayCategories())
        cboDisplayList->addItem(c.text);
    cboDisplayList->setCurrentIndex(0);
    setWindowTitle(QStringLiteral("Nominal Ledger - ") + cboDisplayList->currentText());
    cboDisplayList->setEnabled(true);

    ListSQL = PlainListSql;
    BankAccountsOnly = false;
    ListFrom = displayCategories().at(0).from;
    ListTo = displayCategories().at(0).to;
    m_query.connection = &common::DataConnection;
    m_query.commandText = ListSQL + QStringLiteral(" ORDER by Code");
    m_query.params = {ListFrom, ListTo};
    // Gives the text a row is matched on. Balance arrives as a raw count of ten-thousandths, so
    // 1255000 becomes 125.50 and is then formatted as in the Debit column; other fields are used
    // as they are.
    m_query.shownText = [](const Recordset &rows, int column) {
        const QVariant v = rows.value(column);
        if (rows.columns().at(column).compare(QStringLiteral("Balance"), Qt::CaseInsensitive) == 0)
            return debitText(Currency::fromRaw(v.toLongLong()));
        return v.toString();
    };
    requery();
    // A single null character is not a four-character code, so the next refreshList replaces it
    // with a blank and the list starts at its top instead of at an account left from earlier.
    common::CurrentNominalCode = QString(QChar(0));
    narrowInGrid();
    return true;
}

void frmNominal::Set_Launcher_Rights()
{
    widgets::greyWithoutRights(this, nominalLaunchers());
}

void frmNominal::cboDisplayList_Click(int index)
{
    if (cboDisplayList->isEnabled() && index >= 0 && index < displayCategories().size()) {
        const Category &c = displayCategories().at(index);
        BankAccountsOnly = c.banksOnly;
        ListFrom = c.from;
        ListTo = c.to;
        // The statement and BankAccountsOnly must change together: the bank statement has three
        // placeholders, and listParams adds the third value only when the flag is set.
        ListSQL = BankAccountsOnly ? BankListSql : PlainListSql;
        refreshList();
    }
    setWindowTitle(QStringLiteral("Nominal Ledger - ") + cboDisplayList->currentText());
}

void frmNominal::Form_Activate()
{
    widgets::watchDeactivation(*this, m_watchingArea, [this] { WindowActive = false; });
    refreshList();
    widgets::checkSessionAfterActivation();
}

// Reads the list again in Code order, brings the current account into view and recalculates both
// totals. With takeFocus the grid also gets the keyboard, unless it is disabled or the window is
// minimised.
void frmNominal::refreshList(bool takeFocus)
{
    Refreshing = true;
    {
        platform::ui::Hourglass wait;
        Picture1->setVisible(!(common::ToolbarShown && common::ToolbarLeft));
        WindowActive = true;
        readInFirstOrder(NominalHeadings, ListSQL + QStringLiteral(" Order by Code"), listParams());
        // Anything but a four-character code counts as no account chosen. A blank sorts before
        // digits and letters, so the search for the first code at or after it finds the first row.
        if (common::CurrentNominalCode.size() != 4)
            common::CurrentNominalCode = QStringLiteral(" ");
        widgets::showFirstAtOrAfter(DataGrid1, m_rows, QStringLiteral("Code"), common::CurrentNominalCode);
        if (takeFocus && DataGrid1->isEnabled() && !isMinimized())
            DataGrid1->setFocus(Qt::OtherFocusReason);
        labDebitTot->setText(
            platform::runtime::Format(Calc_Nominal_Totals(QStringLiteral("D")), QStringLiteral("#,##0.00 ")));
        const Currency credit = Calc_Nominal_Totals(QStringLiteral("C"));
        // The credit sum is negative or zero, so the sign is turned for display: -1,250.00 shows
        // as 1,250.00.
        labCreditTot->setText(
            platform::runtime::Format(credit < Currency() ? -credit : credit, QStringLiteral("#,##0.00 ")));
    }
    Refreshing = false;
}

// "D" adds up the balances above zero, and any other side those below zero. The result keeps its
// sign, so a caller that shows credits has to turn it.
Currency frmNominal::Calc_Nominal_Totals(const QString &side) const
{
    const QString sql = side == QStringLiteral("D")
                            ? QStringLiteral("SELECT SUM(Balance) AS BalanceTot FROM Nominal WHERE Code "
                                             "COLLATE NOCASE >= ? COLLATE NOCASE AND "
                                             "CODE COLLATE NOCASE <= ? COLLATE NOCASE AND Balance > ?")
                            : QStringLiteral("SELECT SUM(Balance) AS BalanceTot FROM Nominal WHERE Code "
                                             "COLLATE NOCASE >= ? COLLATE NOCASE AND "
                                             "CODE COLLATE NOCASE <= ? COLLATE NOCASE AND Balance < ?");
    return common::DataConnection.query(sql, {ListFrom, ListTo, 0}).currency(QStringLiteral("BalanceTot"));
}

// Each click on a heading reverses that column's direction and restarts the query with the new
// order. SortColumn is kept as well, because it decides which field typed characters are matched
// against.
void frmNominal::DataGrid1_HeadClick(int column)
{
    if (column < 0 || column > 3)
        return;
    platform::ui::Hourglass wait;
    SortColumn = column;
    // Restores the plain headings first, so only the column clicked last carries a direction mark.
    m_model->setHeadings(NominalHeadings);
    QString order;
    QString caption;
    switch (column) {
    case 0:
        SortCode = !SortCode;
        order = SortCode ? QStringLiteral(" ORDER BY Code COLLATE NOCASE")
                         : QStringLiteral(" ORDER BY Code COLLATE NOCASE DESC");
        caption = SortCode ? QStringLiteral("Code >") : QStringLiteral("Code <");
        break;
    case 1:
        SortDescription = !SortDescription;
        // Descriptions can repeat, so Code settles the order among equal ones; the balance orders
        // do the same.
        order = SortDescription ? QStringLiteral(" ORDER BY Description, Code COLLATE NOCASE")
                                : QStringLiteral(" ORDER BY Description DESC , Code COLLATE NOCASE");
        caption = SortDescription ? QStringLiteral("Description >") : QStringLiteral("Description <");
        break;
    case 2:
        SortBalance = !SortBalance;
        order = SortBalance ? QStringLiteral(" ORDER BY Balance, Code COLLATE NOCASE")
                            : QStringLiteral(" ORDER BY Balance DESC, Code COLLATE NOCASE");
        caption = SortBalance ? QStringLiteral("Debit >") : QStringLiteral("Debit <");
        break;
    default:
        SortBalance = !SortBalance;
        // Credits are stored as negatives, so the direction is the reverse of the Debit case:
        // descending balances put -10 before -500, which reads as 10 and then 500. Debit and
        // Credit share the SortBalance flag, so a click on either heading flips both.
        order = SortBalance ? QStringLiteral(" ORDER BY Balance DESC, Code COLLATE NOCASE")
                            : QStringLiteral(" ORDER BY Balance, Code COLLATE NOCASE");
        caption = SortBalance ? QStringLiteral("Credit >") : QStringLiteral("Credit <");
        break;
    }
    m_model->setHeading(column, caption);
    widgets::restartListQuery(m_query, ListSQL + order, listParams());
    requery();
}

// The values must stand in the order of the placeholders in ListSQL: the range first, then the
// bank flag.
platform::db::Params frmNominal::listParams() const
{
    platform::db::Params params = {ListFrom, ListTo};
    if (BankAccountsOnly)
        params.append(true);
    return params;
}

void frmNominal::DataGrid1_KeyPress(int keyAscii)
{
    static const char *const fields[3] = {"Code", "Description", "Balance"};
    // Also protects the array above, which has three entries: narrowsBy refuses column 3, so
    // SortColumn is a valid index from here on.
    if (!narrowsBy(keyAscii))
        return;
    // The balance is matched on the Debit column's text, not on the stored ten-thousandths.
    m_keyFind.NarrowList(ListSQL + QStringLiteral(" AND "), QLatin1String(fields[SortColumn]), keyAscii,
                         SortColumn == 1 ? QStringLiteral("Code") : QString(), ListFrom, ListTo);
}

void frmNominal::DataGrid1_DblClick()
{
    // Falls back to the transactions when Record is greyed. The two can differ, because only
    // Record is marked to be greyed from the year end.
    if (cmdNominalRecord->isEnabled())
        cmdNominalRecord_Click();
    else if (cmdNominalTrans->isEnabled())
        cmdNominalTrans_Click();
}

void frmNominal::openRecordOrTrans(const QString &window, common::WindowPlace *place, const QString &what)
{
    if (m_rows.recordCount() == 0)
        return;
    // The record position can differ from the highlighted row, so it is moved there before the
    // code is read. If it still lies before the first or after the last row, the first row is
    // used; an empty list has already returned.
    const QModelIndex current = DataGrid1->currentIndex();
    if (current.isValid())
        m_rows.setPosition(current.row());
    if (m_rows.bof() || m_rows.eof())
        m_rows.setPosition(0);
    // Set before the window opens, so the code is in place when the window loads and when this
    // list is next refreshed.
    common::CurrentNominalCode = m_rows.text(QStringLiteral("Code"));
    openNominalWindow(window, place, what);
}

void frmNominal::cmdNominalRecord_Click()
{
    // The task list reaches this while the button is greyed: the rights and the period hold here too.
    if (!nominalTaskAllowed({&common::Rights::NomUpdateRec, &common::Rights::NomViewRec}, true))
        return;
    openRecordOrTrans(QStringLiteral("frmNominalDetails"), &common::NominalDetailsPlace,
                      QStringLiteral("Nominal Account Details"));
}

void frmNominal::cmdNominalTrans_Click()
{
    if (!nominalRecordAllowed())
        return;
    openRecordOrTrans(QStringLiteral("frmNominalTrans"), &common::NominalTransPlace,
                      QStringLiteral("Nominal Transactions"));
}

void frmNominal::launch(const NominalLauncher &row)
{
    openNominalWindow(QLatin1String(row.window), row.place, QLatin1String(row.what));
}

// Lines the totals up under their columns, so it has to run again whenever the column widths
// change; resizeList calls it after setting them.
void frmNominal::Position_Total_Label()
{
    const int footH = m_foot->height();
    const int labH = labDebitTot->sizeHint().height();
    const int top = std::max(0, footH - labH - 2);
    cboDisplayList->setGeometry(labDisplay->sizeHint().width() + 8,
                                std::max(0, footH - cboDisplayList->sizeHint().height()),
                                cboDisplayList->sizeHint().width(), cboDisplayList->sizeHint().height());
    labDisplay->setGeometry(4, top, labDisplay->sizeHint().width(), labH);
    QHeaderView *header = DataGrid1->horizontalHeader();
    // The header gives positions inside the grid's viewport; adding the frame width turns them
    // into positions that match the foot below.
    const int left2 = header->sectionViewportPosition(2) + DataGrid1->frameWidth();
    const int left3 = header->sectionViewportPosition(3) + DataGrid1->frameWidth();
    labDebitTot->setGeometry(left2 + 4, top, std::max(0, header->sectionSize(2) - 4), labH);
    labCreditTot->setGeometry(left3 + 4, top, std::max(0, header->sectionSize(3) - 4), labH);
    const int totalsWidth = labTotals->sizeHint().width();
    labTotals->setGeometry(std::max(0, left2 - totalsWidth - 4), top, totalsWidth, labH);
}

void frmNominal::resizeList()
{
    // The floor of 100 keeps unit at 1 or more, so no column shrinks to nothing in a very narrow
    // window.
    const int inner = std::max(100, DataGrid1->width() - 2 * DataGrid1->frameWidth() - 20);
    const int unit = std::max(0, inner) / 100;
    QHeaderView *header = DataGrid1->horizontalHeader();
    header->resizeSection(0, unit * 10);
    header->resizeSection(1, unit * 50);
    header->resizeSection(2, unit * 20);
    // The last column takes what whole-number division leaves over: with inner at 1057, unit is
    // 10, the first three columns get 100, 500 and 200, and Credit gets 257.
    header->resizeSection(3, std::max(0, inner - unit * 80));
    Position_Total_Label();
    fitLaunchers();
}

// Decides whether a typed character may narrow the list. Code and Debit accept digits only,
// Description accepts any character, and Credit accepts none, because the text matched for a
// balance is the Debit text, which is empty for credits.
bool frmNominal::narrowsBy(int keyAscii) const
{
    const bool digit = keyAscii >= '0' && keyAscii <= '9';
    return !(SortColumn == 3 || ((SortColumn == 0 || SortColumn == 2) && !digit));
}

} // namespace nominal
