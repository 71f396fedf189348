/*
 * Lists the suppliers with their balances and opens the other supplier windows from a strip of
 * buttons. One table, creditorsLaunchers, drives the creation, greying and connecting of those
 * buttons. Form_Load prepares the query and Form_Activate reads the list and total; heading clicks
 * and typed characters then restart the query from BaseSql. The selected row is copied to
 * CurrentSupplierRef, through which the Record and Transactions windows learn which supplier to
 * show. Refreshing marks the row changes made by the window itself while it is being activated.
 */
#include "suppliers/windows/frmCreditors.h"

#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Hourglass.h"
#include "suppliers/SupplierLedger.h"
#include "suppliers/windows/SupplierWindows.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/ListWindow.h"
#include "widgets/Placement.h"
#include "widgets/Twips.h"
#include "widgets/WindowLinks.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <vector>

namespace suppliers {

using platform::db::Recordset;
using platform::ui::Forms;

namespace {

// Measures in twips, as placeInTwips takes them. A button starts at 10 and ends at 895, inside the
// strip's 900; the remaining 10 of kStripHeight separate the strip from the grid.
constexpr int kStripHeight = 910;
constexpr int kButtonWidth = 1300;
constexpr int kButtonHeight = 885;
constexpr int kScrollWidth = 200;

// Both arrays are indexed by grid column and must stay in step: the heading Supplier stands for
// the field Name. Sorting and narrowing take their SQL column from kFields.
const char *const kHeadings[4] = {"Reference", "Supplier", "Phone", "Balance"};
const char *const kFields[4] = {"Reference", "Name", "Phone", "Balance"};

using widgets::placeInTwips;

// A zero balance gives an empty cell. Otherwise the sign chooses the format section: 1250.5 shows
// as 1,250.50 Dr and -80 as 80.00 Cr, without a minus.
QString gridBalance(platform::runtime::Currency balance)
{
    if (balance.isZero())
        return {};
    return platform::runtime::Format(balance, QStringLiteral("#,##0.00 Dr ;#,##0.00 Cr "));
}

using widgets::Right;

} // namespace

// One button of the strip.
struct CreditorsLauncher
{
    // A pointer to member, so that the shared table can name a button before any window exists;
    // the constructor stores the created button through it.
    QPushButton *frmCreditors::*button;
    const char *name;
    const char *caption;
    const char *tip;
    bool greyFromYearEnd;
    // For Reports and Transactions these are the same pairs of rights that the opened window tests
    // in its own Form_Load, so the two places must be changed together.
    std::vector<Right> anyOf;
    const char *window; // none: Record or Transactions
    // Null sends launch to openLinkedWindow, with no window place passed.
    common::WindowPlace *place;
    const char *title;
};

namespace {

// Built once, on the first call, and shared afterwards. The row count must match the 8 that
// Form_Load gives to setUpStrip, and a new row also needs its button member in the class.
const std::vector<CreditorsLauncher> &creditorsLaunchers()
{
    using common::Rights;
    const std::vector<Right> post = {&Rights::SupTrans};
    static const std::vector<CreditorsLauncher> rows = {
        {&frmCreditors::cmdCreditorRecord,
         "cmdCreditorRecord",
         "Record",
         "Supplier account details",
         true,
         {&Rights::SupUpdateRec, &Rights::SupViewRec},
         nullptr,
         nullptr,
         "Supplier Details"},
        {&frmCreditors::cmdCreditorReports,
         "cmdCreditorReports",
         "Reports",
         "Supplier reports",
         false,
         {&Rights::SupAllReports, &Rights::SupRecReports},
         "frmCreditorReports",
         nullptr,
         "Supplier Reports"},
        {&frmCreditors::cmdCreditorTrans,
         "cmdCreditorTrans",
         "Transactions",
         "Suppliers transactions",
         false,
         {&Rights::SupUpdateRec, &Rights::SupViewRec},
         nullptr,
         nullptr,
         "Supplier Transactions"},
        {&frmCreditors::cmdInvoices, "cmdInvoices", "Invoices", "Supplier invoices", true, post,
         "frmCreditorInvoice", &common::CreditorInvoicePlace, "Supplier Invoices"},
        {&frmCreditors::cmdPayments, "cmdPayments", "Payments", "Supplier payments", true, post,
         "frmCreditorPayments", &common::CreditorPaymentsPlace, "Supplier Payments"},
        {&frmCreditors::cmdCreditNotes, "cmdCreditNotes", "Credit Notes", "Supplier credit notes", true, post,
         "frmCreditorCredit", &common::CreditorCreditPlace, "Supplier Credit Notes"},
        {&frmCreditors::cmdAllocPayment, "cmdAllocPayment", "Pay/Allocate", "Supplier payment & allocation",
         true, post, "frmCreditorAllocPayment", &common::CreditorAllocPaymentPlace,
         "Supplier Payment & Allocation"},
        {&frmCreditors::cmdMemo, "cmdMemo", "Memo", "Supplier ledger memo", true, post, "frmCreditorMemo",
         nullptr, "Supplier Ledger Memo"},
    };
    return rows;
}

} // namespace

// The balance column shows the balance's side and is right-aligned.
class CreditorsGridModel : public widgets::FieldsGridModel
{
public:
    CreditorsGridModel(const Recordset &rows, QObject *parent) : FieldsGridModel(rows, kFields, 4, parent) {}

