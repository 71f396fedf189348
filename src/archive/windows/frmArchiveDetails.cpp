/*
 * Shows one archived client at a time on five tabs: the client, its matters, and the ledger lines,
 * time lines and undertakings of the chosen matter. A six-character client reference loads the
 * client and makes the other tabs available; opening the matters tab lists that client's matters
 * and picks one. The three list tabs join the client and matter boxes into a nine-character number
 * and read their rows when they are opened. Only the two memos can be edited, and a changed memo
 * is asked about before its record is replaced or the window closes. The m_loading flag keeps text
 * set by the code from being treated as typing, and m_loadedClient and m_loadedMatter say whose
 * memos are in the boxes.
 */
#include "archive/windows/frmArchiveDetails.h"

#include "archive/ArchiveReads.h"
#include "archive/ArchiveRecords.h"
#include "archive/windows/ArchiveWindows.h"
#include "archive/windows/frmArchClientList.h"
#include "archive/windows/frmArchMatterList.h"
#include "archive/windows/frmArchiveReports.h"
#include "common/Globals.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Change.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "widgets/Controls.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/Placement.h"
#include "widgets/Twips.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace archive {

namespace ui = platform::ui;
using platform::db::Recordset;
using platform::runtime::Format;

namespace {
namespace details {

// The sizes are in twips, 1440 to the inch: at 96 dots an inch the window is 675 by 407 pixels.
// MemoLength counts characters.
constexpr int MinWidth = 10125;
constexpr int MinHeight = 6105;
constexpr int MemoLength = 4000;

// A null date, such as that of an undertaking not yet discharged, gives empty text.
QString dateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The leading blank keeps the value off the sunken border of its label. An empty value becomes a
// single blank.
QString blankFirst(const QString &text)
{
    return QLatin1Char(' ') + text;
}

// Two decimals with thousands separated: 1234.5 shows as 1,234.50.
QString money(platform::runtime::Currency value)
{
    return Format(value, QStringLiteral("#,##0.00"));
}

// Builds an empty list whose columns are left aligned unless their index is in right or centred;
// right wins if an index is in both. The alignment goes on the heading and is also kept on the
// list for the rows to come.
QTreeWidget *reportList(QWidget *parent, const char *name, const QStringList &titles, const QSet<int> &right,
                        const QSet<int> &centred = {})
{
    auto *list = widgets::named<QTreeWidget>(parent, name);
    list->setColumnCount(int(titles.size()));
    list->setHeaderLabels(titles);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setStretchLastSection(false);
    for (int c = 0; c < titles.size(); ++c) {
        const Qt::Alignment align = right.contains(c)     ? Qt::AlignRight | Qt::AlignVCenter
                                    : centred.contains(c) ? Qt::AlignHCenter | Qt::AlignVCenter
                                                          : Qt::AlignLeft | Qt::AlignVCenter;
        list->headerItem()->setTextAlignment(c, align);
        // Tree items carry their own alignment and do not take it from the heading. It is stored
        // under align0, align1 and so on, where addRow reads it back for each cell.
        list->setProperty(QStringLiteral("align%1").arg(c).toLatin1().constData(), int(align));
    }
    return list;
}

// Passing the list to the item's constructor appends the row and gives the list ownership. The
// list must come from reportList, which sets the alignment properties read here.
void addRow(QTreeWidget *list, const QStringList &cells)
{
    auto *item = new QTreeWidgetItem(list, cells);
    for (int c = 0; c < cells.size(); ++c)
        item->setTextAlignment(
            c,
            Qt::Alignment(list->property(QStringLiteral("align%1").arg(c).toLatin1().constData()).toInt()));
}

// Each column a whole number of shares of (width - 360 twips) / 100; a share of 0 hides the column.
void layoutShares(QTreeWidget *list, const QVector<int> &shares)
{
    // The division is in whole numbers: a viewport of 10000 twips leaves 9640 and a share of 96,
    // so a column of 15 shares gets 1440 twips. A viewport under 360 twips gives a share of 0, and
    // the columns fall back to the width of their contents.
    const int share = std::max(0, widgets::twipsFromPixelsX(list, list->viewport()->width()) - 360) / 100;
    for (int c = 0; c < shares.size(); ++c) {
        list->setColumnHidden(c, shares[c] == 0);
        if (shares[c] == 0)
            continue;
        // Never narrower than its heading and widest value.
        list->resizeColumnToContents(c);
        list->setColumnWidth(
            c, std::max(list->columnWidth(c), widgets::pixelsFromTwipsX(list, shares[c] * share)));
    }
}

} // namespace details
} // namespace

