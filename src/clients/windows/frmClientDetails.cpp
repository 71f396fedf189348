/*
 * Shows one client in a tabbed window and lets a user with the right to do so add, change or
 * delete the client, its matters and its codes. Text set in the client reference box, by typing or
 * by code, loads the client, which in turn sets the matter reference box and loads the client's
 * first matter. Save takes the boxes into a record structure for the functions in ClientRecords,
 * after comparing the time stamp read at loading with the stored one. The kept copies of the boxes
 * tell whether closing must ask about unsaved work. Two helper objects fill the ledger and
 * undertakings tabs, and a change watcher refreshes the figures of the records on screen.
 */
#include "clients/windows/frmClientDetails.h"
#include "widgets/CodeBox.h"
#include "widgets/ColumnFit.h"

#include "clients/ClientRecords.h"
#include "clients/windows/MatterViews.h"
#include "clients/windows/UndertakingsTab.h"
#include "clients/windows/frmClientList.h"
#include "clients/windows/frmMatterList1.h"
#include "clients/windows/frmMatterListOld.h"
#include "common/DataConnection.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "common/RecordLookups.h"
#include "platform/db/ChangeNotices.h"
#include "platform/db/DbError.h"
#include "platform/db/Values.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "widgets/DateBox.h"
#include "widgets/FreshFigures.h"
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
using namespace platform::ui::boxes;

namespace {

const QString kDetailsWarning = QStringLiteral("Warning!");
const QString kDetailsOverwrite =
    QStringLiteral("This record has been update by another user.  Do you want to overwrite there changes.");
const QString kDetailsDateFormat = QStringLiteral("dd/MM/yyyy");
// The columns the matter list may be ordered by, in column order.
const QStringList kMatterListOrder = {QStringLiteral("Number COLLATE NOCASE"),
                                      QStringLiteral("Description"),
                                      QStringLiteral("Fee_Earner COLLATE NOCASE"),
                                      QStringLiteral("Status"),
                                      QStringLiteral("Office_Bal"),
                                      QStringLiteral("Client_Bal")};
// Columns in the order they stand in the list. The order must match kMatterListOrder, since one
// column position picks both the text shown and the sort.
const QStringList kMatterListFields = {QStringLiteral("Number"),     QStringLiteral("Description"),
                                       QStringLiteral("Fee_Earner"), QStringLiteral("Status"),
                                       QStringLiteral("Office_Bal"), QStringLiteral("Client_Bal")};
// Percentages of the list's width, one for each column. They add up to 100 (15 + 31 + 12 + 6 + 18
// + 18), so a changed share needs another changed to balance it.
const int kMatterListShares[6] = {15, 31, 12, 6, 18, 18};

// Text that cannot be read as a date gives an invalid QDate, the same as an empty box, so callers
// test isValid() and need no separate error path.
QDate detailsBoxDate(const QLineEdit *box)
{
    const auto d = platform::runtime::parseDate(box->text());
    return d ? *d : QDate();
}

Currency detailsBoxAmount(const QLineEdit *box)
{
    return platform::runtime::CCurOrZero(box->text());
}

// The reverse of detailsBoxDate: an invalid date, as a missing one is held here, shows as an empty
// box.
QString detailsShownDate(const QDate &d)
{
    return d.isValid() ? d.toString(kDetailsDateFormat) : QString();
}

// A part-ticked box counts as not ticked.
bool detailsTicked(const QCheckBox *box)
{
    return box->checkState() == Qt::Checked;
}

} // namespace

// Builds the tabs first, then the two helpers that fill the ledger and undertakings pages, and
// joins the handlers last. No record is read here; that starts in Form_Load through
// Set_Client_Mode.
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

    // Joined only once the boxes exist. QTabWidget signals a change of tab when its first page is
    // added, and a handler joined before that would run SSTab1_Click on a half-built window.
    connectHandlers();
    // Must be set before the first client loads, because Load_Client_Fields ends in Follow_Shown,
    // which uses notices without testing it.
    notices = widgets::followChanges(*this, [this] { Read_Figures_Again(); });
}

// Joins each box and button to its handler and gives the boxes their key filters and leaving
// checks. Filters act on typed keys, while the checks return false to refuse what the box holds,
// so a box filled by a picker or by code still has a check behind it.
void frmClientDetails::connectHandlers()
{
    using widgets::KeyFilter;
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
    // Trimmed before the look-up, so a stray space cannot hide that the old reference is already
    // in use.
    rules->setCheck(txtCliOldRef, [this] {
        txtCliOldRef->setText(txtCliOldRef->text().trimmed());
        return OldRef_Okay();
    });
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
    on(cmdClientList, &QPushButton::clicked, [this] { openClientList(txtCliRef, 1); });
    on(cmdClientListOld, &QPushButton::clicked, [this] { openClientList(txtCliOldRef, 2); });
    on(cmdClientListName, &QPushButton::clicked, [this] { openClientList(txtLastName, 3); });

    // One set of rules for a box that holds a code from a table. The outer helper may capture by
    // reference because it is used only within this method, but the handlers it makes run later
    // and so hold their own copies of the pointers and the table name.
    auto codeBox = [&](QLineEdit *box, QPushButton *list, QLabel *label, const QString &table) {
        widgets::filterKeys(box, KeyFilter::MakeCapsCapsOnly);
        rules->setCheck(box,
                        [this, box, list, label, table] { return codeBoxCheck(box, list, label, table); });
        rules->attachPicker(box, list);
        on(list, &QPushButton::clicked, [box, table] { widgets::frmCodeList::open(box, table); });
    };
    codeBox(txtPartner, cmdPartnerList, labPartner, QStringLiteral("FeeEarners"));
    codeBox(txtClientType, cmdClientType, labClientType, QStringLiteral("ClientTypes"));
    codeBox(txtLocal, cmdLocal, labLocal, QStringLiteral("LocalityCodes"));
    codeBox(txtGenRef, cmdGenRef, labGenRef, QStringLiteral("GeneralCodes"));
    codeBox(txtFeeEarner, cmdFeeList, labFeeEarner, QStringLiteral("FeeEarners"));
    // The ten code boxes do not use codeBox, since their check must also compare each slot with
    // the others. The slot number is copied into the handler for that.
    for (int i = 0; i < 10; ++i) {
        QLineEdit *box = txtDBCode[size_t(i)];
        widgets::filterKeys(box, KeyFilter::MakeCapsCapsOnly);
        rules->setCheck(box, [this, i] { return txtDBCode_Validate(i); });
        rules->attachPicker(box, cmdDBCode[size_t(i)]);
        on(cmdDBCode[size_t(i)], &QPushButton::clicked,
           [box] { widgets::frmCodeList::open(box, QStringLiteral("DBCodes")); });
    }
    widgets::filterKeys(txtDetailsCode, KeyFilter::MakeCapsCapsOnly);
    rules->setCheck(txtDetailsCode, [this] { return txtDetailsCode_Validate(); });
    rules->attachPicker(txtDetailsCode, cmdDetailsList);
    on(cmdDetailsList, &QPushButton::clicked,
       [this] { widgets::frmCodeList::open(txtDetailsCode, QStringLiteral("MatterTypes")); });

    // One set of rules for a date box and its calendar. Only the limitation and diary dates are
    // coloured by how near they are. The colour is worked out after the format check has passed,
    // so it is never taken from a text that was refused.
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
        on(calendar, &QPushButton::clicked, [box] { widgets::frmMonthView::open(box); });
    };
    dateBox(txtTakeOn, cmdTakeOn, false);
    dateBox(txtMatterStart, cmdStartDate, false);
    dateBox(txtLimitation, cmdLimitationDate, true);
    dateBox(txtDiary, cmdDiaryDate, true);

    for (QLineEdit *amount : {txtMatterBudget, txtMatterValue, txtMatterLoanValue, txtMatterSettleValue}) {
        widgets::filterKeys(amount, KeyFilter::CurrencyOnly);
        rules->setCheck(amount, [this, amount] { return amountBoxCheck(amount); });
    }

    on(txtMatterRef, &QLineEdit::textChanged, &frmClientDetails::txtMatterRef_Change);
    rules->setCheck(txtMatterRef, [this] { return txtMatterRef_Validate(); });
    rules->attachPicker(txtMatterRef, cmdMatterList);
    rules->setCheck(cboStatus, [this] { return cboStatus_Validate(); });
    on(cmdMatterList, &QPushButton::clicked, [this] { frmMatterList1::open(txtMatterRef, txtCliRef1); });
    on(cmdMatterListOld, &QPushButton::clicked,
       [this] { frmMatterListOld::open(txtOldMatRef, txtCliRef1, txtMatterRef); });
}

