/*
 * Edits the practice-wide preferences, and opens only for a manager while nobody else is logged
 * in. Form_Load takes a hold on the main data file, records the process code and then fills the
 * boxes, first through the shared details form and then from Counters and Settings1. Field checks
 * run through the validation model, and some of them also tidy the text in their box. Save
 * collects the boxes into two value structs, writes them with one call and updates the settings in
 * memory only after a commit. Form_Unload gives up the process code and the hold and refreshes the
 * main window's title.
 */
#include "settings/windows/frmCompanyPrefs.h"

#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "datafiles/FileNames.h"
#include "datafiles/Locations.h"
#include "platform/db/Office.h"
#include "platform/db/Recordset.h"
#include "platform/db/TransactionGuard.h"
#include "platform/os/Clock.h"
#include "platform/os/Machine.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Change.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "settings/SettingsRecords.h"
#include "settings/windows/SettingsControls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/PickList.h"
#include "widgets/frmMonthView.h"
#include "widgets/frmNominalList.h"
#include "widgets/frmVatList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace settings {

namespace ui = platform::ui;
namespace rt = platform::runtime;
using common::DataConnection;

namespace {

QCheckBox *prefsCheck(QWidget *parent, const QString &name, const QString &text)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

QStringList prefsMonthNames()
{
    QStringList names;
    // Month 1 goes to position 0, so a position in the list is one less than its month number.
    for (int m = 1; m <= 12; ++m)
        names << rt::MonthName(m);
    return names;
}

// The preferences are a task done alone: who keeps them waiting, each user logged in elsewhere with the
// computer the user is on, and then any other workstation attached with no one logged in on it yet.
QStringList prefsOthersLoggedIn()
{
    // The current user is left out by name in any case, so a second login under the same name is
    // not reported here.
    QStringList who;
    platform::db::Recordset users =
        DataConnection.query(QStringLiteral("SELECT UserName, ComputerName FROM Users WHERE Active = ? AND "
                                            "UserName COLLATE NOCASE <> ? COLLATE NOCASE "
                                            "ORDER BY UserName COLLATE NOCASE"),
                             {true, common::CurrentUser});
    for (; !users.eof(); users.moveNext()) {
        // A flag whose program has gone names nobody.
        if (!common::User_Logged_In_Elsewhere(DataConnection, users.text(QStringLiteral("UserName"))))
            continue;
        // The computer is optional: the entry reads "Ann on PC2", or just "Ann" when none is
        // stored. prefsOtherWorkstations relies on the " on " form to recognise computers already
        // named.
        const QString computer = users.text(QStringLiteral("ComputerName")).trimmed();
        who << users.text(QStringLiteral("UserName")) +
                   (computer.isEmpty() ? QString() : QStringLiteral(" on ") + computer);
    }
    return who;
}

// Lists attached computers that no entry in `named` accounts for, leaving out this one and
// repeats. On PC1, with PC1, PC2 and PC3 attached and "Ann on PC2" already named, the result is
// "someone on PC3".
QStringList prefsOtherWorkstations(const QStringList &named)
{
    const QString here = platform::os::computerName().trimmed();
    QStringList who;
    for (const QString &attached : common::Attached_Computers()) {
        const QString computer = attached.trimmed();
        const QString someone = QStringLiteral("someone on ") + computer;
        if (computer.compare(here, Qt::CaseInsensitive) == 0 || who.contains(someone) ||
            std::any_of(named.begin(), named.end(), [&computer](const QString &n) {
                return n.endsWith(QStringLiteral(" on ") + computer, Qt::CaseInsensitive);
            }))
            continue;
        who << someone;
    }
    return who;
}

QString prefsWaitingText(QStringList who)
{
    if (who.isEmpty())
        who << QStringLiteral("another workstation");
    // The last name is taken off to choose the ending: one name gives "Ann is.", three give "Ann,
    // Bob and Carl are."
    const QString last = who.takeLast();
    return QStringLiteral("Practice Preferences can be changed only when nobody else is logged in: ") +
           (who.isEmpty()
                ? last + QStringLiteral(" is.")
                : who.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last + QStringLiteral(" are."));
}

// Kept as text because account codes are text; for codes of exactly four digits, text order and
// number order agree. The picker and officeBank_Okay share these bounds, so both must be
// considered when they change.
const QString kPrefsLowestOfficeBank = QStringLiteral("7650");
const QString kPrefsHighestOfficeBank = QStringLiteral("7699");

} // namespace

