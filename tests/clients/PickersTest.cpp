// The client, matter and bill pickers: the row they open on, the type-ahead, what they write into which box,
// the client label, Escape (which never closes them) and the long lists read a page at a time.
#include "clients/windows/frmBillList.h"
#include "clients/windows/frmBillList1.h"
#include "clients/windows/frmClientList.h"
#include "clients/windows/frmMatterList.h"
#include "clients/windows/frmMatterList1.h"
#include "clients/windows/frmMatterListOld.h"

#include "ClientsWindowFixture.h"
#include "common/Globals.h"
#include "platform/runtime/Error.h"
#include "platform/ui/Change.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace testsupport;
using clientstest::ClientsWindowFixture;

namespace clientpicktest {

// A caller: the box that positions a list, the box a reference goes into and a counter box.
class frmPickCaller : public Form
{
    Q_OBJECT
public:
    // The default member initialisers below have already created the three boxes when this body
    // runs, so the loop can use them. The names are set after the change handlers are connected,
    // which works because each handler reads objectName only when a change arrives.
    frmPickCaller()
    {
        auto *layout = new QVBoxLayout(this);
        for (QLineEdit *box : {txtBox, txtRef, txtCounter}) {
            layout->addWidget(box);
            // Logs each change as "name=text" in the order it happens, so a test can tell a box
            // that was emptied and then filled from one that was written once.
            platform::ui::onChange(box, this,
                                   [this, box] { changes << box->objectName() + "=" + box->text(); });
        }
        txtBox->setObjectName(QStringLiteral("txtBox"));
        txtRef->setObjectName(QStringLiteral("txtRef"));
        txtCounter->setObjectName(QStringLiteral("txtCounter"));
    }
    QLineEdit *txtBox = new QLineEdit(this);
    QLineEdit *txtRef = new QLineEdit(this);
    QLineEdit *txtCounter = new QLineEdit(this);
    // The change log, oldest entry first. The test boxes are often filled before a picker opens,
    // so picker() clears the log just before opening one.
    QStringList changes;
};

} // namespace clientpicktest

namespace {
using namespace clientpicktest;
using clients::ClientsPickList;

class ClientPickerTest : public ClientsWindowFixture
{
protected:
    // The base set-up runs first, then the main window is shown and the caller opened as its
    // child. A failed ASSERT here makes GoogleTest skip the test body, which is why the tests use
    // caller without checking it.
    void SetUp() override
    {
        ClientsWindowFixture::SetUp();
        ASSERT_TRUE(showMain(900, 600));
        caller = Forms::instance<frmPickCaller>();
        ASSERT_TRUE(main->showChild(caller));
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }

    // A null QString is stored as a database Null, while an empty but non-null string would be
    // stored as empty text. Pass QString() to get a client without an old reference, first name or
    // address.
    void addClient(const QString &ref, const QString &oldRef, const QString &first, const QString &last,
                   const QString &address = QString())
    {
        db().execute(
            QStringLiteral("INSERT INTO Client_Details (Reference, OldRef, First_Name, Last_Name, Address1) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {ref, oldRef.isNull() ? QVariant() : QVariant(oldRef),
             first.isNull() ? QVariant() : QVariant(first), last,
             address.isNull() ? QVariant() : QVariant(address)});
    }
    // The first six characters of the number become the client reference and the rest is the
    // counter: SMI001003 belongs to client SMI001 and has counter 003. Every matter gets status O.
    void addMatter(const QString &number, const QString &oldRef, const QString &description)
    {
        db().execute(
            QStringLiteral("INSERT INTO Matter_Details (Number, Reference, OldRef, Description, Status) "
                           "VALUES (?, ?, ?, ?, 'O')"),
            {number, number.left(6), oldRef.isNull() ? QVariant() : QVariant(oldRef), description});
    }
    // Writes a pair of rows: the transaction carries the date and details, the bill carries the
    // matter and the amount, and TransLink and SubLink join them. The amount is given in pence and
    // scaled by 100 for the raw currency value, so 12050 becomes 1205000, which the picker shows
    // as 120.50.
    void addBill(const QString &matter, int bill, const QDate &date, qint64 outstandingPence,
                 const QString &details)
    {
        // Keeps the transaction number different from the bill number, so a picker that showed or
        // wrote the wrong one would be noticed. Bill 7 gets 107 and bill -2 gets 98.
        const int number = bill + 100;
        db().execute(QStringLiteral("INSERT INTO Transactions (Date, Details, Type, Number, SubNumber) "
                                    "VALUES (?, ?, 'BL', ?, 0)"),
                     {date, details, number});
        db().execute(
            QStringLiteral("INSERT INTO Bills (MatterRef, BillNumber, Outstanding, TransLink, SubLink) "
                           "VALUES (?, ?, ?, ?, 0)"),
            {matter, bill, platform::runtime::Currency::fromRaw(outstandingPence * 100), number});
    }
    // Five clients whose three orders differ. By old reference they run JON001 (none), SMI001,
    // JON002, SMI002, ABB001; by name they run ABB001, JON002, JON001, SMI002, SMI001. The
    // lower-case "jones" would sort after both Smiths if case counted, and the two Smiths are told
    // apart by first name.
    void someClients()
    {
        addClient(QStringLiteral("ABB001"), QStringLiteral("Z9"), QStringLiteral("Anne"),
                  QStringLiteral("Abbot"));
        addClient(QStringLiteral("JON001"), QString(), QStringLiteral("Tom"), QStringLiteral("jones"));
        addClient(QStringLiteral("JON002"), QStringLiteral("B2"), QStringLiteral("Ann"),
                  QStringLiteral("Jones"));
        addClient(QStringLiteral("SMI001"), QStringLiteral("A1"), QStringLiteral("Bob"),
                  QStringLiteral("Smith"));
        addClient(QStringLiteral("SMI002"), QStringLiteral("C3"), QStringLiteral("Al"),
                  QStringLiteral("Smith"));
    }

