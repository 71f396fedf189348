// The ledger tabs of the client record window on a bare window holding the seven tab pages: the matter's
// office and client ledger with running balances, conversions and drill-down, its bills and their lines,
// and its time ledger; each read from what the posting engine wrote.
#include "clients/windows/MatterViews.h"
#include "widgets/Layout.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "platform/db/StatementCount.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Form.h"
#include "posting/ClientBatchPoster.h"
#include "posting/Codes.h"
#include "posting/PostingFixture.h"
#include "posting/TimePosting.h"
#include "posting/windows/frmDrillDown.h"
#include "support/QueryPlan.h"
#include "support/SecondProcess.h"
#include "support/TestFolders.h"
#include "support/TestServer.h"
#include "support/WidgetDriver.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <vector>

namespace matterviewstest {

using clients::MatterViews;
using platform::runtime::Currency;
using postingtest::money;
using testsupport::click;
using testsupport::MsgResult;

// Money from hundredths, so 150.00 is cents(15000).
Currency cents(qint64 hundredths)
{
    // Currency's raw value counts ten-thousandths, so one hundredth is raw 100 and cents(15000)
    // becomes raw 1500000. The two spare digits are what let a converted amount such as 0.3333 be
    // kept before it is rounded for display.
    return Currency::fromRaw(hundredths * 100);
}

// A plain form with the same seven pages as the record window, in the same order, so the tests can
// drive MatterViews without the rest of that window. Q_OBJECT here is why the .moc file is
// included at the end.
class frmLedgerHost : public platform::ui::Form
{
    Q_OBJECT
public:
    frmLedgerHost()
    {
        auto *layout = new QVBoxLayout(this);
        SSTab1 = new QTabWidget(this);
        SSTab1->setObjectName(QStringLiteral("SSTab1"));
        const char *captions[] = {"C&lient", "&Matters",      "&Transactions", "&Bills",
                                  "T&ime",   "&Undertakings", "Client C&odes"};
        // The page's place in the array is also its tab index. The tests rely on this when they
        // pass 2, 3 and 4 to showTab for transactions, bills and time.
        for (int i = 0; i < 7; ++i) {
            pages[i] = new QWidget;
            SSTab1->addTab(pages[i], QString::fromLatin1(captions[i]));
        }
        layout->addWidget(SSTab1);
        // MatterViews is handed the pages themselves, so they have to be created and added before
        // it is built.
        views = new MatterViews(*this, pages[2], pages[3], pages[4]);
        // The record window's opening size, 10725 x 6825 twips.
        resize(715, 455);
    }
    QTabWidget *SSTab1;
    QWidget *pages[7];
    MatterViews *views;
};

// Both matters begin with SMJ001, so addMatter gives them the same Reference. Reads that filtered
// on the client part instead of the whole number would mix their lines.
const QString kMatter = QStringLiteral("SMJ001001");
const QString kOther = QStringLiteral("SMJ001002");

// Each test gets a newly opened data connection, two open matters with zero balances and a shown
// host window. Data is put in either by posting through the engine, which moves the stored
// balances too, or by the raw inserts below, which leave the balances alone. Several tests depend
// on that difference.
class MatterViewsTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, and DataPath is set before the connection is opened. The
        // accounts and matters after it are written through that connection.
        TolvaneTest::SetUp();
        common::DataPath = dataPlace();
        common::Open_Data_Connection();
        common::CurrentUser = QStringLiteral("ANN");
        common::BaseCurrency = 1;
        // With base currency 1 an amount is divided by the rate, so at 1.5 a posted 150.00
        // converts to an even 100.00. Several tests below lean on these numbers.
        common::CurrencyRate = 1.5f;
        postingtest::addPracticeAccounts(conn());
        addMatter(kMatter, QStringLiteral("Purchase of 4 Elm Road"));
        addMatter(kOther, QStringLiteral("Other matter"));
        host = std::make_unique<frmLedgerHost>();
        // A shortcut into the window, good only while host is alive.
        views = host->views;
        host->show();
    }
    void TearDown() override
    {
        // The window goes before the base fixture is taken down, so no widget is left using the
        // connection or folders of a finished test.
        host.reset();
        TolvaneTest::TearDown();
    }

    static platform::db::Connection &conn() { return common::DataConnection; }

    // Adds a matter with all three balances at zero. Reference is the first six characters of the
    // number, SMJ001 for SMJ001001. Status "O" is an open matter and "C" a closed one, which
    // decides whether a cheque can be requested.
    static void addMatter(const QString &number, const QString &description, const QString &status = "O")
    {
        conn().execute(QStringLiteral("INSERT INTO Matter_Details (Number, Reference, Description, Status, "
                                      "Office_Bal, Client_Bal, Time_Bal) VALUES (?, ?, ?, ?, 0, 0, 0)"),
                       {number, number.left(6), description, status});
    }
    // Overwrites the stored balances without writing any line, so a test can make them disagree
    // with what the lines add up to. Leaving out the time argument sets Time_Bal to zero rather
    // than keeping it.
    static void setBalances(const QString &matter, Currency office, Currency client, Currency time = {})
    {
        conn().execute(
            QStringLiteral("UPDATE Matter_Details SET Office_Bal = ?, Client_Bal = ?, Time_Bal = ? "
                           "WHERE Number = ?"),
            {office, client, time, matter});
    }

    // A batch of client-ledger entries posted by the engine, each dated 1 June 2026 onwards.
    static void post(posting::TransType type, const QString &control, const QString &bank,
                     const QVector<postingtest::BatchEntry> &entries)
    {
        posting::EntryBatch batch = postingtest::batchOf(entries);
        const posting::BatchResult result =
            posting::Post_Client_Batch(batch, type, control, bank, posting::ChequeOptions{});
        // A failed ASSERT leaves this helper only, not the calling test. The test is marked as
        // failed but runs on with fewer lines than it expects.
        ASSERT_EQ(result.postedCount(), entries.size());
    }
    static void clientReceipt(qint64 units)
    {
        // Units are whole pounds, so 500 is 500.00. Control 8000 with bank 7700 puts the entry on
        // the client side, and a receipt there raises the client balance.
        post(posting::TransType::BankReceipt, "8000", "7700", {{kMatter, units}});
    }
    static void clientPayment(qint64 units)
    {
        post(posting::TransType::BankPayment, "8000", "7700", {{kMatter, units}});
    }
    static void officePayment(qint64 units)
    {
        // Control 7500 with bank 7650 puts the entry on the office side. A payment raises what the
        // matter owes the office, so 80 on an empty matter reads "80.00 Dr".
        post(posting::TransType::BankPayment, "7500", "7650", {{kMatter, units}});
    }
    static void officeReceipt(qint64 units)
    {
        post(posting::TransType::BankReceipt, "7500", "7650", {{kMatter, units}});
    }

    // A transaction line and its matter line, written as they stand (memo and billed lines, bills).
    static void line(qint32 number, qint16 sub, const QDate &date, const QString &type, Currency net,
                     const QString &side, qint16 billNumber = 0, qint16 billStatus = 0, Currency vat = {},
                     const QString &matter = kMatter)
    {
        conn().execute(QStringLiteral("INSERT INTO Transactions (Number, SubNumber, Date, Details, Type, "
                                      "Reference, Net, Vat) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {number, sub, date, QStringLiteral("Line %1/%2").arg(number).arg(sub), type,
                        QStringLiteral("R%1").arg(number), net, vat});
        // TransLink and SubLink must repeat the transaction's number and sub-number, as the reads
        // join on that pair. TransDate must repeat its date, because the dated ledger read selects
        // and orders by this copy. Matter_Details is not touched, so the stored balances stay as
        // they were.
        conn().execute(QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit, "
                                      "BillNumber, BillStatus, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {matter, number, sub, side, billNumber, billStatus, date});
    }
    static void timeLine(qint32 number, const QString &type, Currency net, const QString &side, int units,
                         qint16 status)
    {
        // The day follows from the number: 50 gives 50 % 20 = 10, so 11 June, and 51 and 52 give
        // the 12th and 13th. Numbers that cross a multiple of 20 fall back to the start of the
        // month, which matters when a test counts on row order.
        conn().execute(QStringLiteral("INSERT INTO Transactions (Number, SubNumber, Date, Details, Type, "
                                      "Reference, Net, Vat) VALUES (?, 0, ?, 'Time', ?, 'T', ?, 0)"),
                       {number, QDate(2026, 6, 1).addDays(number % 20), type, net});
        // Time_Bal is left as it was, so the label of the stored balance does not move with these
        // lines.
        conn().execute(
            QStringLiteral("INSERT INTO TimeTrans (MatterRef, TransLink, SubLink, DebitCredit, Units, "
                           "Status) VALUES (?, ?, 0, ?, ?, ?)"),
            {kMatter, number, side, units, status});
    }
    // A bill of the matter on its own transaction line `number`.
    static void bill(qint16 billNumber, qint32 number, Currency costs, Currency disb, Currency costsVat,
                     Currency disbVat, Currency outstanding, bool canceled = false)
    {
        // The bill's own transaction has sub-number 0 and gets no MatterTrans row. The bill
        // therefore appears in the bill list but adds nothing to the ledger or to its own lines
        // until a test calls line(). Such a line under the same number needs another sub-number,
        // as 95/1 beside bill 95/0.
        conn().execute(QStringLiteral("INSERT INTO Transactions (Number, SubNumber, Date, Details, Type, "
                                      "Reference, Net, Vat) VALUES (?, 0, ?, 'Bill', 'CI', 'B', ?, ?)"),
                       {number, QDate(2026, 6, 10), costs, costsVat});
        conn().execute(
            QStringLiteral("INSERT INTO Bills (MatterRef, BillNumber, CostsNet, DisbNet, CostsVat, "
                           "DisbVat, Outstanding, TransLink, SubLink, Canceled) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
            {kMatter, billNumber, costs, disb, costsVat, disbVat, outstanding, number, canceled});
    }

    // The lists are read as they show themselves, through their models: the ledger's is its own, the
    // others are their items'.
    static int rows(const QAbstractItemView *list) { return list->model()->rowCount(); }
    static QModelIndex cell(const QAbstractItemView *list, int index, int column)
    {
        return list->model()->index(index, column);
    }
    static Qt::Alignment alignment(const QAbstractItemView *list, int index, int column)
    {
        // A model may hand back the alignment as Qt::Alignment or as a plain integer. Both are
        // accepted because the ledger's own model and the item-based lists need not use the same
        // type.
        const QVariant a = cell(list, index, column).data(Qt::TextAlignmentRole);
        return a.metaType() == QMetaType::fromType<Qt::Alignment>() ? a.value<Qt::Alignment>()
                                                                    : Qt::Alignment(a.toInt());
    }
    static QStringList row(const QAbstractItemView *list, int index)
    {
        QStringList cells;
        // A row past the end is reported by list name and gives an empty list, so a comparison
        // with a whole expected row fails as well instead of reading an invalid index.
        if (index >= rows(list)) {
            ADD_FAILURE() << "no row " << index << " in " << list->objectName().toStdString();
            return cells;
        }
        for (int c = 0; c < list->model()->columnCount(); ++c)
            cells << cell(list, index, c).data().toString();
        return cells;
    }
    static QBrush foreground(const QAbstractItemView *list, int index, int column)
    {
        // A cell that sets no foreground gives a default brush, whose style is Qt::NoBrush. isRed
        // and isBlue test that style, so a cell drawn in the ordinary text colour counts as
        // neither.
        return qvariant_cast<QBrush>(cell(list, index, column).data(Qt::ForegroundRole));
    }
    static QColor colour(const QAbstractItemView *list, int index, int column)
    {
        return foreground(list, index, column).color();
    }
    static bool isRed(const QAbstractItemView *list, int index, int column)
    {
        return foreground(list, index, column).style() != Qt::NoBrush &&
               colour(list, index, column) == QColor(255, 0, 0);
    }
    static bool isBlue(const QAbstractItemView *list, int index, int column)
    {
        return foreground(list, index, column).style() != Qt::NoBrush &&
               colour(list, index, column) == QColor(0, 0, 255);
    }
    static bool redGround(QLabel *label)
    {
        // The palette colour alone proves nothing, since a label paints its own ground only when
        // autoFillBackground is on. Both are needed for the user to see red.
        return label->autoFillBackground() && label->palette().color(QPalette::Window) == QColor(255, 0, 0);
    }

    void showTab(int index, const QString &matter = kMatter)
    {
        // The host makes no connection from the tab widget to the views, so tabChosen is called by
        // hand. It also runs when the tab is already the current one, so showTab(3) twice in a row
        // counts as a second visit and resets what a visit resets.
        host->SSTab1->setCurrentIndex(index);
        views->tabChosen(index, matter, {});
    }

    void grab(QWidget *what, const QString &file)
    {
        host->show();
        // Pending layout and paint events are handled first, so the picture shows the window as it
        // settles.
        QApplication::processEvents();
        what->grab().save(tempFile(file));
    }

    std::unique_ptr<frmLedgerHost> host;
    MatterViews *views = nullptr;
};

// ---- transactions ----

TEST_F(MatterViewsTest, ClientReceiptAndPaymentShowRunningBalancesAndTheStoredBalance)
{
    // The client balance runs 500.00, then 500.00 - 200.00 = 300.00, and stays there on the office
    // line. The office balance stays 0.00 until the third line brings it to 80.00.
    clientReceipt(500);
    clientPayment(200);
    officePayment(80);
    showTab(2);

    EXPECT_EQ(views->labTransMatDes_0->text(), "Purchase of 4 Elm Road");
    ASSERT_EQ(rows(views->lsvTransList), 3);
    // The ledger columns run date, number, reference, details, type, then office debit, credit and
    // balance in 5 to 7 and client debit, credit and balance in 8 to 10. An amount that does not
    // apply is a single space, not an empty string, while the balances are filled in on every
    // posted line.
    EXPECT_EQ(row(views->lsvTransList, 0), (QStringList{"01/06/2026", "1", "REF1", "Details 1", "BR", " ",
                                                        " ", "0.00", " ", "500.00", "500.00"}));
    EXPECT_EQ(row(views->lsvTransList, 1), (QStringList{"01/06/2026", "2", "REF1", "Details 1", "BP", " ",
                                                        " ", "0.00", "200.00", " ", "300.00"}));
    EXPECT_EQ(row(views->lsvTransList, 2), (QStringList{"01/06/2026", "3", "REF1", "Details 1", "BP", "80.00",
                                                        " ", "80.00", " ", " ", "300.00"}));
    EXPECT_EQ(views->labClientBal_0->text(), "300.00 Cr");
    EXPECT_EQ(views->labOfficeBal_0->text(), "80.00 Dr");
    EXPECT_FALSE(redGround(views->labClientBal_0));
    EXPECT_TRUE(views->lsvTransList->isEnabled());
    EXPECT_TRUE(views->Frame5->isEnabled());
}

TEST_F(MatterViewsTest, BalanceLabelsReadDrAndCrByAccountWithARedGroundBelowZero)
{
    // A positive office balance is a debit and a positive client balance a credit, so the same
    // sign reads Dr on one label and Cr on the other. Below zero the letters swap, the minus sign
    // is dropped and the ground turns red: office -123.45 reads "123.45 Cr". Zero has spaces in
    // place of the letters.
    const struct
    {
        qint64 office, client;
        const char *officeText, *clientText;
        bool officeRed, clientRed;
    } cases[] = {
        {12345, 67890, "123.45 Dr", "678.90 Cr", false, false},
        {-12345, -67890, "123.45 Cr", "678.90 Dr", true, true},
        {0, 0, "0.00     ", "0.00     ", false, false},
        {123456789, -5, "1,234,567.89 Dr", "0.05 Dr", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.officeText);
        // The labels show the stored balances, whatever the lines add up to.
        setBalances(kMatter, cents(c.office), cents(c.client));
        // The transactions and bills tabs have their own pair of labels, ending in _0 and _1, and
        // both must show the same stored balances.
        for (int tab : {2, 3}) {
            showTab(tab);
            QLabel *office = tab == 2 ? views->labOfficeBal_0 : views->labOfficeBal_1;
            QLabel *client = tab == 2 ? views->labClientBal_0 : views->labClientBal_1;
            EXPECT_EQ(office->text(), c.officeText) << "tab " << tab;
            EXPECT_EQ(client->text(), c.clientText) << "tab " << tab;
            EXPECT_EQ(redGround(office), c.officeRed) << "tab " << tab;
            EXPECT_EQ(redGround(client), c.clientRed) << "tab " << tab;
        }
    }
}

// Each ledger list's headings, dates and amounts are shown whole at either of the user's font sizes, with
// the amounts at the right of their columns.
TEST_F(MatterViewsTest, LedgerColumnsFitTheirTextsAtBothFontSizes)
{
    // The amounts are chosen to be long, up to 98,765,432.10 and its negative, with a six-figure
    // transaction number and a five-figure bill number, so a column measured on short values would
    // cut them off.
    line(123456, 0, QDate(2026, 6, 12), "CI", cents(123456789), "OD", 3);
    line(123457, 1, QDate(2026, 6, 5), "BR", cents(987654321), "CC");
    bill(32000, 123458, cents(9876543210), cents(-123456789), cents(1975308642), cents(-24691357),
         cents(-9876543210));
    line(123459, 1, QDate(2026, 12, 28), "CI", cents(9876543210), "OD", 32000, 5, cents(1975308642));
    timeLine(123460, "UI", cents(987654321), "D", 9999, 2);
    const struct
    {
        int tab;
        QTreeView *list;
        std::vector<int> amounts;
    } lists[] = {
        {2, views->lsvTransList, {5, 6, 7, 8, 9, 10}},
        {3, views->lsvBillList, {2, 3, 4, 5, 6}},
        {3, views->lsvBillDets, {4, 5}},
        {4, views->lsvTimeList, {6, 7}},
    };
    for (const int size : {8, 10}) {
        widgets::Apply_Font(*host, size, QStringLiteral("Sans Serif"));
        for (const auto &l : lists) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 points").arg(l.list->objectName()).arg(size).toStdString());
            // The tab is chosen again after the font has changed, so what is measured was filled
            // and laid out in that font.
            showTab(l.tab);
            // The bill's lines are not filled by choosing the tab, only by clicking a bill. The
            // matter has one bill, 32000, so item 0 is the one whose line was written above.
            if (l.list == views->lsvBillDets)
                views->lsvBillList_ItemClick(views->lsvBillList->topLevelItem(0));
            QCoreApplication::processEvents();
            ASSERT_GT(rows(l.list), 0);
            testsupport::expectColumnsFitTheirTexts(l.list);
            for (const int c : l.amounts)
                for (int r = 0; r < rows(l.list); ++r) {
                    // Cells holding a blank are passed over, as the side on which nothing is drawn
                    // does not matter.
                    if (!cell(l.list, r, c).data().toString().trimmed().isEmpty()) {
                        EXPECT_TRUE(alignment(l.list, r, c) & Qt::AlignRight)
                            << "column " << c << " row " << r;
                    }
                }
        }
    }
}