frmCompanyPrefs::frmCompanyPrefs() : PracticeDetailsForm(prefsMonthNames())
{
    // VAT
    txtIssueCostVat = namedBox(Frame3, QStringLiteral("txtIssueCostVat"), 2, true);
    txtSupplierVat = namedBox(Frame3, QStringLiteral("txtSupplierVat"), 2, true);
    for (QLineEdit *box : {txtIssueCostVat, txtSupplierVat})
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    // Index 0 belongs to the issue cost code and 1 to the supplier code; cmdVatList_Click chooses
    // the box and label by the same numbers.
    for (int i = 0; i < 2; ++i)
        cmdVatList[i] =
            pickerButton(Frame3, QStringLiteral("cmdVatList_%1").arg(i), QStringLiteral("Select VAT rate"));
    labIssueCostVat = new QLabel(Frame3);
    labIssueCostVat->setObjectName(QStringLiteral("labIssueCostVat"));
    labSupplierVat = new QLabel(Frame3);
    labSupplierVat->setObjectName(QStringLiteral("labSupplierVat"));
    // Left without text here, since the wording depends on CostTerm and Form_Load fills it in.
    labIssueCosts = captionFor(QString(), txtIssueCostVat, Frame3);
    labIssueCosts->setObjectName(QStringLiteral("labIssueCosts"));
    {
        // The shared rows for the VAT basis and the limit come first in this grid, so the window's
        // own rows begin at 3.
        QGridLayout *grid = vatBasisGrid(3);
        grid->addWidget(new QLabel(QStringLiteral("Default VAT Rates:-"), Frame3), 3, 0, 1, 4);
        grid->addWidget(labIssueCosts, 4, 0);
        grid->addWidget(txtIssueCostVat, 4, 1);
        grid->addWidget(cmdVatList[0], 4, 2);
        grid->addWidget(labIssueCostVat, 4, 3);
        grid->addWidget(captionFor(QStringLiteral("Supplier Invoice\\Credit Note"), txtSupplierVat, Frame3),
                        5, 0);
        grid->addWidget(txtSupplierVat, 5, 1);
        grid->addWidget(cmdVatList[1], 5, 2);
        grid->addWidget(labSupplierVat, 5, 3);
        grid->setColumnMinimumWidth(3, 60);
    }

    // Invoices, time and cheques
    txtInvoiceNumber = namedBox(Frame2, QStringLiteral("txtInvoiceNumber"), 10, true);
    chkCreateInvoice =
        prefsCheck(Frame2, QStringLiteral("chkCreateInvoice"), QStringLiteral("Create Invoices"));
    {
        // txtTimeUnit and chkChequePrint are made by the base class and only placed here, between
        // and after the window's own fields.
        auto *grid = new QGridLayout(Frame2);
        grid->addWidget(captionFor(QStringLiteral("Default Invoice Number"), txtInvoiceNumber, Frame2), 0, 0);
        grid->addWidget(txtInvoiceNumber, 0, 1, 1, 2);
        grid->addWidget(chkCreateInvoice, 1, 0, 1, 3, Qt::AlignLeft);
        grid->addWidget(captionFor(QStringLiteral("One time unit ="), txtTimeUnit, Frame2), 2, 0);
        grid->addWidget(txtTimeUnit, 2, 1);
        grid->addWidget(new QLabel(QStringLiteral("mins"), Frame2), 2, 2);
        grid->addWidget(chkChequePrint, 3, 0, 1, 3, Qt::AlignLeft);
    }

    // Period
    txtOBDate = namedBox(Frame5, QStringLiteral("txtOBDate"), 10);
    cmdDate = pickerButton(Frame5, QStringLiteral("cmdDate"), QStringLiteral("Select date"));
    chkMonthCheck = prefsCheck(Frame5, QStringLiteral("chkMonthCheck"),
                               QStringLiteral("Enable transaction date/month check"));
    {
        auto *grid = new QGridLayout(Frame5);
        grid->addWidget(new QLabel(QStringLiteral("Current Period"), Frame5), 0, 0);
        grid->addWidget(labPeriod, 0, 1, 1, 2);
        grid->addWidget(captionFor(QStringLiteral("Month"), cboMonth, Frame5), 1, 0);
        grid->addWidget(cboMonth, 1, 1, 1, 2);
        grid->addWidget(captionFor(QStringLiteral("Opening Balance Date"), txtOBDate, Frame5), 2, 0);
        grid->addWidget(txtOBDate, 2, 1);
        grid->addWidget(cmdDate, 2, 2);
        grid->addWidget(chkMonthCheck, 3, 0, 1, 3, Qt::AlignLeft);
    }

    // Office bank
    Frame6 = new QGroupBox(settingsTab());
    Frame6->setObjectName(QStringLiteral("Frame6"));
    txtOfficeBank = namedBox(Frame6, QStringLiteral("txtOfficeBank"), 4);
    txtOfficeBank->setMaximumWidth(txtOfficeBank->fontMetrics().horizontalAdvance(QStringLiteral("000000")) +
                                   12);
    cmdOfficeBank =
        pickerButton(Frame6, QStringLiteral("cmdOfficeBank"), QStringLiteral("Select office bank account"));
    {
        auto *grid = new QGridLayout(Frame6);
        grid->addWidget(captionFor(QStringLiteral("Default Office Bank"), txtOfficeBank, Frame6), 0, 0);
        grid->addWidget(txtOfficeBank, 0, 1);
        grid->addWidget(cmdOfficeBank, 0, 2);
        grid->setColumnStretch(3, 1);
    }
    {
        auto *grid = new QGridLayout(settingsTab());
        grid->addWidget(Frame3, 0, 0, 2, 1);
        grid->addWidget(Frame2, 0, 1);
        grid->addWidget(frame4, 1, 1);
        grid->addWidget(Frame5, 2, 0);
        grid->addWidget(Frame6, 2, 1);
        grid->setRowStretch(3, 1);
    }

    cmdAbandon = new QPushButton(QStringLiteral("&Abandon"), this);
    cmdAbandon->setObjectName(QStringLiteral("cmdAbandon"));
    buttonRow()->addWidget(cmdAbandon);

    widgets::filterKeys(txtIssueCostVat, widgets::KeyFilter::NumberOnly);
    widgets::filterKeys(txtSupplierVat, widgets::KeyFilter::NumberOnly);
    widgets::filterKeys(txtInvoiceNumber, widgets::KeyFilter::NumberOnly);
    widgets::filterKeys(txtOBDate, widgets::KeyFilter::DateOnly);
    widgets::filterKeys(txtOfficeBank, widgets::KeyFilter::NumberOnly);

    ui::ValidationModel *model = validation();
    // vatCode_Okay also rewrites the box and refreshes the rate label, so this check does more
    // than answer yes or no.
    model->setCheck(txtIssueCostVat, [this] { return vatCode_Okay(txtIssueCostVat, labIssueCostVat); });
    model->setCheck(txtSupplierVat, [this] { return vatCode_Okay(txtSupplierVat, labSupplierVat); });
    model->setCheck(txtOfficeBank, [this] { return officeBank_Okay(); });
    model->setCheck(txtOBDate, [this] { return widgets::Check_Date_Format(txtOBDate); });
    model->setCheck(txtInvoiceNumber, [this] { return invoiceNumber_Okay(); });
    model->attachPicker(txtOfficeBank, cmdOfficeBank);
    model->attachPicker(txtOBDate, cmdDate);
    model->setCancelButton(cmdAbandon);
    // Abandon does not set off the field checks, so an invalid entry cannot keep the user from
    // leaving.
    ui::setCausesValidation(cmdAbandon, false);
    on(model, &ui::ValidationModel::gotFocus, &frmCompanyPrefs::control_GotFocus);
    // The settings tab in the order its fields stand, not the order they were made in.
    QWidget *order[] = {txtS239Limit,     txtIssueCostVat,  txtSupplierVat, cmdVatList[0],  cmdVatList[1],
                        txtInvoiceNumber, chkCreateInvoice, txtTimeUnit,    chkChequePrint, cboCurrency,
                        cboMonth,         txtOBDate,        cmdDate,        chkMonthCheck,  txtOfficeBank,
                        cmdOfficeBank,    cmdSave,          cmdAbandon};
    // Each call links one neighbour to the next, so the calls must run from the front of the
    // array: 18 controls make 17 links. A control added to the tab needs a place in the array as
    // well.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    for (int i = 0; i < 2; ++i) {
        // Switching the basis toggles both buttons, one off and one on. Acting only on the one
        // turned on keeps the warning from being considered twice.
        connect(optInvoiceCash[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked)
                guarded(this, [this, i] { optInvoiceCash_Click(i); });
        });
        connect(cmdVatList[i], &QPushButton::clicked, this,
                [this, i] { guarded(this, [this, i] { cmdVatList_Click(i); }); });
    }
    // Its outcome is ignored here: only its warning shows while the code is typed.
    ui::onChange(txtOfficeBank, this, [this] { guarded(this, [this] { officeBank_Okay(); }); });
    on(cmdOfficeBank, &QPushButton::clicked, &frmCompanyPrefs::cmdOfficeBank_Click);
    on(cmdDate, &QPushButton::clicked, &frmCompanyPrefs::cmdDate_Click);
    on(cmdSave, &QPushButton::clicked, &frmCompanyPrefs::cmdSave_Click);
    on(cmdAbandon, &QPushButton::clicked, &frmCompanyPrefs::cmdAbandon_Click);
}