    // The picker as the user opens it: the caller's box holding `text`, the focus in it.
    template <class T> T *picker(const QString &text, const std::function<void()> &open)
    {
        // Filling the box is itself a change, so the log is cleared after it and before the picker
        // opens; from then on the log holds only what happens once the picker is being opened. The
        // focus is placed first because a test checks that it comes back to this box.
        caller->txtBox->setText(text);
        caller->changes.clear();
        focusTo(caller->txtBox);
        open();
        // A missing picker is reported with ADD_FAILURE because the ASSERT macros cannot be used
        // in a function that returns a value. The caller gets null and has to check for it before
        // going on.
        T *list = Forms::find<T>();
        if (!list)
            ADD_FAILURE() << "The picker did not open";
        else
            EXPECT_TRUE(QTest::qWaitForWindowActive(list));
        return list;
    }
    // Gives the text of one column in the current row, or an empty string when there is no current
    // row. An empty result can therefore mean an empty list as well as a Null in the cell.
    static QString cell(ClientsPickList *list, int column = 0)
    {
        const int row = list->currentRow();
        return row < 0 ? QString() : list->DataGrid1->model()->index(row, column).data().toString();
    }
    // Sends the key to the grid of the open picker and waits up to two seconds for the form to be
    // unloaded. The picker must be open, since the result of find is used unchecked, and anything
    // needed from the list should be read before this call.
    template <class T> void closeWith(Qt::Key key)
    {
        pressKey(Forms::find<T>()->DataGrid1, key);
        EXPECT_TRUE(QTest::qWaitFor([] { return !Forms::isLoaded<T>(); }, 2000));
    }

