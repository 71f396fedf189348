// The code and date boxes of every window the program opens by name, found by walking each window as it
// opens and driven by keys as a user drives them: a valid value left by Tab (or Enter) is kept, its name
// shown and the focus moves on; an invalid one keeps the focus and the window says why, once. A box a
// window checks on leaving is either driven so or listed below with the reason it is no code or date box.
#include "AnyBox.h"
#include "ShellFixture.h"

#include "platform/ui/Form.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "shell/windows/WindowCatalogue.h"
#include "support/WidgetDriver.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>

using namespace shelltest;
using namespace testsupport;
using platform::ui::ValidationModel;

namespace {

// What a box of one kind takes and refuses, over the practice of the fixture. `shown` is what a window
// that names the value shows once it is taken.
struct Kind
{
    // An empty text here means that the box is cleared and left, which the window must allow.
    const char *valid;
    // Has the right form but names nothing on file, or a day that does not exist, so the refusal
    // comes from the check on leaving and not from the keys typed.
    const char *invalid;
    // Null where no name is looked for.
    const char *shown;
};

// 31 February looks like a date but is none. The valid day lies in June 2026, the month the
// fixture sets.
const Kind kDate{"16/06/2026", "31/02/2026", nullptr};
const Kind kNominal{"1220", "1299", "Printing and Stationery"};
const Kind kOfficeBank{"7650", "7777", "Office Bank"};
const Kind kClientBank{"7700", "7777", "Client Bank"};
// The refused number belongs to a client on file, so it is the matter itself that is not found.
const Kind kMatter{"SMI001001", "SMI001999", "Purchase of 4 High Street"};
const Kind kClient{"SMI001", "XYZ001", "Smith"}; // ZZZ999 is the practice's own client
const Kind kSupplier{"ACM001", "ZZZ999", "Acme Searches"};
const Kind kFeeEarner{"FE1", "ZZ", "Anne Partner"};
const Kind kVatCode{"1", "11", nullptr}; // the windows show its rate
// The earlier of two dates: 1 June stands before the 16 June typed into the other box, so the
// range is not upside down.
const Kind kDateFrom{"01/06/2026", "31/02/2026", nullptr};
const Kind kMatterType{"CONV", "ZZZZ", "Conveyancing"};
// The roles are turned round: a supplier on file is the value to refuse, since its balance is 0.
const Kind kSupplierNothingDue{"", "ACM001", nullptr};
const Kind kSupplierType{"SE", "ZZ", "Property searches"};
const Kind kClientType{"PRV", "ZZZ", "Private"};
const Kind kDbCode{"A1", "ZZ", "Alpha"};
const Kind kLocality{"LO", "ZZ", "Local"};
const Kind kGeneral{"GE", "ZZ", "General"};
const Kind kGrade{"PA", "ZZ", "Partner grade"};
const Kind kDepartment{"CO", "ZZ", "Conveyancing department"};
const Kind kUndertakingType{"UT", "ZZ", "Undertaking to pay"};

// A box's name without the index of its control array ("txtDate_1") or its side ("txtTrans2").
QString baseName(QString name)
{
    // The index goes before the digits: "txtDate_1" becomes "txtDate" here. A name without a bar
    // gives -1 and is left alone.
    if (const qsizetype bar = name.lastIndexOf(QLatin1Char('_')); bar > 0)
        name.truncate(bar);
    // Takes off a side number of any length, so "txtTrans2" becomes "txtTrans"; the test for empty
    // keeps back() off an empty string.
    while (!name.isEmpty() && name.back().isDigit())
        name.chop(1);
    return name;
}

// What txtTrans holds: a supplier, a nominal account or (elsewhere) a matter.
bool isSupplierWindow(const QString &window)
{
    // Names are compared whole, so a new window whose txtTrans holds a supplier has to be added
    // here or its box is driven with a matter number.
    for (const char *w :
         {"frmCreditorAllocPayment", "frmCreditorMemo", "frmCancelCreditorPayment", "frmCreditorPayments"})
        if (window == QLatin1String(w))
            return true;
    return false;
}

// Lists the windows whose txtTrans holds a nominal account. kindOf asks this after
// isSupplierWindow, and a window in neither list is taken to hold a matter.
bool isNominalWindow(const QString &window)
{
    for (const char *w : {"frmJournalEntries", "frmNominalMemo", "frmNominalPayments", "frmNominalReceipts"})
        if (window == QLatin1String(w))
            return true;
    return false;
}

// The report windows' criteria show no names: a code stands in its box as typed.
bool isReportWindow(const QString &window)
{
    // The underscore is part of the prefix: "frmNR_AuditTrail" counts as a report window,
    // "frmNominalTrans" does not.
    for (const char *prefix : {"frmCR_", "frmNR_", "frmTR_", "frmSR_", "frmAR_"})
        if (window.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

// The kind of a code box by its name, the same in every window.
const Kind *kindOf(const QString &window, const QString &box)
{
    // The order of the steps matters: exceptions for single windows first, then txtTrans by its
    // window, then the table of names, and dates last. The first match is returned.
    const QString base = baseName(box);
    // Built on the first call and kept. It holds pointers to the constants above, which last as
    // long as the program.
    static const QHash<QString, const Kind *> byName = {
        {"txtMatter", &kMatter},         {"txtMatterRef", &kMatter},       {"txtCliRef", &kClient},
        {"txtSupplier", &kSupplier},     {"txtCreditor", &kSupplier},      {"txtAccount", &kSupplier},
        {"txtSupAccount", &kSupplier},   {"txtFeeEarner", &kFeeEarner},    {"txtPartner", &kFeeEarner},
        {"txtCliPartner", &kFeeEarner},  {"txtVatCode", &kVatCode},        {"txtIssueCostVat", &kVatCode},
        {"txtSupplierVat", &kVatCode},   {"txtMatterType", &kMatterType},  {"txtDetailsCode", &kMatterType},
        {"txtNomAccount", &kOfficeBank}, {"txtBankAccount", &kOfficeBank}, {"txtOfficeBank", &kOfficeBank},
        {"txtClientBank", &kClientBank}, {"txtTransferAc", &kClientBank},  {"txtNominal", &kNominal},
        {"txtRetTax", &kNominal},        {"txtType", &kSupplierType},      {"txtClientType", &kClientType},
        {"txtDBCode", &kDbCode},         {"txtLocal", &kLocality},         {"txtLocality", &kLocality},
        {"txtGenRef", &kGeneral},        {"txtGeneralRef", &kGeneral},     {"txtGrade", &kGrade},
        {"txtDepartment", &kDepartment}, {"txtUTType", &kUndertakingType},
    };
    // The table would give the office bank for this name, so the windows that want another account
    // are settled before it is consulted.
    if (window == QLatin1String("frmRequestCheque") && box == QLatin1String("txtBankAccount"))
        return &kClientBank;
    if (window == QLatin1String("frmCostPayBatch") && box == QLatin1String("txtBankAccount1"))
        return &kClientBank;
    if (window == QLatin1String("frmMisCharges") && box == QLatin1String("txtNomAccount"))
        return &kNominal;
    // The fixture's supplier has nothing to pay: refused, and said so; an empty box is left freely.
    if (window == QLatin1String("frmCreditorAllocPayment") && box == QLatin1String("txtTrans"))
        return &kSupplierNothingDue;
    // Reached after the allocation window's own case above; that window is also in the supplier
    // list and would otherwise be driven with ACM001 as a valid value.
    if (base == QLatin1String("txtTrans"))
        return isSupplierWindow(window) ? &kSupplier : isNominalWindow(window) ? &kNominal : &kMatter;

    // A name not in the table gives a null pointer, and the search goes on to the dates.
    if (const Kind *k = byName.value(base))
        return k;
    // Matches part of the full name, since the "_0" that marks a From date is lost in the base
    // name: "txtDate_0" gets 1 June, "txtDate_1" gets 16 June.
    for (const char *date : {"Date", "txtTakeOn", "txtMatterStart", "txtLimitation", "txtDiary"})
        if (box.contains(QLatin1String(date)))
            return box.endsWith(QLatin1String("_0")) ? &kDateFrom : &kDate; // a From date before its To
    // No kind was found; walk reports this as a failure, so a newly checked box cannot go by
    // unnoticed.
    return nullptr;
}

// Where a window says why in its own words, or otherwise than by one message box.
struct BoxRow
{
    // Compared with the window's whole name.
    const char *window;
    // The full name of the box, not its base name, which is why both sides of a transfer have
    // their own rows.
    const char *box;
    // Left null, the wording is not checked, just where the focus is and how many messages came.
    const char *why = nullptr;
    bool inCaption = false; // the window says it in its caption, not in a message box
    int messages = 1;       // message boxes that say it (typing may ask before Tab does); none: the window
                            // shows `why` beside the box
};

// Three ways of refusing are listed: a message box in the window's own words, a note in the
// caption, and a text beside the box. The last two expect no message box at all, so a window that
// began to show one would fail.
const BoxRow kRows[] = {
    {"frmCostPayment", "txtNomAccount", "Nominal account 7777 is invalid or closed."},
    {"frmCreditorAllocPayment", "txtNomAccount", "(Invalid or Closed Account)", true, 0},
    {"frmCreditorAllocPayment", "txtTrans", "Supplier ACM001 has nothing to pay or allocate."},
    {"frmClientPayments", "txtNomAccount", "(Invalid Account Code)", true, 0},
    {"frmClientReceipts", "txtNomAccount", "(Invalid or Closed Account)", true, 0},
    {"frmCreditorPayments", "txtNomAccount", "(Invalid or Closed Account)", true, 0},
    {"frmMisCharges", "txtNomAccount", "(Invalid or Closed Account)", true, 0},
    {"frmNominalPayments", "txtNomAccount", "(Invalid or Closed Account)", true, 0},
    {"frmNominalReceipts", "txtNomAccount", "(Invalid or Closed Account)", true, 0},
    // Said beside the box, in the account's name.
    {"frmClientBatchTransfer", "txtBankAccount1", "Invalid or Closed Account", false, 0},
    {"frmClientBatchTransfer", "txtBankAccount2", "Invalid or Closed Account", false, 0},
    {"frmNominalTransfers", "txtBankAccount1", "Invalid or Closed Account", false, 0},
    {"frmNominalTransfers", "txtBankAccount2", "Invalid or Closed Account", false, 0},
    {"frmTransfers", "txtBankAccount1", "Invalid or Closed Account", false, 0},
    {"frmTransfers", "txtBankAccount2", "Invalid or Closed Account", false, 0},
    {"frmCreditorTrans", "txtAccount", "Invalid Account Code", false, 0},
    {"frmNominalTrans", "txtNomAccount", "Invalid Account Code", false, 0},
};

// Boxes a window checks on leaving that are not driven here, and why.
struct NotDriven
{
    const char *window; // empty: any window
    const char *box;    // the name, or the base name of every box of an array
    const char *reason;
};

// A row here goes before the box's kind: walk leaves the box out even if kindOf knows how to drive
// it, as with txtTransDate in frmCostPayment. The reasons are for the reader; the code does not
// use them.
const NotDriven kNotDriven[] = {
    {"", "txtTransGross", "an amount"},
    {"", "txtTransNet", "an amount"},
    {"", "txtTransVat", "an amount"},
    {"", "txtTotal", "an amount"},
    {"", "txtAmountPaid", "an amount"},
    {"", "txtRetAmount", "an amount"},
    {"", "txtFeeAdjust", "an amount"},
    {"", "txtUnPay", "an amount"},
    {"", "txtDebit", "an amount"},
    {"", "txtCredit", "an amount"},
    {"", "txtMatterBudget", "an amount"},
    {"", "txtMatterValue", "an amount"},
    {"", "txtMatterLoanValue", "an amount"},
    {"", "txtMatterSettleValue", "an amount"},
    {"", "txtBandValue", "an amount"},
    {"", "txtRate", "a rate"},
    {"", "txtPettyCashGross", "an amount"},
    {"", "txtTopAmount", "an amount"},
    {"", "txtLimit", "an amount"},
    {"", "txtBudget", "an amount"},
    {"", "txtLastYear", "an amount"},
    {"", "txtCopies", "a number of copies"},
    {"", "txtDepth", "a number of lines"},
    {"", "txtHoriz", "a measure"},
    {"", "txtVert", "a measure"},
    {"", "txtPage", "a page number"},
    {"", "txtPeriod", "a period number"},
    {"", "txtNumberTrans", "a count"},
    {"", "txtUnits", "a number of units"},
    {"", "txtMultiplier", "a rate number"},
    {"", "txtWeekNumber", "a week number"},
    {"", "txtWeek", "a week number"},
    {"", "txtTimeUnit", "a number of minutes"},
    {"", "txtS239Limit", "an amount"},
    {"", "txtInvoiceNumber", "a number"},
    {"", "txtTransNumber", "a transaction number"},
    {"", "txtName", "a name"},
    {"", "txtFirstName", "a name"},
    {"", "txtLastName", "a name"},
    {"", "txtDescription", "a text"},
    {"", "txtAccountName", "a name"},
    {"", "txtUserName", "a name"},
    {"", "txtBackupName", "a file name"},
    {"", "txtPath", "a folder"},
    {"", "txtCurrentPass", "a password"},
    {"", "txtConfirmPass", "a password"},
    {"", "txtBillNumber",
     "a bill of the matter chosen before it: the bill journeys drive it over a matter with bills"},
    {"", "txtPettyCash", "a petty cash entry's number"},
    {"frmCostPayment", "txtTrans", "takes only a matter with a bill outstanding: the bill journeys drive it"},
    {"frmCreditNote", "txtTrans", "takes only a matter with a bill: the bill journeys drive it"},
    {"frmCancelPaidBill", "txtTrans", "takes only a matter with a paid bill: the bill journeys drive it"},
    {"frmClientDetails", "txtCliRef", "the record's own key: a reference not on file starts a new client"},
    {"frmClientDetails", "txtCliOldRef", "the record's own key: an old reference finds a client"},
    {"frmClientDetails", "txtMatterRef", "the record's own key: finds a matter of the client on view"},
    {"frmCreditorDetails", "txtReference",
     "the record's own key: a reference not on file starts a new supplier"},
    {"frmFeeEarner", "txtCode", "the record's own key: a code not on file starts a new fee earner"},
    {"frmCodes", "txtCode", "the record's own key: a code not on file starts a new code"},
    {"frmIntBands", "txtBandCode", "the record's own key: a band not on file starts a new band"},
    {"frmNominalDetails", "txtNomAccount", "the record's own key: a code not on file starts a new account"},
    {"frmArchiveDetails", "txtCliRef", "the record's own key, of the archive"},
    {"frmArchiveDetails", "txtMatterRef", "the record's own key, of the archive"},
    {"frmCR_ClientsDB", "txtDBCode_1", "each box takes a code the others do not hold: txtDBCode_0 is driven"},
    {"frmCR_ClientsDB", "txtDBCode_2", "each box takes a code the others do not hold: txtDBCode_0 is driven"},
    {"frmCR_ClientsDB", "txtDBCode_3", "each box takes a code the others do not hold: txtDBCode_0 is driven"},
    {"frmCR_ClientsDB", "txtDBCode_4", "each box takes a code the others do not hold: txtDBCode_0 is driven"},
    {"frmNR_SavedBankRec", "txtNomAccount", "takes only a bank account with a saved reconciliation"},
    {"frmCancelPettyCash", "txtNomAccount", "reached past a petty cash entry chosen first"},
    {"frmCancelPettyCash", "txtPettyCashDate", "reached past a petty cash entry chosen first"},
    {"frmCostPayment", "txtTransDate", "reached past a matter with a bill outstanding"},
    {"frmCostPayment", "txtRetTax", "reached past a matter with a bill outstanding"},
    {"frmCostPayment", "txtTransferAc", "reached past a matter with a bill outstanding"},
    {"frmCreditNote", "txtTransDate", "reached past a matter with a bill"},
    {"frmInvoiceSetup", "txtMatter", "takes only a matter with a bill to print"},
    {"frmCreditNoteSetup", "txtMatter", "takes only a matter with a credit note to print"},
    {"frmTimeTransfers", "txtTrans", "takes only a matter with time to move"},
    {"frmTimeTransfers", "txtTransDate", "reached past a matter with time to move"},
    {"frmTimeWriteOff", "txtTrans", "takes only a matter with time to write off"},
    {"frmTimeWriteOff", "txtTransDate", "reached past a matter with time to write off"},
    {"frmTimeSheets", "txtTrans", "reached past the sheet's fee earner"},
    {"frmTimeSheets", "txtTransDate", "reached past the sheet's fee earner"},
};

// Windows whose boxes are disabled as they open, until an option, a record or an earlier box is chosen.
const QSet<QString> kDisabledAtOpening = {
    "frmCR_MattersPeriod", "frmCR_Undertakings", "frmCancelPaidBill",   "frmClientDetails",
    "frmClientPayments",   "frmCostPayBatch",    "frmCreditorPayments", "frmIntBands",
    "frmNR_AuditTrail",    "frmNR_BankRecItems", "frmNR_Daybooks",      "frmNR_TrialBalance",
    "frmNominalDetails",   "frmRequestCheque",   "frmRequestProcess",   "frmSR_SupplierDetails",
    "frmTR_TimeSheets",    "frmTR_TimeUtil",     "frmTimeRec",
};

// Answers every message as a user who only reads it would (OK, else No, else Cancel) and keeps what it was
// told; the test judges the messages, not their answers.
struct Reader : AnyBox
{
    // The order is that of preference, so a Yes/No question gets No and the window does not go on
    // to change anything on the strength of a Yes.
    Reader() { preferred = {MsgResult::vbOK, MsgResult::vbNo, MsgResult::vbCancel}; }
};

// Puts on file one row for each valid value in the kinds above, so those constants and these rows
// have to be changed together.
class EntryWindowsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setUpPractice();
        platform::db::Connection &c = common::DataConnection;
        c.execute(
            QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount, Status) VALUES "
                           "('7650', 'Office Bank', 'G', 1, 'O'), ('7700', 'Client Bank', 'G', 1, 'O'), "
                           "('1220', 'Printing and Stationery', 'N', 0, 'O')"));
        c.execute(QStringLiteral("UPDATE Settings1 SET DefaultOffice = '7650'"));
        c.execute(
            QStringLiteral("INSERT INTO FeeEarners (Code, Description) VALUES ('FE1', 'Anne Partner')"));
        c.execute(
            QStringLiteral("INSERT INTO MatterTypes (Code, Description) VALUES ('CONV', 'Conveyancing')"));
        c.execute(QStringLiteral("INSERT INTO CreditorTypes (Code, Description) VALUES ('SE', "
                                 "'Property searches')"));
        // The balance of 0 is what makes the allocation window refuse this supplier, as
        // kSupplierNothingDue expects.
        c.execute(QStringLiteral("INSERT INTO Creditors (Reference, Name, Balance) VALUES ('ACM001', "
                                 "'Acme Searches', 0)"));
        // Makes sure the seven code tables can be read before anything is inserted, so that a
        // wrong table name stops the set-up at this point.
        for (const char *table : {"ClientTypes", "DBCodes", "LocalityCodes", "GeneralCodes", "GradeCodes",
                                  "DeptCodes", "UndertakingTypes"})
            ASSERT_NO_THROW(c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))));
        c.execute(QStringLiteral("INSERT INTO ClientTypes (Code, Description) VALUES ('PRV', 'Private')"));
        c.execute(QStringLiteral("INSERT INTO DBCodes (Code, Description) VALUES ('A1', 'Alpha')"));
        c.execute(QStringLiteral("INSERT INTO LocalityCodes (Code, Description) VALUES ('LO', 'Local')"));
        c.execute(QStringLiteral("INSERT INTO GeneralCodes (Code, Description) VALUES ('GE', 'General')"));
        c.execute(
            QStringLiteral("INSERT INTO GradeCodes (Code, Description) VALUES ('PA', 'Partner grade')"));
        c.execute(QStringLiteral("INSERT INTO DeptCodes (Code, Description) VALUES ('CO', "
                                 "'Conveyancing department')"));
        c.execute(QStringLiteral("INSERT INTO UndertakingTypes (Code, Description) VALUES ('UT', "
                                 "'Undertaking to pay')"));
        // The client comes before the matter that refers to it; Smith is the name the windows must
        // show.
        c.execute(QStringLiteral("INSERT INTO Client_Details (Reference, First_Name, Last_Name) VALUES "
                                 "('SMI001', 'Jo', 'Smith')"));
        c.execute(QStringLiteral("INSERT INTO Matter_Details (Number, Reference, Fee_Earner, Description, "
                                 "Status, Office_Bal, Client_Bal, Time_Bal) VALUES ('SMI001001', 'SMI001', "
                                 "'FE1', 'Purchase of 4 High Street', 'O', 0, 0, 0)"));
        // Period and month are both June, matching the valid dates 01/06/2026 and 16/06/2026. A
        // date in another month can bring up a question, and a valid value must bring up none.
        setPeriod(6);
        c.execute(QStringLiteral("UPDATE SystemSettings SET CurrentMonth = 6"));
        logIn(QStringLiteral("ANN"), allRights());
        showMain();
        // Called after the tables are filled, so that the settings in memory are the ones written
        // above.
        common::Load_System_Settings();
        // Focus and key presses need an active window, so the set-up stops if the main window
        // cannot become one.
        ASSERT_TRUE(testsupport::showActive(main));
    }
    void TearDown() override
    {
        // The windows unload as if the program were quitting; the flag is put back before the base
        // class runs, so that it does not carry over into the next test.
        common::QuitRequested = true;
        // The main window is left to the base class. The loaded state is asked again for each one,
        // as closing one window may have closed another.
        for (Form *w : Forms::loaded())
            if (w != main && w->isLoaded())
                w->unload();
        common::QuitRequested = false;
        ShellTest::TearDown();
    }
    // Replaces the whole text of the box by typing. False means that the focus could not get
    // there, for instance because another box kept it; whether the text is accepted shows later,
    // when the box is left.
    static bool retype(QLineEdit *box, const QString &text)
    {
        if (!focusTo(box))
            return false;
        box->selectAll();
        typeText(box, text);
        return true;
    }
};

