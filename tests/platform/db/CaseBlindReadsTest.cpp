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
    // Names the case in a failure's trace, as a mismatch of rows alone would not tell which read
    // gave them.
    const char *what;
    QString sql;
    Params params;
    // Compared as an ordered list, so a read of several rows needs an ORDER BY that leaves no
    // ties, or the engines could differ without either being wrong. A NULL shows as an empty text,
    // so a row with a NULL first starts with a space.
    QStringList found;
};

// Tables named as the program's, in its DDL's words, with codes written as the program writes them (the
// types and sides in upper case) and references, supplier codes and names in any case.
class DbCaseBlindReadsTest : public ::testing::TestWithParam<Store>
{
protected:
    // The plan of a read, the server's with its sequential scans off (a fixture's few rows it would read
    // whole whatever the index).
    QString planOf(const QString &read, const Params &params = {})
    {
        // The two engines word their plans differently, so callers look for a name in the text and
        // not for a whole line. The scan setting is put back straight after the plan is read, as
        // later statements of the same test use the same connection.
        const bool server = GetParam() == Store::Server;
        if (server)
            conn.execute(QStringLiteral("SET enable_seqscan = off"));
        const QStringList plan = rows(
            (server ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + read, params);
        if (server)
            conn.execute(QStringLiteral("RESET enable_seqscan"));
        // A plan can come as several rows, and they are joined so that one search covers each step
        // of it.
        return plan.join(u'\n');
    }

    // The text columns of the tables, each as "Table.column type".
    QStringList textColumns(std::initializer_list<const char *> tables)
    {
        // Columns come table by table in the order asked for and, within a table, in the order
        // columnDefinitionsOf gives. The tests compare the whole list, so a column too many or too
        // few fails as well. The filter on "text" lets citext through too, since that word
        // contains it, and drops the INTEGER and REAL ones.
        QStringList found;
        for (const char *table : tables)
            for (const ColumnDefinition &c : columnDefinitionsOf(conn, QLatin1String(table)))
                if (c.type.contains(QLatin1String("text"), Qt::CaseInsensitive))
                    found << QStringLiteral("%1.%2 %3")
                                 .arg(QLatin1String(table), c.name.toLower(), c.type.toLower());
        return found;
    }

    // Opens a fresh store and fills three tables whose rows hold the same code in several
    // spellings, so that a read that compares by bytes gives other rows than one that folds case.
    // The derived fixtures call this first and add their own tables through the open connection.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The store has to start empty, since SetUp creates its tables anew for each test, and
        // some derived fixtures create tables of the same name with other columns, such as
        // Client_Details.
        location = dbtest::emptyDataFile(GetParam(), dir, QStringLiteral("caseblind"));
        conn.open(location, true);
        // The DDL is in SQLite's words for both stores, with the text columns NOCASE. Which
        // columns a server keeps as plain text is told by table and column name, and so these
        // tables have to carry the program's own names.
        conn.execute(QStringLiteral("CREATE TABLE Transactions (Number INTEGER, Type TEXT COLLATE NOCASE, "
                                    "Details TEXT COLLATE NOCASE)"));
        // Led by Type and followed by Number, the order in which the range read below asks for its
        // rows.
        conn.execute(QStringLiteral("CREATE INDEX Transactions_Type ON Transactions (Type, Number)"));
        conn.execute(
            QStringLiteral("CREATE TABLE MatterTrans (MatterRef TEXT COLLATE NOCASE, TransLink "
                           "INTEGER, DebitCredit TEXT COLLATE NOCASE, SuppCode TEXT COLLATE NOCASE)"));
        conn.execute(QStringLiteral("CREATE INDEX MatterTrans_SuppCode ON MatterTrans (SuppCode)"));
        // Its first column serves the match on a matter and its second the order by TransLink,
        // which is how the index test's second read asks for its rows.
        conn.execute(QStringLiteral("CREATE INDEX MatterTrans_Matter ON MatterTrans (MatterRef, TransLink)"));
        conn.execute(
            QStringLiteral("CREATE TABLE Matter_Details (Number TEXT COLLATE NOCASE PRIMARY KEY, Name "
                           "TEXT COLLATE NOCASE)"));
        // Number is also the TransLink of the matter line, so one entry gives one transaction and
        // one line that join one to one. The matters and suppliers are chosen to collide when
        // folded (smi001 with Smi001, ACME with acme), to differ only where LIKE has a wildcard
        // (A_B01 beside a-b01) and to start with a letter outside ASCII (élec and ÉLEC), which
        // must not fold on either engine.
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
            // An absent supplier is bound as an empty QVariant and so stored as NULL; the reads
            // that order or group the supplier codes leave it out with IS NOT NULL.
            conn.execute(
                QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, DebitCredit, SuppCode) "
                               "VALUES (?, ?, ?, ?)"),
                {QString::fromUtf8(l.matter), l.number, QLatin1String(l.side),
                 l.supplier ? QVariant(QString::fromUtf8(l.supplier)) : QVariant()});
        }
        // Each name is the number in lower case with a suffix, so a pattern on Name has to cross
        // case to find it: SMI% finds smi001 name. Several numbers are spelled otherwise than in
        // the lines (smi002 here, SMI002 there), so a join by bytes would lose lines.
        for (const char *matter : {"SMI001", "smi002", "A_B01", "AB001", "A-B01", "\u00c9MILE1", "zed01"})
            conn.execute(
                QStringLiteral("INSERT INTO Matter_Details (Number, Name) VALUES (?, ?)"),
                {QString::fromUtf8(matter), QString::fromUtf8(matter).toLower() + QStringLiteral(" name")});
    }

    // Each row's values joined by spaces.
    QStringList rows(const QString &sql, const Params &params)
    {
        // Each value goes through QVariant::toString, so integers of different widths compare
        // equal as text. The values are joined by a single space and a NULL adds an empty one, so
        // a row of NULL, 1 and NULL reads as a 1 between two spaces.
        QStringList out;
        conn.forEachRow(sql, params, [&](const QVector<QVariant> &row) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << v.toString();
            out << cells.join(u' ');
        });
        return out;
    }

    // Members are destroyed in reverse order, so the connection goes before the directory that may
    // hold its file is removed.
    QTemporaryDir dir;
    QString location;
    Connection conn;
};

// Each read is written once and run on the store the parameter names, with one expected list for
// both. The engines are thus held to agree through that list; the two are never open side by side
// here.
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
        // In a pattern the underscore stands for any one character: A_B% finds A_B01 and a-b01 but
        // not AB001, whose third character is 0, and ACME_% finds Acme_1 and acmex1 but not ACME
        // itself. MIN under BINARY picks a group's spelling so that it does not hang on the row an
        // engine meets first: of smi001 and Smi001 it is Smi001, as S (0x53) precedes s (0x73).
        EXPECT_EQ(rows(c.sql, c.params), c.found);
    }
}

// The one-case and folded columns are plain text on a server (their compares and sorts cost what a text's
// do), the other case-blind ones citext; a file keeps every one NOCASE.
TEST_P(DbCaseBlindReadsTest, OnlyTheOneCaseAndFoldedColumnsArePlainTextOnAServer)
{
    const bool server = GetParam() == Store::Server;
    // found takes the type the store reports and expected the one the column's classification
    // calls for. Both grow in the same order, so one comparison of lists covers each text column
    // of the two tables.
    QStringList found, expected;
    for (const char *table : {"Transactions", "MatterTrans"}) {
        const QString name = QLatin1String(table);
        for (const ColumnDefinition &c : columnDefinitionsOf(conn, name)) {
            if (!c.type.contains(QLatin1String("text"), Qt::CaseInsensitive))
                continue;
            // On a file the type is text for each of them, as NOCASE is a collation and not a
            // type. On a server a column is expected as text only when one of the two predicates
            // holds for it, and as citext otherwise.
            const bool plain = !server || isOneCaseColumn(name, c.name) || isFoldedColumn(name, c.name);
            found << QStringLiteral("%1.%2 %3").arg(name, c.name.toLower(), c.type.toLower());
            expected << QStringLiteral("%1.%2 %3")
                            .arg(name, c.name.toLower(),
                                 plain ? QStringLiteral("text") : QStringLiteral("citext"));
        }
    }
    // Type, Details, MatterRef, DebitCredit and SuppCode; two empty lists would otherwise compare
    // equal and pass.
    EXPECT_EQ(found.size(), 5);
    EXPECT_EQ(found, expected);
    // The list above leans on the predicates; these three name their columns outright, so a column
    // that lost its place there fails here even if store and predicates agree.
    EXPECT_TRUE(found.contains(QStringLiteral("Transactions.type text")));
    EXPECT_TRUE(found.contains(QStringLiteral("MatterTrans.suppcode text")));
    EXPECT_TRUE(found.contains(QStringLiteral("MatterTrans.matterref text")));
}

// A read of a folded column as the program writes it is served by the column's index on both engines: a
// file's NOCASE index, a server's on lower(col).
TEST_P(DbCaseBlindReadsTest, AFoldedColumnsReadUsesItsIndex)
{
    // One read holds its code in the statement and the other binds it, since both forms must reach
    // an index. The second also orders by the code and TransLink, the columns of
    // MatterTrans_Matter in their order.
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
        // A value is bound only where the read has a placeholder; the first read has none, and a
        // spare parameter would not fit the statement.
        const QStringList plan =
            rows((server ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + c.read,
                 c.read.contains(u'?') ? Params{QStringLiteral("SMI001")} : Params{});
        // The search ignores case because PostgreSQL keeps unquoted names in lower case.
        EXPECT_TRUE(plan.join(u'\n').contains(QLatin1String(c.index), Qt::CaseInsensitive))
            << plan.join(u'\n').toStdString();
    }
    // The checks above are EXPECTs, so a failed one still comes to this reset.
    if (server)
        conn.execute(QStringLiteral("RESET enable_seqscan"));
}

// A TEST_P body runs only once its suite is instantiated, and a derived fixture is a suite of its
// own. This line is therefore repeated after each fixture's tests; without it they would not run.
DBTEST_ON_EVERY_STORE(DbCaseBlindReadsTest);

