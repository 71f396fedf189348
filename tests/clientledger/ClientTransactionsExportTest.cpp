// The export of client transactions: the 90 columns of a line with the overflow rule, the two files written
// byte for byte (Windows-1252, CR LF) from the ranges, and the window's last-export details.
#include "EntryWindowFixture.h"

#include "clientledger/ClientTransactionsExport.h"
#include "clientledger/windows/frmExportMatterTrans.h"
#include "posting/TransferPosting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace cltranstest;
using clientledger::Export_Line;
using clientledger::ExportedLine;
using clientledger::frmExportMatterTrans;
using platform::ui::MsgResult;

namespace {

// Opens without text mode, so CR LF reaches the comparison exactly as written. A file that can't
// be opened fails the test here and reads as empty, so a comparison with an empty array can't pass
// merely because the file is missing.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

const ExportedLine kExample{QStringLiteral("ABC001001"),
                            QDate(2024, 4, 5),
                            QStringLiteral("TRANS"),
                            QStringLiteral("Bank Transfer"),
                            QStringLiteral("TD"),
                            QStringLiteral("CD"),
                            money(150)};
// Built piece by piece so that each slot can be counted, columns from 0: matter 0 to 8, date 9 to
// 18, reference 19 to 28, details 29 to 68 (13 letters and 27 spaces), the two codes 69 to 72, the
// amount 73 to 86 and three spaces up to 89.
const QString kExampleLine = QStringLiteral("ABC001001") + QStringLiteral("05/04/2024") +
                             QStringLiteral("TRANS     ") + QStringLiteral("Bank Transfer") +
                             QString(27, QLatin1Char(' ')) + QStringLiteral("TDCD") +
                             QStringLiteral("00000000150.00") + QStringLiteral("   ");

TEST(ExportLine, TheExampleFillsItsNinetyColumns)
{
    // Checks the expected text itself first: a slip in its padding shows up here and not as a
    // fault of Export_Line.
    EXPECT_EQ(kExampleLine.size(), 90);
    EXPECT_EQ(Export_Line(kExample), kExampleLine);
}

TEST(ExportLine, AValueLongerThanItsSlotRunsOnUntilTheNextFieldReplacesIt)
{
    ExportedLine line = kExample;
    line.reference = QStringLiteral("ABCDEFGHIJKL");
    // Twelve letters start at column 19, so K and L fall in columns 29 and 30, where the first two
    // letters of the details then replace them.
    EXPECT_EQ(Export_Line(line).mid(19, 12), QStringLiteral("ABCDEFGHIJBa"));
    line.details = QStringLiteral("X");
    // Details of one letter replace only column 29. The L stays in column 30, which shows that a
    // field overwrites just its own length and doesn't blank the rest of its slot.
    EXPECT_EQ(Export_Line(line).mid(19, 12), QStringLiteral("ABCDEFGHIJXL"));
    // A negative amount ends a column later; nothing passes column 90.
    line.net = -money(150);
    // Seventy letters from column 29 would reach column 98. The codes and the amount replace those
    // from 69 on, and the line is cut at 90.
    line.details = QString(70, QLatin1Char('D'));
    const QString out = Export_Line(line);
    EXPECT_EQ(out.size(), 90);
    EXPECT_EQ(out.mid(69, 4), QStringLiteral("TDCD"));
    // With its sign the amount takes 15 columns, 73 to 87, so two letters of the long details
    // still show in 88 and 89.
    EXPECT_EQ(out.mid(73), QStringLiteral("-00000000150.00DD"));
    // The raw value counts ten-thousandths. Only 14 columns are compared below, as the long
    // details still fill the three after the amount.
    line.net = Currency::fromRaw(1234567); // 123.4567 rounds to two places
    EXPECT_EQ(Export_Line(line).mid(73, 14), QStringLiteral("00000000123.46"));
}

// Gives each test three lines to export: a transfer seen from both of its matters and a memo on
// the first. Tests that call the writer directly use the data folder; those that go through the
// window look in the folder the window picks for itself, which may be another one.
class ClientTransactionsExport : public EntryWindowTest
{
protected:
    void SetUp() override
    {
        EntryWindowTest::SetUp();
        addMatter(kM1);
        addMatter(kM2);
        // One posting makes two export lines: TD and CD on kM2, which is named first, and TC and
        // CC on kM1. A failure here is fatal, so the test body doesn't run on half the data.
        ASSERT_TRUE(posting::Post_Transfer({QDate(2024, 4, 5),
                                            QStringLiteral("TRANS"),
                                            QStringLiteral("Bank Transfer"),
                                            money(150),
                                            {QStringLiteral("7700"), kM2},
                                            {QStringLiteral("7700"), kM1}})
                        .posted());
        // Posted after the transfer but dated before it, so the order of the file can't come from
        // the order of posting. It has no reference and no amount, and its euro sign is a
        // character that Windows-1252 has and Latin-1 lacks.
        ASSERT_TRUE(
            posting::Post_Client_Memo({kM1, QDate(2024, 3, 1), QString(), QStringLiteral("Fee \u20ac5")})
                .posted());
    }
    // Where the window writes: the data folder, or the output root with the data on a server.
    QString windowFolder() const { return clientledger::Export_Folder(dataPlace()); }
    QString exported() const { return dataFolder() + QStringLiteral("ClientTransactions.txt"); }
    QString params() const { return dataFolder() + QStringLiteral("ExportParam.txt"); }
    QString windowExported() const { return windowFolder() + QStringLiteral("ClientTransactions.txt"); }
    QString windowParams() const { return windowFolder() + QStringLiteral("ExportParam.txt"); }
};

TEST_F(ClientTransactionsExport, ItsFolderIsTheDataFolderOrWithTheDataOnAServerTheOutputRoot)
{
    EXPECT_EQ(clientledger::Export_Folder(dataFolder()), dataFolder());
    // The slash at the end matters: file names are appended to the folder as they are, with no
    // separator added.
    EXPECT_EQ(clientledger::Export_Folder(QStringLiteral("postgresql://office/practice")),
              outputRoot() + QLatin1Char('/'));
}

TEST_F(ClientTransactionsExport, WritesEveryLineByMatterAndDateAndTheRanges)
{
    EXPECT_EQ(clientledger::Write_Client_Transactions(dataFolder(), {}, conn()), 3);
    // The euro sign must be the single byte 0x80. It stands apart from the "5" because a hex
    // escape takes in every hex digit after it, so "\x805" would be read as one escape. The
    // details are 6 bytes and 34 spaces, which keeps the slot at 40.
    QByteArray memo = QStringLiteral("ABC001001").toLatin1() + "01/03/2024" + QByteArray(10, ' ') + "Fee " +
                      '\x80' + "5" + QByteArray(34, ' ') + "MMOD" + "00000000000.00" + "   " + "\r\n";
    QByteArray in =
        Export_Line({kM1, QDate(2024, 4, 5), QStringLiteral("TRANS"), QStringLiteral("Bank Transfer"),
                     QStringLiteral("TC"), QStringLiteral("CC"), money(150)})
            .toLatin1() +
        "\r\n";
    // The outgoing side differs from the example only in its matter, so the first nine columns are
    // exchanged and the rest is kept.
    QByteArray out = (QStringLiteral("ABC001002") + kExampleLine.mid(9)).toLatin1() + "\r\n";
    // Matter comes before date: both lines of ABC001001, March then April, stand ahead of
    // ABC001002.
    EXPECT_EQ(fileBytes(exported()), memo + in + out);
    // An open range still writes its line, so the file has four lines whatever was left blank.
    EXPECT_EQ(fileBytes(params()), QByteArray("\r\n\r\n\r\n\r\n"));
}

TEST_F(ClientTransactionsExport, SelectsTheMatterAndDateRangesBoundsIncluded)
{
    // An empty bound leaves that end open. The same day as first and last date still finds the
    // transfer of that day, so both bounds are included.
    clientledger::Write_Client_Transactions(
        dataFolder(), {kM2, QString(), QStringLiteral("05/04/2024"), QStringLiteral("05/04/2024")}, conn());
    EXPECT_EQ(fileBytes(exported()), (QStringLiteral("ABC001002") + kExampleLine.mid(9)).toLatin1() + "\r\n");
    clientledger::Write_Client_Transactions(dataFolder(), {kM1, kM1, QStringLiteral("02/03/2024"), QString()},
                                            conn());
    // One line also shows that the second export replaced the first file and didn't add to it.
    EXPECT_EQ(fileBytes(exported()).count("\r\n"), 1) << "the memo of 01/03 is before the range";
    EXPECT_EQ(fileBytes(params()), QByteArray("ABC001001\r\nABC001001\r\n02/03/2024\r\n\r\n"));
    // Nothing selected: an empty file, written all the same.
    clientledger::Write_Client_Transactions(dataFolder(), {QStringLiteral("ZZZ000001"), {}, {}, {}}, conn());
    EXPECT_EQ(fileBytes(exported()), QByteArray());
}

TEST_F(ClientTransactionsExport, TheWindowShowsTheLastExportAndWritesOnConfirmation)
{
    {
        frmExportMatterTrans &w = openWindow<frmExportMatterTrans>();
        // With no ranges file yet, the first label says so and the second stays empty. This
        // differs from a bound that was exported empty, which shows as "Blank" further down.
        EXPECT_EQ(w.labPrevMatterFrom->text(), QStringLiteral("No Details"));
        EXPECT_EQ(w.labPrevMatterTo->text(), QString());
        // A first matter alone: the last box takes it on leaving the first.
        ASSERT_TRUE(enter(w, w.txtMatterRef[0], kM1, w.txtDate[0]));
        EXPECT_EQ(w.txtMatterRef[1]->text(), kM1);
        // The answers are queued before the click because both questions come up while it is being
        // handled, in this order.
        messages()
            .answer(MsgResult::vbYes,
                    QStringLiteral("Are you sure you want to export with the specified parameters?"))
            .answer(MsgResult::vbOK,
                    QStringLiteral("Your exported transaction file is located at:-\n\n") + windowExported());
        testsupport::click(w.cmdOk);
        messages().verifyAllUsed();
        EXPECT_FALSE(w.isLoaded());
    }
    // The window filled in the last matter, so only kM1 is exported: its memo and its side of the
    // transfer. Without that the line of kM2 would make three.
    EXPECT_EQ(fileBytes(windowExported()).count("\r\n"), 2);
    frmExportMatterTrans &again = openWindow<frmExportMatterTrans>();
    EXPECT_EQ(again.labPrevMatterFrom->text(), kM1);
    EXPECT_EQ(again.labPrevMatterTo->text(), kM1);
    EXPECT_EQ(again.labPrevDateFrom->text(), QStringLiteral("Blank"));
    EXPECT_EQ(again.labPrevDateTo->text(), QStringLiteral("Blank"));
    // The last ranges are shown for information only; the boxes start empty and don't take them
    // over.
    EXPECT_EQ(again.txtMatterRef[0]->text(), QString());
}

TEST_F(ClientTransactionsExport, TheBoxesRefuseAPartialMatterAndRangesOutOfOrder)
{
    frmExportMatterTrans &w = openWindow<frmExportMatterTrans>();
    messages()
        .answer(MsgResult::vbOK, QStringLiteral("Matter ABC001 does not exist."))
        .answer(MsgResult::vbOK, QStringLiteral("Matter ABC001009 does not exist."))
        .answer(MsgResult::vbOK, QStringLiteral("The last matter comes before the first."));
    // ABC001 is the client's reference without a matter number, and is refused like a full
    // reference that isn't there.
    EXPECT_FALSE(enter(w, w.txtMatterRef[0], QStringLiteral("ABC001"), w.txtMatterRef[1]));
    EXPECT_FALSE(enter(w, w.txtMatterRef[0], QStringLiteral("ABC001009"), w.txtMatterRef[1]));
    ASSERT_TRUE(enter(w, w.txtMatterRef[0], QString(), w.txtMatterRef[1]));
    // Accepted because the first box is empty, so there is no order to check yet.
    ASSERT_TRUE(enter(w, w.txtMatterRef[1], kM1, w.txtMatterRef[0]));
    // A first matter after the last: leaving it goes to the last box, which refuses until they are in order.
    ASSERT_TRUE(enter(w, w.txtMatterRef[0], kM2, w.txtDate[0]));
    // The move to the last box comes through the event loop, after the call that left the first
    // box has returned.
    QCoreApplication::processEvents();
    EXPECT_EQ(testsupport::focused(), w.txtMatterRef[1]);
    EXPECT_FALSE(w.validation()->setFocusTo(w.txtDate[0]));
    // Both attempts are refused, but only one answer is queued for them: the message isn't
    // repeated for the same pair of matters.
    EXPECT_FALSE(w.validation()->setFocusTo(w.txtDate[0])) << "said once";
    messages().verifyAllUsed();
    // The same matter at both ends counts as in order, as does the same date below.
    w.txtMatterRef[1]->setText(kM2);
    ASSERT_TRUE(enter(w, w.txtDate[0], QStringLiteral("10/04/2024"), w.txtDate[1]));
    EXPECT_FALSE(enter(w, w.txtDate[1], QStringLiteral("09/04/2024"), w.txtDate[0]));
    EXPECT_TRUE(enter(w, w.txtDate[1], QStringLiteral("10/04/2024"), w.txtDate[0]));
}

TEST_F(ClientTransactionsExport, AFileThatCannotBeWrittenIsSaidAndTheWindowStays)
{
    // A folder where the file should be: it can be neither deleted nor written.
    ASSERT_TRUE(QDir(windowFolder()).mkpath(QStringLiteral("ClientTransactions.txt/x")));
    frmExportMatterTrans &w = openWindow<frmExportMatterTrans>();
    messages()
        .answer(MsgResult::vbYes, QStringLiteral("Are you sure you want to export"))
        .answer(MsgResult::vbOK, QStringLiteral("The client transactions could not be exported."));
    testsupport::click(w.cmdOk);
    messages().verifyAllUsed();
    EXPECT_TRUE(w.isLoaded());
    // The ranges are kept only after a successful export; otherwise the window would next show an
    // export that never took place.
    EXPECT_FALSE(QFile::exists(windowParams())) << "the ranges were kept though nothing was exported";
}

TEST_F(ClientTransactionsExport, AShortParamFileShowsItsMissingLinesAsBlank)
{
    // The test writes the file itself here, before any export could have made the folder.
    ASSERT_TRUE(QDir().mkpath(windowFolder()));
    QFile file(windowParams());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("ABC001001\r\n");
    // Closing flushes the line to disk before the window reads it.
    file.close();
    frmExportMatterTrans &w = openWindow<frmExportMatterTrans>();
    EXPECT_EQ(w.labPrevMatterFrom->text(), kM1);
    EXPECT_EQ(w.labPrevMatterTo->text(), QStringLiteral("Blank"));
    EXPECT_EQ(w.labPrevDateTo->text(), QStringLiteral("Blank"));
}

} // namespace
