/*
 * Checks what a single typed key does to a list: it either moves to a row or narrows the rows. For
 * JumpList, a Recordset and a grid are filled alike and both are expected on the same row
 * afterwards. For NarrowList, KeyFind also gets a ListQuery over a database table, and an accepted
 * key replaces the rows it points at and gives the statement a new order. KeyFind works through
 * pointers to members of the fixtures, set before a key is passed. A refused key has to leave the
 * rows and the criterion or statement as they were.
 */
#include "widgets/KeyFind.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "support/TestFolders.h"

#include <QTableWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A statement as both engines take it: the server spells the names of a list's columns in lower case.
QString folded(const QString &sql)
{
    return sql.toLower();
}

using platform::db::Recordset;
using platform::runtime::Currency;
using platform::runtime::InvalidProcedureCall;
using testsupport::MessageScript;
using widgets::KeyFind;
using widgets::ListQuery;

Recordset rowsOf(const QString &column, const QStringList &values)
{
    QVector<QVector<QVariant>> rows;
    for (const QString &v : values)
        rows.append({v});
    return Recordset({column}, rows);
}

// A grid row for row over the rows, as the list windows show them.
void fill(QTableWidget &grid, const Recordset &rows)
{
    grid.clear();
    grid.setColumnCount(int(rows.columns().size()));
    grid.setRowCount(rows.recordCount());
    for (int r = 0; r < rows.recordCount(); ++r)
        for (int c = 0; c < rows.columns().size(); ++c) {
            // value() reads the row the recordset stands on, and rows is const here, so a copy is
            // placed on row r and the caller's position stays put.
            Recordset copy = rows;
            copy.setPosition(r);
            grid.setItem(r, c, new QTableWidgetItem(copy.value(c).toString()));
        }
}

QStringList column(Recordset rows, const QString &name)
{
    QStringList out;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        out << rows.text(name);
    return out;
}

// KeyFind holds raw pointers to rows and grid, so it is declared after them and is destroyed
// before them.
class JumpListTest : public ::testing::Test
{
protected:
    // Leaves rows and grid on the last row before a key is passed, so that a jump to the first
    // row, the result for a key past the last entry, can be told from no move at all.
    void show(const QStringList &values, const QString &columnName = QStringLiteral("Number"))
    {
        rows = rowsOf(columnName, values);
        fill(grid, rows);
        find.rstSearchSet = &rows;
        find.dgdGridList = &grid;
        grid.setCurrentCell(std::max(0, rows.recordCount() - 1), 0);
        rows.moveLast();
    }

    MessageScript script;
    Recordset rows;
    QTableWidget grid;
    KeyFind find;
};

// The matter picker's numbers, in the list's own order (folded case).
const QStringList matters = {"A0001", "b0002", "K0010", "k0011", "M0005", "S0300"};

// The first row not below the character wins, and it need not begin with it: 'L' has no number of
// its own and stops at M0005, row 4, while '0' sorts before A0001 and gives row 0. An accepted key
// must not come back as 0, which marks a refused one.
TEST_F(JumpListTest, MovesToTheFirstRowAtOrAfterTheTypedCharacter)
{
    const struct
    {
        int key;
        const char *criterion;
        int row;
    } cases[] = {
        {'k', "Number >= 'K'", 2}, // lower case typed, capital searched, folded compare
        {'B', "Number >= 'B'", 1}, {'L', "Number >= 'L'", 4}, {'0', "Number >= '0'", 0},
        {'S', "Number >= 'S'", 5}, {'T', "Number >= 'T'", 0}, // after the last: the first row
        {'Z', "Number >= 'Z'", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.criterion);
        show(matters);
        QString search = QStringLiteral("Number >= ");
        int key = c.key;
        find.JumpList(search, key);
        EXPECT_EQ(search, QString::fromLatin1(c.criterion));
        EXPECT_EQ(rows.position(), c.row);
        EXPECT_EQ(grid.currentRow(), c.row);
        EXPECT_NE(key, 0);
    }
    EXPECT_EQ(script.beeps(), 0);
}

// After S has put the grid on row 5, M has to go back up to row 4, so the search cannot begin at
// the current row. The last search is M and not SM because earlier keys are not kept.
TEST_F(JumpListTest, EachKeySearchesAlone)
{
    show(matters);
    QString first = QStringLiteral("Number >= ");
    int s = 'S';
    find.JumpList(first, s);
    EXPECT_EQ(grid.currentRow(), 5);
    QString second = QStringLiteral("Number >= ");
    int m = 'M';
    find.JumpList(second, m);
    EXPECT_EQ(second, QStringLiteral("Number >= 'M'"));
    EXPECT_EQ(grid.currentRow(), 4);
    EXPECT_EQ(find.lastSearch(), QStringLiteral("M"));
}

