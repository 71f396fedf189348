// The client and matter searches: the statement a search makes (one bound value per filled field), what
// they find with and without "Exact match", and the way into the record window from a found row.
#include "clients/windows/frmClientSearch.h"
#include "clients/windows/frmMatterSearch.h"

#include "ClientsWindowFixture.h"
#include "common/Globals.h"
#include "widgets/WindowLinks.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace testsupport;
using clientstest::ClientsWindowFixture;

namespace searchestest {

// The record window as the searches see it: a child window named frmClientDetails with a matter box.
class frmClientDetails : public Form
{
    Q_OBJECT
public:
    // This type exists only in this test, so the search windows cannot name it or its member. The
    // object name gives them something to look the box up by.
    frmClientDetails() { txtMatterRef->setObjectName(QStringLiteral("txtMatterRef")); }
    // The member initialiser runs before the constructor body, which is why the body can already
    // name the box. The form is its parent and deletes it.
    QLineEdit *txtMatterRef = new QLineEdit(this);
};

} // namespace searchestest

namespace {
using namespace searchestest;
using clients::RecordSearch;

TEST(SearchStatement, EveryFilledFieldIsOneBoundTestJoinedByAnd)
{
    const QString select = QStringLiteral("SELECT Reference FROM Client_Details");
    // An empty value drops its field from both the statement and the bound list: in the first case
    // Last_Name is empty, so two tests remain with two values. Only a truly empty value counts as
    // unfilled; two spaces still make a condition. With nothing filled the statement itself is
    // empty.
    const struct
    {
        QVector<RecordSearch::Field> fields;
        bool exact;
        const char *sql;
        // The values stand in the order of the question marks. Without the exact flag each is
        // wrapped in percent signs and its backslashes are doubled, so a\_b is bound as %a\\_b%,
        // while the underscore is left alone and stays a wildcard. With the flag the text is bound
        // as typed.
        QStringList values;
    } cases[] = {
        {{{"First_Name", "Ann"}, {"Last_Name", ""}, {"TaxNumber", "AB1"}},
         false,
         "SELECT Reference FROM Client_Details WHERE lower(First_Name) LIKE lower(?) ESCAPE '\\' AND "
         "lower(TaxNumber) LIKE lower(?) ESCAPE '\\' ORDER BY Reference",
         {"%Ann%", "%AB1%"}},
        {{{"First_Name", ""}, {"Last_Name", "O'Neil"}},
         true,
         "SELECT Reference FROM Client_Details WHERE Last_Name = ? ORDER BY Reference",
         {"O'Neil"}},
        {{{"Address1", "  "}},
         false,
         "SELECT Reference FROM Client_Details WHERE lower(Address1) LIKE lower(?) ESCAPE '\\' ORDER BY "
         "Reference",
         {"%  %"}},
        // A backslash is a character like any other, on the server too.
        {{{"Address1", "a\\_b"}},
         false,
         "SELECT Reference FROM Client_Details WHERE lower(Address1) LIKE lower(?) ESCAPE '\\' ORDER BY "
         "Reference",
         {"%a\\\\_b%"}},
        {{{"First_Name", ""}, {"Last_Name", ""}}, false, "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        // The list starts with a stale entry, so every case also proves that searchSql replaces
        // what it is given. The last case expects an empty list even though no statement is made.
        platform::db::Params values{QStringLiteral("left over")};
        EXPECT_EQ(RecordSearch::searchSql(select, c.fields, c.exact, QStringLiteral("Reference"), values),
                  QLatin1String(c.sql));
        QStringList bound;
        for (int i = 0; i < values.size(); ++i)
            bound << values.at(i).toString();
        EXPECT_EQ(bound, c.values);
    }
}

// Puts four clients and three matters in the database and shows the main window with a link opener
// that records what it is asked to open. The tests then drive the search windows through their own
// boxes, button and grid.
class SearchWindowTest : public ClientsWindowFixture
{
protected:
    void SetUp() override
    {
        ClientsWindowFixture::SetUp();
        // The searches are the Tools menu's; the record they open needs a record right.
        common::UserRights.ToolsMenu = common::UserRights.CliViewRec = true;
        addClients("Reference, Last_Name, First_Name, Address1, Home_Phone, TaxNumber",
                   {
                       {"SMI001", "Smith", "Anne", "1 High St", "0111", "AB123"},
                       {"SMI002", "Smithson", "Bob", "2 Low Rd", "0222", ""},
                       {"JON001", "Jones", "Ann", "3 High St", "0333", "CD456"},
                       {"PER001", "Per%cent", "Zed", "4 Mill", "0444", ""},
                   });
        // Each row holds Number, OldRef, Description and Status. The first six characters of
        // Number are the client's Reference, so SMI001002 belongs to SMI001; the insert below
        // relies on that.
        const char *matters[][4] = {{"SMI001001", "OLD1", "Purchase of 1 High St", "O"},
                                    {"SMI001002", "OLD2", "Will", "C"},
                                    {"JON001001", "X-OLD1", "Sale of 3 High St", "A"}};
        for (const auto &m : matters)
            db().execute(
                QStringLiteral("INSERT INTO Matter_Details (Number, Reference, OldRef, Description, Status, "
                               "Office_Bal) VALUES (?, ?, ?, ?, ?, 1234500)"),
                {QLatin1String(m[0]), QString::fromLatin1(m[0]).left(6), QLatin1String(m[1]),
                 QLatin1String(m[2]), QLatin1String(m[3])});
        ASSERT_TRUE(showMain(1400, 900));
        links.emplace(
            [this](const QString &name, widgets::LinkKind, const QString &) {
                // The client reference is read at the moment the link is followed, so an entry
                // such as frmClientDetails:JON001 also shows that the search had set it before
                // asking for the window.
                opened << name + QLatin1Char(':') + common::CurrentClientRef;
                auto *record = Forms::instance<frmClientDetails>();
                return main->showChild(record);
            },
            widgets::RoutineRunner{});
    }
    // Reads the first column of the grid. The result is sorted, so expected lists must be written
    // in ascending order whatever order the window shows. A grid with no model yet gives an empty
    // list.
    static QStringList found(RecordSearch *w)
    {
        QStringList out;
        const QAbstractItemModel *m = w->DataGrid1->model();
        for (int r = 0; m && r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString();
        out.sort();
        return out;
    }
    void search(RecordSearch *w, const QList<std::pair<QLineEdit *, QString>> &typed, bool exact = false)
    {
        // Every box is emptied first, or text from an earlier search would remain as a further
        // condition and narrow this one.
        for (QLineEdit *box : w->findChildren<QLineEdit *>())
            box->clear();
        for (const auto &[box, text] : typed)
            box->setText(text);
        // Set on each call, so a search that leaves the argument out also unticks the box after an
        // exact one.
        w->chkExactMatch->setChecked(exact);
        click(w->cmdSearch);
    }
    void openFound(RecordSearch *w, int row)
    {
        // Before the first search there is no model and so no row to aim at; the double click then
        // lands on the bare viewport.
        if (!w->DataGrid1->model()) {
            QTest::mouseDClick(w->DataGrid1->viewport(), Qt::LeftButton);
            return;
        }
        const QModelIndex index = w->DataGrid1->model()->index(row, 0);
        // Made current before its rectangle is taken, since this can scroll the row into view and
        // move it.
        w->DataGrid1->setCurrentIndex(index);
        const QPoint at = w->DataGrid1->visualRect(index).center();
        // An item view accepts a double click only on the index that was last pressed, so a plain
        // click on the same spot has to come first.
        QTest::mouseClick(w->DataGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(w->DataGrid1->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    QStringList opened;
};

TEST_F(SearchWindowTest, ClientSearchFindsTheRowsThatMatchEveryFilledField)
{
    auto *w = showChild<clients::frmClientSearch>();
    // The expected lists are sorted as found() sorts them. A lone percent sign with exact match
    // finds nothing, not even Per%cent, because exact matching uses equals and not LIKE.
    const struct
    {
        QList<std::pair<QLineEdit *, QString>> typed;
        bool exact;
        QStringList references;
    } cases[] = {
        {{{w->txtLastName, "smith"}}, false, {"SMI001", "SMI002"}}, // anywhere in the name, any case
        {{{w->txtLastName, "smith"}}, true, {"SMI001"}},
        {{{w->txtFirstName, "Ann"}, {w->txtAddress, "High"}}, false, {"JON001", "SMI001"}},
        {{{w->txtFirstName, "Ann"}, {w->txtTaxNumber, "CD"}}, false, {"JON001"}},
        {{{w->txtLastName, "Sm_th"}}, false, {"SMI001", "SMI002"}}, // a typed wildcard works as one
        {{{w->txtLastName, "%"}}, true, {}},
        {{{w->txtHomePhone, " "}}, false, {}}, // blanks are searched for
        {{{w->txtLastName, "'; DROP TABLE Client_Details; --"}}, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.references.join(',').toStdString());
        search(w, c.typed, c.exact);
        EXPECT_EQ(found(w), c.references);
    }
    // All four clients are still there, so the quote and the DROP TABLE text were treated as a
    // value and not run as SQL.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Client_Details")).toInt(), 4);
    // No field filled: a beep, and the last results stay.
    search(w, {{w->txtLastName, "Jones"}});
    search(w, {});
    EXPECT_EQ(messages().beeps(), 1);
    EXPECT_EQ(found(w), QStringList{"JON001"});
    w->unload();
}

TEST_F(SearchWindowTest, MatterSearchNeedsBothFieldsAndListsEveryStatus)
{
    auto *w = showChild<clients::frmMatterSearch>();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Matter Search"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("Matter Details"));
    search(w, {{w->txtMatterDetails, "high st"}});
    EXPECT_EQ(found(w), (QStringList{"JON001001", "SMI001001"})) << "open and archived matters alike";
    // OLD1 alone would match both OLD1 and X-OLD1; the second field narrows that to the sale. The
    // exact search below leaves out X-OLD1 by itself.
    search(w, {{w->txtOldReference, "OLD1"}, {w->txtMatterDetails, "Sale"}});
    EXPECT_EQ(found(w), QStringList{"JON001001"});
    search(w, {{w->txtOldReference, "OLD1"}}, true);
    EXPECT_EQ(found(w), QStringList{"SMI001001"});
    // The stored balance is 1234500, so amounts are held in ten-thousandths and shown with two
    // decimals.
    EXPECT_EQ(w->DataGrid1->model()->index(0, 4).data().toString(), QStringLiteral("123.45"));
    w->unload();
}

// At either of the user's font sizes the found rows' columns show their headings and values whole, and
// the balances stand at the right of their columns.
TEST_F(SearchWindowTest, FoundRowsFitTheirColumnsAtBothFontSizes)
{
    // Wide contents for the columns: the balances come to -9876543.21 and 123456789.00. The stored
    // numbers are beyond 32 bits, hence qint64.
    db().execute(
        QStringLiteral("UPDATE Matter_Details SET Office_Bal = ?, Client_Bal = ?, Description = ? WHERE "
                       "Number = 'SMI001001'"),
        {qint64(-98765432100), qint64(1234567890000),
         QStringLiteral("Purchase of the freehold of 1 High Street, Little Snoring, with its garden")});
    for (const int size : {8, 10}) {
        SCOPED_TRACE(size);
        // Set before the windows are made, so that they are built at this size.
        common::FontSize = size;
        auto *matters = showChild<clients::frmMatterSearch>();
        // All three descriptions contain an i, so the widened row is among those measured.
        search(matters, {{matters->txtMatterDetails, "i"}});
        // Lets pending layout and resize events run before the columns are measured.
        QCoreApplication::processEvents();
        ASSERT_GE(found(matters).size(), 2);
        expectColumnsFitTheirTexts(matters->DataGrid1);
        EXPECT_EQ(matters->DataGrid1->model()->index(0, 4).data(Qt::TextAlignmentRole).toInt(),
                  int(Qt::AlignRight | Qt::AlignVCenter));
        matters->unload();

        auto *clientSearch = showChild<clients::frmClientSearch>();
        search(clientSearch, {{clientSearch->findChildren<QLineEdit *>().value(0), "o"}});
        QCoreApplication::processEvents();
        expectColumnsFitTheirTexts(clientSearch->DataGrid1);
        clientSearch->unload();
        // processEvents does not by itself carry out deletions posted with deleteLater. Sending
        // them here clears away this round's closed windows before the next font size is tried.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SearchWindowTest, AFoundRowOpensTheRecordWindowOnlyWhileItIsClosed)
{
    auto *clientSearch = showChild<clients::frmClientSearch>();
    openFound(clientSearch, 0);
    EXPECT_TRUE(opened.isEmpty()) << "nothing before a search";
    search(clientSearch, {{clientSearch->txtLastName, "Jones"}});
    openFound(clientSearch, 0);
    EXPECT_EQ(opened, QStringList{"frmClientDetails:JON001"});
    auto *record = Forms::find<frmClientDetails>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(main->activeChild(), record);
    // A client row carries no matter, so the box stays empty; the matter search further down fills
    // it.
    EXPECT_TRUE(record->txtMatterRef->text().isEmpty());

    // While it is open the search refuses and changes nothing.
    auto *matterSearch = showChild<clients::frmMatterSearch>();
    search(matterSearch, {{matterSearch->txtMatterDetails, "Will"}});
    // The reply is lined up before the double click, because the message comes up while that click
    // is being handled.
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("Close the Client Details window before selecting a matter."));
    openFound(matterSearch, 0);
    EXPECT_EQ(messages().last().icon, MsgIcon::vbInformation);
    EXPECT_EQ(common::CurrentClientRef, QStringLiteral("JON001"));
    EXPECT_EQ(opened.size(), 1);

    record->unload();
    // The closed record window must really be gone before the next attempt. The old pointer is
    // dead after this, so it is fetched again below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    openFound(matterSearch, 0);
    // The found matter is SMI001002: its first six characters become the client reference and the
    // remaining 002 goes into the matter box.
    EXPECT_EQ(opened.last(), QStringLiteral("frmClientDetails:SMI001"));
    record = Forms::find<frmClientDetails>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->txtMatterRef->text(), QStringLiteral("002")) << "the matter is shown in its client";

    // Without the right to view client records, the way in is shut.
    record->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Both rights are withdrawn, so neither can let the double click through.
    common::UserRights.CliViewRec = common::UserRights.CliUpdateRec = false;
    messages().answer(MsgResult::vbOK, QStringLiteral("You do not have the rights to view client records."));
    openFound(clientSearch, 0);
    // Still the two earlier openings: the refusal comes before the link is followed, so nothing is
    // recorded and no window is loaded.
    EXPECT_EQ(opened.size(), 2);
    EXPECT_FALSE(Forms::isLoaded<frmClientDetails>());
    clientSearch->unload();
    matterSearch->unload();
    // Checked after both searches are unloaded, by which time each must have its place marked as
    // saved.
    EXPECT_TRUE(common::ClientSearchPlace.Saved);
    EXPECT_TRUE(common::MatterSearchPlace.Saved);
}

} // namespace
#include "SearchesTest.moc"