TEST_F(MatterViewsTest, LinesInDateNumberAndLineOrderWithColoursAndMemoLines)
{
    // Written out of order: 12 June before 5 June, and number 7 line 2 before line 1.
    line(9, 0, QDate(2026, 6, 12), "CI", cents(10000), "OD", 3);  // a bill's costs: blue
    line(7, 2, QDate(2026, 6, 5), "BP", cents(30000), "CD", 3);   // client side with a bill number
    line(7, 1, QDate(2026, 6, 5), "BR", cents(20000), "CC");      // receipt
    line(8, 0, QDate(2026, 6, 5), "MM", cents(99900), "OD");      // memo: no amount
    line(10, 0, QDate(2026, 6, 13), "CP", cents(25000), "OC", 3); // office credit past the debits
    showTab(2);

    QTreeView *list = views->lsvTransList;
    ASSERT_EQ(rows(list), 5);
    QStringList numbers;
    for (int i = 0; i < 5; ++i)
        numbers << row(list, i).at(1) + "/" + row(list, i).at(3).section('/', 1);
    EXPECT_EQ(numbers, (QStringList{"7/1", "7/2", "8/0", "9/0", "10/0"}));

    // The client payment makes the client balance negative and red; it is never blue.
    EXPECT_EQ(row(list, 1).at(10), "-100.00");
    // 200.00 received on 7/1 less 300.00 paid on 7/2 leaves -100.00. A running balance keeps its
    // minus sign in the list, unlike the Dr and Cr labels.
    EXPECT_TRUE(isRed(list, 1, 10));
    EXPECT_FALSE(isBlue(list, 1, 8));
    EXPECT_FALSE(isBlue(list, 1, 0));

    // The memo line shows no amount and repeats the balances of the line before.
    EXPECT_EQ(row(list, 2).mid(4), (QStringList{"MM", " ", " ", "0.00", " ", " ", "-100.00"}));

    // The bill's costs line is blue except its two balances.
    for (int c : {0, 1, 2, 3, 4, 5, 6, 8, 9})
        EXPECT_TRUE(isBlue(list, 3, c)) << c;
    EXPECT_FALSE(isBlue(list, 3, 7));
    EXPECT_FALSE(isBlue(list, 3, 10));
    EXPECT_FALSE(isBlue(list, 0, 0));

    // The office credit larger than the debits: negative, red.
    EXPECT_EQ(row(list, 4).at(7), "-150.00");
    // The bill's 100.00 debit less the 250.00 credit gives -150.00. The line before it stood at
    // 100.00 and so is not red.
    EXPECT_TRUE(isRed(list, 4, 7));
    EXPECT_FALSE(isRed(list, 3, 7));
}

