// Every list window of the clients, settings and picker folders shows its headings and its widest values
// whole at either of the user's font sizes, with its money at the right of its columns.
#include "clients/windows/frmBillList.h"
#include "clients/windows/frmBillList1.h"
#include "clients/windows/frmClientDetails.h"
#include "clients/windows/frmClientList.h"
#include "clients/windows/frmClientSearch.h"
#include "clients/windows/frmClients.h"
#include "clients/windows/frmMatterList.h"
#include "clients/windows/frmMatterList1.h"
#include "clients/windows/frmMatterListOld.h"
#include "clients/windows/frmMatterSearch.h"
#include "settings/windows/frmIntBandList.h"
#include "settings/windows/frmIntBands.h"
#include "settings/windows/frmPayeeList.h"
#include "settings/windows/frmPayeeNames.h"
#include "settings/windows/frmUserList.h"
#include "settings/windows/frmUsers.h"
#include "widgets/frmCodeList.h"
#include "widgets/frmVatList.h"

#include "ClientsWindowFixture.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/runtime/Currency.h"
#include "support/WidgetDriver.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;
using clientstest::ClientsWindowFixture;

namespace listcolumnstest {

// A child window with the boxes the pickers open under and write into.
class frmListCaller : public Form
{
    Q_OBJECT
public:
    // The boxes are made by their initialisers below before this body runs, so the list here holds
    // real widgets.
    frmListCaller()
    {
        auto *layout = new QVBoxLayout(this);
        for (QLineEdit *box : {txtBox, txtRef, txtCounter})
            layout->addWidget(box);
    }
    QLineEdit *txtBox = new QLineEdit(this);
    QLineEdit *txtRef = new QLineEdit(this);
    QLineEdit *txtCounter = new QLineEdit(this);
};

} // namespace listcolumnstest

namespace {
using namespace listcolumnstest;

// W is among the widest letters of a proportional font, so these codes ask for more room than
// ordinary ones of the same length. The matter number is the client's reference with 999 added.
const QString kClient = QStringLiteral("WWW999");
const QString kMatter = QStringLiteral("WWW999999");

// Fills every list with its widest rows, then keeps one caller window open from which the pickers
// are opened. The test goes through the windows one by one and measures each list.
class ListColumnsTest : public ClientsWindowFixture
{
protected:
    void SetUp() override
    {
        ClientsWindowFixture::SetUp();
        // The windows of the lists are the client module's, the Settings and Tools menus' and MANAGER's.
        common::UserRights.ClientLedger = common::UserRights.CliUpdateRec = common::UserRights.CliViewRec =
            true;
        common::UserRights.SettingsMenu = common::UserRights.ToolsMenu = true;
        common::CurrentUser = common::kManagerUser;
        common::LoginOk = true;
        // The rows go in before a window is shown, so that each list finds them when it first
        // reads.
        widestRows();
        ASSERT_TRUE(showMain(1400, 900));
        // The pickers are opened from this window's boxes, so it must be on view before the first
        // of them.
        caller = Forms::instance<frmListCaller>();
        ASSERT_TRUE(main->showChild(caller));
    }