    frmPickCaller *caller = nullptr;
};

TEST_F(ClientPickerTest, ClientPickerOpensOnTheFirstClientAtOrAfterTheTextInEachOrder)
{
    someClients();
    const struct
    {
        // 1 sorts by reference, 2 by old reference and 3 by last name, then first name. For
        // example, "K" in order 3 matches no name, so the list opens on the next one, Smith, and
        // of the two Smiths Al comes first: SMI002.
        int order;
        const char *text;
        const char *reference; // of the row it opens on
        const char *firstCaption;
    } cases[] = {
        {1, "JON002", "JON002", "Reference"},
        {1, "jon", "JON001", "Reference"},
        {1, "", "ABB001", "Reference"},
        {1, "ZZZ", "ABB001", "Reference"},  // after the last: the first row, not the last
        {1, "SMI'", "SMI001", "Reference"}, // an apostrophe reads as a blank
        {2, "B", "JON002", "Old Ref."},     // a client without an old reference never matches
        {2, "", "JON001", "Old Ref."},      // ... but the list opens at its top
        {3, "smi", "SMI002", "Reference"},  // by name: Al Smith before Bob Smith
        {3, "Jones", "JON002", "Reference"},
        {3, "K", "SMI002", "Reference"},
        {3, "", "ABB001", "Reference"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("order %1, '%2'").arg(c.order).arg(QLatin1String(c.text)).toStdString());
        auto *list = picker<clients::frmClientList>(QString::fromLatin1(c.text), [&] {
            clients::frmClientList::open(caller->txtBox, caller->txtRef, c.order);
        });
        ASSERT_NE(list, nullptr);
        const int row = list->currentRow();
        // Checked before the cells are read, because cell() would turn a missing row into an empty
        // string, which is also what a client without an old reference shows.
        ASSERT_GE(row, 0);
        EXPECT_EQ(list->DataGrid1->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QLatin1String(c.firstCaption));
        // The reference is in the first column unless the list shows old references.
        const QString shown = cell(list, 0);
        // In this order the first column holds the old reference, so the expected text is looked
        // up from the client's reference: JON002 must show B2, and JON001, which has none, must
        // show an empty cell.
        if (c.order == 2)
            EXPECT_EQ(shown,
                      db().scalar(QStringLiteral("SELECT OldRef FROM Client_Details WHERE Reference = ?"),
                                  {QString::fromLatin1(c.reference)})
                          .toString());
        else
            EXPECT_EQ(shown, QLatin1String(c.reference));
        closeWith<clients::frmClientList>(Qt::Key_Return);
        // Whatever the first column shows, the box receives the client reference, so the
        // old-reference order must still write JON002 and not B2.
        EXPECT_EQ(caller->txtRef->text(), QLatin1String(c.reference));
    }
    // Only 1 to 3 are valid orders; the next number up must raise an error instead of falling back
    // to one of them.
    EXPECT_THROW(clients::frmClientList::sortFieldOf(4), platform::runtime::InvalidProcedureCall);
}

TEST_F(ClientPickerTest, ClientChoiceEmptiesTheReferenceBoxFirstAndGivesTheFocusBack)
{
    someClients();
    // The box already holds the reference about to be chosen. A QLineEdit set to the text it
    // already has emits no textChanged, so the choice can be seen as a change only because the box
    // is emptied first.
    caller->txtRef->setText(QStringLiteral("SMI001"));
    auto *list = picker<clients::frmClientList>(
        QStringLiteral("SMI001"), [&] { clients::frmClientList::open(caller->txtBox, caller->txtRef, 1); });
    ASSERT_NE(list, nullptr);
    // Enter on the keypad has to choose just as Return does in the other tests.
    closeWith<clients::frmClientList>(Qt::Key_Enter);
    EXPECT_EQ(caller->changes, (QStringList{QStringLiteral("txtRef="), QStringLiteral("txtRef=SMI001")}));
    EXPECT_EQ(caller->txtBox->text(), QStringLiteral("SMI001")) << "the positioning box is not written";
    // The focus may come back only after the picker has gone, so the check waits up to a second
    // for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return focused() == caller->txtBox; }, 1000));
}

TEST_F(ClientPickerTest, TypeAheadJumpsOnEachKeyAndEscapeOnlyBeeps)
{
    someClients();
    auto *list = picker<clients::frmClientList>(
        QString(), [&] { clients::frmClientList::open(caller->txtBox, caller->txtRef, 3); });
    ASSERT_NE(list, nullptr);
    // The steps run on one open list, so each starts from the row the previous one left, and beeps
    // is a running total rather than a count for the step. Backspace goes back to the first row
    // without a beep, which is why the total stays at 1 there.
    const struct
    {
        Qt::Key key;
        const char *expected; // last name of the current row
        int beeps;
    } steps[] = {
        {Qt::Key_S, "Smith", 0},         {Qt::Key_J, "Jones", 0},     // a fresh jump each key, not "SJ"
        {Qt::Key_Z, "Abbot", 0},                                      // none at or after Z: the first row
        {Qt::Key_K, "Smith", 0},         {Qt::Key_Minus, "Smith", 1}, // refused with a beep, the row stays
        {Qt::Key_Backspace, "Abbot", 1}, {Qt::Key_Escape, "Abbot", 2},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.expected);
        QTest::keyClick(list->DataGrid1, s.key);
        EXPECT_EQ(cell(list, 1), QLatin1String(s.expected));
        EXPECT_EQ(messages().beeps(), s.beeps);
    }
    EXPECT_TRUE(Forms::isLoaded<clients::frmClientList>()) << "Escape leaves the picker open";
    // Moving the highlight must leave the caller's boxes alone; they are written only when a row
    // is chosen.
    EXPECT_TRUE(caller->changes.isEmpty());
    closeWith<clients::frmClientList>(Qt::Key_Return);
    EXPECT_EQ(caller->txtRef->text(), QStringLiteral("ABB001"));
}

