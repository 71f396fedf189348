// The numbered columns after a compaction: every row keeps its number and new rows go above them.
#include "common/CounterRebuild.h"
#include "common/Globals.h"
#include "platform/db/Office.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

namespace {

using platform::db::DbError;
using platform::db::ErrorCategory;

// Describes one table whose numbers must survive a compaction. The names are put into the SQL
// text, as identifiers cannot be bound as parameters.
struct Counted
{
    const char *table;
    const char *column;
    const char *insertNew; // adds one row without naming the number
};

// The test pairs these entries with its saved rows by index, so both must be walked in this order.
const Counted kCounted[] = {
    {"BankRec", "Number", "INSERT INTO BankRec (BankCode, Ref) VALUES ('7650', 'NEW')"},
    {"ChequeRequest", "CR_Ident", "INSERT INTO ChequeRequest (CR_Reference) VALUES ('NEW')"},
    {"Undertakings", "IDNumber", "INSERT INTO Undertakings (MatterRef) VALUES ('NEW')"},
};

class CommonCounterRebuildTest : public TolvaneTest
{
protected:
    // Every row of the table, every column, in number order.
    static QVector<QVariantList> rowsOf(platform::db::Connection &conn, const Counted &c)
    {
        // Taking every column in number order makes a lost row, a changed value or a new number
        // show up as a difference.
        auto rs = conn.query(QStringLiteral(R"(SELECT * FROM %1 ORDER BY %2)").arg(c.table, c.column));
        QVector<QVariantList> rows;
        for (; !rs.eof(); rs.moveNext()) {
            QVariantList row;
            for (int i = 0; i < rs.columns().size(); ++i)
                row << rs.value(i);
            rows << row;
        }
        return rows;
    }
};

TEST_F(CommonCounterRebuildTest, RowsKeepTheirNumbersAndNewRowsGoAbove)
{
    // The numbers have gaps on purpose: a copy that counted afresh would turn 3, 8 and 41 into 1,
    // 2 and 3.
    db().execute(QStringLiteral(
        R"(INSERT INTO BankRec (Number, BankCode, Ref, Amount, Type, Date, DetailLink) )"
        R"(VALUES (3, '7650', 'A', 10000, 'L', '2024-01-02', 1), )"
        R"((8, '7650', 'B', 20000, 'C', '2024-01-03', 2), (41, '7651', '', 5, 'L', NULL, 0))"));
    db().execute(
        QStringLiteral("INSERT INTO ChequeRequest (CR_Ident, CR_Reference, CR_Net) VALUES (2, 'R1', 100), "
                       "(5, 'R2', 200)"));
    db().execute(
        QStringLiteral("INSERT INTO Undertakings (IDNumber, MatterRef, DetailsOfUT) VALUES (1, 'M1', 'x'), "
                       "(9, 'M2', 'y'), (12, 'M3', 'z')"));
    // the highest row gone before the copy: numbers still start above every row left
    db().execute(QStringLiteral("DELETE FROM Undertakings WHERE IDNumber = 12"));

    QVector<QVector<QVariantList>> before;
    for (const Counted &c : kCounted)
        before << rowsOf(db(), c);
    // The rows were written with their numbers, as a copy or a restore writes them.
    platform::db::compactDataFile(mainDataFile());
    // Opened only after the compaction has finished with the file. Rebuild_Counter_Columns takes
    // no argument and works on this shared connection, so it must be open by then.
    common::DataConnection.open(mainDataFile());
    common::Rebuild_Counter_Columns();

    for (qsizetype i = 0; i < before.size(); ++i) {
        const Counted &c = kCounted[i];
        SCOPED_TRACE(c.table);
        EXPECT_EQ(rowsOf(common::DataConnection, c), before[i]);
        // Taken from the rows still there: for Undertakings that is 9, since 12 was deleted before
        // the copy, and the new row must get at least 10.
        const qint64 highest =
            common::DataConnection.scalar(QStringLiteral(R"(SELECT MAX(%1) FROM %2)").arg(c.column, c.table))
                .toLongLong();
        common::DataConnection.execute(QString::fromUtf8(c.insertNew));
        const auto rs = common::DataConnection.query(
            QStringLiteral(R"(SELECT %1 AS Id FROM %2 ORDER BY %1)").arg(c.column, c.table));
        ASSERT_EQ(rs.recordCount(), before[i].size() + 1);
        // The rows are sorted by number, so the last one has the highest. Had the new BankRec row
        // been given a free 9, the last would still be 41 and the comparison below would fail.
        auto newest = rs;
        newest.moveLast();
        EXPECT_GT(newest.integer(QStringLiteral("Id")), highest);
        // COUNT(DISTINCT) leaves out nulls and counts duplicates once, so it equals the row count
        // only if every row has a number of its own.
        EXPECT_EQ(common::DataConnection
                      .scalar(QStringLiteral(R"(SELECT COUNT(DISTINCT %1) FROM %2)").arg(c.column, c.table))
                      .toInt(),
                  rs.recordCount());
    }
}

TEST_F(CommonCounterRebuildTest, RefusesAFileWhoseNumberIsNotTheTablesKey)
{
    common::DataConnection.open(mainDataFile());
    // The new table has the right column name and type but no primary key, so SQLite would not
    // number its rows: an insert without CR_Ident would store null.
    common::DataConnection.execute(QStringLiteral("DROP TABLE ChequeRequest"));
    common::DataConnection.execute(
        QStringLiteral("CREATE TABLE ChequeRequest (CR_Reference TEXT, CR_Ident INTEGER)"));
    try {
        common::Rebuild_Counter_Columns();
        // FAIL returns from the test without throwing a DbError, so the handler below cannot
        // swallow it.
        FAIL() << "a plain column was taken for the table's numbering";
    } catch (const DbError &e) {
        EXPECT_EQ(e.category(), ErrorCategory::Other);
        EXPECT_TRUE(e.description().contains(QStringLiteral("ChequeRequest.CR_Ident"))) << e.what();
    }

    // Being part of a key is not enough either. SQLite fills in numbers only for a column that is
    // the whole INTEGER PRIMARY KEY, not for one of two key columns.
    common::DataConnection.execute(QStringLiteral("DROP TABLE ChequeRequest"));
    common::DataConnection.execute(QStringLiteral("CREATE TABLE ChequeRequest (CR_Reference TEXT, CR_Ident "
                                                  "INTEGER, PRIMARY KEY (CR_Reference, CR_Ident))"));
    EXPECT_THROW(common::Rebuild_Counter_Columns(), DbError);

    common::DataConnection.execute(QStringLiteral("DROP TABLE ChequeRequest"));
    try {
        common::Rebuild_Counter_Columns();
        FAIL() << "a missing table passed";
    } catch (const DbError &e) {
        // A table that is absent has its own category, distinct from the Other given for a table
        // of the wrong shape.
        EXPECT_EQ(e.category(), ErrorCategory::MissingObject);
    }
}

} // namespace
