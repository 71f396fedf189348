/*
 * Checks writing, listing and extracting of zip archives, and the rule for bare names, against
 * real files on disk. Tests built on the fixture get a temporary folder of their own, put source
 * files or archives in it, call the zip functions, then compare both the returned result and what
 * is really on disk. Archives come from two sides: writeArchive makes the ordinary ones, which the
 * external unzip program also tests, while rawArchive goes straight to libzip for stored names
 * that writeArchive refuses. The unzip program must be on the search path, or the round-trip test
 * fails.
 */
#include "platform/zip/Zip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zip.h>

using namespace platform::zip;

namespace {

// GoogleTest builds a new fixture object for each TEST_F, so names such as "out.zip" cannot clash
// between tests, and QTemporaryDir removes the folder with its contents when the object goes.
class ZipTest : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs with paths based
    // on a folder that was not created.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Joins the names only; nothing is created, so tests also use it for files and folders that
    // must not exist yet.
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Returns the full path, ready to be a ZipItem source. The check is EXPECT because the fatal
    // ASSERT macros cannot be used in a function that returns a value.
    QString writeFile(const QString &name, const QByteArray &content) const
    {
        // Opening a file for writing does not create its folders, and names such as
        // "src/TolLaw.mdb.on-disk" need theirs first.
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        // The name is copied out before f is destroyed; that destruction flushes and closes the
        // file, so the caller finds the whole content on disk.
        return f.fileName();
    }

    // A file that cannot be opened gives an empty array, the same as an empty file, so a test that
    // must tell them apart has to check existence as well.
    static QByteArray readFile(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // An archive made with libzip itself, so it can hold names our writer refuses.
    QString rawArchive(const QString &name, const QList<QPair<QByteArray, QByteArray>> &entries) const
    {
        int code = 0;
        zip_t *za = zip_open(QFile::encodeName(path(name)).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        EXPECT_NE(za, nullptr);
        for (const auto &[entry, content] : entries) {
            // libzip copies the buffer only at close, so keep it alive in a stored copy.
            m_keep.push_back(content);
            // The final 0 tells libzip not to free the buffer, which stays the property of m_keep.
            zip_source_t *src = zip_source_buffer(za, m_keep.back().constData(),
                                                  static_cast<zip_uint64_t>(m_keep.back().size()), 0);
            // Once added, the source belongs to the archive and must not be freed here. Entries
            // whose names differ only in case are accepted, which the case test depends on.
            EXPECT_GE(zip_file_add(za, entry.constData(), src, ZIP_FL_ENC_UTF_8), 0) << entry.constData();
        }
        // The archive file is written at this point, so the buffers must live until here and the
        // path is of no use to a reader earlier.
        EXPECT_EQ(zip_close(za), 0);
        return path(name);
    }

    // Gives paths relative to folder, subfolders and hidden files included, so one comparison also
    // shows up a file that landed where it should not.
    QStringList filesIn(const QString &folder) const
    {
        QStringList all;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            all << QDir(folder).relativeFilePath(it.next());
        // QDirIterator promises no order. The sort is case-sensitive, so expected lists need
        // "TArchive.mdb" before "TolLaw.mdb": 'A' comes before 'o'.
        all.sort();
        return all;
    }

    QTemporaryDir m_dir;
    // Mutable because rawArchive is const. When the list grows it moves the QByteArray handles,
    // not their heap blocks, so pointers already given to libzip stay valid.
    mutable QList<QByteArray> m_keep;
};

// Content that compresses well and content that does not, of sizes either side of the read buffer.
QByteArray patterned(int size)
{
    QByteArray b;
    b.reserve(size);
    // The fixed seed gives the same bytes on each run, and the unsigned arithmetic wraps around by
    // definition instead of overflowing.
    quint32 x = 12345;
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        // Positions 0, 3, 6 and so on take a generated byte; the others take a letter from A to G
        // by position, so 1 gives 'B', 2 gives 'C' and 4 gives 'E'.
        b.append(static_cast<char>(i % 3 == 0 ? (x >> 16) : 'A' + i % 7));
    }
    return b;
}

TEST_F(ZipTest, WrittenArchivePassesUnzipAndReadsBackEqual)
{
    // Covers a large file, a tiny one, an empty one and a name outside ASCII.
    const QList<QPair<QString, QByteArray>> files = {
        {QStringLiteral("TolLaw.mdb"), patterned(200000)},
        {QStringLiteral("TArchive.mdb"), QByteArray("small")},
        {QStringLiteral("LYData.mdb"), QByteArray()},
        {QStringLiteral("Notes £.txt"), QByteArray("non-ascii name")},
    };
    QVector<ZipItem> items;
    // The files on disk carry the extra ".on-disk", so the test fails if an entry is named after
    // its source instead of the name given in the item.
    for (const auto &[name, content] : files)
        items.push_back(
            {writeFile(QStringLiteral("src/") + name + QStringLiteral(".on-disk"), content), name});

    const QString archive = path(QStringLiteral("Tolvane Backup 15-12-2026.zip"));
    const ZipResult written = writeArchive(archive, items);
    ASSERT_TRUE(written.ok()) << written.message.toStdString();
    // Only the archive is left beside the sources: no temporary file.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QFileInfo(archive).fileName()});

    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), archive});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(unzip.readAllStandardOutput());
    EXPECT_EQ(unzip.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("No errors detected"))) << out.toStdString();

    const ZipListing listing = listEntries(archive);
    ASSERT_TRUE(listing.result.ok()) << listing.result.message.toStdString();
    // Fatal, because the loop below indexes the entries by the positions in files. It also pins
    // the order: entries are listed as they were written.
    ASSERT_EQ(listing.entries.size(), files.size());
    for (int i = 0; i < files.size(); ++i) {
        EXPECT_EQ(listing.entries[i].name, files[i].first);
        EXPECT_EQ(listing.entries[i].size, files[i].second.size());
    }

    QStringList names;
    for (const auto &f : files)
        names << f.first;
    // Neither level of this folder exists yet, so extraction has to create both.
    const QString folder = path(QStringLiteral("restore/TempBK"));
    const ZipExtraction got = extractEntries(archive, names, folder);
    ASSERT_TRUE(got.result.ok()) << got.result.message.toStdString();
    EXPECT_EQ(got.extracted, names);
    for (const auto &[name, content] : files)
        EXPECT_EQ(readFile(QDir(folder).filePath(name)), content) << name.toStdString();
}

