// The matter and nominal panels of the entry windows: what they show, in which format and colour, what
// they say, and when they let the focus go.
#include "posting/windows/AccountPanels.h"

#include "common/Globals.h"
#include "support/TestFolders.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using platform::runtime::Currency;
using posting::Show_Matter_Info;
using posting::Show_Nominal_Info;
using testsupport::MsgButtons;
using testsupport::MsgIcon;
using testsupport::MsgResult;

// The trailing blanks belong to the expected text, since the comparisons are exact: a zero balance
// carries neither Dr nor Cr but is still padded.
const QString Zero = QStringLiteral("0.00     ");

// Asks the application for the palette of this kind of widget rather than the widget for its own,
// so a colour the panel has set on w does not leak into the value the tests compare with.
QColor background(const QWidget *w)
{
    return QApplication::palette(w).color(QPalette::Base);
}

// A label paints its Window colour itself only while autoFillBackground is on. With it off, a red
// left in the palette would not be drawn, so the label counts as uncoloured and the plain
// background is returned.
QColor labelColour(const QLabel *label)
{
    return label->autoFillBackground() ? label->palette().color(QPalette::Window) : background(label);
}

// Reads the box's own palette, where a colour set by the panel ends up. Base is the role a line
// edit paints behind its text, so an unmarked box gives the same colour as background(box).
QColor boxColour(const QLineEdit *box)
{
    return box->palette().color(QPalette::Base);
}

// Holds the widgets an entry window would hand to the panel functions, and a database with two
// clients. A test adds its own matters or nominal accounts, calls matter() or nominal(), then
// reads the labels, the box and the recorded messages. GoogleTest builds a new fixture for each
// test, so label texts and colours do not carry over between tests, only between calls within one.
class AccountPanelsTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        // exec() runs on this shared connection, so it has to be open before the client rows below
        // are inserted.
        common::DataConnection.open(mainDataFile());
        auto *layout = new QVBoxLayout(&panel);
        // The list type is spelled out because the pointers are of two classes, QLineEdit and
        // QLabel, and no common type would be deduced. The widgets are already children of panel,
        // so the layout does not change who owns them.
        for (QWidget *w : std::initializer_list<QWidget *>{box, name, balance, second})
            layout->addWidget(w);
        // The two clients differ in the first name: SMI001 has one and NOF001 has an empty one,
        // which the test of the joined name relies on.
        exec("INSERT INTO Client_Details (Reference, First_Name, Last_Name) VALUES (?, ?, ?)",
             {"SMI001", "John", "Smith"});
        exec("INSERT INTO Client_Details (Reference, First_Name, Last_Name) VALUES (?, ?, ?)",
             {"NOF001", "", "Acme Ltd"});
    }

    void exec(const char *sql, const platform::db::Params &params)
    {
        common::DataConnection.execute(QString::fromUtf8(sql), params);
    }

    // Amounts are raw Currency values in ten-thousandths, so 1234'5000 is 1,234.50. The client is
    // linked through the Reference column, not through the first characters of the matter number,
    // and it need not exist.
    void addMatter(const QString &number, const QString &client, const QString &status, qint64 office,
                   qint64 clientBal, qint64 time, bool undertaking = false)
    {
        exec(
            R"(INSERT INTO Matter_Details (Number, Reference, Description, Status, Office_Bal, Client_Bal, Time_Bal,
                Undertaking) VALUES (?, ?, ?, ?, ?, ?, ?, ?))",
            {number, client, QStringLiteral("Purchase of house"), status, Currency::fromRaw(office),
             Currency::fromRaw(clientBal), Currency::fromRaw(time), undertaking});
    }

    // The description is built from the code, "Account 4000" for 4000, so a test can tell which
    // account's name is on display. The balance is raw, as in addMatter(), and a positive one
    // shows as Dr.
    void addNominal(const QString &code, const QString &status, bool bank, qint64 bal)
    {
        exec("INSERT INTO Nominal (Code, Description, Balance, Status, BankAccount) VALUES (?, ?, ?, ?, ?)",
             {code, QStringLiteral("Account ") + code, Currency::fromRaw(bal), status, bank});
    }

    // The caption goes into the second label before the call because the panel chooses the balance
    // by it. It is set on each call, since with an empty caption the panel overwrites that label
    // with the client balance.
    bool matter(const QString &number, const QString &caption,
                const QString &separator = QStringLiteral("\r\n"))
    {
        box->setText(number);
        second->setText(caption);
        return Show_Matter_Info(box, name, balance, second, separator);
    }

    bool nominal(const QString &code, const QString &type)
    {
        box->setText(code);
        const std::optional<posting::TransType> typed = posting::transTypeOf(type);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this method
        // returns bool. After an unknown type the failure is recorded and Memo stands in, so an
        // empty optional is never read.
        EXPECT_TRUE(typed) << type.toStdString();
        return Show_Nominal_Info(box, name, balance, typed.value_or(posting::TransType::Memo));
    }

    // Must stay above the pointers: members are initialised in the order of declaration and the
    // widgets below take &panel as parent. Panel deletes them when the fixture is destroyed.
    QWidget panel;
    QLineEdit *box = new QLineEdit(&panel);
    // Starts with a text, as balance does, so that an expected empty label shows the panel cleared
    // it and not that it was empty all along.
    QLabel *name = new QLabel(QStringLiteral("old name"), &panel);
    QLabel *balance = new QLabel(QStringLiteral("old balance"), &panel);
    QLabel *second = new QLabel(&panel);
};