// ---------------------------------------------------------------------------------------------------------
// Frame and modes

bool frmClientDetails::Form_Load()
{
    // However it was reached: the module, the task list, a search or another window.
    if (common::Refuse_Without_Right(common::UserRights.CliUpdateRec || common::UserRights.CliViewRec))
        return false;
    setMinimumSize(widgets::pixelsFromTwipsX(this, 10725), widgets::pixelsFromTwipsY(this, 6825));
    resize(sizeHint());
    AddingClient = false;
    AddingMatter = false;
    // Signals are held back so that choosing the first tab does not run SSTab1_Click, which would
    // move the focus and follow records before the modes below are set.
    SSTab1->blockSignals(true);
    SSTab1->setCurrentIndex(ClientTab);
    SSTab1->blockSignals(false);
    SSTab1->setTabText(MattersTab, QStringLiteral("&") + common::MatterTerm + QStringLiteral("s"));
    // The index of the last tab, 6 with the seven tabs built above. setOtherTabsEnabled loops up
    // to it, so it must be set before Set_Client_Mode runs.
    LastTab = SSTab1->count() - 1;
    Disable_All_Frames();
    Frame1->setEnabled(true);
    fraCliButtons->setEnabled(true);
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    Apply_Client_Rights();
    // Loads the client in common::CurrentClientRef, if there is one: setting the reference box
    // starts the same path as typing it.
    Set_Client_Mode();
    // With no matter loaded, this takes the boxes as they stand for the unchanged state, so
    // closing straight away asks nothing about a matter.
    Keep_Matter_Values();
    if (common::Get_Current_Period() > 12)
        Set_Client_Read_Only();
    return true;
}

// The same twips figures as the minimum size in Form_Load, so change both together. At 15 twips to
// the pixel they come to 715 by 455 pixels.
QSize frmClientDetails::sizeHint() const
{
    // Twips grow with the type, so larger type opens the window as much larger.
    return QSize(widgets::pixelsFromTwipsX(this, 10725), widgets::pixelsFromTwipsY(this, 6825));
}

// Asks about unsaved work before the window closes. There are up to two questions, one for the
// matter and one for the client, and a No to either keeps the window open.
void frmClientDetails::Form_QueryUnload(bool &cancel, platform::ui::UnloadMode)
{
    // When the program is quitting, or nothing could be saved anyway, no question is put and
    // cancel keeps the value it came with.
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
        // Brings the matter into view, so the user can see what the question is about. The edits
        // survive this, as SSTab1_Click does not read a matter again while its reference is shown.
        SSTab1->setCurrentIndex(MattersTab);
        goOn = ask(QStringLiteral("You have made changes to this ") + common::MatterTerm +
                   QStringLiteral(" without saving.  Are you sure you want to exit?"));
    }
    // The client is asked about whatever the matter's answer was.
    bool clientGoOn = true;
    if (AddingClient) {
        clientGoOn = ask(
            QStringLiteral("This new client's details have not been saved. Are you sure you want to exit?"));
    } else if (Client_Changed()) {
        SSTab1->setCurrentIndex(ClientTab);
        clientGoOn = ask(QStringLiteral(
            "You have made changes to this client without saving.  Are you sure you want to exit?"));
    }
    // Yes to the matter and No to the client gives !(true && false), which is true, so the window
    // stays open.
    cancel = !(goOn && clientGoOn);
}

void frmClientDetails::Form_Unload()
{
    widgets::Save_Window_Place(*this, common::ClientDetailsPlace);
}

// Runs on each change of tab, whether the user or code made it. All frames are turned off, then
// those of the chosen tab turned on, so controls on hidden pages stay disabled. A new tab needs
// its own case here or its frames stay off.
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
        // Must come before the calls below: showFirstMatter and Load_Matter_List both look up
        // matters by txtCliRef1 and not by the box on the Client tab.
        txtCliRef1->setText(txtCliRef->text());
        // A matter already shown is left alone, so unsaved edits survive a visit to another tab.
        // While one is being added the reference is empty on purpose and must not be filled with
        // the first matter.
        if (txtMatterRef->text().isEmpty() && !AddingMatter)
            showFirstMatter();
        Load_Matter_List();
        // Comes after a matter has been chosen, since it enables or disables the controls by
        // whether the matter reference is empty.
        Set_Matter_Mode();
        if (txtMatterRef->isVisible() && txtMatterRef->isEnabled())
            txtMatterRef->setFocus();
        break;
    }
    case TransactionsTab:
    case BillsTab:
    case TimeTab:
    case UndertakingsTab:
        // The frames are looked up by object name because the helper objects build them. The
        // search is kept to the chosen page, so a frame on another page stays disabled.
        for (const char *frame : {"Frame5", "Frame6", "Frame7", "Frame8"})
            if (auto *f = SSTab1->widget(tab)->findChild<QWidget *>(QLatin1String(frame)))
                f->setEnabled(true);
        if (tab == UndertakingsTab)
            undertakings->tabChosen(tab, shownMatter(), txtMatterDes->text());
        else
            matterViews->tabChosen(tab, shownMatter(), txtMatterDes->text());
        break;
    case CodesTab:
        showSpecificCodeDescriptions();
        Load_Database_Codes();
        Frame3->setEnabled(true);
        Frame4->setEnabled(true);
        fraCodeButtons->setEnabled(true);
        break;
    default:
        break;
    }
    // What is on screen depends on the tab and on the list just filled, so the followed records
    // are set again last.
    Follow_Shown();
}

// Coming back to the window reads the ledger tabs again, as entries may have been made elsewhere
// meanwhile. The client and matter boxes are not read again, so typing in them is kept.
void frmClientDetails::Form_Activate()
{
    notices->watch(DataConnection);
    const int tab = SSTab1->currentIndex();
    if ((tab == TransactionsTab || tab == BillsTab || tab == TimeTab) && !shownMatter().isEmpty())
        matterViews->readAgain(tab);
}

// Makes the watched records match the screen: the client, the matter shown and each matter in the
// list. The old ones are forgotten first; without that, changes to a client shown earlier would
// still cause refreshes. Call it after anything that changes which records are shown.
void frmClientDetails::Follow_Shown()
{
    using platform::db::ChangeKind;
    notices->forget(ChangeKind::Client);
    notices->forget(ChangeKind::Matter);
    if (!txtCliRef->text().isEmpty())
        notices->follow(ChangeKind::Client, txtCliRef->text());
    if (!shownMatter().isEmpty())
        notices->follow(ChangeKind::Matter, shownMatter());
    for (int i = 0; i < lsvMatterList->topLevelItemCount(); ++i)
        notices->follow(ChangeKind::Matter, lsvMatterList->topLevelItem(i)->text(0));
}

// Called by the change watcher. It refreshes only balances and ledger lines on the open tab and
// leaves the edit boxes as they are, so another user's posting does not wipe out typing here.
void frmClientDetails::Read_Figures_Again()
{
    const int tab = SSTab1->currentIndex();
    if (tab == MattersTab && !txtCliRef1->text().isEmpty()) {
        const QTreeWidgetItem *current = lsvMatterList->currentItem();
        // The number is copied out because Fill_Matter_List clears the list and deletes the items,
        // after which current must not be used.
        const QString kept = current ? current->text(0) : QString();
        // Uses the order the list was last filled in, with no search text, so the refresh neither
        // sorts it afresh nor takes the focus.
        Fill_Matter_List(MatterListColumn, MatterListAscending, QString());
        for (int i = 0; !kept.isEmpty() && i < lsvMatterList->topLevelItemCount(); ++i)
            if (lsvMatterList->topLevelItem(i)->text(0) == kept)
                lsvMatterList->setCurrentItem(lsvMatterList->topLevelItem(i));
    } else if ((tab == TransactionsTab || tab == BillsTab || tab == TimeTab) && !shownMatter().isEmpty()) {
        matterViews->readAgain(tab);
    }
}