// Put together from the current period and the settings in memory each time it is called, so after
// a save it picks up a changed practice name.
QString frmCompanyPrefs::mainCaption()
{
    return QStringLiteral("Tolvane Law. (") + common::VersionText +
           QStringLiteral(")       Accounting Period: ") + QString::number(common::Get_Current_Period()) +
           QStringLiteral("   ") + common::Get_Period_Caption() + QStringLiteral(".      ") +
           common::PracticeName;
}

bool frmCompanyPrefs::Form_Load()
{
    // However it was opened: the process code below keeps every other login out.
    if (common::Refuse_Unless_Manager())
        return false;
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // The first look is a plain query, and the hold is tried only when it names nobody. That way a
    // user who is logged in gets named without the file being touched.
    QStringList waitingFor = prefsOthersLoggedIn();
    if (waitingFor.isEmpty()) {
        alone =
            platform::db::PracticeHold::take(datafiles::fileAt(common::DataPath, datafiles::kMainFile),
                                             static_cast<int>(common::ManagerProcess::PracticePreferences));
        // Asks again who is logged in, because someone may have arrived since the first look, and
        // then adds workstations that are attached without a login. The names found are passed
        // along so that no computer is listed twice.
        if (!alone)
            waitingFor = prefsOthersLoggedIn() + prefsOtherWorkstations(prefsOthersLoggedIn());
    }
    // Covers both ways of failing: somebody was named, or the hold was refused. Nothing has been
    // loaded and no process code set at this point.
    if (!alone) {
        ui::MsgBox(prefsWaitingText(waitingFor), ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation,
                   QStringLiteral("Warning !!!"));
        return false;
    }
    // Set only once the hold has been obtained, and before any preference is read.
    common::Set_Manager_Process(common::ManagerProcess::PracticePreferences);
    Load_Practice_Prefs();
    // The term is turned into a plural by adding an "s": with CostTerm at "Outlay" the caption
    // reads "Issue Outlays".
    labIssueCosts->setText(QStringLiteral("Issue ") + common::CostTerm + QStringLiteral("s"));
    openOnDetails();
    return true;
}

