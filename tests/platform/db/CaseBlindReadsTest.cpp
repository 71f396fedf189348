// The case-blind columns on each engine: the codes a server keeps as plain text (OneCaseTexts.h), the folded
// ones it keeps as plain text read through lower(col), and the ones it keeps as citext give the same rows to
// every read the program makes of them, compared, ranged, matched, grouped and ordered.
#include "DbTestSupport.h"

#include "platform/db/Catalog.h"
#include "platform/db/OneCaseTexts.h"
#include "support/TestServer.h"

#include <QTemporaryDir>

using namespace platform::db;

namespace {

using dbtest::Store;

// A read and the rows it gives on both engines, each row's values joined by spaces.
struct SameRows
{
    const char *what;
    QString sql;
    Params params;
    QStringList found;
};

// Tables named as the program's, in its DDL's words, with codes written as the program writes them (the
// types and sides in upper case) and references, supplier codes and names in any case.
class DbCaseBlindReadsTest : public ::testing::TestWithParam<Store>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        location = dbtest::emptyDataFile(GetParam(), dir, QStringLiteral("caseblind"));
        conn.open(location, true);
        conn.execute(QStringLiteral("CREATE TABLE Transactions (Number INTEGER, Type TEXT COLLATE NOCASE, "
                                    "Details TEXT COLLATE NOCASE)"));
        conn.execute(QStringLiteral("CREATE INDEX Transactions_Type ON Transactions (Type, Number)"));
        conn.execute(
            QStringLiteral("CREATE TABLE MatterTrans (MatterRef TEXT COLLATE NOCASE, TransLink "
                           "INTEGER, DebitCredit TEXT COLLATE NOCASE, SuppCode TEXT COLLATE NOCASE)"));
        conn.execute(QStringLiteral("CREATE INDEX MatterTrans_SuppCode ON MatterTrans (SuppCode)"));
        conn.execute(QStringLiteral("CREATE INDEX MatterTrans_Matter ON MatterTrans (MatterRef, TransLink)"));
        conn.execute(
            QStringLiteral("CREATE TABLE Matter_Details (Number TEXT COLLATE NOCASE PRIMARY KEY, Name "
                           "TEXT COLLATE NOCASE)"));
        const struct
        {
            int number;
            const char *type, *details, *matter, *side, *supplier;
        } lines[] = {
            {1, "BP", "Rent", "smi001", "OC", "ACME"},
            {2, "BR", "rent due", "SMI002", "CD", "acme"},
            {3, "JD", "RENT_A", "Smi001", "OD", "Acme_1"},
            {4, "JC", "a_b", "A_B01", "OC", "acmex1"},
            {5, "TD", "Transfer", "AB001", "CC", "B-SUP"},
            {6, "TC", "transfer in", "ab001", "CD", nullptr},
            {7, "MM", "memo", "SMI002", "OD", "b_sup"},
            {8, "CC", "Credit note", "a-b01", "OC", "\u00e9lec"},
            {9, "BP", "Fees: Smith", "\u00e9mile1", "OC", "\u00c9LEC"},
            {10, "UB", "Billed", "Zed01", "OD", "Zed"},
        };
        for (const auto &l : lines) {
            conn.execute(QStringLiteral("INSERT INTO Transactions (Number, Type, Details) VALUES (?, ?, ?)"),
                         {l.number, QLatin1String(l.type), QString::fromUtf8(l.details)});
            conn.execute(
                QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, DebitCredit, SuppCode) "
                               "VALUES (?, ?, ?, ?)"),
                {QString::fromUtf8(l.matter), l.number, QLatin1String(l.side),
                 l.supplier ? QVariant(QString::fromUtf8(l.supplier)) : QVariant()});
        }
        for (const char *matter : {"SMI001", "smi002", "A_B01", "AB001", "A-B01", "\u00c9MILE1", "zed01"})
            conn.execute(
                QStringLiteral("INSERT INTO Matter_Details (Number, Name) VALUES (?, ?)"),
                {QString::fromUtf8(matter), QString::fromUtf8(matter).toLower() + QStringLiteral(" name")});
    }

    // Each row's values joined by spaces.
    QStringList rows(const QString &sql, const Params &params)
    {
        QStringList out;
        conn.forEachRow(sql, params, [&](const QVector<QVariant> &row) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << v.toString();
            out << cells.join(u' ');
        });
        return out;
    }

    QTemporaryDir dir;
    QString location;
    Connection conn;
};