// Every window, every box.
class BoxesByTabTest : public EntryWindowsTest
{
protected:
    void SetUp() override
    {
        EntryWindowsTest::SetUp();
        // A window shown modally does not return to the test until it closes, so it is walked and
        // closed from inside this hook. Other windows are walked by the test itself.
        previousHook = Form::setModalHook([this](Form &form) {
            // A dialog the window under test opens on its own is not walked: it is closed.
            if (!walking)
                walk(form);
            close(form);
        });
    }
    void TearDown() override
    {
        // Put back first, because the hook uses this object and the reader, a local of the test
        // body that is gone by now.
        Form::setModalHook(std::move(previousHook));
        EntryWindowsTest::TearDown();
    }

    // What the window must say about the invalid value of the box.
    static BoxRow rowOf(const QString &window, const QString &box, const Kind &kind)
    {
        // A row for this very box wins over the general rules below.
        for (const BoxRow &r : kRows)
            if (box == QLatin1String(r.box) && window == QLatin1String(r.window))
                return r;
        // Compares addresses, not contents, so it holds for these two constants themselves and not
        // for a copy of them.
        if (&kind == &kDate || &kind == &kDateFrom)
            return {"", "", "Incorrect date format"};
        // No particular wording is asked for, but there must be exactly one message.
        return {"", "", nullptr, false, 1};
    }
    static const NotDriven *notDriven(const QString &window, const QString &box)
    {
        // Both names are tried: a row "txtTransNet" covers a whole array, while "txtDBCode_1"
        // leaves out that box alone and lets txtDBCode_0 be driven.
        const QString base = baseName(box);
        for (const NotDriven &n : kNotDriven)
            if ((base == QLatin1String(n.box) || box == QLatin1String(n.box)) &&
                (!*n.window || window == QLatin1String(n.window)))
                return &n;
        return nullptr;
    }

