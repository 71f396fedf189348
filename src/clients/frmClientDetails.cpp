/*
 * Shows one client on seven tabs, with its matters, ledger views, undertakings and codes, and
 * saves or deletes what is edited there. Setting the text of txtCliRef or txtMatterRef is what
 * loads a record: the change handler marks a reload, looks the number up and fills the boxes.
 * AddingClient and AddingMatter turn the same boxes over to a new record, and must be off before a
 * reference is set, because the lookups return early while they are on. Kept copies of the boxes
 * reveal unsaved edits, and the loaded time stamps reveal a row rewritten elsewhere before a save.
 */
#include "clients/frmClientDetails.h"
#include "widgets/ColumnFit.h"

#include "clients/ClientRecords.h"
#include "clients/frmClientList.h"
#include "clients/frmMatterList1.h"
#include "clients/frmMatterListOld.h"
#include "clients/MatterViews.h"
#include "clients/UndertakingsTab.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "common/RecordLookups.h"
#include "platform/db/Values.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/Placement.h"
#include "widgets/ShellLaunchers.h"
#include "widgets/Twips.h"
#include "widgets/frmCodeList.h"
#include "widgets/frmMonthView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace clients {

using common::DataConnection;
using platform::db::UnitOutcome;
using platform::runtime::Currency;
using platform::ui::MsgBox;
using platform::ui::MsgButtons;
using platform::ui::MsgIcon;
using platform::ui::MsgResult;

namespace {

const QString kDetailsWarning = QStringLiteral("Warning!");
// Asked by both the client and the matter save when the stored time stamp is not the one loaded.
// Yes writes over the row, No leaves the boxes as typed and the row untouched.
const QString kDetailsOverwrite =
    QStringLiteral("This record has been update by another user.  Do you want to overwrite there changes.");
// Gives ten characters, the length limit of the four date boxes. The seventh of March shows as
// 07/03/ and the four-digit year.
const QString kDetailsDateFormat = QStringLiteral("dd/MM/yyyy");
// The columns the matter list may be ordered by, in column order.
const QStringList kMatterListOrder = {QStringLiteral("\"Number\""), QStringLiteral("Description"),
                                  QStringLiteral("Fee_Earner"), QStringLiteral("Status"),
                                  QStringLiteral("Office_Bal"), QStringLiteral("Client_Bal")};
// The names the result set is read by, so Number stands here without the quotes it carries in the
// SQL. Both lists must keep the same order: sort column k uses entry k - 1.
const QStringList kMatterListFields = {QStringLiteral("Number"),     QStringLiteral("Description"),
                                   QStringLiteral("Fee_Earner"), QStringLiteral("Status"),
                                   QStringLiteral("Office_Bal"), QStringLiteral("Client_Bal")};
// Percentages of the list width, 100 together. At a width of 600 the columns get 90, 186, 72, 36,
// 108 and 108 pixels. The totals row under the list repeats these shares as 64, 18 and 18.
const int kMatterListShares[6] = {15, 31, 12, 6, 18, 18};

// Makes a text box whose limit also sets its width. A limit of 3 gets room for 4 capital Ws plus
// 12 pixels, 6 gets 6 Ws and 10 gets 10; from 11 up the box follows its grid column. Zero or less
// sets neither limit nor width.
QLineEdit *detailsLineBox(QWidget *parent, const QString &name, int maxLength)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    // Short codes and dates get a box of their size, not the column's.
    if (maxLength > 0 && maxLength <= 10)
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('W')) * qMax(maxLength, 4) + 12);
    return box;
}

// Makes the narrow button that stands beside a box and opens its list or calendar. As with the
// other widgets made here, the Qt parent owns it, so nothing deletes it by hand.
QPushButton *detailsListButton(QWidget *parent, const QString &name, const QString &tip)
{
    auto *b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setFixedWidth(26);
    return b;
}

QLabel *detailsLabel(QWidget *parent, const QString &name, const QString &text = {})
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QPushButton *detailsButton(QWidget *parent, const QString &name, const QString &caption, const QString &tip)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

// A box with its button, side by side.
QWidget *detailsWithButton(QWidget *parent, QWidget *box, QWidget *btn, QWidget *label = nullptr)
{
    // Adding the box and button to this row's layout makes w their parent in place of the one they
    // were built with. As w stands inside the frame, disabling the frame still reaches them.
    auto *w = new QWidget(parent);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(box);
    row->addWidget(btn);
    // The label takes the width left over, so a description has room while the box and button keep
    // their sizes.
    if (label)
        row->addWidget(label, 1);
    return w;
}

// Text that does not parse gives a null date, which the field structures take to mean no date. A
// caller therefore cannot tell an empty box from an unreadable one.
QDate detailsBoxDate(const QLineEdit *box)
{
    const auto d = platform::runtime::parseDate(box->text());
    return d ? *d : QDate();
}

// Text that is not a number counts as a zero amount, so a save always has a value to pass on.
Currency detailsBoxAmount(const QLineEdit *box)
{
    return platform::runtime::IsNumeric(box->text()) ? platform::runtime::CCur(box->text()) : Currency();
}

// A null date gives an empty box.
QString detailsShownDate(const QDate &d)
{
    return d.isValid() ? d.toString(kDetailsDateFormat) : QString();
}

// A partly ticked box counts as not ticked here.
bool detailsTicked(const QCheckBox *box)
{
    return box->checkState() == Qt::Checked;
}

} // namespace