TEST_F(MatterViewsTest, ConversionsFollowTheBaseCurrencyAndLabelsSumTheRoundedAmounts)
{
    // Base 1 divides by the rate: 150.00 / 1.5 = 100.00 and 100.00 / 0.8 = 125.00. Base 2
    // multiplies: 100.00 x 0.8 = 80.00. The caption names the currency the next press will show,
    // so it is the opposite of the one on display.
    const struct
    {
        int base;
        float rate;
        qint64 net;
        const char *shown;
        const char *convertedCaption, *convertedTip, *plainCaption;
    } cases[] = {
        {1, 1.5f, 15000, "100.00", "&Show Pounds", "Show Transactions in Pounds", "&Show Euros"},
        {1, 0.8f, 10000, "125.00", "&Show Pounds", "Show Transactions in Pounds", "&Show Euros"},
        {2, 0.8f, 10000, "80.00", "&Show Euros", "Show Transactions in Euros", "&Show Pounds"},
        {1, 3.0f, 100, "0.33", "&Show Pounds", "Show Transactions in Pounds", "&Show Euros"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        // Each case writes transactions 1 to 3 again, so the previous case's rows must go first or
        // the numbers would clash and the sums would double.
        conn().execute(QStringLiteral("DELETE FROM MatterTrans"));
        conn().execute(QStringLiteral("DELETE FROM Transactions"));
        common::BaseCurrency = c.base;
        common::CurrencyRate = c.rate;
        // Three equal office debits; the stored balance is left at 0 to tell the two labels apart.
        for (int i = 1; i <= 3; ++i)
            line(i, 0, QDate(2026, 6, i), "BP", cents(c.net), "OD");
        showTab(2);
        EXPECT_EQ(views->cmdCurrency->text(), c.plainCaption);
        // The three debits are on the ledger, yet the label reads zero: before conversion it shows
        // the stored balance and does not add up the lines.
        EXPECT_EQ(views->labOfficeBal_0->text(), "0.00     ");

        click(views->cmdCurrency);
        EXPECT_TRUE(views->ShowConverted);
        EXPECT_EQ(row(views->lsvTransList, 0).at(5), c.shown);
        EXPECT_EQ(views->cmdCurrency->text(), c.convertedCaption);
        EXPECT_EQ(views->cmdCurrency->toolTip(), c.convertedTip);
        // Three rounded amounts added, not the converted total of the stored balance.
        const Currency shown = platform::runtime::CCur(QString::fromLatin1(c.shown));
        // At a rate of 3 each 1.00 shows as 0.33 and the label as 0.99, whereas 3.00 converted in
        // one go would be 1.00. Adding the rounded amounts keeps the label equal to the last
        // running balance in the list.
        const QString sum = platform::runtime::Format(shown * 3, QStringLiteral("#,##0.00"));
        EXPECT_EQ(views->labOfficeBal_0->text(), sum + " Dr");
        EXPECT_EQ(row(views->lsvTransList, 2).at(7), sum);

        // The second press goes back to the base currency with the original amounts, not with the
        // rounded ones converted back.
        click(views->cmdCurrency);
        EXPECT_FALSE(views->ShowConverted);
        EXPECT_EQ(row(views->lsvTransList, 0).at(5),
                  platform::runtime::Format(cents(c.net), QStringLiteral("#,##0.00")));
        EXPECT_EQ(views->cmdCurrency->text(), c.plainCaption);
    }
}

TEST_F(MatterViewsTest, ARateOfZeroOrLessIsRefusedBeforeAnyConversion)
{
    clientReceipt(150);
    timeLine(50, "UI", cents(10000), "D", 6, 0);
    for (float rate : {0.0f, -1.5f}) {
        SCOPED_TRACE(rate);
        common::CurrencyRate = rate;
        showTab(2);
        // The answer has to be queued before the click, because the message comes up while the
        // click is being handled. The text makes sure it is this refusal that is answered.
        messages().answer(MsgResult::vbOK, "currency rate must be above zero");
        click(views->cmdCurrency);
        // The refusal leaves everything as it was: the flag, the amounts and the caption. A flag
        // set before the check would make the next press go the wrong way.
        EXPECT_FALSE(views->ShowConverted);
        EXPECT_EQ(row(views->lsvTransList, 0).at(9), "150.00");
        EXPECT_EQ(views->cmdCurrency->text(), "&Show Euros");

        showTab(4);
        messages().answer(MsgResult::vbOK, "currency rate must be above zero");
        click(views->cmdCurrency1);
        EXPECT_FALSE(views->ShowConverted);
        EXPECT_EQ(row(views->lsvTimeList, 0).at(6), "100.00");
        EXPECT_EQ(messages().last().title, "Currency Rate");
    }
    // The conversion function refuses such a rate as well, by throwing, so a caller that does not
    // go through the buttons gets no amount out of it either.
    EXPECT_THROW(clients::Convert_Currency(cents(100), 2, 0.0f), platform::runtime::InvalidProcedureCall);
}

TEST_F(MatterViewsTest, RefreshShowsTheBaseCurrencyAndResetsTheConvertedFlag)
{
    // 150.00 at the rate of 1.5 shows as 100.00 when converted, so the amount in column 5 tells
    // which currency the list is in throughout this test.
    officePayment(150);
    showTab(2);
    click(views->cmdCurrency);
    ASSERT_EQ(row(views->lsvTransList, 0).at(5), "100.00");
    officePayment(30); // posted meanwhile
    click(views->cmdRefresh);
    EXPECT_EQ(rows(views->lsvTransList), 2);
    EXPECT_EQ(row(views->lsvTransList, 0).at(5), "150.00");
    EXPECT_FALSE(views->ShowConverted);
    EXPECT_EQ(views->cmdCurrency->text(), "&Show Euros");
    // The next press converts again instead of flipping back to what is already shown.
    click(views->cmdCurrency);
    EXPECT_EQ(row(views->lsvTransList, 0).at(5), "100.00");

    timeLine(60, "UI", cents(15000), "D", 6, 0);
    // The ledger was left converted, and both tabs use the one ShowConverted flag. That the first
    // press here converts, and does not switch back, shows that choosing the tab had reset the
    // flag.
    showTab(4);
    click(views->cmdCurrency1);
    ASSERT_EQ(row(views->lsvTimeList, 0).at(6), "100.00");
    click(views->cmdTimeRefresh);
    EXPECT_EQ(row(views->lsvTimeList, 0).at(6), "150.00");
    EXPECT_FALSE(views->ShowConverted);
    EXPECT_EQ(views->cmdCurrency1->text(), "&Show Euros");
    EXPECT_EQ(views->cmdCurrency1->toolTip(), "Show Time Values in Euros");
    click(views->cmdCurrency1);
    EXPECT_EQ(row(views->lsvTimeList, 0).at(6), "100.00");
}

// What the record window does when it is activated again: another workstation's posting is shown at once, in
// the currency the user chose, with the balance as it stands.
TEST_F(MatterViewsTest, AReadAgainShowsWhatWasPostedMeanwhileAsTheUserChoseToShowIt)
{
    officePayment(150);
    showTab(2);
    click(views->cmdCurrency);
    ASSERT_EQ(rows(views->lsvTransList), 1);
    officePayment(30); // posted meanwhile elsewhere
    EXPECT_EQ(rows(views->lsvTransList), 1) << "nothing is polled";
    // Unlike cmdRefresh, which goes back to the base currency, readAgain fetches the lines afresh
    // and keeps the conversion. The first row therefore still reads 100.00, and the label becomes
    // 100.00 + 20.00.
    views->readAgain(2);
    ASSERT_EQ(rows(views->lsvTransList), 2);
    EXPECT_EQ(row(views->lsvTransList, 0).at(5), "100.00") << "still converted";
    EXPECT_TRUE(views->ShowConverted);
    EXPECT_EQ(views->labOfficeBal_0->text(), "120.00 Dr") << "180.00 at the rate of 1.5";
}

TEST_F(MatterViewsTest, RunningBalancesToggleWidthsWithoutRereadingAndResetOnTheNextVisit)
{
    officePayment(100);
    // The window is shown so that the layout gives the labels and columns real positions and
    // widths, which the test compares.
    host->show();
    showTab(2);
    QTreeView *list = views->lsvTransList;
    // The two balance columns are there from the start with a width of zero. Showing them is a
    // matter of widths, so the column numbers the other tests use do not change.
    EXPECT_EQ(list->columnWidth(7), 0);
    EXPECT_EQ(list->columnWidth(10), 0);
    EXPECT_GT(list->columnWidth(5), 0);
    EXPECT_EQ(views->cmdShowRunning->text(), "Show &Running Bal.");
    const int officeLeftPlain = views->labOfficeBal_0->x();

    // This payment is the probe for a reread: the list must still have one row after the toggle,
    // and two after the next visit to the tab.
    officePayment(5); // not shown until a reload
    click(views->cmdShowRunning);
    EXPECT_TRUE(views->ShowRunning);
    EXPECT_GT(list->columnWidth(7), 0);
    EXPECT_GT(list->columnWidth(10), 0);
    EXPECT_EQ(views->cmdShowRunning->text(), "Hide &Running Bal.");
    EXPECT_EQ(views->cmdShowRunning->toolTip(), "Hide running balance");
    EXPECT_EQ(rows(list), 1);
    // The office label moves from share 64 to share 53.
    EXPECT_LT(views->labOfficeBal_0->x(), officeLeftPlain);
    EXPECT_LT(views->Label18_0->x(), views->labOfficeBal_0->x());

    // Going to another tab and back is a new visit. It hides the running balances again and reads
    // the lines, so the second payment now appears.
    showTab(1);
    showTab(2);
    EXPECT_FALSE(views->ShowRunning);
    EXPECT_EQ(list->columnWidth(7), 0);
    EXPECT_EQ(views->cmdShowRunning->text(), "Show &Running Bal.");
    EXPECT_EQ(rows(list), 2);
    host->hide();
}

TEST_F(MatterViewsTest, AMissingMatterShowsNoMatterOnEveryTab)
{
    // SMJ001009 has a ledger line but no Matter_Details row, while SMJ001 is a client reference
    // with no matter part. Finding lines is not enough: without the matter's own row nothing may
    // be listed.
    line(1, 0, QDate(2026, 6, 1), "BP", cents(100), "OD", 0, 0, {}, "SMJ001009");
    // The right is granted so that the disabled cheque button below can only come from the missing
    // matter.
    common::UserRights.RequestCheque = true;
    for (const QString &ref : {QStringLiteral("SMJ001"), QStringLiteral("SMJ001009")}) {
        SCOPED_TRACE(ref.toStdString());
        showTab(2, ref);
        EXPECT_EQ(views->labTransMatDes_0->text(), "No Matter selected");
        EXPECT_EQ(views->labOfficeBal_0->text(), "");
        EXPECT_EQ(views->labClientBal_0->text(), "");
        EXPECT_EQ(rows(views->lsvTransList), 0);
        EXPECT_FALSE(views->cmdRequestCheque->isEnabled());
        // Refreshing keeps the list empty. A matter that exists but has no lines shows one "No
        // Transactions" row instead, so a count of zero tells the two apart.
        click(views->cmdRefresh);
        EXPECT_EQ(rows(views->lsvTransList), 0);

        showTab(3, ref);
        EXPECT_EQ(views->labTransMatDes_1->text(), "No Matter selected");
        EXPECT_EQ(views->labOfficeBal_1->text(), "");
        EXPECT_EQ(views->lsvBillList->topLevelItemCount(), 0);

        showTab(4, ref);
        EXPECT_EQ(views->labTransMatDes_2->text(), "No Matter selected");
        EXPECT_EQ(views->labTimeBal->text(), "");
        EXPECT_EQ(rows(views->lsvTimeList), 0);
    }
}

TEST_F(MatterViewsTest, ListsStayDisabledUntilTheirTabIsChosen)
{
    // The element type is written out because the lists are of two classes, QTreeView and
    // QTreeWidget, and would not be deduced to a common pointer type.
    for (QTreeView *list : std::initializer_list<QTreeView *>{views->lsvTransList, views->lsvBillList,
                                                              views->lsvBillDets, views->lsvTimeList})
        EXPECT_FALSE(list->isEnabled()) << list->objectName().toStdString();
    // Choosing the time tab enables its own list and frame and no others, so the controls of a tab
    // not yet visited stay out of use.
    showTab(4);
    EXPECT_TRUE(views->lsvTimeList->isEnabled());
    EXPECT_FALSE(views->lsvTransList->isEnabled());
    EXPECT_FALSE(views->Frame5->isEnabled());
    EXPECT_TRUE(views->Frame7->isEnabled());
}

TEST_F(MatterViewsTest, RequestChequeNeedsTheRightAndAnOpenMatter)
{
    // The three cases are right and open, open without the right, and right but closed. Only the
    // first may enable the button.
    addMatter("SMJ001003", "Closed", "C");
    const struct
    {
        bool right;
        const char *matter;
        bool enabled;
    } cases[] = {{true, "SMJ001001", true}, {false, "SMJ001001", false}, {true, "SMJ001003", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.matter);
        // The right is set before the tab is chosen, since the button's state is settled as the
        // tab is filled.
        common::UserRights.RequestCheque = c.right;
        showTab(2, QString::fromLatin1(c.matter));
        EXPECT_EQ(views->cmdRequestCheque->isEnabled(), c.enabled);
    }
    messages().answer(MsgResult::vbOK, "Cheque requests is not available yet.");
    common::UserRights.RequestCheque = true;
    showTab(2);
    click(views->cmdRequestCheque);
}

TEST_F(MatterViewsTest, ReadOnlyHidesRefreshRequestAndViewInvoiceOnly)
{
    // isHidden tells a button's own state, not whether it can be seen, so it also works for
    // buttons on pages that are not the current tab.
    host->show();
    views->setReadOnly(true);
    for (QPushButton *b :
         {views->cmdRequestCheque, views->cmdRefresh, views->cmdViewBill, views->cmdTimeRefresh})
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    for (QPushButton *b : {views->cmdShowRunning, views->cmdCurrency, views->cmdCalcInterest, views->cmdPrint,
                           views->cmdBillTypes, views->cmdCurrency1})
        EXPECT_FALSE(b->isHidden()) << b->objectName().toStdString();
    views->setReadOnly(false);
    EXPECT_FALSE(views->cmdRefresh->isHidden());
    host->hide();
}

TEST_F(MatterViewsTest, ALineOpensItsDrillDownAndTheNoTransactionsLineNone)
{
    showTab(3);
    showTab(2);
    // A matter without lines gets one row carrying a notice. Its balance cells are empty strings
    // where the others hold a space.
    ASSERT_EQ(rows(views->lsvTransList), 1);
    EXPECT_EQ(row(views->lsvTransList, 0),
              (QStringList{" ", " ", " ", "No Transactions", " ", " ", " ", " ", " ", "", ""}));
    host->show();
    // The notice row has no transaction behind it, so a click on it must not load the drill-down
    // form.
    views->lsvTransList_ItemClick(cell(views->lsvTransList, 0, 0));
    EXPECT_FALSE(platform::ui::Forms::isLoaded<posting::frmDrillDown>());

    clientReceipt(250);
    click(views->cmdRefresh);
    // A click on the line, where the mouse is.
    const QRect line = views->lsvTransList->visualRect(cell(views->lsvTransList, 0, 0));
    // The rectangle is in the viewport's coordinates. A point 20 pixels in at the row's middle
    // lies on the line, and the same point is mapped to the screen below to check where the form
    // opened.
    const QPoint mouse(line.left() + 20, line.center().y());
    // The viewport, not the list, receives the mouse events of an item view, so the click is sent
    // there.
    QTest::mouseClick(views->lsvTransList->viewport(), Qt::LeftButton, Qt::NoModifier, mouse);
    auto *drill = platform::ui::Forms::find<posting::frmDrillDown>();
    ASSERT_NE(drill, nullptr);
    EXPECT_EQ(drill->TransNumber, 1);
    EXPECT_EQ(drill->TranRef, "REF1");
    EXPECT_EQ(drill->TranType, "BR");
    EXPECT_EQ(drill->labMatters->text().trimmed(), "SMJ001001 Ccr");
    // At the mouse over the list (the window system may nudge a pop-up by a frame's width).
    const QPoint at = views->lsvTransList->viewport()->mapToGlobal(mouse);
    EXPECT_LE((drill->pos() - at).manhattanLength(), 6) << drill->pos().x() << "," << drill->pos().y();
    // The form is loaded application-wide, so it is unloaded here and not left for a later test to
    // find.
    drill->unload();
    host->hide();
}

TEST_F(MatterViewsTest, CalcInterestShowsTheRoutinesAnswerConvertedWhenTheListIs)
{
    showTab(2);
    // With no MatterInterest routine set the button says so in a message and leaves the label
    // empty. A stray figure there would look like an answer.
    messages().answer(MsgResult::vbOK, "Interest is not available yet.");
    click(views->cmdCalcInterest);
    EXPECT_EQ(views->labInterest->text(), "");

    QString asked;
    // The routine is given the matter and the day to count up to, and its answer is in the base
    // currency. The lambda holds a reference to the local above it, so it must not be called after
    // the test returns.
    views->MatterInterest = [&](const QString &matter, const QDate &upTo) {
        asked = matter + " " + upTo.toString(Qt::ISODate);
        return cents(1500);
    };
    click(views->cmdCalcInterest);
    EXPECT_EQ(asked, "SMJ001001 2026-06-15");
    EXPECT_EQ(views->labInterest->text(), "15.00");
    click(views->cmdCurrency);
    // Switching the currency clears the interest, so a figure in one currency never stands beside
    // a list in the other. It has to be calculated again, and 15.00 / 1.5 then shows 10.00.
    EXPECT_EQ(views->labInterest->text(), "");
    click(views->cmdCalcInterest);
    EXPECT_EQ(views->labInterest->text(), "10.00");
}

// ---- bills ----

TEST_F(MatterViewsTest, AMatterWithoutBillsShowsNoBillsWithBothListsDisabled)
{
    // A paid bill: listed with all bills, gone under the outstanding filter; then no bill at all.
    bill(1, 90, cents(1000), {}, {}, {}, {});
    // The first round hides the paid bill with the outstanding filter, the second deletes it from
    // the table. Both must end in the same "No Bills" row with everything disabled.
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        showTab(3);
        ASSERT_EQ(views->lsvBillList->topLevelItemCount(), 1);
        if (step == 0) {
            EXPECT_EQ(row(views->lsvBillList, 0).at(0), "1");
            views->lsvBillList_ItemClick(views->lsvBillList->topLevelItem(0));
            click(views->cmdBillTypes);
        } else {
            conn().execute(QStringLiteral("DELETE FROM Bills"));
            click(views->cmdBillTypes);
            // Choosing the tab had put the list back to all bills. The first press goes to
            // outstanding and this one returns to all, so the empty result is also checked without
            // the filter.
            click(views->cmdBillTypes);
            EXPECT_TRUE(views->ShowAllBills);
        }
        EXPECT_EQ(row(views->lsvBillList, 0), (QStringList{"No Bills", " ", " ", " ", " ", " ", " "}));
        EXPECT_FALSE(views->lsvBillList->isEnabled());
        EXPECT_FALSE(views->lsvBillDets->isEnabled());
        EXPECT_FALSE(views->cmdViewBill->isEnabled());
    }
}