    // Brings the box's page to the front, as the user clicks its tab.
    static void reveal(QLineEdit *box)
    {
        // child stays one step below w on the way up, so at each container it is the branch that
        // holds the box.
        for (QWidget *child = box, *w = box->parentWidget(); w; child = w, w = w->parentWidget()) {
            if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
                const int page = tabs->indexOf(child);
                if (page >= 0 && tabs->isTabEnabled(page))
                    tabs->setCurrentIndex(page);
            } else if (auto *stack = qobject_cast<QStackedWidget *>(w);
                       stack && !qobject_cast<QTabWidget *>(stack->parentWidget())) {
                // A stack can bring forward just its own pages, and child is that page here, not
                // the box further down.
                stack->setCurrentWidget(child);
            }
        }
        QCoreApplication::processEvents();
    }

    // Looks in the caption, the visible labels and the other visible boxes. The box itself is left
    // out, since finding the text the test typed there would prove nothing. Part of a text is
    // enough: "Smith" is found in "Jo Smith".
    static bool showsText(const QWidget *window, const QLineEdit *box, const QString &text)
    {
        if (window->windowTitle().contains(text))
            return true;
        for (const QLabel *l : window->findChildren<QLabel *>())
            if (l->isVisible() && l->text().contains(text))
                return true;
        for (const QLineEdit *e : window->findChildren<QLineEdit *>())
            if (e != box && e->isVisible() && e->text().contains(text))
                return true;
        return false;
    }

    // Invalid, then valid, left by the key.
    void drive(Form &w, QLineEdit *box, const Kind &kind, bool byEnter)
    {
        // The invalid value goes first and the valid one follows in the same box, which also shows
        // that the window recovers from a refusal. It leaves the focus free to reach the next box.
        const QString where = w.formName() + QLatin1Char('.') + box->objectName() +
                              (byEnter ? QStringLiteral(" by Enter") : QStringLiteral(" by Tab"));
        SCOPED_TRACE(where.toStdString());
        // The one difference between the two runs of a box is the key that leaves it.
        const auto leave = [byEnter] { byEnter ? testsupport::pressEnter() : tab(); };
        // Cleared before the typing and not just before the key, because some windows speak up
        // while the text is being typed.
        reader->told.clear();
        // Not being able to reach the box is recorded together with what the windows said, and the
        // walk goes on with the next box.
        if (!retype(box, QString::fromLatin1(kind.invalid))) {
            ADD_FAILURE() << where.toStdString() << ": the focus cannot reach the box from "
                          << (focused() ? focused()->objectName().toStdString() : "nowhere") << " ("
                          << reader->told.join(QStringLiteral(" | ")).toStdString() << ")";
            return;
        } else {
            leave();
            expectRefused(w, box, kind);
        }
        // The refusal's message must not count against the valid value.
        reader->told.clear();
        // An empty valid value cannot be typed, so the box is cleared instead.
        if (*kind.valid) {
            ASSERT_TRUE(retype(box, QString::fromLatin1(kind.valid))) << where.toStdString();
        } else {
            ASSERT_TRUE(focusTo(box)) << where.toStdString();
            testsupport::clearText(box);
        }
        leave();
        expectTaken(w, box, kind);
    }

    // Uses EXPECT throughout, so one run reports the focus, the message and the wording together.
    void expectRefused(Form &w, QLineEdit *box, const Kind &kind)
    {
        const QString where = w.formName() + QLatin1Char('.') + box->objectName();
        const BoxRow row = rowOf(w.formName(), box->objectName(), kind);
        EXPECT_EQ(focused(), box) << where.toStdString() << ": the focus stays after " << kind.invalid
                                  << ", not in "
                                  << (focused() ? focused()->objectName().toStdString() : "nothing");
        // A null reason becomes an empty text, which switches off the checks of wording below.
        const QString why = row.why ? QString::fromLatin1(row.why) : QString();
        if (row.inCaption) {
            EXPECT_TRUE(w.windowTitle().contains(why))
                << where.toStdString() << ": the caption is " << w.windowTitle().toStdString();
        }
        // The count is exact: no message where one is due fails, and so does the same message
        // shown twice.
        EXPECT_EQ(reader->told.size(), row.messages)
            << where.toStdString()
            << " says why once: " << reader->told.join(QStringLiteral(" | ")).toStdString();
        // With no message box and nothing in the caption, the reason has to be readable somewhere
        // in the window.
        if (!row.inCaption && row.messages == 0 && !why.isEmpty()) {
            EXPECT_TRUE(showsText(&w, box, why)) << where.toStdString() << " does not show " << row.why;
        }
        // The first message has to give the reason. The list is tested for being empty because
        // front() needs an element; a missing message has already failed the count.
        if (!row.inCaption && !why.isEmpty() && !reader->told.isEmpty()) {
            EXPECT_TRUE(reader->told.front().contains(why))
                << where.toStdString() << " says " << reader->told.front().toStdString();
        }
    }

    // The focus has moved on, the text stands as typed and no message came. The name is looked for
    // just where the kind has one and the window is known to show it.
    void expectTaken(Form &w, QLineEdit *box, const Kind &kind)
    {
        const QString where = w.formName() + QLatin1Char('.') + box->objectName();
        EXPECT_NE(focused(), box) << where.toStdString() << ": the focus moves on from " << kind.valid << " ("
                                  << reader->told.join(QStringLiteral(" | ")).toStdString() << ")";
        EXPECT_EQ(box->text(), QString::fromLatin1(kind.valid)) << where.toStdString() << ": the value stays";
        EXPECT_TRUE(reader->told.isEmpty())
            << where.toStdString() << " says " << reader->told.join(QStringLiteral(" | ")).toStdString();
        if (kind.shown && !isReportWindow(w.formName()) && !showsNoName.contains(w.formName())) {
            EXPECT_TRUE(showsText(&w, box, QString::fromLatin1(kind.shown)))
                << where.toStdString() << " does not show " << kind.shown;
        }
        // Counts each value left this far, so a box driven by both Tab and Enter counts twice.
        ++driven;
    }

    void walk(Form &w)
    {
        const QString name = w.formName();
        // Set for the whole walk, so that a dialog opened by leaving a box is closed by the hook
        // and not walked in its turn.
        walking = true;
        for (QLineEdit *box : w.findChildren<QLineEdit *>()) {
            ValidationModel *model = ValidationModel::ruling(box);
            // The line edits inside combo and spin boxes belong to those controls and are not code
            // boxes.
            if (!model || !model->hasCheck(box) || qobject_cast<QComboBox *>(box->parentWidget()) ||
                qobject_cast<QAbstractSpinBox *>(box->parentWidget()))
                continue;
            const QString boxName = box->objectName();
            const QString where = name + QLatin1Char('.') + boxName;
            // Asked before the kind, so a listed box needs no kind of its own.
            if (notDriven(name, boxName))
                continue;
            const Kind *kind = kindOf(name, boxName);
            if (!kind) {
                // A box that gains a check on leaving must be given a kind in kindOf or a reason
                // in kNotDriven.
                ADD_FAILURE() << where.toStdString() << " is checked on leaving but has no row";
                continue;
            }
            // Comes before the test below, because a box on a page that is not in front does not
            // count as visible.
            reveal(box);
            if (!box->isVisible() || !box->isEnabled() || box->isReadOnly()) {
                // Being listed excuses the whole window, not a single box; in other windows an
                // unreachable box goes on the list that must end up empty.
                if (!kDisabledAtOpening.contains(name))
                    unreached.append(where);
                continue;
            }
            // Tab is tried on each box that can be reached, Enter on the few named in enterCases.
            drive(w, box, *kind, false);
            if (enterCases.contains(where))
                drive(w, box, *kind, true);
        }
        walking = false;
    }

    // Closes the window whatever it asks: leaving unsaved, else agreeing.
    void close(Form &form) { closeWhateverAsked(form, reader->preferred); }
    void closeEverything()
    {
        closeEveryWindow([this](Form &f) { close(f); });
    }

    // Held so that TearDown can put back the hook that was there before.
    Form::ModalHook previousHook;
    // The hook and drive both follow this pointer, so the test must set it before it opens a
    // window.
    Reader *reader = nullptr;
    bool walking = false;
    int driven = 0;
    QStringList unreached;
    // Entries are the window and the box joined by a dot, as walk puts them together.
    QSet<QString> enterCases;
    // Windows that take a code without showing its name; the rest of the checks still apply to
    // them.
    QSet<QString> showsNoName;
};

