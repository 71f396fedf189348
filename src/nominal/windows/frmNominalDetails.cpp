/*
 * Shows one nominal account on three tabs and adds, saves or deletes it through saveAccount and
 * deleteAccount. A change to the code box drives the loading: four characters trigger a read of
 * the Nominal row, and the Load_ methods spread it over the boxes. AddMode turns the same lookup
 * round, so that a code already on file is the one refused. CodeChanged tells a fresh code from a
 * repeated check, and the Saved values record what was loaded, so that closing can ask about
 * unsaved edits. The postings on the third tab are read when that tab is shown or refreshed, not
 * with the account.
 */
#include "nominal/windows/frmNominalDetails.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "datafiles/Schema.h"
#include "nominal/Chart.h"
#include "nominal/NominalRecords.h"
#include "nominal/windows/AccountLines.h"
#include "nominal/windows/NominalWindows.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Change.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/Placement.h"
#include "widgets/Twips.h"
#include "widgets/frmMonthView.h"
#include "widgets/frmNominalList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace nominal {

namespace rt = platform::runtime;
using namespace platform::ui::boxes;

namespace {

QLineEdit *amountBox(QWidget *parent, const QString &name)
{
    auto *box = widgets::lineBox(parent, name);
    box->setAlignment(Qt::AlignRight);
    return box;
}

// Gives two decimals and no thousands separator, the same shape the budget and last year checks
// write back, so an untouched figure still equals its saved text in Nominal_Changed.
QString amountText(const platform::db::Recordset &row, const QString &column)
{
    return rt::Format(row.currency(column), QStringLiteral("0.00"));
}

// Budget and last year boxes are blank while an account is being added, until the user visits
// them, so the conversion has to accept empty text.
rt::Currency amountOf(const QLineEdit *box)
{
    return rt::CCurOrZero(box->text());
}

} // namespace