// Builds the pages first, then the two components that work on the ledger and undertakings pages,
// and connects the handlers last. No record is read here; that waits for Form_Load.
frmClientDetails::frmClientDetails() : Form(nullptr)
{
    setWindowTitle(QStringLiteral("Client Details"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(SSTab1);

    auto *pageClient = new QWidget(SSTab1);
    auto *pageMatters = new QWidget(SSTab1);
    pageTransactions = new QWidget(SSTab1);
    pageBills = new QWidget(SSTab1);
    pageTime = new QWidget(SSTab1);
    pageUndertakings = new QWidget(SSTab1);
    auto *pageCodes = new QWidget(SSTab1);
    pageTransactions->setObjectName(QStringLiteral("pageTransactions"));
    pageBills->setObjectName(QStringLiteral("pageBills"));
    pageTime->setObjectName(QStringLiteral("pageTime"));
    pageUndertakings->setObjectName(QStringLiteral("pageUndertakings"));
    // The order of these calls gives the tab indexes that SSTab1_Click switches on, so it has to
    // agree with the values ClientTab to CodesTab. A tab put in between shifts those after it.
    SSTab1->addTab(pageClient, QStringLiteral("&Client "));
    SSTab1->addTab(pageMatters, QStringLiteral("&Matters"));
    SSTab1->addTab(pageTransactions, QStringLiteral("&Transactions"));
    SSTab1->addTab(pageBills, QStringLiteral("&Bills"));
    SSTab1->addTab(pageTime, QStringLiteral("T&ime"));
    SSTab1->addTab(pageUndertakings, QStringLiteral("&Undertakings"));
    SSTab1->addTab(pageCodes, QStringLiteral("Client C&odes"));

    buildClientTab(pageClient);
    buildMattersTab(pageMatters);
    buildCodesTab(pageCodes);

    matterViews = new MatterViews(*this, pageTransactions, pageBills, pageTime);
    undertakings = new ::clients::UndertakingsTab(*this, pageUndertakings);

    // Comes last because it uses the widgets made above. It also means that currentChanged, which
    // Qt emits when the first tab is added, does not run SSTab1_Click on a half-built window.
    connectHandlers();
}

// Makes the widgets first and lays them out afterwards, label in columns 0 and 2 and box in
// columns 1 and 3. The order of creation is also Qt's default tab order, so moving a line here can
// change how the Tab key travels.
void frmClientDetails::buildClientTab(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    Frame1 = new QGroupBox(QStringLiteral("Client Details"), page);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    v->addWidget(Frame1, 1);
    auto *g = new QGridLayout(Frame1);

    txtCliRef = detailsLineBox(Frame1, QStringLiteral("txtCliRef"), 6);
    QFont bold = txtCliRef->font();
    bold.setBold(true);
    txtCliRef->setFont(bold);
    cmdClientList = detailsListButton(Frame1, QStringLiteral("cmdClientList"), QStringLiteral("Client list"));
    txtCliOldRef = detailsLineBox(Frame1, QStringLiteral("txtCliOldRef"), 10);
    cmdClientListOld = detailsListButton(Frame1, QStringLiteral("cmdClientListOld"), QStringLiteral("Client list"));
    cboTitle = new QComboBox(Frame1);
    cboTitle->setObjectName(QStringLiteral("cboTitle"));
    cboTitle->setEditable(true);
    cboTitle->addItems({QStringLiteral("Mr"), QStringLiteral("Mrs"), QStringLiteral("Miss"), QStringLiteral("Ms."),
                        QStringLiteral("Mr & Mrs")});
    cboTitle->lineEdit()->setMaxLength(10);
    // Adding items to an empty combo box makes the first one current, so without this a blank
    // client would start out as Mr.
    cboTitle->setCurrentIndex(-1);
    txtFirstName = detailsLineBox(Frame1, QStringLiteral("txtFirstName"), 30);
    txtLastName = detailsLineBox(Frame1, QStringLiteral("txtLastName"), 40);
    cmdClientListName = detailsListButton(Frame1, QStringLiteral("cmdClientListName"), QStringLiteral("Client list"));
    for (int i = 0; i < 4; ++i)
        txtAddress[size_t(i)] = detailsLineBox(Frame1, QStringLiteral("txtAddress_%1").arg(i), 40);
    txtPostCode = detailsLineBox(Frame1, QStringLiteral("txtPostCode"), 15);
    txtPartner = detailsLineBox(Frame1, QStringLiteral("txtPartner"), 6);
    cmdPartnerList = detailsListButton(Frame1, QStringLiteral("cmdPartnerList"), QStringLiteral("Partner list"));
    labPartner = detailsLabel(Frame1, QStringLiteral("labPartner"));
    txtTaxNumber = detailsLineBox(Frame1, QStringLiteral("txtTaxNumber"), 20);
    txtHomePhone = detailsLineBox(Frame1, QStringLiteral("txtHomePhone"), 20);
    txtWorkPhone = detailsLineBox(Frame1, QStringLiteral("txtWorkPhone"), 20);
    txtFax = detailsLineBox(Frame1, QStringLiteral("txtFax"), 20);
    txtMobilephone = detailsLineBox(Frame1, QStringLiteral("txtMobilephone"), 20);
    txtEmail = detailsLineBox(Frame1, QStringLiteral("txtEmail"), 40);
    cmdEmail = detailsListButton(Frame1, QStringLiteral("cmdEmail"), QStringLiteral("Send e-mail"));
    cmdEmail->setText(QStringLiteral("@"));
    chkWillMade = new QCheckBox(QStringLiteral("Will Made"), Frame1);
    chkWillMade->setObjectName(QStringLiteral("chkWillMade"));
    txtTakeOn = detailsLineBox(Frame1, QStringLiteral("txtTakeOn"), 10);
    cmdTakeOn = detailsListButton(Frame1, QStringLiteral("cmdTakeOn"), QStringLiteral("Select date"));
    txtMemo = new QPlainTextEdit(Frame1);
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    labInfo = detailsLabel(Frame1, QStringLiteral("labInfo"));
    // Messages about a wrong reference or name appear in this label, in the same bold type as the
    // reference.
    labInfo->setFont(bold);

    auto label = [&](const QString &text, int row, int col) { g->addWidget(new QLabel(text, Frame1), row, col); };
    label(QStringLiteral("Reference"), 0, 0);
    g->addWidget(detailsWithButton(Frame1, txtCliRef, cmdClientList), 0, 1);
    label(QStringLiteral("Old Reference"), 0, 2);
    g->addWidget(detailsWithButton(Frame1, txtCliOldRef, cmdClientListOld), 0, 3);
    label(QStringLiteral("Title/Name"), 1, 0);
    auto *names = new QWidget(Frame1);
    auto *nl = new QHBoxLayout(names);
    nl->setContentsMargins(0, 0, 0, 0);
    nl->addWidget(cboTitle);
    nl->addWidget(txtFirstName, 1);
    g->addWidget(names, 1, 1);
    label(QStringLiteral("Last Name"), 1, 2);
    g->addWidget(detailsWithButton(Frame1, txtLastName, cmdClientListName), 1, 3);
    label(QStringLiteral("Address"), 2, 0);
    // The address lines fill rows 2 to 5 of column 1, so Post Code follows in row 6, and the
    // numbers on the right start beside the first address line.
    for (int i = 0; i < 4; ++i)
        g->addWidget(txtAddress[size_t(i)], 2 + i, 1);
    label(QStringLiteral("Post Code"), 6, 0);
    g->addWidget(txtPostCode, 6, 1);
    label(QStringLiteral("Partner"), 7, 0);
    g->addWidget(detailsWithButton(Frame1, txtPartner, cmdPartnerList, labPartner), 7, 1);
    label(QStringLiteral("Tax Number"), 2, 2);
    g->addWidget(txtTaxNumber, 2, 3);
    label(QStringLiteral("Home Phone"), 3, 2);
    g->addWidget(txtHomePhone, 3, 3);
    label(QStringLiteral("Work Phone"), 4, 2);
    g->addWidget(txtWorkPhone, 4, 3);
    label(QStringLiteral("Fax"), 5, 2);
    g->addWidget(txtFax, 5, 3);
    label(QStringLiteral("Mobile Phone"), 6, 2);
    g->addWidget(txtMobilephone, 6, 3);
    label(QStringLiteral("E-mail"), 7, 2);
    g->addWidget(detailsWithButton(Frame1, txtEmail, cmdEmail), 7, 3);
    label(QStringLiteral("Take On Date"), 8, 0);
    g->addWidget(detailsWithButton(Frame1, txtTakeOn, cmdTakeOn, chkWillMade), 8, 1);
    label(QStringLiteral("Memo"), 8, 2);
    // The memo covers rows 8 and 9, and row 9 takes the spare height, so enlarging the window
    // enlarges the memo. The message label spans the full width below it.
    g->addWidget(txtMemo, 8, 3, 2, 1);
    g->addWidget(labInfo, 10, 0, 1, 4);
    g->setRowStretch(9, 1);

    fraCliButtons = new QGroupBox(page);
    fraCliButtons->setObjectName(QStringLiteral("fraCliButtons"));
    auto *b = new QHBoxLayout(fraCliButtons);
    cmdDelete = detailsButton(fraCliButtons, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), QStringLiteral("Delete client"));
    cmdAbandon = detailsButton(fraCliButtons, QStringLiteral("cmdAbandon"), QStringLiteral("&Abandon"),
                        QStringLiteral("Abandon client details"));
    cmdSave = detailsButton(fraCliButtons, QStringLiteral("cmdSave"), QStringLiteral("&Save"), QStringLiteral("Save client details"));
    cmdNewClient = detailsButton(fraCliButtons, QStringLiteral("cmdNewClient"), QStringLiteral("Add &New"),
                          QStringLiteral("Add new client"));
    b->addWidget(cmdDelete);
    b->addStretch();
    b->addWidget(cmdAbandon);
    b->addWidget(cmdSave);
    b->addWidget(cmdNewClient);
    v->addWidget(fraCliButtons);
}

// Lays out the matter's boxes, the list of the client's matters and the totals under it. The words
// for matter, fee earner and matter type are read from common while building, so they must be set
// before the window is made.
void frmClientDetails::buildMattersTab(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    Frame2 = new QGroupBox(common::MatterTerm + QStringLiteral(" Details"), page);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    v->addWidget(Frame2, 1);
    auto *g = new QGridLayout(Frame2);

    txtCliRef1 = detailsLineBox(Frame2, QStringLiteral("txtCliRef1"), 6);
    // This copy of the client reference is the first half of the matter number and is filled by
    // code alone. Read-only and out of the focus order, it cannot drift from the client that was
    // loaded.
    txtCliRef1->setReadOnly(true);
    txtCliRef1->setFocusPolicy(Qt::NoFocus);
    txtMatterRef = detailsLineBox(Frame2, QStringLiteral("txtMatterRef"), 3);
    cmdMatterList = detailsListButton(Frame2, QStringLiteral("cmdMatterList"), common::MatterTerm + QStringLiteral(" list"));
    cmdMatterListOld = detailsListButton(Frame2, QStringLiteral("cmdMatterListOld"), QStringLiteral("Matter list by old reference"));
    txtOldMatRef = detailsLineBox(Frame2, QStringLiteral("txtOldMatRef"), 10);
    Label8 = detailsLabel(Frame2, QStringLiteral("Label8"), common::FeeEarnerTerm);
    txtFeeEarner = detailsLineBox(Frame2, QStringLiteral("txtFeeEarner"), 6);
    cmdFeeList = detailsListButton(Frame2, QStringLiteral("cmdFeeList"), common::FeeEarnerTerm + QStringLiteral(" list"));
    labFeeEarner = detailsLabel(Frame2, QStringLiteral("labFeeEarner"));
    txtDetailsCode = detailsLineBox(Frame2, QStringLiteral("txtDetailsCode"), 6);
    cmdDetailsList = detailsListButton(Frame2, QStringLiteral("cmdDetailsList"), common::MatterTypeTerm + QStringLiteral(" list"));
    txtMatterDes = detailsLineBox(Frame2, QStringLiteral("txtMatterDes"), 40);
    txtMatterStart = detailsLineBox(Frame2, QStringLiteral("txtMatterStart"), 10);
    cmdStartDate = detailsListButton(Frame2, QStringLiteral("cmdStartDate"), QStringLiteral("Select date"));
    Label14 = detailsLabel(Frame2, QStringLiteral("Label14"), QStringLiteral("Limitation Date"));
    txtLimitation = detailsLineBox(Frame2, QStringLiteral("txtLimitation"), 10);
    cmdLimitationDate = detailsListButton(Frame2, QStringLiteral("cmdLimitationDate"), QStringLiteral("Select date"));
    txtDiary = detailsLineBox(Frame2, QStringLiteral("txtDiary"), 10);
    cmdDiaryDate = detailsListButton(Frame2, QStringLiteral("cmdDiaryDate"), QStringLiteral("Select date"));
    txtMatterBudget = detailsLineBox(Frame2, QStringLiteral("txtMatterBudget"), 12);
    txtMatterValue = detailsLineBox(Frame2, QStringLiteral("txtMatterValue"), 12);
    txtMatterLoanValue = detailsLineBox(Frame2, QStringLiteral("txtMatterLoanValue"), 12);
    txtMatterSettleValue = detailsLineBox(Frame2, QStringLiteral("txtMatterSettleValue"), 12);
    for (QLineEdit *amount : {txtMatterBudget, txtMatterValue, txtMatterLoanValue, txtMatterSettleValue})
        amount->setAlignment(Qt::AlignRight);
    txtMatterMemo = new QPlainTextEdit(Frame2);
    txtMatterMemo->setObjectName(QStringLiteral("txtMatterMemo"));
    cboStatus = new QComboBox(Frame2);
    cboStatus->setObjectName(QStringLiteral("cboStatus"));
    // The positions carry meaning: index 0 is O, 1 is C and 2 is A in Load_Matter_Fields,
    // cboStatus_Validate and cmdSaveMatter_Click. Reordering or inserting an entry means changing
    // those too.
    cboStatus->addItems({QStringLiteral("O - Open"), QStringLiteral("C - Closed"), QStringLiteral("A - Archive")});
    chkUndertaking = new QCheckBox(QStringLiteral("Undertaking"), Frame2);
    chkUndertaking->setObjectName(QStringLiteral("chkUndertaking"));

    lsvMatterList = new QTreeWidget(Frame2);
    lsvMatterList->setObjectName(QStringLiteral("lsvMatterList"));
    lsvMatterList->setRootIsDecorated(false);
    lsvMatterList->setColumnCount(6);
    // The rows come ordered from the query, so Qt's own sorting stays off; it would order the
    // balances as text. The headings are made clickable separately so that they still reach
    // lsvMatterList_ColumnClick.
    lsvMatterList->setSortingEnabled(false);
    lsvMatterList->header()->setSectionsClickable(true);
    lsvMatterList->setSelectionMode(QAbstractItemView::SingleSelection);
    labTotOffice = detailsLabel(Frame2, QStringLiteral("labTotOffice"));
    labTotClient = detailsLabel(Frame2, QStringLiteral("labTotClient"));
    labTotOffice->setAlignment(Qt::AlignRight);
    labTotClient->setAlignment(Qt::AlignRight);

    auto label = [&](const QString &text, int row, int col) { g->addWidget(new QLabel(text, Frame2), row, col); };
    label(QStringLiteral("Reference"), 0, 0);
    auto *refs = new QWidget(Frame2);
    auto *rl = new QHBoxLayout(refs);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(txtCliRef1);
    rl->addWidget(txtMatterRef);
    rl->addWidget(cmdMatterList);
    rl->addStretch();
    g->addWidget(refs, 0, 1);
    label(QStringLiteral("Old Reference"), 0, 2);
    g->addWidget(detailsWithButton(Frame2, txtOldMatRef, cmdMatterListOld), 0, 3);
    g->addWidget(Label8, 1, 0);
    g->addWidget(detailsWithButton(Frame2, txtFeeEarner, cmdFeeList, labFeeEarner), 1, 1);
    label(QStringLiteral("Status"), 1, 2);
    g->addWidget(cboStatus, 1, 3);
    label(QStringLiteral("Details"), 2, 0);
    auto *details = new QWidget(Frame2);
    auto *dl = new QHBoxLayout(details);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->addWidget(txtDetailsCode);
    dl->addWidget(cmdDetailsList);
    dl->addWidget(txtMatterDes, 1);
    g->addWidget(details, 2, 1, 1, 3);
    label(QStringLiteral("Date Opened"), 3, 0);
    g->addWidget(detailsWithButton(Frame2, txtMatterStart, cmdStartDate, chkUndertaking), 3, 1);
    label(QStringLiteral("Budget"), 3, 2);
    g->addWidget(txtMatterBudget, 3, 3);
    g->addWidget(Label14, 4, 0);
    g->addWidget(detailsWithButton(Frame2, txtLimitation, cmdLimitationDate), 4, 1);
    label(QStringLiteral("Property Value"), 4, 2);
    g->addWidget(txtMatterValue, 4, 3);
    label(QStringLiteral("Diary Date"), 5, 0);
    g->addWidget(detailsWithButton(Frame2, txtDiary, cmdDiaryDate), 5, 1);
    label(QStringLiteral("Loan Value"), 5, 2);
    g->addWidget(txtMatterLoanValue, 5, 3);
    label(QStringLiteral("Memo"), 6, 0);
    g->addWidget(txtMatterMemo, 6, 1, 2, 1);
    label(QStringLiteral("Settlement Value"), 6, 2);
    g->addWidget(txtMatterSettleValue, 6, 3);
    txtMatterMemo->setMaximumHeight(60);
    g->addWidget(lsvMatterList, 8, 0, 1, 4);
    auto *totals = new QWidget(Frame2);
    auto *tl = new QHBoxLayout(totals);
    tl->setContentsMargins(0, 0, 0, 0);
    // 64 is the sum of the first four column shares, 15, 31, 12 and 6, which puts each total
    // roughly under its balance column.
    tl->addStretch(64);
    tl->addWidget(labTotOffice, 18);
    tl->addWidget(labTotClient, 18);
    g->addWidget(totals, 9, 0, 1, 4);
    g->setRowStretch(8, 1);

    fraMatButtons = new QGroupBox(page);
    fraMatButtons->setObjectName(QStringLiteral("fraMatButtons"));
    auto *b = new QHBoxLayout(fraMatButtons);
    const QString term = common::MatterTerm.toLower();
    cmdDeleteMatter = detailsButton(fraMatButtons, QStringLiteral("cmdDeleteMatter"), QStringLiteral("&Delete"),
                             QStringLiteral("Delete ") + term);
    cmdAbanMatter = detailsButton(fraMatButtons, QStringLiteral("cmdAbanMatter"), QStringLiteral("&Abandon"),
                           QStringLiteral("Abandon ") + term);
    cmdSaveMatter = detailsButton(fraMatButtons, QStringLiteral("cmdSaveMatter"), QStringLiteral("&Save"),
                           QStringLiteral("Save ") + term + QStringLiteral(" details"));
    cmdNewMatter = detailsButton(fraMatButtons, QStringLiteral("cmdNewMatter"), QStringLiteral("Add &New"),
                          QStringLiteral("Add new ") + term);
    cboStatus->setToolTip(QStringLiteral("Select ") + term + QStringLiteral(" status"));
    b->addWidget(cmdDeleteMatter);
    b->addStretch();
    b->addWidget(cmdAbanMatter);
    b->addWidget(cmdSaveMatter);
    b->addWidget(cmdNewMatter);
    v->addWidget(fraMatButtons);
}

// Builds the three specific codes, each checked against a table of its own, and the ten database
// code slots, which share one table and may not repeat a code.
void frmClientDetails::buildCodesTab(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    Frame3 = new QGroupBox(QStringLiteral("Specific Codes"), page);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto *g3 = new QGridLayout(Frame3);
    // The box, button and label come back through reference parameters into the members. One name
    // serves three objects: Local gives txtLocal, cmdLocal and labLocal.
    auto specific = [&](int row, const QString &caption, const QString &name, const QString &tip, QLineEdit *&box,
                        QPushButton *&btn, QLabel *&lab) {
        box = detailsLineBox(Frame3, QStringLiteral("txt") + name, 6);
        btn = detailsListButton(Frame3, QStringLiteral("cmd") + name, tip);
        lab = detailsLabel(Frame3, QStringLiteral("lab") + name);
        g3->addWidget(new QLabel(caption, Frame3), row, 0);
        g3->addWidget(detailsWithButton(Frame3, box, btn, lab), row, 1);
    };
    specific(0, QStringLiteral("Client Type"), QStringLiteral("ClientType"), QStringLiteral("Client type list"),
             txtClientType, cmdClientType, labClientType);
    specific(1, QStringLiteral("Locality"), QStringLiteral("Local"), QStringLiteral("Locality code list"), txtLocal,
             cmdLocal, labLocal);
    specific(2, QStringLiteral("General Ref."), QStringLiteral("GenRef"), QStringLiteral("General reference list"),
             txtGenRef, cmdGenRef, labGenRef);
    v->addWidget(Frame3);

    Frame4 = new QGroupBox(QStringLiteral("Database Codes"), page);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto *g4 = new QGridLayout(Frame4);
    // Two slots to a row: slot 0 stands in row 0 on the left, slot 7 in row 3 on the right. The
    // slot number is also the position in the stored codes, so it must not be reshuffled for
    // looks.
    for (int i = 0; i < 10; ++i) {
        txtDBCode[size_t(i)] = detailsLineBox(Frame4, QStringLiteral("txtDBCode_%1").arg(i), 6);
        cmdDBCode[size_t(i)] = detailsListButton(Frame4, QStringLiteral("cmdDBCode_%1").arg(i), QStringLiteral("Database code list"));
        labDBCode[size_t(i)] = detailsLabel(Frame4, QStringLiteral("labDBCode_%1").arg(i));
        g4->addWidget(detailsWithButton(Frame4, txtDBCode[size_t(i)], cmdDBCode[size_t(i)], labDBCode[size_t(i)]), i / 2, i % 2);
    }
    v->addWidget(Frame4, 1);

    fraCodeButtons = new QGroupBox(page);
    fraCodeButtons->setObjectName(QStringLiteral("fraCodeButtons"));
    auto *b = new QHBoxLayout(fraCodeButtons);
    cmdSaveCodes = detailsButton(fraCodeButtons, QStringLiteral("cmdSaveCodes"), QStringLiteral("&Save"), QStringLiteral("Save client codes"));
    cmdAbanCodes = detailsButton(fraCodeButtons, QStringLiteral("cmdAbanCodes"), QStringLiteral("&Abandon"),
                          QStringLiteral("Abandon client codes"));
    b->addStretch();
    b->addWidget(cmdAbanCodes);
    b->addWidget(cmdSaveCodes);
    v->addWidget(fraCodeButtons);
}

// Ties signals to handlers and registers the check of each box with the validation model. The
// lambdas stored here run long after this returns, so they capture the box, label and table by
// value; the helper lambdas that register them capture by reference because they are called on the
// spot.
void frmClientDetails::connectHandlers()
{
    using widgets::KeyFilter;
    // The form's own validation model; a check returns true when the box may be left.
    platform::ui::ValidationModel *rules = validation();

    on(SSTab1, &QTabWidget::currentChanged, &frmClientDetails::SSTab1_Click);
    on(cmdSave, &QPushButton::clicked, &frmClientDetails::cmdSave_Click);
    on(cmdDelete, &QPushButton::clicked, &frmClientDetails::cmdDelete_Click);
    on(cmdNewClient, &QPushButton::clicked, &frmClientDetails::cmdNewClient_Click);
    on(cmdAbandon, &QPushButton::clicked, &frmClientDetails::cmdAbandon_Click);
    on(cmdEmail, &QPushButton::clicked, &frmClientDetails::cmdEmail_Click);
    on(cmdSaveMatter, &QPushButton::clicked, &frmClientDetails::cmdSaveMatter_Click);
    on(cmdAbanMatter, &QPushButton::clicked, &frmClientDetails::cmdAbanMatter_Click);
    on(cmdDeleteMatter, &QPushButton::clicked, &frmClientDetails::cmdDeleteMatter_Click);
    on(cmdNewMatter, &QPushButton::clicked, &frmClientDetails::cmdNewMatter_Click);
    on(cmdSaveCodes, &QPushButton::clicked, &frmClientDetails::cmdSaveCodes_Click);
    on(cmdAbanCodes, &QPushButton::clicked, &frmClientDetails::cmdAbanCodes_Click);
    on(lsvMatterList->header(), &QHeaderView::sectionClicked, &frmClientDetails::lsvMatterList_ColumnClick);
    on(lsvMatterList, &QTreeWidget::itemClicked, &frmClientDetails::lsvMatterList_ItemClick);
    widgets::onKeyPress(lsvMatterList, this, [this](int &key) { lsvMatterList_KeyPress(key); });

    // The reference box: a client opens as soon as its sixth character is typed.
    on(txtCliRef, &QLineEdit::textChanged, &frmClientDetails::txtCliRef_Change);
    widgets::filterKeys(txtCliRef, KeyFilter::MakeCaps);
    rules->setCheck(txtCliRef, [this] { return txtCliRef_Validate(); });
    widgets::filterKeys(txtCliOldRef, KeyFilter::MakeCaps);
    // Trimmed before the lookup, so that a stray space does not hide an old reference already in
    // use.
    rules->setCheck(txtCliOldRef, [this] {
        txtCliOldRef->setText(txtCliOldRef->text().trimmed());
        return OldRef_Okay();
    });
    // Tidies the name and passes in every case, since a company has no first name.
    rules->setCheck(txtFirstName, [this] {
        txtFirstName->setText(txtFirstName->text().trimmed());
        return true;
    });
    rules->setCheck(txtLastName, [this] { return LastName_Okay(); });
    for (QPushButton *list : {cmdClientList, cmdClientListOld, cmdClientListName})
        platform::ui::setCausesValidation(list, true);
    rules->attachPicker(txtCliRef, cmdClientList);
    rules->attachPicker(txtCliOldRef, cmdClientListOld);
    rules->attachPicker(txtLastName, cmdClientListName);
    connect(cmdClientList, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { openClientList(txtCliRef, 1); }); });
    connect(cmdClientListOld, &QPushButton::clicked, this,
            [this] { platform::ui::guarded(this, [&] { openClientList(txtCliOldRef, 2); }); });
    connect(cmdClientListName, &QPushButton::clicked, this,
            [this] { platform::ui::guarded(this, [&] { openClientList(txtLastName, 3); }); });

    // Registers a code box in one go: capitals, a check that shows the description in the label,
    // and a list of the same table. The one table name goes to both the check and the list, so the
    // list offers codes from the table that the check will look in.
    auto codeBox = [&](QLineEdit *box, QPushButton *list, QLabel *label, const QString &table) {
        widgets::filterKeys(box, KeyFilter::MakeCapsCapsOnly);
        rules->setCheck(box, [this, box, label, table] { return codeBoxCheck(box, label, table); });
        rules->attachPicker(box, list);
        connect(list, &QPushButton::clicked, this,
                [this, box, table] { platform::ui::guarded(this, [&] { widgets::frmCodeList::open(box, table); }); });
    };
    codeBox(txtPartner, cmdPartnerList, labPartner, QStringLiteral("FeeEarners"));
    codeBox(txtClientType, cmdClientType, labClientType, QStringLiteral("ClientTypes"));
    codeBox(txtLocal, cmdLocal, labLocal, QStringLiteral("LocalityCodes"));
    codeBox(txtGenRef, cmdGenRef, labGenRef, QStringLiteral("GeneralCodes"));
    codeBox(txtFeeEarner, cmdFeeList, labFeeEarner, QStringLiteral("FeeEarners"));
    // The ten slots are registered apart from codeBox because their check also refuses a code that
    // stands in another slot.
    for (int i = 0; i < 10; ++i) {
        QLineEdit *box = txtDBCode[size_t(i)];
        widgets::filterKeys(box, KeyFilter::MakeCapsCapsOnly);
        rules->setCheck(box, [this, i] { return txtDBCode_Validate(i); });
        rules->attachPicker(box, cmdDBCode[size_t(i)]);
        connect(cmdDBCode[size_t(i)], &QPushButton::clicked, this, [this, box] {
            platform::ui::guarded(this, [&] { widgets::frmCodeList::open(box, QStringLiteral("DBCodes")); });
        });
    }
    widgets::filterKeys(txtDetailsCode, KeyFilter::MakeCapsCapsOnly);
    rules->setCheck(txtDetailsCode, [this] { return txtDetailsCode_Validate(); });
    rules->attachPicker(txtDetailsCode, cmdDetailsList);
    connect(cmdDetailsList, &QPushButton::clicked, this, [this] {
        platform::ui::guarded(this, [&] { widgets::frmCodeList::open(txtDetailsCode, QStringLiteral("MatterTypes")); });
    });

    // Registers a date box with its calendar. With coloured set, the box is tinted after its
    // format has passed, so Colour_Date_Box does not run on text that was refused.
    auto dateBox = [&](QLineEdit *box, QPushButton *calendar, bool coloured) {
        widgets::filterKeys(box, KeyFilter::DateOnly);
        rules->setCheck(box, [this, box, coloured] {
            if (!widgets::Check_Date_Format(box))
                return false;
            if (coloured)
                Colour_Date_Box(box);
            return true;
        });
        rules->attachPicker(box, calendar);
        connect(calendar, &QPushButton::clicked, this, [this, box] { platform::ui::guarded(this, [&] { widgets::frmMonthView::open(box); }); });
    };
    dateBox(txtTakeOn, cmdTakeOn, false);
    dateBox(txtMatterStart, cmdStartDate, false);
    // The limitation and diary dates look ahead, so these two show by colour that they are near or
    // past; the take-on and opening dates are left plain.
    dateBox(txtLimitation, cmdLimitationDate, true);
    dateBox(txtDiary, cmdDiaryDate, true);

    for (QLineEdit *amount : {txtMatterBudget, txtMatterValue, txtMatterLoanValue, txtMatterSettleValue}) {
        widgets::filterKeys(amount, KeyFilter::CurrencyOnly);
        rules->setCheck(amount, [this, amount] { return amountBoxCheck(amount); });
    }

    on(txtMatterRef, &QLineEdit::textChanged, &frmClientDetails::txtMatterRef_Change);
    rules->setCheck(txtMatterRef, [this] { return txtMatterRef_Validate(); });
    rules->attachPicker(txtMatterRef, cmdMatterList);
    // Leaving the status box may put a question about an outstanding bill, and a No there fails
    // the check.
    rules->setCheck(cboStatus, [this] { return cboStatus_Validate(); });
    connect(cmdMatterList, &QPushButton::clicked, this, [this] {
        platform::ui::guarded(this, [&] {
            frmMatterList1::open(txtMatterRef, txtCliRef1);
        });
    });
    connect(cmdMatterListOld, &QPushButton::clicked, this, [this] {
        platform::ui::guarded(this, [&] {
            frmMatterListOld::open(txtOldMatRef, txtCliRef1, txtMatterRef);
        });
    });
}