TEST_F(ZipTest, RewritingReplacesAnOlderArchiveWhole)
{
    const QString archive = path(QStringLiteral("b.zip"));
    // The second write has neither of these two names, so an archive that was merely added to
    // would list three entries instead of one.
    ASSERT_TRUE(writeArchive(archive, {{writeFile(QStringLiteral("one"), "1"), QStringLiteral("One.mdb")},
                                       {writeFile(QStringLiteral("two"), "2"), QStringLiteral("Two.mdb")}})
                    .ok());
    ASSERT_TRUE(
        writeArchive(archive, {{writeFile(QStringLiteral("three"), "3"), QStringLiteral("Three.mdb")}}).ok());
    const ZipListing listing = listEntries(archive);
    ASSERT_EQ(listing.entries.size(), 1);
    EXPECT_EQ(listing.entries[0].name, QStringLiteral("Three.mdb"));
}

TEST_F(ZipTest, RefusedWritesLeaveNoArchiveBehind)
{
    const QString good = writeFile(QStringLiteral("good"), "data");
    struct Case
    {
        const char *what;
        QVector<ZipItem> items;
        QString archive;
        ZipError expected;
    };
    const QString archive = path(QStringLiteral("out.zip"));
    // In the first case a good item precedes the missing one, so a late failure must still drop
    // the whole archive. "A.mdb" with "a.MDB" shows that duplicates are found ignoring case.
    const Case cases[] = {
        {"missing source",
         {{good, QStringLiteral("A.mdb")}, {path(QStringLiteral("nope")), QStringLiteral("B.mdb")}},
         archive,
         ZipError::MissingFile},
        {"a folder as source", {{m_dir.path(), QStringLiteral("A.mdb")}}, archive, ZipError::MissingFile},
        {"path as name", {{good, QStringLiteral("sub/A.mdb")}}, archive, ZipError::BadName},
        {"parent as name", {{good, QStringLiteral("../A.mdb")}}, archive, ZipError::BadName},
        {"same name twice",
         {{good, QStringLiteral("A.mdb")}, {good, QStringLiteral("a.MDB")}},
         archive,
         ZipError::BadName},
        {"nothing to write", {}, archive, ZipError::WriteFailure},
        {"folder missing",
         {{good, QStringLiteral("A.mdb")}},
         path(QStringLiteral("no/such/out.zip")),
         ZipError::WriteFailure},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ZipResult r = writeArchive(c.archive, c.items);
        EXPECT_EQ(r.error, c.expected) << r.message.toStdString();
        EXPECT_FALSE(r.message.isEmpty());
        EXPECT_FALSE(QFile::exists(c.archive));
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("good")});
}