frmArchiveDetails::frmArchiveDetails() : Form(nullptr), SSTab1(widgets::named<QTabWidget>(this, "SSTab1"))
{
    setWindowTitle(QStringLiteral("Archive Details"));
    buildClientTab();
    buildMatterTab();
    // The three lists start as children of the window; buildListTab moves each into its own frame.
    // The numbers in the last arguments are column indexes, so a column added or moved means
    // changing them and the shares in the Layout methods too.
    lsvTransList = details::reportList(
        this, "lsvTransList",
        {QStringLiteral("Date"), QStringLiteral("Ref."), QStringLiteral("Details"), QStringLiteral("TT"),
         QStringLiteral("Office Debit"), QStringLiteral("Office Credit"), QStringLiteral("Balance"),
         QStringLiteral("Client Debit"), QStringLiteral("Client Credit"), QStringLiteral("Balance")},
        {4, 5, 6, 7, 8, 9});
    lsvTimeList = details::reportList(
        this, "lsvTimeList",
        {QStringLiteral("Date"), QStringLiteral("Ref."), QStringLiteral("Details"), QStringLiteral("TT"),
         QStringLiteral("Units"), QStringLiteral("Debit"), QStringLiteral("Credit")},
        {4, 5, 6});
    lsvUndertakings =
        details::reportList(this, "lsvUndertakings",
                            {QStringLiteral("UT Date "), QStringLiteral("G/R"), QStringLiteral("Details"),
                             QStringLiteral("Type"), QStringLiteral("Discharged")},
                            {}, {1, 3});
    Frame3 = buildListTab(0, QStringLiteral("Transactions"), lsvTransList);
    Frame4 = buildListTab(1, QStringLiteral("Time Transactions"), lsvTimeList);
    Frame5 = buildListTab(2, QStringLiteral("Undertakings"), lsvUndertakings);
    cmdShowRunning = widgets::named<QPushButton>(Frame3, "cmdShowRunning", QStringLiteral("&Running Bal."));
    cmdShowRunning->setToolTip(QStringLiteral("Show running balance "));
    cmdPrint = widgets::named<QToolButton>(Frame3, "cmdPrint");
    cmdPrint->setText(QStringLiteral("Print"));
    cmdPrint->setToolTip(QStringLiteral("Print archived ledger card"));
    // buildListTab gives the frame a QGridLayout, which makes the cast valid, and fills rows 0 and
    // 1. The buttons go into row 2.
    static_cast<QGridLayout *>(Frame3->layout())
        ->addLayout(widgets::buttonRow({cmdShowRunning, cmdPrint}, {}), 2, 0, 1, 2);
    SSTab1->addTab(Frame1, QStringLiteral("&Client "));
    SSTab1->addTab(Frame2, QStringLiteral("&Matters"));
    SSTab1->addTab(Frame3, QStringLiteral("&Transactions"));
    SSTab1->addTab(Frame4, QStringLiteral("&Time"));
    SSTab1->addTab(Frame5, QStringLiteral("&Undertakings"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SSTab1);
    resize(widgets::pixelsFromTwipsX(this, details::MinWidth),
           widgets::pixelsFromTwipsY(this, details::MinHeight));

    // The signals are connected after the tabs have been added. Adding the first tab emits
    // currentChanged, and SSTab1_Click would otherwise run before the archive is open.
    on(SSTab1, &QTabWidget::currentChanged, &frmArchiveDetails::SSTab1_Click);
    on(cmdClientList, &QToolButton::clicked, &frmArchiveDetails::cmdClientList_Click);
    on(cmdMatterList, &QToolButton::clicked, &frmArchiveDetails::cmdMatterList_Click);
    on(cmdSaveClient, &QPushButton::clicked, &frmArchiveDetails::Save_Archived_Client_Memo);
    on(cmdSaveMatter, &QPushButton::clicked, &frmArchiveDetails::Save_Archived_Matter_Memo);
    on(cmdAbandonClient, &QPushButton::clicked, [this] { unload(); });
    // Only the matter's memo is asked about, because the client stays loaded. Cancel, or a save
    // that fails, leaves the matter on show; otherwise the number is emptied and the client tab
    // comes forward.
    on(cmdAbanMatter, &QPushButton::clicked, [this] {
        if (!leaveMemos(false))
            return;
        txtMatterRef->clear();
        SSTab1->setCurrentIndex(0);
    });
    on(cmdShowRunning, &QPushButton::clicked, &frmArchiveDetails::cmdShowRunning_Click);
    on(cmdPrint, &QToolButton::clicked, &frmArchiveDetails::cmdPrint_Click);
    on(lsvMatterList, &QTreeWidget::itemClicked, [this] { lsvMatterList_Click(); });
    // Cutting the text emits textChanged again, but the second pass finds exactly 4000 characters
    // and stops. Pasted text is cut in the same way as typed text.
    for (QPlainTextEdit *memo : {txtMemo, txtMatterMemo})
        on(memo, &QPlainTextEdit::textChanged, [memo] {
            if (memo->toPlainText().size() > details::MemoLength)
                memo->setPlainText(memo->toPlainText().left(details::MemoLength));
        });

    widgets::filterKeys(txtCliRef, widgets::KeyFilter::MakeCaps);
    // A change in either reference box runs the same method that the validation model uses as its
    // check. Both methods must therefore bear being called again for a reference already loaded,
    // which is what ClientChanged and m_loadedMatter are for.
    ui::onChange(txtCliRef, this, [this] { txtCliRef_Change(); });
    ui::onChange(txtMatterRef, this, [this] {
        if (!m_loading)
            txtMatterRef_Validate();
    });
    ui::ValidationModel *model = validation();
    model->setCheck(txtCliRef, [this] { return txtCliRef_Validate(); });
    model->setCheck(txtMatterRef, [this] { return txtMatterRef_Validate(); });
    model->attachPicker(txtCliRef, cmdClientList);
    model->attachPicker(txtMatterRef, cmdMatterList);
}

void frmArchiveDetails::buildClientTab()
{
    Frame1 = widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Client Details"));
    txtCliRef = widgets::named<QLineEdit>(Frame1, "txtCliRef");
    // Six characters for the client and three for the matter make up a matter number. The size
    // tests and the mid(6, 3) calls elsewhere depend on these lengths.
    txtCliRef->setMaxLength(6);
    cmdClientList = widgets::named<QToolButton>(Frame1, "cmdClientList");
    cmdClientList->setText(QStringLiteral("..."));
    cmdClientList->setToolTip(QStringLiteral("Archived client list"));
    const auto value = [this](const char *name) {
        auto *l = widgets::named<QLabel>(Frame1, name);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(120);
        return l;
    };
    // The label name built in the loop is a temporary that lasts until the end of the call it is
    // passed to.
    labName = value("labName");
    for (int i = 0; i < 4; ++i)
        labAddress[i] = value(QStringLiteral("labAddress_%1").arg(i).toLatin1().constData());
    labPostCode = value("labPostCode");
    labTaxNumber = value("labTaxNumber");
    labOldRef = value("labOldRef");
    labHomePhone = value("labHomePhone");
    labTakeOn = value("labTakeOn");
    labPartner = value("labPartner");
    labGenRef = value("labGenRef");
    labInfo = widgets::named<QLabel>(Frame1, "labInfo");
    txtMemo = widgets::named<QPlainTextEdit>(Frame1, "txtMemo");
    cmdSaveClient = widgets::named<QPushButton>(Frame1, "cmdSaveClient", QStringLiteral("&Save"));
    cmdSaveClient->setToolTip(QStringLiteral("Update archived client"));
    cmdAbandonClient = widgets::named<QPushButton>(Frame1, "cmdAbandonClient", QStringLiteral("&Abandon"));
    cmdAbandonClient->setToolTip(QStringLiteral("Abandon archived client"));

    auto *g = new QGridLayout(Frame1);
    int row = 0;
    // The lambda captures row by reference, so it places its pair in whatever row the code has
    // reached. It does not move on itself, which lets two calls with columns 0 and 2 share a row.
    const auto caption = [&](const QString &text, QWidget *w, int column = 0) {
        g->addWidget(new QLabel(text, Frame1), row, column);
        g->addWidget(w, row, column + 1);
    };
    auto *ref = new QHBoxLayout;
    ref->addWidget(txtCliRef);
    ref->addWidget(cmdClientList);
    ref->addWidget(labInfo);
    ref->addStretch();
    g->addWidget(new QLabel(QStringLiteral("Reference"), Frame1), row, 0);
    g->addLayout(ref, row++, 1, 1, 3);
    caption(QStringLiteral("Name"), labName);
    caption(QStringLiteral("Home Phone"), labHomePhone, 2);
    ++row;
    caption(QStringLiteral("Address"), labAddress[0]);
    caption(QStringLiteral("Take On Date"), labTakeOn, 2);
    ++row;
    g->addWidget(labAddress[1], row, 1);
    caption(common::PartnerTerm, labPartner, 2);
    ++row;
    g->addWidget(labAddress[2], row, 1);
    caption(QStringLiteral("General Ref."), labGenRef, 2);
    ++row;
    g->addWidget(labAddress[3], row, 1);
    caption(QStringLiteral("Old Ref."), labOldRef, 2);
    ++row;
    caption(QStringLiteral("Post Code"), labPostCode);
    caption(QStringLiteral("Tax Number"), labTaxNumber, 2);
    ++row;
    g->addWidget(new QLabel(QStringLiteral("Memo"), Frame1), row, 0);
    g->addWidget(txtMemo, row++, 1, 1, 3);
    // The memo row ended with row++, so row is now that of the buttons and row - 1 that of the
    // memo, which takes the spare height.
    g->addLayout(widgets::buttonRow({}, {cmdSaveClient, cmdAbandonClient}), row, 0, 1, 4);
    g->setRowStretch(row - 1, 1);
}

void frmArchiveDetails::buildMatterTab()
{
    Frame2 = widgets::named<QGroupBox>(this, "Frame2", common::MatterTerm + QStringLiteral(" Details"));
    txtCliRef1 = widgets::named<QLineEdit>(Frame2, "txtCliRef1");
    // This box is a copy of the client reference, filled by SSTab1_Click when the tab opens. The
    // matter list and the matter lookup both read it, so it has to be filled before either runs.
    txtCliRef1->setReadOnly(true);
    txtCliRef1->setMaxLength(6);
    txtMatterRef = widgets::named<QLineEdit>(Frame2, "txtMatterRef");
    txtMatterRef->setMaxLength(3);
    cmdMatterList = widgets::named<QToolButton>(Frame2, "cmdMatterList");
    cmdMatterList->setText(QStringLiteral("..."));
    cmdMatterList->setToolTip(QStringLiteral("Archived ") + common::MatterTerm.toLower() +
                              QStringLiteral(" list"));
    const auto value = [this](const char *name) {
        auto *l = widgets::named<QLabel>(Frame2, name);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(100);
        return l;
    };
    labMatOldRef = value("labMatOldRef");
    labFeeEarner = value("labFeeEarner");
    labBudget = value("labBudget");
    labMatCode = value("labMatCode");
    labMatDescription = value("labMatDescription");
    labArchiveDate = value("labArchiveDate");
    labStartDate = value("labStartDate");
    labLimitDate = value("labLimitDate");
    chkUndertaking = widgets::named<QCheckBox>(Frame2, "chkUndertaking", QStringLiteral("Undertaking"));
    // The box shows the stored value and cannot be ticked by the user; nothing on this window
    // writes it back.
    chkUndertaking->setEnabled(false);
    txtMatterMemo = widgets::named<QPlainTextEdit>(Frame2, "txtMatterMemo");
    lsvMatterList =
        details::reportList(Frame2, "lsvMatterList",
                            {QStringLiteral("Reference"), QStringLiteral("Details"), common::FeeEarnerTerm,
                             QStringLiteral("Office "), QStringLiteral("Client")},
                            {3, 4});
    cmdSaveMatter = widgets::named<QPushButton>(Frame2, "cmdSaveMatter", QStringLiteral("&Save"));
    cmdSaveMatter->setToolTip(QStringLiteral("Update Archived Matter"));
    cmdAbanMatter = widgets::named<QPushButton>(Frame2, "cmdAbanMatter", QStringLiteral("&Abandon"));
    cmdAbanMatter->setToolTip(QStringLiteral("Abandon Archived Matter"));

    auto *g = new QGridLayout(Frame2);
    int row = 0;
    auto *ref = new QHBoxLayout;
    ref->addWidget(txtCliRef1);
    ref->addWidget(txtMatterRef);
    ref->addWidget(cmdMatterList);
    ref->addStretch();
    g->addWidget(new QLabel(QStringLiteral("Reference"), Frame2), row, 0);
    g->addLayout(ref, row, 1);
    g->addWidget(new QLabel(QStringLiteral("Old Ref."), Frame2), row, 2);
    g->addWidget(labMatOldRef, row++, 3);
    // Unlike the caption lambda of the client tab, this one fills a whole row and then moves on to
    // the next.
    const auto pair = [&](const QString &a, QWidget *wa, const QString &b, QWidget *wb) {
        g->addWidget(new QLabel(a, Frame2), row, 0);
        g->addWidget(wa, row, 1);
        g->addWidget(new QLabel(b, Frame2), row, 2);
        g->addWidget(wb, row++, 3);
    };
    g->addWidget(new QLabel(QStringLiteral("Details"), Frame2), row, 0);
    auto *det = new QHBoxLayout;
    det->addWidget(labMatCode, 1);
    det->addWidget(labMatDescription, 4);
    g->addLayout(det, row++, 1, 1, 3);
    pair(common::FeeEarnerTerm, labFeeEarner, QStringLiteral("Budget"), labBudget);
    pair(QStringLiteral("Date Opened"), labStartDate, QStringLiteral("Archive Date"), labArchiveDate);
    pair(common::LimitationTerm, labLimitDate, QString(), chkUndertaking);
    g->addWidget(new QLabel(QStringLiteral("Memo"), Frame2), row, 0);
    g->addWidget(txtMatterMemo, row++, 1, 1, 3);
    g->addWidget(lsvMatterList, row++, 0, 1, 4);
    // Here row - 1 is the list of matters, so the list grows with the window and the memo keeps
    // its own height.
    g->setRowStretch(row - 1, 1);
    g->addLayout(widgets::buttonRow({}, {cmdSaveMatter, cmdAbanMatter}), row, 0, 1, 4);
}

// The index runs from 0 to 2 and picks the label pair that SSTab1_Click and the Load methods use
// later. The frame's name is three higher: index 0 gives Frame3, index 2 gives Frame5.
QGroupBox *frmArchiveDetails::buildListTab(int index, const QString &caption, QTreeWidget *list)
{
    auto *frame = widgets::named<QGroupBox>(
        this, QStringLiteral("Frame%1").arg(index + 3).toLatin1().constData(), caption);
    labTransMatRef[index] =
        widgets::named<QLabel>(frame, QStringLiteral("labTransMatRef_%1").arg(index).toLatin1().constData());
    labTransMatDes[index] =
        widgets::named<QLabel>(frame, QStringLiteral("labTransMatDes_%1").arg(index).toLatin1().constData());
    for (QLabel *l : {labTransMatRef[index], labTransMatDes[index]}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
    }
    list->setParent(frame);
    auto *g = new QGridLayout(frame);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(common::MatterTerm, frame));
    top->addWidget(labTransMatRef[index], 1);
    top->addWidget(labTransMatDes[index], 4);
    g->addLayout(top, 0, 0, 1, 2);
    g->addWidget(list, 1, 0, 1, 2);
    return frame;
}

