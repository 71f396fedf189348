// Client references and matter numbers with "_", "-", blanks, digits, accents and mixed case, and names
// alike but for case: the search windows, the clients list's sorts and type-ahead and the client picker's
// jumps and steps give the same rows in the same order on either engine, the data files' own: ASCII
// letters folded, then byte order, empty values first, ties in reference order.
#include "clients/windows/frmClientList.h"
#include "clients/windows/frmClientSearch.h"
#include "clients/windows/frmClients.h"
#include "clients/windows/frmMatterSearch.h"

#include "ClientsWindowFixture.h"
#include "common/Globals.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace testsupport;
using clientstest::ClientsWindowFixture;

namespace codeordertest {

// What opens the picker: the box that positions it and the box the reference goes into.
class frmCaller : public Form
{
    Q_OBJECT
public:
    // The two boxes already exist here, since their initialisers below run before this body; it
    // only lays them out and names them.
    frmCaller()
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(txtBox);
        layout->addWidget(txtRef);
        txtBox->setObjectName(QStringLiteral("txtBox"));
        txtRef->setObjectName(QStringLiteral("txtRef"));
    }
    QLineEdit *txtBox = new QLineEdit(this);
    QLineEdit *txtRef = new QLineEdit(this);
};

} // namespace codeordertest