// Builds the tabs first and connects the handlers last, so the widgets a handler touches exist
// before it can run. Filling in the window is left to Form_Load.
frmNominalDetails::frmNominalDetails() : Form(nullptr), SSTab1(widgets::named<QTabWidget>(this, "SSTab1"))
{
    setWindowTitle(QStringLiteral("Nominal Details"));
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(SSTab1, 1);

    // Tab 0: the account and its period figures.
    auto *tab0 = new QWidget;
    auto *tab0Layout = new QVBoxLayout(tab0);
    Frame1_1 = widgets::named<QGroupBox>(tab0, "Frame1_1");
    tab0Layout->addWidget(Frame1_1);
    auto *g = new QGridLayout(Frame1_1);
    // The limit of four matches the length txtNomAccount_Validate and cmdSave_Click insist on.
    txtNomAccount = codeBox(Frame1_1, QStringLiteral("txtNomAccount"), 4);
    cmdNominalList = pickerButton(Frame1_1, QStringLiteral("cmdNominalList"), QStringLiteral("Nominal list"));
    txtAccountName = widgets::lineBox(Frame1_1, "txtAccountName", 40);
    cboStatus = widgets::named<QComboBox>(Frame1_1, "cboStatus");
    cboStatus->addItems({QStringLiteral("O - Open"), QStringLiteral("C - Closed")});
    cboStatus->setToolTip(QStringLiteral("Select account status"));
    labNomBalance = widgets::panelLabel(Frame1_1, "labNomBalance");
    labInfo = widgets::label(Frame1_1, "labInfo");
    g->addWidget(widgets::label(Frame1_1, "labCode", QStringLiteral("Code")), 0, 0);
    g->addWidget(txtNomAccount, 0, 1);
    g->addWidget(cmdNominalList, 0, 2);
    g->addWidget(labInfo, 0, 3, 1, 2);
    g->addWidget(widgets::label(Frame1_1, "labDescription", QStringLiteral("Description")), 1, 0);
    g->addWidget(txtAccountName, 1, 1, 1, 3);
    g->addWidget(labNomBalance, 1, 4);
    g->addWidget(widgets::label(Frame1_1, "labStatus", QStringLiteral("Status")), 2, 0);
    g->addWidget(cboStatus, 2, 1, 1, 2);
    Frame1_0 = widgets::named<QGroupBox>(Frame1_1, "Frame1_0");
    g->addWidget(Frame1_0, 3, 0, 1, 5);
    auto *p = new QGridLayout(Frame1_0);
    p->addWidget(widgets::label(Frame1_0, "labPeriodHead", QStringLiteral("Period")), 0, 0);
    p->addWidget(widgets::label(Frame1_0, "labActualHead", QStringLiteral("Actual")), 0, 1);
    p->addWidget(widgets::label(Frame1_0, "labBudgetHead", QStringLiteral("Budget")), 0, 2);
    p->addWidget(widgets::label(Frame1_0, "labPriorHead", QStringLiteral("Prior Year")), 0, 3);
    // Boxes count from 0 and periods from 1, while grid row 0 holds the headings. So txtBudget_0
    // is period 1 in row 1, txtBudget_11 is period 12 in row 12, and the note below takes row 13.
    for (int i = 0; i < 12; ++i) {
        p->addWidget(widgets::label(Frame1_0, QStringLiteral("labPeriod_%1").arg(i), QString::number(i + 1)),
                     i + 1, 0);
        txtActual[size_t(i)] = amountBox(Frame1_0, QStringLiteral("txtActual_%1").arg(i));
        // Actual figures are for reading: cmdSave_Click does not pass them to saveAccount.
        txtActual[size_t(i)]->setEnabled(false);
        txtBudget[size_t(i)] = amountBox(Frame1_0, QStringLiteral("txtBudget_%1").arg(i));
        txtLastYear[size_t(i)] = amountBox(Frame1_0, QStringLiteral("txtLastYear_%1").arg(i));
        p->addWidget(txtActual[size_t(i)], i + 1, 1);
        p->addWidget(txtBudget[size_t(i)], i + 1, 2);
        p->addWidget(txtLastYear[size_t(i)], i + 1, 3);
    }
    p->addWidget(widgets::label(Frame1_0, "labNote", QStringLiteral("Minus sign indicates a credit balance")),
                 13, 0, 1, 4);
    SSTab1->addTab(tab0, QStringLiteral("S&tandard Details"));

    // Tab 1: the bank details.
    auto *tab1 = new QWidget;
    auto *tab1Layout = new QVBoxLayout(tab1);
    Frame2 = widgets::named<QGroupBox>(tab1, "Frame2");
    tab1Layout->addWidget(Frame2);
    tab1Layout->addStretch(1);
    auto *b = new QGridLayout(Frame2);
    txtBankBranch = widgets::lineBox(Frame2, "txtBankBranch", 50);
    txtBankDesigin = widgets::lineBox(Frame2, "txtBankDesigin", 50);
    txtBIC = widgets::lineBox(Frame2, "txtBIC", 13);
    txtIBAN = widgets::lineBox(Frame2, "txtIBAN", 36);
    b->addWidget(widgets::label(Frame2, "labBranch", QStringLiteral("Bank/Branch")), 0, 0);
    b->addWidget(txtBankBranch, 0, 1, 1, 2);
    b->addWidget(widgets::label(Frame2, "labDesig", QStringLiteral("Desigination/ Number")), 1, 0);
    b->addWidget(txtBankDesigin, 1, 1, 1, 2);
    b->addWidget(widgets::label(Frame2, "labBIC", QStringLiteral("BIC")), 2, 0);
    b->addWidget(txtBIC, 2, 1, 1, 2);
    b->addWidget(widgets::label(Frame2, "labIBAN", QStringLiteral("IBAN")), 3, 0);
    b->addWidget(txtIBAN, 3, 1, 1, 2);
    const char *const dateCaptions[2] = {"Date Opened", "Date Closed"};
    // The two dates take grid rows 4 and 5, and the five signatories follow in rows 6 to 10. Index
    // 0 is the opening date and index 1 the closing date wherever txtDate is used.
    for (int i = 0; i < 2; ++i) {
        txtDate[size_t(i)] = widgets::lineBox(Frame2, QStringLiteral("txtDate_%1").arg(i), 10);
        cmdDate[size_t(i)] =
            pickerButton(Frame2, QStringLiteral("cmdDate_%1").arg(i), QStringLiteral("Select date"));
        b->addWidget(
            widgets::label(Frame2, QStringLiteral("labDate_%1").arg(i), QLatin1String(dateCaptions[i])),
            4 + i, 0);
        b->addWidget(txtDate[size_t(i)], 4 + i, 1);
        b->addWidget(cmdDate[size_t(i)], 4 + i, 2);
    }
    b->addWidget(widgets::label(Frame2, "labSigs", QStringLiteral("Signatories")), 6, 0);
    for (int i = 0; i < 5; ++i) {
        txtBankSig[size_t(i)] = widgets::lineBox(Frame2, QStringLiteral("txtBankSig_%1").arg(i), 50);
        b->addWidget(txtBankSig[size_t(i)], 6 + i, 1, 1, 2);
    }
    SSTab1->addTab(tab1, QStringLiteral("&Bank Account Information"));

    // Tab 2: the postings.
    auto *tab2 = new QWidget;
    auto *tab2Layout = new QVBoxLayout(tab2);
    Frame3 = widgets::named<QGroupBox>(tab2, "Frame3");
    tab2Layout->addWidget(Frame3);
    auto *t = new QGridLayout(Frame3);
    labNomAccount = widgets::panelLabel(Frame3, "labNomAccount");
    labAccountName = widgets::panelLabel(Frame3, "labAccountName");
    labNomBalance1 = widgets::panelLabel(Frame3, "labNomBalance1");
    cmdRefresh = widgets::button(Frame3, "cmdRefresh", QStringLiteral("Refresh"),
                                 QStringLiteral("Refresh transactions"));
    lsvTransList = widgets::named<QTreeWidget>(Frame3, "lsvTransList");
    setUpAccountLines(lsvTransList);
    labTotDebit = widgets::panelLabel(Frame3, "labTotDebit");
    labTotCredit = widgets::panelLabel(Frame3, "labTotCredit");
    for (QLabel *l : {labNomBalance, labNomBalance1, labTotDebit, labTotCredit})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->addWidget(widgets::label(Frame3, "labCode2", QStringLiteral("Code")), 0, 0);
    t->addWidget(labNomAccount, 0, 1);
    t->addWidget(widgets::label(Frame3, "labDescription2", QStringLiteral("Description")), 0, 2);
    t->addWidget(labAccountName, 0, 3);
    t->addWidget(labNomBalance1, 0, 4);
    t->addWidget(cmdRefresh, 0, 5);
    t->addWidget(lsvTransList, 1, 0, 1, 6);
    t->addWidget(labTotDebit, 2, 4);
    t->addWidget(labTotCredit, 2, 5);
    t->setColumnStretch(3, 1);
    SSTab1->addTab(tab2, QStringLiteral("&Transactions"));

    widgets::buttons(this, {{cmdSave, "cmdSave", "&Save", "Save nominal details"},
                            {cmdDelete, "cmdDelete", "&Delete", "Delete nominal account "},
                            {cmdAbandon, "cmdAbandon", "&Abandon", "Abandon nominal"},
                            {cmdNewNominal, "cmdNewNominal", "Add &New", "Add new nominal account"}});
    outer->addLayout(widgets::buttonRow({cmdNewNominal}, {cmdSave, cmdDelete, cmdAbandon}));

    auto *checks = platform::ui::ValidationModel::of(this);
    checks->attachPicker(txtNomAccount, cmdNominalList);
    // The same method serves as the box's check and as its change handler below; CodeChanged keeps
    // the check from loading the account a second time.
    checks->setCheck(txtNomAccount, [this] { return txtNomAccount_Validate(); });
    checks->setCheck(txtAccountName, [this] { return Name_Okay(); });
    // Abandon and Add New must work while a box holds something its check would refuse, such as a
    // half-typed code.
    platform::ui::setCausesValidation(cmdAbandon, false);
    platform::ui::setCausesValidation(cmdNewNominal, false);
    widgets::filterKeys(txtNomAccount, widgets::KeyFilter::NumberOnly);
    // A minus has to be accepted, because a credit is entered as a negative figure.
    for (auto *box : txtBudget)
        widgets::filterKeys(box, widgets::KeyFilter::CurrencyPosNeg);
    for (auto *box : txtLastYear)
        widgets::filterKeys(box, widgets::KeyFilter::CurrencyPosNeg);
    // The braces copy the arrays, but the copies hold the same widget pointers. Each check
    // captures its pointer by value, so it does not depend on the loop's temporary list.
    for (auto &boxes : {txtBudget, txtLastYear})
        for (QLineEdit *box : boxes)
            checks->setCheck(box, [box] {
                // Corrects the entry instead of refusing it: 12.5 becomes 12.50, and blank or
                // non-numeric text becomes 0.00. The check therefore returns true in both cases.
                box->setText(rt::IsNumeric(box->text())
                                 ? rt::Format(rt::CCur(box->text()), QStringLiteral("#0.00"))
                                 : QStringLiteral("0.00"));
                return true;
            });
    for (int i = 0; i < 2; ++i) {
        QLineEdit *box = txtDate[size_t(i)];
        widgets::filterKeys(box, widgets::KeyFilter::DateOnly);
        checks->attachPicker(box, cmdDate[size_t(i)]);
        // The format is tested first, so the order of the two dates is compared after this box has
        // passed. Both boxes use the same comparison, so changing either one can reveal a closing
        // date before the opening one.
        checks->setCheck(box, [this, box] { return widgets::Check_Date_Format(box) && datesInOrder(); });
        on(cmdDate[size_t(i)], &QPushButton::clicked, [box] { widgets::frmMonthView::open(box); });
    }
    // The flag goes up before the lookup, because txtNomAccount_Validate skips loading without it.
    // While fewer than four characters are typed the lookup returns early and the flag stays up,
    // so the fourth character loads the account.
    platform::ui::onChange(txtNomAccount, this, [this] {
        CodeChanged = true;
        txtNomAccount_Validate();
    });
    on(cmdNominalList, &QPushButton::clicked, [this] {
        widgets::frmNominalList::open(txtNomAccount, {kFirstCode, kLastCode, false, true});
    });
    // Index 1 is Closed. The signal also fires when the index is set in code, so loading a closed
    // account colours the box too, and Clear_Nominal's return to index 0 removes the colour.
    on(cboStatus, &QComboBox::currentIndexChanged, [this](int index) {
        cboStatus->setStyleSheet(index == 1 ? QStringLiteral("QComboBox { background: red; }") : QString());
    });
    // Connected after the tabs are added, since QTabWidget reports a current tab change on the
    // first addTab, when the remaining widgets would not have been created.
    on(SSTab1, &QTabWidget::currentChanged, &frmNominalDetails::SSTab1_Click);
    // Scrolls to the last line after reading again; the count test covers an account without
    // lines, where there is no item to scroll to.
    on(cmdRefresh, &QPushButton::clicked, [this] {
        Load_Account_Transactions();
        if (lsvTransList->topLevelItemCount() > 0)
            lsvTransList->scrollToItem(lsvTransList->topLevelItem(lsvTransList->topLevelItemCount() - 1));
    });
    on(lsvTransList, &QTreeWidget::itemClicked, [this](QTreeWidgetItem *item) {
        drillDownAccountLine(lsvTransList, lsvTransList->indexOfTopLevelItem(item), QCursor::pos());
    });
    on(cmdSave, &QPushButton::clicked, &frmNominalDetails::cmdSave_Click);
    on(cmdDelete, &QPushButton::clicked, &frmNominalDetails::cmdDelete_Click);
    on(cmdNewNominal, &QPushButton::clicked, &frmNominalDetails::cmdNewNominal_Click);
    on(cmdAbandon, &QPushButton::clicked, [this] { unload(); });
}

