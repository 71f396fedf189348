// A user's way through the clients module in the running program: MANAGER opens the module from the main
// window, adds a client, two matters, the client's codes and an undertaking in the record window, finds them
// again through the pickers and the searches, and, once a receipt is posted, reads the matter's ledger with
// its running balances, the drill-down of a line and the balances in the matter list.
#include "ShellFixture.h"

#include "clients/windows/MatterViews.h"
#include "clients/windows/UndertakingsTab.h"
#include "clients/windows/frmClientDetails.h"
#include "clients/windows/frmClientList.h"
#include "clients/windows/frmClientSearch.h"
#include "clients/windows/frmClients.h"
#include "clients/windows/frmMatterList1.h"
#include "clients/windows/frmMatterSearch.h"
#include "periodend/Interest.h"
#include "platform/runtime/Format.h"
#include "posting/ClientBatchPoster.h"
#include "posting/PostingFixture.h"
#include "posting/windows/frmDrillDown.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace shelltest;
using namespace testsupport;
using clients::frmClientDetails;
using clients::frmClients;

namespace {

const QString kClient = QStringLiteral("OBA001");
const QString kFirstMatter = QStringLiteral("OBA001001");
const QString kSecondMatter = QStringLiteral("OBA001002");

class ClientsJourneyTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setUpPractice();
        // The practice's own codes and its client bank account, as the settings windows leave them.
        common::DataConnection.execute(
            QStringLiteral("INSERT INTO FeeEarners (Code, Description) VALUES ('FE1', 'Anne Partner')"));
        common::DataConnection.execute(
            QStringLiteral("INSERT INTO MatterTypes (Code, Description) VALUES ('CONV', 'Conveyancing')"));
        common::DataConnection.execute(
            QStringLiteral("INSERT INTO DBCodes (Code, Description) VALUES ('A1', 'Alpha'), ('B2', 'Beta')"));
        common::DataConnection.execute(
            QStringLiteral("INSERT INTO ClientTypes (Code, Description) VALUES ('PRV', 'Private')"));
        common::DataConnection.execute(
            QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount) "
                           "VALUES ('7700', 'Client Bank', 'G', 1)"));
        startAsManager();
    }

    void TearDown() override
    {
        messages().verifyAllUsed();
        // Nothing is left unsaved; whatever is still open closes without questions.
        unloadAsAtQuit({"frmDrillDown", "frmClientList", "frmMatterList1", "frmClientDetails",
                        "frmClientSearch", "frmMatterSearch", "frmClients"});
        ShellTest::TearDown();
    }

    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The module button of the toolbar that shows.
    frmClients *openClientsModule()
    {
        const shell::frmMain::ModuleControls &clientsModule = main->module(shell::Clients);
        QPushButton *button = clientsModule.top->isVisible() ? clientsModule.top : clientsModule.left;
        EXPECT_TRUE(button->isVisible() && button->isEnabled());
        click(button);
        auto *module = Forms::find<frmClients>();
        EXPECT_TRUE(module && module->isVisible()) << "the Clients button opens the module window";
        return module;
    }

    frmClientDetails *pressRecord(frmClients *module)
    {
        EXPECT_TRUE(module->cmdClientRecord->isVisible());
        click(module->cmdClientRecord);
        auto *record = Forms::find<frmClientDetails>();
        EXPECT_TRUE(record && record->isVisible()) << "the Record button opens the record window";
        return record;
    }

    // A click on the tab, as the user chooses it.
    static void chooseTab(frmClientDetails *w, int tab)
    {
        QTabBar *bar = w->SSTab1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
        ASSERT_EQ(w->SSTab1->currentIndex(), tab);
    }

    // Abandon, on the client tab, closes the window.
    static void closeRecord(frmClientDetails *w)
    {
        chooseTab(w, frmClientDetails::ClientTab);
        click(w->cmdAbandon);
        settle();
        ASSERT_FALSE(Forms::isLoaded<frmClientDetails>()) << "closes without a question: nothing is unsaved";
    }

    // A new matter on the matter tab, its number made at Save.
    void addMatter(frmClientDetails *w, const QString &description, const QString &expectedCounter)
    {
        click(w->cmdNewMatter);
        ASSERT_TRUE(w->isAddingMatter());
        w->txtFeeEarner->setText(QStringLiteral("FE1"));
        w->txtDetailsCode->setText(QStringLiteral("CONV"));
        w->txtMatterDes->setText(description);
        click(w->cmdSaveMatter);
        ASSERT_FALSE(w->isAddingMatter());
        EXPECT_EQ(w->txtMatterRef->text(), expectedCounter);
        EXPECT_EQ(w->shownMatter(), kClient + expectedCounter);
    }

    // The first stage, which the later ones start from: the module, the record window on the system client,
    // then a new client with two matters, two codes and an undertaking on its first matter. The record
    // window stays open on the client's first matter.
    frmClientDetails *addClientWithMatters()
    {
        frmClients *module = openClientsModule();
        if (!module)
            return nullptr;
        frmClientDetails *w = pressRecord(module);
        if (!w)
            return nullptr;
        EXPECT_EQ(w->txtCliRef->text(), QStringLiteral("ZZZ999")) << "the module's first client";

        click(w->cmdNewClient);
        EXPECT_TRUE(w->isAddingClient());
        w->cboTitle->setCurrentText(QStringLiteral("Ms."));
        w->txtFirstName->setText(QStringLiteral("Anne"));
        w->txtLastName->setText(QStringLiteral("O'Brien-Kelly"));
        w->txtAddress[0]->setText(QStringLiteral("4 Elm Road"));
        click(w->cmdSave);
        EXPECT_FALSE(w->isAddingClient());
        EXPECT_EQ(w->txtCliRef->text(), kClient) << "the apostrophe and the hyphen are skipped";

        chooseTab(w, frmClientDetails::MattersTab);
        addMatter(w, QStringLiteral("Purchase of 4 Elm Road"), QStringLiteral("001"));
        addMatter(w, QStringLiteral("Will and estate"), QStringLiteral("002"));

        chooseTab(w, frmClientDetails::CodesTab);
        w->txtClientType->setText(QStringLiteral("PRV"));
        w->txtDBCode[0]->setText(QStringLiteral("A1"));
        w->txtDBCode[3]->setText(QStringLiteral("B2"));
        click(w->cmdSaveCodes);

        // The undertaking goes on the first matter.
        chooseTab(w, frmClientDetails::MattersTab);
        w->txtMatterRef->setText(QStringLiteral("001"));
        EXPECT_EQ(w->txtMatterDes->text(), QStringLiteral("Purchase of 4 Elm Road"));
        chooseTab(w, frmClientDetails::UndertakingsTab);
        clients::UndertakingsTab *ut = w->undertakings;
        EXPECT_EQ(ut->labUTMatRef->text(), kFirstMatter);
        click(ut->cmdAddUT);
        ut->txtUTDateGiven->setText(QStringLiteral("02/06/2026"));
        ut->txtUTDetails->setText(QStringLiteral("To hold the deeds to the lender's order"));
        click(ut->cmdUpdateUT);
        EXPECT_FALSE(ut->NewUndertaking);
        chooseTab(w, frmClientDetails::MattersTab);
        return HasFatalFailure() ? nullptr : w;
    }

    static QString text(const QString &sql, const QString &key)
    {
        return common::DataConnection.scalar(sql, {key}).toString();
    }
    // The first column of every row `sql` reads, joined by commas.
    static QString joined(const QString &sql, const QString &key)
    {
        QStringList values;
        common::DataConnection.forEachRow(sql, {key},
                                          [&](const QVector<QVariant> &row) { values << row[0].toString(); });
        return values.join(QLatin1Char(','));
    }

    // A list's line as it shows it, whether the list has items or a model of its own.
    static QStringList row(const QAbstractItemView *list, int index)
    {
        QStringList cells;
        const QAbstractItemModel *model = list->model();
        if (index < model->rowCount())
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(index, c).data().toString();
        return cells;
    }

    static QString gridCell(QTableView *grid, int r, int c)
    {
        return grid->model() ? grid->model()->index(r, c).data().toString() : QString();
    }

    // Receipts into the client account of the first matter, through the posting engine.
    static void postReceipts(const QVector<postingtest::BatchEntry> &entries)
    {
        posting::EntryBatch batch = postingtest::batchOf(entries);
        const posting::BatchResult result =
            posting::Post_Client_Batch(batch, posting::TransType::BankReceipt, QStringLiteral("8000"),
                                       QStringLiteral("7700"), posting::ChequeOptions{});
        ASSERT_EQ(result.postedCount(), entries.size());
    }

    // Only when asked for, into the folder TOLVANE_SHOTS names, so that an ordinary run leaves nothing
    // behind.
    static void saveShot(QWidget *what, const QString &file)
    {
        if (!qEnvironmentVariableIsSet("TOLVANE_SHOTS"))
            return;
        QApplication::processEvents();
        const QString folder = qEnvironmentVariable("TOLVANE_SHOTS") + QStringLiteral("/clients-shots");
        QDir().mkpath(folder);
        EXPECT_TRUE(what->grab().save(folder + QLatin1Char('/') + file)) << file.toStdString();
    }
};