// A list of several pages opens on the right row however far down it is, and moves by keys across pages.
TEST_F(ClientPickerTest, LongListsOpenAtTheRightRowAcrossPages)
{
    // Three full pages and a short last one. The fixed row numbers below suit a page size of 200,
    // which gives 617 clients in rows 0 to 616, with a page edge between rows 199 and 200.
    const int count = clients::PagedRows::PageSize * 3 + 17;
    // References rise while last names fall: C00000 is named N00617 and C00616 is named N00001.
    // Sorting by name thus has to reverse the whole list, not just keep the order of insertion.
    for (int i = 0; i < count; ++i)
        addClient(QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')), QString(), QStringLiteral("F"),
                  QStringLiteral("N%1").arg(count - i, 5, 10, QLatin1Char('0')));
    // "C006155" lies between C00615 and C00616, so it opens on row 616, the last one. "D" comes
    // after every reference and so falls back to row 0.
    const struct
    {
        const char *text;
        int row;
    } cases[] = {{"C00000", 0},   {"C00199", 199},  {"C00200", 200},
                 {"C00616", 616}, {"C006155", 616}, {"D", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        auto *list = picker<clients::frmClientList>(QString::fromLatin1(c.text), [&] {
            clients::frmClientList::open(caller->txtBox, caller->txtRef, 1);
        });
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->DataGrid1->model()->rowCount(), count);
        EXPECT_EQ(list->currentRow(), c.row);
        EXPECT_EQ(cell(list, 0), QStringLiteral("C%1").arg(c.row, 5, 10, QLatin1Char('0')));
        // Only this case moves on after opening: Down crosses the page edge, then Ctrl+End jumps
        // to the last row past pages that have not been walked through. The reference chosen
        // afterwards is therefore the last client's and not the one in row 199.
        if (c.row == 199) {
            QTest::keyClick(list->DataGrid1, Qt::Key_Down);
            EXPECT_EQ(cell(list, 0), QStringLiteral("C00200"))
                << "the next page is read as it comes into view";
            QTest::keyClick(list->DataGrid1, Qt::Key_End, Qt::ControlModifier);
            EXPECT_EQ(cell(list, 2), QStringLiteral("F"));
            EXPECT_EQ(cell(list, 0), QStringLiteral("C%1").arg(count - 1, 5, 10, QLatin1Char('0')));
        }
        closeWith<clients::frmClientList>(Qt::Key_Return);
        EXPECT_EQ(caller->txtRef->text(),
                  QStringLiteral("C%1").arg(c.row == 199 ? count - 1 : c.row, 5, 10, QLatin1Char('0')));
    }
    // By name the order is the reverse of the references.
    auto *list = picker<clients::frmClientList>(
        QStringLiteral("n00300"), [&] { clients::frmClientList::open(caller->txtBox, caller->txtRef, 3); });
    ASSERT_NE(list, nullptr);
    // The names start at N00001 in row 0, so N00300 stands in row 299. The text is typed with a
    // small n to show that case is ignored in the search.
    EXPECT_EQ(list->currentRow(), 299);
    EXPECT_EQ(cell(list, 1), QStringLiteral("N00300"));
    closeWith<clients::frmClientList>(Qt::Key_Return);
}