TEST_F(MatterViewsTest, BillListAmountsCancelledBillsInRedAndTheOutstandingFilter)
{
    // The VAT column adds the VAT on costs and on disbursements, 20.00 + 4.00 = 24.00, and the
    // total adds the net amounts to it: 100.00 + 20.00 + 24.00 = 144.00.
    bill(1, 91, cents(10000), cents(2000), cents(2000), cents(400), {}); // paid
    bill(2, 92, cents(50000), {}, cents(10000), {}, cents(60000));       // outstanding
    bill(3, 93, cents(7000), {}, {}, {}, cents(7000), true);             // cancelled
    bill(-4, 94, cents(3000), {}, {}, {}, {});                           // credited
    showTab(3);
    QTreeWidget *list = views->lsvBillList;
    ASSERT_EQ(rows(list), 4);
    // Bills are listed by number as a signed value, so the credited bill -4 comes first although
    // it was written last.
    EXPECT_EQ(row(list, 0), (QStringList{"-4", "10/06/2026", "30.00", "0.00", "0.00", "30.00", "0.00"}));
    EXPECT_EQ(row(list, 1), (QStringList{"1", "10/06/2026", "100.00", "20.00", "24.00", "144.00", "0.00"}));
    EXPECT_EQ(row(list, 2), (QStringList{"2", "10/06/2026", "500.00", "0.00", "100.00", "600.00", "600.00"}));
    EXPECT_EQ(list->headerItem()->text(2), "Costs");
    // Row 0 is red for its minus number and row 3 for its Canceled mark. The bill number in column
    // 0 keeps the ordinary colour in both.
    for (int r : {0, 3}) {
        EXPECT_FALSE(isRed(list, r, 0)) << r;
        for (int c = 1; c < 7; ++c)
            EXPECT_TRUE(isRed(list, r, c)) << r << "," << c;
    }
    EXPECT_FALSE(isRed(list, 1, 2));
    EXPECT_EQ(views->labBillDetails->text(),
              "All Bills:-  A minus bill number or red text indicates a canceled bill");
    EXPECT_EQ(views->cmdBillTypes->text(), "Outstand.");
    EXPECT_EQ(views->cmdBillTypes->toolTip(), "Show outstanding bills only");

    click(views->cmdBillTypes);
    // The filter goes by the outstanding amount alone. Cancelled bill 3 still has 70.00
    // outstanding and stays, while bills 1 and -4 have nothing outstanding and go.
    ASSERT_EQ(rows(list), 2);
    EXPECT_EQ(row(list, 0).at(0), "2");
    EXPECT_EQ(row(list, 1).at(0), "3");
    EXPECT_EQ(views->labBillDetails->text(), "Outstanding Bills Only");
    EXPECT_EQ(views->cmdBillTypes->text(), "All");
    EXPECT_EQ(views->cmdBillTypes->toolTip(), "Show all bills");

    click(views->cmdBillTypes);
    EXPECT_EQ(rows(list), 4);
    // Leaving and coming back shows all bills again.
    click(views->cmdBillTypes);
    // Tab 3 is already the current one, but calling tabChosen again is treated as a new visit and
    // lifts the filter.
    showTab(3);
    EXPECT_EQ(rows(list), 4);
    EXPECT_TRUE(views->ShowAllBills);
}

