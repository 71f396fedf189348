// The files of a folder copied out whole and replaced whole, as backup and restore ask of the layer.
#include "DbTestSupport.h"

#include "platform/db/DataContent.h"

#include <QDir>

namespace {

using platform::db::Connection;
using platform::db::DbError;

class DataContentTest : public ::testing::Test
{
protected:
    QString file(const QString &name) const { return QDir(dir.path()).filePath(name); }

    // A file with a numbered table whose last numbers were deleted, so its counter is past its rows.
    void make(const QString &name, const QString &text, int rows)
    {
        Connection c;
        c.open(file(name), true);
        c.execute(
            QStringLiteral("CREATE TABLE Lines (Id INTEGER PRIMARY KEY AUTOINCREMENT, Words TEXT COLLATE "
                           "NOCASE, Amount INTEGER)"));
        c.execute(QStringLiteral("CREATE INDEX Lines_Words ON Lines (Words)"));
        for (int i = 0; i < rows + 2; ++i)
            c.execute(QStringLiteral("INSERT INTO Lines (Words, Amount) VALUES (?, ?)"),
                      {text, qint64(90000000001234) + i});
        c.execute(QStringLiteral("DELETE FROM Lines WHERE Id > ?"), {rows});
    }

    QString contentOf(const QString &name) const
    {
        Connection c;
        c.open(file(name));
        QStringList out;
        c.forEachRow(QStringLiteral("SELECT Id, Words, Amount FROM Lines ORDER BY Id"), {},
                     [&](const QVector<QVariant> &row) {
                         out << row.at(0).toString() + u' ' + row.at(1).toString() + u' ' +
                                    row.at(2).toString();
                     });
        out << QStringLiteral("next ") +
                   c.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'Lines'"))
                       .toString();
        out << c.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Lines_Words'"))
                   .toString();
        return out.join(QStringLiteral("; "));
    }

    QTemporaryDir dir;
};

TEST_F(DataContentTest, TheSnapshotOfAFileIsItsWholeContent)
{
    make(QStringLiteral("a.db"), QStringLiteral("café"), 3);
    platform::db::exportSnapshot(
        {{file(QStringLiteral("a.db")), file(QStringLiteral("copy.db"))}},
        [](const platform::db::SnapshotFile &) { FAIL() << "a file is copied whole"; });
    EXPECT_EQ(contentOf(QStringLiteral("copy.db")), contentOf(QStringLiteral("a.db")));
}

TEST_F(DataContentTest, EveryTargetTakesItsSourceOrNoneDoes)
{
    make(QStringLiteral("a.db"), QStringLiteral("old a"), 1);
    make(QStringLiteral("b.db"), QStringLiteral("old b"), 2);
    make(QStringLiteral("new-a.db"), QStringLiteral("new a"), 3);
    make(QStringLiteral("new-b.db"), QStringLiteral("new b"), 4);
    const QString oldA = contentOf(QStringLiteral("a.db"));
    const QString oldB = contentOf(QStringLiteral("b.db"));

    // The second source holds what cannot be made again, found once the first target is written: the unit
    // rolls back, and the first target keeps what it had.
    make(QStringLiteral("odd.db"), QStringLiteral("odd"), 1);
    {
        Connection odd;
        odd.open(file(QStringLiteral("odd.db")));
        odd.execute(QStringLiteral("CREATE VIRTUAL TABLE Words USING fts5(Text)"));
    }
    const auto refused = dbtest::errorOf([&] {
        platform::db::replaceContents({{file(QStringLiteral("a.db")), file(QStringLiteral("new-a.db")), {}},
                                       {file(QStringLiteral("b.db")), file(QStringLiteral("odd.db")), {}}});
    });
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->description().contains(QStringLiteral("cannot be restored")))
        << refused->description().toStdString();
    EXPECT_EQ(contentOf(QStringLiteral("a.db")), oldA);
    EXPECT_EQ(contentOf(QStringLiteral("b.db")), oldB);

    platform::db::replaceContents({{file(QStringLiteral("a.db")), file(QStringLiteral("new-a.db")), {}},
                                   {file(QStringLiteral("b.db")), file(QStringLiteral("new-b.db")), {}}});
    EXPECT_EQ(contentOf(QStringLiteral("a.db")), contentOf(QStringLiteral("new-a.db")));
    EXPECT_EQ(contentOf(QStringLiteral("b.db")), contentOf(QStringLiteral("new-b.db")));
    EXPECT_NE(contentOf(QStringLiteral("a.db")), oldA);
    // Files of a folder are never removed by it.
    EXPECT_THROW(platform::db::replaceContents({}, {file(QStringLiteral("a.db"))}), DbError);
}

} // namespace