    // Handles only the Balance column and leaves the others to the base model. For Balance, roles
    // other than alignment and display return an empty value instead of reaching the base.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.column() != 3)
            return FieldsGridModel::data(index, role);
        if (role == Qt::TextAlignmentRole)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        return gridBalance(rowAt(index.row()).currency(QStringLiteral("Balance")));
    }
};

// Has no WHERE or ORDER BY, because the callers append their own clause to it.
const QString frmCreditors::BaseSql = QStringLiteral("SELECT Reference, Name, Phone, Balance FROM Creditors");

// Members are initialised in the order of their declaration, so Picture1 exists before the two
// scroll buttons are created on it.
frmCreditors::frmCreditors()
    : QueryListWindow(11500, 4800, common::CreditorsPlace),
      Picture1(widgets::named<QWidget>(this, "Picture1")),
      cmdLeft(widgets::named<QPushButton>(Picture1, "cmdLeft", QStringLiteral("<"))),
      cmdRight(widgets::named<QPushButton>(Picture1, "cmdRight", QStringLiteral(">"))),
      DataGrid1(widgets::named<QTableView>(this, "DataGrid1")),
      labTotal(widgets::named<QLabel>(this, "labTotal", QStringLiteral("Total:"))),
      labBalanceTotal(widgets::named<QLabel>(this, "labBalanceTotal")),
      m_model(new CreditorsGridModel(m_rows, this))
{
    setWindowTitle(QStringLiteral("Suppliers Ledger"));
    for (const CreditorsLauncher &row : creditorsLaunchers()) {
        auto *button =
            widgets::button(Picture1, row.name, QLatin1String(row.caption), QLatin1String(row.tip));
        button->setMouseTracking(true);
        button->installEventFilter(this);
        placeInTwips(button, 0, 10, kButtonWidth, kButtonHeight);
        // The button members hold no valid pointer until this loop has run, so the connections
        // further down must stay after it.
        this->*row.button = button;
    }
    cmdLeft->setToolTip(QStringLiteral("More Buttons"));
    cmdRight->setToolTip(QStringLiteral("More Buttons"));
    placeInTwips(cmdLeft, 0, 300, kScrollWidth, 280);
    placeInTwips(cmdRight, 0, 300, kScrollWidth, 280);
    labBalanceTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labBalanceTotal->setFrameStyle(QFrame::Box | QFrame::Plain);
    labTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setUpGrid(DataGrid1, m_model, &FormActive);
    widgets::followMouse(Picture1, this);
    resize(sizeHint());

    // The view has a selection model only once it has a data model, so this must come after
    // setUpGrid.
    on(DataGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged,
       &frmCreditors::DataGrid1_RowColChange);
    on(cmdLeft, &QPushButton::clicked, [this] { scrollLaunchers(-1); });
    on(cmdRight, &QPushButton::clicked, [this] { scrollLaunchers(1); });
    // Record and Transactions are connected by hand because their table rows name no window:
    // openFor must first make the selected row the current supplier.
    on(cmdCreditorRecord, &QPushButton::clicked, &frmCreditors::cmdCreditorRecord_Click);
    on(cmdCreditorTrans, &QPushButton::clicked, &frmCreditors::cmdCreditorTrans_Click);
    widgets::connectLaunchers(this, creditorsLaunchers(),
                              [this](const CreditorsLauncher &row) { launch(row); });
}