TEST_F(BoxesByTabTest, EveryCodeAndDateBoxTakesAValidValueAndKeepsTheFocusOnAnInvalidOne)
{
    // Has to be in place before the first window opens, since it answers the messages that opening
    // or closing may bring.
    Reader answers;
    reader = &answers;
    enterCases = {
        QStringLiteral("frmClientReceipts.txtNomAccount"), QStringLiteral("frmClientReceipts.txtTrans"),
        QStringLiteral("frmCreditorAllocPayment.txtTrans"), QStringLiteral("frmJournalEntries.txtTransDate")};
    showsNoName = {QStringLiteral("frmCreditorDetails"), QStringLiteral("frmExportMatterTrans")};
    // The names come from the program's own catalogue, so a newly registered window is walked
    // without a change here.
    const QStringList names = shell::registeredWindows();
    // With few or no names the loop would pass without having tested much.
    ASSERT_GT(names.size(), 100);
    QStringList neverShown;
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const int before = driven;
        // An exception from one window is recorded under its name, and the others still get their
        // turn.
        try {
            if (shell::openWindow(name, shell::OpenKind::Child)) {
                Form *form = Forms::find(name);
                // Reached by windows that stay open after openWindow returns; a modal one has been
                // walked and closed by the hook by then.
                if (form && form->isVisible() && !walking)
                    walk(*form);
            }
        } catch (const std::exception &e) {
            ADD_FAILURE() << name.toStdString() << ": " << e.what();
        }
        // Nothing was driven and the window is not there. A modal window without a box to drive
        // can end up here too, so the list is printed and not treated as a failure.
        if (driven == before && !Forms::find(name))
            neverShown.append(name);
        // Each window starts with nothing left over from the one before, and this is done even
        // after a fatal failure, before the loop gives up.
        closeEverything();
        if (HasFatalFailure())
            return;
    }
    // Guards against a run in which the boxes were passed over and no check was made.
    EXPECT_GT(driven, 20);
    EXPECT_TRUE(unreached.isEmpty()) << unreached.join(QLatin1Char(' ')).toStdString();
    // Printed on success too, to show how much the walk covered.
    std::cout << "boxes driven: " << driven
              << "\nnot reached at opening: " << unreached.join(QLatin1Char(' ')).toStdString()
              << "\nnot shown: " << neverShown.join(QLatin1Char(' ')).toStdString() << std::endl;
}