TEST_F(MatterViewsTest, BillLinesLeaveOutItsVatAndClientPaymentsAndNegateOfficeCredits)
{
    // Three of the lines written here must be missing from the list: the bill's own VAT line, the
    // client payment, and the line that belongs to bill 6. That leaves 95/1, 96/0 and 98/0.
    bill(5, 95, cents(40000), {}, cents(8000), {}, cents(48000));
    line(95, 1, QDate(2026, 6, 10), "CI", cents(40000), "OD", 5, 5, cents(8000)); // costs
    line(95, 2, QDate(2026, 6, 10), "CI", cents(8000), "OD", 5, 4);               // the bill's VAT line
    line(96, 0, QDate(2026, 6, 11), "CP", cents(20000), "OC", 5, 1, cents(4000)); // paid from office
    line(97, 0, QDate(2026, 6, 11), "BP", cents(1000), "CD", 5, 1);               // client payment
    line(98, 0, QDate(2026, 6, 12), "BR", cents(3000), "CC", 5, 1);               // client receipt
    line(99, 0, QDate(2026, 6, 12), "BP", cents(700), "OD", 6, 1);                // another bill's
    showTab(3);
    ASSERT_EQ(views->lsvBillList->topLevelItemCount(), 1);
    views->lsvBillList_ItemClick(views->lsvBillList->topLevelItem(0));
    EXPECT_EQ(views->SelectedBill, 5);
    EXPECT_EQ(views->Label18_3->text(), "Details of bill number: 5");
    QTreeWidget *lines = views->lsvBillDets;
    ASSERT_EQ(lines->topLevelItemCount(), 3);
    // The VAT in the last column is the costs line's own Vat of 80.00. Showing the separate VAT
    // line as well would count the same 80.00 twice.
    EXPECT_EQ(row(lines, 0), (QStringList{"10/06/2026", "R95", "Line 95/1", "CI", "400.00", "80.00"}));
    // An office credit is stored as a positive 200.00 with 40.00 VAT and turned negative for
    // display, in red across the row.
    EXPECT_EQ(row(lines, 1), (QStringList{"11/06/2026", "R96", "Line 96/0", "CP", "-200.00", "-40.00"}));
    // The client receipt is listed because it carries the bill's number, but with empty amounts,
    // as it is not part of what the bill charges.
    EXPECT_EQ(row(lines, 2), (QStringList{"12/06/2026", "R98", "Line 98/0", "BR", "", ""}));
    for (int c = 0; c < 6; ++c)
        EXPECT_TRUE(isRed(lines, 1, c)) << c;
    EXPECT_FALSE(isRed(lines, 0, 4));
    EXPECT_TRUE(views->cmdViewBill->isEnabled());

    // The filter empties the lines and forgets the chosen bill.
    click(views->cmdBillTypes);
    // Bill 5 still has 480.00 outstanding and stays in the filtered list, yet the choice is
    // dropped. The lines, the heading and the button must go with it, or they would describe a
    // bill that is no longer chosen.
    EXPECT_EQ(views->SelectedBill, 0);
    EXPECT_FALSE(views->cmdViewBill->isEnabled());
    EXPECT_EQ(lines->topLevelItemCount(), 0);
    EXPECT_EQ(views->Label18_3->text(), "Details of bill number:");
}

TEST_F(MatterViewsTest, ABillWithoutLinesEmptiesTheLinesAndLeavesViewInvoiceAsItWas)
{
    bill(1, 91, cents(1000), {}, {}, {}, cents(1000));
    bill(2, 92, cents(2000), {}, {}, {}, cents(2000));
    // Only bill 2 gets a line, and it is clicked first, so that the button is already enabled when
    // bill 1, which has none, is chosen.
    line(92, 1, QDate(2026, 6, 10), "CI", cents(2000), "OD", 2, 5);
    showTab(3);
    views->lsvBillList_ItemClick(views->lsvBillList->topLevelItem(1));
    ASSERT_EQ(views->lsvBillDets->topLevelItemCount(), 1);
    ASSERT_TRUE(views->cmdViewBill->isEnabled());
    views->lsvBillList_ItemClick(views->lsvBillList->topLevelItem(0));
    // The choice moves to bill 1 even though it has no lines to show, and the lines of bill 2 are
    // cleared.
    EXPECT_EQ(views->SelectedBill, 1);
    EXPECT_EQ(views->lsvBillDets->topLevelItemCount(), 0);
    EXPECT_TRUE(views->cmdViewBill->isEnabled());
}