// ---------------------------------------------------------------------------------------------------------
// Frame and modes

bool frmClientDetails::Form_Load()
{
    // The minimum is the plain design size; resize then uses sizeHint, which may be larger when
    // larger type is set.
    setMinimumSize(widgets::pixelsFromTwipsX(this, 10725), widgets::pixelsFromTwipsY(this, 6825));
    resize(sizeHint());
    AddingClient = false;
    AddingMatter = false;
    // Choosing the first tab would otherwise run SSTab1_Click before the modes and rights below
    // are set up.
    SSTab1->blockSignals(true);
    SSTab1->setCurrentIndex(ClientTab);
    SSTab1->blockSignals(false);
    SSTab1->setTabText(MattersTab, QStringLiteral("&") + common::MatterTerm + QStringLiteral("s"));
    // Must be set before Set_Client_Mode, because setOtherTabsEnabled counts up to it. With the
    // seven tabs it is 6.
    LastTab = SSTab1->count() - 1;
    Disable_All_Frames();
    Frame1->setEnabled(true);
    fraCliButtons->setEnabled(true);
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    Apply_Client_Rights();
    // Loads the current client too: it puts common::CurrentClientRef into the reference box, and
    // the change handler does the rest.
    Set_Client_Mode();
    // With no matter loaded yet there may be no kept values, and the twelve boxes would then
    // compare as changed when the window is closed.
    Keep_Matter_Values();
    // Comes after the mode is set and overrides it: a current period above 12 leaves the window
    // for looking only.
    if (common::Get_Current_Period() > 12)
        Set_Client_Read_Only();
    return true;
}