// ---- adding ----

TEST_F(ClientsJourneyTest, AddsAClientTwoMattersCodesAndAnUndertakingFromTheModuleWindow)
{
    frmClientDetails *w = addClientWithMatters();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isMdiChild());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Client Details: OBA001  Anne O'Brien-Kelly"));
    EXPECT_EQ(common::CurrentClientRef, kClient);
    EXPECT_EQ(text(QStringLiteral("SELECT Last_Name FROM Client_Details WHERE Reference = ?"), kClient),
              QStringLiteral("O'Brien-Kelly"));
    EXPECT_EQ(
        text(QStringLiteral(R"(SELECT Number FROM ClientRefs WHERE Initials = ?)"), QStringLiteral("OBA")),
        QStringLiteral("1"));
    EXPECT_EQ(text(QStringLiteral("SELECT LastMatter FROM Client_Details WHERE Reference = ?"), kClient),
              QStringLiteral("2"));

    // Both matters, numbered in turn, open, under the client shown.
    EXPECT_EQ(joined(QStringLiteral("SELECT Number || ':' || Status || ':' || Fee_Earner FROM Matter_Details "
                                    "WHERE Reference = ? ORDER BY Number"),
                     kClient),
              QStringLiteral("OBA001001:O:FE1,OBA001002:O:FE1"));
    ASSERT_EQ(w->lsvMatterList->topLevelItemCount(), 2);
    EXPECT_EQ(w->lsvMatterList->topLevelItem(1)->text(1), QStringLiteral("Will and estate"));
    EXPECT_FALSE(w->cmdDelete->isEnabled()) << "a client with matters cannot be deleted";

    // The codes, stored in the client's ten slots.
    EXPECT_EQ(text(QStringLiteral("SELECT ClientType FROM Client_Details WHERE Reference = ?"), kClient),
              QStringLiteral("PRV"));
    EXPECT_EQ(
        joined(QStringLiteral("SELECT Number || '=' || DBCode FROM ClientsDB WHERE CliReference = ? AND "
                              "DBCode <> '' ORDER BY Number"),
               kClient),
        QStringLiteral("0=A1,3=B2"));
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM ClientsDB WHERE CliReference = ?"), kClient),
              QStringLiteral("10"));
    chooseTab(w, frmClientDetails::CodesTab);
    EXPECT_EQ(w->labClientType->text(), QStringLiteral("Private"));
    EXPECT_EQ(w->labDBCode[3]->text(), QStringLiteral("Beta"));

    // The undertaking, listed on its matter and undischarged.
    EXPECT_EQ(text(QStringLiteral("SELECT MatterRef || ' ' || DateOfUT || ' ' || GivenRecUT || ' ' || "
                                  "COALESCE(DischargeDate, '-') FROM Undertakings WHERE MatterRef = ?"),
                   kFirstMatter),
              QStringLiteral("OBA001001 2026-06-02 G -"));
    chooseTab(w, frmClientDetails::UndertakingsTab);
    ASSERT_NE(w->undertakings->dtgUndertakings->model(), nullptr);
    EXPECT_EQ(w->undertakings->dtgUndertakings->model()->rowCount(), 1);
    EXPECT_TRUE(w->undertakings->cmdAddUT->isEnabled());

    EXPECT_FALSE(w->Client_Changed());
    EXPECT_FALSE(w->Matter_Changed());
    closeRecord(w);
}