// The nominal lines' codes and sides, folded, beside the chart's codes: codes and sides in any case, as a
// practice's older lines may hold them.
class DbCaseBlindNominalReadsTest : public DbCaseBlindReadsTest
{
protected:
    void SetUp() override
    {
        // The base tables come first because this call also opens the connection that the
        // statements below use.
        DbCaseBlindReadsTest::SetUp();
        conn.execute(QStringLiteral("CREATE TABLE Nominal (Code TEXT COLLATE NOCASE NOT NULL PRIMARY KEY)"));
        conn.execute(
            QStringLiteral("CREATE TABLE NominalTrans (NomCode TEXT COLLATE NOCASE, TransLink INTEGER, "
                           "DebitCredit TEXT COLLATE NOCASE, TransNet INTEGER)"));
        // Led by the code, so that one account's lines lie together whatever their spelling.
        conn.execute(QStringLiteral("CREATE INDEX NominalTrans_Code ON NominalTrans (NomCode, TransLink)"));
        // The chart spells 76AB and 10ab where the lines have 76ab, 76Ab and 10AB too. The codes
        // b1 and C1 of the lines are left out of it, so a join from the chart must drop them.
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

// The signed sum names each side in both cases because a plain CASE compares a server's text by
// bytes: there 'd' does not equal 'D', and without its own WHEN it would fall to ELSE 0. The CASE
// with COLLATE NOCASE, tried further down, needs one name a side and counts five of each.
TEST_P(DbCaseBlindNominalReadsTest, EveryReadOfANominalLinesCodeOrSideGivesTheSameRowsOnBothEngines)
{
    // The sums come out as 100 + 20 - 5 = 115 for 76AB and -100 + 5 = -95 for 10ab. The inner
    // GROUP BY has no COLLATE: a file, whose column is NOCASE, makes one group of 76ab, 76AB and
    // 76Ab, while plain text on a server makes three. The outer join folds case and the outer SUM
    // adds them up again, so the rows agree either way.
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
    // Link 5 shows the order at work: its codes are b1 and C1, and folded b1 is the lower, whereas
    // by bytes C (0x43) would precede b (0x62). The NOT IN read leaves 6 of the ten lines: one is
    // 82vt and three are spellings of 76ab.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rows(c.sql, c.params), c.found);
    }
}

// The lines' code and side plain text on a server, and the chart's code; a file keeps each NOCASE. An
// account's lines are read from the index that leads by the code, a server's on lower(NomCode).
TEST_P(DbCaseBlindNominalReadsTest, TheLinesCodeAndSideArePlainTextReadThroughTheirIndex)
{
    // Amounts and links are INTEGER and fall out of textColumns, which leaves these three.
    // DebitCredit is among the plain ones although its rows hold both d and D, so a read of it has
    // to fold case for itself.
    const QStringList found = textColumns({"Nominal", "NominalTrans"});
    EXPECT_EQ(found,
              QStringList({QStringLiteral("Nominal.code text"), QStringLiteral("NominalTrans.nomcode text"),
                           QStringLiteral("NominalTrans.debitcredit text")}));
    const QString read = QStringLiteral(
        "SELECT TransLink FROM NominalTrans WHERE NomCode COLLATE NOCASE = '76ab' COLLATE NOCASE");
    // Only the index's name in the plan is checked, not the kind of scan, since the engines may
    // walk it in different ways.
    const QString plan = planOf(read);
    EXPECT_TRUE(plan.contains(QStringLiteral("NominalTrans_Code"), Qt::CaseInsensitive))
        << plan.toStdString();
}

DBTEST_ON_EVERY_STORE(DbCaseBlindNominalReadsTest);

// The chart's codes and the columns naming an account of it, folded: the chart's key still case-blind unique,
// codes in any case in the bank's items and the standing journals, and codes whose case-blind order is not
// their bytes' ('B1' before 'a2' by bytes).
class DbCaseBlindChartReadsTest : public DbCaseBlindNominalReadsTest
{
protected:
    void SetUp() override
    {
        // Runs the whole chain: the base tables, then the chart and its lines, which this fixture
        // adds to.
        DbCaseBlindNominalReadsTest::SetUp();
        // The primary key already stands, and this index repeats it under a name of its own. A
        // file may then use either for a lookup, which the index test has to allow for.
        conn.execute(QStringLiteral("CREATE UNIQUE INDEX Nominal_Code ON Nominal (Code)"));
        // Folded, a2 comes before B1; by bytes B (0x42) comes before a (0x61), so a chart ordered
        // by bytes would show. B1 also gives the line b1 the account it lacks in the parent's
        // tests, while C1 still has none.
        for (const char *code : {"B1", "a2"})
            conn.execute(QStringLiteral("INSERT INTO Nominal (Code) VALUES (?)"), {QLatin1String(code)});
        conn.execute(QStringLiteral("CREATE TABLE BankRec (Number INTEGER PRIMARY KEY, BankCode TEXT COLLATE "
                                    "NOCASE, Amount INTEGER, Reconciled INTEGER)"));
        // Both columns are matched by the open items' read, the code first and the reconciled mark
        // second.
        conn.execute(QStringLiteral("CREATE INDEX BankRec_Bank ON BankRec (BankCode, Reconciled)"));
        conn.execute(
            QStringLiteral("CREATE TABLE StandingJournals (Number INTEGER, NomCode TEXT COLLATE NOCASE)"));
        // The amounts double from item to item, so a sum tells which items are in it: 50 can only
        // be 10 + 40, items 1 and 3, with item 2 left out as reconciled.
        const struct
        {
            int number;
            const char *bank;
            int amount, reconciled;
        } items[] = {{1, "76ab", 10, 0}, {2, "76AB", 20, 1}, {3, "76Ab", 40, 0},
                     {4, "7650", 80, 0}, {5, "b1", 160, 0},  {6, "A2", 320, 0}};
        for (const auto &i : items)
            conn.execute(
                QStringLiteral(
                    "INSERT INTO BankRec (Number, BankCode, Amount, Reconciled) VALUES (?, ?, ?, ?)"),
                {i.number, QLatin1String(i.bank), i.amount, i.reconciled});
        // Two codes spelled otherwise than in the chart and one that is not there: only zz may be
        // reported as having no account.
        const char *const journals[] = {"10AB", "82vt", "zz"};
        // Numbers start at 1 and the array at 0, hence the step back; the journal without an
        // account is number 3.
        for (int number = 1; number <= 3; ++number)
            conn.execute(QStringLiteral("INSERT INTO StandingJournals (Number, NomCode) VALUES (?, ?)"),
                         {number, QLatin1String(journals[number - 1])});
    }
};

TEST_P(DbCaseBlindChartReadsTest, EveryReadOfTheChartsCodesGivesTheSameRowsOnBothEngines)
{
    // The grouped bank read shows two spellings side by side: 76Ab is the least by bytes among the
    // open items (76ab and 76Ab), and 76AB is the chart's own. Grouping and ordering both fold
    // case, so A2 comes before b1 there, and the two spellings of bank 76AB make one row of 50.
    const SameRows cases[] = {
        {"an account bound in another case",
         QStringLiteral("SELECT Code FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
         {QStringLiteral("76ab")},
         {QStringLiteral("76AB")}},
        {"the chart in the case-blind order, each code as it is written",
         QStringLiteral("SELECT Code FROM Nominal ORDER BY Code COLLATE NOCASE DESC"),
         {},
         {QStringLiteral("B1"), QStringLiteral("a2"), QStringLiteral("82VT"), QStringLiteral("76AB"),
          QStringLiteral("7650"), QStringLiteral("10ab"), QStringLiteral("0100")}},
        {"a range of the chart",
         QStringLiteral("SELECT Code FROM Nominal WHERE Code COLLATE NOCASE >= ? COLLATE NOCASE AND Code "
                        "COLLATE NOCASE <= ? COLLATE NOCASE ORDER BY Code COLLATE NOCASE"),
         {QStringLiteral("76AA"), QStringLiteral("A9")},
         {QStringLiteral("76AB"), QStringLiteral("82VT"), QStringLiteral("a2")}},
        {"the chart's pattern in another case",
         QStringLiteral("SELECT Code FROM Nominal WHERE Code COLLATE NOCASE LIKE ? COLLATE NOCASE ORDER BY "
                        "Code COLLATE NOCASE"),
         {QStringLiteral("%AB")},
         {QStringLiteral("10ab"), QStringLiteral("76AB")}},
        {"accounts joined to their lines, each account as the chart writes it",
         QStringLiteral("SELECT a.Code, COUNT(n.TransLink), COALESCE(SUM(n.TransNet), 0) FROM Nominal a LEFT "
                        "JOIN NominalTrans n ON n.NomCode COLLATE NOCASE = a.Code COLLATE NOCASE GROUP BY "
                        "a.Code ORDER BY a.Code COLLATE NOCASE"),
         {},
         {QStringLiteral("0100 1 1"), QStringLiteral("10ab 2 105"), QStringLiteral("7650 1 1"),
          QStringLiteral("76AB 3 125"), QStringLiteral("82VT 1 20"), QStringLiteral("a2 0 0"),
          QStringLiteral("B1 1 7")}},
        {"a bank's open items bound in another case",
         QStringLiteral("SELECT Number FROM BankRec WHERE BankCode COLLATE NOCASE = ? COLLATE NOCASE AND "
                        "Reconciled = ? ORDER BY Number"),
         {QStringLiteral("76aB"), 0},
         {QStringLiteral("1"), QStringLiteral("3")}},
        {"banks' open items joined to their accounts, grouped, each in its least spelling by bytes",
         QStringLiteral(
             "SELECT MIN(r.BankCode COLLATE BINARY), MIN(n.Code COLLATE BINARY), SUM(r.Amount) FROM BankRec "
             "r "
             "INNER JOIN Nominal n ON r.BankCode COLLATE NOCASE = n.Code COLLATE NOCASE WHERE r.Reconciled = "
             "0 GROUP BY r.BankCode COLLATE NOCASE ORDER BY r.BankCode COLLATE NOCASE"),
         {},
         {QStringLiteral("7650 7650 80"), QStringLiteral("76Ab 76AB 50"), QStringLiteral("A2 a2 320"),
          QStringLiteral("b1 B1 160")}},
        {"the bank accounts' items with no account left out by a read of the chart",
         QStringLiteral(
             "SELECT Number FROM BankRec WHERE BankCode COLLATE NOCASE IN (SELECT Code COLLATE "
             "NOCASE FROM Nominal WHERE Code COLLATE NOCASE LIKE ? COLLATE NOCASE) ORDER BY Number"),
         {QStringLiteral("7%")},
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}},
        {"standing journals whose account is gone",
         QStringLiteral("SELECT j.Number FROM StandingJournals j WHERE NOT EXISTS (SELECT 1 FROM Nominal a "
                        "WHERE a.Code COLLATE NOCASE = j.NomCode COLLATE NOCASE) ORDER BY j.Number"),
         {},
         {QStringLiteral("3")}},
    };
    // The join from the chart to its lines is a LEFT JOIN, so a2, which has no lines, stays with a
    // count of 0 and its missing sum turned to 0 by COALESCE. The 125 of 76AB is unsigned, 100 +
    // 20 + 5, as no side is looked at here. In the range from 76AA to A9, 7650 falls outside,
    // because 5 sorts before a.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rows(c.sql, c.params), c.found);
    }
}