bool frmArchiveDetails::Form_Load()
{
    // Refused, it was never loaded, so nothing else would delete it.
    if (!archiveAllowed() || !openArchive(m_archive)) {
        deleteLater();
        return false;
    }
    ui::Hourglass wait;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // The button is made wide enough for the longer of its two captions plus four average
    // characters, so it keeps its width when the caption changes. The measuring must follow
    // Apply_Font, since it uses the button's current font.
    cmdShowRunning->setMinimumWidth(
        cmdShowRunning->fontMetrics().horizontalAdvance(QStringLiteral("Hide Running Bal.")) +
        cmdShowRunning->fontMetrics().averageCharWidth() * 4);
    // A normal window is never narrower or lower than its designed size.
    setMinimumSize(widgets::pixelsFromTwipsX(this, details::MinWidth),
                   widgets::pixelsFromTwipsY(this, details::MinHeight));
    SSTab1->setTabText(1, QStringLiteral("&") + common::MatterTerm + QStringLiteral("s"));
    SSTab1->setCurrentIndex(0);
    // The tabs and Save buttons are disabled before the reference is set. Setting it runs
    // txtCliRef_Change, which loads the last selected client and enables them again; in the other
    // order they would be left disabled with a client on show.
    setTabsAvailable(false);
    cmdSaveClient->setEnabled(false);
    cmdSaveMatter->setEnabled(false);
    txtCliRef->setText(SelectedArch);
    return true;
}