// A font size of 10 gives a scale of 1.25 and 12 gives 1.5; sizes of 8 and below, and zero for not
// set, give 1.0, so the window is not made smaller than designed.
QSize frmClientDetails::sizeHint() const
{
    // Designed for 8-point type: larger type opens the window as much larger, so that the ledger columns hold
    // their dates and amounts.
    const double typeScale = common::FontSize > 8 ? common::FontSize / 8.0 : 1.0;
    return QSize(widgets::pixelsFromTwipsX(this, 10725), widgets::pixelsFromTwipsY(this, 6825)) * typeScale;
}

// Asks about unsaved work before the window closes. The matter and the client are judged
// separately, so one close can bring two questions, and it goes ahead only when neither is
// answered No.
void frmClientDetails::Form_QueryUnload(bool &cancel, platform::ui::UnloadMode)
{
    // No question is put when the program is quitting, the period is above 12 or the user may not
    // update, since there is nothing to save or no right to save it. cancel keeps the value it
    // came with.
    if (common::QuitRequested || common::Get_Current_Period() > 12 || !common::UserRights.CliUpdateRec)
        return;
    auto ask = [&](const QString &text) {
        return MsgBox(text, MsgButtons::vbYesNo, MsgIcon::vbExclamation, kDetailsWarning) == MsgResult::vbYes;
    };
    bool goOn = true;
    if (AddingMatter) {
        goOn = ask(QStringLiteral("This new ") + common::MatterTerm +
                   QStringLiteral(" has not been saved. Are you sure you want to exit?"));
    } else if (Matter_Changed()) {
        // Brings the tab forward so the question is asked with the changed matter in view.
        // SSTab1_Click runs, but with a matter number in the box it does not look the matter up
        // again, so the typed values stay.
        SSTab1->setCurrentIndex(MattersTab);
        goOn = ask(QStringLiteral("You have made changes to this ") + common::MatterTerm +
                   QStringLiteral(" without saving.  Are you sure you want to exit?"));
    }
    // The client is asked about whatever the matter's answer was.
    bool clientGoOn = true;
    if (AddingClient) {
        clientGoOn = ask(QStringLiteral("This new client's details have not been saved. Are you sure you want to exit?"));
    } else if (Client_Changed()) {
        SSTab1->setCurrentIndex(ClientTab);
        clientGoOn = ask(QStringLiteral("You have made changes to this client without saving.  Are you sure you want to exit?"));
    }
    // Yes for the matter and No for the client gives cancel true, and the window stays open. A
    // part that had nothing unsaved counts as Yes.
    cancel = !(goOn && clientGoOn);
}

void frmClientDetails::Form_Unload()
{
    widgets::Save_Window_Place(*this, common::ClientDetailsPlace);
}

// Prepares the chosen page. Everything is disabled first and then the frames of this one tab are
// enabled, so shortcut keys and focus cannot reach a control on a hidden page.
void frmClientDetails::SSTab1_Click(int tab)
{
    platform::ui::Hourglass busy;
    Disable_All_Frames();
    switch (tab) {
    case ClientTab:
        Frame1->setEnabled(true);
        fraCliButtons->setEnabled(true);
        if (txtCliRef->isVisible() && txtCliRef->isEnabled())
            txtCliRef->setFocus();
        break;
    case MattersTab: {
        Frame2->setEnabled(true);
        fraMatButtons->setEnabled(true);
        // Has to come before the lookups below: showFirstMatter, Load_Matter_List and shownMatter
        // read the client from txtCliRef1, not from txtCliRef.
        txtCliRef1->setText(txtCliRef->text());
        // While a matter is being added the box is empty on purpose, and showing the first matter
        // would overwrite what is being entered.
        if (txtMatterRef->text().isEmpty() && !AddingMatter)
            showFirstMatter();
        Load_Matter_List();
        // Decides by txtMatterRef, so it follows showFirstMatter. For a client without matters it
        // disables Frame2 again, although it was enabled above.
        Set_Matter_Mode();
        if (txtMatterRef->isVisible() && txtMatterRef->isEnabled())
            txtMatterRef->setFocus();
        break;
    }
    case TransactionsTab:
    case BillsTab:
    case TimeTab:
    case UndertakingsTab:
        // These frames are searched by object name on the chosen page alone; names that belong to
        // another page are not found there and are passed over.
        for (const char *frame : {"Frame5", "Frame6", "Frame7", "Frame8"})
            if (auto *f = SSTab1->widget(tab)->findChild<QWidget *>(QLatin1String(frame)))
                f->setEnabled(true);
        // The component gets the full matter number and its description to show. The number is
        // empty when no three-character matter reference is in the box, so the component has to
        // cope with no matter.
        if (tab == UndertakingsTab)
            undertakings->tabChosen(tab, shownMatter(), txtMatterDes->text());
        else
            matterViews->tabChosen(tab, shownMatter(), txtMatterDes->text());
        break;
    case CodesTab:
        // The three specific codes were filled in when the client was loaded and need just their
        // descriptions. The ten database codes are read afresh each time the tab is chosen.
        showSpecificCodeDescriptions();
        Load_Database_Codes();
        Frame3->setEnabled(true);
        Frame4->setEnabled(true);
        fraCodeButtons->setEnabled(true);
        break;
    default:
        break;
    }
}

// Starting point for Form_Load and SSTab1_Click, which then enable what belongs to the chosen tab.
// A new frame on one of these pages has to be added here and there.
void frmClientDetails::Disable_All_Frames()
{
    for (QWidget *f : {static_cast<QWidget *>(Frame1), static_cast<QWidget *>(fraCliButtons),
                       static_cast<QWidget *>(Frame2), static_cast<QWidget *>(fraMatButtons),
                       static_cast<QWidget *>(Frame3), static_cast<QWidget *>(Frame4),
                       static_cast<QWidget *>(fraCodeButtons)})
        f->setEnabled(false);
    // These frames are not members of this window, so they are looked up by name; one that is not
    // found is skipped.
    for (const char *frame : {"Frame5", "Frame6", "Frame7", "Frame8", "Frame9"})
        if (auto *f = SSTab1->findChild<QWidget *>(QLatin1String(frame)))
            f->setEnabled(false);
}

// Hides the writing buttons from a user without the update right. Hiding lasts, because the mode
// switches below enable and disable these buttons but do not show them again.
void frmClientDetails::Apply_Client_Rights()
{
    if (!common::UserRights.CliUpdateRec)
        for (QWidget *w : {cmdSave, cmdDelete, cmdNewClient, cmdSaveMatter, cmdDeleteMatter, cmdNewMatter, cmdSaveCodes})
            w->hide();
    // The Request cheque button follows RequestCheque in the ledger views' component.
}

// Goes further than missing rights: the codes tab loses its Abandon button too, and the two
// components are told to do the same on their pages.
void frmClientDetails::Set_Client_Read_Only()
{
    ReadOnly = true;
    for (QWidget *w : {cmdSave, cmdDelete, cmdNewClient, cmdSaveMatter, cmdDeleteMatter, cmdNewMatter, cmdSaveCodes,
                       cmdAbanCodes})
        w->hide();
    // The components hide their own edit, refresh, request and view-invoice buttons.
    matterViews->setReadOnly(true);
    undertakings->setReadOnly(true);
}

// Enables or disables the tabs other than keep. With keep 0 and LastTab 6 it touches tabs 1 to 6;
// with keep -1 no index matches and the whole row is set.
void frmClientDetails::setOtherTabsEnabled(int keep, bool enabled)
{
    for (int t = 0; t <= LastTab; ++t)
        if (t != keep)
            SSTab1->setTabEnabled(t, enabled);
}

// Trimming covers the reference and names together, so a client without a first or last name
// leaves no loose spaces at the end of the caption.
void frmClientDetails::setCaptionFromBoxes()
{
    setWindowTitle(QStringLiteral("Client Details: ") +
                   (txtCliRef->text() + QStringLiteral("  ") + txtFirstName->text() + QStringLiteral(" ") +
                    txtLastName->text())
                       .trimmed());
}

// Switches the client tab between a new client and an existing one, as AddingClient says, so the
// flag must be set before the call. For an existing client it also loads common::CurrentClientRef
// when another reference stands in the box.
void frmClientDetails::Set_Client_Mode()
{
    if (AddingClient) {
        Clear_Client_Fields();
        // This fires txtCliRef_Change, which does no harm here because checkClientReference
        // returns at once while AddingClient is on.
        txtCliRef->clear();
        txtCliOldRef->clear();
        txtTakeOn->setText(platform::os::today().toString(kDetailsDateFormat));
        // The reference of a new client comes from addClient when it is saved, so it cannot be
        // typed.
        txtCliRef->setEnabled(false);
        cmdNewClient->setEnabled(false);
        cmdDelete->setEnabled(false);
        for (QWidget *w : {cmdClientList, cmdClientListOld, cmdClientListName, cmdEmail})
            w->hide();
        setWindowTitle(QStringLiteral("Add New Client"));
        // The other tabs work on a stored client, and there is none until the save has been
        // committed.
        setOtherTabsEnabled(ClientTab, false);
        // Taken after today's date is filled in, so the proposed take-on date belongs to the
        // starting values and is not seen as an edit.
        Keep_Client_Values();
        txtCliOldRef->setFocus();
        return;
    }
    txtCliRef->setEnabled(true);
    for (QWidget *w : {cmdClientList, cmdClientListOld, cmdClientListName, cmdEmail})
        w->show();
    cmdNewClient->setEnabled(true);
    cmdDelete->setEnabled(true);
    setCaptionFromBoxes();
    // Setting a different text fires txtCliRef_Change, which loads the client and sets the delete
    // button itself. When the text is already right no signal comes, so the else branch brings the
    // button up to date by asking whether the client has matters.
    if (txtCliRef->text() != common::CurrentClientRef)
        txtCliRef->setText(common::CurrentClientRef);
    else if (!LoadedClient.isEmpty())
        cmdDelete->setEnabled(
            DataConnection.query(QStringLiteral("SELECT 1 FROM Matter_Details WHERE Reference = ?"), {LoadedClient}).eof());
    // Read after the reference may have been set, so it reflects the load just done. An empty
    // LoadedClient means no client is on screen, and the other tabs stay shut.
    setOtherTabsEnabled(ClientTab, !LoadedClient.isEmpty());
}