// The chart's key is case-blind unique on both engines (a server's through its index on lower(Code)), and an
// account's read and a bank's items are served by their indexes.
TEST_P(DbCaseBlindChartReadsTest, TheChartsKeyStaysCaseBlindAndItsReadsUseTheirIndexes)
{
    // Each code differs from one in the chart by case alone (76ab from 76AB, b1 from B1). The
    // second is tried after the first was refused, so the connection has to remain usable after a
    // failed insert.
    for (const char *code : {"76ab", "b1"}) {
        SCOPED_TRACE(code);
        // Try and catch are used in place of EXPECT_THROW because the category is checked too: a
        // DbError of another kind would not prove that the key refused the code.
        try {
            conn.execute(QStringLiteral("INSERT INTO Nominal (Code) VALUES (?)"), {QLatin1String(code)});
            ADD_FAILURE() << "a code in another case taken as a new account";
        } catch (const DbError &e) {
            EXPECT_EQ(e.category(), ErrorCategory::DuplicateKey) << e.description().toStdString();
        }
    }
    // Both reads bind one value, so one parameter list serves the two; the reconciled mark is
    // written into the statement.
    const struct
    {
        const char *index;
        QString read;
    } cases[] = {
        {"Nominal_Code",
         QStringLiteral("SELECT Code FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE NOCASE")},
        {"BankRec_Bank",
         QStringLiteral("SELECT Number FROM BankRec WHERE BankCode COLLATE NOCASE = ? COLLATE "
                        "NOCASE AND Reconciled = 0")},
    };
    const bool server = GetParam() == Store::Server;
    if (server)
        conn.execute(QStringLiteral("SET enable_seqscan = off"));
    for (const auto &c : cases) {
        const QStringList plan =
            rows((server ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + c.read,
                 {QStringLiteral("76ab")});
        // A file's own key serves its account's read as well as the repeated one.
        const bool found = plan.join(u'\n').contains(QLatin1String(c.index), Qt::CaseInsensitive) ||
                           (!server && qstrcmp(c.index, "Nominal_Code") == 0 &&
                            plan.join(u'\n').contains(QLatin1String("sqlite_autoindex_Nominal")));
        EXPECT_TRUE(found) << plan.join(u'\n').toStdString();
    }
    if (server)
        conn.execute(QStringLiteral("RESET enable_seqscan"));
}

// A line's lowest code as it is written, in the case-blind order (the day book's, five a line), is the first
// of the line's index entries on both engines: no sort a line.
TEST_P(DbCaseBlindChartReadsTest, ALinesLowestCodeIsReadFromItsIndexUnsorted)
{
    // TransLink leads and NomCode follows, so the entries of one link lie together in code order,
    // and LIMIT 1 can stop at the first of them. That holds only while the index orders codes as
    // the read does, folded.
    conn.execute(QStringLiteral("CREATE INDEX NominalTrans_LinkCode ON NominalTrans (TransLink, NomCode)"));
    const QString read = QStringLiteral("SELECT x.NomCode FROM NominalTrans x WHERE x.TransLink = ? ORDER BY "
                                        "x.NomCode COLLATE NOCASE LIMIT 1");
    // Link 3 holds 76Ab and 10ab, of which 10ab is the lower. The row is checked before the plan:
    // an index in use would prove little if it gave the wrong code.
    EXPECT_EQ(rows(read, {3}), QStringList{QStringLiteral("10ab")});
    const QString plan = planOf(read, {3});
    EXPECT_TRUE(plan.contains(QLatin1String("NominalTrans_LinkCode"), Qt::CaseInsensitive))
        << plan.toStdString();
    // Either phrase in the plan means an extra ordering step: Sort is a PostgreSQL plan node, and
    // TEMP B-TREE is how SQLite names its temporary ordering table. This search keeps case, unlike
    // the one for the index.
    EXPECT_FALSE(plan.contains(QLatin1String("Sort")) || plan.contains(QLatin1String("TEMP B-TREE")))
        << plan.toStdString();
}

DBTEST_ON_EVERY_STORE(DbCaseBlindChartReadsTest);

// The fee earners' codes, folded, and the columns that name one: the time lines' and the clients' partners,
// written in any case, as a practice's older rows may hold them.
class DbCaseBlindFeeEarnerReadsTest : public DbCaseBlindReadsTest
{
protected:
    void SetUp() override
    {
        DbCaseBlindReadsTest::SetUp();
        // The code is both the key and the text by which the other tables name a fee earner. No
        // foreign key ties them, so lines and clients may spell it in any case or leave it NULL.
        conn.execute(QStringLiteral("CREATE TABLE FeeEarners (Code TEXT COLLATE NOCASE NOT NULL PRIMARY KEY, "
                                    "Description TEXT COLLATE NOCASE)"));
        conn.execute(QStringLiteral("CREATE UNIQUE INDEX FeeEarners_Code ON FeeEarners (Code)"));
        conn.execute(
            QStringLiteral("CREATE TABLE TimeTrans (FeeEarner TEXT COLLATE NOCASE, TransLink INTEGER)"));
        // Led by the fee earner, so it can serve a match on the code and hand back that earner's
        // links in order.
        conn.execute(
            QStringLiteral("CREATE INDEX TimeTrans_FeeEarnerLink ON TimeTrans (FeeEarner, TransLink)"));
        conn.execute(QStringLiteral("CREATE TABLE Client_Details (Reference TEXT COLLATE NOCASE NOT NULL "
                                    "PRIMARY KEY, Partner TEXT COLLATE NOCASE)"));
        // A_B and AXB differ in the one place where the pattern A_B has its wildcard, so that
        // pattern must find both. The spellings ark and Pdl stand against ARK and pdl in the
        // lines.
        for (const char *code : {"JMS", "ark", "Pdl", "A_B", "AXB"})
            conn.execute(QStringLiteral("INSERT INTO FeeEarners (Code, Description) VALUES (?, ?)"),
                         {QLatin1String(code), QLatin1String(code) + QStringLiteral(" name")});
        const struct
        {
            const char *earner;
            int link;
        } lines[] = {{"jms", 1}, {"JMS", 2},   {"Jms", 3}, {"ARK", 4},
                     {"pdl", 5}, {nullptr, 6}, {"axb", 7}, {"a_b", 8}};
        // The null pointer is turned into an empty QVariant before QLatin1String sees it, so the
        // row holds NULL and not an empty text.
        for (const auto &l : lines)
            conn.execute(QStringLiteral("INSERT INTO TimeTrans (FeeEarner, TransLink) VALUES (?, ?)"),
                         {l.earner ? QVariant(QLatin1String(l.earner)) : QVariant(), l.link});
        // XYZ001 has no partner, which makes a group of its own when clients are grouped by
        // partner.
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
    // The order A_B, ark, AXB comes of the second letters once folded: '_' (0x5F), r (0x72), x
    // (0x78). Read backwards in the grouped read it gives axb, ARK, a_b. Each group there is shown
    // in its least spelling by bytes, so the three lines of jms, JMS and Jms show as JMS.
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
    // The client read says NULLS FIRST since the engines' defaults differ: ascending, SQLite puts
    // NULL first and PostgreSQL last. Its first row is a NULL partner, a count of 1 and no fee
    // earner, which rows() writes as a 1 between two spaces. GROUP BY takes NULLs as one group,
    // while the join to the fee earners finds nothing for them.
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
    const QStringList found = textColumns({"FeeEarners", "TimeTrans", "Client_Details"});
    // The expected lists of the two stores differ in this one word alone.
    const QString caseBlind = server ? QStringLiteral("citext") : QStringLiteral("text");
    // Description is the one text column here that is not a code or a reference, so it alone
    // becomes citext. The partner is plain text although it is no key: it names a fee earner and
    // is compared with one.
    EXPECT_EQ(found, QStringList({QStringLiteral("FeeEarners.code text"),
                                  QStringLiteral("FeeEarners.description ") + caseBlind,
                                  QStringLiteral("TimeTrans.feeearner text"),
                                  QStringLiteral("Client_Details.reference text"),
                                  QStringLiteral("Client_Details.partner text")}));
    try {
        // Only Code is given and Description may be NULL, so the refusal can come only from the
        // key, where JMS is there already.
        conn.execute(QStringLiteral("INSERT INTO FeeEarners (Code) VALUES ('jms')"));
        ADD_FAILURE() << "a code but for its case taken again";
    } catch (const DbError &e) {
        EXPECT_EQ(e.category(), ErrorCategory::DuplicateKey) << e.description().toStdString();
    }
    // execute returns the number of rows changed: pdL must find the row spelled Pdl, and no other.
    // It runs after the refused insert, on the same connection.
    EXPECT_EQ(
        conn.execute(QStringLiteral("UPDATE FeeEarners SET Description = ? WHERE Code COLLATE NOCASE = ? "
                                    "COLLATE NOCASE"),
                     {QStringLiteral("renamed"), QStringLiteral("pdL")}),
        1);
    const QString read = QStringLiteral(
        "SELECT TransLink FROM TimeTrans WHERE FeeEarner COLLATE NOCASE = 'jms' COLLATE NOCASE");
    const QString plan = planOf(read);
    EXPECT_TRUE(plan.contains(QStringLiteral("TimeTrans_FeeEarnerLink"), Qt::CaseInsensitive))
        << plan.toStdString();
}

DBTEST_ON_EVERY_STORE(DbCaseBlindFeeEarnerReadsTest);

// The client references, folded: the clients' key, the matters' client and the database codes' client, each
// written in any case, as a client typed in another case than its row's is.
class DbCaseBlindClientReadsTest : public DbCaseBlindReadsTest
{
protected:
    void SetUp() override
    {
        DbCaseBlindReadsTest::SetUp();
        conn.execute(QStringLiteral("CREATE TABLE Client_Details (Reference TEXT COLLATE NOCASE NOT NULL "
                                    "PRIMARY KEY, Last_Name TEXT COLLATE NOCASE)"));
        conn.execute(
            QStringLiteral("CREATE UNIQUE INDEX Client_Details_Reference ON Client_Details (Reference)"));
        // Added to the base fixture's table, whose seven matters are already there; they hold NULL
        // here until the updates below.
        conn.execute(QStringLiteral("ALTER TABLE Matter_Details ADD COLUMN Reference TEXT COLLATE NOCASE"));
        conn.execute(QStringLiteral("CREATE INDEX Matter_Details_Client ON Matter_Details (Reference)"));
        // The key is a pair, so one client may have several numbers. The rows below all take
        // number 1, so each client named has one row, and a second with the same number must be
        // refused whatever its case.
        conn.execute(
            QStringLiteral("CREATE TABLE ClientsDB (CliReference TEXT COLLATE NOCASE NOT NULL, Number "
                           "INTEGER NOT NULL, DBCode TEXT COLLATE NOCASE, PRIMARY KEY (CliReference, "
                           "Number))"));
        conn.execute(
            QStringLiteral("CREATE UNIQUE INDEX ClientsDB_Client ON ClientsDB (CliReference, Number)"));
        // A_B001 and AB0001 part at the second character, where '_' sorts before b once folded, so
        // the range that starts at ab0000 leaves A_B001 out.
        const char *const clients[][2] = {{"SMI001", "Smith"},
                                          {"smi002", "Smyth"},
                                          {"A_B001", "Abel"},
                                          {"AB0001", "Abbot"},
                                          {"zed001", "Zed"}};
        for (const auto &c : clients)
            conn.execute(QStringLiteral("INSERT INTO Client_Details (Reference, Last_Name) VALUES (?, ?)"),
                         {QLatin1String(c[0]), QLatin1String(c[1])});
        // Each pair is a matter's number and its client. The matter smi002 belongs to SMI001 and
        // not to the client smi002, so a read that mixed up the two columns would show. ÉMILE1 is
        // not listed and stays without a client.
        const char *const matters[][2] = {{"SMI001", "smi001"}, {"smi002", "SMI001"}, {"A_B01", "a_b001"},
                                          {"AB001", "AB0001"},  {"A-B01", "Smi002"},  {"zed01", "ZED001"}};
        // Number is compared here without COLLATE NOCASE, by bytes where the column is plain text.
        // The list above therefore spells each number exactly as the base fixture inserted it;
        // another spelling could update no row and raise no error.
        for (const auto &m : matters)
            conn.execute(QStringLiteral("UPDATE Matter_Details SET Reference = ? WHERE Number = ?"),
                         {QLatin1String(m[1]), QLatin1String(m[0])});
        // Two of the three are written in another case than the client's own: smi001 for SMI001
        // and ZED001 for zed001.
        const char *const codes[][2] = {{"smi001", "X"}, {"ZED001", "X"}, {"AB0001", "Y"}};
        for (const auto &d : codes)
            conn.execute(
                QStringLiteral("INSERT INTO ClientsDB (CliReference, Number, DBCode) VALUES (?, 1, ?)"),
                {QLatin1String(d[0]), QLatin1String(d[1])});
    }
};

TEST_P(DbCaseBlindClientReadsTest, EveryReadOfAClientReferenceGivesTheSameRowsOnBothEngines)
{
    // A negated compare leaves out NULL as well: of seven matters two belong to SMI001 and one has
    // no client, so the count of those other than smi001 is 4, not 5. The read of a matter's
    // client uses a LEFT JOIN, and COALESCE turns the name it lacks into a dash for ÉMILE1.
    const SameRows cases[] = {
        {"a client's matters, the client bound in another case",
         QStringLiteral("SELECT Number FROM Matter_Details WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE "
                        "ORDER BY Number COLLATE NOCASE"),
         {QStringLiteral("Smi001")},
         {QStringLiteral("SMI001"), QStringLiteral("smi002")}},
        {"clients in a list",
         QStringLiteral("SELECT Last_Name FROM Client_Details WHERE Reference COLLATE NOCASE IN (? COLLATE "
                        "NOCASE, ? COLLATE NOCASE) ORDER BY Last_Name"),
         {QStringLiteral("smi001"), QStringLiteral("ZED001")},
         {QStringLiteral("Smith"), QStringLiteral("Zed")}},
        {"matters joined to their clients, each client in its own spelling",
         QStringLiteral(
             "SELECT MIN(c.Reference COLLATE BINARY), COUNT(*) FROM Client_Details c JOIN "
             "Matter_Details m ON m.Reference COLLATE NOCASE = c.Reference COLLATE NOCASE GROUP BY "
             "c.Reference COLLATE NOCASE ORDER BY c.Reference COLLATE NOCASE"),
         {},
         {QStringLiteral("A_B001 1"), QStringLiteral("AB0001 1"), QStringLiteral("SMI001 2"),
          QStringLiteral("smi002 1"), QStringLiteral("zed001 1")}},
        {"matters grouped by client, a group shown in its least spelling by bytes",
         QStringLiteral(
             "SELECT MIN(Reference COLLATE BINARY), COUNT(*) FROM Matter_Details WHERE Reference IS "
             "NOT NULL GROUP BY Reference COLLATE NOCASE ORDER BY Reference COLLATE NOCASE"),
         {},
         {QStringLiteral("a_b001 1"), QStringLiteral("AB0001 1"), QStringLiteral("SMI001 2"),
          QStringLiteral("Smi002 1"), QStringLiteral("ZED001 1")}},
        {"a matter's client, or none",
         QStringLiteral("SELECT m.Number, COALESCE(c.Last_Name, '-') FROM Matter_Details m LEFT JOIN "
                        "Client_Details c ON c.Reference COLLATE NOCASE = m.Reference COLLATE NOCASE WHERE "
                        "m.Number COLLATE NOCASE IN ('A-B01' COLLATE NOCASE, 'zed01' COLLATE NOCASE, ? "
                        "COLLATE NOCASE) ORDER BY m.Number COLLATE NOCASE"),
         {QString::fromUtf8("\u00c9MILE1")},
         {QStringLiteral("A-B01 Smyth"), QStringLiteral("zed01 Zed"), QString::fromUtf8("\u00c9MILE1 -")}},
        {"a client's range",
         QStringLiteral("SELECT Reference FROM Client_Details WHERE Reference COLLATE NOCASE >= ? COLLATE "
                        "NOCASE AND Reference COLLATE NOCASE <= ? COLLATE NOCASE ORDER BY Reference COLLATE "
                        "NOCASE"),
         {QStringLiteral("ab0000"), QStringLiteral("SMI999")},
         {QStringLiteral("AB0001"), QStringLiteral("SMI001"), QStringLiteral("smi002")}},
        {"a client's pattern with a one-letter wildcard, in another case",
         QStringLiteral("SELECT Reference FROM Client_Details WHERE Reference COLLATE NOCASE LIKE ? COLLATE "
                        "NOCASE ORDER BY Reference COLLATE NOCASE"),
         {QStringLiteral("sM_00%")},
         {QStringLiteral("SMI001"), QStringLiteral("smi002")}},
        {"clients ordered: letters folded, then byte order",
         QStringLiteral("SELECT Reference FROM Client_Details ORDER BY Reference COLLATE NOCASE DESC"),
         {},
         {QStringLiteral("zed001"), QStringLiteral("smi002"), QStringLiteral("SMI001"),
          QStringLiteral("AB0001"), QStringLiteral("A_B001")}},
        {"clients by a database code written under them in another case",
         QStringLiteral(
             "SELECT c.Reference FROM Client_Details c WHERE EXISTS (SELECT 1 FROM ClientsDB d WHERE "
             "d.CliReference COLLATE NOCASE = c.Reference COLLATE NOCASE AND d.DBCode = ?) ORDER BY "
             "c.Reference COLLATE NOCASE"),
         {QStringLiteral("X")},
         {QStringLiteral("SMI001"), QStringLiteral("zed001")}},
        {"the clients other than one",
         QStringLiteral(
             "SELECT COUNT(*) FROM Matter_Details WHERE Reference COLLATE NOCASE <> 'smi001' COLLATE "
             "NOCASE"),
         {},
         {QStringLiteral("4")}},
    };
    // Joined to its client, a matter is counted under the client's spelling (smi002, zed001);
    // grouped by its own column, under the least spelling among the matters (Smi002, ZED001). The
    // counts are the same in both reads, so the spelling shows from which table the text was
    // taken.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rows(c.sql, c.params), c.found);
    }
}

// The clients' key stays case-blind on a server through its unique index on lower(Reference), and a client's
// matters are read by the index of the matters' client on both engines.
TEST_P(DbCaseBlindClientReadsTest, TheKeyStaysCaseBlindAndTheReadsUseTheirIndexes)
{
    // SMI001 is there already and only the case differs. EXPECT_THROW looks at the type of the
    // error, not at its category.
    EXPECT_THROW(conn.execute(QStringLiteral("INSERT INTO Client_Details (Reference) VALUES ('Smi001')")),
                 DbError);
    // The stored row is smi001 with number 1, so both parts of the pair repeat and only the case
    // is new.
    EXPECT_THROW(
        conn.execute(QStringLiteral("INSERT INTO ClientsDB (CliReference, Number) VALUES ('SMI001', 1)")),
        DbError);
    const bool server = GetParam() == Store::Server;
    if (server)
        conn.execute(QStringLiteral("SET enable_seqscan = off"));
    const QString read =
        QStringLiteral("SELECT Number FROM Matter_Details WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE");
    const QStringList plan =
        rows((server ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + read,
             {QStringLiteral("SMI001")});
    EXPECT_TRUE(plan.join(u'\n').contains(QLatin1String("Matter_Details_Client"), Qt::CaseInsensitive))
        << plan.join(u'\n').toStdString();
    // A range with an order and a LIMIT should walk the key's index from s onward and stop after
    // two entries. On a file the index made for the primary key could serve as well, so this name
    // is asked for on a server only.
    if (server) {
        const QStringList ordered = rows(
            QStringLiteral("EXPLAIN SELECT Reference FROM Client_Details WHERE Reference COLLATE NOCASE >= "
                           "? COLLATE NOCASE ORDER BY Reference COLLATE NOCASE LIMIT 2"),
            {QStringLiteral("s")});
        EXPECT_TRUE(
            ordered.join(u'\n').contains(QLatin1String("Client_Details_Reference"), Qt::CaseInsensitive))
            << ordered.join(u'\n').toStdString();
        // Sits in the server branch, so the scan setting is put back on the same condition on
        // which it was changed.
        conn.execute(QStringLiteral("RESET enable_seqscan"));
    }
}

DBTEST_ON_EVERY_STORE(DbCaseBlindClientReadsTest);

// The users' names and the messages naming them, folded: the name still case-blind unique, names typed and
// written in any case, and names whose case-blind order is not their bytes' ('Manager' before 'john' by
// bytes).
class DbCaseBlindUserReadsTest : public DbCaseBlindReadsTest
{
protected:
    void SetUp() override
    {
        DbCaseBlindReadsTest::SetUp();
        // Here the name is unique but is not the primary key, so an insert with a free number can
        // still fail on the name alone.
        conn.execute(QStringLiteral("CREATE TABLE Users (Number INTEGER PRIMARY KEY, UserName TEXT COLLATE "
                                    "NOCASE NOT NULL UNIQUE, FullName TEXT COLLATE NOCASE)"));
        conn.execute(QStringLiteral("CREATE UNIQUE INDEX Users_UserName ON Users (UserName)"));
        conn.execute(
            QStringLiteral("CREATE TABLE Messages (FromUser TEXT COLLATE NOCASE, ToUser TEXT COLLATE "
                           "NOCASE, MessDate TEXT, MessSubject TEXT COLLATE NOCASE)"));
        // The receiver leads and the date follows, so an inbox can be read newest first by walking
        // one receiver's entries backwards.
        conn.execute(QStringLiteral("CREATE INDEX Messages_To ON Messages (ToUser, MessDate)"));
        // Counted up before each use, so Manager is 1 and zoe is 5, and 9 stays free for the
        // refused inserts of the index test.
        int number = 0;
        // By bytes the capitals would all come first: ALICE, Bob, Manager, john, zoe. Folded, john
        // moves ahead of Manager, which is what the ordered reads look for.
        for (const char *name : {"Manager", "john", "ALICE", "Bob", "zoe"})
            conn.execute(QStringLiteral("INSERT INTO Users (Number, UserName) VALUES (?, ?)"),
                         {++number, QLatin1String(name)});
        // Sender, receiver and subject. No message is sent by zoe, and several rows write a name
        // otherwise than the users' table does, so a join by bytes would lose them.
        const char *const messages[][3] = {{"Manager", "JOHN", "s1"},
                                           {"manager", "John", "s2"},
                                           {"john", "MANAGER", "s3"},
                                           {"Alice", "bob", "s4"},
                                           {"BOB", "zoe", "s5"}};
        // One date for them all, so an order by date leaves ties and the inbox read adds the
        // subject to settle them.
        for (const auto &m : messages)
            conn.execute(
                QStringLiteral("INSERT INTO Messages (FromUser, ToUser, MessDate, MessSubject) VALUES "
                               "(?, ?, '2024-01-01', ?)"),
                {QLatin1String(m[0]), QLatin1String(m[1]), QLatin1String(m[2])});
    }
};

TEST_P(DbCaseBlindUserReadsTest, EveryReadOfAUsersNameGivesTheSameRowsOnBothEngines)
{
    // The inbox read folds two columns at once, one bound and one written in the statement, and
    // finds s1 and s2 although sender and receiver are each spelled in two ways. Grouped by
    // receiver, JOHN and John make one group of 2 shown as JOHN, because O (0x4F) is below o
    // (0x6F).
    const SameRows cases[] = {
        {"the login's user by a name typed in another case",
         QStringLiteral(
             "SELECT UserName FROM Users WHERE UserName COLLATE NOCASE = ? COLLATE NOCASE LIMIT 1"),
         {QStringLiteral("JOHN")},
         {QStringLiteral("john")}},
        {"the users in the case-blind order, each name as it is written",
         QStringLiteral("SELECT UserName FROM Users ORDER BY UserName COLLATE NOCASE"),
         {},
         {QStringLiteral("ALICE"), QStringLiteral("Bob"), QStringLiteral("john"), QStringLiteral("Manager"),
          QStringLiteral("zoe")}},
        {"the others than a user named in another case",
         QStringLiteral(
             "SELECT UserName FROM Users WHERE UserName COLLATE NOCASE <> ? COLLATE NOCASE ORDER BY "
             "UserName COLLATE NOCASE DESC"),
         {QStringLiteral("MANAGER")},
         {QStringLiteral("zoe"), QStringLiteral("john"), QStringLiteral("Bob"), QStringLiteral("ALICE")}},
        {"users in a list",
         QStringLiteral("SELECT UserName FROM Users WHERE UserName COLLATE NOCASE IN (? COLLATE NOCASE, ? "
                        "COLLATE NOCASE) ORDER BY UserName COLLATE NOCASE"),
         {QStringLiteral("alice"), QStringLiteral("ZOE")},
         {QStringLiteral("ALICE"), QStringLiteral("zoe")}},
        {"a name's pattern in another case",
         QStringLiteral(
             "SELECT UserName FROM Users WHERE UserName COLLATE NOCASE LIKE ? COLLATE NOCASE ORDER BY "
             "UserName COLLATE NOCASE"),
         {QStringLiteral("%O%")},
         {QStringLiteral("Bob"), QStringLiteral("john"), QStringLiteral("zoe")}},
        {"a user's inbox named in another case",
         QStringLiteral(
             "SELECT MessSubject FROM Messages WHERE ToUser COLLATE NOCASE = ? COLLATE NOCASE AND "
             "FromUser COLLATE NOCASE = 'MANAGER' COLLATE NOCASE ORDER BY MessDate DESC, MessSubject"),
         {QStringLiteral("john")},
         {QStringLiteral("s1"), QStringLiteral("s2")}},
        {"messages joined to their senders, each sender as the users' table writes it",
         QStringLiteral("SELECT m.MessSubject, u.UserName FROM Messages m INNER JOIN Users u ON u.UserName "
                        "COLLATE NOCASE = m.FromUser COLLATE NOCASE ORDER BY m.MessSubject"),
         {},
         {QStringLiteral("s1 Manager"), QStringLiteral("s2 Manager"), QStringLiteral("s3 john"),
          QStringLiteral("s4 ALICE"), QStringLiteral("s5 Bob")}},
        {"messages grouped by their receiver, each in its least spelling by bytes",
         QStringLiteral("SELECT MIN(ToUser COLLATE BINARY), COUNT(*) FROM Messages GROUP BY ToUser COLLATE "
                        "NOCASE ORDER BY ToUser COLLATE NOCASE"),
         {},
         {QStringLiteral("bob 1"), QStringLiteral("JOHN 2"), QStringLiteral("MANAGER 1"),
          QStringLiteral("zoe 1")}},
        {"users with no message sent",
         QStringLiteral("SELECT u.UserName FROM Users u WHERE NOT EXISTS (SELECT 1 FROM Messages m WHERE "
                        "m.FromUser COLLATE NOCASE = u.UserName COLLATE NOCASE) ORDER BY u.UserName COLLATE "
                        "NOCASE"),
         {},
         {QStringLiteral("zoe")}},
    };
    // zoe is the one user with no message sent: Alice and BOB match ALICE and Bob only when
    // folded, so a NOT EXISTS by bytes would list those two as well.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rows(c.sql, c.params), c.found);
    }
}

// A user's name is case-blind unique on both engines (a server's through its index on lower(UserName)), and
// the login's read and an inbox are served by their indexes.
TEST_P(DbCaseBlindUserReadsTest, TheNameStaysCaseBlindUniqueAndItsReadsUseTheirIndexes)
{
    for (const char *name : {"JOHN", "manager"}) {
        SCOPED_TRACE(name);
        try {
            // Number 9 is unused, so the primary key cannot be the cause of the refusal.
            conn.execute(QStringLiteral("INSERT INTO Users (Number, UserName) VALUES (9, ?)"),
                         {QLatin1String(name)});
            ADD_FAILURE() << "a name in another case taken as a new user";
        } catch (const DbError &e) {
            EXPECT_EQ(e.category(), ErrorCategory::DuplicateKey) << e.description().toStdString();
        }
    }
    // Plain text on a server: a read not written case-blind takes the name's bytes.
    const bool server = GetParam() == Store::Server;
    // The stored name is john, so by bytes JOHN finds nothing on a server, while a file's NOCASE
    // column still finds the one row. A login read written without COLLATE NOCASE would thus work
    // on a file and miss the user on a server when the name is typed in capitals.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT u.Number FROM Users u WHERE u.UserName = ?"), {QStringLiteral("JOHN")})
            .size(),
        server ? 0 : 1);
    // The name's read stops at one row, and the inbox is ordered by date, newest first, which the
    // second column of Messages_To can serve.
    const struct
    {
        const char *index;
        QString read;
    } cases[] = {
        {"Users_UserName",
         QStringLiteral("SELECT Number FROM Users WHERE UserName COLLATE NOCASE = ? COLLATE NOCASE LIMIT 1")},
        {"Messages_To",
         QStringLiteral("SELECT MessSubject FROM Messages WHERE ToUser COLLATE NOCASE = ? COLLATE "
                        "NOCASE ORDER BY MessDate DESC")},
    };
    if (server)
        conn.execute(QStringLiteral("SET enable_seqscan = off"));
    for (const auto &c : cases) {
        const QString plan =
            rows((server ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + c.read,
                 {QStringLiteral("John")})
                .join(u'\n');
        // A file's own UNIQUE serves the name's read as well as the repeated one.
        const bool found = plan.contains(QLatin1String(c.index), Qt::CaseInsensitive) ||
                           (!server && qstrcmp(c.index, "Users_UserName") == 0 &&
                            plan.contains(QLatin1String("sqlite_autoindex_Users")));
        EXPECT_TRUE(found) << plan.toStdString();
    }
    if (server)
        conn.execute(QStringLiteral("RESET enable_seqscan"));
}

DBTEST_ON_EVERY_STORE(DbCaseBlindUserReadsTest);

// The suppliers, their lines and the cheque requests' account, with references in any case; the matter lines'
// supplier codes are the base fixture's.
class DbCaseBlindSupplierReadsTest : public DbCaseBlindReadsTest
{
protected:
    void SetUp() override
    {
        DbCaseBlindReadsTest::SetUp();
        // Balance is kept beside the lines that make it up, which lets a read set the two against
        // each other.
        conn.execute(QStringLiteral("CREATE TABLE Creditors (Reference TEXT COLLATE NOCASE NOT NULL PRIMARY "
                                    "KEY, Name TEXT COLLATE NOCASE, Balance INTEGER DEFAULT 0)"));
        conn.execute(QStringLiteral("CREATE UNIQUE INDEX Creditors_Reference ON Creditors (Reference)"));
        conn.execute(QStringLiteral("CREATE TABLE CreditorTrans (CreditorRef TEXT COLLATE NOCASE, TransLink "
                                    "INTEGER, Amount INTEGER)"));
        conn.execute(
            QStringLiteral("CREATE INDEX CreditorTrans_Creditor ON CreditorTrans (CreditorRef, TransLink)"));
        // The account of a request need not be a supplier's: SMI001 below names no supplier here.
        conn.execute(QStringLiteral("CREATE TABLE ChequeRequest (CR_Account TEXT COLLATE NOCASE, CR_Ident "
                                    "INTEGER PRIMARY KEY)"));
        conn.execute(QStringLiteral("CREATE INDEX ChequeRequest_Account ON ChequeRequest (CR_Account)"));
        // The balances are the sums of the lines further down: ACME has -10 - 15 - 5 = -30, and
        // ZED002 has no line and stands at 0.
        const struct
        {
            const char *reference;
            int balance;
        } suppliers[] = {{"ACME", -30}, {"b-sup", 0}, {"Acme_1", 5}, {"ZED002", 0}};
        for (const auto &s : suppliers)
            conn.execute(
                QStringLiteral("INSERT INTO Creditors (Reference, Name, Balance) VALUES (?, ?, ?)"),
                {QLatin1String(s.reference), QLatin1String(s.reference) + QStringLiteral(" Ltd"), s.balance});
        // ACME is spelled in three ways over links 1 to 3, so a sum grouped by bytes would be
        // split into -10, -15 and -5.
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
        // Requests are numbered 1 to 4 in the order of the list, so acme is 1 and ACME is 3, the
        // two that a search for Acme must give.
        int ident = 0;
        for (const char *account : {"acme", "SMI001", "ACME", "zed002"})
            conn.execute(QStringLiteral("INSERT INTO ChequeRequest (CR_Account, CR_Ident) VALUES (?, ?)"),
                         {QLatin1String(account), ++ident});
    }
};

TEST_P(DbCaseBlindSupplierReadsTest, EveryReadOfASuppliersReferenceGivesTheSameRowsOnBothEngines)
{
    // The balance check groups the lines first and joins each group by its least spelling, ACME
    // for acme, ACME and Acme. The join folds case, so it does not matter which spelling stands
    // for the group. ZED002 has no group, and COALESCE makes its sum 0, equal to its balance.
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
    // Balance, Amount, TransLink and CR_Ident are INTEGER and so do not show in the list.
    const QStringList found = textColumns({"Creditors", "CreditorTrans", "ChequeRequest"});
    const QString caseBlind = server ? QStringLiteral("citext") : QStringLiteral("text");
    EXPECT_EQ(found, QStringList({QStringLiteral("Creditors.reference text"),
                                  QStringLiteral("Creditors.name ") + caseBlind,
                                  QStringLiteral("CreditorTrans.creditorref text"),
                                  QStringLiteral("ChequeRequest.cr_account text")}));
    // The reference is given alone: Name may be NULL and Balance has a default, so the key is all
    // that can refuse the row.
    try {
        conn.execute(QStringLiteral("INSERT INTO Creditors (Reference) VALUES ('acme')"));
        ADD_FAILURE() << "a reference but for its case taken again";
    } catch (const DbError &e) {
        EXPECT_EQ(e.category(), ErrorCategory::DuplicateKey) << e.description().toStdString();
    }
    const QString read = QStringLiteral(
        "SELECT TransLink FROM CreditorTrans WHERE CreditorRef COLLATE NOCASE = 'acme' COLLATE NOCASE");
    const QString plan = planOf(read);
    EXPECT_TRUE(plan.contains(QStringLiteral("CreditorTrans_Creditor"), Qt::CaseInsensitive))
        << plan.toStdString();
}

DBTEST_ON_EVERY_STORE(DbCaseBlindSupplierReadsTest);

// The code tables' codes, folded, and the columns that name one (a client's type here), written in any case,
// as codes typed before the boxes made them capitals are; and the interest bands' rates, one a band and day.
class DbCaseBlindCodeReadsTest : public DbCaseBlindReadsTest
{
protected:
    void SetUp() override
    {
        DbCaseBlindReadsTest::SetUp();
        conn.execute(
            QStringLiteral("CREATE TABLE ClientTypes (Code TEXT COLLATE NOCASE NOT NULL PRIMARY KEY, "
                           "Description TEXT COLLATE NOCASE)"));
        conn.execute(QStringLiteral("CREATE UNIQUE INDEX ClientTypes_Code ON ClientTypes (Code)"));
        conn.execute(QStringLiteral("CREATE TABLE Client_Details (Reference TEXT COLLATE NOCASE NOT NULL "
                                    "PRIMARY KEY, ClientType TEXT COLLATE NOCASE)"));
        // The rule is on the pair of band and day, not on the band, so a band may have a rate for
        // each of several days; IDNumber is the row's own key.
        conn.execute(QStringLiteral("CREATE TABLE InterestRates (IDNumber INTEGER PRIMARY KEY, Band TEXT "
                                    "COLLATE NOCASE, RateDate TEXT, Rate REAL, UNIQUE (Band, RateDate))"));
        // Has the same two columns in the same order as the UNIQUE above, and its leading column
        // also suits the read of one band's rates, with the dates in order behind it.
        conn.execute(
            QStringLiteral("CREATE UNIQUE INDEX InterestRates_Band ON InterestRates (Band, RateDate)"));
        // Folded, these order as Chy, com, IND, with h before o; by bytes the small c of com
        // (0x63) would put it after IND.
        for (const char *code : {"IND", "com", "Chy"})
            conn.execute(QStringLiteral("INSERT INTO ClientTypes (Code, Description) VALUES (?, ?)"),
                         {QLatin1String(code), QLatin1String(code) + QStringLiteral(" name")});
        // Each type is written in another case than its own by at least one client, and XYZ001 has
        // no type.
        const struct
        {
            const char *reference, *type;
        } clients[] = {
            {"SMI001", "ind"}, {"ABC001", "IND"}, {"DEF001", "Com"}, {"XYZ001", nullptr}, {"GHI001", "chy"}};
        for (const auto &c : clients)
            conn.execute(QStringLiteral("INSERT INTO Client_Details (Reference, ClientType) VALUES (?, ?)"),
                         {QLatin1String(c.reference), c.type ? QVariant(QLatin1String(c.type)) : QVariant()});
        // Band 01 has two days and band 02 one; the pair of 02 and 2020-01-01 is the one the
        // refused insert repeats later.
        conn.execute(
            QStringLiteral("INSERT INTO InterestRates (IDNumber, Band, RateDate, Rate) VALUES (1, '01', "
                           "'2020-01-01', 1.5), (2, '01', '2021-01-01', 2), (3, '02', '2020-01-01', 3)"));
    }
};

TEST_P(DbCaseBlindCodeReadsTest, EveryReadOfACodeGivesTheSameRowsOnBothEngines)
{
    // The bounds c and D take in both Chy and com, as the folded com is below d, and leave IND
    // out. Compared by bytes, the lower bound c (0x63) would already shut out Chy (0x43).
    const SameRows cases[] = {
        {"a type's clients bound in another case",
         QStringLiteral("SELECT Reference FROM Client_Details WHERE ClientType COLLATE NOCASE = ? COLLATE "
                        "NOCASE ORDER BY Reference COLLATE NOCASE"),
         {QStringLiteral("Ind")},
         {QStringLiteral("ABC001"), QStringLiteral("SMI001")}},
        {"each type with its clients joined case-blind, in the case-blind order",
         QStringLiteral("SELECT t.Code, COUNT(c.Reference) FROM ClientTypes t LEFT JOIN Client_Details c ON "
                        "c.ClientType COLLATE NOCASE = t.Code COLLATE NOCASE GROUP BY t.Code ORDER BY t.Code "
                        "COLLATE NOCASE"),
         {},
         {QStringLiteral("Chy 1"), QStringLiteral("com 1"), QStringLiteral("IND 2")}},
        {"a range of codes typed in another case",
         QStringLiteral("SELECT Code FROM ClientTypes WHERE Code COLLATE NOCASE >= ? COLLATE NOCASE AND Code "
                        "COLLATE NOCASE <= ? COLLATE NOCASE ORDER BY Code COLLATE NOCASE"),
         {QStringLiteral("c"), QStringLiteral("D")},
         {QStringLiteral("Chy"), QStringLiteral("com")}},
        {"a type's pattern",
         QStringLiteral("SELECT Reference FROM Client_Details WHERE ClientType COLLATE NOCASE LIKE ? COLLATE "
                        "NOCASE ORDER BY Reference COLLATE NOCASE"),
         {QStringLiteral("C%")},
         {QStringLiteral("DEF001"), QStringLiteral("GHI001")}},
        {"clients grouped by type, a group shown in its least spelling by bytes",
         QStringLiteral(
             "SELECT MIN(ClientType COLLATE BINARY), COUNT(*) FROM Client_Details WHERE ClientType IS "
             "NOT NULL GROUP BY ClientType COLLATE NOCASE ORDER BY ClientType COLLATE NOCASE"),
         {},
         {QStringLiteral("chy 1"), QStringLiteral("Com 1"), QStringLiteral("IND 2")}},
        {"a band's rates",
         QStringLiteral(
             "SELECT Rate FROM InterestRates WHERE Band COLLATE NOCASE = ? COLLATE NOCASE ORDER BY "
             "RateDate"),
         {QStringLiteral("01")},
         {QStringLiteral("1.5"), QStringLiteral("2")}},
    };
    // Rates are REAL, and toString gives 1.5 and 2 with no trailing zeros, so the list expects 2
    // and not 2.0. The client with a NULL type is counted under no code in the join, is left out
    // of the grouping by IS NOT NULL and matches no pattern.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rows(c.sql, c.params), c.found);
    }
}