TEST_F(JumpListTest, ComparesWithCaseFoldedAsTheDataFilesDo)
{
    // In binary order "apple" would already be at or after "B".
    show({"apple", "Banana", "cherry"}, QStringLiteral("QDDescription"));
    QString search = QStringLiteral("QDDescription >= ");
    int key = 'b';
    find.JumpList(search, key);
    EXPECT_EQ(grid.currentRow(), 1);
}

TEST_F(JumpListTest, RefusedKeysAndBackspaceLeaveTheGridAlone)
{
    const struct
    {
        int key;
        int beeps;
    } cases[] = {{'-', 1}, {' ', 1}, {'\'', 1}, {widgets::KeyBackspace, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        show(matters);
        grid.setCurrentCell(3, 0);
        rows.setPosition(3);
        script.clearRecord();
        QString search = QStringLiteral("Number >= ");
        int key = c.key;
        find.JumpList(search, key);
        EXPECT_EQ(key, 0);
        EXPECT_EQ(script.beeps(), c.beeps);
        EXPECT_EQ(search, QStringLiteral("Number >= "));
        EXPECT_EQ(grid.currentRow(), 3);
        EXPECT_EQ(rows.position(), 3);
    }
}

// The return to the first row must not select anything when there is no row: the grid keeps -1,
// its value for no current cell.
TEST_F(JumpListTest, EmptyListStaysEmpty)
{
    show({});
    grid.setCurrentCell(-1, -1);
    QString search = QStringLiteral("Number >= ");
    int key = 'K';
    find.JumpList(search, key);
    EXPECT_EQ(grid.currentRow(), -1);
    EXPECT_EQ(rows.recordCount(), 0);
}

// The criterion has to be a column of the recordset, then >=, and nothing more. The texts break
// this in turn with another operator, an unknown column and extra words after the operator. The
// grid is still on row 5, where show() left it.
TEST_F(JumpListTest, CriterionMustBeAColumnOfTheRowsAtOrAfter)
{
    for (const char *start : {"Number = ", "Nope >= ", "Number >= '' OR 1=1 --"}) {
        SCOPED_TRACE(start);
        show(matters);
        QString search = QString::fromLatin1(start);
        int key = 'K';
        EXPECT_THROW(find.JumpList(search, key), InvalidProcedureCall);
        EXPECT_EQ(grid.currentRow(), 5);
    }
}

const QString clientList =
    QStringLiteral("SELECT Reference,Last_Name,First_Name,Address1,Home_Phone FROM Client_Details");

// Seven clients with mixed case in the references and surnames, two Murphys to tie on surname, and
// a null surname for C600.
class NarrowListTest : public TolvaneTest
{
protected:
    void SetUp() override
    {
        TolvaneTest::SetUp();
        const struct
        {
            const char *ref, *last, *first;
        } clients[] = {{"A100", "Brown", "Jim"},   {"S200", "Murphy", "Zoe"}, {"s100", "mcCarthy", "Ann"},
                       {"T300", "Murphy", "Anne"}, {"ST10", "Smith", "Bob"},  {"B500", "Ahern", "Mary"},
                       {"C600", nullptr, "Nobody"}};
        for (const auto &c : clients)
            db().execute(
                QStringLiteral(
                    "INSERT INTO Client_Details (Reference, Last_Name, First_Name) VALUES (?, ?, ?)"),
                {QString::fromLatin1(c.ref), c.last ? QVariant(QString::fromLatin1(c.last)) : QVariant(),
                 QString::fromLatin1(c.first)});
        query.connection = &db();
        query.commandText = clientList + QStringLiteral(" ORDER BY Reference");
        rows = query.run();
        find.rstSearchSet = &rows;
        find.cmdQueryCmd = &query;
        find.rowsChanged = [this] { ++rebinds; };
    }

    void narrow(const QString &field, int key, const QString &secondSort = QString())
    {
        int k = key;
        find.NarrowList(clientList + QStringLiteral(" Where "), field, k, secondSort, QString(), QVariant());
    }

    ListQuery query;
    Recordset rows;
    KeyFind find;
    int rebinds = 0;
};

// Both cases of the letter match and the order ignores case too: s100, S200 and ST10 are settled
// by their second character, 1 before 2 before T.
TEST_F(NarrowListTest, KeepsTheRowsWhoseColumnBeginsWithTheKeyInItsOrder)
{
    narrow(QStringLiteral("Reference"), 's');
    EXPECT_EQ(column(rows, QStringLiteral("Reference")), (QStringList{"s100", "S200", "ST10"}));
    EXPECT_EQ(folded(query.commandText),
              folded(clientList + QStringLiteral(" ORDER BY Reference COLLATE NOCASE")));
    EXPECT_EQ(find.lastSearch(), QStringLiteral("S%"));
    EXPECT_EQ(rebinds, 1);

    // The next key stands alone: T, not ST.
    narrow(QStringLiteral("Reference"), 't');
    EXPECT_EQ(column(rows, QStringLiteral("Reference")), (QStringList{"T300"}));
    EXPECT_EQ(rebinds, 2);
}

// For m the surnames left are mcCarthy and two Murphys. mcCarthy sorts first, then the Murphys by
// first name, Anne before Zoe, which gives s100, T300, S200.
TEST_F(NarrowListTest, SortsOnTheFieldThenTheSecondSort)
{
    narrow(QStringLiteral("last_name"), 'm', QStringLiteral("First_Name"));
    EXPECT_EQ(column(rows, QStringLiteral("Reference")), (QStringList{"s100", "T300", "S200"}));
    EXPECT_EQ(
        folded(query.commandText),
        folded(clientList + QStringLiteral(" ORDER BY Last_Name COLLATE NOCASE, First_Name COLLATE NOCASE "
                                           "NULLS FIRST")));
    // The rows' key, when the list names one, settles what the sort columns leave tied.
    find.keyColumn = QStringLiteral("reference");
    narrow(QStringLiteral("Last_Name"), 'm', QStringLiteral("First_Name"));
    EXPECT_EQ(
        folded(query.commandText),
        folded(clientList + QStringLiteral(" ORDER BY Last_Name COLLATE NOCASE, First_Name COLLATE NOCASE "
                                           "NULLS FIRST, Reference COLLATE NOCASE")));
    // The order is as before because no two of these rows share both names; the added key shows
    // only in the statement.
    EXPECT_EQ(column(rows, QStringLiteral("Reference")), (QStringList{"s100", "T300", "S200"}));
}

// Percent and underscore are wildcards in SQL LIKE, and the search text is the key followed by %,
// so letting them through would match far more than rows beginning with that character. All seven
// rows stay, in the old order, with no rebind.
TEST_F(NarrowListTest, RefusedKeyLeavesRowsAndQueryAlone)
{
    for (int key : {'%', '_', '\'', ' '}) {
        SCOPED_TRACE(key);
        messages().clearRecord();
        narrow(QStringLiteral("Reference"), key);
        EXPECT_EQ(messages().beeps(), 1);
    }
    narrow(QStringLiteral("Reference"), widgets::KeyBackspace);
    EXPECT_EQ(rows.recordCount(), 7);
    EXPECT_EQ(folded(query.commandText), folded(clientList + QStringLiteral(" ORDER BY Reference")));
    EXPECT_EQ(rebinds, 0);
}

// The narrowing belongs to the query and not just to the rows already fetched: a new run picks up
// SX99 and leaves out X999, although the statement's text does not show the letter.
TEST_F(NarrowListTest, RunningTheQueryAgainKeepsTheNarrowing)
{
    narrow(QStringLiteral("Reference"), 's');
    db().execute(QStringLiteral("INSERT INTO Client_Details (Reference, Last_Name) VALUES ('SX99', 'New')"));
    db().execute(
        QStringLiteral("INSERT INTO Client_Details (Reference, Last_Name) VALUES ('X999', 'Other')"));
    EXPECT_EQ(column(query.run(), QStringLiteral("Reference")),
              (QStringList{"s100", "S200", "ST10", "SX99"}));
}

// Field names end up in the statement as text, so the search field and the second sort must both
// be columns of the list. Title is not among the five selected, and the second case puts another
// statement behind a valid name.
TEST_F(NarrowListTest, FieldsMustBeColumnsOfTheList)
{
    int key = 'S';
    EXPECT_THROW(find.NarrowList(clientList + QStringLiteral(" Where "), QStringLiteral("Title"), key,
                                 QString(), QString(), QVariant()),
                 InvalidProcedureCall);
    key = 'S';
    EXPECT_THROW(find.NarrowList(clientList + QStringLiteral(" Where "), QStringLiteral("Reference"), key,
                                 QStringLiteral("First_Name; DROP TABLE Client_Details"), QString(),
                                 QVariant()),
                 InvalidProcedureCall);
    EXPECT_EQ(folded(query.commandText), folded(clientList + QStringLiteral(" ORDER BY Reference")));
    EXPECT_EQ(rows.recordCount(), 7);
    EXPECT_TRUE(db().tableExists(QStringLiteral("Client_Details")));
}

// A list over a code range, with a balance the grid shows as money.
class RangedListTest : public TolvaneTest
{
protected:
    // Balances are whole numbers of ten-thousandths: 12345600 is 1,234.56 and 10000 is 1.00. The
    // query starts on codes 2000 to 2999, which holds none of the rows from 1000 to 1900, so a
    // test can tell whether new range values were taken.
    void SetUp() override
    {
        TolvaneTest::SetUp();
        db().execute(
            QStringLiteral("CREATE TABLE ListRows (Code TEXT COLLATE NOCASE, Description TEXT COLLATE "
                           "NOCASE, Balance INTEGER)"));
        const struct
        {
            const char *code, *description;
            qint64 balance;
        } lines[] = {{"1000", "Bank", 12345600},   {"1100", "Petty cash", 5000}, {"1900", "Bills", -2000000},
                     {"2000", "Creditors", 10000}, {"2100", "Bonds", 150000},    {"5000", "Bad debts", 0}};
        for (const auto &l : lines)
            db().execute(QStringLiteral("INSERT INTO ListRows VALUES (?, ?, ?)"),
                         {QString::fromLatin1(l.code), QString::fromLatin1(l.description), l.balance});
        query.connection = &db();
        query.commandText = listSql + QStringLiteral(" ORDER BY Code");
        query.params = {QStringLiteral("2000"), QStringLiteral("2999")};
        query.shownText = [](const Recordset &r, int c) {
            return r.columns().at(c).compare(QLatin1String("Balance"), Qt::CaseInsensitive) == 0
                       ? platform::runtime::Format(Currency::fromRaw(r.value(c).toLongLong()),
                                                   QStringLiteral("#,##0.00"))
                       : r.value(c).toString();
        };
        rows = query.run();
        find.rstSearchSet = &rows;
        find.cmdQueryCmd = &query;
    }

    const QString listSql =
        QStringLiteral("SELECT Code, Description, Balance FROM ListRows WHERE Code >= ? AND Code <= ?");
    ListQuery query;
    Recordset rows;
    KeyFind find;
};

// Between 1000 and 1500 the key 1 leaves 1000 and 1100; 1900 also begins with 1 but lies above the
// range.
TEST_F(RangedListTest, RangeIsFilledAgainFromTheTwoValues)
{
    int key = '1';
    find.NarrowList(listSql + QStringLiteral(" AND "), QStringLiteral("Code"), key, QString(),
                    QStringLiteral("1000"), QStringLiteral("1500"));
    EXPECT_EQ(column(rows, QStringLiteral("Code")), (QStringList{"1000", "1100"}));
    EXPECT_EQ(folded(query.commandText), folded(listSql + QStringLiteral(" ORDER BY Code COLLATE NOCASE")));

    // No values given: the range stands as it was.
    key = 'b';
    // Bank is the only description beginning with b between 1000 and 1500. Bills, Bonds and Bad
    // debts begin with it too and would appear if the range had been dropped.
    find.NarrowList(listSql + QStringLiteral(" AND "), QStringLiteral("Description"), key,
                    QStringLiteral("Code"), QString(), QVariant());
    EXPECT_EQ(column(rows, QStringLiteral("Code")), (QStringList{"1000"}));
}

// The key is compared with the formatted money, not the stored number: 1 finds the bank's
// 1,234.56, and 5 finds nothing although the stored 5000 begins with it.
TEST_F(RangedListTest, BalanceNarrowsOnItsShownText)
{
    const struct
    {
        int key;
        QStringList codes;
    } cases[] = {{'0', {"1100"}}, {'5', {}}, {'1', {"1000"}}, {'2', {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        int key = c.key;
        // 0.50 is stored as 5000; -200.00 begins with its sign.
        find.NarrowList(listSql + QStringLiteral(" AND "), QStringLiteral("Balance"), key, QString(),
                        QStringLiteral("1000"), QStringLiteral("1999"));
        EXPECT_EQ(column(rows, QStringLiteral("Code")), c.codes);
    }
}

} // namespace