frmCreditors::~frmCreditors() = default;

QList<QWidget *> frmCreditors::launcherButtons() const
{
    return widgets::launcherButtonsOf(this, creditorsLaunchers());
}

// Prepares the list and leaves reading the balance total to Form_Activate. The query's text
// function is set before requery, so it is in place when the rows are read.
bool frmCreditors::Form_Load()
{
    if (refuseWithoutRight(common::UserRights.SupplierLedger))
        return false;
    platform::ui::Hourglass wait;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    widgets::greyPastTheYear(this, creditorsLaunchers());
    widgets::greyWithoutRights(this, creditorsLaunchers());
    setUpStrip(8, kButtonWidth, cmdLeft, cmdRight);
    startEmpty(BaseSql);
    // Gives a balance the same text as the grid shows, with its side, and other columns their
    // plain value. The column is recognised by name, ignoring case.
    m_query.shownText = [](const Recordset &rows, int column) {
        if (rows.columns().at(column).compare(QLatin1String("Balance"), Qt::CaseInsensitive) == 0)
            return gridBalance(rows.currency(QStringLiteral("Balance")));
        return rows.value(column).toString();
    };
    requery();
    // Not six characters long, so that the first activation starts at the first supplier.
    common::CurrentSupplierRef.clear();
    SortColumn = 0;
    narrowInGrid();
    resetHeadings();
    return true;
}

// Also removes the sort mark that DataGrid1_HeadClick adds to a heading.
void frmCreditors::resetHeadings()
{
    m_model->setHeadings(kHeadings);
}

// Brings list and total up to date when the window becomes active. Refreshing stays true
// meanwhile, so that DataGrid1_RowColChange can tell row moves caused here from the user's. A
// minimised window is laid out but reads nothing.
void frmCreditors::Form_Activate()
{
    widgets::watchDeactivation(*this, m_watchingArea, [this] { FormActive = false; });
    {
        Refreshing = true;
        platform::ui::Hourglass wait;
        layoutWindow();
        if (!isMinimized()) {
            FormActive = true;
            readInFirstOrder(kHeadings, BaseSql + QStringLiteral(" ORDER BY Reference COLLATE NOCASE"));
            // A space sorts before letters and digits, so the search for the first reference at or
            // after it ends at the first supplier.
            if (common::CurrentSupplierRef.size() != 6)
                common::CurrentSupplierRef = QStringLiteral(" ");
            widgets::showFirstAtOrAfter(DataGrid1, m_rows, QStringLiteral("Reference"),
                                        common::CurrentSupplierRef);
            DataGrid1->setFocus(Qt::OtherFocusReason);
            // Unlike gridBalance, the format has a third section, so a total of zero shows as 0.00
            // and not as a blank.
            labBalanceTotal->setText(
                platform::runtime::Format(Show_Balance_Total(common::DataConnection),
                                          QStringLiteral("#,##0.00 Dr ;#,##0.00 Cr ;0.00   ")));
        }
        Refreshing = false;
    }
    widgets::checkSessionAfterActivation();
}

// Sorts by the clicked column and reverses that column's direction at each click. The flags start
// as false, so the first click sorts ascending and the second descending; each column remembers
// its own direction.
void frmCreditors::DataGrid1_HeadClick(int column)
{
    if (column < 0 || column > 3)
        return;
    platform::ui::Hourglass wait;
    SortColumn = column;
    resetHeadings();
    bool &ascending = SortAscending.at(size_t(column));
    ascending = !ascending;
    // A first click on Balance gives ORDER BY Balance, Reference COLLATE NOCASE; the second puts
    // DESC after Balance. The closing Reference keeps suppliers with equal values in a fixed
    // order.
    widgets::restartListQuery(m_query, BaseSql + QStringLiteral(" ORDER BY ") +
                                           QLatin1String(kFields[column]) +
                                           (column == 0 ? QStringLiteral(" COLLATE NOCASE") : QString()) +
                                           (ascending ? QString() : QStringLiteral(" DESC")) +
                                           QStringLiteral(", Reference COLLATE NOCASE"));
    m_model->setHeading(column, QLatin1String(kHeadings[column]) +
                                    (ascending ? QStringLiteral(" >") : QStringLiteral(" <")));
    requery();
}