TEST_F(MatterViewsTest, ViewInvoiceSaysWhatIsMissingAndOpensOnlyAPrintedOne)
{
    bill(7, 97, cents(1000), {}, {}, {}, cents(1000));
    // The bill needs at least one line, since choosing a bill without lines does not enable the
    // View Invoice button.
    line(97, 1, QDate(2026, 6, 10), "CI", cents(1000), "OD", 7, 5);
    const struct
    {
        int headers; // 0 none, 1 not printed, 2 printed
        const char *message;
    } cases[] = {
        {0, "No invoice has been created for this bill yet."},
        {1, "No invoice has been printed for this bill yet."},
        {2, "Viewing a printed invoice is not available yet."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        conn().execute(QStringLiteral("DELETE FROM InvoiceHeader"));
        // A credit note of the same bill and a printed invoice of another matter never count.
        conn().execute(QStringLiteral("INSERT INTO InvoiceHeader (Matter, BillNumber, DocType, Printed) "
                                      "VALUES (?, 7, 'C', 1), (?, 7, 'I', 1)"),
                       {kMatter, kOther});
        // With 0 the matter has no invoice header of its own, with 1 it has one marked as not
        // printed, and with 2 a printed one. The two rows inserted above are present in every
        // case.
        if (c.headers > 0)
            conn().execute(QStringLiteral("INSERT INTO InvoiceHeader (Matter, BillNumber, DocType, Printed) "
                                          "VALUES (?, 7, 'I', ?)"),
                           {kMatter, c.headers == 2});
        showTab(3);
        click(views->cmdViewBill); // disabled: nothing chosen yet
        views->lsvBillList_ItemClick(views->lsvBillList->topLevelItem(0));
        messages().answer(MsgResult::vbOK, c.message);
        click(views->cmdViewBill);
        if (c.headers < 2) {
            EXPECT_EQ(messages().last().title, "View Invoice");
        }
        // Checked inside the loop, so a message that never came is reported against its own case
        // and its answer cannot be used up by the next one.
        messages().verifyAllUsed();
    }
}

// ---- time ----

TEST_F(MatterViewsTest, TimeLinesWithUnitsStatusColoursAndTheStoredBalance)
{
    // This entry goes through the engine and moves the stored Time_Bal to 60.00. The three lines
    // after it are raw inserts dated 11 to 13 June, so they follow it in the list and leave that
    // balance alone.
    ASSERT_TRUE(posting::Post_Time_Entry(
                    {"FE1", kMatter, "02/06/2026", "Letter", "T1", 23, 6, 36, cents(6000), cents(3000), 1})
                    .posted());
    timeLine(50, "UL", cents(2000), "C", 2, 6); // written off: blue, still counted
    timeLine(51, "MM", cents(9999), "D", 9, 2); // memo: no units, no value
    timeLine(52, "UC", cents(1000), "C", 1, 7); // transferred out
    showTab(4);
    QTreeView *list = views->lsvTimeList;
    ASSERT_EQ(rows(list), 4);
    // In the time list column 5 holds the units, 6 the debit value and 7 the credit value. The
    // memo row has blanks in all three.
    EXPECT_EQ(row(list, 0), (QStringList{"02/06/2026", "1", "T1", "Letter", "UI", "6", "60.00", " "}));
    EXPECT_FALSE(isBlue(list, 0, 0));
    EXPECT_EQ(row(list, 1).mid(4), (QStringList{"UL", "2", " ", "20.00"}));
    EXPECT_EQ(row(list, 2).mid(4), (QStringList{"MM", " ", " ", " "}));
    // These rows have the statuses 6, 2 and 7, and each is blue from end to end, the memo and the
    // blank cells included.
    for (int r : {1, 2, 3})
        for (int c = 0; c < 8; ++c)
            EXPECT_TRUE(isBlue(list, r, c)) << r << "," << c;
    // The stored balance, which the time entry moved to 60.00.
    EXPECT_EQ(views->labTimeBal->text(), "60.00 Dr");

    click(views->cmdCurrency1);
    // 60 / 1.5 - 20 / 1.5 - 10 / 1.5 = 40 - 13.3333 - 6.6667, the total taken to the cent before each.
    EXPECT_EQ(row(list, 1).at(7), "13.33");
    // In full: 40.00 - 13.3333 = 26.6667, taken to 26.67, then 26.67 - 6.6667 = 20.0033, shown as
    // 20.00. The stored 60.00 plays no part once the values are converted.
    EXPECT_EQ(views->labTimeBal->text(), "20.00 Dr");
    EXPECT_EQ(views->cmdCurrency1->text(), "&Show Pounds");
    EXPECT_EQ(views->cmdCurrency1->toolTip(), "Show Transactions in Pounds");
}

TEST_F(MatterViewsTest, ConvertedTimeTotalsAddUnroundedValuesToATotalRoundedBeforeEach)
{
    // The time label is built up differently from the ledger's: the ledger adds amounts already
    // rounded to the cent, while here the unrounded value is added to a total that is rounded
    // before each step.
    const struct
    {
        int base;
        float rate;
        qint64 value; // hundredths, three debits of it
        const char *shown, *label;
    } cases[] = {
        {2, 0.8f, 10000, "80.00", "240.00 Dr"},
        // 0.3333 three times: 0.33 + 0.3333 = 0.6633 -> 0.66 + 0.3333 = 0.9933.
        {1, 3.0f, 100, "0.33", "0.99 Dr"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        // The numbers 1 to 3 are used again in the second case, so the first case's rows have to
        // be removed.
        conn().execute(QStringLiteral("DELETE FROM TimeTrans"));
        conn().execute(QStringLiteral("DELETE FROM Transactions"));
        common::BaseCurrency = c.base;
        common::CurrencyRate = c.rate;
        for (int i = 1; i <= 3; ++i)
            timeLine(i, "UI", cents(c.value), "D", 1, 0);
        showTab(4);
        click(views->cmdCurrency1);
        EXPECT_EQ(row(views->lsvTimeList, 0).at(6), c.shown);
        EXPECT_EQ(views->labTimeBal->text(), c.label);
    }
}

TEST_F(MatterViewsTest, AMatterWithoutTimeShowsOneLineAndTheStoredOrZeroBalance)
{
    // The matter has a stored time balance of -12.34 and no time lines, which is what separates
    // the stored figure from a summed one below.
    setBalances(kMatter, {}, {}, cents(-1234));
    showTab(4);
    ASSERT_EQ(rows(views->lsvTimeList), 1);
    EXPECT_EQ(row(views->lsvTimeList, 0),
              (QStringList{" ", " ", " ", "No Time Transactions", " ", " ", " ", " "}));
    EXPECT_EQ(views->labTimeBal->text(), "12.34 Cr");
    // The time balance label keeps its plain ground below zero, unlike the office and client
    // labels.
    EXPECT_FALSE(redGround(views->labTimeBal));
    click(views->cmdCurrency1);
    // Once converted the label adds up the lines instead of converting the stored balance. There
    // are none, so -12.34 gives way to zero.
    EXPECT_EQ(views->labTimeBal->text(), "0.00     ");
    EXPECT_EQ(views->cmdCurrency1->text(), "&Show Pounds");
    showTab(4);
    EXPECT_EQ(views->cmdCurrency1->toolTip(), "Show Time Values in Euros");
}

// On a server every statement is a trip over the office network: a tab that read its matter line by line
// would take longer the longer the matter's ledger grows.
TEST_F(MatterViewsTest, TheLedgerBillsAndTimeTabsSendNoStatementALine)
{
    // Runs on over both calls of addLines, so the second batch takes numbers 3 to 12 and does not
    // collide with the first.
    int next = 0;
    const auto addLines = [&](int count) {
        for (int i = 0; i < count; ++i) {
            ++next;
            const qint16 billNumber = qint16(next);
            line(next, 0, QDate(2026, 6, 1).addDays(next), "BP", cents(100 * next), "OD", billNumber, 1);
            line(next, 1, QDate(2026, 6, 1).addDays(next), "BR", cents(50), "CC");
            // Bills use transactions from 1001 and time lines from 2001, clear of the ledger lines
            // numbered from 1.
            bill(billNumber, 1000 + next, cents(1000), cents(100), cents(200), cents(20), cents(1320));
            timeLine(2000 + next, "UI", cents(600), "D", 6, 0);
        }
    };
    const auto statementsOf = [&](int tab) {
        // The tab is left first and the counter read afterwards, so what is measured is a full
        // visit to the tab and nothing of leaving the last one.
        showTab(0);
        const qint64 before = platform::db::statementsRun();
        showTab(tab);
        // The usual next step of each tab is counted too: showing the running balances, or opening
        // the first bill. A query for each line hidden there would show up as well.
        if (tab == 2)
            click(views->cmdShowRunning);
        if (tab == 3 && views->lsvBillList->topLevelItemCount() > 0)
            views->lsvBillList_ItemClick(views->lsvBillList->topLevelItem(0));
        return platform::db::statementsRun() - before;
    };
    const int tabs[] = {2, 3, 4};
    addLines(2);
    // The counts are taken with two rounds of data and compared with those for twelve. Equal
    // counts mean the number of statements does not grow with the ledger, whatever that number is.
    qint64 few[3] = {};
    for (int i = 0; i < 3; ++i)
        few[i] = statementsOf(tabs[i]);
    addLines(10);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(tabs[i]);
        EXPECT_EQ(statementsOf(tabs[i]), few[i]);
    }
    // Twelve rounds of two ledger lines give 24 rows, and one bill and one time line each give 12.
    // This proves that the equal counts were not the result of lists that failed to fill.
    EXPECT_EQ(rows(views->lsvTransList), 24);
    EXPECT_EQ(views->lsvBillList->topLevelItemCount(), 12);
    EXPECT_EQ(rows(views->lsvTimeList), 12);
}

TEST_F(MatterViewsTest, TheLedgerListsLookAsTheStylesOwnCellsWould)
{
    // Blue billed lines, a red balance below zero, a memo and blanks; and the time list's lines.
    line(1, 0, QDate(2026, 6, 1), "BP", cents(12345), "OD", 1, 1);
    line(2, 0, QDate(2026, 6, 2), "BR", cents(50000), "CC");
    line(3, 0, QDate(2026, 6, 3), "CP", cents(80000), "CD");
    line(4, 0, QDate(2026, 6, 4), "MM", cents(100), "OD");
    timeLine(10, "UI", cents(600), "D", 6, 0);
    timeLine(11, "UL", cents(2000), "C", 2, 1);
    // The list's lines as drawn beside the same lines drawn by a delegate of the style's own.
    const auto sameAsTheStyles = [](QTreeView *list) {
        // The list does not own its delegate. This one lives on the stack, so the list's own must
        // be put back before the lambda returns, or the list would be left with a dangling
        // pointer.
        QStyledItemDelegate plain;
        QAbstractItemDelegate *own = list->itemDelegate();
        const QImage ours = list->viewport()->grab().toImage();
        list->setItemDelegate(&plain);
        const QImage theirs = list->viewport()->grab().toImage();
        list->setItemDelegate(own);
        // The two pictures are compared pixel by pixel, so a text shifted by one pixel or cut off
        // at another letter is enough to fail.
        return ours == theirs;
    };
    for (const int tab : {2, 4}) {
        SCOPED_TRACE(tab);
        showTab(tab);
        if (tab == 2)
            click(views->cmdShowRunning);
        QTreeView *list = tab == 2 ? views->lsvTransList : views->lsvTimeList;
        QCoreApplication::processEvents();
        // Row 1 is made the chosen line further down, so there must be at least two.
        ASSERT_GE(rows(list), 2);
        EXPECT_TRUE(sameAsTheStyles(list)) << "as the tab shows it";
        // A line chosen, the list in focus, and the details narrowed by hand so that they are cut short.
        list->setFocus();
        list->setCurrentIndex(cell(list, 1, 0));
        list->header()->resizeSection(3, 30);
        EXPECT_TRUE(sameAsTheStyles(list)) << "a line chosen, a column cut short";
        // The details (left), the type (centred on the ledger) and the amounts and balances (right) narrowed
        // a pixel at a time through the widths where their texts stop fitting, each put back after.
        list->setCurrentIndex({});
        // The ledger and the time list have different columns after the type, so each gets its own
        // selection. Details starts at 80 pixels and goes down to 20, the narrower columns from 50
        // down to 8.
        for (const int column : tab == 2 ? std::vector<int>{3, 4, 5, 7, 9} : std::vector<int>{3, 4, 5, 6}) {
            const int was = list->header()->sectionSize(column);
            for (int width = column == 3 ? 80 : 50; width >= (column == 3 ? 20 : 8); --width) {
                list->header()->resizeSection(column, width);
                EXPECT_TRUE(sameAsTheStyles(list)) << "column " << column << " " << width << " pixels wide";
            }
            list->header()->resizeSection(column, was);
        }
        list->setEnabled(false);
        EXPECT_TRUE(sameAsTheStyles(list)) << "disabled";
        list->setEnabled(true);
    }
}

// Counts the paints a widget is sent.
class PaintCount : public QObject
{
public:
    // Installs itself on the widget, and Qt takes the filter off again when this object is
    // destroyed. It sees the events sent to that widget itself, not those of its children.
    explicit PaintCount(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on, so the widget still paints and counting does not
        // change what is counted.
        return false;
    }
};

TEST_F(MatterViewsTest, TheScrollBarsAreSettledBeforeTheLedgerTabIsFirstDrawn)
{
    // More lines than the list shows, with amounts wide enough for the running balances' columns to need
    // more than the list's width: both scroll bars come and go as the tab is filled and laid out.
    for (int n = 1; n <= 30; ++n)
        line(n, 0, QDate(2026, 6, 1).addDays(n), n % 2 ? "BR" : "CP", cents(n * 987654321LL),
             n % 2 ? "CC" : "OD");
    // Handling one event can post another, as when a layout change brings a scroll bar that asks
    // for a new layout. Several passes let such chains run out.
    const auto settled = [] {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    };
    const struct
    {
        const char *what;
        bool running;
    } cases[] = {{"the tab chosen", false}, {"the tab chosen and the running balances shown", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The running balances shown on the last visit, then another tab.
        showTab(2);
        // The wide layout is left behind on purpose. The next visit hides the running balances
        // again, so the columns shrink and the scroll bars change, which is when extra paints
        // would appear.
        if (!views->ShowRunning)
            click(views->cmdShowRunning);
        settled();
        showTab(0);
        settled();
        // Created once the earlier events are dealt with and anew in each round, so the counts
        // start at zero and hold nothing but the visit that follows.
        PaintCount tab(host->SSTab1);
        PaintCount list(views->lsvTransList->viewport());
        showTab(2);
        // Called directly, before events are processed, so filling the tab and widening the
        // columns must together end in a single paint.
        if (c.running)
            views->cmdShowRunning_Click();
        settled();
        // Once: a bar coming or going after the first paint laid the tab out and drew it whole again, and
        // the list's columns resized then had the tab drawn a second time.
        EXPECT_EQ(tab.paints, 1);
        EXPECT_EQ(list.paints, 1);
        ASSERT_EQ(rows(views->lsvTransList), 30);
    }
}

TEST_F(MatterViewsTest, TheLedgerTabReadsItsMatterOnceWithItsLines)
{
    line(1, 0, QDate(2026, 6, 1), "BP", cents(100), "OD");
    addMatter("SMJ001003", "Closed", "C");
    common::UserRights.RequestCheque = true;
    // Whether the matter is open comes with its description and balances: the row and the lines, no more.
    const struct
    {
        const char *matter;
        bool open;
    } cases[] = {{"SMJ001001", true}, {"SMJ001003", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.matter);
        showTab(0);
        const qint64 before = platform::db::statementsRun();
        showTab(2, QString::fromLatin1(c.matter));
        // One statement for the matter's row and one for its lines. The closed matter has no lines
        // and still costs two, so the count does not depend on what is found.
        EXPECT_EQ(platform::db::statementsRun() - before, 2);
        // The right is granted in both cases, so the status read with the matter's row is what
        // makes the difference.
        EXPECT_EQ(views->cmdRequestCheque->isEnabled(), c.open);
    }
}

// ---- reading one matter ----

// What only a data folder of SQLite files has: the server leg leaves out every suite named *InAFolder.
using MatterViewsInAFolder = MatterViewsTest;

TEST_F(MatterViewsInAFolder, OneMattersLedgerIsReadThroughTheMatterIndex)
{
    // The plan depends on the shape of the SQL and not on the rows, so any date will do for the
    // two bounds and no lines need to be written.
    const QDate day(2026, 6, 1);
    const struct
    {
        QString sql;
        platform::db::Params params;
        // A regular expression, hence the escaped brackets and question marks. SQLite writes > and
        // < in its plans for inclusive bounds too, so the second pattern does not say whether the
        // end days are included. DatedReadsGiveTheRowsOfTheSortedRead checks that.
        const char *index;
    } reads[] = {{clients::MatterLedgerSql, {kMatter}, "MatterTrans_Date \\(MatterRef=\\?\\)"},
                 {clients::MatterLedgerRangeSql,
                  {kMatter, day, day},
                  "MatterTrans_Date \\(MatterRef=\\? AND TransDate>\\? AND TransDate<\\?\\)"},
                 {clients::MatterTimeSql, {kMatter}, "TimeTrans_Matter \\(MatterRef=\\?"}};
    for (const auto &read : reads) {
        const QString text = testsupport::queryPlan(conn(), read.sql, read.params);
        SCOPED_TRACE(text.toStdString());
        // The word TABLE is optional because SQLite versions differ in whether they print it. The
        // m and t are the aliases of MatterTrans and Transactions in the SQL.
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("SEARCH (TABLE )?m USING INDEX ") +
                                                     QLatin1String(read.index))));
        // The automatic index belongs to the key of Transactions, so each matter line finds its
        // transaction by a direct lookup.
        EXPECT_TRUE(text.contains(
            QRegularExpression("SEARCH (TABLE )?t USING INDEX sqlite_autoindex_Transactions_1")));
        // SCAN is how SQLite reports reading a whole table or index. One appearing here would mean
        // that the cost grows with the ledger of the whole practice and not with that of one
        // matter.
        EXPECT_FALSE(text.contains("SCAN"));
        // The matter's lines come in ledger order from the index itself: nothing is sorted.
        if (read.sql != clients::MatterTimeSql) {
            // TEMP B-TREE is how the plan reports a sorting step. The time query is exempt, as its
            // rows are not required to come in order from the index.
            EXPECT_FALSE(text.contains("TEMP B-TREE"));
        }
    }
}