// The codes are plain text on a server, and the keys case-blind unique there by their repeated indexes.
TEST_P(DbCaseBlindCodeReadsTest, TheCodesArePlainTextAndTheKeysCaseBlindUnique)
{
    QStringList found = textColumns({"ClientTypes", "Client_Details", "InterestRates"});
    // RateDate is declared TEXT and is listed where a store keeps it so; it is a date and not a
    // code, so it is dropped if it is there. The space at the end of the prefix makes the whole
    // column name match.
    found.removeIf([](const QString &c) { return c.startsWith(QLatin1String("InterestRates.ratedate ")); });
    const QString caseBlind = GetParam() == Store::Server ? QStringLiteral("citext") : QStringLiteral("text");
    EXPECT_EQ(found, QStringList({QStringLiteral("ClientTypes.code text"),
                                  QStringLiteral("ClientTypes.description ") + caseBlind,
                                  QStringLiteral("Client_Details.reference text"),
                                  QStringLiteral("Client_Details.clienttype text"),
                                  QStringLiteral("InterestRates.band text")}));
    // The first repeats IND in small letters; the second has a new IDNumber, 4, so that only the
    // pair of band and date can clash.
    for (const char *sql :
         {"INSERT INTO ClientTypes (Code) VALUES ('ind')",
          "INSERT INTO InterestRates (IDNumber, Band, RateDate) VALUES (4, '02', '2020-01-01')"}) {
        try {
            conn.execute(QLatin1String(sql));
            // Reached only if the insert went through; the statement is printed, since both
            // inserts share this line.
            ADD_FAILURE() << "taken again: " << sql;
        } catch (const DbError &e) {
            EXPECT_EQ(e.category(), ErrorCategory::DuplicateKey) << e.description().toStdString();
        }
    }
}