bool frmNominalDetails::Form_Load()
{
    // Opened from the module window or the task list alike: the rights and the period hold here.
    if (!nominalTaskAllowed({&common::Rights::NomUpdateRec, &common::Rights::NomViewRec}, true))
        return false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    resize(widgets::pixelsFromTwipsX(this, 10250), widgets::pixelsFromTwipsY(this, 7185));
    // Read once per load and kept: it disables last year's boxes here and makes cmdSave_Click tell
    // saveAccount not to write them, so the two stay in step while the window is open.
    YearEndDone = common::Is_Year_End_Flag_Set();
    for (QLineEdit *box : txtLastYear)
        box->setEnabled(!YearEndDone);
    // Must be settled before Set_Nominal_Mode, which branches on it. That call comes last because
    // it may load the current account, which then decides the state of the Delete button.
    AddMode = false;
    Apply_Nominal_Rights();
    Set_Nominal_Mode();
    return true;
}

// Puts the window into adding or editing according to AddMode, which the caller sets first.
// Clear_Nominal runs before the branch because it resets the title, which the adding branch then
// replaces.
void frmNominalDetails::Set_Nominal_Mode()
{
    Clear_Nominal();
    Frame1_1->hide();
    if (AddMode) {
        // Clear_Nominal leaves the code box alone, so the old code has to be removed here.
        txtNomAccount->clear();
        cmdNominalList->hide();
        setWindowTitle(QStringLiteral("Add Nominal Account"));
        cmdDelete->setEnabled(false);
        cmdNewNominal->setEnabled(false);
    } else {
        // Enabled before the account loads, so that its own state (a balance, a control account) decides.
        cmdNominalList->show();
        cmdDelete->setEnabled(true);
        cmdNewNominal->setEnabled(true);
        // Setting the text runs the change handler, and that is what loads the account. With no
        // current code the box is left as it is.
        if (!common::CurrentNominalCode.isEmpty())
            txtNomAccount->setText(common::CurrentNominalCode);
    }
    Frame1_1->show();
}