namespace {

// One row of Client_Details as UTF-8 text, in the column order of the INSERT in SetUp. Reference
// and last name are given for every client below; old reference, first name and address may be
// Null.
struct Client
{
    const char *reference, *oldRef, *last, *first, *address; // nullptr: Null
};

// In no order of their own; the fillers and these go in backwards, so that an order left to the rows' places
// shows.
const Client kClients[] = {
    {"10a", nullptr, "Mc Kay", "Ian", "1 High St"},
    {"1ab", "x-1", "mc_kay", "Ian", "2 high st"},
    {"9Zz", "X 1", "Mc-Kay", "Ian", nullptr},
    {"A 1", nullptr, "Müller", nullptr, "Flat 1_A"},
    {"A-1", "x_1", "müller", "Ann", "Flat 1-A"},
    {"A1", "X1", "MüLLER", "Ann", "FLAT 1A"},
    {"a_1", "Ä", "MÜLLER", "Ann", "Straße 5"},
    {"B-10", "ä", "M2", "Bo", "STRAßE 5"},
    {"b-9", "X-1", "Ó'Brien", "Sé", nullptr},
    {"Z 0", nullptr, "o'brien", "Se", nullptr},
    {"z_0", "10", "O'Brien", "SE", "1 High St"},
    {"Ä1", "9", "Ångström", "Åsa", nullptr},
    {"É9", "1_0", "ångström", "åsa", nullptr},
    {"ä2", "1-0", "Zed", "Al", "flat 1_a"},
    {"é1", "1 0", "zed", "al", nullptr},
};

// An absent text goes in as Null, not as an empty string, so the empty values in the sorts are
// real Nulls.
QVariant orNull(const char *text)
{
    return text ? QVariant(QString::fromUtf8(text)) : QVariant();
}

QStringList utf8(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out << QString::fromUtf8(t);
    return out;
}

// Blank (20), "-" (2D), digits (from 30) and "_" (5F) rank by their byte, which puts A 1, A-1, A1
// and a_1 in that order. Accented letters are not folded: in UTF-8 they run Ä (C3 84), É (C3 89),
// ä (C3 A4), é (C3 A9), all after Z.
const QStringList kByReference = utf8(
    {"10a", "1ab", "9Zz", "A 1", "A-1", "A1", "a_1", "B-10", "b-9", "Z 0", "z_0", "Ä1", "É9", "ä2", "é1"});

// The picker's row of a client by old reference: old reference, last and first name.
QString pickerRow(const QString &reference)
{
    // A Null field becomes an empty cell, as fromUtf8 of a null pointer is an empty string: 10a
    // gives "|Mc Kay|Ian".
    for (const Client &c : kClients)
        if (QString::fromUtf8(c.reference) == reference)
            return QStringList{QString::fromUtf8(c.oldRef), QString::fromUtf8(c.last),
                               QString::fromUtf8(c.first)}
                .join(QLatin1Char('|'));
    // A reference that is not in kClients is taken for one of the F000 to F199 rows, which have a
    // last name only.
    return QStringLiteral("|Filler|");
}

class CodeOrderTest : public ClientsWindowFixture
{
protected:
    void SetUp() override
    {
        ClientsWindowFixture::SetUp();
        common::UserRights.ClientLedger = common::UserRights.ToolsMenu = common::UserRights.CliViewRec = true;
        // The index is signed so that the loop can end below zero.
        for (int i = int(std::size(kClients)) - 1; i >= 0; --i) {
            const Client &c = kClients[i];
            db().execute(
                QStringLiteral("INSERT INTO Client_Details (Reference, OldRef, Last_Name, First_Name, "
                               "Address1) VALUES (?, ?, ?, ?, ?)"),
                {orNull(c.reference), orNull(c.oldRef), orNull(c.last), orNull(c.first), orNull(c.address)});
        }
        // Number, old reference and description, listed in the reverse of key order for the same
        // reason as the clients go in backwards.
        const char *matters[][3] = {
            {"é1_01", "old1", "Sale_of_land"},
            {"Ä1-01", "öld1", "Will of MR MÜLLER"},
            {"a_1 01", "Öld1", "Will of Mr Müller"},
            {"A1-01", "OLD 1", "Lease of Flat 1A"},
            {"A-1_01", "old_1", "Purchase of 2 high st"},
            {"A 1 01", "Old-1", "Sale of 1 High St"},
        };
        // The client's reference is the number less its last three characters, whatever the
        // separator: "a_1 01" gives "a_1".
        for (const auto &m : matters)
            db().execute(QStringLiteral("INSERT INTO Matter_Details (Number, Reference, OldRef, Description, "
                                        "Status) VALUES (?, ?, ?, ?, 'O')"),
                         {QString::fromUtf8(m[0]), QString::fromUtf8(m[0]).chopped(3),
                          QString::fromUtf8(m[1]), QString::fromUtf8(m[2])});
        // Shown once the rows are in; a failure here is fatal, so the test body does not run.
        ASSERT_TRUE(showMain(1400, 900));
    }
    // A missing model gives an empty list, which equals none of the expected lists, so the
    // comparison fails instead of crashing.
    static QStringList firstColumn(const QAbstractItemModel *m)
    {
        QStringList out;
        for (int r = 0; m && r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString();
        return out;
    }
    // Clicks the middle of the heading. The position is asked for in the header's viewport, which
    // receives the click, so sideways scrolling is allowed for.
    static void clickHeading(QTableView *grid, int c)
    {
        QHeaderView *header = grid->horizontalHeader();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, Qt::NoModifier,
            QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2));
    }
    // Joins the cells with "|" as pickerRow does, so that the two can be compared as text.
    static QString row(const QTableView *grid, int r)
    {
        QStringList cells;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            cells << grid->model()->index(r, c).data().toString();
        return cells.join(QLatin1Char('|'));
    }
};