DBTEST_ON_EVERY_STORE(DbCaseBlindCodeReadsTest);

// The archive's client references and fee earners' codes, folded: the archived clients' key and partner, the
// archived matters' client and fee earner, written in any case, as an archive's older rows may hold them.
class DbCaseBlindArchiveReadsTest : public DbCaseBlindReadsTest
{
protected:
    void SetUp() override
    {
        DbCaseBlindReadsTest::SetUp();
        conn.execute(
            QStringLiteral("CREATE TABLE ArchiveClients (Reference TEXT COLLATE NOCASE NOT NULL "
                           "PRIMARY KEY, Last_Name TEXT COLLATE NOCASE, Partner TEXT COLLATE NOCASE)"));
        conn.execute(
            QStringLiteral("CREATE UNIQUE INDEX ArchiveClients_Reference ON ArchiveClients (Reference)"));
        // Reference is the client's here and Number the matter's own. Only the number is a key, so
        // several matters may share a client, and a matter may name one that is not in the
        // archive.
        conn.execute(QStringLiteral("CREATE TABLE ArchiveMatters (Reference TEXT COLLATE NOCASE, Number TEXT "
                                    "COLLATE NOCASE NOT NULL PRIMARY KEY, Fee_Earner TEXT COLLATE NOCASE)"));
        conn.execute(QStringLiteral("CREATE UNIQUE INDEX ArchiveMatters_Number ON ArchiveMatters (Number)"));
        conn.execute(QStringLiteral("CREATE INDEX ArchiveMatters_Client ON ArchiveMatters (Reference)"));
        // OLD001 is the client that no matter names, so a LEFT JOIN from the clients must keep it
        // with an empty number. AB0001 has no partner.
        const char *const clients[][3] = {{"SMI001", "Smith", "jms"}, {"smi002", "Smyth", "JMS"},
                                          {"A_B001", "Abel", "Ark"},  {"AB0001", "Abbot", nullptr},
                                          {"zed001", "Zed", "pdl"},   {"OLD001", "Old", "JMS"}};
        for (const auto &c : clients)
            conn.execute(
                QStringLiteral("INSERT INTO ArchiveClients (Reference, Last_Name, Partner) VALUES (?, ?, ?)"),
                {QLatin1String(c[0]), QLatin1String(c[1]),
                 c[2] ? QVariant(QLatin1String(c[2])) : QVariant()});
        // GON001's client is not in the archive.
        const char *const matters[][3] = {{"smi001", "SMI001001", "JMS"}, {"Smi001", "SMI001002", "jms"},
                                          {"SMI002", "SMI002001", "ark"}, {"a_b001", "A_B001001", nullptr},
                                          {"AB0001", "AB0001001", "Pdl"}, {"ZED001", "ZED001001", "a_b"},
                                          {"GON001", "GON001001", "axb"}};
        // A matter without a fee earner, A_B001001, gets a NULL, which the read ordered by fee
        // earner must put first.
        for (const auto &m : matters)
            conn.execute(
                QStringLiteral("INSERT INTO ArchiveMatters (Reference, Number, Fee_Earner) VALUES (?, ?, ?)"),
                {QLatin1String(m[0]), QLatin1String(m[1]),
                 m[2] ? QVariant(QLatin1String(m[2])) : QVariant()});
    }
};