void frmCompanyPrefs::Load_Practice_Prefs()
{
    const platform::db::Recordset system = Load_Practice_Details();
    if (!system.eof()) {
        // The base currency can be changed only while TransNumber is 0 or 1; from 2 upwards the
        // list is shown but locked.
        cboCurrency->setEnabled(system.integer(QStringLiteral("TransNumber")) <= 1);
        labPeriod->setText(QString::number(system.integer(QStringLiteral("CurrentPeriod"))));
        // A missing opening date gives an empty box, which Save_Practice_Prefs turns back into an
        // invalid QDate.
        const QDate opening = system.date(QStringLiteral("OBalDate"));
        txtOBDate->setText(opening.isValid() ? rt::Format(opening, rt::ShortDate) : QString());
    }
    const platform::db::Recordset counters =
        DataConnection.query(QStringLiteral("SELECT * FROM Counters LIMIT 1"));
    if (!counters.eof())
        txtInvoiceNumber->setText(rt::CStr(counters.integer(QStringLiteral("InvoiceNumber"))));
    const platform::db::Recordset settings1 =
        DataConnection.query(QStringLiteral("SELECT CheckMonth, CostsVat, SupplierVat, DefaultOffice, "
                                            "DefaultClient, CreateInvoice FROM Settings1 LIMIT 1"));
    if (!settings1.eof()) {
        chkMonthCheck->setChecked(settings1.yesNo(QStringLiteral("CheckMonth")));
        const struct
        {
            const char *column;
            QLineEdit *box;
            QLabel *label;
        } codes[] = {{"CostsVat", txtIssueCostVat, labIssueCostVat},
                     {"SupplierVat", txtSupplierVat, labSupplierVat}};
        // Handles both VAT codes alike, each with its column, box and label. For a NULL column the
        // rate lookup is skipped, so its label is not filled in.
        for (const auto &c : codes) {
            const QString column = QString::fromLatin1(c.column);
            c.box->setText(settings1.text(column));
            if (!settings1.isNull(column))
                c.label->setText(Show_Vat_Rate(qint16(settings1.integer(column))));
        }
        txtOfficeBank->setText(settings1.text(QStringLiteral("DefaultOffice")));
        chkCreateInvoice->setChecked(settings1.yesNo(QStringLiteral("CreateInvoice")));
    }
}