// Returns the window to an empty account. The Saved values are emptied together with the boxes, so
// Nominal_Changed finds nothing to ask about afterwards.
void frmNominalDetails::Clear_Nominal()
{
    // The search reaches the boxes on all three tabs. The code box is left out because
    // txtNomAccount_Validate calls this for an unknown code, and the user still needs to see and
    // correct what was typed. A line edit belonging to the status list is left out too.
    for (QLineEdit *box : findChildren<QLineEdit *>())
        if (box != txtNomAccount && box->parent() != cboStatus)
            box->clear();
    // A control account loaded earlier may have disabled the list.
    cboStatus->setEnabled(true);
    cboStatus->setCurrentIndex(0);
    labNomBalance->clear();
    labInfo->clear();
    SavedDescription.clear();
    SavedBudget = {};
    SavedPriorYear = {};
    m_controlAccount = false;
    // If another tab was in front, this also runs SSTab1_Click, which brings back the buttons
    // hidden on the postings tab and enables the first frame. The bank tab is then shut until
    // Show_Account_Type finds an account that has bank details.
    SSTab1->setCurrentIndex(0);
    SSTab1->setTabEnabled(1, false);
    Frame2->setEnabled(false);
    setWindowTitle(QStringLiteral("Nominal Details"));
}

// Looks the code up and, for a newly entered one, loads the whole account. When editing, the code
// must exist; when adding, it must not. True means the code is acceptable in the current mode.
bool frmNominalDetails::txtNomAccount_Validate()
{
    const QString code = txtNomAccount->text();
    // Runs on each change, so a code still being typed is turned down without a beep or a message.
    if (code.size() != 4)
        return false;
    const platform::db::Recordset row = common::DataConnection.query(
        QStringLiteral("SELECT * FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"), {code});
    if (row.eof()) {
        // An unused code is what adding needs. There is no row to read the bank mark from, so
        // false is passed and the code itself, with AddMode, decides the kind.
        if (AddMode) {
            Show_Account_Type(false);
            return true;
        }
        platform::ui::Beep();
        Clear_Nominal();
        // Written after Clear_Nominal, which empties labInfo. CodeChanged stays set, so the next
        // valid code still loads.
        labInfo->setText(QStringLiteral("Invalid Account Code"));
        return false;
    }
    if (AddMode) {
        platform::ui::Beep();
        labInfo->setText(QStringLiteral("Account Code already in use"));
        return false;
    }
    Show_Account_Type(row.yesNo(QStringLiteral("BankAccount")));
    // A repeated check of the loaded code stops here; going on would overwrite edits not yet saved
    // with the stored values.
    if (!CodeChanged)
        return true;
    const QString description = row.text(QStringLiteral("Description"));
    labNomAccount->setText(code);
    txtAccountName->setText(description);
    labAccountName->setText(description);
    SavedDescription = description;
    labNomBalance->setText(balanceText(row.currency(QStringLiteral("Balance"))));
    labNomBalance1->setText(labNomBalance->text());
    setWindowTitle(QStringLiteral("Nominal Details: ") + code + QStringLiteral("  ") + description);
    // Kept for Load_Account_Transactions, which hands it to Load_Account_Lines each time the
    // postings are read.
    AccountTransType = row.text(QStringLiteral("TransType"));
    m_controlAccount = row.yesNo(QStringLiteral("ControlAccount"));
    if (m_controlAccount)
        labInfo->setText(QStringLiteral("Control Account"));
    cboStatus->setEnabled(!m_controlAccount);
    if (isAnyBankCode(code))
        Load_Bank_Details(row);
    // The value C selects Closed, and whatever else the column holds shows as Open.
    cboStatus->setCurrentIndex(row.text(QStringLiteral("Status")) == QStringLiteral("C") ? 1 : 0);
    Load_Period_Values(row);
    Set_Delete_Button(row);
    // Lowered after everything has loaded; the early exits for a short, unknown or duplicate code
    // leave it up.
    CodeChanged = false;
    return true;
}