// A date outside the system month is asked about once: after Yes, leaving the box again asks nothing.
TEST_F(EntryWindowsTest, PayAllocateAsksAboutADateOutsideTheMonthOnce)
{
    // With the flag on and June as the system month, 16 December is a date to be asked about.
    common::CheckMonthFlag = true;
    common::SystemMonth = 6;
    ASSERT_TRUE(shell::openWindow(QStringLiteral("frmCreditorAllocPayment"), shell::OpenKind::Child));
    Form *w = Forms::find(QStringLiteral("frmCreditorAllocPayment"));
    ASSERT_TRUE(w);
    auto *date = testsupport::control<QLineEdit>(w, QStringLiteral("txtTransDate"));
    ASSERT_TRUE(date);
    // One Yes is queued for three visits to the box, so a second question would have no answer
    // waiting.
    messages().answer(testsupport::MsgResult::vbYes, QStringLiteral("'16/Dec/2026' is a different month"));
    ASSERT_TRUE(retype(date, QStringLiteral("16/12/2026")));
    tab();
    // The question comes once the focus has moved on; after the Yes it stays where it went.
    QCoreApplication::processEvents();
    EXPECT_NE(focused(), date);
    // The date is left unchanged on these two visits; the focus has to move on each time without a
    // question.
    for (int again = 0; again < 2; ++again) {
        ASSERT_TRUE(focusTo(date));
        tab();
        QCoreApplication::processEvents();
        EXPECT_NE(focused(), date) << again;
    }
    // Counts the messages over the three visits: the one question and nothing after it.
    EXPECT_EQ(messages().messages().size(), 1);
    messages().verifyAllUsed();
}

} // namespace