    // Rows as wide as each list will ever hold: the longest codes, large and negative amounts, long names.
    void widestRows()
    {
        // Runs one statement, with no bound values unless some are given.
        const auto run = [this](const char *sql, const platform::db::Params &values = {}) {
            db().execute(QString::fromLatin1(sql), values);
        };
        const QString longText =
            QStringLiteral("Purchase of the freehold of Wymondham Mill, with its garden");
        // Both code tables have the same columns. A table name cannot be a bound value, so it is
        // put into the text of the statement.
        for (const char *table : {"MatterTypes", "DeptCodes"}) {
            db().execute(QStringLiteral("INSERT INTO %1 (Code, Description) VALUES ('CONVEY', "
                                        "'Conveyancing: residential sale, purchase'), ('WWWWWW', 'Wills')")
                             .arg(QLatin1String(table)));
        }
        run("INSERT INTO Vat_Rates (Code, Details, Rate) VALUES (8, 'Standard rated supplies (UK)', 0.175)");
        run("INSERT INTO Users (UserName, FullName, Active) VALUES ('WWWWWWWWWW', "
            "'Wilhelmina Montgomery-Worthington', 1)");
        run("INSERT INTO Payees (Name) VALUES ('HM Revenue and Customs Stamp Duty Land Tax Office, "
            "Wimbledon')");
        // Band 10 gets the large amount and, in the next statement, a rate; band 01 has no rates
        // at all.
        run("INSERT INTO InterestBands (BandNumber, Amount) VALUES ('01', 0), ('10', ?)",
            {Currency::fromRaw(99999999990000)});
        run("INSERT INTO InterestRates (Band, RateDate, Rate) VALUES ('10', '2026-12-28', 12.875)");
        run("INSERT INTO Client_Details (Reference, OldRef, First_Name, Last_Name, Address1, Home_Phone) "
            "VALUES (?, 'OLD-WWWW-99', 'Wilhelmina', 'Montgomery-Worthington', "
            "'The Old Rectory, 128 Wymondham Road', '01234 567890 ext 999')",
            {kClient});
        // The office balance is negative and the client balance positive, so the money columns are
        // measured with both signs.
        run("INSERT INTO Matter_Details (Number, Reference, OldRef, Description, Description_Code, "
            "Fee_Earner, "
            "Status, Office_Bal, Client_Bal, Time_Bal) VALUES (?, ?, 'OLD-WWWW-99', ?, 'WWWWWW', 'WWW', 'O', "
            "?, ?, 0)",
            {kMatter, kClient, longText, Currency::fromRaw(-98765432100000),
             Currency::fromRaw(12345678900000)});
        // The bill below points at this entry: its TransLink and SubLink, 888888 and 0, are the
        // Number and SubNumber here. The two have to be changed together.
        run("INSERT INTO Transactions (Date, Details, Type, Number, SubNumber) VALUES "
            "('2026-12-28', ?, 'BL', 888888, 0)",
            {longText});
        run("INSERT INTO Bills (MatterRef, BillNumber, Outstanding, TransLink, SubLink) VALUES (?, 32000, ?, "
            "888888, 0)",
            {kMatter, Currency::fromRaw(-98765432100000)});
    }

    // The picker opened as its button opens it, from the caller's boxes.
    template <class T> T *picked(const std::function<void()> &open)
    {
        // Wipes what an earlier picker wrote into the boxes and puts the client's reference back.
        // A picker that goes by matter replaces it inside its own open, which runs after this.
        caller->txtBox->clear();
        caller->txtRef->setText(kClient);
        caller->txtCounter->clear();
        focusTo(caller->txtBox);
        open();
        T *list = Forms::find<T>();
        // Records the failure and hands back null; pickerCheck then stops at its own null test.
        if (!list)
            ADD_FAILURE() << "the picker did not open";
        return list;
    }

    frmListCaller *caller = nullptr;
};

// Each list's columns fit its headings and values; the columns named hold money and stand at the right.
void expectFitted(const QAbstractItemView *list, std::initializer_list<int> amounts)
{
    // A failed ASSERT leaves this function only, so the calling check goes on and still closes its
    // window.
    ASSERT_TRUE(list && list->model());
    // An empty list would fit any width and prove nothing.
    ASSERT_GT(list->model()->rowCount(), 0) << qPrintable(list->objectName()) << " is empty";
    expectColumnsFitTheirTexts(list);
    // With no columns named, only the widths are checked.
    for (const int column : amounts)
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            // An empty cell has no amount to align, so it is passed over.
            const QModelIndex index = list->model()->index(row, column);
            if (index.data().toString().trimmed().isEmpty())
                continue;
            // Lists keep it as flags or as their number.
            const QVariant alignment = index.data(Qt::TextAlignmentRole);
            // The flags are tested as bits: right and vertically centred is 2 + 128 = 130, and 130
            // & 2 is not zero. A cell that gives no alignment comes out as 0 and fails.
            const int flags = alignment.metaType() == QMetaType::fromType<Qt::Alignment>()
                                  ? int(alignment.value<Qt::Alignment>())
                                  : alignment.toInt();
            EXPECT_TRUE(flags & Qt::AlignRight) << qPrintable(list->objectName()) << " column " << column
                                                << " row " << row << " is not right-aligned";
        }
}