// The first loop takes the frames this window holds pointers to, and the second finds those built
// by the helpers by name. A name that is not found is passed over.
void frmClientDetails::Disable_All_Frames()
{
    for (QWidget *f : {static_cast<QWidget *>(Frame1), static_cast<QWidget *>(fraCliButtons),
                       static_cast<QWidget *>(Frame2), static_cast<QWidget *>(fraMatButtons),
                       static_cast<QWidget *>(Frame3), static_cast<QWidget *>(Frame4),
                       static_cast<QWidget *>(fraCodeButtons)})
        f->setEnabled(false);
    for (const char *frame : {"Frame5", "Frame6", "Frame7", "Frame8", "Frame9"})
        if (auto *f = SSTab1->findChild<QWidget *>(QLatin1String(frame)))
            f->setEnabled(false);
}

// Hides the buttons that write when the user may only view. It runs once, in Form_Load, and the
// handlers test mayUpdate as well, so hiding is not the only guard.
void frmClientDetails::Apply_Client_Rights()
{
    if (!common::UserRights.CliUpdateRec)
        for (QWidget *w :
             {cmdSave, cmdDelete, cmdNewClient, cmdSaveMatter, cmdDeleteMatter, cmdNewMatter, cmdSaveCodes})
            w->hide();
    // The Request cheque button follows RequestCheque in the ledger views' component.
}

// The one test for writing, made at the start of each save, delete and add handler. The period is
// asked for each time and not remembered, so a change while the window is open counts from the
// next click.
bool frmClientDetails::mayUpdate() const
{
    return common::UserRights.CliUpdateRec && !ReadOnly && common::Get_Current_Period() <= 12;
}

// Used from Form_Load when the period is above 12. The flag blocks the handlers through mayUpdate
// and the hidden buttons show it to the user. Nothing here sets ReadOnly back, so it lasts as long
// as the window.
void frmClientDetails::Set_Client_Read_Only()
{
    ReadOnly = true;
    for (QWidget *w : {cmdSave, cmdDelete, cmdNewClient, cmdSaveMatter, cmdDeleteMatter, cmdNewMatter,
                       cmdSaveCodes, cmdAbanCodes})
        w->hide();
    // The components hide their own edit, refresh, request and view-invoice buttons.
    matterViews->setReadOnly(true);
    undertakings->setReadOnly(true);
}

// Enables or disables all tabs but keep. A keep of -1 matches no tab, so all of them are set,
// which is how cmdAbanMatter_Click opens them all again.
void frmClientDetails::setOtherTabsEnabled(int keep, bool enabled)
{
    for (int t = 0; t <= LastTab; ++t)
        if (t != keep)
            SSTab1->setTabEnabled(t, enabled);
}

// Only the joined part is trimmed. A client with no first name, for instance, gives its reference,
// three spaces and the last name.
void frmClientDetails::setCaptionFromBoxes()
{
    setWindowTitle(QStringLiteral("Client Details: ") +
                   (txtCliRef->text() + QStringLiteral("  ") + txtFirstName->text() + QStringLiteral(" ") +
                    txtLastName->text())
                       .trimmed());
}

// Puts the Client tab into one of its two states by AddingClient, which callers set first. When
// adding, the boxes are emptied and the other tabs closed until the client has a reference.
// Otherwise the controls come back and the client in common::CurrentClientRef is shown.
void frmClientDetails::Set_Client_Mode()
{
    if (AddingClient) {
        Clear_Client_Fields();
        // Clearing this box runs txtCliRef_Change, which returns early only because AddingClient
        // is already true. With the flag still false, the empty reference would disable the boxes
        // the user is about to fill.
        txtCliRef->clear();
        txtCliOldRef->clear();
        // Filled after the clearing above, which empties this box too.
        txtTakeOn->setText(platform::os::today().toString(kDetailsDateFormat));
        txtCliRef->setEnabled(false);
        cmdNewClient->setEnabled(false);
        cmdDelete->setEnabled(false);
        for (QWidget *w : {cmdClientList, cmdClientListOld, cmdClientListName, cmdEmail})
            w->hide();
        setWindowTitle(QStringLiteral("Add New Client"));
        setOtherTabsEnabled(ClientTab, false);
        // Taken after the date is filled in, so that today's date does not itself count as a
        // change.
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
    // Setting a different text loads the client there and then through txtCliRef_Change, and
    // Check_Client_Matters sets the Delete button on the way. Setting the same text sends no
    // signal, so the other branch works out the Delete button itself.
    if (txtCliRef->text() != common::CurrentClientRef)
        txtCliRef->setText(common::CurrentClientRef);
    else if (!LoadedClient.isEmpty())
        cmdDelete->setEnabled(
            DataConnection
                .query(QStringLiteral(
                           "SELECT 1 FROM Matter_Details WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
                       {LoadedClient})
                .eof());
    // LoadedClient is read after the load above. It is empty when no client was found or its
    // record could not be read, and the other tabs then stay closed.
    setOtherTabsEnabled(ClientTab, !LoadedClient.isEmpty());
}

void frmClientDetails::Enable_Client_Fields(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(cboTitle), static_cast<QWidget *>(txtFirstName),
                       static_cast<QWidget *>(txtAddress[0]), static_cast<QWidget *>(txtAddress[1]),
                       static_cast<QWidget *>(txtAddress[2]), static_cast<QWidget *>(txtAddress[3]),
                       static_cast<QWidget *>(txtPartner), static_cast<QWidget *>(cmdPartnerList),
                       static_cast<QWidget *>(txtHomePhone), static_cast<QWidget *>(txtWorkPhone),
                       static_cast<QWidget *>(txtFax), static_cast<QWidget *>(txtMobilephone),
                       static_cast<QWidget *>(txtEmail), static_cast<QWidget *>(cmdEmail),
                       static_cast<QWidget *>(chkWillMade), static_cast<QWidget *>(txtTakeOn),
                       static_cast<QWidget *>(cmdTakeOn), static_cast<QWidget *>(txtMemo)})
        w->setEnabled(enabled);
}

// The full number of the matter on screen, such as SMI001 and 002 giving SMI001002. It is empty
// unless the matter part has exactly three characters, so callers take an empty result as no
// matter. The client part comes from txtCliRef1, the client the Matters tab is working on.
QString frmClientDetails::shownMatter() const
{
    return txtMatterRef->text().size() == 3 ? txtCliRef1->text() + txtMatterRef->text() : QString();
}

// ---------------------------------------------------------------------------------------------------------
// Client tab

void frmClientDetails::txtCliRef_Change()
{
    ReloadClient = true;
    checkClientReference(false);
}

bool frmClientDetails::txtCliRef_Validate()
{
    return checkClientReference(true);
}