void frmNominalDetails::Load_Bank_Details(const platform::db::Recordset &row)
{
    txtBankBranch->setText(row.text(QStringLiteral("Branch")));
    txtBankDesigin->setText(row.text(QStringLiteral("Designation")));
    txtBIC->setText(row.text(QStringLiteral("BIC")));
    txtIBAN->setText(row.text(QStringLiteral("IBAN")));
    // The day, month and four-digit year with two slashes make ten characters, the limit of the
    // date boxes.
    txtDate[0]->setText(rt::Format(row.date(QStringLiteral("DateOpened")), QStringLiteral("dd/mm/yyyy")));
    txtDate[1]->setText(rt::Format(row.date(QStringLiteral("DateClosed")), QStringLiteral("dd/mm/yyyy")));
    // The columns are numbered from 1, so txtBankSig_0 takes Sig1 and txtBankSig_4 takes Sig5.
    for (int i = 0; i < 5; ++i)
        txtBankSig[size_t(i)]->setText(row.text(QStringLiteral("Sig%1").arg(i + 1)));
}

void frmNominalDetails::Load_Period_Values(const platform::db::Recordset &row)
{
    using datafiles::NominalPeriod;
    // Array index 0 goes with period 1, hence i + 1 for the column. The saved copy is taken from
    // the box and not from the row, so that Nominal_Changed compares box text with box text.
    for (int i = 0; i < 12; ++i) {
        txtActual[size_t(i)]->setText(amountText(row, datafiles::periodColumn(NominalPeriod::Actual, i + 1)));
        txtBudget[size_t(i)]->setText(amountText(row, datafiles::periodColumn(NominalPeriod::Budget, i + 1)));
        SavedBudget[size_t(i)] = txtBudget[size_t(i)]->text();
        txtLastYear[size_t(i)]->setText(
            amountText(row, datafiles::periodColumn(NominalPeriod::LastYear, i + 1)));
        SavedPriorYear[size_t(i)] = txtLastYear[size_t(i)]->text();
    }
    // Goes back to saveAccount with the next save, together with the question about overwriting
    // another user's update.
    LoadedTimeStamp = row.text(QStringLiteral("TimeStamp"));
}