// ---- finding ----

TEST_F(ClientsJourneyTest, FindsTheClientAndItsMattersThroughThePickersAndTheSearches)
{
    frmClientDetails *w = addClientWithMatters();
    ASSERT_NE(w, nullptr);

    // The record window moves to the system client, then back through the client list by a typed letter.
    chooseTab(w, frmClientDetails::ClientTab);
    w->txtCliRef->setText(QStringLiteral("ZZZ999"));
    ASSERT_EQ(w->txtLastName->text(), QStringLiteral("**** System Accounts ****"));
    ASSERT_TRUE(testsupport::focusTo(w->txtCliRef));
    click(w->cmdClientList);
    auto *clientList = Forms::find<clients::frmClientList>();
    ASSERT_NE(clientList, nullptr) << "the list button opens the client list";
    ASSERT_TRUE(QTest::qWaitForWindowActive(clientList));
    EXPECT_EQ(gridCell(clientList->DataGrid1, clientList->DataGrid1->currentIndex().row(), 0),
              QStringLiteral("ZZZ999"))
        << "the list opens at the box's client";
    testsupport::typeText(clientList->DataGrid1, QStringLiteral("o"));
    EXPECT_EQ(gridCell(clientList->DataGrid1, clientList->DataGrid1->currentIndex().row(), 0), kClient);
    pressKey(clientList->DataGrid1, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([] { return !Forms::isLoaded<clients::frmClientList>(); }, 2000));
    EXPECT_EQ(w->txtCliRef->text(), kClient);
    EXPECT_EQ(w->txtLastName->text(), QStringLiteral("O'Brien-Kelly"));
    EXPECT_EQ(w->txtMatterRef->text(), QStringLiteral("001")) << "the client opens on its first matter";

    // The second matter through the client's matter list.
    chooseTab(w, frmClientDetails::MattersTab);
    ASSERT_TRUE(testsupport::focusTo(w->txtMatterRef));
    click(w->cmdMatterList);
    auto *matterList = Forms::find<clients::frmMatterList1>();
    ASSERT_NE(matterList, nullptr) << "the list button opens the matter list";
    ASSERT_TRUE(QTest::qWaitForWindowActive(matterList));
    ASSERT_EQ(matterList->DataGrid1->model()->rowCount(), 2);
    pressKey(matterList->DataGrid1, Qt::Key_Down);
    pressKey(matterList->DataGrid1, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([] { return !Forms::isLoaded<clients::frmMatterList1>(); }, 2000));
    EXPECT_EQ(w->txtMatterRef->text(), QStringLiteral("002"));
    EXPECT_EQ(w->txtMatterDes->text(), QStringLiteral("Will and estate"));
    closeRecord(w);

    // The client search, from the Tools menu: a part of the last name finds the client.
    main->openTopMenu(QStringLiteral("mnuTools"));
    QAction *clientSearchEntry = main->menuEntry(QStringLiteral("mnuClientSearch"));
    ASSERT_TRUE(clientSearchEntry && clientSearchEntry->isEnabled());
    clientSearchEntry->trigger();
    auto *clientSearch = Forms::find<clients::frmClientSearch>();
    ASSERT_TRUE(clientSearch && clientSearch->isVisible());
    clientSearch->txtLastName->setText(QStringLiteral("brien"));
    click(clientSearch->cmdSearch);
    QTableView *found = clientSearch->DataGrid1;
    ASSERT_NE(found->model(), nullptr);
    ASSERT_EQ(found->model()->rowCount(), 1);
    EXPECT_EQ(gridCell(found, 0, 0), kClient);
    const QPoint clientRow = found->visualRect(found->model()->index(0, 0)).center();
    QTest::mouseClick(found->viewport(), Qt::LeftButton, Qt::NoModifier, clientRow);
    QTest::mouseDClick(found->viewport(), Qt::LeftButton, Qt::NoModifier, clientRow);
    w = Forms::find<frmClientDetails>();
    ASSERT_TRUE(w && w->isVisible()) << "a found client opens the record window";
    EXPECT_EQ(w->txtCliRef->text(), kClient);
    EXPECT_EQ(w->shownMatter(), kFirstMatter);
    closeRecord(w);
    clientSearch->unload();
    settle();

    // The matter search: a word of the description finds the second matter, which opens in its client.
    main->openTopMenu(QStringLiteral("mnuTools"));
    QAction *matterSearchEntry = main->menuEntry(QStringLiteral("mnuMatterSearch"));
    ASSERT_TRUE(matterSearchEntry && matterSearchEntry->isEnabled());
    matterSearchEntry->trigger();
    auto *matterSearch = Forms::find<clients::frmMatterSearch>();
    ASSERT_TRUE(matterSearch && matterSearch->isVisible());
    matterSearch->txtMatterDetails->setText(QStringLiteral("estate"));
    click(matterSearch->cmdSearch);
    found = matterSearch->DataGrid1;
    ASSERT_NE(found->model(), nullptr);
    ASSERT_EQ(found->model()->rowCount(), 1);
    EXPECT_EQ(gridCell(found, 0, 0), kSecondMatter);
    const QPoint matterRow = found->visualRect(found->model()->index(0, 0)).center();
    QTest::mouseClick(found->viewport(), Qt::LeftButton, Qt::NoModifier, matterRow);
    QTest::mouseDClick(found->viewport(), Qt::LeftButton, Qt::NoModifier, matterRow);
    w = Forms::find<frmClientDetails>();
    ASSERT_TRUE(w && w->isVisible()) << "a found matter opens the record window";
    EXPECT_EQ(w->txtCliRef->text(), kClient);
    EXPECT_EQ(w->shownMatter(), kSecondMatter);
    EXPECT_EQ(w->txtMatterDes->text(), QStringLiteral("Will and estate"));
    closeRecord(w);
    matterSearch->unload();
}