// Checks the reference and, while ReloadClient is set, loads the client as well. After a good load
// the flag is down, so merely leaving the box confirms that the client still exists and does not
// read over unsaved edits. False means the reference is refused.
bool frmClientDetails::checkClientReference(bool)
{
    // A new client has no reference until it is saved, so there is nothing to look up.
    if (AddingClient)
        return true;
    // Done before the length is tested, so the old details go as soon as the reference is altered.
    // Cutting SMI001 to SMI00 leaves no details of SMI001 under a reference that is not its own.
    if (ReloadClient) {
        Clear_Client_Fields();
        txtCliOldRef->clear();
    }
    const QString ref = txtCliRef->text();
    if (ref.isEmpty()) {
        Enable_Client_Fields(false);
        return true;
    }
    // An unfinished reference is refused without a message or a beep, since this runs at each key
    // while the user types.
    if (ref.size() != 6)
        return false;
    labInfo->clear();
    try {
        const bool exists = !DataConnection
                                 .query(QStringLiteral("SELECT Reference FROM Client_Details WHERE Reference "
                                                       "COLLATE NOCASE = ? COLLATE NOCASE"),
                                        {ref})
                                 .eof();
        if (!exists) {
            platform::ui::Beep();
            labInfo->setText(QStringLiteral("Invalid reference code"));
            txtCliOldRef->clear();
            return false;
        }
        if (ReloadClient) {
            common::CurrentClientRef = ref;
            Load_Client_Fields(ref);
            // Emptied first so that the setText below is a real change. If the old and the new
            // client both begin with matter 001, setting 001 over 001 would send no signal and the
            // old client's matter would stay on screen.
            txtMatterRef->clear();
            const QString firstMatter = Check_Client_Matters(ref);
            // Must come before txtMatterRef is set, because that loads the matter at once and
            // builds its number from txtCliRef1.
            txtCliRef1->setText(ref);
            if (!firstMatter.isEmpty())
                txtMatterRef->setText(firstMatter);
            else
                Clear_Matter_Fields();
            // Lowered only once everything has loaded. If a read throws, the flag stays up and the
            // next check reads the client again.
            ReloadClient = false;
            Enable_Client_Fields(true);
            cmdSave->setEnabled(true);
        }
    } catch (const platform::db::DbError &e) {
        // Only a lost connection is dealt with here, by emptying the window. Other database errors
        // go on to the caller.
        if (e.category() != platform::db::ErrorCategory::ConnectionLost)
            throw;
        clientUnread(ref, e.description());
        return false;
    }
    setCaptionFromBoxes();
    return true;
}

// Leaves the window in a state from which nothing can be saved over the client that could not be
// read. The caption is set after Clear_Client_Fields, which puts the plain one back.
void frmClientDetails::clientUnread(const QString &ref, const QString &why)
{
    // A record half read looks like an empty one that Save would write: nothing of it is left to edit,
    // and leaving the box reads it again.
    ReloadClient = true;
    LoadedClient.clear();
    Clear_Client_Fields();
    Clear_Matter_Fields();
    Enable_Client_Fields(false);
    cmdSave->setEnabled(false);
    cmdDelete->setEnabled(false);
    setOtherTabsEnabled(ClientTab, false);
    setWindowTitle(QStringLiteral("Client Details: ") + ref + QStringLiteral(" (not read)"));
    platform::ui::Beep();
    labInfo->setText(QStringLiteral("Client ") + ref + QStringLiteral(" could not be read: ") + why +
                     QStringLiteral(" Leave the reference box to read it again."));
}

// Returns the last three characters of the lowest matter number, or an empty text if the client
// has no matters; SMI001002 gives 002. It also sets the Delete button, as a client with matters
// may not be deleted.
QString frmClientDetails::Check_Client_Matters(const QString &reference)
{
    auto numbers = DataConnection.query(
        QStringLiteral(
            R"(SELECT Number FROM Matter_Details WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE ORDER BY Number COLLATE NOCASE)"),
        {reference});
    cmdDelete->setEnabled(numbers.eof() && !AddingClient);
    return numbers.eof() ? QString() : numbers.text(QStringLiteral("Number")).mid(6, 3);
}

// Fills the boxes from the stored row. If there is none it returns with LoadedClient untouched,
// and as the caller has cleared it before, the client counts as not loaded.
void frmClientDetails::Load_Client_Fields(const QString &reference)
{
    auto rs = DataConnection.query(
        QStringLiteral("SELECT * FROM Client_Details WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
        {reference});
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
    // Kept for cmdSave_Click, which compares it with the stored stamp to see whether someone else
    // has saved meanwhile. A row with no stamp is held as an invalid QDateTime.
    ClientTimeStamp =
        rs.isNull(QStringLiteral("TimeStamp")) ? QDateTime() : rs.dateTime(QStringLiteral("TimeStamp"));
    // Must follow the last box filled above. A box filled after this would count as a change by
    // the user and bring up the question on closing.
    Keep_Client_Values();
    LoadedClient = reference;
    setOtherTabsEnabled(ClientTab, true);
    labPartner->setText(common::Get_Code_Description(txtPartner->text(), QStringLiteral("FeeEarners")));
    Follow_Shown();
}

// Empties the record's boxes, marks no client as loaded and closes the other tabs. The reference
// and old reference boxes are left to the caller, because this also runs while a reference is
// being typed.
void frmClientDetails::Clear_Client_Fields()
{
    cboTitle->setCurrentIndex(-1);
    cboTitle->setCurrentText(QString());
    for (QLineEdit *box :
         {txtFirstName, txtLastName, txtAddress[0], txtAddress[1], txtAddress[2], txtAddress[3], txtPostCode,
          txtTaxNumber, txtHomePhone, txtWorkPhone, txtMobilephone, txtEmail, txtFax, txtTakeOn, txtPartner})
        box->clear();
    txtMemo->clear();
    labPartner->clear();
    chkWillMade->setChecked(false);
    ClientTimeStamp = QDateTime();
    LoadedClient.clear();
    setWindowTitle(QStringLiteral("Client Details"));
    Keep_Client_Values();
    setOtherTabsEnabled(ClientTab, false);
}

// The texts that are compared to find unsaved changes. A box added to the Client tab must be added
// here too, or changes to it will close without a question. The three code boxes loaded with the
// client are absent, as they are saved from the Codes tab with its own button.
QStringList frmClientDetails::clientTexts() const
{
    return {cboTitle->currentText(), txtFirstName->text(),  txtLastName->text(),   txtAddress[0]->text(),
            txtAddress[1]->text(),   txtAddress[2]->text(), txtAddress[3]->text(), txtHomePhone->text(),
            txtPostCode->text(),     txtTaxNumber->text(),  txtWorkPhone->text(),  txtMobilephone->text(),
            txtFax->text(),          txtEmail->text(),      txtTakeOn->text(),     txtPartner->text(),
            txtMemo->toPlainText(),  txtCliOldRef->text()};
}

void frmClientDetails::Keep_Client_Values()
{
    keptClient = clientTexts();
    keptWill = detailsTicked(chkWillMade);
}

// True if the boxes differ from what Keep_Client_Values last took. The comparison is by text, so a
// change typed and then typed back is no change. A part-ticked Will box is not counted as one
// either.
bool frmClientDetails::Client_Changed() const
{
    if (clientTexts() != keptClient)
        return true;
    const Qt::CheckState state = chkWillMade->checkState();
    return (!keptWill && state == Qt::Checked) || (keptWill && state == Qt::Unchecked);
}

// An empty old reference is allowed. One in use is refused for a new client whoever holds it. For
// a stored client it passes if the first holder in reference order is the client itself, as
// happens when nothing was altered.
bool frmClientDetails::OldRef_Okay()
{
    const QString old = txtCliOldRef->text();
    if (old.isEmpty())
        return true;
    auto rs = DataConnection.query(QStringLiteral("SELECT OldRef, Reference FROM Client_Details WHERE OldRef "
                                                  "= ? ORDER BY Reference COLLATE NOCASE"),
                                   {old});
    if (rs.eof())
        return true;
    if (!AddingClient &&
        rs.text(QStringLiteral("Reference")).compare(txtCliRef->text(), Qt::CaseInsensitive) == 0)
        return true;
    labInfo->setText(QStringLiteral("Old reference already in use"));
    return false;
}

// Trims the box as well as checking it, so a name of spaces alone is refused and the saved name
// has none at its ends.
bool frmClientDetails::LastName_Okay()
{
    txtLastName->setText(txtLastName->text().trimmed());
    if (!txtLastName->text().isEmpty())
        return true;
    labInfo->setText(QStringLiteral("You must enter a Last/Company name"));
    return false;
}

// Shared check for the code boxes. The label shows whatever the look-up gives, and an empty
// description means the code is unknown. A blank code is let through, since the look-up answers it
// with a message and not with an empty text.
bool frmClientDetails::codeBoxCheck(QLineEdit *box, const QAbstractButton *list, QLabel *label,
                                    const QString &table)
{
    const QString description = common::Get_Code_Description(box->text(), table);
    label->setText(description);
    if (description.isEmpty())
        widgets::Refuse_Unknown_Code(box, list);
    return !description.isEmpty();
}

void frmClientDetails::cmdSave_Click()
{
    if (!mayUpdate())
        return;
    labInfo->clear();
    // Both checks run before either result is tested, so the last name is trimmed even when the
    // old reference is refused. If both fail, the message about the name is the one that stays.
    const bool oldRefOk = OldRef_Okay();
    const bool lastNameOk = LastName_Okay();
    if (!oldRefOk || !lastNameOk)
        return;
    platform::ui::Hourglass busy;
    // Compares the stamp read at loading with the one stored now. A difference means the row was
    // saved elsewhere since, and the user chooses whether to overwrite it. A new client has no
    // stored row to compare.
    if (!AddingClient &&
        stampsDiffer(ClientTimeStamp, storedClientStamp(DataConnection, txtCliRef->text()))) {
        platform::ui::NormalPointer normal;
        if (MsgBox(kDetailsOverwrite, MsgButtons::vbYesNo, MsgIcon::vbExclamation, kDetailsWarning) !=
            MsgResult::vbYes)
            return;
    }
    Save_Client_Record();
}

// Copies the boxes into a ClientFields, then adds or updates by AddingClient. The checks belong to
// cmdSave_Click, which must have run them first. The window leaves its present state only if the
// write was committed.
void frmClientDetails::Save_Client_Record()
{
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
        // AddingClient stays true here, because another name can give other letters with numbers
        // still free. The user may correct the name and save again.
        if (s.countersFull) {
            platform::ui::NormalPointer normal;
            MsgBox(
                QStringLiteral(
                    "This client would exceed the maximum reference number (999) for the letters ") +
                    clientLetterPart(f.lastName, f.firstName) +
                    QStringLiteral(". This client will not be saved.\r\nChange the client's name or contact "
                                   "your Tolvane dealer."),
                MsgButtons::vbOKOnly, MsgIcon::vbCritical, QStringLiteral("Warning !!!!!!"));
            return;
        }
        // Anything else unsaved stays on screen, still a new client, so closing asks about it.
        if (s.outcome != UnitOutcome::Committed)
            return;
        // The flag must be down before Set_Client_Mode. That puts the new reference in the empty
        // box, which reads the stored row back together with its stamp, so the next save compares
        // against the right one.
        AddingClient = false;
        common::CurrentClientRef = s.reference;
        Set_Client_Mode();
        txtCliRef->setFocus();
        return;
    }

    const QString ref = txtCliRef->text();
    const ClientUpdate u = updateClient(DataConnection, ref, f, platform::os::now());
    if (u.rowMissing) {
        platform::ui::NormalPointer normal;
        MsgBox(QStringLiteral("This client has been deleted by another user. Nothing has been saved."),
               MsgButtons::vbOKOnly, MsgIcon::vbExclamation, kDetailsWarning);
        return;
    }
    if (u.outcome != UnitOutcome::Committed)
        return;
    // Takes over the stamp just written. With the old one, the user's next save would look like a
    // clash with another user.
    ClientTimeStamp = u.stamp;
    common::CurrentClientRef = ref;
    Keep_Client_Values();
    setCaptionFromBoxes();
    txtCliRef->setFocus();
}