TEST_F(MatterViewsTest, OneMattersLedgerHoldsOnlyItsOwnLines)
{
    // Only the matter's own lines, by a bound value: a quote in the number is just a character.
    clientReceipt(10);
    post(posting::TransType::BankReceipt, "8000", "7700", {{kOther, 20}});
    // The receipt of 20 on the other matter must not be counted, so one line of 10.00 is left.
    EXPECT_EQ(clients::Read_Matter_Ledger(kMatter).size(), 1);
    EXPECT_EQ(clients::Read_Matter_Ledger(kMatter).at(0).net, money(10));
    EXPECT_TRUE(clients::Read_Matter_Ledger("SMJ001001' OR '1'='1").isEmpty());
}

// The ledger read before the matter lines carried their date: through the transaction lines, sorted.
QStringList readAsBefore(const QString &matter, const QDate &from = {}, const QDate &to = {})
{
    QStringList rows;
    common::DataConnection.forEachRow(
        QStringLiteral(
            R"(SELECT t.Date, t.Number, t.SubNumber, t.Reference, t.Details, t.Type, t.Net, t.Vat,
       m.DebitCredit, m.BillNumber, m.BillStatus FROM MatterTrans m INNER JOIN Transactions t
       ON t.Number = m.TransLink AND t.SubNumber = m.SubLink WHERE m.MatterRef = ?
       ORDER BY t.Date, t.Number, t.SubNumber)"),
        {matter}, [&](const QVector<QVariant> &row) {
            const QDate date = QDate::fromString(row.at(0).toString(), QStringLiteral("yyyy-MM-dd"));
            // The dates are filtered here and not in the SQL, so the result does not depend on the
            // range query it is compared with. Both ends are included, and a date left at its
            // default sets no limit.
            if ((from.isValid() && date < from) || (to.isValid() && date > to))
                return;
            QStringList cells;
            // The columns are joined as stored, in the order of the SELECT. rowsOf has to build
            // its text in the same order and form for the two to match.
            for (const QVariant &v : row)
                cells << v.toString();
            rows << cells.join(QLatin1Char('|'));
        });
    return rows;
}