// Pages are read from their neighbours' keys or the typed text: in every order, however the list is walked,
// it holds each client once in the order of its keys, Nulls first, names compared without regard to case.
TEST_F(ClientPickerTest, PagedListsHoldEveryRowInOrderHoweverTheyAreWalked)
{
    // With a page size of 200 this makes 641 clients: three full pages and a part of a fourth.
    const int count = clients::PagedRows::PageSize * 3 + 41;
    struct Client
    {
        QString ref;
        QVariant oldRef, first, last;
    };
    // A copy in memory of what goes into the table. The expected order is worked out from it
    // independently of the database's own sorting.
    QVector<Client> all;
    const QStringList names{QStringLiteral("Adams"), QStringLiteral("adams"), QStringLiteral("BROWN"),
                            QStringLiteral("Brown"), QStringLiteral("Carr")};
    for (int i = 0; i < count; ++i) {
        Client c;
        // 7919 is prime, so unless count is a multiple of it the products modulo count hit every
        // number from 0 to count - 1 once. References are thus unique but inserted out of order:
        // with 641 clients, i = 1 gives R00227.
        c.ref = QStringLiteral("R%1").arg((i * 7919) % count, 5, 10, QLatin1Char('0'));
        // Runs of Nulls among the first keys and the second: more than a page of them.
        c.oldRef =
            i % 3 == 0 ? QVariant() : QVariant(QStringLiteral("O%1").arg(i % 50, 2, 10, QLatin1Char('0')));
        c.first = i % 3 != 1 ? QVariant() : QVariant(QStringLiteral("F%1").arg(i % 9));
        // Half of the last names are Null and the others repeat every 40 clients, so the first
        // name and the reference have to settle many ties. Case matters too: "Adams15" belongs
        // between "adams11" and "adams21", which a case-sensitive sort would get wrong.
        c.last = i % 2 == 0 ? QVariant() : QVariant(names.at(i % names.size()) + QString::number(i % 40));
        all << c;
        db().execute(QStringLiteral("INSERT INTO Client_Details (Reference, OldRef, First_Name, Last_Name) "
                                    "VALUES (?, ?, ?, ?)"),
                     {c.ref, c.oldRef, c.first, c.last});
    }
    const auto folded = [](const QVariant &v) { return v.isNull() ? QString() : v.toString().toLower(); };
    const struct
    {
        QStringList order;
        QStringList typed; // texts the list is opened at: near its top, its middle and its end
    } orders[] = {
        {{QStringLiteral("Reference")},
         {QStringLiteral("R00010"), QStringLiteral("R00500"), QStringLiteral("R00630")}},
        {{QStringLiteral("OldRef"), QStringLiteral("Reference")},
         {QStringLiteral("O0"), QStringLiteral("O3"), QStringLiteral("O49")}},
        {{QStringLiteral("Last_Name"), QStringLiteral("First_Name"), QStringLiteral("Reference")},
         {QStringLiteral("ADAMS"), QStringLiteral("BROWN2"), QStringLiteral("CARR39")}},
    };
    for (const auto &o : orders) {
        SCOPED_TRACE(o.order.join(u',').toStdString());
        QVector<Client> sorted = all;
        // Collects a client's sort values in the order of the columns being tested, so one
        // comparison serves all three orders.
        const auto keys = [&](const Client &c) {
            QVector<QVariant> k;
            for (const QString &column : o.order)
                k << (column == QLatin1String("Reference")    ? QVariant(c.ref)
                      : column == QLatin1String("OldRef")     ? c.oldRef
                      : column == QLatin1String("First_Name") ? c.first
                                                              : c.last);
            return k;
        };
        // Compares key by key: if just one value is Null that client comes first, otherwise the
        // lower-cased texts decide. Reference ends every order and is unique, so two different
        // clients never compare equal and an unstable sort is enough.
        std::sort(sorted.begin(), sorted.end(), [&](const Client &a, const Client &b) {
            const QVector<QVariant> ka = keys(a), kb = keys(b);
            for (int i = 0; i < ka.size(); ++i) {
                if (ka.at(i).isNull() != kb.at(i).isNull())
                    return ka.at(i).isNull();
                if (folded(ka.at(i)) != folded(kb.at(i)))
                    return folded(ka.at(i)) < folded(kb.at(i));
            }
            return false;
        });
        QStringList expected;
        for (const Client &c : sorted)
            expected << c.ref;
        // Reads the rows in the sequence that the callback returns and files each reference under
        // its own row number, so every walk should give the same list. A row that is skipped stays
        // empty and fails the comparison. Each walk builds a new PagedRows, so no walk profits
        // from pages an earlier one has read.
        const auto walk = [&](const std::function<QVector<int>(clients::PagedRows &)> &rows) {
            clients::PagedRows paged(db(), QStringLiteral("Client_Details"),
                                     {QStringLiteral("Reference"), QStringLiteral("OldRef"),
                                      QStringLiteral("First_Name"), QStringLiteral("Last_Name")},
                                     o.order, {}, nullptr);
            EXPECT_EQ(paged.rowCount(), count);
            QStringList seen(count);
            for (int row : rows(paged))
                seen[row] = paged.text(row, QStringLiteral("Reference"));
            return seen;
        };
        // The end is left out in both directions, so going up from count - 1 needs -1 as its end
        // to include row 0. The step must not be 0.
        const auto range = [](int from, int to, int step) {
            QVector<int> rows;
            for (int r = from; step > 0 ? r < to : r > to; r += step)
                rows << r;
            return rows;
        };
        EXPECT_EQ(walk([&](clients::PagedRows &) { return range(0, count, 1); }), expected)
            << "down from the top";
        EXPECT_EQ(walk([&](clients::PagedRows &) { return range(count - 1, -1, -1); }), expected)
            << "up from the end";
        for (const QString &typed : o.typed) {
            // The first row at or after the text: every row before it has a Null or a lesser first key.
            const auto lesser = std::count_if(sorted.cbegin(), sorted.cend(), [&](const Client &c) {
                // As the clients are sorted, the number of them before the text is also the row
                // expected. With 641 clients, "ADAMS" comes after the 321 Null last names and
                // before "adams1", so the list must open at row 321.
                const QVariant first = keys(c).first();
                return first.isNull() || folded(first) < typed.toLower();
            });
            EXPECT_EQ(walk([&](clients::PagedRows &paged) {
                          // Called before any row is read, so the first page is fetched from the
                          // typed text. The walk then goes up to row 0 and only afterwards down to
                          // the end, joining pages on both sides of that first one.
                          const int at = paged.firstAtOrAfter(typed);
                          EXPECT_EQ(at, lesser) << typed.toStdString();
                          QVector<int> rows{at};
                          for (int r = at - 1; r >= 0; --r)
                              rows << r;
                          for (int r = at + 1; r < count; ++r)
                              rows << r;
                          return rows;
                      }),
                      expected)
                << "both ways from " << typed.toStdString();
        }
        EXPECT_EQ(walk([&](clients::PagedRows &) {
                      // A row inside the second page, row 257 if a page holds 200, asked for with
                      // nothing read before it and no text to start from. Paging then has to
                      // spread from there, first down and then up.
                      const int middle = clients::PagedRows::PageSize + 57;
                      QVector<int> rows{middle};
                      rows += range(middle + 1, count, 1);
                      rows += range(middle - 1, -1, -1);
                      return rows;
                  }),
                  expected)
            << "both ways from a row jumped to";
    }
}