// Turns a VAT code into the text for its label. Rate is stored as a fraction and the percent
// format multiplies it by 100, so 0.23 shows as "23.00%". A code without a row gives the word
// "Error" instead of a rate.
QString frmCompanyPrefs::Show_Vat_Rate(qint16 code)
{
    const platform::db::Recordset rs =
        DataConnection.query(QStringLiteral("SELECT Rate FROM Vat_Rates WHERE Code = ?"), {code});
    if (rs.eof())
        return QStringLiteral("Error");
    return rt::Format(rs.value(QStringLiteral("Rate")).toDouble(), QStringLiteral("0.00%"));
}

bool frmCompanyPrefs::vatCode_Okay(QLineEdit *box, QLabel *label)
{
    // Anything that is not a number, an empty box included, becomes code 1 before the range is
    // checked.
    if (!rt::IsNumeric(box->text()))
        box->setText(QStringLiteral("1"));
    const double value = rt::CDbl(box->text());
    // Writes the number back in its plain form, so "07" becomes "7". This happens even when the
    // check then fails.
    box->setText(rt::CStr(value));
    // Accepts whole numbers from 1 to 15: 2.5 fails because its Int is 2, and 16 fails on the
    // range. Checking before the cast also keeps large values from being cut down to a qint16. On
    // failure the label keeps its earlier text.
    if (value < 1 || value > 15 || value != rt::Int(value))
        return false;
    label->setText(Show_Vat_Rate(qint16(value)));
    return true;
}

