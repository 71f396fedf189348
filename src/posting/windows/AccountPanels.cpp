/*
 * Looks up the account whose code a text box holds, fills the labels beside it, and tells the
 * window whether the entry may use that account. The Check functions run the matching Show
 * function and, when it says no, pass the box to Refuse_Unknown; the Refresh functions read the
 * balances again without judging the code. What has already been said about a code is remembered
 * in two dynamic properties of the box itself, so the Show and Check paths share it and a code is
 * not refused aloud twice.
 */
#include "posting/windows/AccountPanels.h"

#include "common/Globals.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/ui/MessageBox.h"
#include "posting/PostingRules.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

namespace posting {

namespace rt = platform::runtime;
using namespace platform::ui::boxes;
using rt::Currency;

namespace {

// The three sections are for positive, negative and zero amounts. 12.50 reads "12.50 Dr" in the
// first format and "12.50 Cr" in the second, and -12.50 the other way round, so no minus sign is
// shown.
const QString DebitFormat = QStringLiteral("#,##0.00 Dr;#,##0.00 Cr;0.00     ");
const QString CreditFormat = QStringLiteral("#,##0.00 Cr;#,##0.00 Dr;0.00     ");

// The background of a text box, the colour the panels go back to; from the program's palette, as the
// control's own may be red or yellow by now.
QColor windowBackground(const QWidget *w)
{
    return QApplication::palette(w).color(QPalette::Base);
}

void setBoxColour(QLineEdit *box, const QColor &colour)
{
    // The palette is copied and one role changed, so the box keeps its other colours, such as
    // those of text and selection.
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}

void setLabelColour(QLabel *label, const QColor &colour)
{
    // A plain label leaves its background unpainted; without this the colour set below would not
    // be seen.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colour);
    label->setPalette(p);
}

void showBalance(QLabel *label, Currency balance, const QString &format)
{
    label->setText(rt::Format(balance, format));
    // Red goes by the sign and not by the format: an office balance of -50.00 reads "50.00 Cr" on
    // red, a client balance of -50.00 reads "50.00 Dr" on red. Zero counts as not negative.
    setLabelColour(label, balance.isNegative() ? QColor(Qt::red) : windowBackground(label));
}

// The text a box held when it was last refused with a word; any change of the box forgets it.
const char *const ToldFor = "tolvaneRefusalToldFor";

void markTold(QLineEdit *box)
{
    // The property doubles as the sign that the handler is connected. The handler stores an empty
    // string, which is still a valid value, so later calls find the property there and do not
    // connect a second time.
    if (!box->property(ToldFor).isValid())
        QObject::connect(box, &QLineEdit::textChanged, box, [box] { box->setProperty(ToldFor, QString()); });
    box->setProperty(ToldFor, box->text());
}

// What a panel last said of the code the box holds, for the entry it was said for.
const char *const ToldWhat = "tolvanePanelToldWhat";

// A panel's message, said once for the code the box holds: looked up again on leaving or by Save, the code
// is refused without a word until the box changes.
void tellOnce(QLineEdit *box, TransType transType, const QString &message)
{
    // The type is part of the key, so a code refused for one kind of entry is explained again when
    // the box is used for another kind.
    const QString what = QString::number(static_cast<int>(transType)) + QLatin1Char('|') + message;
    if (box->property(ToldFor).toString() == box->text() && box->property(ToldWhat).toString() == what)
        return;
    MsgBox(message, MsgButtons::vbOKOnly, MsgIcon::vbInformation, QStringLiteral("Warning !!!"));
    // This mark is also the one Refuse_Once reads, which is why the "does not exist" message of
    // Check_Nominal_Box stays silent after a message from here.
    markTold(box);
    box->setProperty(ToldWhat, what);
}

// Once both balances have been shown, the second label holds a figure such as "12.50 Cr" instead
// of a caption. That matches none of the three names either, so the window stays in the
// two-balance mode.
bool bothBalances(const QLabel *secondLabel)
{
    const QString caption = secondLabel->text();
    return caption != QLatin1String("Office Balance") && caption != QLatin1String("Client Balance") &&
           caption != QLatin1String("Time Balance");
}

// The balance the second label's caption chooses, or both.
void showMatterBalances(const platform::db::Recordset &matter, QLabel *balanceLabel, QLabel *secondLabel)
{
    const QString caption = secondLabel->text();
    if (caption == QLatin1String("Office Balance")) {
        showBalance(balanceLabel, matter.currency(QStringLiteral("Office_Bal")), DebitFormat);
    } else if (caption == QLatin1String("Client Balance")) {
        showBalance(balanceLabel, matter.currency(QStringLiteral("Client_Bal")), CreditFormat);
    } else if (caption == QLatin1String("Time Balance")) {
        // The time balance is set as text alone: a negative one is not painted red.
        balanceLabel->setText(rt::Format(matter.currency(QStringLiteral("Time_Bal")), DebitFormat));
    } else {
        showBalance(balanceLabel, matter.currency(QStringLiteral("Office_Bal")), DebitFormat);
        showBalance(secondLabel, matter.currency(QStringLiteral("Client_Bal")), CreditFormat);
    }
}

} // namespace

void Refresh_Matter_Balances(QLineEdit *matterBox, QLabel *balanceLabel, QLabel *secondLabel)
{
    // A window without the panel (a time sheet's own entry boxes) has nothing to read.
    if (!matterBox || !balanceLabel || !secondLabel)
        return;
    const QString number = matterBox->text();
    // An empty balance label means that the panel shows no account, for instance after a refusal,
    // and a refresh must not bring a figure back beside it.
    if (number.size() != 9 || balanceLabel->text().isEmpty())
        return;
    const platform::db::Recordset matter = common::DataConnection.query(
        QStringLiteral("SELECT Office_Bal, Client_Bal, Time_Bal FROM Matter_Details WHERE Number COLLATE "
                       "NOCASE = ? COLLATE NOCASE"),
        {number});
    // If the matter is no longer found, the labels keep what they show.
    if (!matter.eof())
        showMatterBalances(matter, balanceLabel, secondLabel);
}

// Sets the text alone and leaves the label's colour as it is. An empty `format` falls back to the
// Dr/Cr form.
void Refresh_Nominal_Balance(QLineEdit *nominalBox, QLabel *balanceLabel, const QString &format)
{
    if (!nominalBox || !balanceLabel)
        return;
    const QString code = nominalBox->text();
    // Nominal codes have four characters and supplier references six. A window may therefore call
    // this and Refresh_Supplier_Balance on the same box, and at most one of them reads the data.
    if (code.size() != 4 || balanceLabel->text().isEmpty())
        return;
    const platform::db::Recordset account = common::DataConnection.query(
        QStringLiteral("SELECT Balance FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"), {code});
    if (!account.eof())
        balanceLabel->setText(
            rt::Format(account.currency(QStringLiteral("Balance")), format.isEmpty() ? DebitFormat : format));
}

void Refresh_Supplier_Balance(QLineEdit *supplierBox, QLabel *balanceLabel)
{
    if (!supplierBox || !balanceLabel)
        return;
    const QString reference = supplierBox->text();
    if (reference.size() != 6 || balanceLabel->text().isEmpty())
        return;
    const platform::db::Recordset supplier = common::DataConnection.query(
        QStringLiteral("SELECT Balance FROM Creditors WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
        {reference});
    if (!supplier.eof())
        balanceLabel->setText(rt::Format(supplier.currency(QStringLiteral("Balance")), DebitFormat));
}

bool Show_Matter_Info(QLineEdit *matterBox, QLabel *nameLabel, QLabel *balanceLabel, QLabel *secondLabel,
                      const QString &separator)
{
    // The labels are emptied before the code is looked at, so whichever return is taken below, the
    // details of the previous account do not stay beside a new code.
    nameLabel->clear();
    balanceLabel->clear();
    setLabelColour(balanceLabel, windowBackground(balanceLabel));
    // In a window with both balances the second label is a value too: a stale client balance must not
    // stand beside an account that is no longer shown.
    const bool both = bothBalances(secondLabel);
    if (both) {
        secondLabel->clear();
        setLabelColour(secondLabel, windowBackground(secondLabel));
    }

    const QString number = matterBox->text();
    // Matter numbers have nine characters. A part-typed number is a no without a query or a
    // message, while an empty box is a yes, so it can be left.
    if (number.size() != 9)
        return number.isEmpty();

    platform::db::Connection &conn = common::DataConnection;
    const platform::db::Recordset matter = conn.query(
        QStringLiteral(R"(SELECT Reference, Description, Undertaking, Status, Office_Bal, Client_Bal, Time_Bal
                          FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE)"),
        {number});
    if (matter.eof())
        return false;
    // The matter's Reference is the key of its client.
    const platform::db::Recordset client =
        conn.query(QStringLiteral("SELECT First_Name, Last_Name FROM Client_Details WHERE Reference COLLATE "
                                  "NOCASE = ? COLLATE NOCASE"),
                   {matter.text(QStringLiteral("Reference"))});
    const QString firstName = client.eof() ? QString() : client.text(QStringLiteral("First_Name"));
    const QString lastName = client.eof() ? QString() : client.text(QStringLiteral("Last_Name"));
    // A matter whose client is not found is still shown. With a line break as separator the text
    // would be a space, the break and the description; trimming leaves the description alone.
    nameLabel->setText(
        (firstName + QLatin1Char(' ') + lastName + separator + matter.text(QStringLiteral("Description")))
            .trimmed());

    const bool undertaking = matter.yesNo(QStringLiteral("Undertaking"));
    setBoxColour(matterBox, undertaking ? QColor(Qt::yellow) : windowBackground(matterBox));

    showMatterBalances(matter, balanceLabel, secondLabel);
    // Undertakings are no concern of the time ledger.
    if (secondLabel->text() == QLatin1String("Time Balance"))
        setBoxColour(matterBox, windowBackground(matterBox));

    if (matter.text(QStringLiteral("Status")) != QLatin1String("O")) {
        MsgBox(QStringLiteral("Selected ") + common::MatterTerm.toLower() + QStringLiteral(" is not open!"),
               MsgButtons::vbOKOnly, MsgIcon::None, QStringLiteral("Warning!"));
        // Emptying the box also silences the caller: Check_Matter_Box goes on to Refuse_Unknown,
        // which says nothing about an empty box.
        matterBox->clear();
        return false;
    }
    return true;
}

bool Show_Nominal_Info(QLineEdit *nominalBox, QLabel *descriptionLabel, QLabel *balanceLabel,
                       TransType transType)
{
    descriptionLabel->clear();
    balanceLabel->clear();

    const QString code = nominalBox->text();
    // As with a matter, an unfinished code is a silent no and an empty box a yes.
    if (code.size() != 4)
        return code.isEmpty();

    const platform::db::Recordset account = common::DataConnection.query(
        QStringLiteral("SELECT Code, Description, Balance, Status, BankAccount FROM Nominal WHERE Code "
                       "COLLATE NOCASE = ? COLLATE NOCASE"),
        {code});
    if (account.eof())
        return false;
    if (account.text(QStringLiteral("Status")) != QLatin1String("O")) {
        // A closed account is refused before the labels are filled, so its description and balance
        // are not shown.
        tellOnce(nominalBox, transType,
                 QStringLiteral("Nominal account ") + code + QStringLiteral(" is closed."));
        return false;
    }
    descriptionLabel->setText(account.text(QStringLiteral("Description")));
    balanceLabel->setText(rt::Format(account.currency(QStringLiteral("Balance")), DebitFormat));
    // This test comes after the labels are filled: an account that does not take this type is
    // refused with its description and balance still in view, so the user can see which account
    // was meant.
    if (!Posting_Allowed(code, account.yesNo(QStringLiteral("BankAccount")), transType)) {
        tellOnce(nominalBox, transType,
                 QStringLiteral("This type of transaction cannot be posted to account ") + code);
        return false;
    }
    return true;
}

bool Check_Matter_Box(QLineEdit *matterBox, QLabel *nameLabel, QLabel *balanceLabel, QLabel *secondLabel,
                      const QString &separator)
{
    if (Show_Matter_Info(matterBox, nameLabel, balanceLabel, secondLabel, separator))
        return true;
    // Reached for a wrong length, a number not on file and a matter that is not open; the box was
    // emptied for the last of these, so the message comes for the first two.
    Refuse_Unknown(matterBox, common::MatterTerm);
    return false;
}

bool Check_Nominal_Box(QLineEdit *nominalBox, QLabel *descriptionLabel, QLabel *balanceLabel,
                       TransType transType)
{
    if (Show_Nominal_Info(nominalBox, descriptionLabel, balanceLabel, transType))
        return true;
    Refuse_Unknown(nominalBox, QStringLiteral("Nominal account"));
    return false;
}

bool amountBox_Validate(QLineEdit *box)
{
    if (!rt::IsNumeric(box->text()))
        return false;
    // Rewritten in two decimals without a thousands separator: 1234.5 becomes 1234.50. A text that
    // is not a number is refused above and left as typed.
    box->setText(rt::Format(rt::CCur(box->text()), QStringLiteral("0.00")));
    return true;
}

void Refuse_Once(QLineEdit *box, const QString &message, const QString &title)
{
    // A forgotten mark reads as an empty string. As the box is known to hold text here, such a
    // mark cannot equal it, and the message is given.
    if (box->text().isEmpty() || box->property(ToldFor).toString() == box->text())
        return;
    // Marked before the message opens, so a check of the box that runs while the message is up
    // finds its text already dealt with.
    markTold(box);
    MsgBox(message, MsgButtons::vbOKOnly, MsgIcon::vbExclamation, title);
}

void Refuse_Unknown(QLineEdit *box, const QString &what)
{
    Refuse_Once(box, what + QLatin1Char(' ') + box->text() + QStringLiteral(" does not exist."));
}

} // namespace posting
