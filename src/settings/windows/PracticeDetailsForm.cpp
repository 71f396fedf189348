/*
 * Builds the two-tab practice window and carries its values from the database to the controls and
 * back. Load_Practice_Details fills the boxes and keeps the record's time stamp and the raw
 * currency and month; openOnDetails then sets the starting tab. On saving, saveThenClose checks
 * the name, compares the kept stamp with the stored one and runs the save it is given.
 * PracticeValues carries the controls' content to such a save, and keepPracticeDetails brings the
 * kept stamp and the program's globals into line with what was written.
 */
#include "settings/windows/PracticeDetailsForm.h"

#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/db/Values.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "widgets/Controls.h"
#include "widgets/KeyPress.h"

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

namespace settings {

namespace ui = platform::ui;
namespace rt = platform::runtime;
using common::DataConnection;

namespace {

// These are tab positions, so they must follow the order of the addTab calls in the constructor.
enum : int { PracticeDetailsTab = 0, PracticeSettingsTab = 1 };

} // namespace

// The parent owns the label; the buddy is the control that takes the focus if the text has a
// shortcut letter.
QLabel *PracticeDetailsForm::captionFor(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

QLineEdit *PracticeDetailsForm::namedBox(QWidget *parent, const QString &name, int maxLength, bool right)
{
    QLineEdit *box = widgets::lineBox(parent, name, maxLength);
    if (right)
        box->setAlignment(Qt::AlignRight);
    return box;
}

// Creates the controls that the other methods use without testing them for null. Frame3 gets its
// layout from vatBasisGrid instead, and m_buttons is kept so that more buttons can join the Save
// row.
PracticeDetailsForm::PracticeDetailsForm(const QStringList &monthNames) : Form(nullptr)
{
    setWindowTitle(QStringLiteral("Practice Preferences"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    SSTab1 = widgets::named<QTabWidget>(this, "SSTab1");
    auto *details = new QWidget(SSTab1);
    auto *settings = new QWidget(SSTab1);
    SSTab1->addTab(details, QStringLiteral("&Details"));
    SSTab1->addTab(settings, QStringLiteral("Se&ttings"));

    Frame1 = widgets::named<QGroupBox>(details, QStringLiteral("Frame1"), QString());
    txtName = namedBox(Frame1, QStringLiteral("txtName"), 60);
    txtAddress1 = namedBox(Frame1, QStringLiteral("txtAddress1"), 40);
    txtAddress2 = namedBox(Frame1, QStringLiteral("txtAddress2"), 40);
    txtAddress3 = namedBox(Frame1, QStringLiteral("txtAddress3"), 40);
    txtAddress4 = namedBox(Frame1, QStringLiteral("txtAddress4"), 40);
    txtPhone = namedBox(Frame1, QStringLiteral("txtPhone"), 20);
    txtFax = namedBox(Frame1, QStringLiteral("txtFax"), 20);
    txtEmail = namedBox(Frame1, QStringLiteral("txtEmail"), 40);
    txtVatNumber = namedBox(Frame1, QStringLiteral("txtVatNumber"), 20);
    labInfo = widgets::named<QLabel>(Frame1, "labInfo");
    QFont bold = labInfo->font();
    bold.setBold(true);
    labInfo->setFont(bold);
    {
        // The row counter moves only with the last control of a line, so a caption shares the row
        // of its first box. Name is row 0, the four address lines are 1 to 4, Phone and Fax share
        // 5, E-mail is 6, the VAT number 7 and the message 8.
        auto *grid = new QGridLayout(Frame1);
        int row = 0;
        grid->addWidget(captionFor(QStringLiteral("Name"), txtName, Frame1), row, 0);
        grid->addWidget(txtName, row++, 1, 1, 3);
        grid->addWidget(captionFor(QStringLiteral("Address"), txtAddress1, Frame1), row, 0);
        for (QLineEdit *line : {txtAddress1, txtAddress2, txtAddress3, txtAddress4})
            grid->addWidget(line, row++, 1, 1, 3);
        grid->addWidget(captionFor(QStringLiteral("Phone"), txtPhone, Frame1), row, 0);
        grid->addWidget(txtPhone, row, 1);
        grid->addWidget(captionFor(QStringLiteral("Fax"), txtFax, Frame1), row, 2);
        grid->addWidget(txtFax, row++, 3);
        grid->addWidget(captionFor(QStringLiteral("E-mail"), txtEmail, Frame1), row, 0);
        grid->addWidget(txtEmail, row++, 1, 1, 3);
        grid->addWidget(captionFor(QStringLiteral("VAT Num."), txtVatNumber, Frame1), row, 0);
        grid->addWidget(txtVatNumber, row++, 1);
        grid->addWidget(labInfo, row++, 0, 1, 4);
        grid->setColumnMinimumWidth(1, 140);
        grid->setColumnMinimumWidth(3, 140);
    }
    (new QVBoxLayout(details))->addWidget(Frame1);

    Frame3 = widgets::named<QGroupBox>(settings, QStringLiteral("Frame3"), QStringLiteral("VAT"));
    // Both buttons have Frame3 as parent, which makes them exclude each other: checking one clears
    // the other.
    optInvoiceCash[0] = new QRadioButton(QStringLiteral("Invoice basis"), Frame3);
    optInvoiceCash[1] = new QRadioButton(QStringLiteral("Cash basis"), Frame3);
    for (int i = 0; i < 2; ++i)
        optInvoiceCash[i]->setObjectName(QStringLiteral("optInvoiceCash_%1").arg(i));
    txtS239Limit = namedBox(Frame3, QStringLiteral("txtS239Limit"), 12, true);

    Frame2 = widgets::named<QGroupBox>(settings, QStringLiteral("Frame2"), QString());
    chkChequePrint = widgets::named<QCheckBox>(Frame2, "chkChequePrint", QStringLiteral("Cheque printing"));
    txtTimeUnit = namedBox(Frame2, QStringLiteral("txtTimeUnit"), 2, true);
    txtTimeUnit->setMaximumWidth(40);

    frame4 = widgets::named<QGroupBox>(settings, QStringLiteral("frame4"), QStringLiteral("Base Currency"));
    cboCurrency = widgets::named<QComboBox>(frame4, "cboCurrency");
    // The order carries meaning: the stored currency is the position plus one, so Pounds is 1 and
    // Euros 2. Inserting an entry before these would change what existing records show.
    cboCurrency->addItems({QStringLiteral("Pounds"), QStringLiteral("Euros")});
    labRate = widgets::named<QLabel>(frame4, "labRate");
    {
        auto *grid = new QGridLayout(frame4);
        grid->addWidget(cboCurrency, 0, 0, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("Rate"), frame4), 1, 0);
        grid->addWidget(labRate, 1, 1);
    }

    Frame5 = widgets::named<QGroupBox>(settings, QStringLiteral("Frame5"), QString());
    labPeriod = widgets::named<QLabel>(Frame5, "labPeriod");
    labPeriod->setFrameShape(QFrame::Panel);
    labPeriod->setFrameShadow(QFrame::Sunken);
    cboMonth = widgets::named<QComboBox>(Frame5, "cboMonth");
    cboMonth->addItems(monthNames);

    cmdSave = widgets::named<QPushButton>(this, "cmdSave", QStringLiteral("&Save"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    m_buttons->addWidget(cmdSave);
    layout->addLayout(m_buttons);
    // The window takes the size its layout asks for and cannot be resized by hand; it follows when
    // controls are added later.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    widgets::filterKeys(txtS239Limit, widgets::KeyFilter::CurrencyOnly);
    widgets::filterKeys(txtTimeUnit, widgets::KeyFilter::NumberOnly);
    // The key filters act on typing, but pasted text can still bring in other content, so the two
    // number boxes are also put right by their checks.
    ui::ValidationModel *model = validation();
    model->setCheck(txtName, [this] { return Name_Okay(); });
    // Checks rather than tidy-ups on leaving, so that Save by Enter from the box saves it corrected.
    model->setCheck(txtTimeUnit, [this] { return timeUnit_Okay(); });
    model->setCheck(txtS239Limit, [this] { return limit_Okay(); });
    model->setDefaultButton(cmdSave);
    // Connected after both tabs were added, so the change of current tab caused by adding the
    // first one does not reach showTab. The groups keep their initial state until openOnDetails
    // calls it.
    on(SSTab1, &QTabWidget::currentChanged, &PracticeDetailsForm::showTab);
}

// The constructor sets no layout on this page, so whoever lays it out has to place Frame2, Frame3,
// frame4 and Frame5.
QWidget *PracticeDetailsForm::settingsTab() const
{
    return SSTab1->widget(PracticeSettingsTab);
}

// Call it once for a form, because Frame3 can hold only one layout. Rows 0 to 2 are taken and the
// controls start in column 1: with a span of 2 they cover columns 1 and 2, and further controls
// can start at row 3.
QGridLayout *PracticeDetailsForm::vatBasisGrid(int span)
{
    auto *grid = new QGridLayout(Frame3);
    grid->addWidget(new QLabel(QStringLiteral("Vat System:-"), Frame3), 0, 0);
    grid->addWidget(optInvoiceCash[0], 0, 1, 1, span);
    grid->addWidget(optInvoiceCash[1], 1, 1, 1, span);
    grid->addWidget(captionFor(QStringLiteral("Section 239 Limit"), txtS239Limit, Frame3), 2, 0);
    grid->addWidget(txtS239Limit, 2, 1, 1, span);
    return grid;
}

// Returns the settings record so that the caller can read more fields from it without a second
// query. It may be at its end when the table has no row, in which case the settings controls stay
// as they were; callers must test eof first.
platform::db::Recordset PracticeDetailsForm::Load_Practice_Details()
{
    const platform::db::Recordset company =
        DataConnection.query(QStringLiteral("SELECT * FROM CompanyDetails LIMIT 1"));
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
        // Kept as text, the form in which saveThenClose compares it with the stamp stored at that
        // time.
        keptTimeStamp = company.text(QStringLiteral("TimeStamp"));
    }
    platform::db::Recordset system =
        DataConnection.query(QStringLiteral("SELECT * FROM SystemSettings LIMIT 1"));
    if (system.eof())
        return system;
    chkChequePrint->setChecked(system.yesNo(QStringLiteral("ChequePrinting")));
    // Anything but "I", an empty value included, selects the cash basis.
    optInvoiceCash[system.text(QStringLiteral("VatType")) == QStringLiteral("I") ? 0 : 1]->setChecked(true);
    loadedCurrency = int(system.integer(QStringLiteral("Currency")));
    // Stored values count from 1 and list positions from 0: 2 selects position 1, while 0 or 3
    // selects nothing. In that case loadedCurrency still holds the stored number for
    // practiceValues. The month below works the same way, against the number of names given to the
    // constructor.
    cboCurrency->setCurrentIndex(
        loadedCurrency >= 1 && loadedCurrency <= cboCurrency->count() ? loadedCurrency - 1 : -1);
    loadedMonth = int(system.integer(QStringLiteral("CurrentMonth")));
    cboMonth->setCurrentIndex(loadedMonth >= 1 && loadedMonth <= cboMonth->count() ? loadedMonth - 1 : -1);
    labRate->setText(rt::Format(system.single(QStringLiteral("Rate")), QStringLiteral("0.000000")));
    txtS239Limit->setText(rt::Format(system.currency(QStringLiteral("S239Limit")), QStringLiteral("0.00")));
    txtTimeUnit->setText(rt::Format(int(system.integer(QStringLiteral("TimeUnit"))), QStringLiteral("0")));
    return system;
}

void PracticeDetailsForm::openOnDetails()
{
    SSTab1->setCurrentIndex(PracticeDetailsTab);
    // Called directly because currentChanged is not sent when the details tab is already in front.
    // It must also come before setFocus, since a box inside a disabled group cannot take the
    // focus.
    showTab(PracticeDetailsTab);
    txtName->setFocus(Qt::OtherFocusReason);
}

// Only the groups of the tab in front are enabled. frame4 and Frame5 are not switched here, so
// their state does not depend on the tab.
void PracticeDetailsForm::showTab(int tab)
{
    Frame1->setEnabled(tab == PracticeDetailsTab);
    Frame3->setEnabled(tab == PracticeSettingsTab);
    Frame2->setEnabled(tab == PracticeSettingsTab);
}

bool PracticeDetailsForm::Name_Okay()
{
    labInfo->clear();
    txtName->setText(txtName->text().trimmed());
    if (!txtName->text().isEmpty())
        return true;
    // The message label sits on the details tab, so that tab is brought forward first; a Save
    // pressed on the settings tab would otherwise be refused with no visible reason.
    SSTab1->setCurrentIndex(PracticeDetailsTab);
    showTab(PracticeDetailsTab);
    labInfo->setText(QStringLiteral("You must enter a Practice name"));
    return false;
}

// Corrects the box instead of refusing it, so the result is true in every case. "15" stays, while
// ".4" rounds to "0" and becomes "1", as do "-3" and text that is not a number. The empty test
// stands before CDbl so that only numeric text is converted.
bool PracticeDetailsForm::timeUnit_Okay()
{
    const QString text = txtTimeUnit->text();
    QString unit = rt::IsNumeric(text) ? rt::Format(rt::CDbl(text), QStringLiteral("0")) : QString();
    // Below one minute (a pasted fraction rounds to 0) time entries could not be counted in units.
    if (unit.isEmpty() || rt::CDbl(unit) < 1)
        unit = QStringLiteral("1");
    txtTimeUnit->setText(unit);
    return true;
}

// Also corrects and never refuses: "12.5" becomes "12.50", and text that is not numeric becomes
// "0.00".
bool PracticeDetailsForm::limit_Okay()
{
    const QString text = txtS239Limit->text();
    txtS239Limit->setText(rt::IsNumeric(text) ? rt::Format(rt::CCur(text), QStringLiteral("0.00"))
                                              : QStringLiteral("0.00"));
    return true;
}

// Copies the controls as they stand and checks nothing. The name is trimmed and the two number
// texts are well formed only once Name_Okay, limit_Okay and timeUnit_Okay have run.
PracticeDetailsForm::PracticeValues PracticeDetailsForm::practiceValues() const
{
    PracticeValues v;
    v.name = txtName->text();
    // A plain list, told apart by position alone: name, four address lines, phone, fax, e-mail,
    // VAT number. Code that uses it must keep to this order.
    v.details = {
        v.name,           txtAddress1->text(), txtAddress2->text(), txtAddress3->text(), txtAddress4->text(),
        txtPhone->text(), txtFax->text(),      txtEmail->text(),    txtVatNumber->text()};
    v.vatType = optInvoiceCash[0]->isChecked() ? QStringLiteral("I") : QStringLiteral("C");
    // Position 1 gives 2 again. With nothing selected the loaded number goes back, so a stored
    // value outside the list survives a save.
    v.currency = cboCurrency->currentIndex() >= 0 ? cboCurrency->currentIndex() + 1 : loadedCurrency;
    v.month = cboMonth->currentIndex() >= 0 ? cboMonth->currentIndex() + 1 : loadedMonth;
    v.cheques = chkChequePrint->isChecked();
    v.limitText = txtS239Limit->text();
    v.unitText = txtTimeUnit->text();
    return v;
}

// To be called once the save is through, with the stamp that was written to CompanyDetails. With
// another stamp, the next comparison in saveThenClose would take this window's own save for a
// change by another user.
void PracticeDetailsForm::keepPracticeDetails(const PracticeValues &values, const QDateTime &stamp)
{
    keptTimeStamp = platform::db::toDb(stamp).toString();
    common::PracticeName = values.name;
    common::SystemVatType = values.vatType;
    common::BaseCurrency = values.currency;
    common::ChequePrintingOn = values.cheques;
}

// Closes the window in all but two cases: the name is missing, or the save failed and the program
// is not quitting. Answering No to the overwrite question also closes it, without calling save, so
// what was typed is dropped.
void PracticeDetailsForm::saveThenClose(const std::function<bool()> &save)
{
    if (!Name_Okay())
        return;
    // A stamp set on one side and empty on the other is a change too.
    const QString stamp =
        DataConnection.scalar(QStringLiteral("SELECT TimeStamp FROM CompanyDetails LIMIT 1")).toString();
    bool overwrite = true;
    // The stamp is read again just before saving, so a change made while the window stood open
    // shows up as a difference. Equal stamps go straight on to the save without a question.
    if (stamp != keptTimeStamp)
        overwrite = ui::MsgBox(QStringLiteral("This record has been update by another user.  Do you want to "
                                              "overwrite there changes."),
                               ui::MsgButtons::vbYesNo, ui::MsgIcon::vbExclamation,
                               QStringLiteral("Warning!")) == ui::MsgResult::vbYes;
    // A save that did not go through keeps the window, and what was typed, open.
    if (overwrite && !save() && !common::QuitRequested)
        return;
    unload();
}

} // namespace settings