// ---- the ledger ----

TEST_F(ClientsJourneyTest, APostedReceiptShowsInTheLedgerTheDrillDownAndTheMatterList)
{
    frmClientDetails *w = addClientWithMatters();
    ASSERT_NE(w, nullptr);
    closeRecord(w);
    postReceipts({{kFirstMatter, 500}, {kFirstMatter, 250}});

    // Back in the module window the new client is the current one, and Record opens it.
    auto *module = Forms::find<frmClients>();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(common::CurrentClientRef, kClient);
    EXPECT_EQ(gridCell(module->DataGrid1, module->DataGrid1->currentIndex().row(), 0), kClient);
    w = pressRecord(module);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->shownMatter(), kFirstMatter);

    // The ledger: two client credits, the running balances hidden until asked for.
    chooseTab(w, frmClientDetails::TransactionsTab);
    clients::MatterViews *views = w->matterViews;
    QTreeView *ledger = views->lsvTransList;
    EXPECT_EQ(views->labTransMatRef_0->text(), kFirstMatter);
    EXPECT_EQ(views->labTransMatDes_0->text(), QStringLiteral("Purchase of 4 Elm Road"));
    ASSERT_EQ(ledger->model()->rowCount(), 2);
    EXPECT_EQ(row(ledger, 0), (QStringList{"01/06/2026", "1", "REF1", "Details 1", "BR", " ", " ", "0.00",
                                           " ", "500.00", "500.00"}));
    EXPECT_EQ(row(ledger, 1), (QStringList{"02/06/2026", "2", "REF2", "Details 2", "BR", " ", " ", "0.00",
                                           " ", "250.00", "750.00"}));
    EXPECT_EQ(views->labClientBal_0->text(), QStringLiteral("750.00 Cr"));
    EXPECT_EQ(views->labOfficeBal_0->text(), QStringLiteral("0.00     "));
    EXPECT_EQ(ledger->header()->sectionSize(7), 0);
    EXPECT_EQ(ledger->header()->sectionSize(10), 0);

    click(views->cmdShowRunning);
    EXPECT_EQ(views->cmdShowRunning->text(), QStringLiteral("Hide &Running Bal."));
    // In the type a new user's settings choose, the dates and amounts fit their columns, the running
    // balances and their headings too.
    ASSERT_GT(common::FontSize, 8);
    for (int column : {0, 1, 7, 9, 10})
        EXPECT_GE(ledger->columnWidth(column),
                  static_cast<QAbstractItemView *>(ledger)->sizeHintForColumn(column))
            << column;
    for (int column : {7, 10})
        EXPECT_GE(ledger->columnWidth(column), ledger->header()->sectionSizeHint(column)) << column;
    saveShot(w, QStringLiteral("record-ledger.png"));
    saveShot(main, QStringLiteral("main-with-record.png"));

    // A click on the second line shows where that receipt went.
    const QRect line = ledger->visualRect(ledger->model()->index(1, 0));
    const QPoint mouse(line.left() + 20, line.center().y());
    QTest::mouseMove(ledger->viewport(), mouse);
    QTest::mouseClick(ledger->viewport(), Qt::LeftButton, Qt::NoModifier, mouse);
    auto *drill = Forms::find<posting::frmDrillDown>();
    ASSERT_TRUE(drill && drill->isVisible()) << "a ledger line opens its drill-down";
    EXPECT_EQ(drill->labTransNumber->text(), QStringLiteral("2"));
    EXPECT_EQ(drill->labDate->text(), QStringLiteral("02/06/2026"));
    EXPECT_EQ(drill->labReference->text(), QStringLiteral("REF2"));
    EXPECT_EQ(drill->labType->text(), QStringLiteral("BR"));
    EXPECT_EQ(drill->labMatters->text().trimmed(), QStringLiteral("OBA001001 Ccr"));
    EXPECT_EQ(drill->labSupplier->text(), QStringLiteral("N/A"));
    EXPECT_EQ(drill->labNominal->text().simplified(), QStringLiteral("7700 Dr 8000 Cr"));
    saveShot(drill, QStringLiteral("drilldown.png"));
    drill->unload();

    // The matter list: the first matter's client balance, the second's none, and their totals.
    chooseTab(w, frmClientDetails::MattersTab);
    QTreeWidget *matters = w->lsvMatterList;
    ASSERT_EQ(matters->topLevelItemCount(), 2);
    EXPECT_EQ(matters->topLevelItem(0)->text(0), kFirstMatter);
    EXPECT_EQ(matters->topLevelItem(0)->text(4), QStringLiteral("0.00     "));
    EXPECT_EQ(matters->topLevelItem(0)->text(5), QStringLiteral("750.00 Cr"));
    EXPECT_EQ(matters->topLevelItem(1)->text(5), QStringLiteral("0.00     "));
    EXPECT_EQ(w->labTotClient->text(), QStringLiteral("750.00 Cr"));
    EXPECT_EQ(w->labTotOffice->text(), QStringLiteral("0.00     "));
    saveShot(w, QStringLiteral("record-matters.png"));
    closeRecord(w);
}