void frmNominalDetails::Set_Delete_Button(const platform::db::Recordset &row)
{
    // A balance on either side disables the button: 12.50 and -12.50 both do, 0.00 does not. This
    // reflects the moment of loading; deleteAccount can still refuse for transactions or
    // unreconciled items.
    cmdDelete->setEnabled(!m_controlAccount && row.currency(QStringLiteral("Balance")) == rt::Currency());
}

void frmNominalDetails::Apply_Nominal_Rights()
{
    // Without NomUpdateRec only Abandon shows.
    const bool mayUpdate = common::UserRights.NomUpdateRec;
    for (QPushButton *button : {cmdSave, cmdDelete, cmdNewNominal})
        button->setVisible(mayUpdate);
}

// Works from the code in the box, so that must be in place first. It opens or shuts the bank tab
// itself, while SSTab1_Click enables the frame inside once the tab is chosen.
void frmNominalDetails::Show_Account_Type(bool bankAccount)
{
    const QString code = txtNomAccount->text();
    labInfo->setText(accountKindLabel(code, bankAccount, AddMode));
    const bool bank = hasBankDetails(code, bankAccount, AddMode);
    SSTab1->setTabEnabled(1, bank);
}

// Serves both as the description box's check and as a condition of saving. The trimmed text is
// written back, so three spaces count as empty and a saved description has no outer blanks.
bool frmNominalDetails::Name_Okay()
{
    labInfo->clear();
    txtAccountName->setText(txtAccountName->text().trimmed());
    if (!txtAccountName->text().isEmpty())
        return true;
    // The description is on the first tab, so that tab comes forward. The frames are set by hand
    // because QTabWidget sends no signal when the tab is already current, and SSTab1_Click would
    // then not run.
    SSTab1->setCurrentIndex(0);
    Frame1_1->setEnabled(true);
    Frame2->setEnabled(false);
    labInfo->setText(QStringLiteral("You must enter a description"));
    return false;
}