// Tab 0 is left out because the client tab is where a reference is entered, and so must stay
// usable with no client loaded.
void frmArchiveDetails::setTabsAvailable(bool available)
{
    for (int tab = 1; tab < SSTab1->count(); ++tab)
        SSTab1->setTabEnabled(tab, available);
}

void frmArchiveDetails::txtCliRef_Change()
{
    if (m_loading)
        return;
    // The flag tells the check that follows that the text is new. Without it the check would just
    // look the reference up and leave the window's contents alone.
    ClientChanged = true;
    txtCliRef_Validate();
}

// Runs on each change and again as the box's validation check. With ClientChanged set it clears
// the old client and loads the new one; without it, it only tests that the reference exists, so an
// edited memo survives. Fewer than six characters give false, while an empty box is accepted.
bool frmArchiveDetails::txtCliRef_Validate()
{
    labInfo->clear();
    const QString reference = txtCliRef->text();
    if (ClientChanged) {
        // The old client's memos are settled before anything is cleared. If the user cancels or a
        // save fails, the old reference goes back under m_loading, so that setting it does not
        // start another load, and the client stays as it was.
        if (!m_loadedClient.isEmpty() && !leaveMemos(true)) {
            m_loading = true;
            txtCliRef->setText(m_loadedClient);
            m_loading = false;
            ClientChanged = false;
            return true;
        }
        Clear_Archived_Client();
    }
    if (reference.size() == 6) {
        ui::Hourglass wait;
        const Recordset rs =
            m_archive.query(QStringLiteral("SELECT * FROM ArchiveClients WHERE Reference COLLATE NOCASE = ? "
                                           "COLLATE NOCASE"),
                            {reference});
        bool found = !rs.eof();
        if (!found) {
            ui::Beep();
            labInfo->setText(QStringLiteral("Invalid reference code"));
        } else if (ClientChanged) {
            // The reference is remembered for the next time the window opens, when Form_Load puts
            // it in the box.
            SelectedArch = reference;
            const auto f = [&rs](const char *c) { return rs.text(QLatin1String(c)); };
            // The lookup ignores case, so the box is changed to the stored spelling: abc001
            // becomes ABC001 if that is how it is held. m_loading stops this from counting as a
            // new client.
            m_loading = true;
            txtCliRef->setText(f("Reference"));
            m_loading = false;
            labName->setText(f("Title").trimmed() + QLatin1Char(' ') + f("First_Name").trimmed() +
                             QLatin1Char(' ') + f("Last_Name").trimmed());
            for (int i = 0; i < 4; ++i)
                labAddress[i]->setText(rs.text(QStringLiteral("Address%1").arg(i + 1)));
            labPostCode->setText(details::blankFirst(f("PostCode")));
            labTaxNumber->setText(details::blankFirst(f("TaxNumber")));
            labOldRef->setText(details::blankFirst(f("OldReference")));
            labHomePhone->setText(details::blankFirst(f("Home_Phone")));
            labTakeOn->setText(details::blankFirst(details::dateText(rs.date(QStringLiteral("TakeOnDate")))));
            labPartner->setText(details::blankFirst(f("Partner")));
            labGenRef->setText(details::blankFirst(f("GenRef")));
            txtMemo->setPlainText(f("Memo"));
            // The memo is kept as it was read. leaveMemos compares the box with it, and saveMemo
            // passes it on so that a change by another user can be noticed.
            m_clientMemoLoaded = f("Memo");
            m_loadedClient = f("Reference");
            Load_Archived_Client();
            // The flag is cleared only once a client has been loaded. After a reference that was
            // not found it stays set, so the next check clears and looks up again.
            ClientChanged = false;
        }
        setWindowTitle(QStringLiteral("Archived Client Details: ") + reference + QStringLiteral("  ") +
                       labName->text().trimmed());
        return found;
    }
    return reference.isEmpty();
}