// Shows a window, checks its list and closes it; a window that is modal checks from inside.
struct ListWindow
{
    // Names the window in the failure messages.
    const char *name;
    // Opens, measures and closes its window by itself. It runs once for each font size, so it must
    // leave the data and the windows as it found them.
    std::function<void()> check;
};

// Takes null, so it can follow a window that failed to open. Deletions put off with deleteLater
// are carried out at once, as processEvents may leave them waiting; the next check then does not
// meet remains of this window.
template <class T> void closeChild(T *w)
{
    if (w)
        w->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ListColumnsTest, EveryListFitsItsHeadingsAndWidestValuesAtBothFontSizes)
{
    // A picker opened modeless from a child window: its grid, then closed.
    const auto pickerCheck = [](auto *list, std::initializer_list<int> amounts = {}) {
        ASSERT_NE(list, nullptr);
        // Lets the waiting show and layout events run, so that the columns are measured at their
        // settled widths.
        QCoreApplication::processEvents();
        // The grid has a different name in the clients' pickers. The choice is made at compile
        // time because the branch not taken would not compile for a class without that member.
        if constexpr (std::is_base_of_v<clients::ClientsPickList, std::remove_pointer_t<decltype(list)>>)
            expectFitted(list->DataGrid1, amounts);
        else
            expectFitted(list->dgdGridList, amounts);
        closeChild(list);
    };
    // The checks hold the caller and pickerCheck by reference, so they can be run only within this
    // test.
    const ListWindow windows[] = {
        {"type picker",
         [&] {
             pickerCheck(picked<widgets::frmCodeList>(
                 [&] { widgets::frmCodeList::open(caller->txtBox, QStringLiteral("MatterTypes")); }));
         }},
        {"code picker",
         [&] {
             pickerCheck(picked<widgets::frmCodeList>(
                 [&] { widgets::frmCodeList::open(caller->txtBox, QStringLiteral("DeptCodes")); }));
         }},
        {"VAT picker",
         [&] {
             pickerCheck(picked<widgets::frmVatList>([&] { widgets::frmVatList::open(caller->txtBox); }));
         }},
        {"user picker",
         [&] {
             // Modal from any opener: checked while it waits for a choice.
             QTimer::singleShot(0, [&] {
                 // Looked up here and not through picked, which would search only after open had
                 // returned, when the list is already closed.
                 auto *list = Forms::find<settings::frmUserList>();
                 ASSERT_NE(list, nullptr);
                 QCoreApplication::processEvents();
                 expectFitted(list->dgdGridList, {});
                 list->unload();
             });
             // Waits until the list closes, so the timer has to be set before this call; the
             // unload inside it is what lets the test go on.
             settings::frmUserList::open(caller->txtBox);
         }},
        {"payee picker",
         [&] {
             pickerCheck(
                 picked<settings::frmPayeeList>([&] { settings::frmPayeeList::open(caller->txtBox); }));
         }},
        {"interest band picker",
         [&] {
             // The 1 names the band's amount column as money.
             pickerCheck(
                 picked<settings::frmIntBandList>([&] { settings::frmIntBandList::open(caller->txtBox); }),
                 {1});
         }},
        {"client picker",
         [&] {
             // Each order is opened as a picker of its own, since the order is fixed by the call
             // that opens it.
             for (const int order : {1, 2, 3})
                 pickerCheck(picked<clients::frmClientList>(
                     [&] { clients::frmClientList::open(caller->txtBox, caller->txtRef, order); }));
         }},
        {"matter picker",
         [&] {
             pickerCheck(
                 picked<clients::frmMatterList>([&] { clients::frmMatterList::open(caller->txtBox); }));
         }},
        {"client's matter picker",
         [&] {
             // The box still holds the client's reference that picked put there, which limits the
             // list to that client's matters.
             pickerCheck(picked<clients::frmMatterList1>(
                 [&] { clients::frmMatterList1::open(caller->txtBox, caller->txtRef); }));
         }},
        {"old reference matter picker",
         [&] {
             pickerCheck(picked<clients::frmMatterListOld>([&] {
                 clients::frmMatterListOld::open(caller->txtBox, caller->txtRef, caller->txtCounter);
             }));
         }},
        {"outstanding bill picker",
         [&] {
             pickerCheck(picked<clients::frmBillList>([&] {
                             // Replaces the client's reference with the matter number, as the
                             // bills are stored by matter. It has to come before open.
                             caller->txtRef->setText(kMatter);
                             clients::frmBillList::open(caller->txtBox, caller->txtRef);
                         }),
                         {3});
         }},
        {"bill picker",
         [&] {
             pickerCheck(picked<clients::frmBillList1>([&] {
                 caller->txtRef->setText(kMatter);
                 clients::frmBillList1::open(caller->txtBox, caller->txtRef);
             }));
         }},
        {"user names",
         [&] {
             auto *w = showChild<settings::frmUsers>();
             QCoreApplication::processEvents();
             expectFitted(w->dgdUsers, {});
             // Read again when it becomes active, with a user named since.
             db().execute(QStringLiteral("INSERT INTO Users (UserName, FullName) VALUES ('NEWW', "
                                         "'Maximilian Wolstenholme-Fotheringay of Wymondham Hall')"));
             // Showing the caller and then the window again makes the window lose and regain
             // activation, which is what has it read the new user.
             main->showChild(caller);
             main->showChild(w);
             QCoreApplication::processEvents();
             expectFitted(w->dgdUsers, {});
             // Takes the extra user out again, so that the round at the second font size starts
             // from the same rows and can add it anew.
             db().execute(QStringLiteral("DELETE FROM Users WHERE UserName = 'NEWW'"));
             closeChild(w);
         }},
        {"payee names",
         [&] {
             auto *w = showChild<settings::frmPayeeNames>();
             QCoreApplication::processEvents();
             expectFitted(w->dgdPayees, {});
             closeChild(w);
         }},
        {"interest rates of a band",
         [&] {
             auto *w = showChild<settings::frmIntBands>();
             QCoreApplication::processEvents();
             // Band 10 is the one with a rate; with 01 the grid would be empty and expectFitted
             // would fail.
             w->txtBandCode->setText(QStringLiteral("10"));
             QCoreApplication::processEvents();
             expectFitted(w->dgdRates, {});
             w->txtBandCode->setText(QStringLiteral("01"));
             closeChild(w);
         }},
        {"clients module",
         [&] {
             auto *w = showChild<clients::frmClients>();
             QCoreApplication::processEvents();
             expectFitted(w->DataGrid1, {});
             closeChild(w);
         }},
        {"client record's matters",
         [&] {
             // The record window takes its client from this global, so it is set before the window
             // is shown.
             common::CurrentClientRef = kClient;
             auto *w = Forms::instance<clients::frmClientDetails>();
             ASSERT_TRUE(w->showModeless());
             w->SSTab1->setCurrentIndex(1);
             QCoreApplication::processEvents();
             expectFitted(w->lsvMatterList, {4, 5});
             common::QuitRequested = true; // nothing to ask about on the way out
             w->unload();
             // The flag is shared by the whole program, so it is put back before the next window
             // is checked.
             common::QuitRequested = false;
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         }},
    };
    // The size is the outer loop, so each window is opened afresh after the font has been set, not
    // resized while open. The fixture's SetUp puts 8 back for the next test.
    for (const int size : {8, 10}) {
        common::FontSize = size;
        for (const ListWindow &w : windows) {
            SCOPED_TRACE(
                QStringLiteral("%1 at %2 points").arg(QLatin1String(w.name)).arg(size).toStdString());
            // A fatal failure inside a check ends that check only; the windows after it are still
            // tried.
            w.check();
        }
    }
}

} // namespace

#include "ListColumnsTest.moc"