// Compares the dates once both are filled in. A missing or unreadable one passes, so an account
// that is still open needs no closing date, and opening and closing on the same day is accepted.
bool frmNominalDetails::datesInOrder()
{
    const QString opened = txtDate[0]->text(), closed = txtDate[1]->text();
    if (!rt::IsDate(opened) || !rt::IsDate(closed))
        return true;
    return rt::CDate(closed) >= rt::CDate(opened);
}

// Compares the description and the 24 budget and last year figures as text. This works because
// loading and the box checks both write two decimals: typing 12.5 over 12.50 becomes 12.50 again
// and is no change.
bool frmNominalDetails::Nominal_Changed() const
{
    if (txtAccountName->text() != SavedDescription)
        return true;
    for (size_t i = 0; i < 12; ++i)
        if (txtBudget[i]->text() != SavedBudget[i] || txtLastYear[i]->text() != SavedPriorYear[i])
            return true;
    return false;
}

// Fits buttons and frames to the tab in front. On the postings tab all four buttons are hidden; on
// the other two Abandon shows, and the rest show if the user may update. One frame at a time is
// enabled.
void frmNominalDetails::SSTab1_Click(int tab)
{
    const bool mayUpdate = common::UserRights.NomUpdateRec;
    cmdAbandon->setVisible(tab != 2);
    for (QPushButton *button : {cmdSave, cmdDelete, cmdNewNominal})
        button->setVisible(tab != 2 && mayUpdate);
    Frame1_1->setEnabled(tab == 0);
    Frame2->setEnabled(tab == 1);
    Frame3->setEnabled(tab == 2);
    // Reading on each visit shows postings made since the account was loaded.
    if (tab == 2)
        Load_Account_Transactions();
}