TEST_F(ZipTest, FailedWriteKeepsThePreviousArchive)
{
    const QString archive = path(QStringLiteral("keep.zip"));
    ASSERT_TRUE(
        writeArchive(archive, {{writeFile(QStringLiteral("one"), "1"), QStringLiteral("One.mdb")}}).ok());
    // Comparing the raw bytes is stricter than listing the entries: the failed write must not have
    // touched the old file.
    const QByteArray before = readFile(archive);
    const ZipResult r = writeArchive(archive, {{path(QStringLiteral("gone")), QStringLiteral("One.mdb")}});
    EXPECT_EQ(r.error, ZipError::MissingFile);
    EXPECT_EQ(readFile(archive), before);
}

TEST(ZipNames, OnlyBareNamesPass)
{
    // Both kinds of slash are refused on whatever platform the test runs, as are a colon, a
    // leading dot, the trailing dots of "x.." and control characters. Spaces and non-ASCII letters
    // pass.
    const struct
    {
        const char *name;
        bool bare;
    } cases[] = {
        {"TolLaw.mdb", true},  {"LYDataP1.mdb", true}, {"Notes £.txt", true}, {"a b", true},
        {"", false},           {".", false},           {"..", false},         {"../evil", false},
        {"..\\evil", false},   {"/abs/x", false},      {"\\abs\\x", false},   {"sub/x.mdb", false},
        {"sub\\x.mdb", false}, {"C:x.mdb", false},     {"c:", false},         {".hidden", false},
        {"x..", false},        {"a\tb", false},        {"a\nb", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isBareName(QString::fromUtf8(c.name)), c.bare) << c.name;
}

TEST_F(ZipTest, StoredPathsAreNeverFollowed)
{
    const QString archive = rawArchive(QStringLiteral("hostile.zip"), {
                                                                          {"../evil", "escaped"},
                                                                          {"/abs/x", "absolute"},
                                                                          {"sub/TolLaw.mdb", "nested"},
                                                                          {"..\\win", "backslash"},
                                                                          {"TArchive.mdb", "honest"},
                                                                      });
    const QString folder = path(QStringLiteral("restore/TempBK"));

    // Names asked for that are themselves paths are refused before anything is written.
    for (const QString &asked :
         {QStringLiteral("../evil"), QStringLiteral("/abs/x"), QStringLiteral("..\\win")}) {
        // The good name comes first, so the whole list must be checked before the first file is
        // written; otherwise TArchive.mdb would already be there.
        const ZipExtraction r = extractEntries(archive, {QStringLiteral("TArchive.mdb"), asked}, folder);
        EXPECT_EQ(r.result.error, ZipError::BadName) << asked.toStdString();
        EXPECT_TRUE(r.extracted.isEmpty());
    }
    EXPECT_FALSE(QDir(folder).exists());

    // Bare names match only entries stored under exactly that bare name.
    const ZipExtraction r = extractEntries(archive,
                                           {QStringLiteral("evil"), QStringLiteral("x"),
                                            QStringLiteral("TolLaw.mdb"), QStringLiteral("TArchive.mdb")},
                                           folder);
    // Names that are not found are no error; they are just absent from the extracted list. Here
    // "TolLaw.mdb" finds nothing, as the archive holds it only under "sub/".
    ASSERT_TRUE(r.result.ok()) << r.result.message.toStdString();
    EXPECT_EQ(r.extracted, QStringList{QStringLiteral("TArchive.mdb")});
    // Lists the whole temporary folder, not just the target: "../evil" followed from
    // restore/TempBK would land in restore/evil and show up here.
    EXPECT_EQ(filesIn(m_dir.path()),
              (QStringList{QStringLiteral("hostile.zip"), QStringLiteral("restore/TempBK/TArchive.mdb")}));
    EXPECT_EQ(readFile(QDir(folder).filePath(QStringLiteral("TArchive.mdb"))), QByteArray("honest"));
    // An absolute path would land outside the temporary folder, where the listing above cannot see
    // it.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/abs/x")));
}

TEST_F(ZipTest, NamesAskedAreMatchedIgnoringCaseAndWrittenAsAsked)
{
    // "tarchive.mdb" is stored before "TArchive.mdb", so taking the first match that ignores case
    // would return "lower"; the exact spelling has to win.
    const QString archive =
        rawArchive(QStringLiteral("case.zip"),
                   {{"TOLLAW.MDB", "upper"}, {"tarchive.mdb", "lower"}, {"TArchive.mdb", "exact"}});
    const QString folder = path(QStringLiteral("out"));
    const ZipExtraction r = extractEntries(
        archive, {QStringLiteral("TolLaw.mdb"), QStringLiteral("TArchive.mdb"), QStringLiteral("LYData.mdb")},
        folder);
    ASSERT_TRUE(r.result.ok()) << r.result.message.toStdString();
    EXPECT_EQ(r.extracted, (QStringList{QStringLiteral("TolLaw.mdb"), QStringLiteral("TArchive.mdb")}));
    EXPECT_EQ(readFile(QDir(folder).filePath(QStringLiteral("TolLaw.mdb"))), QByteArray("upper"));
    EXPECT_EQ(readFile(QDir(folder).filePath(QStringLiteral("TArchive.mdb"))), QByteArray("exact"));
    EXPECT_EQ(filesIn(folder), (QStringList{QStringLiteral("TArchive.mdb"), QStringLiteral("TolLaw.mdb")}));
}

TEST_F(ZipTest, BadArchivesAreReportedWithTheirCause)
{
    const QByteArray zipBytes =
        readFile(rawArchive(QStringLiteral("model.zip"), {{"TolLaw.mdb", patterned(5000)}}));
    // Guards the fixed offset used below and makes sure that half the archive is still a fair
    // piece of one.
    ASSERT_GT(zipBytes.size(), 100);

    // A flipped byte inside the compressed data: the directory reads, the content does not.
    QByteArray flipped = zipBytes;
    // The local header takes 30 bytes and the name "TolLaw.mdb" 10 more, so offset 60 lies past
    // both. XOR with a nonzero value is certain to change the byte.
    flipped[60] = static_cast<char>(flipped[60] ^ 0x5a);

    struct Case
    {
        const char *what;
        QByteArray bytes; // written to disk unless null
        ZipError listError;
        ZipError extractError;
    };
    // QByteArray() is null and leaves the file out, while QByteArray("") is empty but not null and
    // gives a file of zero length. The cut archive loses its directory, which a zip keeps at the
    // end. Damaged data still lists well, since listing does not unpack the content.
    const Case cases[] = {
        {"not there", QByteArray(), ZipError::MissingFile, ZipError::MissingFile},
        {"plain text", QByteArray("this is not a zip archive at all, just words"), ZipError::NotAZip,
         ZipError::NotAZip},
        {"empty file", QByteArray(""), ZipError::NotAZip, ZipError::NotAZip},
        {"cut short", zipBytes.left(zipBytes.size() / 2), ZipError::NotAZip, ZipError::NotAZip},
        {"damaged data", flipped, ZipError::None, ZipError::Damaged},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The counter gives each case its own archive and target folder (bad1.zip with x1,
        // bad2.zip with x2), so nothing left by one case can affect the next.
        const QString file = path(QStringLiteral("bad%1.zip").arg(++n));
        if (!c.bytes.isNull())
            writeFile(QFileInfo(file).fileName(), c.bytes);
        const ZipListing listing = listEntries(file);
        EXPECT_EQ(listing.result.error, c.listError) << listing.result.message.toStdString();
        const QString folder = path(QStringLiteral("x%1").arg(n));
        const ZipExtraction r = extractEntries(file, {QStringLiteral("TolLaw.mdb")}, folder);
        EXPECT_EQ(r.result.error, c.extractError) << r.result.message.toStdString();
        EXPECT_FALSE(r.result.message.isEmpty());
        EXPECT_TRUE(r.extracted.isEmpty());
        // A damaged entry leaves no half-written file.
        EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("TolLaw.mdb"))));
    }
}

} // namespace