TEST_F(ClientPickerTest, MatterPickerShowsTheClientOfTheHighlightedMatterAndWritesItsNumber)
{
    addClient(QStringLiteral("ABB001"), QString(), QString(), QStringLiteral("Abbot"),
              QStringLiteral("1 High St"));
    addClient(QStringLiteral("SMI001"), QString(), QStringLiteral("Bob"), QStringLiteral("Smith"), QString());
    addMatter(QStringLiteral("ABB001001"), QString(), QStringLiteral("Lease"));
    addMatter(QStringLiteral("SMI001001"), QString(), QStringLiteral("Will"));
    addMatter(QStringLiteral("SMI001002"), QString(), QStringLiteral("Sale"));
    auto *list = picker<clients::frmMatterList>(QStringLiteral("smi001002"),
                                                [&] { clients::frmMatterList::open(caller->txtBox); });
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(cell(list, 0), QStringLiteral("SMI001002"));
    // Without an address the label ends with the comma; without a first name it begins with the last.
    EXPECT_EQ(list->labClientDetails->text(), QStringLiteral("Bob Smith,"));
    // The label must follow the highlight however it moves: here by type-ahead, below by the Down
    // key.
    QTest::keyClick(list->DataGrid1, Qt::Key_A);
    EXPECT_EQ(cell(list, 0), QStringLiteral("ABB001001"));
    EXPECT_EQ(list->labClientDetails->text(), QStringLiteral("Abbot, 1 High St"));
    QTest::keyClick(list->DataGrid1, Qt::Key_Down);
    EXPECT_EQ(list->labClientDetails->text(), QStringLiteral("Bob Smith,"));
    QTest::keyClick(list->DataGrid1, Qt::Key_Escape);
    EXPECT_EQ(messages().beeps(), 1);
    closeWith<clients::frmMatterList>(Qt::Key_Return);
    EXPECT_EQ(caller->txtBox->text(), QStringLiteral("SMI001001"));
    // One entry only: the matter picker writes the number in a single change and does not empty
    // the box first, unlike the client picker.
    EXPECT_EQ(caller->changes, QStringList{QStringLiteral("txtBox=SMI001001")});
}

// Matter numbers written in either case stand in one case-blind order, and the list opens at one typed in
// another case.
TEST_F(ClientPickerTest, MatterPickerOrdersNumbersCaseBlind)
{
    addClient(QStringLiteral("ABB001"), QString(), QString(), QStringLiteral("Abbot"), QString());
    addClient(QStringLiteral("SMI001"), QString(), QStringLiteral("Bob"), QStringLiteral("Smith"), QString());
    // Inserted out of order and in mixed case. A case-sensitive sort would put both upper-case
    // numbers first; the order wanted is ABB001001, abb001002, SMI001001, smi001002, so the list
    // opens on its second row.
    for (const char *n : {"smi001002", "ABB001001", "SMI001001", "abb001002"})
        addMatter(QLatin1String(n), QString(), QStringLiteral("Work"));
    auto *list = picker<clients::frmMatterList>(QStringLiteral("ABB001002"),
                                                [&] { clients::frmMatterList::open(caller->txtBox); });
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(cell(list, 0), QStringLiteral("abb001002"));
    QStringList walked{cell(list, 0)};
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(list->DataGrid1, Qt::Key_Down);
        walked << cell(list, 0);
    }
    EXPECT_EQ(walked, (QStringList{"abb001002", "SMI001001", "smi001002"}));
    // Two Down keys have led to the fourth and last row, so three Up keys reach the first.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(list->DataGrid1, Qt::Key_Up);
    EXPECT_EQ(cell(list, 0), QStringLiteral("ABB001001"));
    closeWith<clients::frmMatterList>(Qt::Key_Return);
    EXPECT_EQ(caller->txtBox->text(), QStringLiteral("ABB001001"));
}