// The typed character applies to the column sorted last, not to the one that holds the cursor.
void frmCreditors::DataGrid1_KeyPress(int keyAscii)
{
    m_keyFind.NarrowList(BaseSql + QStringLiteral(" WHERE "), QLatin1String(kFields[SortColumn]), keyAscii,
                         QString(), QString(), QVariant());
}

// Falls back to the transactions when the Record button is greyed, and does nothing when both are.
void frmCreditors::DataGrid1_DblClick()
{
    if (cmdCreditorRecord->isEnabled())
        cmdCreditorRecord_Click();
    else if (cmdCreditorTrans->isEnabled())
        cmdCreditorTrans_Click();
}

void frmCreditors::DataGrid1_RowColChange(const QModelIndex &current, const QModelIndex &)
{
    followCurrentRow(current, Refreshing, QStringLiteral("Reference"), common::CurrentSupplierRef);
}

// Makes the selected row the current supplier before opening the window. The reference is cleared
// first, so an empty list passes no supplier on; with rows but no selection, the first row is
// taken.
void frmCreditors::openFor(const QString &window, common::WindowPlace &place, const QString &what)
{
    common::CurrentSupplierRef.clear();
    if (m_rows.recordCount() > 0) {
        const QModelIndex current = DataGrid1->currentIndex();
        m_rows.setPosition(current.isValid() ? current.row() : 0);
        common::CurrentSupplierRef = m_rows.text(QStringLiteral("Reference"));
    }
    openPlacedSupplierWindow(window, place, what);
}

void frmCreditors::cmdCreditorRecord_Click()
{
    openFor(QStringLiteral("frmCreditorDetails"), common::CreditorDetailsPlace,
            QStringLiteral("Supplier Details"));
}

void frmCreditors::cmdCreditorTrans_Click()
{
    openFor(QStringLiteral("frmCreditorTrans"), common::CreditorTransPlace,
            QStringLiteral("Supplier Transactions"));
}

// Opens the window of a table row without touching CurrentSupplierRef, unlike openFor.
void frmCreditors::launch(const CreditorsLauncher &row)
{
    const QString window = QLatin1String(row.window);
    if (row.place)
        openPlacedSupplierWindow(window, *row.place, QLatin1String(row.title));
    else
        widgets::openLinkedWindow(window, widgets::LinkKind::Child, QLatin1String(row.title));
}

// Stacks strip, grid and total line. The strip gives up its room when the toolbar is shown on the
// left. At an inner height of 4800 with the strip visible, the grid starts at 910 and is 4800 -
// 910 - 340 = 3550 high, ending at 4460, 40 above the total at 4500. The lower bound of 0 covers a
// window too small for all three.
void frmCreditors::layoutWindow()
{
    const bool stripHidden = common::ToolbarLeft && common::ToolbarShown;
    Picture1->setVisible(!stripHidden);
    const int top = stripHidden ? 0 : kStripHeight;
    const int innerWidth = widgets::twipsFromPixelsX(this, width());
    const int innerHeight = widgets::twipsFromPixelsY(this, height());
    const int totalHeight = 300;
    placeInTwips(Picture1, 0, 0, innerWidth, kStripHeight - 10);
    placeInTwips(DataGrid1, 0, top, innerWidth, std::max(0, innerHeight - top - (totalHeight + 40)));
    Position_Total_Label(totalHeight);
    fitLaunchers();
}

// The total stands under the Balance column, its caption just left of it.
void frmCreditors::Position_Total_Label(int totalHeight)
{
    const int innerHeight = widgets::twipsFromPixelsY(this, height());
    const auto *header = DataGrid1->horizontalHeader();
    // Derived from the actual Balance column: at 8000 with a width of 2000, the total starts at
    // 8080 and is 1940 wide, and the caption fills 7180 to 8080.
    const int left = widgets::twipsFromPixelsX(this, header->sectionPosition(3)) + 80;
    const int width = std::max(0, widgets::twipsFromPixelsX(this, header->sectionSize(3)) - 60);
    placeInTwips(labBalanceTotal, left, innerHeight - totalHeight, width, totalHeight);
    placeInTwips(labTotal, std::max(0, left - 900), innerHeight - totalHeight, 900, totalHeight);
}

void frmCreditors::resizeList()
{
    // The columns are sized first because layoutWindow places the total by the position and width
    // of the Balance column.
    widgets::Resize_List_Window(*this, 3, {15, 35, 26, 23}, 11500, DataGrid1, nullptr);
    layoutWindow();
}

} // namespace suppliers