// Reads the description and balance again instead of copying the first tab, where the description
// may have been edited and not saved. If the account is not found, both labels keep their text.
void frmNominalDetails::Load_Account_Transactions()
{
    const QString code = txtNomAccount->text();
    const platform::db::Recordset row = common::DataConnection.query(
        QStringLiteral(
            "SELECT Description,Balance FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
        {code});
    if (!row.eof()) {
        labAccountName->setText(row.text(QStringLiteral("Description")));
        labNomBalance1->setText(balanceText(row.currency(QStringLiteral("Balance"))));
    }
    // One pass fills the list and returns its totals, so the figures underneath belong to the
    // lines shown.
    const LineTotals totals = Load_Account_Lines(lsvTransList, code, AccountTransType);
    labTotDebit->setText(rt::Format(totals.debit, QStringLiteral("#,##0.00")));
    labTotCredit->setText(rt::Format(totals.credit, QStringLiteral("#,##0.00")));
}

void frmNominalDetails::cmdNewNominal_Click()
{
    if (!common::UserRights.NomUpdateRec)
        return;
    // Set_Nominal_Mode reads the flag, so it has to be set first.
    AddMode = true;
    Set_Nominal_Mode();
    txtNomAccount->setFocus(Qt::OtherFocusReason);
}

// Gathers the boxes into AccountFields and lets saveAccount insert or update according to AddMode.
// The entry stays on screen unless the unit commits; after a commit the window is emptied for the
// next code.
void frmNominalDetails::cmdSave_Click()
{
    // The name is checked again here, so saving does not rely on the user having left the
    // description box.
    if (!common::UserRights.NomUpdateRec || !Name_Okay())
        return;
    if (txtNomAccount->text().size() != 4)
        return;
    platform::ui::Hourglass wait;
    AccountFields fields;
    fields.code = txtNomAccount->text();
    fields.description = txtAccountName->text();
    fields.closed = cboStatus->currentIndex() != 0;
    for (size_t i = 0; i < 12; ++i) {
        fields.budget[i] = amountOf(txtBudget[i]);
        fields.lastYear[i] = amountOf(txtLastYear[i]);
    }
    // After the year end flag is set, last year's boxes are disabled and their figures are not to
    // be written.
    fields.writeLastYear = !YearEndDone;
    fields.bank.branch = txtBankBranch->text();
    fields.bank.designation = txtBankDesigin->text();
    fields.bank.bic = txtBIC->text();
    fields.bank.iban = txtIBAN->text();
    // Text that is not a date, blank included, is passed on as a null QDate.
    fields.bank.opened = rt::IsDate(txtDate[0]->text()) ? rt::CDate(txtDate[0]->text()) : QDate();
    fields.bank.closed = rt::IsDate(txtDate[1]->text()) ? rt::CDate(txtDate[1]->text()) : QDate();
    for (size_t i = 0; i < 5; ++i)
        fields.bank.signatories[i] = txtBankSig[i]->text();
    // The last argument is a question that saveAccount can ask while it works; the answer Yes
    // tells it to overwrite the other user's changes.
    const SaveResult result =
        saveAccount(common::DataConnection, fields, AddMode, LoadedTimeStamp, platform::os::now(), [] {
            return MsgBox(QStringLiteral("This record has been update by another user.  Do you want to "
                                         "overwrite there changes."),
                          MsgButtons::vbYesNo, MsgIcon::vbExclamation,
                          QStringLiteral("Warning!")) == MsgResult::vbYes;
        });
    // A duplicate code, a Cancel at a lock or the handler's Cancel keep what was typed.
    if (result.unit != platform::db::UnitOutcome::Committed)
        return;
    // The unit can commit without a write having taken place, and the stamp is then left as it
    // was.
    if (result.written)
        LoadedTimeStamp = result.savedStamp;
    // Leaves adding, then empties the code box and the shared current code before resetting.
    // Otherwise Set_Nominal_Mode would find that code and load its account again.
    AddMode = false;
    txtNomAccount->clear();
    common::CurrentNominalCode.clear();
    Set_Nominal_Mode();
    txtNomAccount->setFocus(Qt::OtherFocusReason);
}

// Deletes after a confirmation. Two results need testing: whether the unit committed, and whether
// deleteAccount refused on a business rule, which is reported even though the unit itself went
// through.
void frmNominalDetails::cmdDelete_Click()
{
    if (!common::UserRights.NomUpdateRec)
        return;
    if (MsgBox(QStringLiteral("Are you sure you want to delete this nominal account"), MsgButtons::vbYesNo,
               MsgIcon::vbExclamation, QStringLiteral("Warning!")) != MsgResult::vbYes)
        return;
    const QString code = txtNomAccount->text();
    DeleteResult result;
    {
        // The inner block ends the hourglass before a refusal message can appear.
        platform::ui::Hourglass wait;
        result = deleteAccount(common::DataConnection, code);
    }
    if (result.unit != platform::db::UnitOutcome::Committed)
        return;
    QString refusal;
    switch (result.refused) {
    case DeleteRefusal::ControlAccount:
        refusal = QStringLiteral("This account is a control account and cannot be deleted.");
        break;
    case DeleteRefusal::HasTransactions:
        refusal = QStringLiteral("This account has transactions and cannot be deleted.");
        break;
    case DeleteRefusal::UnreconciledItems:
        refusal = QStringLiteral(
            "This bank account has unreconciled items in the bank rec. and cannot be deleted.");
        break;
    // Leaves the text empty, and the test below takes that as a completed deletion.
    case DeleteRefusal::None:
        break;
    }
    if (!refusal.isEmpty()) {
        MsgBox(refusal, MsgButtons::vbOKOnly, MsgIcon::vbInformation, QStringLiteral("Nominal Ledger"));
        // The account still exists, so its details stay on screen.
        return;
    }
    Clear_Nominal();
    // Done separately, because Clear_Nominal keeps the code.
    txtNomAccount->clear();
}

// Asks before unsaved work is lost. Adding asks even if nothing has been typed; editing asks when
// Nominal_Changed finds a difference. There is no question while the program is quitting or for a
// user who cannot save.
void frmNominalDetails::Form_QueryUnload(bool &cancel, platform::ui::UnloadMode)
{
    if (common::QuitRequested || !common::UserRights.NomUpdateRec)
        return;
    QString question;
    if (AddMode)
        question =
            QStringLiteral("This new nominal account has not been saved. Are you sure you want to exit?");
    else if (Nominal_Changed())
        question = QStringLiteral(
            "You have made changes to this nominal account without saving. Are you sure you want to exit?");
    if (question.isEmpty())
        return;
    // Brings the window forward so the user can see which account the question is about.
    raise();
    // An answer other than Yes keeps the window open.
    if (MsgBox(question, MsgButtons::vbYesNo, MsgIcon::vbExclamation, QStringLiteral("Warning!")) !=
        MsgResult::vbYes)
        cancel = true;
}

void frmNominalDetails::Form_Unload()
{
    widgets::Save_Window_Place(*this, common::NominalDetailsPlace);
}

} // namespace nominal