TEST_F(ClientPickerTest, MatterPickersOfOneClientOpenOnItsMatterAndWriteTheCounter)
{
    // The other client's matter must never appear. Its old reference OLD9 sorts after "N", so in
    // the last case by old reference it would be found if the list were not limited to SMI001.
    addMatter(QStringLiteral("ABB001001"), QStringLiteral("OLD9"), QStringLiteral("Other client"));
    addMatter(QStringLiteral("SMI001001"), QStringLiteral("M20"), QStringLiteral("Will"));
    addMatter(QStringLiteral("SMI001003"), QString(), QStringLiteral("System"));
    addMatter(QStringLiteral("SMI001004"), QStringLiteral("k10"), QStringLiteral("Sale"));
    // The client reference and the counter together give the number to open at. There is no
    // SMI001002, so counter 002 opens on SMI001003, and 999 is past the last matter and goes back
    // to the first.
    const struct
    {
        const char *client;
        const char *counter;
        const char *opensOn; // "" for an empty, disabled list
    } byNumber[] = {{"SMI001", "", "SMI001001"},
                    {"SMI001", "002", "SMI001003"},
                    {"SMI001", "004", "SMI001004"},
                    {"SMI001", "999", "SMI001001"},
                    {"", "001", ""},
                    {"XYZ001", "", ""}};
    for (const auto &c : byNumber) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2").arg(QLatin1String(c.client), QLatin1String(c.counter)).toStdString());
        caller->txtRef->setText(QLatin1String(c.client));
        auto *list = picker<clients::frmMatterList1>(
            QLatin1String(c.counter), [&] { clients::frmMatterList1::open(caller->txtBox, caller->txtRef); });
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->DataGrid1->isEnabled(), *c.opensOn != 0);
        EXPECT_EQ(cell(list, 0), QLatin1String(c.opensOn));
        // The key must be ignored altogether: the row stays, and the count of beeps after the loop
        // shows that it was not refused aloud either.
        QTest::keyClick(list->DataGrid1, Qt::Key_S);
        EXPECT_EQ(cell(list, 0), QLatin1String(c.opensOn)) << "no type-ahead here";
        // An empty list has no row to choose, so the form is unloaded directly to let the next
        // case open a new one.
        if (*c.opensOn == 0) {
            list->unload();
            continue;
        }
        closeWith<clients::frmMatterList1>(Qt::Key_Return);
        // Only the counter goes into the box, since the client reference is already in the other
        // one: SMI001003 is written as 003.
        EXPECT_EQ(caller->txtBox->text(), QString::fromLatin1(c.opensOn).mid(6));
    }
    EXPECT_EQ(messages().beeps(), 0);

    // By old reference: a matter without one never matches a text, and choosing writes both boxes.
    const struct
    {
        const char *text;
        const char *opensOn;
        const char *oldRef;
        // The list runs Null (003), k10 (004), M20 (001), without regard to case. Where the old
        // reference is empty, the counter is what proves that a row was really chosen.
        const char *counter;
    } byOld[] = {
        {"", "", "", "003"}, {"L", "M20", "M20", "001"}, {"K1", "k10", "k10", "004"}, {"N", "", "", "003"}};
    for (const auto &c : byOld) {
        SCOPED_TRACE(c.text);
        caller->txtRef->setText(QStringLiteral("SMI001"));
        // Emptied in each round so that a counter left by the round before cannot pass for one
        // written now.
        caller->txtCounter->clear();
        auto *list = picker<clients::frmMatterListOld>(QLatin1String(c.text), [&] {
            clients::frmMatterListOld::open(caller->txtBox, caller->txtRef, caller->txtCounter);
        });
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(cell(list, 0), QLatin1String(c.opensOn));
        closeWith<clients::frmMatterListOld>(Qt::Key_Return);
        EXPECT_EQ(caller->txtBox->text(), QLatin1String(c.oldRef));
        EXPECT_EQ(caller->txtCounter->text(), QLatin1String(c.counter));
    }
}