// Looks for matters twice: here, to avoid a needless question, and again through the result of
// deleteClient, as a matter may be added while the question is on screen.
void frmClientDetails::cmdDelete_Click()
{
    if (!mayUpdate())
        return;
    const QString ref = txtCliRef->text();
    const QString hasMatters = QStringLiteral("Client cannot be deleted as it has matters attached");
    if (!DataConnection
             .query(QStringLiteral("SELECT Reference FROM Matter_Details WHERE Reference COLLATE NOCASE = ? "
                                   "COLLATE NOCASE"),
                    {ref})
             .eof()) {
        MsgBox(hasMatters, MsgButtons::vbOKOnly, MsgIcon::None, kDetailsWarning);
        txtCliRef->setFocus();
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure you want to delete this client"), MsgButtons::vbYesNo,
               MsgIcon::vbExclamation, kDetailsWarning) != MsgResult::vbYes) {
        txtCliRef->setFocus();
        return;
    }
    const ClientDeletion result = deleteClient(DataConnection, ref);
    if (result == ClientDeletion::HasMatters) {
        // A client that someone else has already deleted is treated like one deleted here: either
        // way the row is gone and the window is emptied.
        MsgBox(hasMatters, MsgButtons::vbOKOnly, MsgIcon::None, kDetailsWarning);
    } else if (result == ClientDeletion::Deleted || result == ClientDeletion::Missing) {
        Clear_Client_Fields();
        txtCliRef->clear();
        txtCliOldRef->clear();
        // Clear_Client_Fields does not empty the old reference, which is one of the compared
        // texts. The values are therefore taken again now that it is empty.
        Keep_Client_Values();
    }
    txtCliRef->setFocus();
}