TEST_P(DbCaseBlindReadsTest, EveryReadOfACaseBlindColumnGivesTheSameRowsOnBothEngines)
{
    const SameRows cases[] = {
        {"a type bound as the program binds it",
         QStringLiteral("SELECT Number FROM Transactions WHERE Type = ? ORDER BY Number"),
         {QStringLiteral("BP")},
         {QStringLiteral("1"), QStringLiteral("9")}},
        {"types in a list",
         QStringLiteral("SELECT Number FROM Transactions WHERE Type IN (?, ?) ORDER BY Number"),
         {QStringLiteral("JD"), QStringLiteral("TC")},
         {QStringLiteral("3"), QStringLiteral("6")}},
        {"a type's pattern (the day book's journals)",
         QStringLiteral("SELECT Number FROM Transactions WHERE Type LIKE ? ORDER BY Type, Number"),
         {QStringLiteral("J%")},
         {QStringLiteral("4"), QStringLiteral("3")}},
        {"a range of types and the index's order",
         QStringLiteral(
             "SELECT Type, Number FROM Transactions WHERE Type >= ? AND Type <= ? ORDER BY Type, Number"),
         {QStringLiteral("BR"), QStringLiteral("JC")},
         {QStringLiteral("BR 2"), QStringLiteral("CC 8"), QStringLiteral("JC 4")}},
        {"types grouped",
         QStringLiteral("SELECT Type, COUNT(*) FROM Transactions GROUP BY Type ORDER BY Type"),
         {},
         {QStringLiteral("BP 2"), QStringLiteral("BR 1"), QStringLiteral("CC 1"), QStringLiteral("JC 1"),
          QStringLiteral("JD 1"), QStringLiteral("MM 1"), QStringLiteral("TC 1"), QStringLiteral("TD 1"),
          QStringLiteral("UB 1")}},
        {"a side in a CASE and a bound side",
         QStringLiteral(
             "SELECT SUM(CASE WHEN m.DebitCredit = 'OD' THEN 1 ELSE 0 END), COUNT(*) FROM "
             "MatterTrans m JOIN Transactions t ON t.Number = m.TransLink WHERE m.DebitCredit IN (?, "
             "?) AND t.Type <> ?"),
         {QStringLiteral("OD"), QStringLiteral("OC"), QStringLiteral("MM")},
         {QStringLiteral("2 6")}},
        // The folded matter numbers, read as the program reads them.
        {"a matter bound in another case",
         QStringLiteral("SELECT TransLink FROM MatterTrans WHERE MatterRef COLLATE NOCASE = ? COLLATE NOCASE "
                        "ORDER BY TransLink"),
         {QStringLiteral("SMI001")},
         {QStringLiteral("1"), QStringLiteral("3")}},
        {"matters in a list",
         QStringLiteral(
             "SELECT TransLink FROM MatterTrans WHERE MatterRef COLLATE NOCASE IN (? COLLATE NOCASE, "
             "? COLLATE NOCASE) ORDER BY TransLink"),
         {QStringLiteral("smi002"), QStringLiteral("AB001")},
         {QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")}},
        {"a matter against a text in the statement",
         QStringLiteral("SELECT TransLink FROM MatterTrans WHERE MatterRef COLLATE NOCASE = 'ZED01' COLLATE "
                        "NOCASE"),
         {},
         {QStringLiteral("10")}},
        {"matters chosen by a read of their own",
         QStringLiteral("SELECT TransLink FROM MatterTrans WHERE MatterRef COLLATE NOCASE IN (SELECT Number "
                        "COLLATE NOCASE FROM Matter_Details WHERE Name LIKE ?) ORDER BY TransLink"),
         {QStringLiteral("SMI%")},
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("7")}},
        {"lines joined case-blind to their matters, each matter in its own spelling",
         QStringLiteral(
             "SELECT MIN(m.Number COLLATE BINARY), COUNT(*) FROM MatterTrans l JOIN Matter_Details m ON "
             "m.Number COLLATE NOCASE = l.MatterRef COLLATE NOCASE GROUP BY m.Number COLLATE NOCASE ORDER BY "
             "m.Number COLLATE NOCASE"),
         {},
         {QStringLiteral("A-B01 1"), QStringLiteral("A_B01 1"), QStringLiteral("AB001 2"),
          QStringLiteral("SMI001 2"), QStringLiteral("smi002 2"), QStringLiteral("zed01 1")}},
        {"lines grouped by matter, a group shown in its least spelling by bytes",
         QStringLiteral("SELECT MIN(MatterRef COLLATE BINARY), COUNT(*) FROM MatterTrans GROUP BY MatterRef "
                        "COLLATE NOCASE ORDER BY MatterRef COLLATE NOCASE"),
         {},
         {QStringLiteral("a-b01 1"), QStringLiteral("A_B01 1"), QStringLiteral("AB001 2"),
          QStringLiteral("Smi001 2"), QStringLiteral("SMI002 2"), QStringLiteral("Zed01 1"),
          QString::fromUtf8("\u00e9mile1 1")}},
        {"matters ordered: letters folded, then byte order",
         QStringLiteral("SELECT Number FROM Matter_Details ORDER BY Number COLLATE NOCASE DESC"),
         {},
         {QString::fromUtf8("\u00c9MILE1"), QStringLiteral("zed01"), QStringLiteral("smi002"),
          QStringLiteral("SMI001"), QStringLiteral("AB001"), QStringLiteral("A_B01"),
          QStringLiteral("A-B01")}},
        {"a matter's range",
         QStringLiteral(
             "SELECT Number FROM Matter_Details WHERE Number COLLATE NOCASE >= ? COLLATE NOCASE AND "
             "Number COLLATE NOCASE <= ? COLLATE NOCASE ORDER BY Number COLLATE NOCASE"),
         {QStringLiteral("a_b01"), QStringLiteral("SMI999")},
         {QStringLiteral("A_B01"), QStringLiteral("AB001"), QStringLiteral("SMI001"),
          QStringLiteral("smi002")}},
        {"a matter's pattern with a one-letter wildcard",
         QStringLiteral(
             "SELECT TransLink FROM MatterTrans WHERE MatterRef COLLATE NOCASE LIKE ? COLLATE NOCASE "
             "ORDER BY TransLink"),
         {QStringLiteral("A_B%")},
         {QStringLiteral("4"), QStringLiteral("8")}},
        {"a matter's pattern in another case",
         QStringLiteral("SELECT Number FROM Matter_Details WHERE Number COLLATE NOCASE LIKE ? COLLATE NOCASE "
                        "ORDER BY Number COLLATE NOCASE"),
         {QStringLiteral("%b0%")},
         {QStringLiteral("A-B01"), QStringLiteral("A_B01"), QStringLiteral("AB001")}},
        {"a name's pattern in another case",
         QStringLiteral("SELECT Number FROM Transactions WHERE Details LIKE ? ORDER BY Number"),
         {QStringLiteral("%RENT%")},
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
        {"names ordered",
         QStringLiteral("SELECT Details FROM Transactions WHERE Number IN (1, 3, 4, 5) ORDER BY Details"),
         {},
         {QStringLiteral("a_b"), QStringLiteral("Rent"), QStringLiteral("RENT_A"),
          QStringLiteral("Transfer")}},
        {"only ASCII letters fold",
         QStringLiteral("SELECT Number FROM Matter_Details WHERE Number COLLATE NOCASE = ? COLLATE NOCASE"),
         {QString::fromUtf8("\u00e9mile1")},
         {}},
        // The folded supplier code, read as the supplier reports read it.
        {"a supplier's code bound in another case",
         QStringLiteral("SELECT m.TransLink FROM MatterTrans m INNER JOIN Transactions t ON t.Number = "
                        "m.TransLink WHERE m.SuppCode COLLATE NOCASE = ? COLLATE NOCASE AND t.Number > ? "
                        "ORDER BY t.Number"),
         {QStringLiteral("Acme"), 0},
         {QStringLiteral("1"), QStringLiteral("2")}},
        {"a supplier's code against a text in the statement",
         QStringLiteral("SELECT TransLink FROM MatterTrans WHERE SuppCode COLLATE NOCASE = 'b-sup' COLLATE "
                        "NOCASE"),
         {},
         {QStringLiteral("5")}},
        {"only ASCII letters of a supplier's code fold",
         QStringLiteral("SELECT TransLink FROM MatterTrans WHERE SuppCode COLLATE NOCASE = ? COLLATE NOCASE"),
         {QString::fromUtf8("\u00e9LEC")},
         {QStringLiteral("8")}},
        {"a supplier's code's pattern with a one-letter wildcard",
         QStringLiteral(
             "SELECT TransLink FROM MatterTrans WHERE SuppCode COLLATE NOCASE LIKE ? COLLATE NOCASE "
             "ORDER BY TransLink"),
         {QStringLiteral("ACME_%")},
         {QStringLiteral("3"), QStringLiteral("4")}},
        {"supplier codes ordered: letters folded, then byte order",
         QStringLiteral(
             "SELECT SuppCode FROM MatterTrans WHERE SuppCode IS NOT NULL AND TransLink > 2 ORDER BY "
             "SuppCode COLLATE NOCASE"),
         {},
         {QStringLiteral("Acme_1"), QStringLiteral("acmex1"), QStringLiteral("B-SUP"),
          QStringLiteral("b_sup"), QStringLiteral("Zed"), QString::fromUtf8("\u00c9LEC"),
          QString::fromUtf8("\u00e9lec")}},
        {"supplier codes grouped",
         QStringLiteral(
             "SELECT COUNT(*), MAX(TransLink) FROM MatterTrans WHERE SuppCode IS NOT NULL GROUP BY "
             "SuppCode COLLATE NOCASE ORDER BY SuppCode COLLATE NOCASE"),
         {},
         {QStringLiteral("2 2"), QStringLiteral("1 3"), QStringLiteral("1 4"), QStringLiteral("1 5"),
          QStringLiteral("1 7"), QStringLiteral("1 10"), QStringLiteral("1 9"), QStringLiteral("1 8")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rows(c.sql, c.params), c.found);
    }
}

// The one-case and folded columns are plain text on a server (their compares and sorts cost what a text's
// do), the other case-blind ones citext; a file keeps every one NOCASE.
TEST_P(DbCaseBlindReadsTest, OnlyTheOneCaseAndFoldedColumnsArePlainTextOnAServer)
{
    const bool server = GetParam() == Store::Server;
    QStringList found, expected;
    for (const char *table : {"Transactions", "MatterTrans"}) {
        const QString name = QLatin1String(table);
        for (const ColumnDefinition &c : columnDefinitionsOf(conn, name)) {
            if (!c.type.contains(QLatin1String("text"), Qt::CaseInsensitive))
                continue;
            const bool plain = !server || isOneCaseColumn(name, c.name) || isFoldedColumn(name, c.name);
            found << QStringLiteral("%1.%2 %3").arg(name, c.name.toLower(), c.type.toLower());
            expected << QStringLiteral("%1.%2 %3")
                            .arg(name, c.name.toLower(),
                                 plain ? QStringLiteral("text") : QStringLiteral("citext"));
        }
    }
    EXPECT_EQ(found.size(), 5);
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(found.contains(QStringLiteral("Transactions.type text")));
    EXPECT_TRUE(found.contains(QStringLiteral("MatterTrans.suppcode text")));
    EXPECT_TRUE(found.contains(QStringLiteral("MatterTrans.matterref text")));
}

// A read of a folded column as the program writes it is served by the column's index on both engines: a
// file's NOCASE index, a server's on lower(col).
TEST_P(DbCaseBlindReadsTest, AFoldedColumnsReadUsesItsIndex)
{
    const struct
    {
        const char *index;
        QString read;
    } cases[] = {
        {"MatterTrans_SuppCode",
         QStringLiteral(
             "SELECT TransLink FROM MatterTrans WHERE SuppCode COLLATE NOCASE = 'acme' COLLATE NOCASE")},
        {"MatterTrans_Matter",
         QStringLiteral("SELECT TransLink FROM MatterTrans WHERE MatterRef COLLATE NOCASE = ? COLLATE NOCASE "
                        "ORDER BY MatterRef COLLATE NOCASE, TransLink")},
    };
    const bool server = GetParam() == Store::Server;
    // Ten rows: without this the server reads them all, whatever the index.
    if (server)
        conn.execute(QStringLiteral("SET enable_seqscan = off"));
    for (const auto &c : cases) {
        const QStringList plan =
            rows((server ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + c.read,
                 c.read.contains(u'?') ? Params{QStringLiteral("SMI001")} : Params{});
        EXPECT_TRUE(plan.join(u'\n').contains(QLatin1String(c.index), Qt::CaseInsensitive))
            << plan.join(u'\n').toStdString();
    }
    if (server)
        conn.execute(QStringLiteral("RESET enable_seqscan"));
}

DBTEST_ON_EVERY_STORE(DbCaseBlindReadsTest);

// The nominal lines' codes and sides, folded, beside the chart's codes, which stay case-blind of their own:
// codes and sides in any case, as a practice's older lines may hold them.
class DbCaseBlindNominalReadsTest : public DbCaseBlindReadsTest
{
protected:
    void SetUp() override
    {
        DbCaseBlindReadsTest::SetUp();
        conn.execute(QStringLiteral("CREATE TABLE Nominal (Code TEXT COLLATE NOCASE NOT NULL PRIMARY KEY)"));
        conn.execute(
            QStringLiteral("CREATE TABLE NominalTrans (NomCode TEXT COLLATE NOCASE, TransLink INTEGER, "
                           "DebitCredit TEXT COLLATE NOCASE, TransNet INTEGER)"));
        conn.execute(QStringLiteral("CREATE INDEX NominalTrans_Code ON NominalTrans (NomCode, TransLink)"));
        for (const char *code : {"76AB", "7650", "10ab", "82VT", "0100"})
            conn.execute(QStringLiteral("INSERT INTO Nominal (Code) VALUES (?)"), {QLatin1String(code)});
        const struct
        {
            int link;
            const char *code, *side;
            int net;
        } lines[] = {
            {1, "76ab", "D", 100}, {1, "10AB", "C", 100}, {2, "76AB", "d", 20}, {2, "82vt", "c", 20},
            {3, "76Ab", "c", 5},   {3, "10ab", "D", 5},   {4, "7650", "C", 1},  {4, "0100", "d", 1},
            {5, "b1", "D", 7},     {5, "C1", "C", 7},
        };
        for (const auto &l : lines)
            conn.execute(
                QStringLiteral("INSERT INTO NominalTrans (NomCode, TransLink, DebitCredit, TransNet) "
                               "VALUES (?, ?, ?, ?)"),
                {QLatin1String(l.code), l.link, QLatin1String(l.side), l.net});
    }
};

TEST_P(DbCaseBlindNominalReadsTest, EveryReadOfANominalLinesCodeOrSideGivesTheSameRowsOnBothEngines)
{
    const SameRows cases[] = {
        {"an account's code bound in another case",
         QStringLiteral("SELECT TransLink FROM NominalTrans WHERE NomCode COLLATE NOCASE = ? COLLATE NOCASE "
                        "ORDER BY TransLink"),
         {QStringLiteral("76aB")},
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
        {"lines grouped on their code's text and signed by a side named in both its cases, then joined "
         "case-blind "
         "to their accounts",
         QStringLiteral(
             "SELECT n.Code, SUM(s.Net) FROM Nominal n LEFT JOIN (SELECT NomCode, SUM(CASE DebitCredit "
             "WHEN 'D' THEN TransNet WHEN 'd' THEN TransNet WHEN 'C' THEN -TransNet WHEN 'c' THEN "
             "-TransNet ELSE 0 END) AS Net FROM NominalTrans GROUP BY NomCode) s ON s.NomCode COLLATE "
             "NOCASE = n.Code COLLATE NOCASE GROUP BY n.Code ORDER BY n.Code"),
         {},
         {QStringLiteral("0100 1"), QStringLiteral("10ab -95"), QStringLiteral("7650 -1"),
          QStringLiteral("76AB 115"), QStringLiteral("82VT -20")}},
        {"a range of codes in the case-blind order",
         QStringLiteral(
             "SELECT TransLink, NomCode FROM NominalTrans WHERE NomCode COLLATE NOCASE >= ? COLLATE "
             "NOCASE AND NomCode COLLATE NOCASE <= ? COLLATE NOCASE ORDER BY NomCode COLLATE NOCASE, "
             "TransLink"),
         {QStringLiteral("10AA"), QStringLiteral("76zz")},
         {QStringLiteral("1 10AB"), QStringLiteral("3 10ab"), QStringLiteral("4 7650"),
          QStringLiteral("1 76ab"), QStringLiteral("2 76AB"), QStringLiteral("3 76Ab")}},
        {"codes left out by a list",
         QStringLiteral(
             "SELECT COUNT(*) FROM NominalTrans WHERE NomCode COLLATE NOCASE NOT IN ('82VT' COLLATE "
             "NOCASE, ? COLLATE NOCASE)"),
         {QStringLiteral("76ab")},
         {QStringLiteral("6")}},
        {"a code's pattern with a one-letter wildcard",
         QStringLiteral(
             "SELECT TransLink FROM NominalTrans WHERE NomCode COLLATE NOCASE LIKE ? COLLATE NOCASE "
             "ORDER BY TransLink"),
         {QStringLiteral("1_AB")},
         {QStringLiteral("1"), QStringLiteral("3")}},
        {"codes grouped and ordered: letters folded, then byte order",
         QStringLiteral("SELECT COUNT(*), MAX(TransLink) FROM NominalTrans GROUP BY NomCode COLLATE NOCASE "
                        "ORDER BY NomCode COLLATE NOCASE"),
         {},
         {QStringLiteral("1 4"), QStringLiteral("2 3"), QStringLiteral("1 4"), QStringLiteral("3 3"),
          QStringLiteral("1 2"), QStringLiteral("1 5"), QStringLiteral("1 5")}},
        {"sides in a CASE of each form",
         QStringLiteral(
             "SELECT SUM(CASE WHEN DebitCredit COLLATE NOCASE = 'D' COLLATE NOCASE THEN 1 ELSE 0 END), "
             "SUM(CASE DebitCredit COLLATE NOCASE WHEN 'C' COLLATE NOCASE THEN 1 ELSE 0 END) FROM "
             "NominalTrans"),
         {},
         {QStringLiteral("5 5")}},
        {"a line's lowest code as it is written",
         QStringLiteral(
             "SELECT (SELECT x.NomCode FROM NominalTrans x WHERE x.TransLink = l.TransLink ORDER BY "
             "x.NomCode COLLATE NOCASE LIMIT 1) FROM NominalTrans l WHERE l.TransLink IN (1, 5) "
             "GROUP BY l.TransLink ORDER BY l.TransLink"),
         {},
         {QStringLiteral("10AB"), QStringLiteral("b1")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rows(c.sql, c.params), c.found);
    }
}

// The lines' code and side plain text on a server, the chart's code citext; a file keeps each NOCASE. An
// account's lines are read from the index that leads by the code, a server's on lower(NomCode).
TEST_P(DbCaseBlindNominalReadsTest, TheLinesCodeAndSideArePlainTextReadThroughTheirIndex)
{
    const bool server = GetParam() == Store::Server;
    QStringList found;
    for (const char *table : {"Nominal", "NominalTrans"})
        for (const ColumnDefinition &c : columnDefinitionsOf(conn, QLatin1String(table)))
            if (c.type.contains(QLatin1String("text"), Qt::CaseInsensitive))
                found << QStringLiteral("%1.%2 %3")
                             .arg(QLatin1String(table), c.name.toLower(), c.type.toLower());
    EXPECT_EQ(found, QStringList({QStringLiteral("Nominal.code ") + (server ? "citext" : "text"),
                                  QStringLiteral("NominalTrans.nomcode text"),
                                  QStringLiteral("NominalTrans.debitcredit text")}));
    const QString read = QStringLiteral(
        "SELECT TransLink FROM NominalTrans WHERE NomCode COLLATE NOCASE = '76ab' COLLATE NOCASE");
    QStringList plan;
    if (server) {
        conn.execute(QStringLiteral("SET enable_seqscan = off"));
        plan = rows(QStringLiteral("EXPLAIN ") + read, {});
        conn.execute(QStringLiteral("RESET enable_seqscan"));
    } else {
        plan = rows(QStringLiteral("EXPLAIN QUERY PLAN ") + read, {});
    }
    EXPECT_TRUE(plan.join(u'\n').contains(QStringLiteral("NominalTrans_Code"), Qt::CaseInsensitive))
        << plan.join(u'\n').toStdString();
}

DBTEST_ON_EVERY_STORE(DbCaseBlindNominalReadsTest);

// The fee earners' codes, folded, and the columns that name one: the time lines' and the clients' partners,
// written in any case, as a practice's older rows may hold them.
class DbCaseBlindFeeEarnerReadsTest : public DbCaseBlindReadsTest
{
protected:
    void SetUp() override
    {
        DbCaseBlindReadsTest::SetUp();
        conn.execute(QStringLiteral("CREATE TABLE FeeEarners (Code TEXT COLLATE NOCASE NOT NULL PRIMARY KEY, "
                                    "Description TEXT COLLATE NOCASE)"));
        conn.execute(QStringLiteral("CREATE UNIQUE INDEX FeeEarners_Code ON FeeEarners (Code)"));
        conn.execute(
            QStringLiteral("CREATE TABLE TimeTrans (FeeEarner TEXT COLLATE NOCASE, TransLink INTEGER)"));
        conn.execute(
            QStringLiteral("CREATE INDEX TimeTrans_FeeEarnerLink ON TimeTrans (FeeEarner, TransLink)"));
        conn.execute(QStringLiteral("CREATE TABLE Client_Details (Reference TEXT COLLATE NOCASE NOT NULL "
                                    "PRIMARY KEY, Partner TEXT COLLATE NOCASE)"));
        for (const char *code : {"JMS", "ark", "Pdl", "A_B", "AXB"})
            conn.execute(QStringLiteral("INSERT INTO FeeEarners (Code, Description) VALUES (?, ?)"),
                         {QLatin1String(code), QLatin1String(code) + QStringLiteral(" name")});
        const struct
        {
            const char *earner;
            int link;
        } lines[] = {{"jms", 1}, {"JMS", 2},   {"Jms", 3}, {"ARK", 4},
                     {"pdl", 5}, {nullptr, 6}, {"axb", 7}, {"a_b", 8}};
        for (const auto &l : lines)
            conn.execute(QStringLiteral("INSERT INTO TimeTrans (FeeEarner, TransLink) VALUES (?, ?)"),
                         {l.earner ? QVariant(QLatin1String(l.earner)) : QVariant(), l.link});
        const struct
        {
            const char *reference, *partner;
        } clients[] = {{"SMI001", "jms"}, {"ABC001", "ARK"}, {"XYZ001", nullptr}, {"DEF001", "Jms"}};
        for (const auto &c : clients)
            conn.execute(
                QStringLiteral("INSERT INTO Client_Details (Reference, Partner) VALUES (?, ?)"),
                {QLatin1String(c.reference), c.partner ? QVariant(QLatin1String(c.partner)) : QVariant()});
    }
};

TEST_P(DbCaseBlindFeeEarnerReadsTest, EveryReadOfAFeeEarnersCodeGivesTheSameRowsOnBothEngines)
{
    const SameRows cases[] = {
        {"a fee earner's lines bound in another case",
         QStringLiteral("SELECT TransLink FROM TimeTrans WHERE FeeEarner COLLATE NOCASE = ? COLLATE NOCASE "
                        "ORDER BY TransLink"),
         {QStringLiteral("jMs")},
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
        {"fee earners in a list",
         QStringLiteral(
             "SELECT TransLink FROM TimeTrans WHERE FeeEarner COLLATE NOCASE IN (? COLLATE NOCASE, ? "
             "COLLATE NOCASE) ORDER BY TransLink"),
         {QStringLiteral("Ark"), QStringLiteral("PDL")},
         {QStringLiteral("4"), QStringLiteral("5")}},
        {"each fee earner with their lines joined case-blind, in the case-blind order",
         QStringLiteral("SELECT f.Code, COUNT(tt.TransLink) FROM FeeEarners f LEFT JOIN TimeTrans tt ON "
                        "tt.FeeEarner COLLATE NOCASE = f.Code COLLATE NOCASE GROUP BY f.Code ORDER BY f.Code "
                        "COLLATE NOCASE"),
         {},
         {QStringLiteral("A_B 1"), QStringLiteral("ark 1"), QStringLiteral("AXB 1"), QStringLiteral("JMS 3"),
          QStringLiteral("Pdl 1")}},
        {"a range of fee earners typed in another case",
         QStringLiteral("SELECT Code FROM FeeEarners WHERE Code COLLATE NOCASE >= ? COLLATE NOCASE AND Code "
                        "COLLATE NOCASE <= ? COLLATE NOCASE ORDER BY Code COLLATE NOCASE"),
         {QStringLiteral("b"), QStringLiteral("PZZ")},
         {QStringLiteral("JMS"), QStringLiteral("Pdl")}},
        {"a fee earner's pattern with a one-letter wildcard",
         QStringLiteral(
             "SELECT TransLink FROM TimeTrans WHERE FeeEarner COLLATE NOCASE LIKE ? COLLATE NOCASE "
             "ORDER BY TransLink"),
         {QStringLiteral("A_B")},
         {QStringLiteral("7"), QStringLiteral("8")}},
        {"lines grouped by fee earner, a group shown in its least spelling by bytes",
         QStringLiteral(
             "SELECT MIN(FeeEarner COLLATE BINARY), COUNT(*) FROM TimeTrans WHERE FeeEarner IS NOT "
             "NULL GROUP BY FeeEarner COLLATE NOCASE ORDER BY FeeEarner COLLATE NOCASE DESC"),
         {},
         {QStringLiteral("pdl 1"), QStringLiteral("JMS 3"), QStringLiteral("axb 1"), QStringLiteral("ARK 1"),
          QStringLiteral("a_b 1")}},
        {"clients grouped by partner case-blind and joined to the fee earners, none first",
         QStringLiteral(
             "SELECT g.Partner, g.n, f.Code FROM (SELECT MIN(c.Partner COLLATE BINARY) AS Partner, "
             "COUNT(*) AS n FROM Client_Details c GROUP BY c.Partner COLLATE NOCASE) g LEFT JOIN "
             "FeeEarners f ON f.Code COLLATE NOCASE = g.Partner COLLATE NOCASE ORDER BY g.Partner "
             "COLLATE NOCASE NULLS FIRST"),
         {},
         {QStringLiteral(" 1 "), QStringLiteral("ARK 1 ark"), QStringLiteral("Jms 2 JMS")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rows(c.sql, c.params), c.found);
    }
}

// The codes and the columns naming one are plain text on a server, and the fee earners' key case-blind
// unique there by FeeEarners_Code; a fee earner's lines are read from the index that leads by the code.
TEST_P(DbCaseBlindFeeEarnerReadsTest, TheCodesArePlainTextTheKeyCaseBlindUniqueAndReadThroughTheirIndex)
{
    const bool server = GetParam() == Store::Server;
    QStringList found;
    for (const char *table : {"FeeEarners", "TimeTrans", "Client_Details"})
        for (const ColumnDefinition &c : columnDefinitionsOf(conn, QLatin1String(table)))
            if (c.type.contains(QLatin1String("text"), Qt::CaseInsensitive))
                found << QStringLiteral("%1.%2 %3")
                             .arg(QLatin1String(table), c.name.toLower(), c.type.toLower());
    const QString caseBlind = server ? QStringLiteral("citext") : QStringLiteral("text");
    EXPECT_EQ(found, QStringList({QStringLiteral("FeeEarners.code text"),
                                  QStringLiteral("FeeEarners.description ") + caseBlind,
                                  QStringLiteral("TimeTrans.feeearner text"),
                                  QStringLiteral("Client_Details.reference ") + caseBlind,
                                  QStringLiteral("Client_Details.partner text")}));
    try {
        conn.execute(QStringLiteral("INSERT INTO FeeEarners (Code) VALUES ('jms')"));
        ADD_FAILURE() << "a code but for its case taken again";
    } catch (const DbError &e) {
        EXPECT_EQ(e.category(), ErrorCategory::DuplicateKey) << e.description().toStdString();
    }
    EXPECT_EQ(
        conn.execute(QStringLiteral("UPDATE FeeEarners SET Description = ? WHERE Code COLLATE NOCASE = ? "
                                    "COLLATE NOCASE"),
                     {QStringLiteral("renamed"), QStringLiteral("pdL")}),
        1);
    const QString read = QStringLiteral(
        "SELECT TransLink FROM TimeTrans WHERE FeeEarner COLLATE NOCASE = 'jms' COLLATE NOCASE");
    QStringList plan;
    if (server) {
        conn.execute(QStringLiteral("SET enable_seqscan = off"));
        plan = rows(QStringLiteral("EXPLAIN ") + read, {});
        conn.execute(QStringLiteral("RESET enable_seqscan"));
    } else {
        plan = rows(QStringLiteral("EXPLAIN QUERY PLAN ") + read, {});
    }
    EXPECT_TRUE(plan.join(u'\n').contains(QStringLiteral("TimeTrans_FeeEarnerLink"), Qt::CaseInsensitive))
        << plan.join(u'\n').toStdString();
}

DBTEST_ON_EVERY_STORE(DbCaseBlindFeeEarnerReadsTest);

// The suppliers, their lines and the cheque requests' account, with references in any case; the matter lines'
// supplier codes are the base fixture's.
class DbCaseBlindSupplierReadsTest : public DbCaseBlindReadsTest
{
protected:
    void SetUp() override
    {
        DbCaseBlindReadsTest::SetUp();
        conn.execute(QStringLiteral("CREATE TABLE Creditors (Reference TEXT COLLATE NOCASE NOT NULL PRIMARY "
                                    "KEY, Name TEXT COLLATE NOCASE, Balance INTEGER DEFAULT 0)"));
        conn.execute(QStringLiteral("CREATE UNIQUE INDEX Creditors_Reference ON Creditors (Reference)"));
        conn.execute(QStringLiteral("CREATE TABLE CreditorTrans (CreditorRef TEXT COLLATE NOCASE, TransLink "
                                    "INTEGER, Amount INTEGER)"));
        conn.execute(
            QStringLiteral("CREATE INDEX CreditorTrans_Creditor ON CreditorTrans (CreditorRef, TransLink)"));
        conn.execute(QStringLiteral("CREATE TABLE ChequeRequest (CR_Account TEXT COLLATE NOCASE, CR_Ident "
                                    "INTEGER PRIMARY KEY)"));
        conn.execute(QStringLiteral("CREATE INDEX ChequeRequest_Account ON ChequeRequest (CR_Account)"));
        const struct
        {
            const char *reference;
            int balance;
        } suppliers[] = {{"ACME", -30}, {"b-sup", 0}, {"Acme_1", 5}, {"ZED002", 0}};
        for (const auto &s : suppliers)
            conn.execute(
                QStringLiteral("INSERT INTO Creditors (Reference, Name, Balance) VALUES (?, ?, ?)"),
                {QLatin1String(s.reference), QLatin1String(s.reference) + QStringLiteral(" Ltd"), s.balance});
        const struct
        {
            const char *creditor;
            int link, amount;
        } lines[] = {{"acme", 1, -10}, {"ACME", 2, -15}, {"Acme", 3, -5}, {"acme_1", 4, 5}, {"B-SUP", 5, 0}};
        for (const auto &l : lines)
            conn.execute(
                QStringLiteral("INSERT INTO CreditorTrans (CreditorRef, TransLink, Amount) VALUES (?, "
                               "?, ?)"),
                {QLatin1String(l.creditor), l.link, l.amount});
        int ident = 0;
        for (const char *account : {"acme", "SMI001", "ACME", "zed002"})
            conn.execute(QStringLiteral("INSERT INTO ChequeRequest (CR_Account, CR_Ident) VALUES (?, ?)"),
                         {QLatin1String(account), ++ident});
    }
};

TEST_P(DbCaseBlindSupplierReadsTest, EveryReadOfASuppliersReferenceGivesTheSameRowsOnBothEngines)
{
    const SameRows cases[] = {
        {"a supplier's lines bound in another case",
         QStringLiteral("SELECT TransLink FROM CreditorTrans WHERE CreditorRef COLLATE NOCASE = ? COLLATE "
                        "NOCASE ORDER BY TransLink"),
         {QStringLiteral("aCmE")},
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
        {"a supplier found by its reference typed in another case",
         QStringLiteral("SELECT Reference, Balance FROM Creditors WHERE Reference COLLATE NOCASE = ? COLLATE "
                        "NOCASE"),
         {QStringLiteral("B-Sup")},
         {QStringLiteral("b-sup 0")}},
        {"a range of suppliers typed in another case, in the case-blind order",
         QStringLiteral("SELECT Reference FROM Creditors WHERE Reference COLLATE NOCASE >= ? COLLATE NOCASE "
                        "AND Reference COLLATE NOCASE <= ? COLLATE NOCASE ORDER BY Reference COLLATE NOCASE"),
         {QStringLiteral("acme"), QStringLiteral("bzz")},
         {QStringLiteral("ACME"), QStringLiteral("Acme_1"), QStringLiteral("b-sup")}},
        {"the lines of every supplier there, as the year end clears them",
         QStringLiteral("SELECT TransLink FROM CreditorTrans WHERE CreditorRef COLLATE NOCASE IN (SELECT "
                        "Reference COLLATE NOCASE FROM Creditors) ORDER BY TransLink"),
         {},
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
          QStringLiteral("5")}},
        {"each supplier beside its lines' sum grouped case-blind, as the balance check",
         QStringLiteral(
             "SELECT a.Reference, a.Balance, COALESCE(s.total, 0) FROM Creditors a LEFT JOIN "
             "(SELECT MIN(l.CreditorRef COLLATE BINARY) AS account, SUM(l.Amount) AS total FROM "
             "CreditorTrans l GROUP BY l.CreditorRef COLLATE NOCASE) s ON s.account COLLATE NOCASE "
             "= a.Reference COLLATE NOCASE ORDER BY a.Reference COLLATE NOCASE"),
         {},
         {QStringLiteral("ACME -30 -30"), QStringLiteral("Acme_1 5 5"), QStringLiteral("b-sup 0 0"),
          QStringLiteral("ZED002 0 0")}},
        {"the matter lines of each supplier joined by their code",
         QStringLiteral("SELECT c.Reference, m.TransLink FROM Creditors c INNER JOIN MatterTrans m ON "
                        "m.SuppCode COLLATE NOCASE = c.Reference COLLATE NOCASE ORDER BY c.Reference COLLATE "
                        "NOCASE, m.TransLink"),
         {},
         {QStringLiteral("ACME 1"), QStringLiteral("ACME 2"), QStringLiteral("Acme_1 3"),
          QStringLiteral("b-sup 5")}},
        {"a ledger's cheque requests by its account typed in another case",
         QStringLiteral(
             "SELECT CR_Ident FROM ChequeRequest WHERE CR_Account COLLATE NOCASE = ? COLLATE NOCASE "
             "ORDER BY CR_Ident"),
         {QStringLiteral("Acme")},
         {QStringLiteral("1"), QStringLiteral("3")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rows(c.sql, c.params), c.found);
    }
}

// The references and the columns naming one are plain text on a server, and the suppliers' key case-blind
// unique there by Creditors_Reference; a supplier's lines are read from the index that leads by the
// reference.
TEST_P(DbCaseBlindSupplierReadsTest, TheReferencesArePlainTextTheKeyCaseBlindUniqueAndReadThroughTheirIndex)
{
    const bool server = GetParam() == Store::Server;
    QStringList found;
    for (const char *table : {"Creditors", "CreditorTrans", "ChequeRequest"})
        for (const ColumnDefinition &c : columnDefinitionsOf(conn, QLatin1String(table)))
            if (c.type.contains(QLatin1String("text"), Qt::CaseInsensitive))
                found << QStringLiteral("%1.%2 %3")
                             .arg(QLatin1String(table), c.name.toLower(), c.type.toLower());
    const QString caseBlind = server ? QStringLiteral("citext") : QStringLiteral("text");
    EXPECT_EQ(found, QStringList({QStringLiteral("Creditors.reference text"),
                                  QStringLiteral("Creditors.name ") + caseBlind,
                                  QStringLiteral("CreditorTrans.creditorref text"),
                                  QStringLiteral("ChequeRequest.cr_account text")}));
    try {
        conn.execute(QStringLiteral("INSERT INTO Creditors (Reference) VALUES ('acme')"));
        ADD_FAILURE() << "a reference but for its case taken again";
    } catch (const DbError &e) {
        EXPECT_EQ(e.category(), ErrorCategory::DuplicateKey) << e.description().toStdString();
    }
    const QString read = QStringLiteral(
        "SELECT TransLink FROM CreditorTrans WHERE CreditorRef COLLATE NOCASE = 'acme' COLLATE NOCASE");
    QStringList plan;
    if (server) {
        conn.execute(QStringLiteral("SET enable_seqscan = off"));
        plan = rows(QStringLiteral("EXPLAIN ") + read, {});
        conn.execute(QStringLiteral("RESET enable_seqscan"));
    } else {
        plan = rows(QStringLiteral("EXPLAIN QUERY PLAN ") + read, {});
    }
    EXPECT_TRUE(plan.join(u'\n').contains(QStringLiteral("CreditorTrans_Creditor"), Qt::CaseInsensitive))
        << plan.join(u'\n').toStdString();
}

DBTEST_ON_EVERY_STORE(DbCaseBlindSupplierReadsTest);

} // namespace
