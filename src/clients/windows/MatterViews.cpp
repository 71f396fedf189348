/*
 * Builds and runs three tabs of a window for one matter: its office and client transactions, its
 * bills and its time. tabChosen puts the matter's reference in the tab's label, resets the
 * toggles, lays out the columns and calls the tab's loader; later reloads and toggles read the
 * reference back from that label. The two ledger loaders read the matter's row and lines together,
 * give the lines to a model and show the balances. Bills fill their tree directly, and a click on
 * one loads its lines. ShowConverted is shared by the transactions and time tabs, so choosing
 * either one resets it.
 */
#include "clients/windows/MatterViews.h"
#include "clients/windows/MatterLedgerModel.h"
#include "widgets/ColumnFit.h"

#include "platform/db/Connection.h"
#include "platform/db/TransactionGuard.h"
#include "platform/db/Values.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/Form.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "posting/Codes.h"
#include "posting/windows/frmDrillDown.h"
#include "reportout/ReportTexts.h"
#include "widgets/Controls.h"
#include "widgets/Twips.h"
#include "widgets/WindowLinks.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QThread>
#include <QTimerEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <optional>
#include <utility>

namespace clients {

using platform::runtime::Format;

namespace matterviews {

const QColor Red(255, 0, 0);
const QString Blank = QStringLiteral(" ");
const QString NoMatterText = QStringLiteral("No ") + common::MatterTerm + QStringLiteral(" selected");

enum class Align { Left, Right, Centre };

struct Column
{
    // Turned into text with fromLatin1 when the list is built, so it must hold Latin-1 characters
    // only.
    const char *header;
    Align align;
};

Qt::Alignment qtAlign(Align a)
{
    // Left leaves the switch for the return after it, so a value outside the enum is aligned left
    // as well.
    switch (a) {
    case Align::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Centre:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Hundredths of the list's usable width, in the order of MatterLedgerModel::Column. They add up to
// 100; a changed share also moves the boundaries that Layout_Trans_List passes to placeBalance.
const QVector<int> TransSharesRunning = {11, 7, 7, 14, 5, 9, 9, 10, 9, 9, 10};
// The balance columns, at 7 and 10, get a width of 0 and so drop out of sight while the model
// still holds them. Their 20 shares go to the number, reference, details and the four amount
// columns, which keeps the sum at 100.
const QVector<int> TransSharesPlain = {11, 8, 8, 20, 5, 12, 12, 0, 12, 12, 0};

// In the order of MatterTimeModel::Column. The first seven add up to 87, the boundary between
// debit and credit that Layout_Time_List uses.
const QVector<int> TimeShares = {11, 10, 12, 28, 5, 8, 13, 13};

// The order must match the cells built in Load_Matter_Bills. The heading at index 2 is replaced in
// buildBillsTab by the practice's own term for costs.
const QVector<Column> BillColumns = {{"Bill", Align::Left},        {"Date", Align::Left},
                                     {"Costs", Align::Right},      {"Disbursements", Align::Right},
                                     {"Vat", Align::Right},        {"Total", Align::Right},
                                     {"Outstanding", Align::Right}};
const QVector<int> BillShares = {8, 13, 16, 16, 15, 16, 16};

// Load_Bill_Transactions fills the cells by position, with the net amount at 4 and the Vat at 5,
// so a column put in before them moves both.
const QVector<Column> BillLineColumns = {{"Date", Align::Left},    {"Ref.", Align::Left},
                                         {"Details", Align::Left}, {"TT", Align::Centre},
                                         {"Net", Align::Right},    {"Vat", Align::Right}};
const QVector<int> BillLineShares = {15, 13, 38, 6, 14, 14};

void setUpList(QTreeView *list)
{
    list->setRootIsDecorated(false);
    // The view measures one row and takes that height for all, which keeps a long ledger quick to
    // lay out. It holds only while every row is a single line of the same height.
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
}

void setUpHeader(QTreeView *list)
{
    // A stretched last section would override the width that setColumnShares gives the last
    // column.
    list->header()->setStretchLastSection(false);
    // The balance labels are placed by adding up shares from the left, which is right only while
    // the columns stay in their first order.
    list->header()->setSectionsMovable(false);
    // A list starts disabled and is enabled by tabChosen when its tab is first opened for a
    // matter.
    list->setEnabled(false);
}

QTreeWidget *makeList(QWidget *parent, const char *name, const QVector<Column> &columns)
{
    auto *list = widgets::named<QTreeWidget>(parent, name);
    setUpList(list);
    list->setColumnCount(int(columns.size()));
    auto *header = new QTreeWidgetItem;
    for (int i = 0; i < columns.size(); ++i) {
        header->setText(i, QString::fromLatin1(columns.at(i).header));
        header->setTextAlignment(i, qtAlign(columns.at(i).align));
    }
    // The tree takes ownership of the header item, so it is not deleted here.
    list->setHeaderItem(header);
    setUpHeader(list);
    return list;
}

// Draws a ledger's cells as the style's own item would, with less work a cell at every paint: a blank (" "),
// most of a line's amount columns, leaves no mark and is not laid out; a text that fits its cell is laid out
// once, not three times. A chosen, focused or cut-short cell is left to the style.
class LedgerCells : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        // The style insets an item's text by this margin plus one pixel. The same inset keeps text
        // drawn here in line with that of neighbouring cells left to the style.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
        // HasDisplay must be the only feature set: an icon, a check box or wrapped text adds
        // another flag and needs the style's full layout. A blank cell has lost HasDisplay in
        // initStyleOption, so it is not plain either and goes to the style with no text to lay
        // out.
        const bool plain =
            opt.features == QStyleOptionViewItem::HasDisplay &&
            !(opt.state & (QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing));
        // The width is asked for only when the cell is plain, as the test stops at the first true
        // part. A text wider than its rectangle needs the style's shortening.
        if (!plain || advance(opt.font, opt.text) > qreal(textRect.width())) {
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
            return;
        }
        painter->save();
        painter->setClipRect(opt.rect);
        // The panel is drawn before the text so that a background or hover effect lies beneath it,
        // as in cells the style draws.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
        painter->setFont(opt.font);
        // Disabled is decided first; an enabled cell then falls to the inactive colours when its
        // window is not the active one.
        QPalette::ColorGroup group =
            opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
            group = QPalette::Inactive;
        painter->setPen(opt.palette.color(group, QPalette::Text));
        // visualAlignment swaps left and right for a right-to-left layout, which drawText would
        // not do for an alignment it is simply given.
        painter->drawText(
            textRect, int(QStyle::visualAlignment(opt.direction, opt.displayAlignment)) | Qt::TextSingleLine,
            opt.text);
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Text and flag go together: with the flag left on, paint would take the blank for a plain
        // cell and measure and draw it. The first test spares an empty text the trimming.
        if (!option->text.isEmpty() && option->text.trimmed().isEmpty()) {
            option->text.clear();
            option->features &= ~QStyleOptionViewItem::HasDisplay;
        }
    }

private:
    // A text's width in the cells' font, shaped once: a ledger's dates, types and details repeat down its
    // columns and every paint asks again.
    qreal advance(const QFont &font, const QString &text) const
    {
        // The stored widths hold for one font only, so another font empties them before anything
        // is looked up.
        if (font != font_) {
            font_ = font;
            advances_.clear();
        }
        if (const auto found = advances_.constFind(text); found != advances_.cend())
            return *found;
        // A bound on memory: when 4096 texts are held, all are dropped before the next goes in,
        // and the texts still in view are measured again at the next paint.
        if (advances_.size() >= 4096)
            advances_.clear();
        return *advances_.insert(text, QFontMetricsF(font).horizontalAdvance(text));
    }

    // Mutable because painting is const; the stored font and widths change how fast a cell is
    // drawn, not what is drawn.
    mutable QFont font_;
    mutable QHash<QString, qreal> advances_;
};

// A ledger's list: its rows are the model's, which makes a cell's text only when it is shown.
QTreeView *makeLedgerList(QWidget *parent, const char *name, QAbstractItemModel *model)
{
    auto *list = widgets::named<QTreeView>(parent, name);
    setUpList(list);
    // A view does not take ownership of its delegate, so the list is made its parent and deletes
    // it.
    list->setItemDelegate(new LedgerCells(list));
    // setModel does not take ownership either: the model lives with the parent its maker gave it,
    // here the MatterViews object.
    list->setModel(model);
    setUpHeader(list);
    return list;
}

// Makes an item with one cell per column: missing cells become empty text and cells past the last
// column are ignored. The item has no owner until it is added to a list.
QTreeWidgetItem *newRow(const QVector<Column> &columns, const QStringList &cells)
{
    auto *item = new QTreeWidgetItem();
    for (int i = 0; i < columns.size(); ++i) {
        item->setText(i, i < cells.size() ? cells.at(i) : QString());
        item->setTextAlignment(i, qtAlign(columns.at(i).align));
    }
    return item;
}

// The list owns the item returned, so the pointer is good only until the list is next cleared.
QTreeWidgetItem *addRow(QTreeWidget *list, const QVector<Column> &columns, const QStringList &cells)
{
    QTreeWidgetItem *item = newRow(columns, cells);
    list->addTopLevelItem(item);
    return item;
}

void paint(QTreeWidgetItem *item, std::initializer_list<int> columns, const QColor &colour)
{
    for (int c : columns)
        item->setForeground(c, colour);
}

QLabel *makeBalanceLabel(QWidget *parent, const char *name)
{
    QLabel *label = widgets::panelLabel(parent, name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(120);
    // The labels under the ledger lists sit in no layout, and placeBalance only moves them, so
    // they need a size from the start. The height is also what the builders give the frame around
    // them.
    label->resize(120, label->sizeHint().height());
    return label;
}

// The tab's group box, filling its page; the box's own layout.
QVBoxLayout *makeTabFrame(QWidget *page, QGroupBox *&box, const char *name, const QString &title)
{
    auto *pageLayout = new QVBoxLayout(page);
    box = widgets::named<QGroupBox>(page, name, title);
    pageLayout->addWidget(box);
    return new QVBoxLayout(box);
}

// The matter line at the top of tab n (0 to 2): its caption, the matter reference and its description.
QHBoxLayout *makeMatterHead(QGroupBox *box, int n, QLabel *&caption, QLabel *&reference, QLabel *&description)
{
    // Gives the numbered control names: for n = 1 the stem "labTransMatRef_" becomes
    // "labTransMatRef_1". The byte array is a temporary that lives to the end of the full
    // expression, which is long enough for the call that takes its constData().
    const auto name = [n](const char *stem) { return (QLatin1String(stem) + QString::number(n)).toLatin1(); };
    caption = widgets::label(box, name("Label17_").constData(), common::MatterTerm);
    reference = widgets::label(box, name("labTransMatRef_").constData());
    description = widgets::label(box, name("labTransMatDes_").constData());
    auto *head = new QHBoxLayout;
    head->addWidget(caption);
    head->addWidget(reference);
    // The stretch gives the description all the spare width, which pushes whatever a builder adds
    // later to the right edge.
    head->addWidget(description, 1);
    return head;
}

void scrollToLast(QTreeView *list)
{
    // An empty model has no index to scroll to, so nothing is done for it.
    const int rows = list->model()->rowCount();
    if (rows > 0)
        list->scrollTo(list->model()->index(rows - 1, 0));
}

// A red ground below zero, else the window's own ground.
void showGround(QLabel *label, bool red)
{
    label->setAutoFillBackground(red);
    QPalette palette = label->palette();
    // The plain colour is taken from the parent again each time, so a label that was red returns
    // to its surroundings. The palette is set on a copy, then given back, as Qt hands it out
    // read-only.
    palette.setColor(QPalette::Window, red ? Red : label->parentWidget()->palette().color(QPalette::Window));
    label->setPalette(palette);
}

void showBalance(QLabel *label, Currency value, const QString &format)
{
    // Only a value below zero turns the ground red; zero clears a red left by the matter before.
    label->setText(Format(value, format));
    showGround(label, value.isNegative());
}

// Nothing of the frame or list is drawn while it is filled or its columns are set, so it is drawn once.
// (Hiding it instead would make the tab's layout flow round the gap and back.)
class HiddenWhileFilling
{
public:
    // Only its own switch is put back: a widget inside a frame being filled reads as not updating too.
    explicit HiddenWhileFilling(QWidget *widget)
        : widget_(widget), wasOff_(widget->testAttribute(Qt::WA_ForceUpdatesDisabled))
    {
        // The earlier state was kept in the initialiser list, before this call sets the very
        // attribute that is read there.
        widget_->setUpdatesEnabled(false);
    }
    ~HiddenWhileFilling()
    {
        // With two guards on the same widget, the inner one finds updates already off and leaves
        // them off, so drawing resumes only when the outer one ends.
        if (!wasOff_)
            widget_->setUpdatesEnabled(true);
    }
    // A copy would switch drawing on again when the first of the two was destroyed, while the list
    // was still being filled.
    HiddenWhileFilling(const HiddenWhileFilling &) = delete;
    HiddenWhileFilling &operator=(const HiddenWhileFilling &) = delete;

private:
    QWidget *widget_;
    bool wasOff_;
};

// What the list has left to its zero-time timers done now: its rows laid out after a reset, and its header
// and bars laid out and the columns drawn again after they are resized.
void runDueTimers(QTreeView *list)
{
    // registeredTimers returns a list of its own, so a handler that stops or starts timers while
    // being run does not disturb the loop. Timers with a real interval are passed over.
    if (QAbstractEventDispatcher *dispatcher = list->thread()->eventDispatcher())
        for (const auto &timer : dispatcher->registeredTimers(list))
            if (timer.interval == 0) {
                // The event is sent, not posted, so the list's own timer handler has finished when
                // sendEvent returns.
                QTimerEvent due(timer.timerId);
                QCoreApplication::sendEvent(list, &due);
            }
}

// The list's rows laid out, its columns fitted to them and its scroll bars shown or hidden now, while the
// tab is not yet drawn: left to the event loop, a bar that comes or goes lays the tab out again after its
// first paint, and columns resized then draw the tab a second time. Rows not changed are not laid out again.
void settleRows(QTreeView *list)
{
    // The first pass lays out the rows after the model's reset so that the fitting below works on
    // current rows; the second deals with the timers that the fitting itself has started.
    runDueTimers(list);
    widgets::Keep_Columns_Fitted(*list);
    runDueTimers(list);
    // Calls queued for the list are run before the layout requests, since they may post further
    // requests that the loop below then delivers.
    QCoreApplication::sendPostedEvents(list, QEvent::MetaCall);
    // Each frame's layout asks its parent's in turn, up to the window.
    for (QWidget *w = list; w; w = w->parentWidget())
        QCoreApplication::sendPostedEvents(w, QEvent::LayoutRequest);
}

// Widths in twips of (list width - reserve) / 100 per share, given to the columns in pixels.
float setColumnShares(QTreeView *list, int reserve, const QVector<int> &shares, bool wholeUnit)
{
    const int widthTwips = widgets::twipsFromPixelsX(list, list->width());
    // A worked case: a list 10360 twips wide with a reserve of 360 gives a unit of 100, so a share
    // of 11 becomes 1100 twips. The reserve keeps the columns a little narrower than the list.
    float unit = float(widthTwips - reserve) / 100.0f;
    // So 72.5 becomes 72 and 73.5 becomes 74.
    if (wholeUnit)
        unit = float(std::nearbyint(double(unit))); // halves to even under the default rounding mode
    for (int i = 0; i < shares.size(); ++i) {
        const int twips = int(std::lround(double(unit) * shares.at(i)));
        // A list narrower than the reserve gives a negative unit; the lower bound turns such
        // widths into 0.
        list->setColumnWidth(i, std::max(0, widgets::pixelsFromTwipsX(list, twips)));
    }
    widgets::Keep_Columns_Fitted(*list);
    // Returned so that placeBalance can put the labels on the same scale as the columns.
    return unit;
}

// A balance label centred on the boundary `at` shares into the list, its caption 600 twips to its left.
void placeBalance(QTreeView *list, float unit, int at, QLabel *caption, QLabel *balance)
{
    // With a unit of 100 and a boundary at 53, the centre lies 5300 twips from the list's left
    // edge.
    const int centre = widgets::pixelsFromTwipsX(list, int(std::lround(double(unit) * at)));
    // The label starts at least 600 twips in, so the caption, placed 600 twips before it, cannot
    // begin left of the frame.
    const int left = std::max(widgets::pixelsFromTwipsX(list, 600), centre - balance->width() / 2);
    balance->move(left, 0);
    caption->move(left - widgets::pixelsFromTwipsX(list, 600), 0);
}

// NOCASE on the comparison makes ab12 find AB12. The same row serves all three tabs, so a column
// dropped here is missed by more than one loader.
const QString SqlMatterBalances = QStringLiteral(
    R"(SELECT Description, Office_Bal, Client_Bal, Time_Bal, Status FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE)");

// A line of the ledger statements, by position, read as the record set reads its columns (Null as 0, an
// empty text or a null date), straight from the row: no value of the line is made twice.
MatterLedgerLine lineOf(const platform::db::RowView &row)
{
    // The positions 0 to 11 follow the column order of MatterLedgerSql and MatterLedgerRangeSql. A
    // column added or moved must change in both statements and here together, as nothing checks
    // the names.
    MatterLedgerLine line;
    line.date = row.date(0);
    line.number = qint32(row.integer(1));
    line.subNumber = qint16(row.integer(2));
    line.reference = row.text(3);
    line.details = row.text(4);
    line.type = row.text(5);
    line.net = row.currency(6);
    line.vat = row.currency(7);
    line.side = posting::sideOf(row.text(8));
    line.billNumber = qint16(row.integer(9));
    line.status = qint16(row.integer(10));
    line.units = int(row.integer(11));
    return line;
}

// Reads the columns by name, so their order in the statement does not matter, but each name or
// alias must be there. The matter is the statement's only parameter.
QVector<MatterLedgerLine> readLines(const QString &sql, const QString &matter, platform::db::Connection &conn)
{
    platform::db::Recordset rs = conn.query(sql, {matter});
    QVector<MatterLedgerLine> lines;
    // Room for all rows is taken at once, so the vector does not grow while it is being filled.
    lines.reserve(rs.recordCount());
    for (; !rs.eof(); rs.moveNext()) {
        MatterLedgerLine line;
        line.date = rs.date(QStringLiteral("Date"));
        line.number = qint32(rs.integer(QStringLiteral("Number")));
        line.subNumber = qint16(rs.integer(QStringLiteral("SubNumber")));
        line.reference = rs.text(QStringLiteral("Reference"));
        line.details = rs.text(QStringLiteral("Details"));
        line.type = rs.text(QStringLiteral("Type"));
        line.side = posting::sideOf(rs.text(QStringLiteral("DebitCredit")));
        line.billNumber = qint16(rs.integer(QStringLiteral("BillNumber")));
        line.status = qint16(rs.integer(QStringLiteral("Status")));
        line.units = int(rs.integer(QStringLiteral("Units")));
        line.net = rs.currency(QStringLiteral("Net"));
        line.vat = rs.currency(QStringLiteral("Vat"));
        lines.push_back(line);
    }
    return lines;
}

QString dateText(const QDate &date)
{
    return Format(date, platform::runtime::ShortDate);
}

// The matter's description shown from its row; when there is no such matter, "No matter selected" and the
// balance labels cleared.
void showMatter(const platform::db::Recordset &rs, QLabel *description,
                std::initializer_list<QLabel *> balances)
{
    // The eof test covers both an empty reference and one that no longer exists; clearing the
    // labels keeps the last matter's balances from standing under the new reference.
    if (rs.eof()) {
        description->setText(NoMatterText);
        for (QLabel *label : balances)
            label->clear();
    } else {
        description->setText(rs.text(QStringLiteral("Description")));
    }
}

// Returns the record set still on the matter's row, so the caller need only test eof before
// reading the balances. A repeated query is not needed.
platform::db::Recordset readMatter(const QString &matter, QLabel *description,
                                   std::initializer_list<QLabel *> balances)
{
    platform::db::Recordset rs = common::DataConnection.query(SqlMatterBalances, {matter});
    showMatter(rs, description, balances);
    return rs;
}

} // namespace matterviews

using namespace matterviews;

// The matter line carries its transaction line's date: the date index gives the lines in ledger order.
const QString MatterLedgerSql = QStringLiteral(
    R"(SELECT t.Date, t.Number, t.SubNumber, t.Reference, t.Details, t.Type, t.Net, t.Vat, m.DebitCredit,
       m.BillNumber, m.BillStatus AS Status, 0 AS Units
FROM MatterTrans m INNER JOIN Transactions t ON t.Number = m.TransLink AND t.SubNumber = m.SubLink
WHERE m.MatterRef COLLATE NOCASE = ? COLLATE NOCASE ORDER BY m.TransDate, m.TransLink, m.SubLink)");

// The same columns in the same order as MatterLedgerSql, since lineOf reads both by position. Both
// dates are included in the range, and the parameters are the matter, the first date and the last
// date.
const QString MatterLedgerRangeSql = QStringLiteral(
    R"(SELECT t.Date, t.Number, t.SubNumber, t.Reference, t.Details, t.Type, t.Net, t.Vat, m.DebitCredit,
       m.BillNumber, m.BillStatus AS Status, 0 AS Units
FROM MatterTrans m INNER JOIN Transactions t ON t.Number = m.TransLink AND t.SubNumber = m.SubLink
WHERE m.MatterRef COLLATE NOCASE = ? COLLATE NOCASE AND m.TransDate >= ? AND m.TransDate <= ? ORDER BY m.TransDate, m.TransLink, m.SubLink)");

// Status and units come from the time line itself, where the office and client statements take the
// bill status and give 0 units. The aliases and names must stay those readLines asks for.
const QString MatterTimeSql = QStringLiteral(
    R"(SELECT t.Date, t.Number, t.SubNumber, t.Reference, t.Details, t.Type, t.Net, t.Vat, m.DebitCredit,
       m.BillNumber, m.Status, m.Units
FROM TimeTrans m INNER JOIN Transactions t ON t.Number = m.TransLink AND t.SubNumber = m.SubLink
WHERE m.MatterRef COLLATE NOCASE = ? COLLATE NOCASE ORDER BY t.Date, t.Number, t.SubNumber)");

// An unknown matter gives an empty vector, just as a matter without transactions does. A caller
// that must tell the two apart needs the matter's row too, as Read_Matter_With_Lines gives it.
QVector<MatterLedgerLine> Read_Matter_Ledger(const QString &matter, platform::db::Connection &conn)
{
    // Row by row into the lines: no record set of the whole ledger beside them.
    QVector<MatterLedgerLine> lines;
    conn.forEachStep(MatterLedgerSql, {matter},
                     [&](const platform::db::RowView &row) { lines.push_back(lineOf(row)); });
    return lines;
}

QVector<MatterLedgerLine> Read_Matter_Ledger(const QString &matter, const QDate &from, const QDate &to,
                                             platform::db::Connection &conn)
{
    // The lines keep the statement's order by date, then transaction number, then sub-number.
    QVector<MatterLedgerLine> lines;
    conn.forEachStep(MatterLedgerRangeSql, {matter, from, to},
                     [&](const platform::db::RowView &row) { lines.push_back(lineOf(row)); });
    return lines;
}

QVector<MatterLedgerLine> Read_Matter_Time(const QString &matter, platform::db::Connection &conn)
{
    return readLines(MatterTimeSql, matter, conn);
}

// Reads the matter's row and its lines from one state of the database. In two separate reads, a
// posting saved between them could leave the stored balances out of step with the lines listed
// below them.
MatterLedgerRead Read_Matter_With_Lines(const QString &matter, bool timeLines, platform::db::Connection &conn)
{
    // A read unit (deferred: no lock is taken until the first read, and only a read lock then), ended as
    // soon as both reads are in so it never holds the WAL back.
    std::optional<platform::db::TransactionGuard> snapshot;
    // A transaction the caller has already open ties the two reads together, so no other is begun
    // inside it and its end is left to the caller.
    if (!conn.inTransaction())
        snapshot.emplace(conn, platform::db::TransactionGuard::Mode::Deferred);
    MatterLedgerRead read;
    read.matter = conn.query(SqlMatterBalances, {matter});
    // For an unknown matter the lines are not read and stay empty; callers test the row's eof and
    // not the number of lines.
    if (!read.matter.eof())
        read.lines = timeLines ? readLines(MatterTimeSql, matter, conn) : Read_Matter_Ledger(matter, conn);
    return read;
}

Currency Convert_Currency(Currency amount, int baseCurrency, float rate)
{
    // Written as "not above zero" so that a rate that is not a number is refused along with zero
    // and negative rates.
    if (!(rate > 0.0f))
        throw platform::runtime::InvalidProcedureCall();
    // Base currency 1 divides by the rate and any other base multiplies. With a rate of 0.5, an
    // amount of 100.00 becomes 200.00 for base 1 and 50.00 otherwise.
    return baseCurrency == 1 ? amount.dividedBy(double(rate)) : amount * double(rate);
}

bool Check_Currency_Rate()
{
    // Buttons ask this before switching to converted amounts, so the user gets an explanation in
    // place of the exception Convert_Currency throws for the same rates.
    if (common::CurrencyRate > 0.0f)
        return true;
    platform::ui::MsgBox(
        QStringLiteral("The currency rate must be above zero before amounts can be converted.") +
            QStringLiteral("\r\n") + QStringLiteral("Set the rate in the practice settings."),
        platform::ui::MsgButtons::vbOKOnly, platform::ui::MsgIcon::vbInformation,
        QStringLiteral("Currency Rate"));
    return false;
}

MatterViews::MatterViews(platform::ui::Form &window, QWidget *transactionsPage, QWidget *billsPage,
                         QWidget *timePage)
    : QObject(&window), window_(window)
{
    buildTransactionsTab(transactionsPage);
    buildBillsTab(billsPage);
    buildTimeTab(timePage);
}

// Runs a handler under the window's error guard. The event filter needs it because its layouts are
// not started by a signal connected through connectGuarded.
template <class F> void MatterViews::handle(F &&handler)
{
    platform::ui::guarded(&window_, std::forward<F>(handler));
}

void MatterViews::onClick(QPushButton *button, void (MatterViews::*handler)())
{
    platform::ui::connectGuarded(&window_, button, &QPushButton::clicked,
                                 [this, handler] { (this->*handler)(); });
}

void MatterViews::buildTransactionsTab(QWidget *page)
{
    QVBoxLayout *frame = makeTabFrame(page, Frame5, "Frame5", QStringLiteral("Office/Client Transactions"));
    QHBoxLayout *head = makeMatterHead(Frame5, 0, Label17_0, labTransMatRef_0, labTransMatDes_0);
    labInterest = makeBalanceLabel(Frame5, "labInterest");
    head->addWidget(labInterest);
    frame->addLayout(head);

    // The model's parent is this object and not the list, as the loaders reach it through
    // transLines.
    transLines = new MatterLedgerModel(this);
    lsvTransList = makeLedgerList(Frame5, "lsvTransList", transLines);
    lsvTransList->setToolTip(QStringLiteral("Click on a transaction for more detail"));
    // Without tracking, moves arrive only while a button is held; with it, TransMouse follows the
    // pointer all the time.
    lsvTransList->viewport()->setMouseTracking(true);
    // Kept in a member so that eventFilter can compare the pointer without calling viewport() on a
    // list that may be half destroyed.
    transViewport_ = lsvTransList->viewport();
    // Two filters are needed: mouse events go to the viewport, while the list itself reports the
    // resizes that call for a new layout.
    transViewport_->installEventFilter(this);
    lsvTransList->installEventFilter(this);
    frame->addWidget(lsvTransList, 1);

    fraTransBalances = widgets::named<QWidget>(Frame5, "fraTransBalances");
    Label18_0 = widgets::label(fraTransBalances, "Label18_0", QStringLiteral("Office"));
    labOfficeBal_0 = makeBalanceLabel(fraTransBalances, "labOfficeBal_0");
    Label19_0 = widgets::label(fraTransBalances, "Label19_0", QStringLiteral("Client"));
    labClientBal_0 = makeBalanceLabel(fraTransBalances, "labClientBal_0");
    // This frame has no layout to give it a size, because its labels are placed by hand under the
    // columns. The fixed height keeps it from being squeezed to nothing.
    fraTransBalances->setFixedHeight(labOfficeBal_0->height());
    frame->addWidget(fraTransBalances);

    auto *buttons = new QHBoxLayout;
    // This call makes the buttons and sets the member pointers, so it must come before the loop
    // below that adds them to the row.
    widgets::buttons(Frame5, {{cmdShowRunning, "cmdShowRunning", "&Running Balance", "Show running balance "},
                              {cmdCurrency, "cmdCurrency", "&Show Euros", "Show Transactions in Euros"},
                              {cmdCalcInterest, "cmdCalcInterest", "C&alc. Interest", "Calculate interest "},
                              {cmdPrint, "cmdPrint", "&Print", "Print ledger card "},
                              {cmdRequestCheque, "cmdRequestCheque", "Re&quest Cheque", "Request cheque "},
                              {cmdRefresh, "cmdRefresh", "Re&fresh", "Refresh transactions "}});
    for (QPushButton *b :
         {cmdShowRunning, cmdCurrency, cmdCalcInterest, cmdPrint, cmdRequestCheque, cmdRefresh})
        buttons->addWidget(b);
    buttons->addStretch(1);
    frame->addLayout(buttons);

    onClick(cmdShowRunning, &MatterViews::cmdShowRunning_Click);
    onClick(cmdCurrency, &MatterViews::cmdCurrency_Click);
    onClick(cmdCalcInterest, &MatterViews::cmdCalcInterest_Click);
    onClick(cmdPrint, &MatterViews::cmdPrint_Click);
    onClick(cmdRequestCheque, &MatterViews::cmdRequestCheque_Click);
    onClick(cmdRefresh, &MatterViews::cmdRefresh_Click);
    platform::ui::connectGuarded(&window_, lsvTransList, &QTreeView::clicked,
                                 [this](const QModelIndex &line) { lsvTransList_ItemClick(line); });
}

void MatterViews::buildBillsTab(QWidget *page)
{
    QVBoxLayout *frame = makeTabFrame(page, Frame6, "Frame6", QStringLiteral("Bill Details"));
    QHBoxLayout *head = makeMatterHead(Frame6, 1, Label17_1, labTransMatRef_1, labTransMatDes_1);
    Label18_1 = widgets::label(Frame6, "Label18_1", QStringLiteral("Office"));
    labOfficeBal_1 = makeBalanceLabel(Frame6, "labOfficeBal_1");
    Label19_1 = widgets::label(Frame6, "Label19_1", QStringLiteral("Client"));
    labClientBal_1 = makeBalanceLabel(Frame6, "labClientBal_1");
    head->addWidget(Label18_1);
    head->addWidget(labOfficeBal_1);
    head->addWidget(Label19_1);
    head->addWidget(labClientBal_1);
    frame->addLayout(head);

    auto *billHead = new QHBoxLayout;
    labBillDetails =
        widgets::label(Frame6, "labBillDetails",
                       QStringLiteral("Bills Issued :-  A minus bill number or red text indicates a "
                                      "canceled bill"));
    // The caption names what the next click will show, not what is listed now; Load_Matter_Bills
    // changes it to match.
    cmdBillTypes = widgets::button(Frame6, "cmdBillTypes", QStringLiteral("Outstand."),
                                   QStringLiteral("Outstanding bills only "));
    billHead->addWidget(labBillDetails, 1);
    billHead->addWidget(cmdBillTypes);
    frame->addLayout(billHead);

    lsvBillList = makeList(Frame6, "lsvBillList", BillColumns);
    // Replaces the fixed heading with the practice's term, made plural with an s.
    lsvBillList->headerItem()->setText(2, common::CostTerm + QStringLiteral("s"));
    lsvBillList->installEventFilter(this);
    // The stretch of 2 here and 3 for the lines below shares the spare height between the two
    // lists in that ratio.
    frame->addWidget(lsvBillList, 2);

    auto *linesHead = new QHBoxLayout;
    Label18_3 = widgets::label(Frame6, "Label18_3", QStringLiteral("Details of bill number"));
    cmdViewBill = widgets::button(Frame6, "cmdViewBill", QStringLiteral("&View Invoice"),
                                  QStringLiteral("View printed invoice"));
    // Stays disabled until Load_Bill_Transactions has found lines for a chosen bill.
    cmdViewBill->setEnabled(false);
    linesHead->addWidget(Label18_3, 1);
    linesHead->addWidget(cmdViewBill);
    frame->addLayout(linesHead);

    lsvBillDets = makeList(Frame6, "lsvBillDets", BillLineColumns);
    lsvBillDets->installEventFilter(this);
    frame->addWidget(lsvBillDets, 3);

    onClick(cmdBillTypes, &MatterViews::cmdBillTypes_Click);
    onClick(cmdViewBill, &MatterViews::cmdViewBill_Click);
    platform::ui::connectGuarded(&window_, lsvBillList, &QTreeWidget::itemClicked,
                                 [this](QTreeWidgetItem *item) { lsvBillList_ItemClick(item); });
}

void MatterViews::buildTimeTab(QWidget *page)
{
    QVBoxLayout *frame = makeTabFrame(page, Frame7, "Frame7", QStringLiteral("Time Transactions"));
    frame->addLayout(makeMatterHead(Frame7, 2, Label17_2, labTransMatRef_2, labTransMatDes_2));

    timeLines = new MatterTimeModel(this);
    lsvTimeList = makeLedgerList(Frame7, "lsvTimeList", timeLines);
    lsvTimeList->installEventFilter(this);
    frame->addWidget(lsvTimeList, 1);

    fraTimeBalance = widgets::named<QWidget>(Frame7, "fraTimeBalance");
    Label19_2 = widgets::label(fraTimeBalance, "Label19_2", QStringLiteral("Time"));
    labTimeBal = makeBalanceLabel(fraTimeBalance, "labTimeBal");
    // As on the transactions tab, the label is placed by hand, so the frame has no layout and
    // needs a height of its own.
    fraTimeBalance->setFixedHeight(labTimeBal->height());
    frame->addWidget(fraTimeBalance);

    auto *buttons = new QHBoxLayout;
    widgets::buttons(Frame7, {{cmdCurrency1, "cmdCurrency1", "&Show Euros", "Show Time Values in Euros"},
                              {cmdTimeRefresh, "cmdTimeRefresh", "Re&fresh", "Refresh time transactions "}});
    buttons->addWidget(cmdCurrency1);
    buttons->addWidget(cmdTimeRefresh);
    buttons->addStretch(1);
    frame->addLayout(buttons);

    onClick(cmdCurrency1, &MatterViews::cmdCurrency1_Click);
    onClick(cmdTimeRefresh, &MatterViews::cmdTimeRefresh_Click);
}

bool MatterViews::eventFilter(QObject *watched, QEvent *event)
{
    // Pointers compared only: the filter also sees the events of lists being destroyed.
    if (watched == transViewport_ &&
        (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress))
        TransMouse = static_cast<QMouseEvent *>(event)->position().toPoint();
    // Setting column widths can bring a scroll bar in or out and so resize a list again. The flag
    // makes such a nested resize pass without starting another layout.
    if (event->type() == QEvent::Resize && !laying_) {
        laying_ = true;
        handle([this, watched] {
            if (watched == lsvTransList)
                Layout_Trans_List();
            else if (watched == lsvTimeList)
                Layout_Time_List();
            else if (watched == lsvBillList || watched == lsvBillDets)
                Layout_Bill_Lists();
        });
        laying_ = false;
    }
    // The base class answers false, so the watched widget still gets the event; the filter only
    // looks on.
    return QObject::eventFilter(watched, event);
}

// ---- choosing a tab, read-only ----

void MatterViews::tabChosen(int tabIndex, const QString &matterRef, const QString &)
{
    // The loaders read the description with the balances, so what the window shows is not needed.
    platform::ui::Hourglass busy;
    // Only the frame of the chosen tab is enabled. An index other than 2, 3 or 4 disables all
    // three and loads nothing.
    Frame5->setEnabled(tabIndex == 2);
    Frame6->setEnabled(tabIndex == 3);
    Frame7->setEnabled(tabIndex == 4);
    switch (tabIndex) {
    case 2:
        labInterest->clear();
        labTransMatRef_0->setText(matterRef);
        // Both toggles go back before the layout and the load, as the layout takes its set of
        // shares from ShowRunning and the captions must agree with what is then shown.
        ShowConverted = false;
        ShowRunning = false;
        setCurrencyCaption(cmdCurrency, false, QStringLiteral("Transactions"));
        setRunningCaption();
        lsvTransList->setEnabled(true);
        // The last matter's lines go first: the columns are then fitted to their headings, not to them.
        transLines->clear();
        Layout_Trans_List();
        Load_Matter_Transactions(false);
        // Whether the matter is open comes with its balances, in the same read.
        cmdRequestCheque->setEnabled(common::UserRights.RequestCheque && transMatterOpen_);
        break;
    case 3:
        // A newly chosen matter starts with all its bills, whatever the last one was showing.
        ShowAllBills = true;
        labTransMatRef_1->setText(matterRef);
        lsvBillList->setEnabled(true);
        lsvBillDets->setEnabled(true);
        cmdViewBill->setEnabled(false);
        SelectedBill = 0;
        Layout_Bill_Lists();
        Load_Matter_Bills(ShowAllBills);
        break;
    case 4:
        labTransMatRef_2->setText(matterRef);
        lsvTimeList->setEnabled(true);
        setCurrencyCaption(cmdCurrency1, false, QStringLiteral("Time Values"));
        ShowConverted = false;
        Layout_Time_List();
        Load_Matter_Time(false);
        break;
    default:
        break;
    }
}

void MatterViews::setReadOnly(bool readOnly)
{
    // Only these four buttons are hidden; printing, interest, the running balance and the currency
    // toggles stay in view.
    for (QPushButton *b : {cmdRequestCheque, cmdRefresh, cmdViewBill, cmdTimeRefresh})
        b->setVisible(!readOnly);
}

void MatterViews::setCurrencyCaption(QPushButton *button, bool converted, const QString &tipSubject)
{
    // Which currency the amounts can be turned into next; an unknown base leaves the button as it is.
    bool offerPounds;
    // The button offers the currency not on show. With base 1, plain amounts offer Euros and
    // converted ones offer Pounds; with base 2 it is the other way round.
    if (common::BaseCurrency == 1)
        offerPounds = converted;
    else if (common::BaseCurrency == 2)
        offerPounds = !converted;
    else
        return;
    const QString currency = offerPounds ? QStringLiteral("Pounds") : QStringLiteral("Euros");
    button->setText(QStringLiteral("&Show ") + currency);
    button->setToolTip(QStringLiteral("Show ") + tipSubject + QStringLiteral(" in ") + currency);
}

void MatterViews::setRunningCaption()
{
    // The caption tells what a click will do, so it must be set again after each change of
    // ShowRunning.
    cmdShowRunning->setText(ShowRunning ? QStringLiteral("Hide &Running Bal.")
                                        : QStringLiteral("Show &Running Bal."));
    cmdShowRunning->setToolTip(ShowRunning ? QStringLiteral("Hide running balance")
                                           : QStringLiteral("Show running balance"));
}

// ---- transactions ----

void MatterViews::Layout_Trans_List()
{
    const float unit =
        setColumnShares(lsvTransList, 360, ShowRunning ? TransSharesRunning : TransSharesPlain, false);
    // The office label sits on the boundary between office debit and credit: 11+7+7+14+5+9 = 53
    // with running balances, and 11+8+8+20+5+12 = 64 without.
    placeBalance(lsvTransList, unit, ShowRunning ? 53 : 64, Label18_0, labOfficeBal_0);
    // The boundary between client debit and credit: 53+9+10+9 = 81 with running balances, and
    // 64+12+0+12 = 88 without.
    placeBalance(lsvTransList, unit, ShowRunning ? 81 : 88, Label19_0, labClientBal_0);
}

void MatterViews::Load_Matter_Transactions(bool otherCurrency)
{
    platform::ui::Hourglass busy;
    HiddenWhileFilling hidden(Frame5);
    // Emptied before the read, so that the early return for an unknown matter does not leave
    // another matter's lines on show.
    transLines->clear();
    // The grounds are reset by hand because showMatter clears only the text; a red label would
    // otherwise stay red with nothing in it.
    showGround(labOfficeBal_0, false);
    showGround(labClientBal_0, false);
    const QString matter = labTransMatRef_0->text();
    // Stays false unless the row is found and its status is O, so the cheque button, which
    // tabChosen sets from it, is off for an unknown matter.
    transMatterOpen_ = false;
    MatterLedgerRead read = Read_Matter_With_Lines(matter, false);
    const platform::db::Recordset &rs = read.matter;
    showMatter(rs, labTransMatDes_0, {labOfficeBal_0, labClientBal_0});
    if (rs.eof())
        return;
    transMatterOpen_ = rs.text(QStringLiteral("Status")) == QLatin1String("O");
    const MatterLedgerModel::Balances running = transLines->setLines(std::move(read.lines), otherCurrency);
    // Converted balances are the sums of lines each converted to the cent, so they agree with the
    // last running balance. Converting the stored balance could differ: at a multiplier of 0.4,
    // three lines of 0.01 each give 0.00, while 0.03 at once gives 0.01.
    if (otherCurrency) {
        showBalance(labOfficeBal_0, running.office, OfficeBalanceFormat);
        showBalance(labClientBal_0, running.client, ClientBalanceFormat);
    } else {
        showBalance(labOfficeBal_0, rs.currency(QStringLiteral("Office_Bal")), OfficeBalanceFormat);
        showBalance(labClientBal_0, rs.currency(QStringLiteral("Client_Bal")), ClientBalanceFormat);
    }
    // Done while the frame is still not drawn; the guard ends on return, so the user sees the
    // finished list at once.
    settleRows(lsvTransList);
}

void MatterViews::cmdShowRunning_Click()
{
    ShowRunning = !ShowRunning;
    setRunningCaption();
    // Nothing is read again: the running balances are already in the model, and only the widths of
    // their columns change from or to 0.
    HiddenWhileFilling hidden(lsvTransList);
    Layout_Trans_List();
    settleRows(lsvTransList);
}

void MatterViews::cmdCurrency_Click()
{
    // The rate is needed only on the way to converted amounts; going back to the base currency
    // works with any rate.
    if (!ShowConverted && !Check_Currency_Rate())
        return;
    ShowConverted = !ShowConverted;
    // The interest shown is in the currency being left, so it is cleared and not left beside
    // amounts in the other one.
    labInterest->clear();
    Load_Matter_Transactions(ShowConverted);
    setCurrencyCaption(cmdCurrency, ShowConverted, QStringLiteral("Transactions"));
}

// Reloads a tab as it stands, keeping its currency and its choice of bills. The refresh buttons
// differ in that they go back to the base currency.
void MatterViews::readAgain(int tabIndex)
{
    platform::ui::Hourglass busy;
    switch (tabIndex) {
    case 2:
        Load_Matter_Transactions(ShowConverted);
        break;
    case 3:
        Load_Matter_Bills(ShowAllBills);
        break;
    case 4:
        Load_Matter_Time(ShowConverted);
        break;
    default:
        break;
    }
}

void MatterViews::cmdRefresh_Click()
{
    // The reload shows the base currency, so the toggle and its button go back to it too.
    ShowConverted = false;
    setCurrencyCaption(cmdCurrency, false, QStringLiteral("Transactions"));
    labInterest->clear();
    Load_Matter_Transactions(false);
    // After the load, so that the last row exists: the newest entries are at the bottom.
    scrollToLast(lsvTransList);
}

void MatterViews::cmdCalcInterest_Click()
{
    // showInterest converts the result while amounts are shown converted, so the rate is tested
    // before anything is worked out.
    if (ShowConverted && !Check_Currency_Rate())
        return;
    // MatterInterest is a hook that may be unset; the routine linked by name is then run in its
    // place, and this method shows no amount itself.
    if (!MatterInterest) {
        widgets::runLinkedRoutine(QStringLiteral("Calc_Matter_Interest"), QStringLiteral("Interest"));
        return;
    }
    showInterest(MatterInterest(labTransMatRef_0->text(), platform::os::today()));
}

// Takes the interest in the base currency and converts it only if the list shows converted
// amounts. A caller must not pass an amount already converted.
void MatterViews::showInterest(Currency interest)
{
    if (ShowConverted)
        interest = Convert_Currency(interest);
    labInterest->setText(Format(interest, AmountFormat));
}

void MatterViews::cmdPrint_Click()
{
    widgets::runLinkedRoutine(QStringLiteral("Print_Matter_Details"), QStringLiteral("The ledger card"));
}

void MatterViews::cmdRequestCheque_Click()
{
    widgets::openLinkedWindow(QStringLiteral("frmRequestCheque"), widgets::LinkKind::Modal,
                              QStringLiteral("Cheque requests"));
}

void MatterViews::lsvTransList_ItemClick(const QModelIndex &line)
{
    if (!line.isValid())
        return;
    const int row = line.row();
    const auto text = [&](int column) { return transLines->text(row, column); };
    // The detail window gets the texts exactly as the list shows them. TransMouse is in the
    // viewport's coordinates, so it is turned into a screen position before being passed on.
    posting::frmDrillDown::open(lsvTransList, text(MatterLedgerModel::Number), text(MatterLedgerModel::Date),
                                text(MatterLedgerModel::Reference), text(MatterLedgerModel::Details),
                                text(MatterLedgerModel::Type),
                                lsvTransList->viewport()->mapToGlobal(TransMouse));
}

// ---- bills ----

void MatterViews::Layout_Bill_Lists()
{
    {
        // The inner block ends this guard before the second list is handled, so each list is held
        // back only during its own layout.
        HiddenWhileFilling hidden(lsvBillList);
        setColumnShares(lsvBillList, 320, BillShares, true);
    }
    HiddenWhileFilling hidden(lsvBillDets);
    setColumnShares(lsvBillDets, 320, BillLineShares, true);
}

void MatterViews::Load_Matter_Bills(bool allBills)
{
    platform::ui::Hourglass busy;
    HiddenWhileFilling hidden(Frame6);
    lsvBillList->clear();
    lsvBillDets->clear();
    Label18_3->setText(QStringLiteral("Details of bill number:"));
    // The lines shown belonged to the bill chosen before; with them gone no bill is chosen.
    SelectedBill = 0;
    cmdViewBill->setEnabled(false);
    // Reset here for the case of an unknown matter, where the balances below are not shown and
    // nothing else would take away a red ground.
    showGround(labClientBal_1, false);
    showGround(labOfficeBal_1, false);
    const QString matter = labTransMatRef_1->text();
    const platform::db::Recordset rs = readMatter(matter, labTransMatDes_1, {labOfficeBal_1, labClientBal_1});
    if (rs.eof())
        return;
    showBalance(labOfficeBal_1, rs.currency(QStringLiteral("Office_Bal")), OfficeBalanceFormat);
    showBalance(labClientBal_1, rs.currency(QStringLiteral("Client_Bal")), ClientBalanceFormat);
    if (allBills) {
        labBillDetails->setText(
            QStringLiteral("All Bills:-  A minus bill number or red text indicates a canceled bill"));
        cmdBillTypes->setText(QStringLiteral("Outstand."));
        cmdBillTypes->setToolTip(QStringLiteral("Show outstanding bills only"));
    } else {
        labBillDetails->setText(QStringLiteral("Outstanding Bills Only"));
        cmdBillTypes->setText(QStringLiteral("All"));
        cmdBillTypes->setToolTip(QStringLiteral("Show all bills"));
    }
    // The filter is one of two fixed texts, and the matter is passed as a parameter. A bill whose
    // outstanding amount is zero or below is left out of the shorter list.
    const QString sql =
        QStringLiteral(
            R"(SELECT b.BillNumber, t.Date, b.CostsNet, b.DisbNet, b.CostsVat, b.DisbVat, b.Outstanding,
                  b.Canceled
           FROM Bills b INNER JOIN Transactions t ON b.TransLink = t.Number AND b.SubLink = t.SubNumber
           WHERE b.MatterRef COLLATE NOCASE = ? COLLATE NOCASE)") +
        (allBills ? QString() : QStringLiteral(" AND b.Outstanding > 0")) +
        QStringLiteral(" ORDER BY b.BillNumber");
    platform::db::Recordset bills = common::DataConnection.query(sql, {matter});
    if (bills.eof()) {
        // The placeholder row makes an empty result visible. Both lists are disabled with it, and
        // they are enabled again as soon as a later load finds bills.
        addRow(lsvBillList, BillColumns,
               {QStringLiteral("No Bills"), Blank, Blank, Blank, Blank, Blank, Blank});
        lsvBillList->setEnabled(false);
        lsvBillDets->setEnabled(false);
        return;
    }
    lsvBillList->setEnabled(true);
    lsvBillDets->setEnabled(true);
    for (; !bills.eof(); bills.moveNext()) {
        const qint64 number = bills.integer(QStringLiteral("BillNumber"));
        const Currency costs = bills.currency(QStringLiteral("CostsNet"));
        const Currency disb = bills.currency(QStringLiteral("DisbNet"));
        // The list has one Vat column, so the Vat on costs and on disbursements is added up first.
        const Currency vat =
            bills.currency(QStringLiteral("CostsVat")) + bills.currency(QStringLiteral("DisbVat"));
        // The total is worked out here and not read: costs of 100.00, disbursements of 20.00 and
        // Vat of 24.00 give 144.00.
        QTreeWidgetItem *item = addRow(lsvBillList, BillColumns,
                                       {QString::number(number), dateText(bills.date(QStringLiteral("Date"))),
                                        Format(costs, AmountFormat), Format(disb, AmountFormat),
                                        Format(vat, AmountFormat), Format(costs + disb + vat, AmountFormat),
                                        Format(bills.currency(QStringLiteral("Outstanding")), AmountFormat)});
        // Either sign of a canceled bill is enough: the flag, or a number below 1. Column 0 is
        // left out, so the bill number keeps its normal colour.
        if (bills.yesNo(QStringLiteral("Canceled")) || number < 1)
            paint(item, {1, 2, 3, 4, 5, 6}, Red);
    }
}

void MatterViews::Load_Bill_Transactions(int whichBill)
{
    Label18_3->setText(QStringLiteral("Details of bill number: ") + QString::number(whichBill));
    // Bill numbers are matched within the matter, whose reference is read from the tab's label, so
    // the label must still hold the matter the bills were loaded for.
    platform::db::Recordset rs = common::DataConnection.query(
        QStringLiteral(
            R"(SELECT t.Date, t.Reference, t.Details, t.Type, t.Net, t.Vat, m.BillStatus, m.DebitCredit
           FROM MatterTrans m INNER JOIN Transactions t ON t.Number = m.TransLink AND t.SubNumber = m.SubLink
           WHERE m.MatterRef COLLATE NOCASE = ? COLLATE NOCASE AND m.BillNumber = ? ORDER BY t.Date, t.Number, t.SubNumber)"),
        {labTransMatRef_1->text(), whichBill});
    HiddenWhileFilling hidden(lsvBillDets);
    lsvBillDets->clear();
    if (rs.eof())
        return;
    lsvBillDets->setEnabled(true);
    cmdViewBill->setEnabled(true);
    for (; !rs.eof(); rs.moveNext()) {
        // The side is optional: a line without a known one compares unequal to every side and is
        // listed with its two amounts empty.
        const std::optional<posting::Side> side = posting::sideOf(rs.text(QStringLiteral("DebitCredit")));
        // The bill's separate Vat lines and client debits are left out; the Vat of a listed line
        // appears in its own column.
        if (rs.integer(QStringLiteral("BillStatus")) == qint64(posting::BillStatus::BillVat) ||
            side == posting::Side::ClientDebit)
            continue;
        QStringList cells = {dateText(rs.date(QStringLiteral("Date"))),
                             rs.text(QStringLiteral("Reference")),
                             rs.text(QStringLiteral("Details")),
                             rs.text(QStringLiteral("Type")),
                             QString(),
                             QString()};
        const Currency net = rs.currency(QStringLiteral("Net"));
        const Currency vat = rs.currency(QStringLiteral("Vat"));
        const bool credit = side == posting::Side::OfficeCredit;
        if (side == posting::Side::OfficeDebit || credit) {
            // A credit is shown with its sign turned: a net of 50.00 is formatted as minus 50.00,
            // and the row is painted red below.
            cells[4] = Format(credit ? -net : net, AmountFormat);
            cells[5] = Format(credit ? -vat : vat, AmountFormat);
        }
        QTreeWidgetItem *item = addRow(lsvBillDets, BillLineColumns, cells);
        if (credit)
            paint(item, {0, 1, 2, 3, 4, 5}, Red);
    }
}

void MatterViews::cmdBillTypes_Click()
{
    // The reload also forgets the chosen bill and empties its lines, since that bill may not be in
    // the new list.
    ShowAllBills = !ShowAllBills;
    Load_Matter_Bills(ShowAllBills);
}

void MatterViews::lsvBillList_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    bool numeric = false;
    // The bill number is read back from the first cell, so that cell must hold nothing but the
    // number. "No Bills" fails to parse and is ignored, while a negative number such as -12 is
    // accepted.
    const int number = item->text(0).trimmed().toInt(&numeric);
    if (!numeric)
        return;
    SelectedBill = number;
    Load_Bill_Transactions(SelectedBill);
}

void MatterViews::cmdViewBill_Click()
{
    // 0 stands for no bill chosen, the value Load_Matter_Bills and tabChosen put back.
    if (SelectedBill == 0)
        return;
    const platform::db::Recordset rs = common::DataConnection.query(
        QStringLiteral("SELECT Printed FROM InvoiceHeader WHERE Matter COLLATE NOCASE = ? COLLATE NOCASE AND "
                       "BillNumber = ? AND DocType = ?"),
        {labTransMatRef_1->text(), SelectedBill, QStringLiteral("I")});
    const QString title = QStringLiteral("View Invoice");
    if (rs.eof()) {
        platform::ui::MsgBox(QStringLiteral("No invoice has been created for this bill yet."),
                             platform::ui::MsgButtons::vbOKOnly, platform::ui::MsgIcon::vbInformation, title);
        return;
    }
    // A header row alone is not enough; it must also be marked as printed, and each case has its
    // own message.
    if (!rs.yesNo(QStringLiteral("Printed"))) {
        platform::ui::MsgBox(QStringLiteral("No invoice has been printed for this bill yet."),
                             platform::ui::MsgButtons::vbOKOnly, platform::ui::MsgIcon::vbInformation, title);
        return;
    }
    widgets::runLinkedRoutine(QStringLiteral("Print_Invoice"), QStringLiteral("Viewing a printed invoice"));
}

// ---- time ----

void MatterViews::Layout_Time_List()
{
    const float unit = setColumnShares(lsvTimeList, 360, TimeShares, false);
    // The time label is centred on the boundary between the debit and credit columns:
    // 11+10+12+28+5+8+13 = 87.
    placeBalance(lsvTimeList, unit, 87, Label19_2, labTimeBal);
}

void MatterViews::Load_Matter_Time(bool otherCurrency)
{
    platform::ui::Hourglass busy;
    HiddenWhileFilling hidden(Frame7);
    timeLines->clear();
    // Shown while the lines are read; an unknown matter then has the label cleared by showMatter,
    // so 0.00 does not pass for its balance.
    labTimeBal->setText(QStringLiteral("0.00"));
    const QString matter = labTransMatRef_2->text();
    MatterLedgerRead read = Read_Matter_With_Lines(matter, true);
    const platform::db::Recordset &rs = read.matter;
    showMatter(rs, labTransMatDes_2, {labTimeBal});
    if (rs.eof())
        return;
    const Currency total = timeLines->setLines(std::move(read.lines), otherCurrency);
    // The stored balance is used for the base currency; when converted, the debits less the
    // credits of the converted lines are used, so the figure agrees with what is listed.
    labTimeBal->setText(
        Format(otherCurrency ? total : rs.currency(QStringLiteral("Time_Bal")), OfficeBalanceFormat));
}

void MatterViews::cmdCurrency1_Click()
{
    // As on the transactions tab, a missing rate stops only the step to converted amounts.
    if (!ShowConverted && !Check_Currency_Rate())
        return;
    ShowConverted = !ShowConverted;
    Load_Matter_Time(ShowConverted);
    setCurrencyCaption(cmdCurrency1, ShowConverted, QStringLiteral("Transactions"));
}

void MatterViews::cmdTimeRefresh_Click()
{
    // The reload asks for the base currency, so the toggle and the button's caption must go back
    // with it, or the next click would switch the wrong way.
    ShowConverted = false;
    setCurrencyCaption(cmdCurrency1, false, QStringLiteral("Time Values"));
    Load_Matter_Time(false);
    scrollToLast(lsvTimeList);
}

} // namespace clients