QStringList rowsOf(const QVector<clients::MatterLedgerLine> &lines)
{
    QStringList rows;
    // Turns the typed lines back into the text of the stored row: dates as yyyy-MM-dd, money as
    // its raw integer, and a missing side as an empty string, as a null column reads.
    for (const clients::MatterLedgerLine &l : lines)
        rows << QStringList{l.date.toString(QStringLiteral("yyyy-MM-dd")),
                            QString::number(l.number),
                            QString::number(l.subNumber),
                            l.reference,
                            l.details,
                            l.type,
                            QString::number(l.net.raw()),
                            QString::number(l.vat.raw()),
                            l.side ? posting::codeText(*l.side) : QString(),
                            QString::number(l.billNumber),
                            QString::number(l.status)}
                    .join(QLatin1Char('|'));
    return rows;
}

// Lines out of number order by date, several on a day and on one transaction, another matter's between
// them: the dated index gives what the sorted read through the transaction lines gave, whole and between
// any two days.
TEST_F(MatterViewsTest, DatedReadsGiveTheRowsOfTheSortedRead)
{
    clientReceipt(10); // through the writers: dated 1 June 2026
    officePayment(20);
    line(50, 0, QDate(2026, 6, 10), "CI", cents(400), "OD", 1, 5, cents(80));
    line(50, 1, QDate(2026, 6, 10), "CI", cents(100), "OC");
    line(40, 0, QDate(2026, 6, 10), "BR", cents(300), "CC");
    line(41, 0, QDate(2026, 6, 3), "BP", cents(200), "CD");
    line(42, 0, QDate(2026, 6, 3), "BR", cents(250), "CC", 0, 0, {}, kOther);
    line(60, 0, QDate(2026, 5, 31), "MM", cents(0), "OD");
    line(61, 0, QDate(2026, 7, 1), "BR", cents(900), "CC");
    const QStringList whole = readAsBefore(kMatter);
    ASSERT_EQ(whole.size(), 8);
    EXPECT_EQ(rowsOf(clients::Read_Matter_Ledger(kMatter)), whole);

    const struct
    {
        QDate from, to;
        int lines;
    } ranges[] = {
        {QDate(2026, 1, 1), QDate(2026, 12, 31), 8}, // all of it
        {QDate(2026, 5, 31), QDate(2026, 5, 31), 1}, // the first day alone
        {QDate(2026, 6, 1), QDate(2026, 6, 30), 6},  // a month, both ends lines' days
        {QDate(2026, 6, 2), QDate(2026, 6, 9), 1},   // between the days of lines
        {QDate(2026, 6, 10), QDate(2026, 6, 10), 3}, // one day of several lines
        {QDate(2026, 7, 1), QDate(2026, 7, 31), 1},  // the last day at the start
        {QDate(2026, 7, 2), QDate(2026, 8, 1), 0},   // after the last line
        {QDate(2026, 6, 10), QDate(2026, 6, 1), 0},  // the wrong way round
    };
    for (const auto &r : ranges) {
        SCOPED_TRACE((r.from.toString(Qt::ISODate) + " to " + r.to.toString(Qt::ISODate)).toStdString());
        const QStringList expected = r.from <= r.to ? readAsBefore(kMatter, r.from, r.to) : QStringList{};
        // The fixed count guards the comparison after it: two reads that both wrongly came back
        // empty would otherwise agree.
        EXPECT_EQ(expected.size(), r.lines);
        EXPECT_EQ(rowsOf(clients::Read_Matter_Ledger(kMatter, r.from, r.to)), expected);
    }
    EXPECT_TRUE(clients::Read_Matter_Ledger(QStringLiteral("NOBODY"), QDate(2026, 1, 1), QDate(2026, 12, 31))
                    .isEmpty());
}

// ---- how it looks ----

TEST_F(MatterViewsTest, TheTabsAsTheUserSeesThem)
{
    clientReceipt(500);
    clientPayment(200);
    officePayment(80);
    line(90, 0, QDate(2026, 6, 10), "CI", cents(40000), "OD", 1, 5, cents(8000));
    bill(1, 91, cents(40000), {}, cents(8000), {}, cents(48000));
    timeLine(95, "UI", cents(6000), "D", 6, 0);
    host->show();
    showTab(2);
    click(views->cmdShowRunning);
    // The pictures are saved for looking at and not compared with anything. What the test itself
    // checks is that the lists and frames have their updates switched on again.
    grab(host.get(), "matterviews-transactions.png");
    showTab(3);
    views->lsvBillList_ItemClick(views->lsvBillList->topLevelItem(0));
    grab(host.get(), "matterviews-bills.png");
    showTab(4);
    grab(host.get(), "matterviews-time.png");
    // Every list and frame draws again once it has been filled and laid out.
    for (QWidget *w :
         std::initializer_list<QWidget *>{views->Frame5, views->Frame6, views->Frame7, views->lsvTransList,
                                          views->lsvBillList, views->lsvBillDets, views->lsvTimeList})
        EXPECT_TRUE(w->updatesEnabled()) << w->objectName().toStdString();
    host->hide();
}

// args: matter, batches. Another workstation posting client receipts to one matter flat out.
const bool matterPosterRegistered =
    testsupport::registerPeer(QStringLiteral("clients-matter-poster"), [](const QStringList &args) {
        // This runs in a process of its own that shares no globals with the test, so it sets the
        // data place, opens its own connection and names its own user before it reports ready.
        common::DataPath = testsupport::testDataPlace();
        common::Open_Data_Connection();
        common::CurrentUser = QStringLiteral("BOB");
        testsupport::peerSay(QStringLiteral("ready"));
        // Waits for a line from the test, so posting does not begin until the reading side is
        // about to start its loop.
        testsupport::peerListen();
        // A missing or unreadable count becomes 0, which posts nothing and still says done.
        for (int b = 0; b < args.value(1).toInt(); ++b) {
            QVector<postingtest::BatchEntry> entries;
            // Ten receipts to the one matter in each batch. With 40 batches the amounts run from
            // 1000 to 1399 without repeating, so a batch caught halfway shows up as a difference
            // in the sums.
            for (int i = 0; i < 10; ++i)
                entries.append({args.value(0), 1000 + b * 10 + i});
            posting::EntryBatch batch = postingtest::batchOf(entries);
            // A batch that was not posted in full ends the process with exit code 1, which the
            // test checks at the end. The "done" line is then never sent.
            if (posting::Post_Client_Batch(batch, posting::TransType::BankReceipt, "8000", "7700", {})
                    .postedCount() != 10)
                return 1;
        }
        testsupport::peerSay(QStringLiteral("done"));
        return 0;
    });

TEST_F(MatterViewsTest, BalancesAndLinesAreOneReadWhileAnotherWorkstationPosts)
{
    clientReceipt(100000);
    testsupport::SecondProcess poster(QStringLiteral("clients-matter-poster"),
                                      {kMatter, QStringLiteral("40")});
    ASSERT_TRUE(poster.start());
    ASSERT_TRUE(poster.waitForLine(QStringLiteral("ready"))) << poster.errorOutput().toStdString();
    poster.writeLine(QStringLiteral("go"));
    int reads = 0, torn = 0;
    QElapsedTimer t;
    t.start();
    // Reads go on until the poster reports done, with a limit of 60 seconds so that a poster that
    // fails or hangs cannot keep the test here for good.
    for (bool done = false; !done && t.elapsed() < 60000;) {
        done = poster.readLine(1) == QStringLiteral("done");
        // Fetches the matter's row and its lines in one call. Read apart, a batch could be
        // committed between the two and the balance would belong to another moment than the lines.
        const clients::MatterLedgerRead read = clients::Read_Matter_With_Lines(kMatter, false, conn());
        ASSERT_FALSE(read.matter.eof());
        EXPECT_FALSE(conn().inTransaction()) << "the read unit was left open";
        Currency client;
        for (const clients::MatterLedgerLine &line : read.lines) {
            const posting::MatterMove m = posting::matterMoveOf(line.side);
            // Sides that move no balance and those on the office ledger are skipped. Of the rest,
            // a side that raises the balance is added and one that lowers it is taken away, which
            // must reproduce the stored Client_Bal.
            if (m.moves && !m.office)
                client += m.raises ? line.net : -line.net;
        }
        ++reads;
        // A mismatch is counted and not asserted at once, so the final message can say how many of
        // the reads were affected.
        if (client != read.matter.currency(QStringLiteral("Client_Bal")))
            ++torn;
    }
    ASSERT_TRUE(poster.finish());
    EXPECT_EQ(poster.exitCode(), 0) << poster.errorOutput().toStdString();
    // With only a handful of reads the loop would hardly have met a posting in progress, and zero
    // torn reads would prove little.
    EXPECT_GT(reads, 10);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
}

} // namespace matterviewstest

#include "MatterViewsTest.moc"
