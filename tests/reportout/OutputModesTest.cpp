// Under the usual umask 022 the report output gives other accounts of the computer nothing: the print
// file, CSVs, PDFs and their folders are their owner's alone.
#include "PdfTestTools.h"

#include "reportout/CsvOutput.h"
#include "reportout/OutputFolders.h"
#include "reportout/PrintFile.h"
#include "reportout/tavPDF.h"

#include "platform/files/FileOps.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Gives the permission bits together with the set-id and sticky bits, the file type masked off. A
// path that stat cannot reach gives 0, which none of the expected modes is, so an absent file
// fails the comparison.
mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

class OutputModesTest : public PdfTest
{
protected:
    void SetUp() override
    {
        PdfTest::SetUp();
        // The umask belongs to the whole process, so the value found here is kept and put back in
        // TearDown; otherwise later tests in the same run would create their files under 022.
        before = ::umask(022);
    }
    void TearDown() override
    {
        ::umask(before);
        PdfTest::TearDown();
    }
    mode_t before = 0;
};

} // namespace

TEST_F(OutputModesTest, PrintFileCsvAndPdfAndTheirFoldersAreTheOwnersAlone)
{
    using namespace reportout;
    {
        // The inner scope makes the writer's destructor close the print file before writeCsvFile
        // reads it.
        PrintFileWriter w;
        w.write(KindText, 1, 0, 0, 0, 0, "x", 8, false, MarkCsv);
    }
    ASSERT_TRUE(Check_CSV_Folder(QStringLiteral("ANN")));
    const QString csv = QDir(csvFolder(QStringLiteral("ANN"))).filePath(QStringLiteral("List.csv"));
    writeCsvFile(printFilePath(), csv);

    ASSERT_TRUE(Check_Invoice_PDF_Folder(QStringLiteral("ANN")));
    const QString pdfs = pdfFolder(QStringLiteral("ANN"));
    const QString fresh = QDir(pdfs).filePath(QStringLiteral("Fresh.pdf"));
    const QString again = QDir(pdfs).filePath(QStringLiteral("Again.pdf"));
    // One an earlier version left open to all is closed when written again.
    platform::files::writeFileReplacing(again, "old");
    // chmod is not reduced by the umask, so this file surely starts at 0644 and the 0600 expected
    // below can only come from writing the PDF.
    ASSERT_EQ(::chmod(QFile::encodeName(again).constData(), 0644), 0);
    for (const QString &path : {fresh, again}) {
        tavPDF pdf(metricFolder());
        pdf.PDFFileName(path);
        pdf.PDFBeginDoc();
        pdf.PDFEndDoc();
    }

    // Folders keep the execute bit, 0700, because their owner needs it to enter them; files get
    // 0600.
    const struct
    {
        QString path;
        mode_t mode;
    } cases[] = {
        {printFilePath(), 0600},
        {outputRoot() + QStringLiteral("/CSVs"), 0700},
        {csvFolder(QStringLiteral("ANN")), 0700},
        {csv, 0600},
        {outputRoot() + QStringLiteral("/PDFs"), 0700},
        {pdfs, 0700},
        {QDir(pdfs).filePath(InvoicesFolder), 0700},
        {fresh, 0600},
        {again, 0600},
    };
    for (const auto &c : cases)
        EXPECT_EQ(modeOf(c.path), c.mode) << c.path.toStdString();
}