// Turned off while the reference box is empty and on again once a client is loaded or a new one is
// begun. The casts give the different widget classes one common type for the list.
void frmClientDetails::Enable_Client_Fields(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(cboTitle), static_cast<QWidget *>(txtFirstName), static_cast<QWidget *>(txtAddress[0]),
                       static_cast<QWidget *>(txtAddress[1]), static_cast<QWidget *>(txtAddress[2]),
                       static_cast<QWidget *>(txtAddress[3]), static_cast<QWidget *>(txtPartner),
                       static_cast<QWidget *>(cmdPartnerList), static_cast<QWidget *>(txtHomePhone),
                       static_cast<QWidget *>(txtWorkPhone), static_cast<QWidget *>(txtFax),
                       static_cast<QWidget *>(txtMobilephone), static_cast<QWidget *>(txtEmail),
                       static_cast<QWidget *>(cmdEmail), static_cast<QWidget *>(chkWillMade),
                       static_cast<QWidget *>(txtTakeOn), static_cast<QWidget *>(cmdTakeOn), static_cast<QWidget *>(txtMemo)})
        w->setEnabled(enabled);
}

// The client reference and the three characters joined: SMI001 and 002 give SMI001002. With fewer
// than three characters the result is empty, which callers take as no matter. Elsewhere mid(6, 3)
// takes the last three out again.
QString frmClientDetails::shownMatter() const
{
    return txtMatterRef->text().size() == 3 ? txtCliRef1->text() + txtMatterRef->text() : QString();
}

// ---------------------------------------------------------------------------------------------------------
// Client tab

void frmClientDetails::txtCliRef_Change()
{
    // Marks that the text really changed. Without the mark checkClientReference would confirm the
    // new reference but keep the former client's boxes.
    ReloadClient = true;
    checkClientReference(false);
}

bool frmClientDetails::txtCliRef_Validate()
{
    return checkClientReference(true);
}

// Shared by the change handler and the check on leaving the box; the argument makes no difference.
// ReloadClient decides how much happens: on, the client is loaded; off, its existence is merely
// confirmed, so leaving the box does not wipe edits made since.
bool frmClientDetails::checkClientReference(bool)
{
    if (AddingClient)
        return true;
    // The former client disappears at the first changed character. The mark stays on until a
    // complete, existing reference has been loaded, so typing on towards six characters keeps the
    // boxes empty.
    if (ReloadClient) {
        Clear_Client_Fields();
        txtCliOldRef->clear();
    }
    const QString ref = txtCliRef->text();
    // An empty reference may be left, but there is no client to edit, so the boxes are disabled.
    if (ref.isEmpty()) {
        Enable_Client_Fields(false);
        return true;
    }
    // While typing, SMI00 simply counts as not yet valid; no message appears and the database is
    // not asked.
    if (ref.size() != 6)
        return false;
    labInfo->clear();
    const bool exists = !DataConnection
                             .query(QStringLiteral("SELECT Reference FROM Client_Details WHERE Reference = ?"), {ref})
                             .eof();
    // Six characters that match no client: ReloadClient stays on, so a corrected reference will
    // load.
    if (!exists) {
        platform::ui::Beep();
        labInfo->setText(QStringLiteral("Invalid reference code"));
        txtCliOldRef->clear();
        return false;
    }
    if (ReloadClient) {
        common::CurrentClientRef = ref;
        Load_Client_Fields(ref);
        auto numbers = DataConnection.query(
            QStringLiteral(R"(SELECT "Number" FROM Matter_Details WHERE Reference = ? ORDER BY "Number")"), {ref});
        // Emptied before the new number is set, because setText sends no signal for an unchanged
        // text. If both the former and the new client start with matter 001, the new client's
        // matter would otherwise not be loaded.
        txtMatterRef->clear();
        cmdDelete->setEnabled(numbers.eof() && !AddingClient);
        // Has to be set before txtMatterRef below, as lookUpMatter joins the two to find the
        // matter.
        txtCliRef1->setText(ref);
        if (!numbers.eof())
            txtMatterRef->setText(numbers.text(QStringLiteral("Number")).mid(6, 3));
        else
            Clear_Matter_Fields();
        // Cleared after the load, so the check made when the box is left will not load the client
        // a second time.
        ReloadClient = false;
        Enable_Client_Fields(true);
    }
    setCaptionFromBoxes();
    return true;
}

// Fills the client tab and the three specific codes from the row. If the row is gone, nothing is
// touched and LoadedClient stays as it was.
void frmClientDetails::Load_Client_Fields(const QString &reference)
{
    auto rs = DataConnection.query(QStringLiteral("SELECT * FROM Client_Details WHERE Reference = ?"), {reference});
    if (rs.eof())
        return;
    txtCliOldRef->setText(rs.text(QStringLiteral("OldRef")));
    cboTitle->setCurrentText(rs.text(QStringLiteral("Title")));
    txtFirstName->setText(rs.text(QStringLiteral("First_Name")));
    txtLastName->setText(rs.text(QStringLiteral("Last_Name")));
    for (int i = 0; i < 4; ++i)
        txtAddress[size_t(i)]->setText(rs.text(QStringLiteral("Address%1").arg(i + 1)));
    txtPostCode->setText(rs.text(QStringLiteral("PostCode")));
    txtTaxNumber->setText(rs.text(QStringLiteral("TaxNumber")));
    txtHomePhone->setText(rs.text(QStringLiteral("Home_Phone")));
    txtWorkPhone->setText(rs.text(QStringLiteral("Work_Phone")));
    txtMobilephone->setText(rs.text(QStringLiteral("Mobile_Phone")));
    txtFax->setText(rs.text(QStringLiteral("Fax")));
    txtEmail->setText(rs.text(QStringLiteral("Email")));
    txtPartner->setText(rs.text(QStringLiteral("Partner")));
    txtMemo->setPlainText(rs.text(QStringLiteral("Memo")));
    txtClientType->setText(rs.text(QStringLiteral("ClientType")));
    txtLocal->setText(rs.text(QStringLiteral("Local")));
    txtGenRef->setText(rs.text(QStringLiteral("GenRef")));
    txtTakeOn->setText(detailsShownDate(rs.date(QStringLiteral("TakeOnDate"))));
    chkWillMade->setChecked(rs.yesNo(QStringLiteral("Will")));
    // A missing stamp becomes an invalid one, and stampsDiffer then reports no difference, so a
    // row without a stamp can be saved without the overwrite question.
    ClientTimeStamp = rs.isNull(QStringLiteral("TimeStamp")) ? QDateTime() : rs.dateTime(QStringLiteral("TimeStamp"));
    // Taken once the boxes hold the stored values, so from here on a difference is the user's
    // edit.
    Keep_Client_Values();
    LoadedClient = reference;
    setOtherTabsEnabled(ClientTab, true);
    labPartner->setText(common::Get_Code_Description(txtPartner->text(), QStringLiteral("FeeEarners")));
}

// Empties the boxes and forgets the loaded client. txtCliRef is left alone, since this runs while
// the user is typing in it, and so is txtCliOldRef; callers clear those themselves where needed.
void frmClientDetails::Clear_Client_Fields()
{
    // The title box takes free text as well as list entries, so both the chosen entry and the text
    // are emptied.
    cboTitle->setCurrentIndex(-1);
    cboTitle->setCurrentText(QString());
    for (QLineEdit *box : {txtFirstName, txtLastName, txtAddress[0], txtAddress[1], txtAddress[2], txtAddress[3],
                           txtPostCode, txtTaxNumber, txtHomePhone, txtWorkPhone, txtMobilephone, txtEmail, txtFax,
                           txtTakeOn, txtPartner})
        box->clear();
    txtMemo->clear();
    labPartner->clear();
    chkWillMade->setChecked(false);
    ClientTimeStamp = QDateTime();
    // From here there is no client on screen, which is why the other tabs are shut at the end.
    LoadedClient.clear();
    setWindowTitle(QStringLiteral("Client Details"));
    Keep_Client_Values();
    setOtherTabsEnabled(ClientTab, false);
}

// The texts that count as the client's editable state. They are compared position by position with
// the kept list, so the order is free but must be the same in both, which one function guarantees.
// A new box is covered by Client_Changed once it is listed here.
QStringList frmClientDetails::clientTexts() const
{
    return {cboTitle->currentText(), txtFirstName->text(),   txtLastName->text(),  txtAddress[0]->text(),
            txtAddress[1]->text(),   txtAddress[2]->text(),  txtAddress[3]->text(), txtHomePhone->text(),
            txtPostCode->text(),     txtTaxNumber->text(),   txtWorkPhone->text(),  txtMobilephone->text(),
            txtFax->text(),          txtEmail->text(),       txtTakeOn->text(),     txtPartner->text(),
            txtMemo->toPlainText(),  txtCliOldRef->text()};
}

// Call after the boxes are filled, emptied or saved. Called too early, it makes the program's own
// filling look like an edit.
void frmClientDetails::Keep_Client_Values()
{
    keptClient = clientTexts();
    keptWill = detailsTicked(chkWillMade);
}

// Compares the boxes with the kept copy, so typing a value and then putting the old one back
// counts as no change.
bool frmClientDetails::Client_Changed() const
{
    if (clientTexts() != keptClient)
        return true;
    const Qt::CheckState state = chkWillMade->checkState();
    // Unequal when ticked before and not now, or the other way round; a partly ticked state counts
    // as no change.
    return (!keptWill && state == Qt::Checked) || (keptWill && state == Qt::Unchecked);
}

// An old reference may be empty on as many clients as you like, but a filled one must be unique.
// The client's own row does not count as a clash, except while adding, when there is no own row
// yet.
bool frmClientDetails::OldRef_Okay()
{
    const QString old = txtCliOldRef->text();
    if (old.isEmpty())
        return true;
    auto rs = DataConnection.query(QStringLiteral("SELECT OldRef, Reference FROM Client_Details WHERE OldRef = ?"), {old});
    if (rs.eof())
        return true;
    // Compared without regard to case, so the client on screen is recognised however its reference
    // is stored.
    if (!AddingClient && rs.text(QStringLiteral("Reference")).compare(txtCliRef->text(), Qt::CaseInsensitive) == 0)
        return true;
    labInfo->setText(QStringLiteral("Old reference already in use"));
    return false;
}

// Trims first, so a name of spaces counts as empty. This is the one text the client record cannot
// do without.
bool frmClientDetails::LastName_Okay()
{
    txtLastName->setText(txtLastName->text().trimmed());
    if (!txtLastName->text().isEmpty())
        return true;
    labInfo->setText(QStringLiteral("You must enter a Last/Company name"));
    return false;
}

// A code passes when the table has a description for it. The label is set in either case, so after
// a failed lookup it does not go on showing the previous code's description.
bool frmClientDetails::codeBoxCheck(QLineEdit *box, QLabel *label, const QString &table)
{
    const QString description = common::Get_Code_Description(box->text(), table);
    label->setText(description);
    return !description.isEmpty();
}

