/*
 * Edits the practice's own details and the system-wide settings on two tabs, held in
 * CompanyDetails and SystemSettings. Form_Load first makes sure there is a company row, because
 * saving only updates, and then fills the boxes. Saving checks the name, compares the row's time
 * stamp with the one read at loading to notice another user's change, and writes both tables in
 * one unit. Only after the commit are the shared values in common brought into line. The values
 * loaded for currency and month are kept, so that one the lists cannot show is written back
 * unchanged.
 */
#include "setup/frmInitCompany.h"

#include "common/DataErrors.h"
#include "common/Globals.h"
#include "platform/db/TransactionGuard.h"
#include "platform/db/Values.h"
#include "platform/os/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"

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

namespace setup {

namespace ui = platform::ui;
namespace rt = platform::runtime;
using common::DataConnection;

namespace {

// These must match the order of the addTab calls in the constructor, since they are used as tab
// indexes.
enum : int { DetailsTab = 0, SettingsTab = 1 };

QLineEdit *textBox(QWidget *parent, const QString &name, int maxLength)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    return box;
}

QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

QGroupBox *group(const QString &name, const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

// Only builds and connects the controls; the database is first read in Form_Load.
frmInitCompany::frmInitCompany() : Form(nullptr)
{
    setWindowTitle(QStringLiteral("Practice Preferences"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto *details = new QWidget(SSTab1);
    auto *settings = new QWidget(SSTab1);
    SSTab1->addTab(details, QStringLiteral("&Details"));
    SSTab1->addTab(settings, QStringLiteral("Se&ttings"));

    Frame1 = group(QStringLiteral("Frame1"), QString(), details);
    txtName = textBox(Frame1, QStringLiteral("txtName"), 60);
    txtAddress1 = textBox(Frame1, QStringLiteral("txtAddress1"), 40);
    txtAddress2 = textBox(Frame1, QStringLiteral("txtAddress2"), 40);
    txtAddress3 = textBox(Frame1, QStringLiteral("txtAddress3"), 40);
    txtAddress4 = textBox(Frame1, QStringLiteral("txtAddress4"), 40);
    txtPhone = textBox(Frame1, QStringLiteral("txtPhone"), 20);
    txtFax = textBox(Frame1, QStringLiteral("txtFax"), 20);
    txtEmail = textBox(Frame1, QStringLiteral("txtEmail"), 40);
    txtVatNumber = textBox(Frame1, QStringLiteral("txtVatNumber"), 20);
    labInfo = new QLabel(Frame1);
    labInfo->setObjectName(QStringLiteral("labInfo"));
    QFont bold = labInfo->font();
    bold.setBold(true);
    labInfo->setFont(bold);
    {
        auto *grid = new QGridLayout(Frame1);
        // row moves on only with the last widget of a line, which is how Phone and Fax come to
        // share one.
        int row = 0;
        grid->addWidget(caption(QStringLiteral("Name"), txtName, Frame1), row, 0);
        grid->addWidget(txtName, row++, 1, 1, 3);
        grid->addWidget(caption(QStringLiteral("Address"), txtAddress1, Frame1), row, 0);
        for (QLineEdit *line : {txtAddress1, txtAddress2, txtAddress3, txtAddress4})
            grid->addWidget(line, row++, 1, 1, 3);
        grid->addWidget(caption(QStringLiteral("Phone"), txtPhone, Frame1), row, 0);
        grid->addWidget(txtPhone, row, 1);
        grid->addWidget(caption(QStringLiteral("Fax"), txtFax, Frame1), row, 2);
        grid->addWidget(txtFax, row++, 3);
        grid->addWidget(caption(QStringLiteral("E-mail"), txtEmail, Frame1), row, 0);
        grid->addWidget(txtEmail, row++, 1, 1, 3);
        grid->addWidget(caption(QStringLiteral("VAT Num."), txtVatNumber, Frame1), row, 0);
        grid->addWidget(txtVatNumber, row++, 1);
        grid->addWidget(labInfo, row++, 0, 1, 4);
        grid->setColumnMinimumWidth(1, 140);
        grid->setColumnMinimumWidth(3, 140);
    }
    (new QVBoxLayout(details))->addWidget(Frame1);

    Frame3 = group(QStringLiteral("Frame3"), QStringLiteral("VAT"), settings);
    // Index 0 is invoice and index 1 is cash, as loading and saving expect. Sharing the parent
    // Frame3 makes the two buttons exclude each other.
    optInvoiceCash[0] = new QRadioButton(QStringLiteral("Invoice basis"), Frame3);
    optInvoiceCash[1] = new QRadioButton(QStringLiteral("Cash basis"), Frame3);
    for (int i = 0; i < 2; ++i)
        optInvoiceCash[i]->setObjectName(QStringLiteral("optInvoiceCash_%1").arg(i));
    txtS239Limit = textBox(Frame3, QStringLiteral("txtS239Limit"), 12);
    txtS239Limit->setAlignment(Qt::AlignRight);
    {
        auto *grid = new QGridLayout(Frame3);
        grid->addWidget(new QLabel(QStringLiteral("Vat System:-"), Frame3), 0, 0);
        grid->addWidget(optInvoiceCash[0], 0, 1);
        grid->addWidget(optInvoiceCash[1], 1, 1);
        grid->addWidget(caption(QStringLiteral("Section 239 Limit"), txtS239Limit, Frame3), 2, 0);
        grid->addWidget(txtS239Limit, 2, 1);
    }

    Frame2 = group(QStringLiteral("Frame2"), QString(), settings);
    chkChequePrint = new QCheckBox(QStringLiteral("Cheque printing"), Frame2);
    chkChequePrint->setObjectName(QStringLiteral("chkChequePrint"));
    // Two characters limit the unit to 99 minutes.
    txtTimeUnit = textBox(Frame2, QStringLiteral("txtTimeUnit"), 2);
    txtTimeUnit->setAlignment(Qt::AlignRight);
    txtTimeUnit->setMaximumWidth(40);
    {
        auto *grid = new QGridLayout(Frame2);
        grid->addWidget(chkChequePrint, 0, 0, 1, 3);
        grid->addWidget(caption(QStringLiteral("One time unit ="), txtTimeUnit, Frame2), 1, 0);
        grid->addWidget(txtTimeUnit, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("minutes"), Frame2), 1, 2);
    }

    frame4 = group(QStringLiteral("frame4"), QStringLiteral("Base Currency"), settings);
    cboCurrency = new QComboBox(frame4);
    cboCurrency->setObjectName(QStringLiteral("cboCurrency"));
    // The order is what gets stored: the Currency column holds the list index plus 1, so Pounds is
    // 1 and Euros is 2. A new entry belongs at the end, or stored numbers change their meaning.
    cboCurrency->addItems({QStringLiteral("Pounds"), QStringLiteral("Euros")});
    labRate = new QLabel(frame4);
    labRate->setObjectName(QStringLiteral("labRate"));
    {
        auto *grid = new QGridLayout(frame4);
        grid->addWidget(cboCurrency, 0, 0, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("Rate"), frame4), 1, 0);
        grid->addWidget(labRate, 1, 1);
    }

    Frame5 = group(QStringLiteral("Frame5"), QString(), settings);
    labPeriod = new QLabel(Frame5);
    labPeriod->setObjectName(QStringLiteral("labPeriod"));
    labPeriod->setFrameShape(QFrame::Panel);
    labPeriod->setFrameShadow(QFrame::Sunken);
    cboMonth = new QComboBox(Frame5);
    cboMonth->setObjectName(QStringLiteral("cboMonth"));
    // Only the position counts, not the text: January at index 0 is stored as month 1 and December
    // at index 11 as month 12.
    cboMonth->addItems({QStringLiteral("January"), QStringLiteral("Febuary"), QStringLiteral("March"),
                        QStringLiteral("April"), QStringLiteral("May"), QStringLiteral("June"),
                        QStringLiteral("July"), QStringLiteral("August"), QStringLiteral("September"),
                        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")});
    {
        auto *grid = new QGridLayout(Frame5);
        grid->addWidget(new QLabel(QStringLiteral("Current Period"), Frame5), 0, 0);
        grid->addWidget(labPeriod, 0, 1);
        grid->addWidget(caption(QStringLiteral("Month"), cboMonth, Frame5), 1, 0);
        grid->addWidget(cboMonth, 1, 1);
    }
    {
        auto *grid = new QGridLayout(settings);
        grid->addWidget(Frame3, 0, 0);
        grid->addWidget(Frame2, 0, 1);
        grid->addWidget(frame4, 1, 0);
        grid->addWidget(Frame5, 1, 1);
        grid->setRowStretch(2, 1);
    }

    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    layout->addLayout(buttons);
    // The window keeps the size the layout asks for and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    widgets::filterKeys(txtS239Limit, widgets::KeyFilter::CurrencyOnly);
    widgets::filterKeys(txtTimeUnit, widgets::KeyFilter::NumberOnly);
    ui::ValidationModel *model = validation();
    // cmdSave_Click calls the same check itself, so a save does not depend on the focus having
    // left the name box.
    model->setCheck(txtName, [this] { return Name_Okay(); });
    model->setDefaultButton(cmdSave);
    on(model, &ui::ValidationModel::gotFocus, &frmInitCompany::control_GotFocus);
    on(model, &ui::ValidationModel::lostFocus, &frmInitCompany::control_LostFocus);
    // Connected after all frames exist: adding the first tab already changes the current index,
    // and showTab would then use frames not yet made.
    on(SSTab1, &QTabWidget::currentChanged, &frmInitCompany::SSTab1_Click);
    on(cmdSave, &QPushButton::clicked, &frmInitCompany::cmdSave_Click);
}

bool frmInitCompany::Form_Load()
{
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // The count outside the unit spares a write when the row is there, the usual case. It is
    // repeated inside because another user may have added the row in between, and a second one
    // must not follow.
    if (DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM CompanyDetails")).toInt() == 0) {
        const auto outcome = common::DataUpdate(DataConnection, common::recordLockedQuestion())
                                 .run([](platform::db::TransactionGuard &unit) {
                                     if (unit.connection()
                                             .scalar(QStringLiteral("SELECT COUNT(*) FROM CompanyDetails"))
                                             .toInt() == 0)
                                         unit.connection().execute(
                                             QStringLiteral("INSERT INTO CompanyDetails (TimeStamp) VALUES (?)"),
                                             {platform::os::now()});
                                 });
        // Without the row there is nothing for a save to update, so the window does not load.
        if (outcome != platform::db::UnitOutcome::Committed)
            return false;
    }
    Load_Practice_Details();
    SSTab1->setCurrentIndex(DetailsTab);
    // Called directly, because setCurrentIndex sends no signal when the Details tab is already
    // current. Frame1 must also be enabled before txtName can take the focus below.
    showTab(DetailsTab);
    txtName->setFocus(Qt::OtherFocusReason);
    return true;
}

// Fills the boxes from the first row of each table. If there is no SystemSettings row the method
// ends early, and the settings controls keep the state they had.
void frmInitCompany::Load_Practice_Details()
{
    const auto company = DataConnection.query(QStringLiteral("SELECT * FROM CompanyDetails"));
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
        // The stamp as text, just as read; cmdSave_Click compares it with the stored one to see
        // whether the row has changed since.
        keptTimeStamp = company.text(QStringLiteral("TimeStamp"));
    }
    const auto system = DataConnection.query(QStringLiteral("SELECT * FROM SystemSettings"));
    if (system.eof())
        return;
    chkChequePrint->setChecked(system.yesNo(QStringLiteral("ChequePrinting")));
    // Anything other than "I", an empty value included, selects the cash basis, and the next save
    // then stores "C".
    const bool invoiceBasis = system.text(QStringLiteral("VatType")) == QStringLiteral("I");
    optInvoiceCash[invoiceBasis ? 0 : 1]->setChecked(true);
    loadedCurrency = int(system.integer(QStringLiteral("Currency")));
    // A stored 2 selects index 1, Euros. A number outside the list, such as 0 or 3, gives -1, an
    // empty selection; loadedCurrency still holds it for the save.
    cboCurrency->setCurrentIndex(loadedCurrency >= 1 && loadedCurrency <= cboCurrency->count() ? loadedCurrency - 1
                                                                                                 : -1);
    loadedMonth = int(system.integer(QStringLiteral("CurrentMonth")));
    // As for the currency: 12 selects index 11, while 0 or 13 leaves the list without a selection.
    cboMonth->setCurrentIndex(loadedMonth >= 1 && loadedMonth <= 12 ? loadedMonth - 1 : -1);
    // For display only: Save_Practice_Details does not write the rate.
    labRate->setText(rt::Format(system.single(QStringLiteral("Rate")), QStringLiteral("0.000000")));
    txtS239Limit->setText(rt::Format(system.currency(QStringLiteral("S239Limit")), QStringLiteral("0.00")));
    txtTimeUnit->setText(rt::Format(int(system.integer(QStringLiteral("TimeUnit"))), QStringLiteral("0")));
}

void frmInitCompany::SSTab1_Click(int tab)
{
    showTab(tab);
}

// Disabling a frame keeps its boxes from taking the focus, so Frame1 cannot get it while the
// settings are in front, nor Frame3 and Frame2 while the details are.
void frmInitCompany::showTab(int tab)
{
    Frame1->setEnabled(tab == DetailsTab);
    Frame3->setEnabled(tab == SettingsTab);
    Frame2->setEnabled(tab == SettingsTab);
}

// Trims the name in the box itself, so the text checked is also the text saved; a name of blanks
// alone ends up empty and fails. On failure the Details tab is brought forward, because both the
// name box and the message label are on it and would be out of sight from Settings.
bool frmInitCompany::Name_Okay()
{
    // Removes the message of an earlier failed check, so it does not linger beside a valid name.
    labInfo->clear();
    txtName->setText(txtName->text().trimmed());
    if (!txtName->text().isEmpty())
        return true;
    SSTab1->setCurrentIndex(DetailsTab);
    showTab(DetailsTab);
    labInfo->setText(QStringLiteral("You must enter a Practice name"));
    return false;
}

void frmInitCompany::control_GotFocus(QWidget *control)
{
    // Selecting the whole number lets typing replace it; the cast is sound because both candidates
    // are line edits.
    if (control == txtS239Limit || control == txtTimeUnit)
        static_cast<QLineEdit *>(control)->selectAll();
}

void frmInitCompany::control_LostFocus(QWidget *control)
{
    if (control == txtS239Limit) {
        // "1234.5" becomes "1234.50"; an empty or non-numeric limit becomes "0.00".
        const QString text = txtS239Limit->text();
        txtS239Limit->setText(rt::IsNumeric(text) ? rt::Format(rt::CCur(text), QStringLiteral("0.00"))
                                                  : QStringLiteral("0.00"));
    } else if (control == txtTimeUnit) {
        const QString text = txtTimeUnit->text();
        // An empty box, "0" or a negative number becomes one minute. IsNumeric comes first, so
        // that CDbl is given numeric text only; "15" stays "15".
        if (!rt::IsNumeric(text) || rt::CDbl(text) <= 0)
            txtTimeUnit->setText(QStringLiteral("1"));
        else
            txtTimeUnit->setText(rt::Format(rt::CDbl(text), QStringLiteral("0")));
    }
}

// Checks the name, asks before overwriting a change made elsewhere, saves and closes. Answering No
// skips the save but still closes the window, so what was typed is dropped and the other user's
// values stand.
void frmInitCompany::cmdSave_Click()
{
    if (!Name_Okay())
        return;
    // Read afresh at the moment of saving. Any difference from keptTimeStamp, not just a later
    // time, counts as another user's change.
    const QVariant stamp = DataConnection.scalar(QStringLiteral("SELECT TimeStamp FROM CompanyDetails"));
    bool save = true;
    if (stamp.toString() != keptTimeStamp)
        save = ui::MsgBox(QStringLiteral("This record has been update by another user.  Do you want to overwrite "
                                         "there changes."),
                          ui::MsgButtons::vbYesNo, ui::MsgIcon::vbExclamation,
                          QStringLiteral("Warning!")) == ui::MsgResult::vbYes;
    // A save that did not go through keeps the window, and what was typed, open.
    if (save && !Save_Practice_Details() && !common::QuitRequested)
        return;
    // Reached after a commit, after a No to the question, or when the program is quitting even
    // though the save failed.
    unload();
}

// Returns true only when the unit committed. The values that go both to the tables and to the
// shared settings are read into locals first, so that the two cannot differ.
bool frmInitCompany::Save_Practice_Details()
{
    const QString name = txtName->text();
    // With neither button chosen, as when there was no settings row to load, this gives "C".
    const QString vatType = optInvoiceCash[0]->isChecked() ? QStringLiteral("I") : QStringLiteral("C");
    // Index 1 is stored as 2. With no selection, the number read at loading goes back unchanged.
    const int currency = cboCurrency->currentIndex() >= 0 ? cboCurrency->currentIndex() + 1 : loadedCurrency;
    const int month = cboMonth->currentIndex() >= 0 ? cboMonth->currentIndex() + 1 : loadedMonth;
    const bool cheques = chkChequePrint->isChecked();
    const QString limitText = txtS239Limit->text();
    const QString unitText = txtTimeUnit->text();
    // Taken once, so that the row and keptTimeStamp get the same moment.
    const QDateTime stamp = platform::os::now();

    const auto outcome =
        common::DataUpdate(DataConnection, common::recordLockedQuestion()).run([&](platform::db::TransactionGuard &unit) {
            platform::db::Connection &conn = unit.connection();
            // There is no WHERE here or in the updates below: they change every row, and so rely
            // on each table holding just one. Sharing a unit, the details and the settings are
            // committed together or not at all.
            conn.execute(QStringLiteral("UPDATE CompanyDetails SET CompanyName = ?, Address1 = ?, Address2 = ?, "
                                        "Address3 = ?, Address4 = ?, Phone = ?, Fax = ?, Email = ?, VatNumber = ?, "
                                        "TimeStamp = ?"),
                         {name, txtAddress1->text(), txtAddress2->text(), txtAddress3->text(), txtAddress4->text(),
                          txtPhone->text(), txtFax->text(), txtEmail->text(), txtVatNumber->text(), stamp});
            conn.execute(QStringLiteral("UPDATE SystemSettings SET ChequePrinting = ?, VatType = ?, Currency = ?, "
                                        "CurrentMonth = ?"),
                         {cheques, vatType, currency, month});
            // The limit and the time unit have statements of their own, so that text that is not a
            // number leaves the stored value alone without holding up the rest.
            if (rt::IsNumeric(limitText))
                conn.execute(QStringLiteral("UPDATE SystemSettings SET S239Limit = ?"), {rt::CCur(limitText)});
            if (rt::IsNumeric(unitText))
                conn.execute(QStringLiteral("UPDATE SystemSettings SET TimeUnit = ?"),
                             {rt::CLng(rt::CDbl(unitText))});
        });
    // Leaving here keeps the shared settings as they were, in step with what the database still
    // holds.
    if (outcome != platform::db::UnitOutcome::Committed)
        return false;
    common::PracticeName = name;
    common::SystemVatType = vatType;
    common::BaseCurrency = currency;
    common::ChequePrintingOn = cheques;
    // Converted the way the database stores it, so that the text compares equal to the stamp just
    // written and the user's own save is not taken for someone else's.
    keptTimeStamp = platform::db::toDb(stamp).toString();
    return true;
}

} // namespace setup