TEST_P(DbCaseBlindArchiveReadsTest, EveryReadOfAnArchivedReferenceOrFeeEarnerGivesTheSameRowsOnBothEngines)
{
    // With NULLS FIRST the matter without a fee earner leads on both engines. JMS and jms are
    // equal once folded, so the matter's number settles their order: SMI001001 before SMI001002.
    // In the clients' range OLD001 is kept by the LEFT JOIN with an empty number, hence the space
    // at the end of its row.
    const SameRows cases[] = {
        {"an archived client found by a reference typed in another case",
         QStringLiteral(
             "SELECT Reference FROM ArchiveClients WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE"),
         {QStringLiteral("Smi001")},
         {QStringLiteral("SMI001")}},
        {"a client's matters, its reference written under them in other cases",
         QStringLiteral("SELECT Number FROM ArchiveMatters WHERE Reference COLLATE NOCASE = ? COLLATE NOCASE "
                        "ORDER BY Number COLLATE NOCASE"),
         {QStringLiteral("SMI001")},
         {QStringLiteral("SMI001001"), QStringLiteral("SMI001002")}},
        {"the matters with their clients' names, or none",
         QStringLiteral(
             "SELECT m.Number, COALESCE(c.Last_Name, '-') FROM ArchiveMatters m LEFT JOIN "
             "ArchiveClients c ON c.Reference COLLATE NOCASE = m.Reference COLLATE NOCASE ORDER BY "
             "m.Number COLLATE NOCASE"),
         {},
         {QStringLiteral("A_B001001 Abel"), QStringLiteral("AB0001001 Abbot"), QStringLiteral("GON001001 -"),
          QStringLiteral("SMI001001 Smith"), QStringLiteral("SMI001002 Smith"),
          QStringLiteral("SMI002001 Smyth"), QStringLiteral("ZED001001 Zed")}},
        {"every matter by fee earner, none first, then by number",
         QStringLiteral("SELECT m.Fee_Earner, m.Number FROM ArchiveMatters m ORDER BY m.Fee_Earner COLLATE "
                        "NOCASE NULLS FIRST, m.Number COLLATE NOCASE"),
         {},
         {QStringLiteral(" A_B001001"), QStringLiteral("a_b ZED001001"), QStringLiteral("ark SMI002001"),
          QStringLiteral("axb GON001001"), QStringLiteral("JMS SMI001001"), QStringLiteral("jms SMI001002"),
          QStringLiteral("Pdl AB0001001")}},
        {"a range of fee earners typed in another case",
         QStringLiteral(
             "SELECT m.Fee_Earner, m.Number FROM ArchiveMatters m WHERE m.Fee_Earner COLLATE NOCASE "
             ">= ? COLLATE NOCASE AND m.Fee_Earner COLLATE NOCASE <= ? COLLATE NOCASE ORDER BY "
             "m.Fee_Earner COLLATE NOCASE NULLS FIRST, m.Number COLLATE NOCASE"),
         {QStringLiteral("ARK"), QStringLiteral("JMZ")},
         {QStringLiteral("ark SMI002001"), QStringLiteral("axb GON001001"), QStringLiteral("JMS SMI001001"),
          QStringLiteral("jms SMI001002")}},
        {"a partner's clients' matters of one fee earner, both typed in another case",
         QStringLiteral("SELECT m.Number FROM ArchiveMatters m LEFT JOIN ArchiveClients c ON c.Reference "
                        "COLLATE NOCASE = m.Reference COLLATE NOCASE WHERE c.Partner COLLATE NOCASE = ? "
                        "COLLATE NOCASE AND m.Fee_Earner COLLATE NOCASE = ? COLLATE NOCASE ORDER BY m.Number "
                        "COLLATE NOCASE"),
         {QStringLiteral("Jms"), QStringLiteral("jMS")},
         {QStringLiteral("SMI001001"), QStringLiteral("SMI001002")}},
        {"a range of clients with their matters",
         QStringLiteral("SELECT c.Reference, m.Number FROM ArchiveClients c LEFT JOIN ArchiveMatters m ON "
                        "m.Reference COLLATE NOCASE = c.Reference COLLATE NOCASE WHERE c.Reference COLLATE "
                        "NOCASE >= ? COLLATE NOCASE AND c.Reference COLLATE NOCASE <= ? COLLATE NOCASE ORDER "
                        "BY c.Reference COLLATE NOCASE, m.Number COLLATE NOCASE"),
         {QStringLiteral("ab0000"), QStringLiteral("SMI999")},
         {QStringLiteral("AB0001 AB0001001"), QStringLiteral("OLD001 "), QStringLiteral("SMI001 SMI001001"),
          QStringLiteral("SMI001 SMI001002"), QStringLiteral("smi002 SMI002001")}},
        {"the clients without a matter, their matters naming them in other cases",
         QStringLiteral(
             "SELECT Reference FROM ArchiveClients WHERE NOT EXISTS (SELECT 1 FROM ArchiveMatters m "
             "WHERE m.Reference COLLATE NOCASE = ArchiveClients.Reference COLLATE NOCASE)"),
         {},
         {QStringLiteral("OLD001")}},
        {"the client list's page from what was typed",
         QStringLiteral("SELECT Reference FROM ArchiveClients WHERE Reference COLLATE NOCASE IS NOT NULL AND "
                        "(Reference COLLATE NOCASE >= ? COLLATE NOCASE) ORDER BY Reference COLLATE NOCASE "
                        "LIMIT ?"),
         {QStringLiteral("sm"), 2},
         {QStringLiteral("SMI001"), QStringLiteral("smi002")}},
        {"the archive window's clients: letters folded, then byte order",
         QStringLiteral("SELECT Reference FROM ArchiveClients ORDER BY Reference COLLATE NOCASE"),
         {},
         {QStringLiteral("A_B001"), QStringLiteral("AB0001"), QStringLiteral("OLD001"),
          QStringLiteral("SMI001"), QStringLiteral("smi002"), QStringLiteral("zed001")}},
    };
    // The partner read filters on c.Partner after a LEFT JOIN, so a matter without a client, as
    // GON001001, falls out. Partner jms has SMI001, smi002 and OLD001; of their matters only the
    // two of SMI001 have jms for fee earner, since SMI002001 is under ark. The client list's page
    // starts at sm, and LIMIT 2 stops it before zed001.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rows(c.sql, c.params), c.found);
    }
}