bool frmCompanyPrefs::officeBank_Okay()
{
    const QString code = txtOfficeBank->text();
    // A blank box passes, as having no default bank is allowed. Any other length fails without a
    // message, which matters because this also runs on each change: "765" stays quiet, and the
    // account is looked up at the fourth character.
    if (code.size() != 4)
        return code.trimmed().isEmpty();
    // Status "C" marks a closed account. COALESCE counts a NULL status as open; without it the
    // comparison would yield NULL and the row would be dropped.
    const bool open =
        DataConnection
            .query(QStringLiteral("SELECT Code FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE AND "
                                  "COALESCE(Status, '') <> 'C'"),
                   {code})
            .recordCount() > 0;
    // The account must be open and also lie within the office bank range; an open account outside
    // it gets the same message as a closed one.
    if (open && code >= kPrefsLowestOfficeBank && code <= kPrefsHighestOfficeBank)
        return true;
    ui::Beep();
    ui::MsgBox(QStringLiteral("Account ") + code +
                   QStringLiteral(" is closed or is not a valid office bank account."),
               ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbInformation, QStringLiteral("Warning !!!"));
    return false;
}

bool frmCompanyPrefs::invoiceNumber_Okay()
{
    const QString text = txtInvoiceNumber->text();
    // Text that is not a number is replaced by 0 and accepted, so the user is not held in the box.
    if (!rt::IsNumeric(text)) {
        txtInvoiceNumber->setText(QStringLiteral("0"));
        return true;
    }
    // Read as a double so that ten digits fit before the limit is tested: 9999999999 is refused
    // with a message and left in the box, while 2147483647 still passes. Negative numbers become
    // 0.
    double value = rt::CDbl(text);
    if (value < 0)
        value = 0;
    // The counter is a 32-bit number, the box takes ten digits.
    if (value > std::numeric_limits<qint32>::max()) {
        ui::MsgBox(QStringLiteral("The invoice number cannot be more than ") +
                       QString::number(std::numeric_limits<qint32>::max()) + QStringLiteral("."),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbExclamation, QStringLiteral("Warning!"));
        return false;
    }
    // Written back as a plain whole number, so "0012" becomes "12".
    txtInvoiceNumber->setText(rt::Format(value, QStringLiteral("0")));
    return true;
}

void frmCompanyPrefs::optInvoiceCash_Click(int index)
{
    // Compares the choice with the basis in memory, "C" for cash and "I" for invoice, and warns
    // only when they differ. With "C" stored, choosing invoice warns and going back to cash does
    // not. The choice stands either way; this is notice, not a check.
    const bool invoiceChosen = index == 0;
    if ((invoiceChosen && common::SystemVatType == QStringLiteral("C")) ||
        (!invoiceChosen && common::SystemVatType == QStringLiteral("I")))
        ui::MsgBox(QStringLiteral(
                       "Be aware that changing your VAT accounting system will have implications for your "
                       "VAT return."),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbInformation,
                   QStringLiteral("VAT accounting system"));
}

void frmCompanyPrefs::control_GotFocus(QWidget *control)
{
    // Gives null for controls that are not line edits, and those are skipped. Boxes outside the
    // settings tab keep their cursor position instead of being selected.
    auto *box = qobject_cast<QLineEdit *>(control);
    if (box && settingsTab()->isAncestorOf(box))
        box->selectAll();
}