TEST_F(ClientPickerTest, BillPickersListByDateAndOpenAtTheBillNumberOrAfter)
{
    // By date the matter's bills run -2, 7, 6, 8, which is neither their numerical order nor the
    // order of insertion.
    const QString matter = QStringLiteral("SMI001001");
    addBill(matter, -2, QDate(2026, 1, 5), 0, QStringLiteral("Credit note"));
    addBill(matter, 6, QDate(2026, 3, 1), 12050, QStringLiteral("Bill six"));
    addBill(matter, 7, QDate(2026, 2, 1), 0, QStringLiteral("Bill seven, paid"));
    addBill(matter, 8, QDate(2026, 4, 1), 999, QStringLiteral("Bill eight"));
    addBill(QStringLiteral("ABB001001"), 1, QDate(2026, 1, 1), 500, QStringLiteral("Other matter"));
    caller->txtRef->setText(matter);
    // The list opens on the first row, in date order, whose bill number is at least the one in the
    // box. For "6" that is bill 7, which is met before bill 6. Among the outstanding bills only 6
    // and 8 are left, so "7" opens on 8.
    const struct
    {
        bool all;
        const char *box;
        const char *opensOn;
        int rows;
    } cases[] = {
        {true, "", "7", 4},                        // from bill 1 on: the credit note is passed
        {true, "6", "7", 4},                       // bill 7 is dated before bill 6
        {true, "8", "8", 4}, {true, "9", "-2", 4}, // none: the first row
        {false, "", "6", 2}, {false, "7", "8", 2}, // paid bills are not listed
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.all ? "all" : "outstanding", c.box).toStdString());
        // Both pickers share this base class, so the checks below are written once for the two of
        // them.
        ClientsPickList *list = nullptr;
        if (c.all)
            list = picker<clients::frmBillList1>(
                QLatin1String(c.box), [&] { clients::frmBillList1::open(caller->txtBox, caller->txtRef); });
        else
            list = picker<clients::frmBillList>(
                QLatin1String(c.box), [&] { clients::frmBillList::open(caller->txtBox, caller->txtRef); });
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->DataGrid1->model()->rowCount(), c.rows);
        EXPECT_EQ(cell(list, 1), QLatin1String(c.opensOn));
        pressKey(list->DataGrid1, Qt::Key_Escape);
        EXPECT_TRUE(list->isVisible()) << "Escape does not close a bill picker";
        pressKey(list->DataGrid1, Qt::Key_Return);
        // Either picker may be the open one, so the wait ends when neither is loaded; closeWith
        // handles a single form type.
        EXPECT_TRUE(QTest::qWaitFor(
            [] {
                return !Forms::isLoaded<clients::frmBillList>() && !Forms::isLoaded<clients::frmBillList1>();
            },
            2000));
        EXPECT_EQ(caller->txtBox->text(), QLatin1String(c.opensOn));
    }
    auto *list = picker<clients::frmBillList>(
        QString(), [&] { clients::frmBillList::open(caller->txtBox, caller->txtRef); });
    ASSERT_NE(list, nullptr);
    const QAbstractItemModel *model = list->DataGrid1->model();
    // Dates are shown day first: this is 1 March, the date of bill 6, the earliest of the
    // outstanding ones.
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("01/03/2026"));
    EXPECT_EQ(model->index(0, 2).data().toString(), QStringLiteral("Bill six"));
    EXPECT_EQ(model->index(0, 3).data().toString(), QStringLiteral("120.50"));
    EXPECT_EQ(model->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Amt. Due"));
    list->unload();

    // A matter whose bills are all paid: an empty, disabled list in the outstanding picker only.
    caller->txtRef->setText(QStringLiteral("ABB001001"));
    // Clears the amounts of all matters, but the list shows only those of the matter in the
    // reference box, whose one bill is now paid.
    db().execute(QStringLiteral("UPDATE Bills SET Outstanding = 0"));
    list = picker<clients::frmBillList>(QString(),
                                        [&] { clients::frmBillList::open(caller->txtBox, caller->txtRef); });
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->DataGrid1->isEnabled());
    list->unload();
    // The picker of all bills still lists the paid bill, so its grid stays enabled.
    auto *every = picker<clients::frmBillList1>(
        QString(), [&] { clients::frmBillList1::open(caller->txtBox, caller->txtRef); });
    ASSERT_NE(every, nullptr);
    EXPECT_TRUE(every->DataGrid1->isEnabled());
    every->unload();
}

} // namespace
#include "PickersTest.moc"