// Saves the client tab, either as a new client or over the existing row. Each failure leaves the
// typed values on screen so the user can try again.
void frmClientDetails::cmdSave_Click()
{
    labInfo->clear();
    // Both checks run before either result is tested, so the name is trimmed in any case. They
    // share one message label: if both fail, the message about the last name remains.
    const bool oldRefOk = OldRef_Okay();
    const bool lastNameOk = LastName_Okay();
    if (!oldRefOk || !lastNameOk)
        return;
    platform::ui::Hourglass busy;
    ClientFields f;
    f.title = cboTitle->currentText();
    f.oldRef = txtCliOldRef->text();
    f.lastName = txtLastName->text();
    f.firstName = txtFirstName->text();
    for (int i = 0; i < 4; ++i)
        f.address[size_t(i)] = txtAddress[size_t(i)]->text();
    f.postCode = txtPostCode->text();
    f.taxNumber = txtTaxNumber->text();
    f.workPhone = txtWorkPhone->text();
    f.homePhone = txtHomePhone->text();
    f.mobilePhone = txtMobilephone->text();
    f.email = txtEmail->text();
    f.fax = txtFax->text();
    f.takeOn = detailsBoxDate(txtTakeOn);
    f.will = detailsTicked(chkWillMade);
    f.memo = txtMemo->toPlainText();
    f.partner = txtPartner->text();

    if (AddingClient) {
        const ClientSave s = addClient(DataConnection, f, platform::os::now());
        // Looked at before the outcome, because this case writes nothing either and would
        // otherwise end without a word. AddingClient stays on, so the user can change the name and
        // save again.
        if (s.countersFull) {
            platform::ui::NormalPointer normal;
            MsgBox(QStringLiteral("This client would exceed the maximum reference number (999) for the letters ") +
                       clientLetterPart(f.lastName, f.firstName) +
                       QStringLiteral(". This client will not be saved.\r\nChange the client's name or contact "
                                      "your Tolvane dealer."),
                   MsgButtons::vbOKOnly, MsgIcon::vbCritical, QStringLiteral("Warning !!!!!!"));
            return;
        }
        // Anything else unsaved stays on screen, still a new client, so closing asks about it.
        if (s.outcome != UnitOutcome::Committed)
            return;
        // The flag goes off before Set_Client_Mode. The reference box is still empty, so setting
        // the new reference there is a change and loads the row just written, with its time stamp.
        AddingClient = false;
        common::CurrentClientRef = s.reference;
        Set_Client_Mode();
        txtCliRef->setFocus();
        return;
    }

    const QString ref = txtCliRef->text();
    // Someone else has written the row since it was loaded. Answering Yes replaces their values
    // with the ones on this screen.
    if (stampsDiffer(ClientTimeStamp, storedClientStamp(DataConnection, ref))) {
        platform::ui::NormalPointer normal;
        if (MsgBox(kDetailsOverwrite, MsgButtons::vbYesNo, MsgIcon::vbExclamation, kDetailsWarning) != MsgResult::vbYes)
            return;
    }
    const ClientUpdate u = updateClient(DataConnection, ref, f, platform::os::now());
    // The row can still vanish between the stamp check and the update, so the update reports that
    // itself.
    if (u.rowMissing) {
        platform::ui::NormalPointer normal;
        MsgBox(QStringLiteral("This client has been deleted by another user. Nothing has been saved."),
               MsgButtons::vbOKOnly, MsgIcon::vbExclamation, kDetailsWarning);
        return;
    }
    if (u.outcome != UnitOutcome::Committed)
        return;
    // The row now carries this save's stamp. Keeping the loaded one would make the next save from
    // this window ask about another user's change.
    ClientTimeStamp = u.stamp;
    common::CurrentClientRef = ref;
    Keep_Client_Values();
    setCaptionFromBoxes();
    txtCliRef->setFocus();
}

// Looks for matters before asking, so the user is not asked to confirm something that must be
// refused. deleteClient looks again inside its unit, as a matter may be added while the question
// is open.
void frmClientDetails::cmdDelete_Click()
{
    const QString ref = txtCliRef->text();
    const QString hasMatters = QStringLiteral("Client cannot be deleted as it has matters attached");
    if (!DataConnection.query(QStringLiteral("SELECT Reference FROM Matter_Details WHERE Reference = ?"), {ref}).eof()) {
        MsgBox(hasMatters, MsgButtons::vbOKOnly, MsgIcon::None, kDetailsWarning);
        txtCliRef->setFocus();
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure you want to delete this client"), MsgButtons::vbYesNo, MsgIcon::vbExclamation,
               kDetailsWarning) != MsgResult::vbYes) {
        txtCliRef->setFocus();
        return;
    }
    const ClientDeletion result = deleteClient(DataConnection, ref);
    if (result == ClientDeletion::HasMatters) {
        MsgBox(hasMatters, MsgButtons::vbOKOnly, MsgIcon::None, kDetailsWarning);
    } else if (result == ClientDeletion::Deleted || result == ClientDeletion::Missing) {
        // A client that someone else has already deleted is treated like one deleted here, as the
        // result is the same. When the deletion was stopped, the boxes stay as they are.
        Clear_Client_Fields();
        txtCliRef->clear();
        txtCliOldRef->clear();
        // Clear_Client_Fields has already kept the values, but before the old reference was
        // emptied, so they are kept once more.
        Keep_Client_Values();
    }
    txtCliRef->setFocus();
}

void frmClientDetails::cmdNewClient_Click()
{
    // Set before the mode switch, which reads it. The boxes may be disabled because no client was
    // loaded, so they are enabled first.
    AddingClient = true;
    Enable_Client_Fields(true);
    Set_Client_Mode();
}

void frmClientDetails::cmdAbandon_Click()
{
    unload();
}

void frmClientDetails::cmdEmail_Click()
{
    widgets::Send_Mail(txtEmail->text(), txtCliRef->text());
}

// The order is 1 from the reference button, 2 from the old reference button and 3 from the last
// name button. The list is given txtCliRef as well as the box it was opened from.
void frmClientDetails::openClientList(QLineEdit *box, int order)
{
    frmClientList::open(box, txtCliRef, order);
}

// ---------------------------------------------------------------------------------------------------------
// Matters tab

void frmClientDetails::showFirstMatter()
{
    // Shows the client's lowest matter number. Callers come with the box empty or holding a matter
    // just deleted, so setText is a real change and txtMatterRef_Change loads the matter. A client
    // without matters gets empty boxes.
    auto rs = DataConnection.query(
        QStringLiteral(R"(SELECT "Number" FROM Matter_Details WHERE Reference = ? ORDER BY "Number")"), {txtCliRef1->text()});
    if (rs.eof())
        Clear_Matter_Fields();
    else
        txtMatterRef->setText(rs.text(QStringLiteral("Number")).mid(6, 3));
}

void frmClientDetails::txtMatterRef_Change()
{
    // Clear_Matter_Fields empties the box itself; without this guard that would mark a reload and
    // start a lookup in the middle of the clearing.
    if (fillingMatter)
        return;
    ReloadMatter = true;
    lookUpMatter(false);
}

bool frmClientDetails::txtMatterRef_Validate()
{
    return lookUpMatter(true);
}

// The matter's counterpart of checkClientReference; the argument makes no difference here either.
// A full number is confirmed in the database, and the boxes are filled again only when
// ReloadMatter is on, so leaving the box keeps unsaved edits.
bool frmClientDetails::lookUpMatter(bool)
{
    // A new matter has no number to look up; the box is empty and read-only until the save.
    if (AddingMatter)
        return true;
    if (txtMatterRef->text().size() != 3)
        return false;
    const QString number = txtCliRef1->text() + txtMatterRef->text();
    const bool exists =
        !DataConnection.query(QStringLiteral(R"(SELECT "Number" FROM Matter_Details WHERE "Number" = ?)"), {number}).eof();
    // Unlike a wrong client reference, a wrong matter reference is wiped from its box along with
    // the rest, so the user starts over.
    if (!exists) {
        Clear_Matter_Fields();
        platform::ui::Beep();
        return false;
    }
    if (ReloadMatter) {
        cmdDeleteMatter->setEnabled(allowMatterDelete(DataConnection, number));
        Load_Matter_Fields(number);
        ReloadMatter = false;
    }
    return true;
}

// Fills the matter boxes from the row and decides whether the status may be changed. txtMatterRef
// is not touched, as it is what led here.
void frmClientDetails::Load_Matter_Fields(const QString &number)
{
    auto rs = DataConnection.query(QStringLiteral(R"(SELECT * FROM Matter_Details WHERE "Number" = ?)"), {number});
    if (rs.eof())
        return;
    txtOldMatRef->setText(rs.text(QStringLiteral("OldRef")));
    txtFeeEarner->setText(rs.text(QStringLiteral("Fee_Earner")));
    txtDetailsCode->setText(rs.text(QStringLiteral("Description_Code")));
    txtMatterDes->setText(rs.text(QStringLiteral("Description")));
    txtMatterMemo->setPlainText(rs.text(QStringLiteral("Memo")));
    txtMatterStart->setText(detailsShownDate(rs.date(QStringLiteral("Start_Date"))));
    txtLimitation->setText(detailsShownDate(rs.date(QStringLiteral("Limitation_Date"))));
    txtDiary->setText(detailsShownDate(rs.date(QStringLiteral("Diary_Date"))));
    const std::pair<QLineEdit *, const char *> amounts[] = {{txtMatterBudget, "Budget"},
                                                            {txtMatterValue, "TransValue"},
                                                            {txtMatterLoanValue, "LoanValue"},
                                                            {txtMatterSettleValue, "SettleValue"}};
    for (const auto &[box, column] : amounts) {
        const QString c = QLatin1String(column);
        // An amount missing in the row shows as an empty box, not as 0.00, so the two can be told
        // apart until the box is checked.
        box->setText(rs.isNull(c) ? QString() : platform::runtime::Format(rs.currency(c), QStringLiteral("0.00")));
    }
    cboStatus->setEnabled(true);
    const QString status = rs.text(QStringLiteral("Status")).toUpper();
    // Whatever is not C or A, a blank included, shows as Open.
    cboStatus->setCurrentIndex(status == QStringLiteral("C") ? 1 : status == QStringLiteral("A") ? 2 : 0);
    const bool balances = !rs.currency(QStringLiteral("Office_Bal")).isZero() ||
                          !rs.currency(QStringLiteral("Client_Bal")).isZero() ||
                          !rs.currency(QStringLiteral("Time_Bal")).isZero();
    // An open matter with money or time still on it cannot leave Open, so the box is locked. With
    // Office_Bal at 12.50 and the other two at zero it is locked; a closed matter with the same
    // balance stays free, so it can be opened again. Reserved system matters are locked whatever
    // their balances.
    if ((status == QStringLiteral("O") && balances) || isSystemMatter(number))
        cboStatus->setEnabled(false);
    chkUndertaking->setChecked(rs.yesNo(QStringLiteral("Undertaking")));
    // The stamp that cmdSaveMatter_Click compares with the stored one; left invalid when the row
    // has none, which brings no overwrite question.
    MatterTimeStamp = rs.isNull(QStringLiteral("TimeStamp")) ? QDateTime() : rs.dateTime(QStringLiteral("TimeStamp"));
    Keep_Matter_Values();
    labFeeEarner->setText(common::Get_Code_Description(txtFeeEarner->text(), QStringLiteral("FeeEarners")));
    Colour_Date_Box(txtDiary);
    Colour_Date_Box(txtLimitation);
}

// Empties the tab down to a blank open matter: the amounts show 0.00 and the status stands at
// Open. The client reference in txtCliRef1 stays, as the list and a new matter still need it.
void frmClientDetails::Clear_Matter_Fields()
{
    fillingMatter = true;
    txtMatterRef->clear();
    fillingMatter = false;
    for (QLineEdit *box : {txtOldMatRef, txtFeeEarner, txtDetailsCode, txtMatterDes, txtMatterStart, txtLimitation, txtDiary})
        box->clear();
    for (QLineEdit *box : {txtMatterBudget, txtMatterValue, txtMatterLoanValue, txtMatterSettleValue})
        box->setText(QStringLiteral("0.00"));
    txtMatterMemo->clear();
    labFeeEarner->clear();
    // The date boxes are empty now, so this takes away the tint left by the previous matter.
    Colour_Date_Box(txtDiary);
    Colour_Date_Box(txtLimitation);
    chkUndertaking->setChecked(false);
    cboStatus->setCurrentIndex(0);
    MatterTimeStamp = QDateTime();
    // The blank state becomes the one to compare with, so emptying the tab does not count as an
    // edit.
    Keep_Matter_Values();
}

