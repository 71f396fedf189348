// The data files copied out whole and replaced whole, as backup and restore ask of the layer: files of a
// folder, or schemas on the server (the engine is in each case's name); the copies and the sources are
// SQLite files on both.
#include "DbTestSupport.h"

#include "platform/db/DataContent.h"

namespace {

using platform::db::Connection;
using platform::db::DbError;

class DataContentTest : public dbtest::EachEngine
{
protected:
    // The cases make their own data files.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // An SQLite file in the test's folder.
    QString file(const QString &name) const { return dir.filePath(name); }

    // The program's own table for the files of these cases.
    static QStringList ddl()
    {
        return {QStringLiteral("CREATE TABLE Lines (Id INTEGER PRIMARY KEY AUTOINCREMENT, Words TEXT COLLATE "
                               "NOCASE, Amount INTEGER)"),
                QStringLiteral("CREATE INDEX Lines_Words ON Lines (Words)")};
    }

    // A data file with a numbered table whose last numbers were deleted, so its counter is past its rows.
    void make(const QString &location, const QString &text, int rows)
    {
        Connection c;
        c.open(location, true);
        for (const QString &sql : ddl())
            c.execute(sql);
        for (int i = 0; i < rows + 2; ++i)
            c.execute(QStringLiteral("INSERT INTO Lines (Words, Amount) VALUES (?, ?)"),
                      {text, qint64(90000000001234) + i});
        c.execute(QStringLiteral("DELETE FROM Lines WHERE Id > ?"), {rows});
    }

    // The rows and the counter of the numbered table, on either engine.
    static QString rowsOf(const QString &location)
    {
        Connection c;
        c.open(location);
        QStringList out;
        c.forEachRow(QStringLiteral("SELECT Id, Words, Amount FROM Lines ORDER BY Id"), {},
                     [&](const QVector<QVariant> &row) {
                         out << row.at(0).toString() + u' ' + row.at(1).toString() + u' ' +
                                    row.at(2).toString();
                     });
        const QString counter =
            platform::db::dataKeptInFolder(location)
                ? QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'Lines'")
                : QStringLiteral(
                      "SELECT pg_sequence_last_value(CAST(pg_get_serial_sequence('lines', 'id') AS "
                      "regclass))");
        out << QStringLiteral("next ") + c.scalar(counter).toString();
        return out.join(QStringLiteral("; "));
    }

    // An SQLite file's rows, counter and the index as the file defines it.
    static QString contentOf(const QString &sqliteFile)
    {
        Connection c;
        c.open(sqliteFile);
        return rowsOf(sqliteFile) + QStringLiteral("; ") +
               c.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Lines_Words'"))
                   .toString();
    }

    // What a data file holds, as far as the case's engines can both say it: a server's schema has no SQLite
    // definitions to compare.
    QString contentOfEither(const QString &location) const
    {
        return onServer() ? rowsOf(location) : contentOf(location);
    }
};

TEST_P(DataContentTest, TheSnapshotOfAFileIsItsWholeContent)
{
    const QString a = fileNamed(QStringLiteral("a.db"));
    make(a, QStringLiteral("café"), 3);
    int madeEmpty = 0;
    platform::db::exportSnapshot({{a, file(QStringLiteral("copy.db"))}},
                                 [&](const platform::db::SnapshotFile &copy) {
                                     ++madeEmpty;
                                     make(copy.target, QStringLiteral("not the schema's"), 1);
                                 });
    // A file is copied whole; a schema's rows go into a file of the program's own tables made first.
    EXPECT_EQ(madeEmpty, onServer() ? 1 : 0);
    EXPECT_EQ(contentOfEither(file(QStringLiteral("copy.db"))), contentOfEither(a));
}

TEST_P(DataContentTest, EveryTargetTakesItsSourceOrNoneDoes)
{
    const QString a = fileNamed(QStringLiteral("a.db"));
    const QString b = fileNamed(QStringLiteral("b.db"));
    make(a, QStringLiteral("old a"), 1);
    make(b, QStringLiteral("old b"), 2);
    make(file(QStringLiteral("new-a.db")), QStringLiteral("new a"), 3);
    make(file(QStringLiteral("new-b.db")), QStringLiteral("new b"), 4);
    const QString oldA = contentOfEither(a);
    const QString oldB = contentOfEither(b);
    // A folder's files take their sources whole; a server's schemas are made again from the DDL.
    const QStringList statements = onServer() ? ddl() : QStringList();

    // The second source holds what cannot be made again, found once the first target is written: the unit
    // rolls back, and the first target keeps what it had.
    make(file(QStringLiteral("odd.db")), QStringLiteral("odd"), 1);
    {
        Connection odd;
        odd.open(file(QStringLiteral("odd.db")));
        odd.execute(QStringLiteral("CREATE VIRTUAL TABLE Words USING fts5(Text)"));
    }
    const auto refused = dbtest::errorOf([&] {
        platform::db::replaceContents({{a, file(QStringLiteral("new-a.db")), statements},
                                       {b, file(QStringLiteral("odd.db")), statements}});
    });
    ASSERT_TRUE(refused);
    // In a folder the file's own definitions are taken and one that cannot be is named; on a server the
    // DDL makes no table for the source's other one.
    if (onServer())
        EXPECT_EQ(refused->category(), platform::db::ErrorCategory::MissingObject)
            << refused->description().toStdString();
    else
        EXPECT_TRUE(refused->description().contains(QStringLiteral("cannot be restored")))
            << refused->description().toStdString();
    EXPECT_EQ(contentOfEither(a), oldA);
    EXPECT_EQ(contentOfEither(b), oldB);

    platform::db::replaceContents({{a, file(QStringLiteral("new-a.db")), statements},
                                   {b, file(QStringLiteral("new-b.db")), statements}});
    EXPECT_EQ(contentOfEither(a), contentOfEither(file(QStringLiteral("new-a.db"))));
    EXPECT_EQ(contentOfEither(b), contentOfEither(file(QStringLiteral("new-b.db"))));
    EXPECT_NE(contentOfEither(a), oldA);
    // A target without a source keeps its file in a folder; on a server its schema goes, in the same unit,
    // and so does one whose source is a placeholder, which counts as given its source.
    const QString kept = contentOfEither(a);
    EXPECT_TRUE(platform::db::replaceContents({{a, QString(), statements}}).isEmpty());
    if (onServer()) {
        EXPECT_FALSE(platform::db::dataFileExists(a));
        EXPECT_TRUE(platform::db::dataFileExists(b));
        const QString placeholder = file(QStringLiteral("placeholder.db"));
        {
            QFile bytes(placeholder);
            ASSERT_TRUE(bytes.open(QIODevice::WriteOnly));
            bytes.write("not a database");
        }
        EXPECT_EQ(platform::db::replaceContents({{b, placeholder, statements}}), QStringList{b});
        EXPECT_FALSE(platform::db::dataFileExists(b));
    } else {
        EXPECT_EQ(contentOfEither(a), kept);
    }
}

DBTEST_ON_EVERY_STORE(DataContentTest);

} // namespace
