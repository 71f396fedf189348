// Cheque requests in the running program: from the main window a fee earner's two requests are raised on a
// matter's ledger view (an office payment with VAT and a client payment), processed from the Tools menu,
// and the office cheque printed on a laser sheet to a PDF file; the ledgers agree after each posting and
// every balance still equals its lines.
#include "ShellFixture.h"

#include "cheques/windows/frmChequePrinting.h"
#include "cheques/windows/frmChequeSelect.h"
#include "cheques/windows/frmRequestCheque.h"
#include "cheques/windows/frmRequestProcess.h"
#include "clients/windows/MatterViews.h"
#include "clients/windows/frmClientDetails.h"
#include "clients/windows/frmClients.h"
#include "platform/printer/PdfTools.h"
#include "platform/printer/Printer.h"
#include "posting/LedgerInvariant.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTreeWidget>

using namespace shelltest;
using namespace testsupport;
using clients::frmClientDetails;

namespace {

// The client reference SMI001 followed by the matter's own number 001. The client record shows the
// two parts in separate boxes, while the Matter_Details and MatterTrans rows are found by the
// joined form.
const QString kChequeMatter = QStringLiteral("SMI001001");

// A raw Currency counts ten-thousandths of a unit, so cents are multiplied by 100:
// chequeCents(12000) is raw 1200000, or 120.00. Passing whole units here would make an expectation
// a hundred times too small.
Currency chequeCents(qint64 c)
{
    return Currency::fromRaw(c * 100);
}

// Prepares one client, one matter and two bank accounts for the journey. The helpers are void
// because ASSERT macros need that; a failed ASSERT leaves only the helper, so the calling test
// carries on.
class ChequesJourneyTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setUpPractice();
        platform::db::Connection &conn = common::DataConnection;
        // The rate decides the figures expected later: a gross of 120 at 0.2 splits into 100 net
        // and 20 VAT.
        conn.execute(QStringLiteral("UPDATE Vat_Rates SET Rate = 0.2 WHERE Code = 1"));
        conn.execute(QStringLiteral("UPDATE SystemSettings SET ChequePrinting = 1"));
        // Codes that already exist are left as they are and only missing ones are inserted, so a
        // bank is not added twice. The test later expects 7650 to be described as Office Bank.
        for (const char *bank : {"7650", "7700"})
            if (!conn.scalar(QStringLiteral("SELECT 1 FROM Nominal WHERE Code = ?"), {QLatin1String(bank)})
                     .isValid())
                conn.execute(QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount) "
                                            "VALUES (?, ?, 'G', 1)"),
                             {QLatin1String(bank), QLatin1String(bank) == QLatin1String("7650")
                                                       ? QStringLiteral("Office Bank")
                                                       : QStringLiteral("Client Bank")});
        conn.execute(QStringLiteral("INSERT INTO Client_Details (Reference, First_Name, Last_Name) VALUES "
                                    "('SMI001', 'Jo', 'Smith')"));
        // The balances start at zero, which lets the test check the matter's balances as absolute
        // figures, 100.00 office and -250.00 client, not as differences.
        conn.execute(QStringLiteral("INSERT INTO Matter_Details (Number, Reference, Fee_Earner, Description, "
                                    "Status, Office_Bal, Client_Bal, Time_Bal) VALUES (?, 'SMI001', 'FE1', "
                                    "'Purchase of 4 High Street', 'O', 0, 0, 0)"),
                     {kChequeMatter});
        // The in-memory flag is set along with the stored setting, and both come before
        // startAsManager so that the program starts with cheque printing on.
        common::ChequePrintingOn = true;
        startAsManager();
    }

    void TearDown() override
    {
        // Checked first, so a message answer that was queued but never asked for fails the test.
        // The forms then go before the base class takes down what they run on.
        messages().verifyAllUsed();
        unloadAsAtQuit({"frmChequePrinting", "frmRequestProcess", "frmClientDetails", "frmClients"});
        ShellTest::TearDown();
    }

    // Focus moves by way of the box, so the box left behind loses focus as it would for a user.
    // Selecting everything first makes the typed text replace what was there.
    static void entry(QLineEdit *box, const QString &text)
    {
        ASSERT_TRUE(focusTo(box));
        box->selectAll();
        typeText(box, text);
    }
    void triggerMenu(const char *top, const char *entryName)
    {
        main->openTopMenu(QString::fromLatin1(top));
        QAction *action = main->menuEntry(QString::fromLatin1(entryName));
        ASSERT_TRUE(action && action->isEnabled()) << entryName;
        action->trigger();
    }
    // Double-clicks the first request listed and posts it as it was raised.
    static void processFirst(cheques::frmRequestProcess *w)
    {
        ASSERT_GT(w->DataGrid1->topLevelItemCount(), 0);
        QTreeWidgetItem *first = w->DataGrid1->topLevelItem(0);
        w->DataGrid1->setCurrentItem(first);
        // The signal is emitted directly, with no mouse event, so the row is made current
        // beforehand to match what a real double-click leaves.
        emit w->DataGrid1->itemDoubleClicked(first, 0);
        ASSERT_TRUE(w->cmdUpdate->isEnabled());
        click(w->cmdUpdate);
    }
};