// Calc. Interest works out what the matter's client money has earned to today, by the practice's bands.
TEST_F(ClientsJourneyTest, CalcInterestShowsWhatTheClientMoneyHasEarned)
{
    frmClientDetails *w = addClientWithMatters();
    ASSERT_NE(w, nullptr);
    closeRecord(w);
    postReceipts({{kFirstMatter, 500}, {kFirstMatter, 250}});
    // A new practice's first band holds every balance above nothing; it earns 5% from New Year.
    common::DataConnection.execute(
        QStringLiteral("INSERT INTO InterestRates (Band, RateDate, Rate) VALUES ('01', ?, ?)"),
        {QDate(2026, 1, 1), 0.05f});

    w = pressRecord(Forms::find<frmClients>());
    ASSERT_NE(w, nullptr);
    chooseTab(w, frmClientDetails::TransactionsTab);
    clients::MatterViews *views = w->matterViews;
    EXPECT_EQ(views->labInterest->text(), QString());
    click(views->cmdCalcInterest);
    // 500.00 for a day and 750.00 for the thirteen days to 15/06/2026, at 5%.
    const platform::runtime::Currency earned =
        periodend::Calc_Matter_Interest(common::DataConnection, kFirstMatter);
    EXPECT_GT(earned, platform::runtime::Currency::fromUnits(1));
    EXPECT_LT(earned, platform::runtime::Currency::fromUnits(2));
    EXPECT_EQ(views->labInterest->text(), platform::runtime::Format(earned, QStringLiteral("#,##0.00")));
    closeRecord(w);
}

} // namespace