// The matter's editable texts, listed once for keeping and comparing alike. The status and the
// undertaking tick are kept separately because they are not text.
QStringList frmClientDetails::matterTexts() const
{
    return {txtOldMatRef->text(),       txtFeeEarner->text(),         txtDetailsCode->text(),
            txtMatterDes->text(),       txtMatterStart->text(),       txtLimitation->text(),
            txtDiary->text(),           txtMatterBudget->text(),      txtMatterValue->text(),
            txtMatterLoanValue->text(), txtMatterSettleValue->text(), txtMatterMemo->toPlainText()};
}

// Goes with each load, clearing and successful save of a matter; Matter_Changed measures against
// what was taken here.
void frmClientDetails::Keep_Matter_Values()
{
    keptMatter = matterTexts();
    keptUndertaking = detailsTicked(chkUndertaking);
    keptStatus = cboStatus->currentIndex();
}

// The amounts are compared as text, so 5 against a kept 5.00 differs until amountBoxCheck has put
// the box in its two-decimal form.
bool frmClientDetails::Matter_Changed() const
{
    if (matterTexts() != keptMatter || cboStatus->currentIndex() != keptStatus)
        return true;
    const Qt::CheckState state = chkUndertaking->checkState();
    return (!keptUndertaking && state == Qt::Checked) || (keptUndertaking && state == Qt::Unchecked);
}

// Tints a date by its distance from today: past dates red, today up to 30 days ahead green, later
// ones plain. Yesterday gives -1 and red, a date 30 days off green, and one 31 days off no colour.
void frmClientDetails::Colour_Date_Box(QLineEdit *box)
{
    // Removed first, so that a date moved further ahead, or emptied, loses its former tint.
    box->setStyleSheet(QString());
    const QDate d = detailsBoxDate(box);
    if (box->text().isEmpty() || !d.isValid())
        return;
    const qint64 days = platform::os::today().daysTo(d);
    if (days < 0)
        box->setStyleSheet(QStringLiteral("QLineEdit { background: #ff8080; }"));
    else if (days <= 30)
        box->setStyleSheet(QStringLiteral("QLineEdit { background: #80ff80; }"));
}

// Brings an amount into two-decimal form: 12.5 becomes 12.50 and an empty box 0.00. It does not
// refuse; text that is not a number stays as typed, and detailsBoxAmount reads it as zero.
bool frmClientDetails::amountBoxCheck(QLineEdit *box)
{
    if (box->text().isEmpty())
        box->setText(QStringLiteral("0"));
    if (platform::runtime::IsNumeric(box->text()))
        box->setText(platform::runtime::Format(platform::runtime::CCur(box->text()), QStringLiteral("0.00")));
    return true;
}

// The type's description is proposed as the matter's description while adding. For an existing
// matter the stored description may have been worded by hand, so it is left alone.
bool frmClientDetails::txtDetailsCode_Validate()
{
    const QString description = common::Get_Code_Description(txtDetailsCode->text(), QStringLiteral("MatterTypes"));
    if (description.isEmpty())
        return false;
    if (AddingMatter)
        txtMatterDes->setText(description);
    return true;
}

// Warns before a matter with an unpaid bill is closed or archived. No fails the check, and the
// chosen status stays in the box for the user to change.
bool frmClientDetails::cboStatus_Validate()
{
    const int index = cboStatus->currentIndex();
    // Nothing to ask when the status is locked or stands at Open. The bills are looked up last, so
    // the database is not asked in those cases.
    if (!cboStatus->isEnabled() || index <= 0 || !hasOutstandingBill(DataConnection, shownMatter()))
        return true;
    return MsgBox(QStringLiteral("There is an outstanding bill on this ledger.\r\nAre you sure you want to ") +
                      (index == 1 ? QStringLiteral("Close") : QStringLiteral("Archive")) + QStringLiteral(" it?"),
                  MsgButtons::vbYesNo, MsgIcon::vbInformation, QStringLiteral("Warning")) == MsgResult::vbYes;
}

// Sets up the matters tab for one of three states: adding, a matter shown, or a client without a
// matter. Read from AddingMatter and txtMatterRef, so both must be right before the call.
void frmClientDetails::Set_Matter_Mode()
{
    // Hiding the frame takes the focus from a box inside it, so callers set the focus after this
    // returns.
    Frame2->hide();
    if (AddingMatter) {
        cmdMatterList->hide();
        cmdMatterListOld->hide();
        Clear_Matter_Fields();
        txtMatterStart->setText(platform::os::today().toString(kDetailsDateFormat));
        // The three digits come from addMatter when the matter is saved.
        txtMatterRef->setReadOnly(true);
        cmdNewMatter->setEnabled(false);
        cmdDeleteMatter->setEnabled(false);
        cmdSaveMatter->setEnabled(true);
        lsvMatterList->setEnabled(false);
        setOtherTabsEnabled(MattersTab, false);
        // A new matter starts as Open: Clear_Matter_Fields has set that entry, and locking the box
        // keeps it there until the matter has been saved and loaded.
        cboStatus->setEnabled(false);
        Frame2->setEnabled(true);
    } else {
        // An existing matter. Whether it may be deleted is asked afresh, as lines may have been
        // posted since it was loaded.
        if (!txtMatterRef->text().isEmpty()) {
            cmdMatterList->show();
            cmdMatterListOld->show();
            txtMatterRef->setReadOnly(false);
            cmdDeleteMatter->setEnabled(allowMatterDelete(DataConnection, shownMatter()));
            cmdSaveMatter->setEnabled(true);
            lsvMatterList->setEnabled(true);
            Frame2->setEnabled(true);
        } else {
            // No matter to show: nothing here can be edited, saved or deleted, but Add New below
            // stays available since its button is outside Frame2.
            Clear_Matter_Fields();
            txtMatterRef->setReadOnly(false);
            Frame2->setEnabled(false);
            cmdDeleteMatter->setEnabled(false);
            cmdSaveMatter->setEnabled(false);
        }
        cmdNewMatter->setEnabled(true);
        setOtherTabsEnabled(MattersTab, true);
    }
    Frame2->show();
}

void frmClientDetails::cmdNewMatter_Click()
{
    // Set before the mode switch, which empties the boxes for the new matter; the focus follows
    // once the frame is visible again.
    AddingMatter = true;
    Set_Matter_Mode();
    txtOldMatRef->setFocus();
}

// Saves a new matter or the one shown. For an existing matter the order is stamp question, status
// rules, then the write, so nothing has been written when a step stops the save.
void frmClientDetails::cmdSaveMatter_Click()
{
    if (txtFeeEarner->text().isEmpty() || txtDetailsCode->text().isEmpty()) {
        MsgBox(QStringLiteral("You must enter a ") + common::FeeEarnerTerm + QStringLiteral(" code and a ") +
                   common::MatterTerm + QStringLiteral(" Type code"),
               MsgButtons::vbOKOnly, MsgIcon::vbInformation, QStringLiteral("Warning"));
        return;
    }
    platform::ui::Hourglass busy;
    MatterFields f;
    f.oldRef = txtOldMatRef->text();
    f.feeEarner = txtFeeEarner->text();
    f.typeCode = txtDetailsCode->text();
    f.description = txtMatterDes->text();
    f.start = detailsBoxDate(txtMatterStart);
    f.limitation = detailsBoxDate(txtLimitation);
    f.diary = detailsBoxDate(txtDiary);
    f.budget = detailsBoxAmount(txtMatterBudget);
    f.value = detailsBoxAmount(txtMatterValue);
    f.loanValue = detailsBoxAmount(txtMatterLoanValue);
    f.settleValue = detailsBoxAmount(txtMatterSettleValue);
    f.memo = txtMatterMemo->toPlainText();
    f.undertaking = detailsTicked(chkUndertaking);
    const int index = cboStatus->currentIndex();
    // Follows the order of the entries in cboStatus. With no entry chosen the index is -1 and the
    // status is empty, which tells the record procedures not to write it.
    f.status = index == 1 ? QStringLiteral("C") : index == 2 ? QStringLiteral("A") : index == 0 ? QStringLiteral("O") : QString();

    if (AddingMatter) {
        // Filed under the client shown here, whatever the launcher has moved on to since.
        const MatterSave s = addMatter(DataConnection, txtCliRef1->text(), f, platform::os::now());
        // Comes before the test of the outcome, since a full counter also means that nothing was
        // written and the user should learn why.
        if (s.countersFull) {
            platform::ui::NormalPointer normal;
            MsgBox(QStringLiteral("This matter would exceed the maximum matter number (999) for a client. This matter "
                                  "will not be saved.\r\nYou will need to set up a new client record.  If you have "
                                  "any queries contact your Tolvane dealer."),
                   MsgButtons::vbOKOnly, MsgIcon::vbCritical, QStringLiteral("Warning !!!!!!"));
            // A changed name cannot help here as it can for a client, so the new matter is given
            // up. The flag goes off first, so Set_Matter_Mode shows the empty state and opens the
            // other tabs.
            AddingMatter = false;
            Clear_Matter_Fields();
            Set_Matter_Mode();
            Load_Matter_List();
            return;
        }
        if (s.outcome != UnitOutcome::Committed)
            return;
        // Must be off before the number is set: lookUpMatter returns early while adding, and the
        // stored matter with its time stamp would not be loaded.
        AddingMatter = false;
        txtMatterRef->setText(s.counter);
        Set_Matter_Mode();
        Load_Matter_List();
        return;
    }

    const QString number = shownMatter();
    // The same question as for a client: the row has been written elsewhere since this window
    // loaded it.
    if (stampsDiffer(MatterTimeStamp, storedMatterStamp(DataConnection, number))) {
        platform::ui::NormalPointer normal;
        if (MsgBox(kDetailsOverwrite, MsgButtons::vbYesNo, MsgIcon::vbExclamation, kDetailsWarning) != MsgResult::vbYes)
            return;
    }
    // Checks the move from Open by the chosen index and tells a missing row apart from a refusal.
    // The reasons arrive as text with their own line ends and are shown as they are.
    const StatusCheck check = checkMatterStatusChange(DataConnection, index, number);
    if (check.rowMissing) {
        platform::ui::NormalPointer normal;
        MsgBox(QStringLiteral("Error saving matter!!!"), MsgButtons::vbOKOnly, MsgIcon::vbCritical, QStringLiteral("Error"));
        return;
    }
    if (!check.reasons.isEmpty()) {
        platform::ui::NormalPointer normal;
        MsgBox(QStringLiteral("Cannot change the matter status from OPEN because :-\n\r\n\r") + check.reasons,
               MsgButtons::vbOKOnly, MsgIcon::vbInformation, QStringLiteral("Cannot save matter."));
        return;
    }
    const MatterSave s = updateMatter(DataConnection, number, f, platform::os::now());
    // The matter can be deleted by someone else after the status check, so the write reports a
    // missing row once more.
    if (s.rowMissing) {
        platform::ui::NormalPointer normal;
        MsgBox(QStringLiteral("Error saving matter!!!"), MsgButtons::vbOKOnly, MsgIcon::vbCritical, QStringLiteral("Error"));
        return;
    }
    if (s.outcome != UnitOutcome::Committed)
        return;
    // Takes over the stamp and the values just written, so the next save or close sees neither
    // another user's change nor an unsaved edit.
    MatterTimeStamp = s.stamp;
    Keep_Matter_Values();
    Set_Matter_Mode();
    Load_Matter_List();
}

void frmClientDetails::cmdAbanMatter_Click()
{
    // With a period above 12 nothing can be saved, so there is nothing to ask about and the tab is
    // simply left.
    if (common::Get_Current_Period() <= 12) {
        const auto ask = [](const QString &text) {
            return MsgBox(text, MsgButtons::vbYesNo, MsgIcon::vbExclamation, kDetailsWarning) == MsgResult::vbYes;
        };
        if (AddingMatter) {
            if (!ask(QStringLiteral("This new ") + common::MatterTerm +
                     QStringLiteral(" has not been saved. Are you sure you want to abandon?")))
                return;
            AddingMatter = false;
            Clear_Matter_Fields();
        } else if (Matter_Changed()) {
            if (!ask(QStringLiteral("You have made changes to this ") + common::MatterTerm.toLower() +
                     QStringLiteral(" without saving.  Are you sure you want to exit?")))
                return;
            // The text of the box has not changed, so the reload is marked by hand. lookUpMatter
            // then puts the stored values back over the edits.
            ReloadMatter = true;
            lookUpMatter(false);
        }
    }
    AddingMatter = false;
    txtMatterRef->setReadOnly(false);
    // No tab has index -1, so the whole row is enabled, undoing what Set_Matter_Mode shut off for
    // a new matter.
    setOtherTabsEnabled(-1, true);
    SSTab1->setCurrentIndex(ClientTab);
    Frame1->setEnabled(true);
    Frame2->setEnabled(false);
}