void frmArchiveDetails::Load_Archived_Client()
{
    setTabsAvailable(true);
    cmdSaveClient->setEnabled(true);
}

// Empties the client and forgets the matter as well. The matter's labels and memo keep their old
// text, but with m_loadedMatter empty that text is not taken for an unsaved change, and the next
// matter is read afresh.
void frmArchiveDetails::Clear_Archived_Client()
{
    labName->clear();
    for (QLabel *l : labAddress)
        l->clear();
    for (QLabel *l : {labPostCode, labTaxNumber, labOldRef, labHomePhone, labTakeOn, labPartner, labGenRef})
        l->clear();
    txtMemo->clear();
    m_clientMemoLoaded.clear();
    m_loadedClient.clear();
    m_loading = true;
    txtMatterRef->clear();
    m_loading = false;
    m_loadedMatter.clear();
    cmdSaveClient->setEnabled(false);
    cmdSaveMatter->setEnabled(false);
    setTabsAvailable(false);
}

void frmArchiveDetails::cmdClientList_Click()
{
    frmArchClientList::open(txtCliRef, m_archive);
}

void frmArchiveDetails::cmdMatterList_Click()
{
    frmArchMatterList::open(txtMatterRef, txtCliRef1, m_archive);
}

void frmArchiveDetails::SSTab1_Click(int tab)
{
    ui::Hourglass wait;
    // All five frames are disabled first and the case for the open tab enables its own, so no more
    // than one is enabled at a time.
    for (QGroupBox *f : {Frame1, Frame2, Frame3, Frame4, Frame5})
        f->setEnabled(false);
    // Client ABC001 and matter 002 give ABC001002. If no matter has been chosen, only the client
    // reference is left; the list tabs then look that up and, finding no such number, say that no
    // matter is selected.
    const QString matterRef = txtCliRef->text() + txtMatterRef->text();
    switch (tab) {
    case 0:
        Frame1->setEnabled(true);
        if (txtCliRef->isVisible())
            txtCliRef->setFocus(Qt::OtherFocusReason);
        break;
    case 1:
        Frame2->setEnabled(true);
        // The copy comes first because the list below is read by txtCliRef1, and the matter chosen
        // from it is looked up by the same box.
        txtCliRef1->setText(txtCliRef->text());
        Load_Archived_Matter_List();
        Redraw_Archived_Matter_Frame();
        if (txtMatterRef->isEnabled() && txtMatterRef->isVisible())
            txtMatterRef->setFocus(Qt::OtherFocusReason);
        break;
    case 2:
        Frame3->setEnabled(true);
        labTransMatRef[0]->setText(QLatin1Char(' ') + matterRef);
        // The running balances are hidden each time the tab opens. The flag must be set before the
        // layout, which chooses its column widths by it.
        RunningShown = false;
        cmdShowRunning->setText(QStringLiteral("Show &Running Bal."));
        cmdShowRunning->setToolTip(QStringLiteral("Show running balance"));
        Layout_Archived_Trans_List();
        Load_Archived_Transactions(matterRef);
        break;
    case 3:
        Frame4->setEnabled(true);
        labTransMatRef[1]->setText(QLatin1Char(' ') + matterRef);
        Layout_Archived_Time_List();
        Load_Archived_Time(matterRef);
        break;
    case 4:
        Frame5->setEnabled(true);
        labTransMatRef[2]->setText(QLatin1Char(' ') + matterRef);
        Layout_Archived_Undertakings();
        Load_Archived_Undertakings(matterRef);
        break;
    default:
        break;
    }
}

