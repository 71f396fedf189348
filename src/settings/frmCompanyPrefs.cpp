/*
 * Lets the user edit the practice's details and accounting preferences in a two-page dialog. The
 * constructor builds the widgets and wires their checks, Form_Load fills them from four settings
 * tables, and cmdSave_Click compares the company row's time stamp with the one read at load before
 * Save_Practice_Prefs writes everything back in one unit. After a commit the globals in common are
 * brought into line with what was written, and Form_Unload uses them for the main window's title.
 * The values kept at load (stamp, currency and month) link loading to saving.
 */
#include "settings/frmCompanyPrefs.h"

#include "common/DataConnection.h"
#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/db/TransactionGuard.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Change.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/PickList.h"
#include "widgets/WindowLinks.h"
#include "widgets/frmMonthView.h"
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

#include <limits>

namespace settings {

namespace ui = platform::ui;
namespace rt = platform::runtime;
using common::DataConnection;

namespace {

// These are the page indexes in SSTab1, so they must follow the order in which the constructor
// adds the pages.
enum : int { PrefsDetailsTab = 0, PrefsSettingsTab = 1 };

// The parent owns the box, as with the other helpers here, so nothing has to be deleted by hand.
// The length limit counts characters and holds for pasted text too.
QLineEdit *prefsBox(QWidget *parent, const QString &name, int maxLength, bool right = false)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    if (right)
        box->setAlignment(Qt::AlignRight);
    return box;
}

// The buddy gives the label's box the focus when the text holds an ampersand shortcut; the
// captions used at present have none.
QLabel *prefsCaption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

QGroupBox *prefsGroup(const QString &name, const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(name);
    return box;
}

// The width is measured from the button's own font, four dots plus 8 pixels, so the three dots
// still fit when the font is larger.
QPushButton *prefsPicker(QWidget *parent, const QString &name, const QString &tip)
{
    auto *button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 8);
    return button;
}

QCheckBox *prefsCheck(QWidget *parent, const QString &name, const QString &text)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

// Both ends belong to the range. The check in officeBank_Okay and the list opened by
// cmdOfficeBank_Click share these bounds, so the list is asked for the same range that the check
// accepts.
const QString kPrefsLowestOfficeBank = QStringLiteral("7650");
const QString kPrefsHighestOfficeBank = QStringLiteral("7699");

} // namespace

