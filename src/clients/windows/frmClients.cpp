/*
 * Shows the client list under a strip of buttons that open the other client windows, and supplies
 * openPlacedWindow and clientRecordAllowed, which the search windows use too. The strip comes from
 * one table: the constructor makes a button for each row, Form_Load sets captions and greys
 * buttons, and launch opens a row's window. Each activation reads the list again in reference
 * order and looks for common::CurrentClientRef; a heading click sorts it anew and typed keys
 * narrow it on SearchColumn. Activating is set while an activation reads the list, so that row
 * moves and change notices in that time can be told from others.
 */
#include "clients/windows/frmClients.h"

#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/MultiUserGuards.h"
#include "common/RecordLookups.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "widgets/Controls.h"
#include "widgets/FreshFigures.h"
#include "widgets/Layout.h"
#include "widgets/ListWindow.h"
#include "widgets/Placement.h"
#include "widgets/Twips.h"
#include "widgets/WindowLinks.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <vector>

namespace clients {

using platform::db::Recordset;
using platform::ui::Forms;
using namespace platform::ui::boxes;

// The place can be restored only once the window exists, hence the lookup after opening. True
// means that the opening was not refused; it does not promise that Forms::find has the window, so
// a caller that needs the form must look it up and test it.
bool openPlacedWindow(const QString &name, common::WindowPlace &place, const QString &what)
{
    if (!widgets::openLinkedWindow(name, widgets::LinkKind::Child, what))
        return false;
    if (platform::ui::Form *window = Forms::find(name))
        widgets::Restore_Window_Place(*window, place);
    return true;
}

// Either right is enough. The refusal is shown here, so a caller only has to return.
bool clientRecordAllowed()
{
    if (common::UserRights.CliUpdateRec || common::UserRights.CliViewRec)
        return true;
    MsgBox(QStringLiteral("You do not have the rights to view client records."), MsgButtons::vbOKOnly,
           MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
    return false;
}

namespace {

constexpr int StripHeight = 910; // twips: the grid's top below the button strip
// These are twips as well. The buttons end at 150 + 615 = 765, within the strip's 910.
constexpr int LauncherWidth = 1095;
constexpr int LauncherHeight = 615;
constexpr int LauncherTop = 150;
constexpr int ScrollWidth = 240;

// The index is the column number throughout: the same n picks the heading, the field, the case in
// orderClause, the entry in secondSort and the flag in m_descending. A column added or moved has
// to change in all of them.
const char *const ClientsHeadings[5] = {"Reference", "Last Name", "First Name", "Address", "Phone"};
const char *const ClientsFields[5] = {"Reference", "Last_Name", "First_Name", "Address1", "Home_Phone"};

using widgets::placeInTwips;
using widgets::Right;

} // namespace

// One button of the strip: what it shows, what greys it and the window it opens.
struct ClientsLauncher
{
    // A pointer to member, because the table is shared by every window of this class while the
    // button belongs to one of them; `this->*row.button` joins the two.
    QPushButton *frmClients::*button;
    const char *name;
    const char *caption;
    bool greyFromYearEnd;     // greyed from period 13
    std::vector<Right> anyOf; // greyed unless the user holds one of these
    // The window it opens, with the title its "not available" notice gives; none: a handler of its own.
    const char *window;
    common::WindowPlace *place; // restored when it opens; none: it keeps no placement
    // A function and not a string: the table is built once, when the first window is constructed,
    // whereas CostTerm is read at each call.
    QString (*title)();
    // Set once the practice's terms are known.
    QString (*loadedCaption)();
    QString (*loadedTip)();
    bool saysWhenItFails; // a window that fails to open says so
};

namespace {

// Button n of the strip is row n - 1.
const std::vector<ClientsLauncher> &clientsLaunchers()
{
    using common::CostTerm;
    using common::Rights;
    // The entries are filled by position, so a member added to ClientsLauncher in the middle
    // shifts every value after it. The number of rows is repeated as a plain 12 in Form_Load.
    static const std::vector<ClientsLauncher> rows = {
        {&frmClients::cmdClientRecord,
         "cmdClientRecord",
         "Record",
         false,
         {&Rights::CliUpdateRec, &Rights::CliViewRec},
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         [] { return QStringLiteral("Client/") + common::MatterTerm + QStringLiteral(" details"); },
         false},
        {&frmClients::cmdClientReports,
         "cmdClientReports",
         "Reports",
         false,
         {&Rights::CliAllReports, &Rights::CliRecReports},
         "frmClientReports",
         nullptr,
         [] { return QStringLiteral("Client Reports"); },
         nullptr,
         nullptr,
         false},
        {&frmClients::cmdClientCharts,
         "cmdClientCharts",
         "Charts",
         false,
         {&Rights::CliCharts},
         "frmClientChart",
         &common::ClientChartPlace,
         [] { return QStringLiteral("Client Charts"); },
         nullptr,
         nullptr,
         true},
        {&frmClients::cmdClientPayments,
         "cmdClientPayments",
         "Payments",
         true,
         {&Rights::CliTrans},
         "frmClientPayments",
         &common::ClientPaymentsPlace,
         [] { return QStringLiteral("Client Payments"); },
         nullptr,
         nullptr,
         false},
        {&frmClients::cmdClientReceipts,
         "cmdClientReceipts",
         "Receipts",
         true,
         {&Rights::CliTrans},
         "frmClientReceipts",
         &common::ClientReceiptsPlace,
         [] { return QStringLiteral("Client Receipts"); },
         nullptr,
         nullptr,
         false},
        {&frmClients::cmdIssueCosts,
         "cmdIssueCosts",
         "Issue Costs",
         true,
         {&Rights::CliTrans},
         "frmIssueCosts",
         nullptr,
         [] { return QStringLiteral("Issue ") + CostTerm + QStringLiteral("s"); },
         [] { return QStringLiteral("Issue ") + CostTerm + QStringLiteral("s"); },
         [] { return QStringLiteral("Issue bill to client"); },
         false},
        {&frmClients::cmdCostPayment,
         "cmdCostPayment",
         "Pay Costs",
         true,
         {&Rights::CliTrans},
         "frmCostPayment",
         nullptr,
         [] { return CostTerm + QStringLiteral(" Payment"); },
         [] { return QStringLiteral("Pay ") + CostTerm; },
         [] { return CostTerm + QStringLiteral(" payment"); },
         false},
        {&frmClients::cmdCreditNote,
         "cmdCreditNote",
         "Credit Note",
         true,
         {&Rights::CliTrans},
         "frmCreditNote",
         nullptr,
         [] { return QStringLiteral("Credit Note"); },
         nullptr,
         nullptr,
         false},
        {&frmClients::cmdMisCharges,
         "cmdMisCharges",
         "Mis. Charges",
         true,
         {&Rights::CliTrans},
         "frmMisCharges",
         &common::MisChargesPlace,
         [] { return QStringLiteral("Miscellaneous Charges"); },
         nullptr,
         nullptr,
         false},
        {&frmClients::cmdTransfers,
         "cmdTransfers",
         "Transfer",
         true,
         {&Rights::CliTrans},
         "frmTransfers",
         nullptr,
         [] { return QStringLiteral("Transfers"); },
         nullptr,
         nullptr,
         false},
        {&frmClients::cmdBatchTransfers,
         "cmdBatchTransfers",
         "Batch Trans.",
         true,
         {&Rights::CliTrans},
         "frmClientBatchTransfer",
         &common::ClientBatchTransferPlace,
         [] { return QStringLiteral("Batch Transfers"); },
         nullptr,
         nullptr,
         false},
        {&frmClients::cmdMemo,
         "cmdMemo",
         "Memo",
         true,
         {&Rights::CliTrans},
         "frmClientMemo",
         nullptr,
         [] { return QStringLiteral("Client Memo"); },
         nullptr,
         nullptr,
         false},
    };
    return rows;
}

} // namespace

// The grid's rows with the headings the window sets.
class ClientsGridModel : public widgets::FieldsGridModel
{
public:
    // The 5 is the length of ClientsFields and has to follow it.
    ClientsGridModel(const Recordset &rows, QObject *parent) : FieldsGridModel(rows, ClientsFields, 5, parent)
    {
    }
};

// Carries neither a condition nor an order, so that each user can add its own. What is added must
// begin with a blank, as orderClause's results do.
const QString frmClients::BaseSql =
    QStringLiteral("SELECT Reference,Last_Name,First_Name,Address1,Home_Phone FROM Client_Details");

// Only the clicked column is reversed; the columns that break ties stay ascending. Column 1
// descending gives " ORDER BY Last_Name DESC NULLS LAST, First_Name NULLS FIRST, Reference COLLATE
// NOCASE".
QString frmClients::orderClause(int column, bool descending)
{
    // Nulls lead upwards and trail downwards, as the files sort them; clients alike in the sorted column
    // stay in reference order.
    const QString up = QStringLiteral(" NULLS FIRST");
    const QString down = QStringLiteral(" DESC NULLS LAST");
    const QString key = QStringLiteral(", Reference COLLATE NOCASE");
    switch (column) {
    // Reference needs no further key, as it is the one that separates alike rows in the other
    // cases.
    case 0:
        return descending ? QStringLiteral(" ORDER BY Reference COLLATE NOCASE DESC")
                          : QStringLiteral(" ORDER BY Reference COLLATE NOCASE");
    case 1:
        return descending
                   ? QStringLiteral(" ORDER BY Last_Name") + down + QStringLiteral(", First_Name") + up + key
                   : QStringLiteral(" ORDER BY Last_Name") + up + QStringLiteral(", First_Name") + up + key;
    case 2:
        return descending
                   ? QStringLiteral(" ORDER BY First_Name") + down + QStringLiteral(", Last_Name") + up + key
                   : QStringLiteral(" ORDER BY First_Name") + up + QStringLiteral(", Last_Name") + up + key;
    case 3:
        return QStringLiteral(" ORDER BY Address1") + (descending ? down : up) + key;
    case 4:
        return QStringLiteral(" ORDER BY Home_Phone") + (descending ? down : up) + key;
    // An unknown column throws, so it cannot quietly produce an unsorted list. DataGrid1_HeadClick
    // turns such columns away before calling.
    default:
        throw platform::runtime::InvalidProcedureCall();
    }
}

frmClients::frmClients()
    : QueryListWindow(11500, 6000, common::ClientsPlace), DataGrid1(new QTableView(this)),
      Picture1(new QWidget(this)), cmdLeft(new QPushButton(QStringLiteral("<"), Picture1)),
      cmdRight(new QPushButton(QStringLiteral(">"), Picture1)), m_model(new ClientsGridModel(m_rows, this))
{
    // This loop comes first because it fills the button members: launcherButtons and the
    // connections below read them and would otherwise find no buttons.
    for (const ClientsLauncher &row : clientsLaunchers()) {
        auto *button = widgets::named<QPushButton>(Picture1, row.name, QLatin1String(row.caption));
        // Without tracking, Qt reports mouse moves over a button only while a mouse button is held
        // down.
        button->setMouseTracking(true);
        this->*row.button = button;
    }
    setWindowTitle(QStringLiteral("Clients"));
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    Picture1->setObjectName(QStringLiteral("Picture1"));
    cmdLeft->setObjectName(QStringLiteral("cmdLeft"));
    cmdRight->setObjectName(QStringLiteral("cmdRight"));
    setUpGrid(DataGrid1, m_model, &WindowActive);
    widgets::followMouse(Picture1, this);
    for (QWidget *button : launcherButtons()) {
        button->installEventFilter(this);
        placeInTwips(button, 0, LauncherTop, LauncherWidth, LauncherHeight);
    }
    placeInTwips(cmdLeft, 0, LauncherTop, ScrollWidth, LauncherHeight);
    placeInTwips(cmdRight, 0, LauncherTop, ScrollWidth, LauncherHeight);
    resize(widgets::pixelsFromTwipsX(this, 11500), widgets::pixelsFromTwipsY(this, 6000));

    // Setting a model gives a view a new selection model, so this connection has to follow
    // setUpGrid, which receives the model. Giving the grid another model later would leave it
    // connected to the old one.
    on(DataGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged,
       &frmClients::DataGrid1_RowColChange);
    on(cmdLeft, &QPushButton::clicked, &frmClients::cmdLeft_Click);
    on(cmdRight, &QPushButton::clicked, &frmClients::cmdRight_Click);
    // The Record row has no window and no title for launch to use, so its click has this handler
    // of its own.
    on(cmdClientRecord, &QPushButton::clicked, &frmClients::cmdClientRecord_Click);
    widgets::connectLaunchers(this, clientsLaunchers(), [this](const ClientsLauncher &row) { launch(row); });
}

frmClients::~frmClients() = default;

QList<QWidget *> frmClients::launcherButtons() const
{
    return widgets::launcherButtonsOf(this, clientsLaunchers());
}

// The right is tested before anything is read, and false ends the load. The order below counts:
// captions change the widths, widening follows the captions, and the strip is set up with the
// widened buttons.
bool frmClients::Form_Load()
{
    if (common::Refuse_Without_Right(common::UserRights.ClientLedger))
        return false;
    platform::ui::Hourglass wait;
    // A client saved here or elsewhere shows in the list.
    widgets::followChanges(*this, [this] {
        // Form_Activate reads the list itself, so a change reported meanwhile needs no second
        // reading. The false keeps the focus where the user is working, as the change may come
        // from another window.
        if (!Activating) {
            platform::ui::Hourglass reading;
            readList(false);
        }
    })->follow(platform::db::ChangeKind::Client);
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    for (const ClientsLauncher &row : clientsLaunchers()) {
        QPushButton *button = this->*row.button;
        if (row.loadedTip)
            button->setToolTip(row.loadedTip());
        if (row.loadedCaption)
            button->setText(row.loadedCaption());
    }
    widgets::greyPastTheYear(this, clientsLaunchers());
    widgets::widenToWidest(launcherButtons());
    Set_Launcher_Rights();
    // 12 is the number of rows in clientsLaunchers and must change with it. The width is measured
    // from the button after widenToWidest, since the designed 1095 twips may no longer hold.
    setUpStrip(12, widgets::twipsFromPixelsX(cmdClientRecord, cmdClientRecord->width()), cmdLeft, cmdRight);
    startEmpty(BaseSql);
    requery();
    // Cleared after the requery, whose row moves can reach DataGrid1_RowColChange. With an empty
    // reference the first activation looks for a blank and so starts at the top of the list.
    common::CurrentClientRef.clear();
    // Typing narrows on Reference until a heading is clicked, which matches the order in which the
    // list is first read.
    SearchColumn = 0;
    narrowInGrid();
    m_keyFind.keyColumn = QStringLiteral("Reference");
    resetHeadings();
    return true;
}

void frmClients::Set_Launcher_Rights()
{
    // The rows' anyOf lists decide: Reports needs CliAllReports or CliRecReports, while Charts
    // needs CliCharts.
    widgets::greyWithoutRights(this, clientsLaunchers());
}

// Putting back the plain headings also removes the " >" or " <" that DataGrid1_HeadClick added to
// a sorted column.
void frmClients::resetHeadings()
{
    m_model->setHeadings(ClientsHeadings);
}

void frmClients::Form_Activate()
{
    widgets::watchDeactivation(*this, m_watchingArea, [this] { Form_Deactivate(); });
    {
        // Stays set until readList is done, because reading moves the current row. The inner block
        // also ends the hourglass before the session check that follows it.
        Activating = true;
        platform::ui::Hourglass wait;
        // The strip gives way only to a toolbar that is both shown and on the left; the grid then
        // starts at 0 instead of 910.
        const bool stripHidden = common::ToolbarLeft && common::ToolbarShown;
        Picture1->setVisible(!stripHidden);
        const int top = stripHidden ? 0 : StripHeight;
        const int inner = widgets::twipsFromPixelsY(this, height());
        // The height is held at 0 or more: a window 600 twips high with the strip showing would
        // otherwise give 600 - 910 = -310.
        placeInTwips(DataGrid1, 0, top, widgets::twipsFromPixelsX(this, width()), std::max(0, inner - top));
        WindowActive = true;
        readList(true);
        Activating = false;
    }
    widgets::checkSessionAfterActivation();
}

// Reads in reference order whatever column was sorted before, so an activation or a saved client
// also undoes a heading click.
void frmClients::readList(bool takeFocus)
{
    readInFirstOrder(ClientsHeadings, BaseSql + QStringLiteral(" Order by Reference COLLATE NOCASE"));
    QString current = common::CurrentClientRef;
    // Only a reference of exactly six characters is looked for. Anything else, such as the empty
    // text left by Form_Load, becomes one blank, and the search for the first row at or after it
    // begins at the top.
    if (current.size() == 6)
        common::Strip_Apostrophes(current);
    else
        current = QStringLiteral(" ");
    // Written before the grid moves: the move can set CurrentClientRef to the row it lands on, and
    // a later write would put the searched text over it.
    common::CurrentClientRef = current;
    widgets::showFirstAtOrAfter(DataGrid1, m_rows, QStringLiteral("Reference"), current);
    if (takeFocus && !isMinimized() && DataGrid1->isEnabled())
        DataGrid1->setFocus(Qt::OtherFocusReason);
}

void frmClients::Form_Deactivate()
{
    // The constructor gave setUpGrid the address of this flag, so the grid's helper sees the
    // change without being told.
    WindowActive = false;
}

// The range test protects the array lookups below. The query is rebuilt from BaseSql, so any
// narrowing typed earlier is dropped with the old order.
void frmClients::DataGrid1_HeadClick(int column)
{
    if (column < 0 || column > 4)
        return;
    platform::ui::Hourglass wait;
    SearchColumn = column;
    resetHeadings();
    // The flag holds the direction of this click, and the next one gets the opposite. Starting
    // from false, Last Name sorts upwards and reads "Last Name >"; the following click sorts
    // downwards and reads "Last Name <". Each column has its own flag.
    const bool descending = m_descending.at(size_t(column));
    widgets::restartListQuery(m_query, BaseSql + orderClause(column, descending));
    m_model->setHeading(column, QLatin1String(ClientsHeadings[column]) +
                                    (descending ? QStringLiteral(" <") : QStringLiteral(" >")));
    // Turned only after the query has been restarted, so a failure there leaves the direction for
    // the next try.
    m_descending.at(size_t(column)) = !descending;
    requery();
}

void frmClients::DataGrid1_KeyPress(int keyAscii)
{
    // The two name columns are each other's second sort, as in orderClause; Reference and Address
    // have none.
    static const char *const secondSort[5] = {"", "First_Name", "Last_Name", "", ""};
    // The phone column is not narrowed.
    if (SearchColumn < 0 || SearchColumn > 3)
        return;
    // The statement ends in an open " Where ", to be completed with the condition on the searched
    // column.
    m_keyFind.NarrowList(BaseSql + QStringLiteral(" Where "), QLatin1String(ClientsFields[SearchColumn]),
                         keyAscii, QLatin1String(secondSort[SearchColumn]), QString(), QVariant());
}

void frmClients::DataGrid1_DblClick()
{
    // A greyed button also switches off the double-click, which then does nothing and shows no
    // message.
    if (cmdClientRecord->isEnabled())
        cmdClientRecord_Click();
}

// Keeps CurrentClientRef with the grid's row. Activating is passed along because readList moves
// the row during an activation without the user choosing it.
void frmClients::DataGrid1_RowColChange(const QModelIndex &current, const QModelIndex &)
{
    followCurrentRow(current, Activating, QStringLiteral("Reference"), common::CurrentClientRef);
}

void frmClients::cmdClientRecord_Click()
{
    // The count is tested first, so an empty list never brings up the message about rights.
    if (m_rows.recordCount() == 0 || !clientRecordAllowed())
        return;
    const QModelIndex current = DataGrid1->currentIndex();
    // The recordset has a position of its own, so it is moved to the grid's row before Reference
    // is read. Without a current row it stays where it was, and the test below stops when that is
    // before the first row or past the last.
    if (current.isValid())
        m_rows.setPosition(current.row());
    if (m_rows.bof() || m_rows.eof())
        return;
    // Set before the opening, because the record window opens at this reference.
    common::CurrentClientRef = m_rows.text(QStringLiteral("Reference"));
    openPlacedWindow(QStringLiteral("frmClientDetails"), common::ClientDetailsPlace,
                     QStringLiteral("Client Details"));
}

// The row must have a window and a title; the Record row has neither and must not come here. Rows
// with a `place` also get their saved placement back.
void frmClients::launch(const ClientsLauncher &row)
{
    const QString window = QLatin1String(row.window);
    const auto open = [&] {
        if (row.place)
            openPlacedWindow(window, *row.place, row.title());
        else
            widgets::openLinkedWindow(window, widgets::LinkKind::Child, row.title());
    };
    if (!row.saysWhenItFails) {
        open();
        return;
    }
    // Charts is the one row with saysWhenItFails, and the text names it. For the other rows an
    // exception passes on to the caller.
    try {
        open();
    } catch (const std::exception &) {
        MsgBox(QStringLiteral("Unable to load Charts.  Please contact your Tolvane support agent."),
               MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Error!!!"));
    }
}

void frmClients::cmdLeft_Click()
{
    scrollLaunchers(-1);
}

void frmClients::cmdRight_Click()
{
    scrollLaunchers(1);
}

// One share for each of the five columns, and the same 11500 twips as in the constructor. The
// launchers are fitted last because they need the strip at its new width.
void frmClients::resizeList()
{
    widgets::Resize_List_Window(*this, 4, {12, 25, 20, 25, 17}, 11500, DataGrid1, nullptr);
    placeInTwips(Picture1, 0, 0, widgets::twipsFromPixelsX(this, width()), StripHeight);
    fitLaunchers();
}

} // namespace clients