void frmArchiveDetails::Load_Archived_Matter_List()
{
    ui::Hourglass wait;
    // A complete matter number already in the box is kept; otherwise the client's first matter in
    // number order is taken. From ABC001002, mid(6, 3) gives 002.
    QString chosen = txtMatterRef->text().size() == 3 ? txtMatterRef->text() : QString();
    lsvMatterList->setUpdatesEnabled(false);
    lsvMatterList->clear();
    for (Recordset rs = m_archive.query(
             QStringLiteral("SELECT Number, Description, Fee_Earner, Office_Bal, Client_Bal "
                            "FROM ArchiveMatters WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE "
                            "ORDER BY Number COLLATE NOCASE"),
             {txtCliRef1->text()});
         !rs.eof(); rs.moveNext()) {
        const QString number = rs.text(QStringLiteral("Number"));
        if (chosen.isEmpty())
            chosen = number.mid(6, 3);
        details::addRow(lsvMatterList, {number, rs.text(QStringLiteral("Description")),
                                        rs.text(QStringLiteral("Fee_Earner")),
                                        details::money(rs.currency(QStringLiteral("Office_Bal"))),
                                        details::money(rs.currency(QStringLiteral("Client_Bal")))});
    }
    details::layoutShares(lsvMatterList, {15, 35, 12, 19, 19});
    lsvMatterList->setUpdatesEnabled(true);
    if (!chosen.isEmpty()) {
        // Setting a box to the text it already holds signals no change, so in that case the check
        // is called directly. Otherwise setText runs it through the change handler. A client
        // without matters leaves chosen empty and nothing is loaded.
        if (txtMatterRef->text() == chosen)
            txtMatterRef_Validate();
        else
            txtMatterRef->setText(chosen);
    }
}

void frmArchiveDetails::lsvMatterList_Click()
{
    // Putting the number in the box is enough: the change handler asks about the memo and loads
    // the matter. Clicking the matter already shown changes nothing.
    if (QTreeWidgetItem *item = lsvMatterList->currentItem())
        txtMatterRef->setText(item->text(0).mid(6, 3));
}

bool frmArchiveDetails::txtMatterRef_Validate()
{
    if (txtMatterRef->text().size() != 3)
        return false;
    const QString number = txtCliRef1->text() + txtMatterRef->text();
    // A matter already loaded is not read again. Returning to the tab, or the box being validated,
    // therefore does not overwrite a memo that is being edited.
    if (number == m_loadedMatter)
        return true;
    // The order is the same as for a client: ask about the old memo, and if the user stays, put
    // the old last three characters back with the change handler held off.
    if (!m_loadedMatter.isEmpty() && !leaveMemos(false)) {
        m_loading = true;
        txtMatterRef->setText(m_loadedMatter.mid(6, 3));
        m_loading = false;
        return true;
    }
    const Recordset rs = m_archive.query(
        QStringLiteral("SELECT * FROM ArchiveMatters WHERE Number COLLATE NOCASE = ? COLLATE NOCASE"),
        {number});
    if (rs.eof()) {
        // The old matter has already been settled with the user, so it can be cleared. This also
        // empties m_loadedMatter and disables Save, leaving no record for a memo to be saved
        // against.
        Clear_Archived_Matter();
        ui::Beep();
        return false;
    }
    const auto f = [&rs](const char *c) { return rs.text(QLatin1String(c)); };
    labMatOldRef->setText(details::blankFirst(f("OldReference")));
    labFeeEarner->setText(details::blankFirst(f("Fee_Earner")));
    labBudget->setText(Format(rs.currency(QStringLiteral("Budget")), QStringLiteral("0.00")));
    labMatCode->setText(details::blankFirst(f("Description_Code")));
    labMatDescription->setText(details::blankFirst(f("Description")));
    labArchiveDate->setText(details::blankFirst(details::dateText(rs.date(QStringLiteral("ArchiveDate")))));
    labStartDate->setText(details::blankFirst(details::dateText(rs.date(QStringLiteral("Start_Date")))));
    labLimitDate->setText(details::blankFirst(details::dateText(rs.date(QStringLiteral("LimitDate")))));
    chkUndertaking->setChecked(rs.yesNo(QStringLiteral("Undertaking")));
    txtMatterMemo->setPlainText(f("Memo"));
    m_matterMemoLoaded = f("Memo");
    // The number is kept as the two boxes spell it, which is what the comparison at the top of
    // this method will see next time.
    m_loadedMatter = number;
    cmdSaveMatter->setEnabled(true);
    return true;
}

void frmArchiveDetails::Load_Archived_Matter()
{
    txtMatterRef_Validate();
}