// The references and codes are plain text on a server, the archived client's key case-blind unique there by
// ArchiveClients_Reference; a client's matters are read by the index of the matters' client on both
// engines, and on a server a client by the key's index on lower(Reference).
TEST_P(DbCaseBlindArchiveReadsTest,
       TheReferencesAndCodesArePlainTextTheKeyCaseBlindUniqueAndReadThroughTheirIndex)
{
    const bool server = GetParam() == Store::Server;
    const QString caseBlind = server ? QStringLiteral("citext") : QStringLiteral("text");
    // The last name alone is left to citext; the references, the number, the partner and the fee
    // earner are compared as codes.
    EXPECT_EQ(textColumns({"ArchiveClients", "ArchiveMatters"}),
              QStringList({QStringLiteral("ArchiveClients.reference text"),
                           QStringLiteral("ArchiveClients.last_name ") + caseBlind,
                           QStringLiteral("ArchiveClients.partner text"),
                           QStringLiteral("ArchiveMatters.reference text"),
                           QStringLiteral("ArchiveMatters.number text"),
                           QStringLiteral("ArchiveMatters.fee_earner text")}));
    try {
        // Last_Name and Partner may be NULL, so SMI001 in the key is all that this insert can run
        // into.
        conn.execute(QStringLiteral("INSERT INTO ArchiveClients (Reference) VALUES ('smi001')"));
        ADD_FAILURE() << "a reference but for its case taken again";
    } catch (const DbError &e) {
        EXPECT_EQ(e.category(), ErrorCategory::DuplicateKey) << e.description().toStdString();
    }
    // This index is not the key's, so no automatic index of a file can stand in for it, and its
    // name can be asked for on both engines.
    const QString matters =
        planOf(QStringLiteral("SELECT Number FROM ArchiveMatters WHERE Reference COLLATE NOCASE = ? COLLATE "
                              "NOCASE"),
               {QStringLiteral("SMI001")});
    EXPECT_TRUE(matters.contains(QStringLiteral("ArchiveMatters_Client"), Qt::CaseInsensitive))
        << matters.toStdString();
    // The client's own read is checked on a server only: a file could answer it from the index it
    // makes for the primary key as well as from ArchiveClients_Reference.
    if (server) {
        const QString client = planOf(QStringLiteral("SELECT Last_Name FROM ArchiveClients WHERE Reference "
                                                     "COLLATE NOCASE = ? COLLATE NOCASE"),
                                      {QStringLiteral("SMI001")});
        EXPECT_TRUE(client.contains(QStringLiteral("ArchiveClients_Reference"), Qt::CaseInsensitive))
            << client.toStdString();
    }
}