// The three parts share the rows of SetUp. The picker's part adds 200 more clients and so has to
// stay last: the lists expected before it do not have them.
TEST_F(CodeOrderTest, SearchesSortsTypeAheadAndPickerStepsKeepTheFilesOrderOnEveryEngine)
{
    // The search windows: case-blind for ASCII letters only, "_" a wildcard, rows in key order.
    auto *clientSearch = showChild<clients::frmClientSearch>();
    auto *matterSearch = showChild<clients::frmMatterSearch>();
    // "c_k" finds "c k", "c_k" and "c-k", while "c-k" finds 9Zz alone. "1_a" leaves out FLAT 1A,
    // as the wildcard stands for exactly one character. "ü" finds Müller, müller and MüLLER but
    // not MÜLLER, because only ASCII letters are folded.
    const struct
    {
        clients::RecordSearch *window;
        QLineEdit *box;
        const char *typed;
        // False finds the text anywhere in the value; true wants the whole value, case still
        // folded, so "o'brien" finds O'Brien too.
        bool exact;
        QStringList found;
    } searches[] = {
        {clientSearch, clientSearch->txtLastName, "mc", false, utf8({"10a", "1ab", "9Zz"})},
        {clientSearch, clientSearch->txtLastName, "c_k", false, utf8({"10a", "1ab", "9Zz"})},
        {clientSearch, clientSearch->txtLastName, "c-k", false, utf8({"9Zz"})},
        {clientSearch, clientSearch->txtLastName, "ü", false, utf8({"A 1", "A-1", "A1"})},
        {clientSearch, clientSearch->txtLastName, "Ü", false, utf8({"a_1"})},
        {clientSearch, clientSearch->txtLastName, "o'brien", true, utf8({"Z 0", "z_0"})},
        {clientSearch, clientSearch->txtAddress, "1_a", false, utf8({"A 1", "A-1", "ä2"})},
        {clientSearch, clientSearch->txtAddress, "straße", false, utf8({"a_1", "B-10"})},
        {clientSearch, clientSearch->txtAddress, "1 high", false, utf8({"10a", "z_0"})},
        {clientSearch, clientSearch->txtFirstName, "åsa", false, utf8({"É9"})},
        {matterSearch, matterSearch->txtMatterDetails, "_", false,
         utf8({"A 1 01", "A-1_01", "A1-01", "a_1 01", "Ä1-01", "é1_01"})},
        {matterSearch, matterSearch->txtMatterDetails, "mr m", false, utf8({"a_1 01", "Ä1-01"})},
        {matterSearch, matterSearch->txtOldReference, "old", false,
         utf8({"A 1 01", "A-1_01", "A1-01", "é1_01"})},
        {matterSearch, matterSearch->txtOldReference, "Öld1", true, utf8({"a_1 01"})},
    };
    for (const auto &s : searches) {
        SCOPED_TRACE(s.typed);
        // The windows stay open between searches, so each box is emptied first; text left from the
        // last search would count as a second condition.
        for (QLineEdit *box : s.window->findChildren<QLineEdit *>())
            box->clear();
        s.box->setText(QString::fromUtf8(s.typed));
        s.window->chkExactMatch->setChecked(s.exact);
        click(s.window->cmdSearch);
        EXPECT_EQ(firstColumn(s.window->DataGrid1->model()), s.found);
    }
    clientSearch->unload();
    matterSearch->unload();

    // The clients list: every heading's sort, and a key narrowing the column sorted last.
    auto *list = showChild<clients::frmClients>();
    EXPECT_EQ(firstColumn(list->DataGrid1->model()), kByReference);
    // The steps run in order on one open list, each starting from the sort the last one left. In
    // the first, the six Null addresses lead in reference order, and "Flat 1_A" comes before "FLAT
    // 1A" because "_" (5F) is below "a" (61): letters are folded to lower case.
    const struct
    {
        int heading;       // clicked first; -1: none
        Qt::Key key;       // typed then; Key_unknown: none, the whole list
        // Equal values keep rising reference order even when the sort runs downwards, as a_1 and
        // B-10 show. Equal first names go by last name before reference: of the three Anns a_1
        // leads, since MÜLLER (Ü is C3 9C) sorts before müller (ü is C3 BC).
        QStringList shown; // references
    } sorts[] = {
        {3, Qt::Key_unknown,
         utf8({"9Zz", "b-9", "Z 0", "Ä1", "É9", "é1", "10a", "z_0", "1ab", "A-1", "A 1", "ä2", "A1", "a_1",
               "B-10"})},
        {3, Qt::Key_unknown, // again: downwards, the empty ones last
         utf8({"a_1", "B-10", "A1", "A 1", "ä2", "A-1", "1ab", "10a", "z_0", "9Zz", "b-9", "Z 0", "Ä1", "É9",
               "é1"})},
        {1, Qt::Key_M, utf8({"B-10", "10a", "9Zz", "1ab", "a_1", "A 1", "A-1", "A1"})},
        {-1, Qt::Key_O, utf8({"Z 0", "z_0"})}, // not Ó'Brien
        {2, Qt::Key_A, utf8({"ä2", "é1", "a_1", "A-1", "A1"})},
        {0, Qt::Key_A, utf8({"A 1", "A-1", "A1", "a_1"})},
        {-1, Qt::Key_1, utf8({"10a", "1ab"})},
    };
    for (const auto &s : sorts) {
        SCOPED_TRACE(testing::Message() << "heading " << s.heading << " key " << s.key);
        if (s.heading >= 0)
            clickHeading(list->DataGrid1, s.heading);
        if (s.key != Qt::Key_unknown)
            QTest::keyClick(list->DataGrid1, s.key);
        EXPECT_EQ(firstColumn(list->DataGrid1->model()), s.shown);
    }
    list->unload();

    // The client picker by old reference over more than a page: where it opens, jumps and steps, and every
    // row as the pages give them.
    for (int i = 199; i >= 0; --i)
        db().execute(QStringLiteral("INSERT INTO Client_Details (Reference, Last_Name) VALUES (?, ?)"),
                     {QStringLiteral("F%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Filler")});
    // The 203 clients with no old reference come first, by reference: 10a, A 1, F000 to F199 and Z
    // 0 take rows 0 to 202. The other twelve follow by old reference, from "1 0" (é1) at row 203
    // to "ä" (B-10) at row 214.
    QStringList byOldRef = utf8({"10a", "A 1"});
    for (int i = 0; i < 200; ++i)
        byOldRef << QStringLiteral("F%1").arg(i, 3, 10, QLatin1Char('0'));
    byOldRef << utf8({"Z 0", "é1", "ä2", "z_0", "É9", "Ä1", "9Zz", "1ab", "b-9", "A1", "A-1", "a_1", "B-10"});
    // "x_" opens at 212 (x_1), past X1 at 211, so "_" is an ordinary character here. X jumps to
    // 208, and two steps down and one up end on 209. 1 jumps to 203, and two steps up cross Z 0 to
    // F199 at 201. Z matches nothing and lands on the next row, 213 (Ä), so Down gives 214.
    // Backspace undoes the X and returns to row 0, so Down gives 1.
    const struct
    {
        const char *boxText;
        QList<Qt::Key> keys;
        int row; // where it ends
    } picks[] = {
        {"", {}, 0},
        {"x_", {}, 212},
        {"", {Qt::Key_X, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, 209},
        {"", {Qt::Key_1, Qt::Key_Up, Qt::Key_Up}, 201},
        {"", {Qt::Key_Z, Qt::Key_Down}, 214}, // accents come after Z
        {"", {Qt::Key_X, Qt::Key_Backspace, Qt::Key_Down}, 1},
    };
    auto *caller = Forms::instance<codeordertest::frmCaller>();
    ASSERT_TRUE(main->showChild(caller));
    for (const auto &p : picks) {
        SCOPED_TRACE(p.boxText);
        caller->txtBox->setText(QString::fromUtf8(p.boxText));
        focusTo(caller->txtBox);
        // The 2 asks for the order by old reference.
        clients::frmClientList::open(caller->txtBox, caller->txtRef, 2);
        auto *picker = Forms::find<clients::frmClientList>();
        ASSERT_NE(picker, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(picker));
        for (Qt::Key key : p.keys)
            QTest::keyClick(picker->DataGrid1, key);
        EXPECT_EQ(picker->currentRow(), p.row);
        // Only the first pick ends on row 0, so all 215 rows are read and compared just once.
        if (p.row == 0) {
            QStringList shown, expected;
            for (int r = 0; r < picker->DataGrid1->model()->rowCount(); ++r)
                shown << row(picker->DataGrid1, r);
            for (const QString &ref : std::as_const(byOldRef))
                expected << pickerRow(ref);
            EXPECT_EQ(shown, expected);
        }
        QTest::keyClick(picker->DataGrid1, Qt::Key_Return);
        // The picker has to be gone before the next turn, or the find above could return this one
        // again.
        EXPECT_TRUE(QTest::qWaitFor([] { return !Forms::isLoaded<clients::frmClientList>(); }, 2000));
        EXPECT_EQ(caller->txtRef->text(), byOldRef.value(p.row));
    }
}

} // namespace
#include "CodeOrderTest.moc"