// Only builds and wires the window; no data is read until Form_Load. The widgets are made first,
// then the key filters, checks and signals are attached, because those calls need the finished
// pointers.
frmCompanyPrefs::frmCompanyPrefs() : Form(nullptr)
{
    setWindowTitle(QStringLiteral("Practice Preferences"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto *details = new QWidget(SSTab1);
    auto *settings = new QWidget(SSTab1);
    SSTab1->addTab(details, QStringLiteral("&Details"));
    SSTab1->addTab(settings, QStringLiteral("Se&ttings"));

    // Details
    Frame1 = prefsGroup(QStringLiteral("Frame1"), QString(), details);
    txtName = prefsBox(Frame1, QStringLiteral("txtName"), 60);
    txtAddress1 = prefsBox(Frame1, QStringLiteral("txtAddress1"), 40);
    txtAddress2 = prefsBox(Frame1, QStringLiteral("txtAddress2"), 40);
    txtAddress3 = prefsBox(Frame1, QStringLiteral("txtAddress3"), 40);
    txtAddress4 = prefsBox(Frame1, QStringLiteral("txtAddress4"), 40);
    txtPhone = prefsBox(Frame1, QStringLiteral("txtPhone"), 20);
    txtFax = prefsBox(Frame1, QStringLiteral("txtFax"), 20);
    txtEmail = prefsBox(Frame1, QStringLiteral("txtEmail"), 40);
    txtVatNumber = prefsBox(Frame1, QStringLiteral("txtVatNumber"), 20);
    labInfo = new QLabel(Frame1);
    labInfo->setObjectName(QStringLiteral("labInfo"));
    // font() gives a read-only reference, so the font is copied, made bold and set back.
    QFont bold = labInfo->font();
    bold.setBold(true);
    labInfo->setFont(bold);
    {
        auto *grid = new QGridLayout(Frame1);
        // The row counter moves on only with the last widget of a line, which is how phone and fax
        // share one. The name takes row 0, the address rows 1 to 4, phone and fax row 5, e-mail
        // row 6, the VAT number row 7 and the message label row 8.
        int row = 0;
        grid->addWidget(prefsCaption(QStringLiteral("Name"), txtName, Frame1), row, 0);
        grid->addWidget(txtName, row++, 1, 1, 3);
        grid->addWidget(prefsCaption(QStringLiteral("Address"), txtAddress1, Frame1), row, 0);
        for (QLineEdit *line : {txtAddress1, txtAddress2, txtAddress3, txtAddress4})
            grid->addWidget(line, row++, 1, 1, 3);
        grid->addWidget(prefsCaption(QStringLiteral("Phone"), txtPhone, Frame1), row, 0);
        grid->addWidget(txtPhone, row, 1);
        grid->addWidget(prefsCaption(QStringLiteral("Fax"), txtFax, Frame1), row, 2);
        grid->addWidget(txtFax, row++, 3);
        grid->addWidget(prefsCaption(QStringLiteral("E-mail"), txtEmail, Frame1), row, 0);
        grid->addWidget(txtEmail, row++, 1, 1, 3);
        grid->addWidget(prefsCaption(QStringLiteral("VAT Num."), txtVatNumber, Frame1), row, 0);
        grid->addWidget(txtVatNumber, row++, 1);
        grid->addWidget(labInfo, row++, 0, 1, 4);
        grid->setColumnMinimumWidth(1, 140);
        grid->setColumnMinimumWidth(3, 140);
    }
    (new QVBoxLayout(details))->addWidget(Frame1);

    // VAT
    Frame3 = prefsGroup(QStringLiteral("Frame3"), QStringLiteral("VAT"), settings);
    // The two buttons exclude each other because they share the parent Frame3. The index is used
    // throughout: 0 is the invoice basis, stored as I, and 1 the cash basis, stored as C.
    optInvoiceCash[0] = new QRadioButton(QStringLiteral("Invoice basis"), Frame3);
    optInvoiceCash[1] = new QRadioButton(QStringLiteral("Cash basis"), Frame3);
    for (int i = 0; i < 2; ++i)
        optInvoiceCash[i]->setObjectName(QStringLiteral("optInvoiceCash_%1").arg(i));
    txtS239Limit = prefsBox(Frame3, QStringLiteral("txtS239Limit"), 12, true);
    // Two characters are enough, since vatCode_Okay accepts codes from 1 to 15.
    txtIssueCostVat = prefsBox(Frame3, QStringLiteral("txtIssueCostVat"), 2, true);
    txtSupplierVat = prefsBox(Frame3, QStringLiteral("txtSupplierVat"), 2, true);
    for (QLineEdit *box : {txtIssueCostVat, txtSupplierVat})
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    for (int i = 0; i < 2; ++i)
        cmdVatList[i] = prefsPicker(Frame3, QStringLiteral("cmdVatList_%1").arg(i), QStringLiteral("Select VAT rate"));
    labIssueCostVat = new QLabel(Frame3);
    labIssueCostVat->setObjectName(QStringLiteral("labIssueCostVat"));
    labSupplierVat = new QLabel(Frame3);
    labSupplierVat->setObjectName(QStringLiteral("labSupplierVat"));
    // Left without text here, because the wording depends on common::CostTerm, which Form_Load
    // reads.
    labIssueCosts = prefsCaption(QString(), txtIssueCostVat, Frame3);
    labIssueCosts->setObjectName(QStringLiteral("labIssueCosts"));
    {
        auto *grid = new QGridLayout(Frame3);
        grid->addWidget(new QLabel(QStringLiteral("Vat System:-"), Frame3), 0, 0);
        grid->addWidget(optInvoiceCash[0], 0, 1, 1, 3);
        grid->addWidget(optInvoiceCash[1], 1, 1, 1, 3);
        grid->addWidget(prefsCaption(QStringLiteral("Section 239 Limit"), txtS239Limit, Frame3), 2, 0);
        grid->addWidget(txtS239Limit, 2, 1, 1, 3);
        grid->addWidget(new QLabel(QStringLiteral("Default VAT Rates:-"), Frame3), 3, 0, 1, 4);
        grid->addWidget(labIssueCosts, 4, 0);
        grid->addWidget(txtIssueCostVat, 4, 1);
        grid->addWidget(cmdVatList[0], 4, 2);
        grid->addWidget(labIssueCostVat, 4, 3);
        grid->addWidget(prefsCaption(QStringLiteral("Supplier Invoice\\Credit Note"), txtSupplierVat, Frame3), 5, 0);
        grid->addWidget(txtSupplierVat, 5, 1);
        grid->addWidget(cmdVatList[1], 5, 2);
        grid->addWidget(labSupplierVat, 5, 3);
        grid->setColumnMinimumWidth(3, 60);
    }

    // Invoices, time and cheques
    Frame2 = prefsGroup(QStringLiteral("Frame2"), QString(), settings);
    // Ten digits are needed for the largest counter value, 2147483647, but also allow larger
    // numbers, which invoiceNumber_Okay turns away.
    txtInvoiceNumber = prefsBox(Frame2, QStringLiteral("txtInvoiceNumber"), 10, true);
    chkCreateInvoice = prefsCheck(Frame2, QStringLiteral("chkCreateInvoice"), QStringLiteral("Create Invoices"));
    txtTimeUnit = prefsBox(Frame2, QStringLiteral("txtTimeUnit"), 2, true);
    txtTimeUnit->setMaximumWidth(40);
    chkChequePrint = prefsCheck(Frame2, QStringLiteral("chkChequePrint"), QStringLiteral("Cheque printing"));
    {
        auto *grid = new QGridLayout(Frame2);
        grid->addWidget(prefsCaption(QStringLiteral("Default Invoice Number"), txtInvoiceNumber, Frame2), 0, 0);
        grid->addWidget(txtInvoiceNumber, 0, 1, 1, 2);
        grid->addWidget(chkCreateInvoice, 1, 0, 1, 3, Qt::AlignLeft);
        grid->addWidget(prefsCaption(QStringLiteral("One time unit ="), txtTimeUnit, Frame2), 2, 0);
        grid->addWidget(txtTimeUnit, 2, 1);
        grid->addWidget(new QLabel(QStringLiteral("mins"), Frame2), 2, 2);
        grid->addWidget(chkChequePrint, 3, 0, 1, 3, Qt::AlignLeft);
    }

    // Currency
    frame4 = prefsGroup(QStringLiteral("frame4"), QStringLiteral("Base Currency"), settings);
    cboCurrency = new QComboBox(frame4);
    cboCurrency->setObjectName(QStringLiteral("cboCurrency"));
    // The order matters: the stored currency number is the list index plus one, so pounds are 1
    // and euros 2.
    cboCurrency->addItems({QStringLiteral("Pounds"), QStringLiteral("Euros")});
    labRate = new QLabel(frame4);
    labRate->setObjectName(QStringLiteral("labRate"));
    {
        auto *grid = new QGridLayout(frame4);
        grid->addWidget(cboCurrency, 0, 0, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("Rate"), frame4), 1, 0);
        grid->addWidget(labRate, 1, 1);
    }

    // Period
    Frame5 = prefsGroup(QStringLiteral("Frame5"), QString(), settings);
    labPeriod = new QLabel(Frame5);
    labPeriod->setObjectName(QStringLiteral("labPeriod"));
    labPeriod->setFrameShape(QFrame::Panel);
    labPeriod->setFrameShadow(QFrame::Sunken);
    cboMonth = new QComboBox(Frame5);
    cboMonth->setObjectName(QStringLiteral("cboMonth"));
    // Filled from January on, so that the index is the month number less one; loading and saving
    // both count on this.
    for (int m = 1; m <= 12; ++m)
        cboMonth->addItem(rt::MonthName(m));
    txtOBDate = prefsBox(Frame5, QStringLiteral("txtOBDate"), 10);
    cmdDate = prefsPicker(Frame5, QStringLiteral("cmdDate"), QStringLiteral("Select date"));
    chkMonthCheck =
        prefsCheck(Frame5, QStringLiteral("chkMonthCheck"), QStringLiteral("Enable transaction date/month check"));
    {
        auto *grid = new QGridLayout(Frame5);
        grid->addWidget(new QLabel(QStringLiteral("Current Period"), Frame5), 0, 0);
        grid->addWidget(labPeriod, 0, 1, 1, 2);
        grid->addWidget(prefsCaption(QStringLiteral("Month"), cboMonth, Frame5), 1, 0);
        grid->addWidget(cboMonth, 1, 1, 1, 2);
        grid->addWidget(prefsCaption(QStringLiteral("Opening Balance Date"), txtOBDate, Frame5), 2, 0);
        grid->addWidget(txtOBDate, 2, 1);
        grid->addWidget(cmdDate, 2, 2);
        grid->addWidget(chkMonthCheck, 3, 0, 1, 3, Qt::AlignLeft);
    }

    // Office bank
    Frame6 = prefsGroup(QStringLiteral("Frame6"), QString(), settings);
    txtOfficeBank = prefsBox(Frame6, QStringLiteral("txtOfficeBank"), 4);
    txtOfficeBank->setMaximumWidth(txtOfficeBank->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    cmdOfficeBank = prefsPicker(Frame6, QStringLiteral("cmdOfficeBank"), QStringLiteral("Select office bank account"));
    {
        auto *grid = new QGridLayout(Frame6);
        grid->addWidget(prefsCaption(QStringLiteral("Default Office Bank"), txtOfficeBank, Frame6), 0, 0);
        grid->addWidget(txtOfficeBank, 0, 1);
        grid->addWidget(cmdOfficeBank, 0, 2);
        grid->setColumnStretch(3, 1);
    }
    {
        // The VAT group spans two rows, beside the invoice group and the currency group. The spare
        // height goes to the empty row 3, which keeps the groups together at the top.
        auto *grid = new QGridLayout(settings);
        grid->addWidget(Frame3, 0, 0, 2, 1);
        grid->addWidget(Frame2, 0, 1);
        grid->addWidget(frame4, 1, 1);
        grid->addWidget(Frame5, 2, 0);
        grid->addWidget(Frame6, 2, 1);
        grid->setRowStretch(3, 1);
    }

    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdAbandon = new QPushButton(QStringLiteral("&Abandon"), this);
    cmdAbandon->setObjectName(QStringLiteral("cmdAbandon"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdAbandon);
    layout->addLayout(buttons);
    // Ties the dialog to its size hint, so it follows its contents, for instance after Form_Load
    // applies another font, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The filters only limit which keys a box takes. A digits-only box can still be empty or hold
    // a number out of range, so the checks and the lost-focus handler below have to deal with
    // that.
    widgets::filterKeys(txtS239Limit, widgets::KeyFilter::CurrencyOnly);
    widgets::filterKeys(txtIssueCostVat, widgets::KeyFilter::NumberOnly);
    widgets::filterKeys(txtSupplierVat, widgets::KeyFilter::NumberOnly);
    widgets::filterKeys(txtInvoiceNumber, widgets::KeyFilter::NumberOnly);
    widgets::filterKeys(txtTimeUnit, widgets::KeyFilter::NumberOnly);
    widgets::filterKeys(txtOBDate, widgets::KeyFilter::DateOnly);
    widgets::filterKeys(txtOfficeBank, widgets::KeyFilter::NumberOnly);

    // Each check returns whether its field may stand, and some also tidy the text or show a
    // message. txtS239Limit and txtTimeUnit have no check here; control_LostFocus puts them right
    // instead of refusing them.
    ui::ValidationModel *model = validation();
    model->setCheck(txtName, [this] { return Name_Okay(); });
    model->setCheck(txtIssueCostVat, [this] { return vatCode_Okay(txtIssueCostVat, labIssueCostVat); });
    model->setCheck(txtSupplierVat, [this] { return vatCode_Okay(txtSupplierVat, labSupplierVat); });
    model->setCheck(txtOfficeBank, [this] { return officeBank_Okay(); });
    model->setCheck(txtOBDate, [this] { return widgets::Check_Date_Format(txtOBDate); });
    model->setCheck(txtInvoiceNumber, [this] { return invoiceNumber_Okay(); });
    model->attachPicker(txtOfficeBank, cmdOfficeBank);
    model->attachPicker(txtOBDate, cmdDate);
    model->setDefaultButton(cmdSave);
    model->setCancelButton(cmdAbandon);
    // Abandoning must work while a field holds a bad value, so this button does not set off the
    // checks.
    ui::setCausesValidation(cmdAbandon, false);
    on(model, &ui::ValidationModel::gotFocus, &frmCompanyPrefs::control_GotFocus);
    on(model, &ui::ValidationModel::lostFocus, &frmCompanyPrefs::control_LostFocus);
    on(SSTab1, &QTabWidget::currentChanged, &frmCompanyPrefs::showTab);
    // The index is captured by value, because the loop variable is gone by the time a signal
    // arrives.
    for (int i = 0; i < 2; ++i) {
        // Changing the choice makes both buttons emit toggled, one going off and one going on.
        // Acting only on the checked one keeps the warning from being considered twice.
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

// Builds the main window's title from the current globals, so it has to be called after a save has
// updated common::PracticeName if the new name is to show.
QString frmCompanyPrefs::mainCaption()
{
    return QStringLiteral("Tolvane Law. (") + common::VersionText + QStringLiteral(")       Accounting Period: ") +
           QString::number(common::Get_Current_Period()) + QStringLiteral("   ") + common::Get_Period_Caption() +
           QStringLiteral(".      ") + common::PracticeName;
}

// Fills the window after the constructor has built it. The manager process set here is cleared
// again in Form_Unload, so the two calls must stay paired.
bool frmCompanyPrefs::Form_Load()
{
    // The font is applied only when both a size and a name are set; otherwise the window keeps the
    // one it was built with.
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    common::Set_Manager_Process(common::ManagerProcess::PracticePreferences);
    Load_Practice_Prefs();
    labIssueCosts->setText(QStringLiteral("Issue ") + common::CostTerm + QStringLiteral("s"));
    SSTab1->setCurrentIndex(PrefsDetailsTab);
    // Called directly because QTabWidget emits currentChanged only when the index really changes.
    // The details page is already current in a new window, so the line above would not set the
    // groups' enabled state.
    showTab(PrefsDetailsTab);
    txtName->setFocus(Qt::OtherFocusReason);
    return true;
}

// Reads the first row of each of the four tables. A table without a row leaves its fields as the
// constructor made them, so an empty data file still opens the window, and the save can then
// create the company row.
void frmCompanyPrefs::Load_Practice_Prefs()
{
    const platform::db::Recordset company = DataConnection.query(QStringLiteral("SELECT * FROM CompanyDetails LIMIT 1"));
    if (!company.eof()) {
        txtName->setText(company.text(QStringLiteral("CompanyName")));
        txtAddress1->setText(company.text(QStringLiteral("Address1")));
        txtAddress2->setText(company.text(QStringLiteral("Address2")));
        txtAddress3->setText(company.text(QStringLiteral("Address3")));
        txtAddress4->setText(company.text(QStringLiteral("Address4")));
        txtPhone->setText(company.text(QStringLiteral("Phone")));
        txtFax->setText(company.text(QStringLiteral("Fax")));
        txtEmail->setText(company.text(QStringLiteral("Email")));
        txtVatNumber->setText(company.text(QStringLiteral("VatNumber")));
        // Kept as text for the comparison in cmdSave_Click. With no company row it stays as it
        // was, and the stamp read there is empty too.
        keptTimeStamp = company.text(QStringLiteral("TimeStamp"));
    }
    const platform::db::Recordset system = DataConnection.query(QStringLiteral("SELECT * FROM SystemSettings LIMIT 1"));
    if (!system.eof()) {
        chkChequePrint->setChecked(system.yesNo(QStringLiteral("ChequePrinting")));
        optInvoiceCash[system.text(QStringLiteral("VatType")) == QStringLiteral("I") ? 0 : 1]->setChecked(true);
        loadedCurrency = int(system.integer(QStringLiteral("Currency")));
        // A stored number outside the list shows as no selection instead of a wrong currency: 2
        // selects index 1, while 0 or 3 gives -1. loadedCurrency keeps the number, so a save
        // without a new choice writes it back unchanged.
        cboCurrency->setCurrentIndex(loadedCurrency >= 1 && loadedCurrency <= cboCurrency->count() ? loadedCurrency - 1
                                                                                                     : -1);
        // The currency can be changed only while TransNumber is 0 or 1; above that the list is
        // shown but disabled.
        cboCurrency->setEnabled(system.integer(QStringLiteral("TransNumber")) <= 1);
        loadedMonth = int(system.integer(QStringLiteral("CurrentMonth")));
        // The month follows the same rule as the currency: 4 selects index 3, and a number outside
        // 1 to 12 leaves the list blank and is kept in loadedMonth.
        cboMonth->setCurrentIndex(loadedMonth >= 1 && loadedMonth <= 12 ? loadedMonth - 1 : -1);
        labRate->setText(rt::Format(system.single(QStringLiteral("Rate")), QStringLiteral("0.000000")));
        labPeriod->setText(QString::number(system.integer(QStringLiteral("CurrentPeriod"))));
        txtS239Limit->setText(rt::Format(system.currency(QStringLiteral("S239Limit")), QStringLiteral("0.00")));
        txtTimeUnit->setText(rt::Format(int(system.integer(QStringLiteral("TimeUnit"))), QStringLiteral("0")));
        // A missing date has to leave the box empty, since saving turns text that is not a date
        // back into a null one.
        const QDate opening = system.date(QStringLiteral("OBalDate"));
        txtOBDate->setText(opening.isValid() ? rt::Format(opening, rt::ShortDate) : QString());
    }
    const platform::db::Recordset counters = DataConnection.query(QStringLiteral("SELECT * FROM Counters LIMIT 1"));
    if (!counters.eof())
        txtInvoiceNumber->setText(rt::CStr(counters.integer(QStringLiteral("InvoiceNumber"))));
    const platform::db::Recordset settings1 = DataConnection.query(QStringLiteral(
        "SELECT CheckMonth, CostsVat, SupplierVat, DefaultOffice, DefaultClient, CreateInvoice FROM Settings1 LIMIT 1"));
    if (!settings1.eof()) {
        chkMonthCheck->setChecked(settings1.yesNo(QStringLiteral("CheckMonth")));
        const struct
        {
            const char *column;
            QLineEdit *box;
            QLabel *label;
        } codes[] = {{"CostsVat", txtIssueCostVat, labIssueCostVat}, {"SupplierVat", txtSupplierVat, labSupplierVat}};
        // The two default codes go through the same steps, each with its own column, box and
        // label. A null code skips the lookup, so its label stays empty instead of showing an
        // error.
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

// Gives the text for a rate label. The rate is stored as a fraction and the percent format
// multiplies by 100, so 0.2 becomes 20.00%. A code with no row gives the word Error in place of a
// rate.
QString frmCompanyPrefs::Show_Vat_Rate(qint16 code)
{
    const platform::db::Recordset rs =
        DataConnection.query(QStringLiteral("SELECT Rate FROM Vat_Rates WHERE Code = ?"), {code});
    if (rs.eof())
        return QStringLiteral("Error");
    return rt::Format(rs.value(QStringLiteral("Rate")).toDouble(), QStringLiteral("0.00%"));
}

// Disabling a group disables the widgets inside it. Runs on each page change through
// currentChanged, and is called directly where the page may already be the current one.
void frmCompanyPrefs::showTab(int tab)
{
    Frame1->setEnabled(tab == PrefsDetailsTab);
    Frame3->setEnabled(tab == PrefsSettingsTab);
    Frame2->setEnabled(tab == PrefsSettingsTab);
}

// Used both as the check of txtName and as the first step of cmdSave_Click, so it may run while
// the settings page is showing. For that reason a failure brings the details page forward, where
// the message label is. The trimmed text is put back in the box, so a name of spaces counts as
// empty and the saved name has none at its ends.
bool frmCompanyPrefs::Name_Okay()
{
    // Cleared first, so that an earlier message does not remain once a name has been entered.
    labInfo->clear();
    txtName->setText(txtName->text().trimmed());
    if (!txtName->text().isEmpty())
        return true;
    SSTab1->setCurrentIndex(PrefsDetailsTab);
    showTab(PrefsDetailsTab);
    labInfo->setText(QStringLiteral("You must enter a Practice name"));
    return false;
}

// Serves both VAT boxes, and rewrites the text before judging it: an empty box becomes 1, and 07
// becomes 7. The label gets a new rate only when the code is accepted.
bool frmCompanyPrefs::vatCode_Okay(QLineEdit *box, QLabel *label)
{
    if (!rt::IsNumeric(box->text()))
        box->setText(QStringLiteral("1"));
    const double value = rt::CDbl(box->text());
    box->setText(rt::CStr(value));
    // Tests range and wholeness on the double, before the conversion to qint16. So 15 passes,
    // while 0, 16 and 1.5 are refused.
    if (value < 1 || value > 15 || value != rt::Int(value))
        return false;
    label->setText(Show_Vat_Rate(qint16(value)));
    return true;
}

// Runs both as the field's check and on each change of the text, so it must stay quiet while a
// code is half typed. An empty box is accepted, as no default bank is required; 765 is refused
// without a message; only a full four characters leads to the query and, if that fails, the
// warning.
bool frmCompanyPrefs::officeBank_Okay()
{
    const QString code = txtOfficeBank->text();
    if (code.size() != 4)
        return code.trimmed().isEmpty();
    // COALESCE turns a null status into an empty text, so such an account counts as open;
    // comparing null with C directly would drop the row.
    const bool open = DataConnection
                          .query(QStringLiteral("SELECT Code FROM Nominal WHERE Code = ? AND "
                                                "COALESCE(Status, '') <> 'C'"),
                                 {code})
                          .recordCount() > 0;
    // Comparing the codes as text works because the code and both bounds are four characters long,
    // so for digits text order is number order: 7650 and 7699 pass, 7649 and 7700 do not.
    if (open && code >= kPrefsLowestOfficeBank && code <= kPrefsHighestOfficeBank)
        return true;
    ui::Beep();
    ui::MsgBox(QStringLiteral("Account ") + code + QStringLiteral(" is closed or is not a valid office bank account."),
               ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbInformation, QStringLiteral("Warning !!!"));
    return false;
}

// Brings the text into a form that can be saved: text that is not a number becomes 0, a negative
// number becomes 0, and leading zeros go, so 0042 becomes 42. Only a number too large for the
// counter is refused, with its text left for the user to correct.
bool frmCompanyPrefs::invoiceNumber_Okay()
{
    const QString text = txtInvoiceNumber->text();
    if (!rt::IsNumeric(text)) {
        txtInvoiceNumber->setText(QStringLiteral("0"));
        return true;
    }
    // Held as a double because ten digits can exceed 32 bits; 3000000000 can then be compared with
    // the limit instead of overflowing on conversion.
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
    txtInvoiceNumber->setText(rt::Format(value, QStringLiteral("0")));
    return true;
}

// Warns only when the choice differs from the basis in force, held in common::SystemVatType. That
// global changes only after a committed save, so going back to the original basis gives no
// message.
void frmCompanyPrefs::optInvoiceCash_Click(int index)
{
    const bool invoiceChosen = index == 0;
    if ((invoiceChosen && common::SystemVatType == QStringLiteral("C")) ||
        (!invoiceChosen && common::SystemVatType == QStringLiteral("I")))
        ui::MsgBox(QStringLiteral("Be aware that changing your VAT accounting system will have implications for your "
                                  "VAT return."),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbInformation, QStringLiteral("VAT accounting system"));
}

// Selects the whole text of a box on the settings page, so that typing replaces it. The name and
// address boxes are on the other page and are not affected.
void frmCompanyPrefs::control_GotFocus(QWidget *control)
{
    auto *box = qobject_cast<QLineEdit *>(control);
    if (box && SSTab1->widget(PrefsSettingsTab)->isAncestorOf(box))
        box->selectAll();
}

void frmCompanyPrefs::control_LostFocus(QWidget *control)
{
    if (control == txtS239Limit) {
        const QString text = txtS239Limit->text();
        txtS239Limit->setText(rt::IsNumeric(text) ? rt::Format(rt::CCur(text), QStringLiteral("0.00"))
                                                  : QStringLiteral("0.00"));
    } else if (control == txtTimeUnit) {
        const QString text = txtTimeUnit->text();
        if (!rt::IsNumeric(text) || rt::CDbl(text) <= 0)
            txtTimeUnit->setText(QStringLiteral("1"));
        else
            txtTimeUnit->setText(rt::Format(rt::CDbl(text), QStringLiteral("0")));
    }
}

// The label is cleared before the list opens, because the rate it shows belongs to the old code;
// vatCode_Okay fills it again when the box is next checked.
void frmCompanyPrefs::cmdVatList_Click(int index)
{
    (index == 0 ? labIssueCostVat : labSupplierVat)->clear();
    widgets::frmVatList::open(index == 0 ? txtIssueCostVat : txtSupplierVat, widgets::PickAdjust::Less80);
}

// The list window is opened by name, with no arguments for the target box or the range. They are
// passed through globals in common, which therefore have to be set before the call.
void frmCompanyPrefs::cmdOfficeBank_Click()
{
    common::PickTarget = txtOfficeBank;
    common::NomListFrom = kPrefsLowestOfficeBank;
    common::NomListTo = kPrefsHighestOfficeBank;
    widgets::openLinkedWindow(QStringLiteral("frmNominalList"), widgets::LinkKind::Modal,
                              QStringLiteral("The nominal account list"));
}

void frmCompanyPrefs::cmdDate_Click()
{
    widgets::frmMonthView::open(txtOBDate);
}

// Checks the name, then looks for a change made by someone else since loading, then saves and
// closes. Answering No to the overwrite question skips the save but still closes the window, so
// what was typed is dropped and the other user's row stays.
void frmCompanyPrefs::cmdSave_Click()
{
    if (!Name_Okay())
        return;
    // A stamp set on one side and empty on the other is a change too.
    const QString stamp =
        DataConnection.scalar(QStringLiteral("SELECT TimeStamp FROM CompanyDetails LIMIT 1")).toString();
    bool save = true;
    if (stamp != keptTimeStamp)
        save = ui::MsgBox(QStringLiteral("This record has been update by another user.  Do you want to overwrite "
                                         "there changes."),
                          ui::MsgButtons::vbYesNo, ui::MsgIcon::vbExclamation,
                          QStringLiteral("Warning!")) == ui::MsgResult::vbYes;
    // A save that did not go through keeps the window, and what was typed, open.
    if (save && !Save_Practice_Prefs() && !common::QuitRequested)
        return;
    unload();
}

// Returns true only after a commit. Most fields are read into locals first, so the globals set at
// the end receive the very values that were written, whatever the boxes hold by then.
bool frmCompanyPrefs::Save_Practice_Prefs()
{
    const QString name = txtName->text();
    const QString vatType = optInvoiceCash[0]->isChecked() ? QStringLiteral("I") : QStringLiteral("C");
    // With nothing selected the number read at load is written back, so a currency or month that
    // the lists cannot show is not lost. Otherwise the index plus one is stored: index 4 in the
    // month list gives 5, May.
    const int currency = cboCurrency->currentIndex() >= 0 ? cboCurrency->currentIndex() + 1 : loadedCurrency;
    const int month = cboMonth->currentIndex() >= 0 ? cboMonth->currentIndex() + 1 : loadedMonth;
    const bool cheques = chkChequePrint->isChecked();
    const bool monthCheck = chkMonthCheck->isChecked();
    const QString limitText = txtS239Limit->text();
    const QString unitText = txtTimeUnit->text();
    const QString invoiceText = txtInvoiceNumber->text();
    const QString dateText = txtOBDate->text();
    // An empty box or one without a valid date gives a null date, which clears the stored one.
    const QDate opening = rt::IsDate(dateText) ? rt::CDate(dateText) : QDate();
    // Falls back to code 1, the same default that vatCode_Okay puts in an empty box.
    auto vatCode = [](const QLineEdit *box) { return rt::IsNumeric(box->text()) ? rt::CInt(rt::CDbl(box->text())) : qint16(1); };
    const qint16 costsVat = vatCode(txtIssueCostVat);
    const qint16 supplierVat = vatCode(txtSupplierVat);
    const QString officeBank = txtOfficeBank->text();
    const bool createInvoice = chkCreateInvoice->isChecked();
    // Taken once, so that the UPDATE, the INSERT and the stamp kept afterwards all carry the same
    // moment.
    const QDateTime now = platform::os::now();

    // The four rows go together, so a failure part-way leaves every one as it was.
    const auto outcome =
        common::DataUpdate(DataConnection, common::recordLockedQuestion()).run([&](platform::db::TransactionGuard &unit) {
            platform::db::Connection &conn = unit.connection();
            const platform::db::Params details = {name,           txtAddress1->text(), txtAddress2->text(),
                                                  txtAddress3->text(), txtAddress4->text(), txtPhone->text(),
                                                  txtFax->text(), txtEmail->text(),    txtVatNumber->text(),
                                                  now};
            // No row changed means the company row does not exist yet, so the same ten values are
            // inserted. Their order has to match the column order of both statements.
            if (conn.execute(QStringLiteral("UPDATE CompanyDetails SET CompanyName = ?, Address1 = ?, Address2 = ?, "
                                            "Address3 = ?, Address4 = ?, Phone = ?, Fax = ?, Email = ?, "
                                            "VatNumber = ?, TimeStamp = ?"),
                             details) == 0)
                conn.execute(QStringLiteral("INSERT INTO CompanyDetails (CompanyName, Address1, Address2, Address3, "
                                            "Address4, Phone, Fax, Email, VatNumber, TimeStamp) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             details);
            // Has no WHERE, like the other updates in this unit, because each of these tables is
            // treated as one row; Load_Practice_Prefs likewise reads a single row from each.
            conn.execute(QStringLiteral("UPDATE SystemSettings SET ChequePrinting = ?, VatType = ?, Currency = ?, "
                                        "CurrentMonth = ?, OBalDate = ?"),
                         {cheques, vatType, currency, month, opening});
            // Each of the three numbers below has a statement of its own, so that text which is
            // not a number leaves just that column as stored.
            if (rt::IsNumeric(limitText))
                conn.execute(QStringLiteral("UPDATE SystemSettings SET S239Limit = ?"), {rt::CCur(limitText)});
            if (rt::IsNumeric(unitText))
                conn.execute(QStringLiteral("UPDATE SystemSettings SET TimeUnit = ?"), {rt::CLng(rt::CDbl(unitText))});
            if (rt::IsNumeric(invoiceText))
                conn.execute(QStringLiteral("UPDATE Counters SET InvoiceNumber = ?"), {rt::CLng(rt::CDbl(invoiceText))});
            conn.execute(QStringLiteral("UPDATE Settings1 SET CheckMonth = ?, CostsVat = ?, SupplierVat = ?, "
                                        "DefaultOffice = ?, DefaultClient = ?, CreateInvoice = ?"),
                         {monthCheck, costsVat, supplierVat, officeBank, QString(QLatin1String("")), createInvoice});
        });
    // Nothing below may run without a commit: the globals would otherwise describe settings that
    // the data file does not hold.
    if (outcome != platform::db::UnitOutcome::Committed)
        return false;
    // The stamp is put through the same database conversion as a stored value, so that its text
    // can be compared with what a later query returns.
    keptTimeStamp = platform::db::toDb(now).toString();
    common::PracticeName = name;
    common::SystemMonth = month;
    common::SystemVatType = vatType;
    common::BaseCurrency = currency;
    common::ChequePrintingOn = cheques;
    common::CheckMonthFlag = monthCheck;
    common::OpeningBalanceDate = opening;
    common::OBalDateText = dateText;
    return true;
}

// Closes without asking, and what was typed is discarded; the globals are untouched because only a
// committed save sets them.
void frmCompanyPrefs::cmdAbandon_Click()
{
    unload();
}

// Ends the manager process begun in Form_Load. The title is rebuilt after an abandoned edit as
// well, which does no harm, since the globals then still hold the old values.
void frmCompanyPrefs::Form_Unload()
{
    common::Set_Manager_Process(common::ManagerProcess::None);
    // There may be no main form, so the pointer is tested before its title is set.
    if (platform::ui::Form *main = platform::ui::Forms::mainForm())
        main->setWindowTitle(mainCaption());
}

} // namespace settings