DBTEST_ON_EVERY_STORE(DbCaseBlindArchiveReadsTest);

// The archive's columns naming a code of a code table, folded: the archived matters' types, the archived
// clients' general references and the archived undertakings' types, written in any case.
class DbCaseBlindArchiveCodeReadsTest : public DbCaseBlindReadsTest
{
protected:
    void SetUp() override
    {
        DbCaseBlindReadsTest::SetUp();
        conn.execute(QStringLiteral("CREATE TABLE ArchiveClients (Reference TEXT COLLATE NOCASE NOT NULL "
                                    "PRIMARY KEY, GenRef TEXT COLLATE NOCASE)"));
        conn.execute(
            QStringLiteral("CREATE TABLE ArchiveMatters (Number TEXT COLLATE NOCASE NOT NULL PRIMARY "
                           "KEY, Description_Code TEXT COLLATE NOCASE)"));
        // No key at all: one matter may have the same details and type more than once, and any
        // order has to come from the read.
        conn.execute(QStringLiteral("CREATE TABLE ArchiveUndertakings (MatterRef TEXT COLLATE NOCASE, "
                                    "DetailsOfUT TEXT COLLATE NOCASE, TypeOfUT TEXT COLLATE NOCASE)"));
        // g_1 sorts before GR1 once folded, as '_' is below r; folded to capitals it would come
        // after, since R is 0x52 and '_' 0x5F.
        const char *const clients[][2] = {
            {"SMI001", "gr1"}, {"ABC001", "GR1"}, {"XYZ001", "Gr2"}, {"NUL001", nullptr}, {"US0001", "g_1"}};
        // c_nv would find CONV if it were taken as a pattern; in a range or an equal compare its
        // underscore is a character like the others.
        const char *const matters[][2] = {{"SMI001001", "CONV"},
                                          {"SMI001002", "conv"},
                                          {"ABC001001", "Lit"},
                                          {"XYZ001001", nullptr},
                                          {"US0001001", "c_nv"}};
        // Matter, details and type. Three rows share matter and details and differ in type, so the
        // type alone decides their order; the second spells the matter in small letters and must
        // still be found.
        const char *const undertakings[][3] = {{"SMI001001", "Deeds", "B"},
                                               {"smi001001", "Deeds", "a"},
                                               {"SMI001001", "Deeds", nullptr},
                                               {"ABC001001", "Lease", "A"}};
        // Turns a null pointer into an empty QVariant, stored as NULL. Each cell goes through it,
        // so the inserts need no test of their own for the columns that may be missing.
        const auto text = [](const char *value) {
            return value ? QVariant(QLatin1String(value)) : QVariant();
        };
        for (const auto &c : clients)
            conn.execute(QStringLiteral("INSERT INTO ArchiveClients (Reference, GenRef) VALUES (?, ?)"),
                         {text(c[0]), text(c[1])});
        for (const auto &m : matters)
            conn.execute(
                QStringLiteral("INSERT INTO ArchiveMatters (Number, Description_Code) VALUES (?, ?)"),
                {text(m[0]), text(m[1])});
        for (const auto &u : undertakings)
            conn.execute(QStringLiteral("INSERT INTO ArchiveUndertakings (MatterRef, DetailsOfUT, TypeOfUT) "
                                        "VALUES (?, ?, ?)"),
                         {text(u[0]), text(u[1]), text(u[2])});
    }
};

TEST_P(DbCaseBlindArchiveCodeReadsTest, EveryReadOfAnArchivedCodeGivesTheSameRowsOnBothEngines)
{
    // The undertakings come out as none, a, B: the clause puts the NULL first, and a precedes B
    // only when folded, since by bytes B is 0x42 and a is 0x61. DetailsOfUT has no COLLATE in that
    // read because the column is case-blind by itself, citext on a server and NOCASE on a file.
    const SameRows cases[] = {
        {"a type's matters, the type typed in another case",
         QStringLiteral("SELECT Number FROM ArchiveMatters WHERE Description_Code COLLATE NOCASE = ? COLLATE "
                        "NOCASE ORDER BY Number COLLATE NOCASE"),
         {QStringLiteral("Conv")},
         {QStringLiteral("SMI001001"), QStringLiteral("SMI001002")}},
        {"a range of types typed in another case, letters folded, then byte order",
         QStringLiteral("SELECT Description_Code, Number FROM ArchiveMatters WHERE Description_Code COLLATE "
                        "NOCASE >= ? COLLATE NOCASE AND Description_Code COLLATE NOCASE <= ? COLLATE NOCASE "
                        "ORDER BY Description_Code COLLATE NOCASE, Number COLLATE NOCASE"),
         {QStringLiteral("C"), QStringLiteral("CONZ")},
         {QStringLiteral("c_nv US0001001"), QStringLiteral("CONV SMI001001"),
          QStringLiteral("conv SMI001002")}},
        {"a general reference's clients, typed in another case",
         QStringLiteral("SELECT Reference FROM ArchiveClients WHERE GenRef COLLATE NOCASE = ? COLLATE NOCASE "
                        "ORDER BY Reference COLLATE NOCASE"),
         {QStringLiteral("gR1")},
         {QStringLiteral("ABC001"), QStringLiteral("SMI001")}},
        {"every client by general reference, none first",
         QStringLiteral("SELECT GenRef, Reference FROM ArchiveClients ORDER BY GenRef COLLATE NOCASE NULLS "
                        "FIRST, Reference COLLATE NOCASE"),
         {},
         {QStringLiteral(" NUL001"), QStringLiteral("g_1 US0001"), QStringLiteral("GR1 ABC001"),
          QStringLiteral("gr1 SMI001"), QStringLiteral("Gr2 XYZ001")}},
        {"a matter's undertakings as its window orders them, the type last and none first",
         QStringLiteral(
             "SELECT DetailsOfUT, TypeOfUT FROM ArchiveUndertakings WHERE MatterRef COLLATE NOCASE "
             "= ? COLLATE NOCASE ORDER BY DetailsOfUT NULLS FIRST, TypeOfUT COLLATE NOCASE NULLS "
             "FIRST"),
         {QStringLiteral("Smi001001")},
         {QStringLiteral("Deeds "), QStringLiteral("Deeds a"), QStringLiteral("Deeds B")}},
    };
    // In the range from C to CONZ, c_nv comes first, then CONV and conv, which tie and are ordered
    // by the matter's number; Lit lies above the range, and a NULL type is in no range. gR1 finds
    // GR1 and gr1, listed by the client's reference and not by the spelling.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rows(c.sql, c.params), c.found);
    }
}

// The codes are plain text on a server, the undertakings' details still case-blind text of their own there.
TEST_P(DbCaseBlindArchiveCodeReadsTest, TheCodesArePlainText)
{
    const QString caseBlind = GetParam() == Store::Server ? QStringLiteral("citext") : QStringLiteral("text");
    // Of the seven text columns in the three tables, only the details of an undertaking are words
    // and not a code, number or reference.
    EXPECT_EQ(textColumns({"ArchiveClients", "ArchiveMatters", "ArchiveUndertakings"}),
              QStringList({QStringLiteral("ArchiveClients.reference text"),
                           QStringLiteral("ArchiveClients.genref text"),
                           QStringLiteral("ArchiveMatters.number text"),
                           QStringLiteral("ArchiveMatters.description_code text"),
                           QStringLiteral("ArchiveUndertakings.matterref text"),
                           QStringLiteral("ArchiveUndertakings.detailsofut ") + caseBlind,
                           QStringLiteral("ArchiveUndertakings.typeofut text")}));
}

DBTEST_ON_EVERY_STORE(DbCaseBlindArchiveCodeReadsTest);

} // namespace