// The sign reads differently by balance: a positive office or time balance is Dr, a positive
// client balance is Cr. Red marks an office balance in Cr or a client balance in Dr; a time
// balance in Cr stays plain. Balances not asked for have no effect, so the client's -5.00 in the
// second row does not colour the office figure.
TEST_F(AccountPanelsTest, MatterBalancesByTheSecondCaption)
{
    const struct
    {
        // Put into the second label before the call. Besides the three named captions, an empty
        // text and "0.00" both ask for the two balances together, so a figure left in that label
        // by an earlier matter works like a blank.
        const char *caption;
        qint64 office, client, time;
        const char *balanceText;
        bool balanceRed;
        const char *secondText; // what the second label holds afterwards
        bool secondRed;
    } cases[] = {
        {"Office Balance", -1234'5000, 0, 0, "1,234.50 Cr", true, "Office Balance", false},
        {"Office Balance", 1234'5000, -5'0000, 0, "1,234.50 Dr", false, "Office Balance", false},
        {"Office Balance", 0, 0, 0, "0.00     ", false, "Office Balance", false},
        {"Client Balance", 0, 200'0000, 0, "200.00 Cr", false, "Client Balance", false},
        {"Client Balance", 0, -20'0000, 0, "20.00 Dr", true, "Client Balance", false},
        {"Time Balance", 0, 0, 75'2500, "75.25 Dr", false, "Time Balance", false},
        {"Time Balance", -9'0000, 0, -10'0000, "10.00 Cr", false, "Time Balance", false},
        // Both balances: the office one in the balance label, the client one in the second label.
        {"", 1'0000, -3'0000, 0, "1.00 Dr", false, "3.00 Dr", true},
        {"0.00", -1'0000, 2'0000, 0, "1.00 Cr", true, "2.00 Cr", false},
        {"", 0, 0, 0, "0.00     ", false, "0.00     ", false},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.balanceText);
        // Pads the counter to four digits: the first row gives SMI000001, nine characters, the
        // length the panel requires. Each row has its own matter, so the balances of one row
        // cannot reach the next.
        const QString number = QStringLiteral("SMI00%1").arg(++n, 4, 10, QLatin1Char('0'));
        addMatter(number, QStringLiteral("SMI001"), QStringLiteral("O"), c.office, c.client, c.time);
        EXPECT_TRUE(matter(number, QLatin1String(c.caption)));
        EXPECT_EQ(name->text(), QStringLiteral("John Smith\r\nPurchase of house"));
        EXPECT_EQ(balance->text(), QLatin1String(c.balanceText));
        EXPECT_EQ(labelColour(balance), c.balanceRed ? QColor(Qt::red) : background(balance));
        EXPECT_EQ(second->text(), QLatin1String(c.secondText));
        EXPECT_EQ(labelColour(second), c.secondRed ? QColor(Qt::red) : background(second));
    }
}

// The name is the client's first and last name, the separator and the matter's description,
// without blanks at the ends. With no client found, what remains is " - Purchase of house", which
// loses its leading blank but keeps the dash.
TEST_F(AccountPanelsTest, MatterNameJoinsClientAndMatterTrimmed)
{
    addMatter(QStringLiteral("SMI001001"), QStringLiteral("SMI001"), QStringLiteral("O"), 0, 0, 0);
    addMatter(QStringLiteral("NOF001001"), QStringLiteral("NOF001"), QStringLiteral("O"), 0, 0, 0);
    // No client GON001 is inserted, here or in SetUp(). The matter is still accepted and shown.
    addMatter(QStringLiteral("GON001001"), QStringLiteral("GON001"), QStringLiteral("O"), 0, 0, 0);
    EXPECT_TRUE(matter(QStringLiteral("SMI001001"), QStringLiteral("Office Balance"), QStringLiteral(" - ")));
    EXPECT_EQ(name->text(), QStringLiteral("John Smith - Purchase of house"));
    EXPECT_TRUE(matter(QStringLiteral("NOF001001"), QStringLiteral("Office Balance"), QStringLiteral(" - ")));
    EXPECT_EQ(name->text(), QStringLiteral("Acme Ltd - Purchase of house"))
        << "no first name: no leading blank";
    EXPECT_TRUE(matter(QStringLiteral("GON001001"), QStringLiteral("Office Balance"), QStringLiteral(" - ")));
    EXPECT_EQ(name->text(), QStringLiteral("- Purchase of house")) << "a matter whose client is gone";
}

TEST_F(AccountPanelsTest, MatterBoxNotNineCharactersOrUnknownLooksNothingUp)
{
    addMatter(QStringLiteral("SMI001001"), QStringLiteral("SMI001"), QStringLiteral("O"), -5'0000, 0, 0);
    // Fills the labels and turns the balance red first, at -5.00 office, so the first row below
    // has something to clear. ASSERT, because without that the later checks would prove nothing.
    ASSERT_TRUE(matter(QStringLiteral("SMI001001"), QStringLiteral("Office Balance")));
    // Lengths 0, 8, 10 and 9: the last has the right length but no matter behind it. An empty box
    // is accepted, so the focus may leave it; the others are refused.
    const struct
    {
        const char *text;
        bool answer;
    } cases[] = {{"", true}, {"SMI00100", false}, {"SMI0010011", false}, {"XYZ001001", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(matter(QLatin1String(c.text), QStringLiteral("Office Balance")), c.answer);
        EXPECT_EQ(name->text(), QString());
        EXPECT_EQ(balance->text(), QString());
        EXPECT_EQ(labelColour(balance), background(balance)) << "the red of the last matter goes";
        EXPECT_EQ(box->text(), QLatin1String(c.text));
    }
    // The panel function itself stays silent about a code it cannot find; the message comes from
    // Check_Matter_Box when the box is left.
    EXPECT_TRUE(messages().messages().isEmpty());

    // With both balances shown, the client balance goes too.
    ASSERT_TRUE(matter(QStringLiteral("SMI001001"), QString()));
    EXPECT_EQ(second->text(), Zero);
    // Set directly instead of through matter(), which would write a caption into the second label.
    // The panel has to recognise the padded zero it left there itself as a balance, and clear it.
    box->setText(QStringLiteral("XYZ001001"));
    EXPECT_FALSE(Show_Matter_Info(box, name, balance, second, QStringLiteral(" - ")));
    EXPECT_EQ(second->text(), QString());
}

TEST_F(AccountPanelsTest, UndertakingMarksTheBoxExceptInTimeWindows)
{
    addMatter(QStringLiteral("SMI001001"), QStringLiteral("SMI001"), QStringLiteral("O"), 0, 0, 0, true);
    addMatter(QStringLiteral("SMI001002"), QStringLiteral("SMI001"), QStringLiteral("O"), 0, 0, 0, false);
    // In each round the marked matter comes first and the plain one second, so the yellow also has
    // to be taken off again, not merely left unset.
    for (const char *caption : {"Office Balance", "Client Balance", ""}) {
        SCOPED_TRACE(caption);
        ASSERT_TRUE(matter(QStringLiteral("SMI001001"), QLatin1String(caption)));
        EXPECT_EQ(boxColour(box), QColor(Qt::yellow));
        ASSERT_TRUE(matter(QStringLiteral("SMI001002"), QLatin1String(caption)));
        EXPECT_EQ(boxColour(box), background(box));
    }
    ASSERT_TRUE(matter(QStringLiteral("SMI001001"), QStringLiteral("Office Balance")));
    // The same matter, still marked from the call before: the time caption alone must remove the
    // yellow.
    ASSERT_TRUE(matter(QStringLiteral("SMI001001"), QStringLiteral("Time Balance")));
    EXPECT_EQ(boxColour(box), background(box));
}

TEST_F(AccountPanelsTest, AMatterNotOpenIsWarnedOfAndTheBoxEmptied)
{
    for (const char *status : {"C", "A"}) {
        SCOPED_TRACE(status);
        // The status letter completes the number, giving SMI00100C and SMI00100A: nine characters,
        // so the length check passes, and two distinct matters.
        const QString number = QStringLiteral("SMI00100") + QLatin1String(status);
        addMatter(number, QStringLiteral("SMI001"), QLatin1String(status), -12'0000, 0, 0);
        // Queued before the call, because the warning is raised and answered inside it.
        messages().answer(MsgResult::vbOK);
        EXPECT_FALSE(matter(number, QStringLiteral("Office Balance")));
        const auto said = messages().last();
        EXPECT_EQ(said.text, QStringLiteral("Selected matter is not open!"));
        EXPECT_EQ(said.title, QStringLiteral("Warning!"));
        EXPECT_EQ(said.icon, MsgIcon::None);
        EXPECT_EQ(said.buttons, MsgButtons::vbOKOnly);
        // A matter that is not open empties the box, whereas a refused or closed nominal account
        // leaves its code there.
        EXPECT_EQ(box->text(), QString());
        EXPECT_EQ(name->text(), QStringLiteral("John Smith\r\nPurchase of house"))
            << "shown before the warning";
        EXPECT_EQ(balance->text(), QStringLiteral("12.00 Cr"));
    }
}

// Acceptance depends on both account and type. 8200 takes BR but not MM or SI, and 0050 takes JD
// and JC but not BP. The bank flag alone does not decide: 7805 and 7660 both have it, yet BP is
// accepted for the first and refused for the second. Name and balance are shown either way.
TEST_F(AccountPanelsTest, NominalShowsTheAccountAndAppliesThePostingRules)
{
    addNominal(QStringLiteral("7805"), QStringLiteral("O"), true, -1234'5000);
    addNominal(QStringLiteral("7660"), QStringLiteral("O"), true, 0);
    addNominal(QStringLiteral("7661"), QStringLiteral("O"), false, 0);
    addNominal(QStringLiteral("0050"), QStringLiteral("O"), false, 0);
    addNominal(QStringLiteral("8200"), QStringLiteral("O"), false, 20'0000);
    addNominal(QStringLiteral("9000"), QStringLiteral("O"), false, 0);
    addNominal(QStringLiteral("4000"), QStringLiteral("O"), false, 0);
    const struct
    {
        const char *code;
        const char *type;
        bool accepted;
        const char *balance;
    } cases[] = {
        {"7805", "BP", true, "1,234.50 Cr"},  {"7805", "PP", false, "1,234.50 Cr"},
        {"7805", "BR", false, "1,234.50 Cr"}, {"7660", "BP", false, "0.00     "},
        {"7661", "MM", true, "0.00     "},    {"0050", "JD", true, "0.00     "},
        {"0050", "JC", true, "0.00     "},    {"0050", "BP", false, "0.00     "},
        {"8200", "BR", true, "20.00 Dr"},     {"8200", "MM", false, "20.00 Dr"},
        {"8200", "SI", false, "20.00 Dr"},    {"9000", "JD", false, "0.00     "},
        {"4000", "SI", true, "0.00     "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.type);
        // An answer is queued just for the rows that should speak; a message in an accepted row
        // would also upset the total checked at the end.
        if (!c.accepted)
            messages().answer(MsgResult::vbOK);
        EXPECT_EQ(nominal(QLatin1String(c.code), QLatin1String(c.type)), c.accepted);
        EXPECT_EQ(name->text(), QStringLiteral("Account ") + QLatin1String(c.code));
        EXPECT_EQ(balance->text(), QLatin1String(c.balance));
        EXPECT_EQ(box->text(), QLatin1String(c.code)) << "the box keeps the code";
        if (!c.accepted) {
            const auto said = messages().last();
            EXPECT_EQ(said.text, QStringLiteral("This type of transaction cannot be posted to account ") +
                                     QLatin1String(c.code));
            EXPECT_EQ(said.title, QStringLiteral("Warning !!!"));
            EXPECT_EQ(said.icon, MsgIcon::vbInformation);
            EXPECT_EQ(said.buttons, MsgButtons::vbOKOnly);
        }
    }
    // One message for each of the seven refused rows, none for the six accepted ones.
    EXPECT_EQ(messages().messages().size(), 7);
}

// 8200 with MM would be refused by the posting rules even if it were open, so both reasons apply
// here and the closed status has to win.
TEST_F(AccountPanelsTest, AClosedNominalIsSaidSoBeforeTheRules)
{
    addNominal(QStringLiteral("8200"), QStringLiteral("C"), false, 5'0000);
    messages().answer(MsgResult::vbOK);
    EXPECT_FALSE(nominal(QStringLiteral("8200"), QStringLiteral("MM")));
    const auto said = messages().last();
    EXPECT_EQ(said.text, QStringLiteral("Nominal account 8200 is closed."));
    EXPECT_EQ(said.title, QStringLiteral("Warning !!!"));
    EXPECT_EQ(said.icon, MsgIcon::vbInformation);
    EXPECT_EQ(messages().messages().size(), 1) << "one message, not the refusal too";
    // Unlike a matter that is not open, a closed account is not shown at all.
    EXPECT_EQ(name->text(), QString());
    EXPECT_EQ(balance->text(), QString());
    EXPECT_EQ(box->text(), QStringLiteral("8200"));
}

TEST_F(AccountPanelsTest, NominalBoxNotFourCharactersOrUnknownLooksNothingUp)
{
    addNominal(QStringLiteral("4000"), QStringLiteral("O"), false, 0);
    const struct
    {
        const char *text;
        bool answer;
    } cases[] = {{"", true}, {"400", false}, {"40000", false}, {"4001", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Fills the labels again before each row, since the row before has cleared them; otherwise
        // the later rows would pass on labels that were already empty.
        ASSERT_TRUE(nominal(QStringLiteral("4000"), QStringLiteral("BP")));
        EXPECT_EQ(nominal(QLatin1String(c.text), QStringLiteral("BP")), c.answer);
        EXPECT_EQ(name->text(), QString());
        EXPECT_EQ(balance->text(), QString());
    }
    EXPECT_TRUE(messages().messages().isEmpty());
}

// Leaving a box says why the panel refused a code it found nothing for, once for what the box holds; a panel
// that spoke (a matter not open, a closed account) is not followed by another message.
TEST_F(AccountPanelsTest, LeavingABoxSaysOnceWhyAnUnknownCodeIsRefused)
{
    addMatter(QStringLiteral("SMI001001"), QStringLiteral("SMI001"), QStringLiteral("O"), 0, 0, 0);
    addMatter(QStringLiteral("SMI001002"), QStringLiteral("SMI001"), QStringLiteral("C"), 0, 0, 0);
    addNominal(QStringLiteral("4000"), QStringLiteral("O"), false, 0);
    addNominal(QStringLiteral("4100"), QStringLiteral("C"), false, 0);
    // Calls the check made on leaving the box, with the box as it stands. Unlike matter() it does
    // not touch the second label, which therefore keeps whatever the previous call left in it.
    const auto leaveMatter = [this] {
        return posting::Check_Matter_Box(box, name, balance, second, QStringLiteral("\r\n"));
    };
    const auto leaveNominal = [this] {
        return posting::Check_Nominal_Box(box, name, balance, posting::TransType::BankPayment);
    };
    const struct
    {
        const char *text;
        bool nominal;
        const char *said; // empty: nothing
        bool taken;
    } cases[] = {
        {"SMI001999", false, "Matter SMI001999 does not exist.", false},
        {"SMI00", false, "Matter SMI00 does not exist.", false},
        {"SMI001001", false, "", true},
        {"", false, "", true},
        {"SMI001002", false, "Selected matter is not open!", false},
        {"1299", true, "Nominal account 1299 does not exist.", false},
        {"12", true, "Nominal account 12 does not exist.", false},
        {"4000", true, "", true},
        {"4100", true, "Nominal account 4100 is closed.", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Starts the record afresh, so the count below covers this row alone. Neighbouring rows
        // also hold different texts, so the rule of saying it once does not silence the next one.
        messages().clearRecord();
        box->setText(QLatin1String(c.text));
        // True when the expected text is not empty. The text is passed along with the answer to
        // tie it to that message, and verifyAllUsed() then checks that the queued answer was
        // really taken.
        if (*c.said)
            messages().answer(MsgResult::vbOK, QLatin1String(c.said));
        EXPECT_EQ(c.nominal ? leaveNominal() : leaveMatter(), c.taken);
        messages().verifyAllUsed();
        EXPECT_EQ(messages().messages().size(), *c.said ? 1 : 0);
    }

    // Left again (a click elsewhere, Save) with the same code: refused without a word; said again once the
    // box has changed.
    box->setText(QStringLiteral("SMI001999"));
    messages().clearRecord();
    // One answer for two departures: the second must be refused without raising a message that
    // would need another.
    messages().answer(MsgResult::vbOK, QStringLiteral("does not exist"));
    EXPECT_FALSE(leaveMatter());
    EXPECT_FALSE(leaveMatter());
    EXPECT_EQ(messages().messages().size(), 1);
    // The detour through a shorter text matters: setting the same text again would not change the
    // line edit. Now the box holds the old code but has been changed in between, so the message is
    // due again.
    box->setText(QStringLiteral("SMI00199"));
    box->setText(QStringLiteral("SMI001999"));
    messages().answer(MsgResult::vbOK, QStringLiteral("does not exist"));
    EXPECT_FALSE(leaveMatter());
    // The record was not cleared after the first message, so two is the total: one before the
    // change and one after it.
    EXPECT_EQ(messages().messages().size(), 2);
    messages().verifyAllUsed();
}

} // namespace