void frmArchiveDetails::Clear_Archived_Matter()
{
    for (QLabel *l : {labMatOldRef, labFeeEarner, labMatCode, labMatDescription, labArchiveDate, labStartDate,
                      labLimitDate})
        l->clear();
    // The budget goes back to a zero amount, in the same form as a loaded one, where the other
    // labels go blank.
    labBudget->setText(QStringLiteral("0.00"));
    txtMatterMemo->clear();
    chkUndertaking->setChecked(false);
    m_matterMemoLoaded.clear();
    m_loadedMatter.clear();
    cmdSaveMatter->setEnabled(false);
}

void frmArchiveDetails::Redraw_Archived_Matter_Frame()
{
    Frame2->update();
}

// Returns true when the caller may go on to replace or close what is shown. A memo counts as
// changed only while its record is loaded. With clientToo false, the client's memo is left out
// because the client stays on the window.
bool frmArchiveDetails::leaveMemos(bool clientToo)
{
    const bool matterChanged =
        !m_loadedMatter.isEmpty() && txtMatterMemo->toPlainText() != m_matterMemoLoaded;
    const bool clientChanged =
        clientToo && !m_loadedClient.isEmpty() && txtMemo->toPlainText() != m_clientMemoLoaded;
    // The matter is asked about first, then the client. No drops that change and goes on; Cancel
    // or a failed save stops at once. A matter memo saved before the client question is cancelled
    // stays saved.
    for (const bool client : {false, true}) {
        if (!(client ? clientChanged : matterChanged))
            continue;
        const ui::MsgResult answer = ui::MsgBox(
            QStringLiteral("The memo of the archived ") +
                (client ? QStringLiteral("client") : common::MatterTerm.toLower()) +
                QStringLiteral(" has been changed. Do you want to save it?"),
            ui::MsgButtons::vbYesNoCancel, ui::MsgIcon::vbQuestion, QStringLiteral("Archive Details"));
        if (answer == ui::MsgResult::vbCancel)
            return false;
        if (answer == ui::MsgResult::vbYes && !saveMemo(client))
            return false;
    }
    return true;
}