// Deletes the shown matter after one question. The lines that forbid it are looked for before
// asking and again inside the deleting unit, and both findings end in the same message.
void frmClientDetails::cmdDeleteMatter_Click()
{
    const QString number = shownMatter();
    if (number.isEmpty())
        return;
    const QString title = QStringLiteral("Delete ") + common::MatterTerm;
    // An empty text means nothing stands in the way; otherwise the question is skipped and the
    // reasons are shown below.
    QString refusal = matterDeleteRefusal(matterLines(DataConnection, number));
    if (refusal.isEmpty()) {
        if (MsgBox(QStringLiteral("You will not be able to re-use this reference : ") + number +
                       QStringLiteral("\r\n\r\nAre you sure you want to delete this ") + common::MatterTerm.toLower() +
                       QStringLiteral("?"),
                   MsgButtons::vbYesNo, MsgIcon::vbExclamation, title) != MsgResult::vbYes)
            return;
        const MatterDeletion d = deleteMatter(DataConnection, number);
        if (d.deleted) {
            // Moves to another matter first, because Set_Matter_Mode judges by the number in the
            // box, which is still the deleted one until then.
            showFirstMatter();
            Load_Matter_List();
            Set_Matter_Mode();
            if (txtMatterRef->isVisible() && txtMatterRef->isEnabled())
                txtMatterRef->setFocus();
            return;
        }
        // A line posted by another workstation since the question.
        refusal = matterDeleteRefusal(d.lines);
        // Neither deleted nor refused because of lines: there is no reason to show, and the matter
        // stays on screen.
        if (refusal.isEmpty())
            return;
    }
    MsgBox(refusal, MsgButtons::vbOKOnly, MsgIcon::vbInformation, title);
}

// Starts the list over, ordered by reference from the lowest, with the headings to match. Also run
// after a save or deletion, so an order chosen by the user is dropped then.
void frmClientDetails::Load_Matter_List()
{
    platform::ui::Hourglass busy;
    MatterSortColumn = 1;
    lsvMatterList->setHeaderLabels({QStringLiteral("Reference >"), QStringLiteral("Details"), QStringLiteral("FE"),
                                    QStringLiteral("Stat"), QStringLiteral("Office"), QStringLiteral("Client")});
    // The viewport can be narrower than the columns need while the window is still being laid out,
    // so at least 600 pixels are shared out.
    const int width = qMax(lsvMatterList->viewport()->width(), 600);
    for (int c = 0; c < 6; ++c)
        lsvMatterList->setColumnWidth(c, width * kMatterListShares[c] / 100);
    widgets::Keep_Columns_Fitted(*lsvMatterList);
    Fill_Matter_List(1, true, QString());
}

// Fills the list in the order of a column counted from 1 and adds up the two balances. A non-empty
// searchKey also selects the first row, in that order, whose text in the column starts with it.
void frmClientDetails::Fill_Matter_List(int sortColumn, bool ascending, const QString &searchKey)
{
    // A column name cannot be bound as a parameter, so it is taken from the fixed list by
    // position; the client reference is bound. sortColumn must lie between 1 and 6.
    auto rs = DataConnection.query(QStringLiteral("SELECT * FROM Matter_Details WHERE Reference = ? ORDER BY ") +
                                       kMatterListOrder.at(sortColumn - 1) + (ascending ? QString() : QStringLiteral(" DESC")),
                                   {txtCliRef1->text()});
    lsvMatterList->clear();
    Currency office, client;
    QTreeWidgetItem *found = nullptr;
    for (; !rs.eof(); rs.moveNext()) {
        auto *item = new QTreeWidgetItem(lsvMatterList);
        for (int c = 0; c < 4; ++c)
            item->setText(c, rs.text(kMatterListFields.at(c)));
        item->setTextAlignment(3, Qt::AlignCenter);
        const Currency o = rs.currency(QStringLiteral("Office_Bal"));
        const Currency cl = rs.currency(QStringLiteral("Client_Bal"));
        item->setText(4, platform::runtime::Format(o, OfficeBalanceFormat));
        item->setText(5, platform::runtime::Format(cl, ClientBalanceFormat));
        item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
        // A default Currency is zero, so this marks amounts below zero, and zero itself stays in
        // the normal colour.
        if (o < Currency())
            item->setForeground(4, Qt::red);
        if (cl < Currency())
            item->setForeground(5, Qt::red);
        office += o;
        client += cl;
        // Keeps the first match: once found is set, later rows are not compared. With column 2 and
        // the key S, that is the first description beginning with S or s.
        if (!searchKey.isEmpty() && !found &&
            item->text(sortColumn - 1).startsWith(searchKey, Qt::CaseInsensitive))
            found = item;
    }
    // When nothing matches, the refilled list is left without a selection but still gets the
    // focus, so the next letter can be typed.
    if (!searchKey.isEmpty()) {
        if (found) {
            lsvMatterList->setCurrentItem(found);
            lsvMatterList->scrollToItem(found);
        }
        lsvMatterList->setFocus();
    }
    labTotOffice->setText(platform::runtime::Format(office, OfficeBalanceFormat));
    labTotClient->setText(platform::runtime::Format(client, ClientBalanceFormat));
    labTotOffice->setStyleSheet(office < Currency() ? QStringLiteral("color: red;") : QString());
    labTotClient->setStyleSheet(client < Currency() ? QStringLiteral("color: red;") : QString());
}

// Sorts by the clicked heading, turning its direction round at each click. Sections count from 0,
// while sort columns and the direction flags count from 1: a click on Details is section 1 and
// column 2.
void frmClientDetails::lsvMatterList_ColumnClick(int section)
{
    const int k = section + 1;
    QStringList headings = {QStringLiteral("Reference"), QStringLiteral("Details"), QStringLiteral("FE"),
                            QStringLiteral("Stat"),      QStringLiteral("Office"),  QStringLiteral("Client")};
    MatterSortColumn = k;
    const bool ascending = !MatterSortAscending[size_t(k)];
    // The direction is remembered for each column, and lsvMatterList_KeyPress reads it back, so a
    // search keeps the order on screen.
    MatterSortAscending[size_t(k)] = ascending;
    static const char *const up[] = {"Reference >", "Details >", "FE >", "Stat>", "> Office", "> Client"};
    static const char *const down[] = {"Reference <", "Details <", "FE < ", "Stat<", "< Office", "< Client"};
    headings[section] = QLatin1String(ascending ? up[section] : down[section]);
    lsvMatterList->setHeaderLabels(headings);
    Fill_Matter_List(k, ascending, QString());
}

// Finds a row by its first letter in the column the list is ordered by. Each key is a search of
// its own; letters are not gathered into a word. The key is handed back as zero on each path, so
// it counts as dealt with.
void frmClientDetails::lsvMatterList_KeyPress(int &key)
{
    widgets::KeyPress::shared().MakeCaps(key);
    widgets::KeyPress::shared().CapsOnly(key);
    const int column = MatterSortColumn;
    // The search serves columns 2 to 4, the ones with text: the reference column begins with the
    // same client reference in each row, and columns 5 and 6 hold balances. After Load_Matter_List
    // the order is column 1, so typing finds nothing until another heading is clicked.
    if (key == 0 || key == widgets::KeyBackspace || column == 1 || column == 5 || column == 6) {
        key = 0;
        return;
    }
    const QString typed = QString(QChar(key));
    key = 0;
    Fill_Matter_List(column, MatterSortAscending[size_t(column)], typed);
}

void frmClientDetails::lsvMatterList_ItemClick(QTreeWidgetItem *item)
{
    // Takes the last three characters of the number, so SMI001002 gives 002. The change of text
    // loads the matter; a click on the matter already shown changes nothing, and edits to it stay.
    if (item)
        txtMatterRef->setText(item->text(0).mid(6, 3));
}

// ---------------------------------------------------------------------------------------------------------
// Codes tab

void frmClientDetails::showSpecificCodeDescriptions()
{
    // Works from what is in the boxes, so it must run after they are filled.
    labClientType->setText(common::Get_Code_Description(txtClientType->text(), QStringLiteral("ClientTypes")));
    labLocal->setText(common::Get_Code_Description(txtLocal->text(), QStringLiteral("LocalityCodes")));
    labGenRef->setText(common::Get_Code_Description(txtGenRef->text(), QStringLiteral("GeneralCodes")));
}

// Box i shows slot i. loadDatabaseCodes makes the ten empty slots when the client has none, so
// merely opening the tab can write to the database.
void frmClientDetails::Load_Database_Codes()
{
    const std::array<QString, 10> codes = loadDatabaseCodes(DataConnection, txtCliRef->text());
    for (size_t i = 0; i < 10; ++i) {
        txtDBCode[i]->setText(codes[i]);
        // An empty slot is not looked up; its label is cleared so the previous client's
        // description does not stay.
        labDBCode[i]->setText(codes[i].isEmpty() ? QString()
                                                 : common::Get_Code_Description(codes[i], QStringLiteral("DBCodes")));
    }
}

// A code must exist in the table and may stand in one slot only. Empty slots may repeat, as they
// are passed before the comparison.
bool frmClientDetails::txtDBCode_Validate(int slot)
{
    QLineEdit *box = txtDBCode[size_t(slot)];
    QLabel *label = labDBCode[size_t(slot)];
    if (!codeBoxCheck(box, label, QStringLiteral("DBCodes")))
        return false;
    const QString code = box->text().trimmed();
    if (code.isEmpty())
        return true;
    // Compares trimmed and without regard to case, so ab in slot 2 clashes with AB in slot 5. The
    // slot itself is left out, or each code would be its own duplicate.
    for (int other = 0; other < 10; ++other) {
        if (other != slot && txtDBCode[size_t(other)]->text().trimmed().compare(code, Qt::CaseInsensitive) == 0) {
            label->setText(QStringLiteral("Duplicate Code"));
            return false;
        }
    }
    return true;
}

// Stores the three specific and ten database codes together, in capitals. The client's time stamp
// is not changed by this, so a later save of the client tab still matches the stamp loaded.
void frmClientDetails::cmdSaveCodes_Click()
{
    platform::ui::Hourglass busy;
    ClientCodes codes;
    codes.clientType = txtClientType->text().toUpper();
    codes.local = txtLocal->text().toUpper();
    codes.genRef = txtGenRef->text().toUpper();
    for (size_t i = 0; i < 10; ++i)
        codes.dbCodes[i] = txtDBCode[i]->text().toUpper();
    // When the codes were not written, the tab stays open with the typed codes. After a commit,
    // going to the client tab lets SSTab1_Click disable the code frames.
    if (saveClientCodes(DataConnection, txtCliRef->text(), codes) != UnitOutcome::Committed)
        return;
    SSTab1->setCurrentIndex(ClientTab);
}

void frmClientDetails::cmdAbanCodes_Click()
{
    // What was typed is thrown away: the boxes show the stored codes again.
    auto rs = DataConnection.query(
        QStringLiteral("SELECT ClientType, \"Local\", GenRef FROM Client_Details WHERE Reference = ?"), {txtCliRef->text()});
    // If the client's row is gone the three boxes keep their text; the database codes are read
    // again in either case.
    if (!rs.eof()) {
        txtClientType->setText(rs.text(QStringLiteral("ClientType")));
        txtLocal->setText(rs.text(QStringLiteral("Local")));
        txtGenRef->setText(rs.text(QStringLiteral("GenRef")));
    }
    Load_Database_Codes();
    // Follows the refilling above, so the labels describe the stored codes and not the discarded
    // ones.
    showSpecificCodeDescriptions();
    SSTab1->setCurrentIndex(ClientTab);
}

} // namespace clients