// The rate label is cleared before the list opens because it belongs to the old code; vatCode_Okay
// fills it again when the box is next checked.
void frmCompanyPrefs::cmdVatList_Click(int index)
{
    (index == 0 ? labIssueCostVat : labSupplierVat)->clear();
    widgets::frmVatList::open(index == 0 ? txtIssueCostVat : txtSupplierVat, widgets::PickAdjust::Less80);
}

void frmCompanyPrefs::cmdOfficeBank_Click()
{
    // Open office banks only: the default office bank must be one.
    widgets::frmNominalList::open(txtOfficeBank, {kPrefsLowestOfficeBank, kPrefsHighestOfficeBank});
}

void frmCompanyPrefs::cmdDate_Click()
{
    widgets::frmMonthView::open(txtOBDate);
}

void frmCompanyPrefs::cmdSave_Click()
{
    // The shared save routine decides whether to go on and calls back for the write; the bool it
    // gets tells it whether the window may close.
    saveThenClose([this] { return Save_Practice_Prefs(); });
}

bool frmCompanyPrefs::Save_Practice_Prefs()
{
    const PracticeValues values = practiceValues();
    const bool monthCheck = chkMonthCheck->isChecked();
    const QString invoiceText = txtInvoiceNumber->text();
    const QString dateText = txtOBDate->text();
    // Falls back to code 1 for text that is not a number, the same default vatCode_Okay puts in
    // the box.
    auto vatCode = [](const QLineEdit *box) {
        return rt::IsNumeric(box->text()) ? rt::CInt(rt::CDbl(box->text())) : qint16(1);
    };
    PracticePrefs prefs;
    // Text that is not a date is passed on as an invalid QDate, meaning no opening balance date.
    prefs.opening = rt::IsDate(dateText) ? rt::CDate(dateText) : QDate();
    // Without a numeric text the invoice number keeps the value a new PracticePrefs starts with.
    if (rt::IsNumeric(invoiceText))
        prefs.invoiceNumber = rt::CLng(rt::CDbl(invoiceText));
    prefs.monthCheck = monthCheck;
    prefs.costsVat = vatCode(txtIssueCostVat);
    prefs.supplierVat = vatCode(txtSupplierVat);
    prefs.officeBank = txtOfficeBank->text();
    prefs.createInvoice = chkCreateInvoice->isChecked();
    // Read once, and used both for the write and for keepPracticeDetails. Reading the clock twice
    // could leave a kept stamp that differs from the one written, and the next save compares with
    // the kept one.
    const QDateTime now = platform::os::now();

    // Any outcome but a commit ends here, so the settings in memory still match the data file and
    // the window stays open.
    if (savePracticePrefs(DataConnection, values, prefs, now) != platform::db::UnitOutcome::Committed)
        return false;
    // From here on the shared values in memory follow what was saved. The opening date is kept
    // twice, as a date and as the text the user typed.
    keepPracticeDetails(values, now);
    common::SystemMonth = values.month;
    common::CheckMonthFlag = monthCheck;
    common::OpeningBalanceDate = prefs.opening;
    common::OBalDateText = dateText;
    return true;
}

void frmCompanyPrefs::cmdAbandon_Click()
{
    // Closes without writing; the clean-up in Form_Unload is the same as after a save.
    unload();
}

void frmCompanyPrefs::Form_Unload()
{
    // The process code is cleared while the hold is still in place, the reverse of the order in
    // Form_Load.
    common::Set_Manager_Process(common::ManagerProcess::None);
    alone.reset();
    // There may be no main window, so the pointer is tested. The title is renewed after an
    // abandoned edit too, which simply repeats the current values.
    if (platform::ui::Form *main = platform::ui::Forms::mainForm())
        main->setWindowTitle(mainCaption());
}

} // namespace settings