// Saves one memo and returns false if it is not in the archive afterwards, which keeps the record
// on show. With no record loaded there is nothing to save and the answer is true.
bool frmArchiveDetails::saveMemo(bool client)
{
    ui::Hourglass wait;
    const QString key = client ? m_loadedClient : m_loadedMatter;
    QPlainTextEdit *box = client ? txtMemo : txtMatterMemo;
    // A reference to the member, not a copy, so the assignment at the end updates the text that
    // leaveMemos compares with.
    QString &loaded = client ? m_clientMemoLoaded : m_matterMemoLoaded;
    if (key.isEmpty())
        return true;
    const MemoOf of = client ? MemoOf::Client : MemoOf::Matter;
    // The text as loaded goes along with the new text, so that a memo altered in between comes
    // back as ChangedElsewhere. Only after the user agrees is the save repeated with the last
    // argument true, to replace the other user's text.
    MemoSaved saved = Save_Archived_Memo(m_archive, of, key, loaded, box->toPlainText());
    if (saved == MemoSaved::ChangedElsewhere) {
        if (ui::MsgBox(QStringLiteral("This memo has been changed by another user since it was shown.\n\n"
                                      "Do you want to replace it with yours?"),
                       ui::MsgButtons::vbYesNo, ui::MsgIcon::vbExclamation,
                       QStringLiteral("Warning !!!")) != ui::MsgResult::vbYes)
            return false;
        saved = Save_Archived_Memo(m_archive, of, key, loaded, box->toPlainText(), true);
    }
    // Tested after both attempts, since the record may also have gone while the question was on
    // the screen.
    if (saved == MemoSaved::NotFound)
        ui::MsgBox(QStringLiteral("This archived record is no longer in the archive."),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
    if (saved != MemoSaved::Saved)
        return false;
    // From here the saved text is the one to compare with, so leaving the record does not ask
    // again unless the memo is edited further.
    loaded = box->toPlainText();
    return true;
}

void frmArchiveDetails::Save_Archived_Client_Memo()
{
    // The button is enabled only while a client is loaded, so its state stands in for that test
    // here.
    if (cmdSaveClient->isEnabled())
        saveMemo(true);
}

void frmArchiveDetails::Save_Archived_Matter_Memo()
{
    if (cmdSaveMatter->isEnabled())
        saveMemo(false);
}

// Returns the text for the label above a list and sets found for the caller. The three Load
// methods read rows only when found is true; otherwise the label says that none is selected and
// the list stays empty.
QString frmArchiveDetails::matterDescription(const QString &matterRef, bool &found)
{
    const Recordset rs = m_archive.query(
        QStringLiteral(
            "SELECT Description FROM ArchiveMatters WHERE Number COLLATE NOCASE = ? COLLATE NOCASE"),
        {matterRef});
    found = !rs.eof();
    return found ? QLatin1Char(' ') + rs.text(QStringLiteral("Description"))
                 : QStringLiteral(" No ") + common::MatterTerm.toLower() + QStringLiteral(" selected");
}

void frmArchiveDetails::Load_Archived_Transactions(const QString &matterRef)
{
    ui::Hourglass wait;
    lsvTransList->setUpdatesEnabled(false);
    lsvTransList->clear();
    bool found = false;
    labTransMatDes[0]->setText(matterDescription(matterRef, found));
    // There is no early return here, unlike in the other two Load methods, because updates are off
    // and must be turned on again at the end on either path.
    if (found) {
        const QVector<ArchivedLine> lines = archivedLines(m_archive, matterRef);
        const QString blank = QStringLiteral(" ");
        // A debit or credit that the line does not have shows as a blank rather than 0.00. The two
        // balances are present on each line and are shown even when zero.
        const auto amount = [&blank](const std::optional<Currency> &v) {
            return v ? details::money(*v) : blank;
        };
        if (lines.isEmpty())
            details::addRow(lsvTransList, {blank, blank, QStringLiteral("No Transactions"), blank, blank,
                                           blank, blank, blank, blank, blank});
        for (const ArchivedLine &l : lines)
            details::addRow(lsvTransList,
                            {details::dateText(l.date), l.reference, l.details, l.type, amount(l.officeDebit),
                             amount(l.officeCredit), details::money(l.office), amount(l.clientDebit),
                             amount(l.clientCredit), details::money(l.client)});
    }
    lsvTransList->setUpdatesEnabled(true);
}

void frmArchiveDetails::Load_Archived_Time(const QString &matterRef)
{
    ui::Hourglass wait;
    lsvTimeList->clear();
    bool found = false;
    labTransMatDes[1]->setText(matterDescription(matterRef, found));
    if (!found)
        return;
    const QString blank = QStringLiteral(" ");
    const QVector<ArchivedTimeLine> lines = archivedTime(m_archive, matterRef);
    if (lines.isEmpty())
        details::addRow(lsvTimeList,
                        {blank, blank, QStringLiteral("No Time Transactions"), blank, blank, blank, blank});
    // One net amount goes into one of two columns by its side: 125.50 with D fills Debit and
    // leaves Credit blank, with C the reverse. Any other side leaves both blank.
    for (const ArchivedTimeLine &l : lines)
        details::addRow(lsvTimeList,
                        {details::dateText(l.date), l.reference, l.details, l.type, QString::number(l.units),
                         l.side == QLatin1String("D") ? details::money(l.net) : blank,
                         l.side == QLatin1String("C") ? details::money(l.net) : blank});
}

void frmArchiveDetails::Load_Archived_Undertakings(const QString &matterRef)
{
    ui::Hourglass wait;
    lsvUndertakings->clear();
    bool found = false;
    labTransMatDes[2]->setText(matterDescription(matterRef, found));
    if (!found)
        return;
    const QVector<ArchivedUndertaking> rows = archivedUndertakings(m_archive, matterRef);
    if (rows.isEmpty())
        details::addRow(lsvUndertakings, {QStringLiteral(" "), QString(), QStringLiteral("No Undertakings"),
                                          QString(), QString()});
    // An undertaking without a discharge date shows an empty last cell, since dateText gives no
    // text for a null date.
    for (const ArchivedUndertaking &u : rows)
        details::addRow(lsvUndertakings, {details::dateText(u.given), u.givenReceived, u.details, u.type,
                                          details::dateText(u.discharged)});
}

void frmArchiveDetails::Layout_Archived_Trans_List()
{
    // Both sets add up to 100. A share of 0 hides the two balance columns, and their 22 shares go
    // to the date, reference, details and amounts: Details, for example, has 20 instead of 15.
    details::layoutShares(lsvTransList, RunningShown ? QVector<int>{11, 7, 15, 5, 10, 10, 11, 10, 10, 11}
                                                     : QVector<int>{12, 11, 20, 5, 13, 13, 0, 13, 13, 0});
}

void frmArchiveDetails::Layout_Archived_Time_List()
{
    details::layoutShares(lsvTimeList, {12, 13, 35, 5, 9, 13, 13});
}

void frmArchiveDetails::Layout_Archived_Undertakings()
{
    details::layoutShares(lsvUndertakings, {14, 6, 58, 8, 14});
}

void frmArchiveDetails::Layout_Archive_Details()
{
    // Only the list on the open tab is laid out; the others get their widths when their tab is
    // opened. The shares for the matters are the same as in Load_Archived_Matter_List and must be
    // changed in both places, or the columns would shift on the first resize.
    switch (SSTab1->currentIndex()) {
    case 1:
        details::layoutShares(lsvMatterList, {15, 35, 12, 19, 19});
        break;
    case 2:
        Layout_Archived_Trans_List();
        break;
    case 3:
        Layout_Archived_Time_List();
        break;
    case 4:
        Layout_Archived_Undertakings();
        break;
    default:
        break;
    }
}

void frmArchiveDetails::cmdShowRunning_Click()
{
    // The balances are already in the rows from Load_Archived_Transactions, so showing or hiding
    // them changes the columns and reads nothing from the archive.
    RunningShown = !RunningShown;
    cmdShowRunning->setText(RunningShown ? QStringLiteral("Hide &Running Bal.")
                                         : QStringLiteral("Show &Running Bal."));
    cmdShowRunning->setToolTip(RunningShown ? QStringLiteral("Hide running balance")
                                            : QStringLiteral("Show running balance"));
    Layout_Archived_Trans_List();
}

void frmArchiveDetails::cmdPrint_Click()
{
    frmArchiveReports::printMatterDetails(txtCliRef->text() + txtMatterRef->text());
}

void frmArchiveDetails::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    // Resizing before the window is loaded or while it is minimized is passed over, as the shares
    // are worked out from the list's width on screen.
    if (isLoaded() && !isMinimized())
        guarded(this, [this] { Layout_Archive_Details(); });
}

void frmArchiveDetails::Form_QueryUnload(bool &cancel, ui::UnloadMode mode)
{
    // When the whole program is closing, no question is asked and the window does not hold it up.
    // Otherwise both memos are asked about, and Cancel or a failed save keeps the window open.
    if (common::QuitRequested || mode == ui::UnloadMode::MainExit)
        return;
    cancel = !leaveMemos(true);
}

void frmArchiveDetails::Form_Unload()
{
    widgets::Save_Window_Place(*this, common::ArchiveDetailsPlace);
    // The connection serves every read and save of the window, so it is closed here and not in
    // Form_QueryUnload, where a memo may still have to be saved.
    m_archive.close();
}

} // namespace archive