TEST_F(ChequesJourneyTest, ARequestRaisedOnAMatterIsProcessedAndItsChequePrinted)
{
    auto *module = openModule<clients::frmClients>(shell::Clients);
    ASSERT_TRUE(module && module->isVisible());
    click(module->cmdClientRecord);
    auto *record = Forms::find<frmClientDetails>();
    ASSERT_TRUE(record && record->isVisible());
    record->txtCliRef->setText(QStringLiteral("SMI001"));
    ASSERT_EQ(record->txtMatterRef->text(), QStringLiteral("001"));
    QTabBar *bar = record->SSTab1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      bar->tabRect(frmClientDetails::TransactionsTab).center());
    ASSERT_TRUE(record->matterViews->cmdRequestCheque->isEnabled());

    // The two requests, raised in the modal request window of the matter.
    testsupport::ModalScript modal;
    // The script is queued before the click that opens the window, because a modal window holds
    // that click until it closes. The steps therefore run inside it and must end with cmdClose.
    modal.next(QStringLiteral("frmRequestCheque"), [this](platform::ui::Form &form) {
        auto &w = static_cast<cheques::frmRequestCheque &>(form);
        EXPECT_EQ(w.LedgerReference, kChequeMatter);
        click(w.optChequeType_1);
        entry(w.txtBankAccount, QStringLiteral("7650"));
        EXPECT_EQ(w.labAccountName->text(), QStringLiteral("Office Bank"));
        entry(w.txtTransRef, QStringLiteral("LR1"));
        entry(w.txtTransDetails, QStringLiteral("Land Registry fee"));
        entry(w.txtPayee, QStringLiteral("HM Land Registry"));
        entry(w.txtTransGross, QStringLiteral("120"));
        entry(w.txtVatCode, QStringLiteral("1"));
        // Moving on to the VAT box takes focus from the VAT code, and by then the VAT must be
        // filled in: 120 gross at 20% holds 20.00.
        ASSERT_TRUE(focusTo(w.txtTransVat));
        EXPECT_EQ(w.txtTransVat->text(), QStringLiteral("20.00"));
        click(w.cmdInsert);
        ASSERT_EQ(w.DataGrid1->topLevelItemCount(), 1);

        click(w.optChequeType_0);
        entry(w.txtBankAccount, QStringLiteral("7700"));
        entry(w.txtTransRef, QStringLiteral("CL1"));
        entry(w.txtTransDetails, QStringLiteral("Deposit on completion"));
        entry(w.txtPayee, QStringLiteral("Bell and Co"));
        entry(w.txtTransGross, QStringLiteral("250"));
        // The matter holds no client money, so paying out 250 would leave it at -250 and the
        // program asks first. The answer has to be waiting before the click.
        messages().answer(platform::ui::MsgResult::vbYes, QStringLiteral("CLIENT account into DEBIT"));
        click(w.cmdInsert);
        EXPECT_EQ(w.DataGrid1->topLevelItemCount(), 2);
        click(w.cmdClose);
    });
    click(record->matterViews->cmdRequestCheque);
    modal.verifyAllUsed();
    ASSERT_EQ(common::DataConnection
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM ChequeRequest WHERE "
                                         "CR_ProcessedBy = '' AND CR_RequestedBy = 'MANAGER'"))
                  .toInt(),
              2);

    // Processed from the Tools menu, the newest first: the client payment, then the office one.
    triggerMenu("mnuTools", "mnuToolsChequeReqProcess");
    auto *process = Forms::find<cheques::frmRequestProcess>();
    ASSERT_TRUE(process && process->isVisible());
    ASSERT_EQ(process->DataGrid1->topLevelItemCount(), 2);
    // These accounts are compared as differences from the balances read here, before anything is
    // posted. 7500 and 8200 are checked as absolute figures, so they must start at zero.
    const Currency officeBank = nominalBalance("7650");
    const Currency clientBank = nominalBalance("7700");
    const Currency clientControl = nominalBalance("8000");
    // The loop ends only because each posting takes its row off the list. Column 2 holds C for a
    // client payment, the one kind that asks for confirmation here.
    while (process->DataGrid1->topLevelItemCount() > 0) {
        const bool client = process->DataGrid1->topLevelItem(0)->text(2) == QStringLiteral("C");
        if (client)
            messages().answer(platform::ui::MsgResult::vbYes, QStringLiteral("Do you want to continue?"));
        processFirst(process);
        messages().verifyAllUsed();
    }
    // The office payment of 120 puts 100 on the matter and on 7500 and 20 on 8200, and takes 120
    // from bank 7650.
    EXPECT_EQ(storedAmount(QStringLiteral("SELECT Office_Bal FROM Matter_Details WHERE Number = ?"),
                           {kChequeMatter}),
              chequeCents(10000));
    EXPECT_EQ(nominalBalance("7500"), chequeCents(10000));
    EXPECT_EQ(nominalBalance("8200"), chequeCents(2000));
    EXPECT_EQ(nominalBalance("7650"), officeBank - chequeCents(12000));
    // The client payment takes 250 from the matter and from bank 7700, and adds 250 to 8000.
    EXPECT_EQ(storedAmount(QStringLiteral("SELECT Client_Bal FROM Matter_Details WHERE Number = ?"),
                           {kChequeMatter}),
              -chequeCents(25000));
    EXPECT_EQ(nominalBalance("8000"), clientControl + chequeCents(25000));
    EXPECT_EQ(nominalBalance("7700"), clientBank - chequeCents(25000));
    EXPECT_EQ(common::DataConnection
                  .scalar(QStringLiteral(
                              "SELECT COUNT(*) FROM MatterTrans WHERE MatterRef = ? AND DebitCredit = 'CD'"),
                          {kChequeMatter})
                  .toInt(),
              1);
    EXPECT_EQ(storedAmount(QStringLiteral("SELECT Amount FROM Cheques WHERE Account = '7650'")),
              chequeCents(12000));
    postingtest::expectLedgerInvariant(common::DataConnection);
    process->unload();

    // The office cheque, on the first laser format with the details copied, to a PDF file.
    const QString pdf = tempFile(QStringLiteral("cheques.pdf"));
    // Set before the printing window opens, since the chooser's OK button is later expected to be
    // enabled by this printer.
    platform::printer::setCurrentPdfPrinter(pdf);
    triggerMenu("mnuTools", "mnuToolsCheques");
    auto *printing = Forms::find<cheques::frmChequePrinting>();
    ASSERT_TRUE(printing && printing->isVisible());
    entry(printing->txtBankAccount, QStringLiteral("7650"));
    // One row only: the client cheque was drawn on 7700, so it does not appear under 7650.
    ASSERT_EQ(printing->lsvChequeList->topLevelItemCount(), 1);
    EXPECT_EQ(printing->lsvChequeList->topLevelItem(0)->text(3), QStringLiteral("120.00"));
    printing->cboChequeType->setCurrentIndex(1);
    // QComboBox sends activated only for a user's choice, not for setCurrentIndex, so the signal
    // is emitted by hand.
    emit printing->cboChequeType->activated(1);
    click(printing->chkCopyDetails);
    modal.next(QStringLiteral("frmChequeSelect"), [](platform::ui::Form &form) {
        auto &chooser = static_cast<cheques::frmChequeSelect &>(form);
        EXPECT_EQ(chooser.labInfo->text(), QStringLiteral("All Unprinted Cheques"));
        ASSERT_TRUE(chooser.cmdOk->isEnabled()) << "the program's PDF printer is offered";
        click(chooser.cmdOk);
    });
    click(printing->cmdPriUnprinted);
    modal.verifyAllUsed();
    EXPECT_EQ(
        common::DataConnection.scalar(QStringLiteral("SELECT Printed FROM Cheques WHERE Account = '7650'"))
            .toInt(),
        1);
    // Once printed, the cheque's row gives way to a row carrying this notice, so the list is not
    // empty.
    EXPECT_EQ(printing->lsvChequeList->topLevelItem(0)->text(2), QStringLiteral("No unprinted cheques"));
    ASSERT_TRUE(QFileInfo(pdf).size() > 0);
    // The text is read back from the PDF to prove that payee, amount and requester reached the
    // sheet, not just that a file was written.
    const QString text = printertest::layoutText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("HM Land Registry"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("**120.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Requested by: MANAGER"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("One"))) << text.toStdString();

    // A look at the sheet, when asked for.
    if (const QString shots = qEnvironmentVariable("TOLVANE_SHOT_DIR"); !shots.isEmpty())
        QFile::copy(pdf, QDir(shots).filePath(QStringLiteral("laser-cheque.pdf")));
    printing->unload();
}

} // namespace