// The flag is set first because Set_Client_Mode acts on it. The boxes are enabled before that
// call, since they are disabled while the reference is empty and the call only fills and clears
// them.
void frmClientDetails::cmdNewClient_Click()
{
    if (!mayUpdate())
        return;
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

void frmClientDetails::openClientList(QLineEdit *box, int order)
{
    frmClientList::open(box, txtCliRef, order);
}

// ---------------------------------------------------------------------------------------------------------
// Matters tab

void frmClientDetails::showFirstMatter()
{
    auto rs = DataConnection.query(
        QStringLiteral(
            R"(SELECT Number FROM Matter_Details WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE ORDER BY Number COLLATE NOCASE)"),
        {txtCliRef1->text()});
    if (rs.eof())
        Clear_Matter_Fields();
    else
        txtMatterRef->setText(rs.text(QStringLiteral("Number")).mid(6, 3));
}

void frmClientDetails::txtMatterRef_Change()
{
    // Clear_Matter_Fields empties this box as one of its steps. Without this test each clearing
    // would start another look-up and mark the matter for reading again.
    if (fillingMatter)
        return;
    ReloadMatter = true;
    lookUpMatter(false);
}

bool frmClientDetails::txtMatterRef_Validate()
{
    return lookUpMatter(true);
}

// Checks that the matter exists and, while ReloadMatter is set, loads it. As with the client,
// simply leaving the box does not read the matter again, so edits are kept. An unfinished number
// is refused silently, while an unknown one of three characters clears the boxes and beeps.
bool frmClientDetails::lookUpMatter(bool)
{
    if (AddingMatter)
        return true;
    if (txtMatterRef->text().size() != 3)
        return false;
    const QString number = txtCliRef1->text() + txtMatterRef->text();
    const bool exists =
        !DataConnection
             .query(
                 QStringLiteral(
                     R"(SELECT Number FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE)"),
                 {number})
             .eof();
    if (!exists) {
        Clear_Matter_Fields();
        platform::ui::Beep();
        return false;
    }
    if (ReloadMatter) {
        cmdDeleteMatter->setEnabled(Allow_Matter_Delete(DataConnection, number));
        Load_Matter_Fields(number);
        ReloadMatter = false;
    }
    return true;
}

// Fills the matter boxes from the stored row. It also decides whether the status may be changed,
// keeps the stamp and values for later comparison, and colours the two warning dates.
void frmClientDetails::Load_Matter_Fields(const QString &number)
{
    auto rs = DataConnection.query(
        QStringLiteral(R"(SELECT * FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE)"),
        {number});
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
    // A missing amount shows as an empty box and a stored zero as 0.00, so the two can be told
    // apart.
    for (const auto &[box, column] : amounts) {
        const QString c = QLatin1String(column);
        box->setText(rs.isNull(c) ? QString()
                                  : platform::runtime::Format(rs.currency(c), QStringLiteral("0.00")));
    }
    // Enabled first and then disabled for the cases below, so a matter shown after a locked one
    // does not stay locked.
    cboStatus->setEnabled(true);
    const QString status = rs.text(QStringLiteral("Status")).toUpper();
    // The positions are 0 for open, 1 for C and 2 for A. Other values show as open.
    // Save_Matter_Record turns positions back into letters, so the two must change together.
    cboStatus->setCurrentIndex(status == QStringLiteral("C") ? 1 : status == QStringLiteral("A") ? 2 : 0);
    const bool balances = !rs.currency(QStringLiteral("Office_Bal")).isZero() ||
                          !rs.currency(QStringLiteral("Client_Bal")).isZero() ||
                          !rs.currency(QStringLiteral("Time_Bal")).isZero();
    // An open matter with a balance on any of its three ledgers cannot have its status changed
    // here, even if the balances cancel out: 50 and -50 are both non-zero. System matters are
    // locked whatever their balances.
    if ((status == QStringLiteral("O") && balances) || isSystemMatter(number))
        cboStatus->setEnabled(false);
    chkUndertaking->setChecked(rs.yesNo(QStringLiteral("Undertaking")));
    MatterTimeStamp =
        rs.isNull(QStringLiteral("TimeStamp")) ? QDateTime() : rs.dateTime(QStringLiteral("TimeStamp"));
    Keep_Matter_Values();
    labFeeEarner->setText(common::Get_Code_Description(txtFeeEarner->text(), QStringLiteral("FeeEarners")));
    Colour_Date_Box(txtDiary);
    Colour_Date_Box(txtLimitation);
    Follow_Shown();
}

// Empties the matter side and takes the empty state as unchanged, so closing afterwards asks
// nothing. The flag around the first clear keeps txtMatterRef_Change from starting a look-up.
void frmClientDetails::Clear_Matter_Fields()
{
    fillingMatter = true;
    txtMatterRef->clear();
    fillingMatter = false;
    for (QLineEdit *box :
         {txtOldMatRef, txtFeeEarner, txtDetailsCode, txtMatterDes, txtMatterStart, txtLimitation, txtDiary})
        box->clear();
    for (QLineEdit *box : {txtMatterBudget, txtMatterValue, txtMatterLoanValue, txtMatterSettleValue})
        box->setText(QStringLiteral("0.00"));
    txtMatterMemo->clear();
    // Forgets the description given by the last type chosen, so that a new matter starts without
    // it.
    TypeDescription.clear();
    labFeeEarner->clear();
    Colour_Date_Box(txtDiary);
    Colour_Date_Box(txtLimitation);
    chkUndertaking->setChecked(false);
    cboStatus->setCurrentIndex(0);
    MatterTimeStamp = QDateTime();
    Keep_Matter_Values();
}

// The matter texts that are compared for unsaved changes. A new matter box belongs here as well as
// in loading, clearing and saving. The tick and the status are compared apart from these.
QStringList frmClientDetails::matterTexts() const
{
    return {txtOldMatRef->text(),       txtFeeEarner->text(),         txtDetailsCode->text(),
            txtMatterDes->text(),       txtMatterStart->text(),       txtLimitation->text(),
            txtDiary->text(),           txtMatterBudget->text(),      txtMatterValue->text(),
            txtMatterLoanValue->text(), txtMatterSettleValue->text(), txtMatterMemo->toPlainText()};
}

// Call it whenever the boxes come to match the stored record. Matter_Changed measures from this
// point.
void frmClientDetails::Keep_Matter_Values()
{
    keptMatter = matterTexts();
    keptUndertaking = detailsTicked(chkUndertaking);
    keptStatus = cboStatus->currentIndex();
}

bool frmClientDetails::Matter_Changed() const
{
    if (matterTexts() != keptMatter || cboStatus->currentIndex() != keptStatus)
        return true;
    const Qt::CheckState state = chkUndertaking->checkState();
    return (!keptUndertaking && state == Qt::Checked) || (keptUndertaking && state == Qt::Unchecked);
}

// A date already past shows red, today and the next 30 days green, and later ones no colour. On 10
// March, 9 March is -1 day and red, 9 April is 30 days and green, and 10 April is 31 days and
// plain. The style is reset first, so an emptied or corrected box loses its old colour.
void frmClientDetails::Colour_Date_Box(QLineEdit *box)
{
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

// Tidies an amount and never refuses it: an empty box becomes 0.00 and 12.5 becomes 12.50. Text
// that is not a number is left as typed.
bool frmClientDetails::amountBoxCheck(QLineEdit *box)
{
    if (box->text().isEmpty())
        box->setText(QStringLiteral("0"));
    if (platform::runtime::IsNumeric(box->text()))
        box->setText(platform::runtime::Format(platform::runtime::CCur(box->text()), QStringLiteral("0.00")));
    return true;
}

// Refuses an unknown type. For a new matter it also offers the type's description, which is
// replaced when the type changes unless the user has typed another. A stored matter keeps its
// description whatever type is chosen.
bool frmClientDetails::txtDetailsCode_Validate()
{
    const QString description =
        common::Get_Code_Description(txtDetailsCode->text(), QStringLiteral("MatterTypes"));
    if (description.isEmpty()) {
        widgets::Refuse_Unknown_Code(txtDetailsCode, cmdDetailsList);
        return false;
    }
    // A description the user typed is kept; one the type gave follows the type. A blank type gives none:
    // its "No code specified" is a message, which typing would add to.
    if (AddingMatter && (txtMatterDes->text().isEmpty() || txtMatterDes->text() == TypeDescription)) {
        const bool blank = txtDetailsCode->text().trimmed().isEmpty();
        txtMatterDes->setText(blank ? QString() : description);
        TypeDescription = blank ? QString() : description;
    }
    return true;
}

// Asks before a matter with an unpaid bill is closed or archived; answering No refuses the choice.
// The tests run from left to right, so the database is asked about bills only when the box is
// enabled and the status is not open.
bool frmClientDetails::cboStatus_Validate()
{
    const int index = cboStatus->currentIndex();
    if (!cboStatus->isEnabled() || index <= 0 || !Has_Outstanding_Bill(DataConnection, shownMatter()))
        return true;
    return MsgBox(
               QStringLiteral("There is an outstanding bill on this ledger.\r\nAre you sure you want to ") +
                   (index == 1 ? QStringLiteral("Close") : QStringLiteral("Archive")) +
                   QStringLiteral(" it?"),
               MsgButtons::vbYesNo, MsgIcon::vbInformation, QStringLiteral("Warning")) == MsgResult::vbYes;
}

// Puts the Matters tab into the state for adding, for a shown matter or for none. The frame is
// hidden during the changes and shown at the end, so an early return added here would leave it
// hidden.
void frmClientDetails::Set_Matter_Mode()
{
    Frame2->hide();
    if (AddingMatter) {
        cmdMatterList->hide();
        cmdMatterListOld->hide();
        Clear_Matter_Fields();
        // After Clear_Matter_Fields, which empties this date with the rest.
        txtMatterStart->setText(platform::os::today().toString(kDetailsDateFormat));
        txtMatterRef->setReadOnly(true);
        cmdNewMatter->setEnabled(false);
        cmdDeleteMatter->setEnabled(false);
        cmdSaveMatter->setEnabled(true);
        lsvMatterList->setEnabled(false);
        // Keeps the user on this tab until the new matter is saved or abandoned, so the client it
        // belongs to cannot be changed underneath it.
        setOtherTabsEnabled(MattersTab, false);
        cboStatus->setEnabled(false);
        Frame2->setEnabled(true);
    } else {
        if (!txtMatterRef->text().isEmpty()) {
            cmdMatterList->show();
            cmdMatterListOld->show();
            txtMatterRef->setReadOnly(false);
            // Asked each time and not remembered, as postings since the last look may have changed
            // whether the matter can be deleted.
            cmdDeleteMatter->setEnabled(Allow_Matter_Delete(DataConnection, shownMatter()));
            cmdSaveMatter->setEnabled(true);
            lsvMatterList->setEnabled(true);
            Frame2->setEnabled(true);
        } else {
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

// The flag comes before the call that acts on it, and the focus last, as the frame is hidden and
// shown again in between.
void frmClientDetails::cmdNewMatter_Click()
{
    if (!mayUpdate())
        return;
    AddingMatter = true;
    Set_Matter_Mode();
    txtOldMatRef->setFocus();
}

// Makes the checks that must pass before anything is written: the required codes, then for a
// stored matter the clash with another user and the change of status. The status is tested against
// the stored record at this moment, as the balances on screen may be out of date.
void frmClientDetails::cmdSaveMatter_Click()
{
    if (!mayUpdate())
        return;
    if (txtFeeEarner->text().isEmpty() || txtDetailsCode->text().isEmpty()) {
        MsgBox(QStringLiteral("You must enter a ") + common::FeeEarnerTerm + QStringLiteral(" code and a ") +
                   common::MatterTerm + QStringLiteral(" Type code"),
               MsgButtons::vbOKOnly, MsgIcon::vbInformation, QStringLiteral("Warning"));
        return;
    }
    platform::ui::Hourglass busy;
    if (!AddingMatter) {
        const QString number = shownMatter();
        if (stampsDiffer(MatterTimeStamp, storedMatterStamp(DataConnection, number))) {
            platform::ui::NormalPointer normal;
            if (MsgBox(kDetailsOverwrite, MsgButtons::vbYesNo, MsgIcon::vbExclamation, kDetailsWarning) !=
                MsgResult::vbYes)
                return;
        }
        const StatusCheck check =
            Check_Matter_Status_Change(DataConnection, cboStatus->currentIndex(), number);
        if (check.rowMissing) {
            platform::ui::NormalPointer normal;
            MsgBox(QStringLiteral("Error saving matter!!!"), MsgButtons::vbOKOnly, MsgIcon::vbCritical,
                   QStringLiteral("Error"));
            return;
        }
        // Any reason stops the save as a whole, not only the change of status.
        if (!check.reasons.isEmpty()) {
            platform::ui::NormalPointer normal;
            MsgBox(QStringLiteral("Cannot change the matter status from OPEN because :-\n\r\n\r") +
                       check.reasons,
                   MsgButtons::vbOKOnly, MsgIcon::vbInformation, QStringLiteral("Cannot save matter."));
            return;
        }
    }
    Save_Matter_Record();
}

// Copies the boxes into a MatterFields, then adds or updates by AddingMatter. It makes no checks
// of its own, so it must be reached through cmdSaveMatter_Click.
void frmClientDetails::Save_Matter_Record()
{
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
    // The reverse of the mapping in Load_Matter_Fields. With nothing selected the position is -1
    // and the status is left empty.
    f.status = index == 1   ? QStringLiteral("C")
               : index == 2 ? QStringLiteral("A")
               : index == 0 ? QStringLiteral("O")
                            : QString();

    if (AddingMatter) {
        // Filed under the client shown here, whatever the launcher has moved on to since.
        const MatterSave s = addMatter(DataConnection, txtCliRef1->text(), f, platform::os::now());
        if (s.countersFull) {
            platform::ui::NormalPointer normal;
            MsgBox(QStringLiteral(
                       "This matter would exceed the maximum matter number (999) for a client. This matter "
                       "will not be saved.\r\nYou will need to set up a new client record.  If you have "
                       "any queries contact your Tolvane dealer."),
                   MsgButtons::vbOKOnly, MsgIcon::vbCritical, QStringLiteral("Warning !!!!!!"));
            // Unlike a full set of client numbers, this cannot be cured by editing the boxes,
            // because the limit belongs to the client. Adding is therefore ended and the boxes
            // emptied.
            AddingMatter = false;
            Clear_Matter_Fields();
            Set_Matter_Mode();
            Load_Matter_List();
            return;
        }
        if (s.outcome != UnitOutcome::Committed)
            return;
        // Lowered before the reference is set: lookUpMatter returns at once while AddingMatter is
        // true, and the stored matter with its stamp would not be read.
        AddingMatter = false;
        txtMatterRef->setText(s.counter);
        Set_Matter_Mode();
        Load_Matter_List();
        return;
    }

    const QString number = shownMatter();
    const MatterSave s = updateMatter(DataConnection, number, f, platform::os::now());
    if (s.rowMissing) {
        platform::ui::NormalPointer normal;
        MsgBox(QStringLiteral("Error saving matter!!!"), MsgButtons::vbOKOnly, MsgIcon::vbCritical,
               QStringLiteral("Error"));
        return;
    }
    if (s.outcome != UnitOutcome::Committed)
        return;
    // Takes over the stamp just written, so that the next save from this window is not mistaken
    // for a clash.
    MatterTimeStamp = s.stamp;
    Keep_Matter_Values();
    Set_Matter_Mode();
    Load_Matter_List();
}

// Drops the unsaved matter work, after a question if there is any, and returns to the Client tab.
// Above period 12 nothing can be saved, so the question is passed over.
void frmClientDetails::cmdAbanMatter_Click()
{
    if (common::Get_Current_Period() <= 12) {
        const auto ask = [](const QString &text) {
            return MsgBox(text, MsgButtons::vbYesNo, MsgIcon::vbExclamation, kDetailsWarning) ==
                   MsgResult::vbYes;
        };
        if (AddingMatter) {
            if (!ask(QStringLiteral("This new ") + common::MatterTerm +
                     QStringLiteral(" has not been saved. Are you sure you want to abandon?")))
                return;
            AddingMatter = false;
            // This leaves the matter reference empty, so the next visit to the tab shows the
            // client's first matter.
            Clear_Matter_Fields();
        } else if (Matter_Changed()) {
            if (!ask(QStringLiteral("You have made changes to this ") + common::MatterTerm.toLower() +
                     QStringLiteral(" without saving.  Are you sure you want to exit?")))
                return;
            // The reference has not changed, so no signal would read the matter again. Raising the
            // flag and calling the look-up by hand puts the stored values back in the boxes.
            ReloadMatter = true;
            lookUpMatter(false);
        }
    }
    AddingMatter = false;
    txtMatterRef->setReadOnly(false);
    setOtherTabsEnabled(-1, true);
    // If another tab was showing, this runs SSTab1_Click, which sets the frames and the focus.
    SSTab1->setCurrentIndex(ClientTab);
    Frame1->setEnabled(true);
    Frame2->setEnabled(false);
}

void frmClientDetails::cmdDeleteMatter_Click()
{
    if (!mayUpdate())
        return;
    const QString number = shownMatter();
    if (number.isEmpty())
        return;
    Delete_Matter(number);
}

// Deletes a matter if its ledger lines allow it. They are tested before the question, and
// deleteMatter reports them again if it did not delete. An empty refusal text means there is
// nothing against deleting.
void frmClientDetails::Delete_Matter(const QString &number)
{
    const QString title = QStringLiteral("Delete ") + common::MatterTerm;
    QString refusal = matterDeleteRefusal(matterLines(DataConnection, number));
    if (refusal.isEmpty()) {
        if (MsgBox(QStringLiteral("You will not be able to re-use this reference : ") + number +
                       QStringLiteral("\r\n\r\nAre you sure you want to delete this ") +
                       common::MatterTerm.toLower() + QStringLiteral("?"),
                   MsgButtons::vbYesNo, MsgIcon::vbExclamation, title) != MsgResult::vbYes)
            return;
        const MatterDeletion d = deleteMatter(DataConnection, number);
        if (d.deleted) {
            // The first remaining matter must be chosen before Set_Matter_Mode, which disables the
            // frame and the buttons if the reference is empty.
            showFirstMatter();
            Load_Matter_List();
            Set_Matter_Mode();
            if (txtMatterRef->isVisible() && txtMatterRef->isEnabled())
                txtMatterRef->setFocus();
            return;
        }
        // A line posted by another workstation since the question.
        refusal = matterDeleteRefusal(d.lines);
        // Not deleted, yet no lines to blame: there is no reason to show, so it ends without a
        // message.
        if (refusal.isEmpty())
            return;
    }
    MsgBox(refusal, MsgButtons::vbOKOnly, MsgIcon::vbInformation, title);
}

// Fills the list afresh in order of reference, whatever order it was in. The headings are reset
// with it, so the sort mark stands on the right column.
void frmClientDetails::Load_Matter_List()
{
    platform::ui::Hourglass busy;
    MatterSortColumn = 1;
    lsvMatterList->setHeaderLabels({QStringLiteral("Reference >"), QStringLiteral("Details"),
                                    QStringLiteral("FE"), QStringLiteral("Stat"), QStringLiteral("Office"),
                                    QStringLiteral("Client")});
    Layout_Client_Details();
    Fill_Matter_List(1, true, QString());
}

// Shares the width out by percentage. At 600 pixels the columns get 90, 186, 72, 36, 108 and 108.
// The least width of 600 keeps them readable when the list is still very narrow.
void frmClientDetails::Layout_Client_Details()
{
    const int width = qMax(lsvMatterList->viewport()->width(), 600);
    for (int c = 0; c < 6; ++c)
        lsvMatterList->setColumnWidth(c, width * kMatterListShares[c] / 100);
    widgets::Keep_Columns_Fitted(*lsvMatterList);
}

// Reads the client's matters in the given order, shows them and adds up the two balances.
// sortColumn counts from 1 to 6, while the list's own columns count from 0, hence the -1 in
// several places. With a search key, the first row whose sort column begins with it is selected.
void frmClientDetails::Fill_Matter_List(int sortColumn, bool ascending, const QString &searchKey)
{
    // Only the order is joined into the query, and it comes from the fixed list above; the
    // reference is passed as a parameter. Missing values sort as the lowest in both directions.
    // The matter number settles ties, so equal rows keep the same places at each refresh.
    auto rs = DataConnection.query(
        QStringLiteral(
            "SELECT * FROM Matter_Details WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE ORDER BY ") +
            kMatterListOrder.at(sortColumn - 1) +
            (ascending ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" DESC NULLS LAST")) +
            QStringLiteral(", Number COLLATE NOCASE"),
        {txtCliRef1->text()});
    // Kept for Read_Figures_Again, which fills the list again in the same order.
    MatterListColumn = sortColumn;
    MatterListAscending = ascending;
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
        if (o < Currency())
            item->setForeground(4, Qt::red);
        if (cl < Currency())
            item->setForeground(5, Qt::red);
        office += o;
        client += cl;
        // The test on found keeps the first match, as later rows may begin with the same letter.
        if (!searchKey.isEmpty() && !found &&
            item->text(sortColumn - 1).startsWith(searchKey, Qt::CaseInsensitive))
            found = item;
    }
    // Only a search moves the selection and the focus. A plain refill must not take the focus from
    // a box the user is typing in.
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
    // The rows have changed, so the matters being watched must change with them.
    Follow_Shown();
}

// Sorts by the clicked column and turns its direction round. Each column remembers its own
// direction under a number counting from 1. Clicking Office is section 4, so k is 5; if its stored
// direction was false it becomes true, the heading reads "> Office" and the lowest balance comes
// first.
void frmClientDetails::lsvMatterList_ColumnClick(int section)
{
    const int k = section + 1;
    QStringList headings = {QStringLiteral("Reference"), QStringLiteral("Details"), QStringLiteral("FE"),
                            QStringLiteral("Stat"),      QStringLiteral("Office"),  QStringLiteral("Client")};
    MatterSortColumn = k;
    const bool ascending = !MatterSortAscending[size_t(k)];
    MatterSortAscending[size_t(k)] = ascending;
    static const char *const up[] = {"Reference >", "Details >", "FE >", "Stat>", "> Office", "> Client"};
    static const char *const down[] = {"Reference <", "Details <", "FE < ", "Stat<", "< Office", "< Client"};
    headings[section] = QLatin1String(ascending ? up[section] : down[section]);
    lsvMatterList->setHeaderLabels(headings);
    Fill_Matter_List(k, ascending, QString());
}

// Jumps to the first row whose sorted column begins with the typed character. Each key is a search
// of its own, so S and then M looks for M and not SM. Sorting by reference or by a balance gives
// no search.
void frmClientDetails::lsvMatterList_KeyPress(int &key)
{
    widgets::KeyPress::shared().MakeCaps(key);
    widgets::KeyPress::shared().CapsOnly(key);
    const int column = MatterSortColumn;
    if (key == 0 || key == widgets::KeyBackspace || column == 1 || column == 5 || column == 6) {
        key = 0;
        return;
    }
    const QString typed = QString(QChar(key));
    // The character is copied before this. Both ways out leave key at 0, so nothing is left of it
    // for the caller to act on.
    key = 0;
    Fill_Matter_List(column, MatterSortAscending[size_t(column)], typed);
}

// Setting the reference loads the matter through txtMatterRef_Change. Clicking the matter already
// shown changes no text, so it is not read again and edits stay.
void frmClientDetails::lsvMatterList_ItemClick(QTreeWidgetItem *item)
{
    if (item)
        txtMatterRef->setText(item->text(0).mid(6, 3));
}

// ---------------------------------------------------------------------------------------------------------
// Codes tab

void frmClientDetails::showSpecificCodeDescriptions()
{
    labClientType->setText(
        common::Get_Code_Description(txtClientType->text(), QStringLiteral("ClientTypes")));
    labLocal->setText(common::Get_Code_Description(txtLocal->text(), QStringLiteral("LocalityCodes")));
    labGenRef->setText(common::Get_Code_Description(txtGenRef->text(), QStringLiteral("GeneralCodes")));
}

// Fills all ten slots, so codes left from the client shown before are overwritten. An empty slot
// gets an empty label, because the look-up would answer a blank code with a message.
void frmClientDetails::Load_Database_Codes()
{
    const std::array<QString, 10> codes = loadDatabaseCodes(DataConnection, txtCliRef->text());
    for (size_t i = 0; i < 10; ++i) {
        txtDBCode[i]->setText(codes[i]);
        labDBCode[i]->setText(codes[i].isEmpty()
                                  ? QString()
                                  : common::Get_Code_Description(codes[i], QStringLiteral("DBCodes")));
    }
}

// Checks that the code exists and then that no other slot holds it, ignoring case and outer
// spaces: AB in one slot and ab in another are duplicates. Blank slots may repeat. The duplicate
// message takes the place of the description that codeBoxCheck has just put in the label.
bool frmClientDetails::txtDBCode_Validate(int slot)
{
    QLineEdit *box = txtDBCode[size_t(slot)];
    QLabel *label = labDBCode[size_t(slot)];
    if (!codeBoxCheck(box, cmdDBCode[size_t(slot)], label, QStringLiteral("DBCodes")))
        return false;
    const QString code = box->text().trimmed();
    if (code.isEmpty())
        return true;
    for (int other = 0; other < 10; ++other) {
        if (other != slot &&
            txtDBCode[size_t(other)]->text().trimmed().compare(code, Qt::CaseInsensitive) == 0) {
            label->setText(QStringLiteral("Duplicate Code"));
            return false;
        }
    }
    return true;
}

// Saves the three client codes and the ten slots in one call, in capitals however the boxes were
// filled. If the save is not committed, the tab stays open with the codes still in the boxes.
void frmClientDetails::cmdSaveCodes_Click()
{
    if (!mayUpdate())
        return;
    platform::ui::Hourglass busy;
    ClientCodes codes;
    codes.clientType = txtClientType->text().toUpper();
    codes.local = txtLocal->text().toUpper();
    codes.genRef = txtGenRef->text().toUpper();
    for (size_t i = 0; i < 10; ++i)
        codes.dbCodes[i] = txtDBCode[i]->text().toUpper();
    if (saveClientCodes(DataConnection, txtCliRef->text(), codes) != UnitOutcome::Committed)
        return;
    SSTab1->setCurrentIndex(ClientTab);
}

void frmClientDetails::cmdAbanCodes_Click()
{
    // What was typed is thrown away: the boxes show the stored codes again.
    auto rs = DataConnection.query(QStringLiteral("SELECT ClientType, Local, GenRef FROM Client_Details "
                                                  "WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
                                   {txtCliRef->text()});
    if (!rs.eof()) {
        txtClientType->setText(rs.text(QStringLiteral("ClientType")));
        txtLocal->setText(rs.text(QStringLiteral("Local")));
        txtGenRef->setText(rs.text(QStringLiteral("GenRef")));
    }
    // Filling a box from code does not run its leaving check, so the descriptions have to be
    // renewed here as well as the codes.
    Load_Database_Codes();
    showSpecificCodeDescriptions();
    SSTab1->setCurrentIndex(ClientTab);
}

} // namespace clients
