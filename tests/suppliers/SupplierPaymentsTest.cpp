// The supplier postings of the batch windows and the single-entry windows: invoices to a matter and to a
// nominal account, a credit note, a payment with its allocation, a cancellation; the supplier, matter and
// nominal balances and the ledger invariant after each; the faults mended in the allocation, the batches
// and the supplier mark.
#include "PostingFixture.h"

#include "platform/db/DbError.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "posting/BalanceCheck.h"
#include "posting/SupplierBatchPoster.h"
#include "suppliers/SupplierPayments.h"
#include "suppliers/windows/SupplierInvoiceBatch.h"
#include "suppliers/windows/frmCancelCreditorPayment.h"
#include "suppliers/windows/frmCreditorAllocPayment.h"
#include "suppliers/windows/frmCreditorCredit.h"
#include "suppliers/windows/frmCreditorInvoice.h"
#include "suppliers/windows/frmCreditorPayments.h"
#include "support/WidgetDriver.h"
#include "widgets/ColumnFit.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace postingtest;
using namespace testsupport;
using posting::TransType;
using suppliers::AllocationEntry;
using suppliers::OpenItem;

namespace {

// Runs the supplier postings against a test ledger, some through the posting functions and some
// through the windows, and compares balances, allocations and transaction counts. Supplier
// balances are negative when money is owed: an invoice lowers them and a payment raises them, and
// account 9000 moves by the same amount. Window tests move the focus from box to box, because
// leaving a box is what checks its value, and queue the answer to a message before the step that
// raises it. Refusal tests also check that nothing was written and that the entry is still there
// to try again.
const QString kSupplier = QStringLiteral("ACM001");

class SupplierPaymentsTest : public PostingTest
{
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        addSupplier(kSupplier);
        addSupplier(QStringLiteral("OTH001"));
        addMatter(kM1);
        conn().execute(QStringLiteral("UPDATE Matter_Details SET Status = 'O'"));
        conn().execute(QStringLiteral("INSERT INTO Client_Details (Reference, First_Name, Last_Name) "
                                      "VALUES ('ABC001', 'John', 'Smith')"));
        common::UserRights.SupTrans = true;
        common::FontSize = 8;
        common::FontName = QApplication::font().family();
    }
    void TearDown() override
    {
        // Windows left open by a test, some still holding an entry, are unloaded before the base
        // class takes the data away.
        testsupport::unloadAllAsAtQuit();
        PostingTest::TearDown();
    }
    static Currency supplierBalance(const QString &ref)
    {
        return balance(QStringLiteral("SELECT Balance FROM Creditors WHERE Reference = ?"), ref);
    }
    // Returns the raw value, so an empty Allocated is not turned into 0 here. The sub-number is
    // not in the condition, so this suits transactions with one line for the supplier.
    static QVariant allocatedOf(qint32 number, const QString &ref = kSupplier)
    {
        return conn().scalar(
            QStringLiteral("SELECT Allocated FROM CreditorTrans WHERE TransLink = ? AND CreditorRef = ?"),
            {number, ref});
    }
    // An invoice of the supplier, posted through the batch poster: its transaction number.
    static qint32 invoice(qint64 net, qint64 vat, const QString &ref = kSupplier)
    {
        // Charged to nominal account 0100, so no matter is involved. If the posting fails, the
        // EXPECT records it and value(0) yields a default row instead of reading past the end of
        // the list.
        posting::EntryBatch batch = batchOf({{QStringLiteral("0100"), net, vat}});
        const posting::BatchResult r = posting::Post_Supplier_Batch(batch, TransType::SupplierInvoice, ref,
                                                                    posting::kSupplierToNominal, {});
        EXPECT_EQ(r.postedCount(), 1);
        return r.rows.value(0).transNumber;
    }
};

// One posting and the changes it must make, in whole pounds. The figures are differences and not
// final balances, and the supplier's figure is also the one expected on account 9000.
struct InvoiceCase
{
    const char *name;
    TransType type;
    qint16 mode;
    const char *account;
    qint64 supplier; // the supplier's balance after 100 net and 20 VAT
    qint64 charged;  // the matter's office balance or the account's
    qint64 vat;
};

TEST_F(SupplierPaymentsTest, InvoicesAndCreditNotesMoveEveryBalanceByTheirSides)
{
    // In each row the three changes add up to zero: an invoice gives -120 + 100 + 20, and a credit
    // note is the same with the signs turned.
    const InvoiceCase cases[] = {
        {"invoice to a matter", TransType::SupplierInvoice, posting::kSupplierToMatters, "ABC001001", -120,
         100, 20},
        {"invoice to a nominal account", TransType::SupplierInvoice, posting::kSupplierToNominal, "0100",
         -120, 100, 20},
        {"credit note to a matter", TransType::SupplierCredit, posting::kSupplierToMatters, "ABC001001", 120,
         -100, -20},
        {"credit note to a nominal account", TransType::SupplierCredit, posting::kSupplierToNominal, "0100",
         120, -100, -20},
    };
    for (const InvoiceCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each case, because the cases post onto the same accounts. The supplier
        // goes to -120, -240, -120 and back to 0, so a fixed expected balance would fit only the
        // first case.
        const Currency before = supplierBalance(kSupplier);
        const QString account = QString::fromLatin1(c.account);
        const bool matter = c.mode == posting::kSupplierToMatters;
        const Currency chargedBefore = matter ? officeBalance(account) : nominalBalance(account);
        const Currency vatBefore = nominalBalance(QStringLiteral("8200"));
        const Currency controlBefore = nominalBalance(QStringLiteral("9000"));
        // The row names what is charged, and the supplier is passed separately to the poster
        // below.
        posting::EntryBatch batch = batchOf({{account, 100, 20}});
        const posting::BatchResult r = posting::Post_Supplier_Batch(batch, c.type, kSupplier, c.mode, {});
        ASSERT_EQ(r.postedCount(), 1);
        EXPECT_EQ(supplierBalance(kSupplier) - before, money(c.supplier));
        EXPECT_EQ(nominalBalance(QStringLiteral("9000")) - controlBefore, money(c.supplier));
        EXPECT_EQ(nominalBalance(QStringLiteral("8200")) - vatBefore, money(c.vat));
        // Read through the same choice as chargedBefore: a matter by its office balance, a nominal
        // account by its own.
        EXPECT_EQ((matter ? officeBalance(account) : nominalBalance(account)) - chargedBefore,
                  money(c.charged));
        expectLedgerInvariant(conn());
    }
}

TEST_F(SupplierPaymentsTest, AClosedMatterOrAccountIsRefusedAtPostingAndTheRowKept)
{
    struct Case
    {
        const char *name;
        const char *close;
        qint16 mode;
        const char *account;
    } cases[] = {
        {"matter", "UPDATE Matter_Details SET Status = 'C'", posting::kSupplierToMatters, "ABC001001"},
        {"nominal account", "UPDATE Nominal SET Status = 'C' WHERE Code = '0100'",
         posting::kSupplierToNominal, "0100"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        conn().execute(QString::fromLatin1(c.close));
        posting::EntryBatch batch = batchOf({{QString::fromLatin1(c.account), 10}});
        // Read after the batch is built and before it is posted, so any number taken by the
        // refused row would show.
        const qint64 number = nextTransNumber();
        const posting::BatchResult r =
            posting::Post_Supplier_Batch(batch, TransType::SupplierInvoice, kSupplier, c.mode, {});
        ASSERT_EQ(r.rows.size(), 1);
        EXPECT_EQ(r.rows.at(0).outcome, posting::RowOutcome::MissingAccount);
        // The matter and the nominal account are refused in different words, so either wording
        // will do.
        EXPECT_TRUE(r.rows.at(0).reason.contains(QStringLiteral("not open")) ||
                    r.rows.at(0).reason.contains(QStringLiteral("closed")))
            << r.rows.at(0).reason.toStdString();
        EXPECT_EQ(batch.usedRows(), 1) << "kept in the batch";
        EXPECT_EQ(nextTransNumber(), number) << "no number used";
        EXPECT_EQ(supplierBalance(kSupplier), Currency());
    }
    // A payment from a bank closed meanwhile.
    posting::EntryBatch payments = batchOf({{kSupplier, 10}});
    // Closed after the batch was built, so the refusal has to come from the posting's own look at
    // the account.
    conn().execute(QStringLiteral("UPDATE Nominal SET Status = 'C' WHERE Code = '7650'"));
    // For payments the roles are swapped: the bank is the account of the whole batch and each row
    // names a supplier.
    const posting::BatchResult paid = posting::Post_Supplier_Batch(
        payments, TransType::BankPayment, QStringLiteral("7650"), posting::kSupplierPayments, {});
    EXPECT_EQ(paid.postedCount(), 0);
    EXPECT_EQ(payments.usedRows(), 1);
}

TEST_F(SupplierPaymentsTest, APaymentAllocatesItsInvoiceAndLeavesTheRestOpenOnItself)
{
    const qint32 inv = invoice(100, 0);
    // Put in by hand to give a line whose Allocated is empty. In SQL, NULL plus 100 is still NULL,
    // so a plain addition would lose the allocation checked below.
    conn().execute(QStringLiteral("UPDATE CreditorTrans SET Allocated = NULL WHERE TransLink = ?"), {inv});
    QVector<OpenItem> items = suppliers::Load_Unallocated(conn(), kSupplier);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.at(0).outstanding, money(100)) << "an empty Allocated lists the whole line";
    items[0].payment = money(100);
    // 150 is paid and only 100 of it is allocated to the invoice, which leaves 50 over.
    AllocationEntry e{kSupplier,
                      QStringLiteral("7650"),
                      QDate(2026, 6, 10),
                      QStringLiteral("CHQ1"),
                      QStringLiteral("Paid"),
                      QStringLiteral("Acme"),
                      money(150),
                      money(100),
                      items,
                      true};
    const suppliers::SupplierPostingResult r = suppliers::Post_Allocation(e);
    ASSERT_TRUE(r.posted()) << r.reason.toStdString();
    EXPECT_EQ(platform::db::currencyOf(allocatedOf(inv)), money(100))
        << "the empty Allocated counts as 0: the allocation is not lost";
    EXPECT_EQ(platform::db::currencyOf(allocatedOf(r.transNumber)), money(100));
    // -100 from the invoice plus the 150 paid gives 50. Account 9000 follows the supplier, and the
    // bank falls by the whole 150.
    EXPECT_EQ(supplierBalance(kSupplier), money(50));
    EXPECT_EQ(nominalBalance(QStringLiteral("9000")), money(50));
    EXPECT_EQ(nominalBalance(QStringLiteral("7650")), money(-150));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Number = ? AND Type = 'BP' "
                                   "AND VatCode = '0' AND SubNumber = 0"),
                    {r.transNumber}),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cheques WHERE LedgerRef = ? AND Payee = 'Acme'"),
                    {kSupplier}),
              1);
    // The invoice is fully allocated and drops off the list, so the one item left is the payment.
    // Payments are listed as negative: 100 of 150 is used, hence -50.
    const QVector<OpenItem> left = suppliers::Load_Unallocated(conn(), kSupplier);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.at(0).outstanding, money(-50)) << "the unallocated 50.00 stays open on the payment";
}

// A reference typed in another case than the supplier's row names that supplier on both engines: its
// invoice's line and balance, its open items, its payment's allocation, its mark and the balance check.
TEST_F(SupplierPaymentsTest, AReferenceInAnotherCaseNamesTheSameSupplier)
{
    // Each step below spells the reference another way, so that every function has to match it for
    // itself and none can lean on a spelling used earlier.
    const qint32 inv = invoice(100, 0, QStringLiteral("acm001"));
    EXPECT_EQ(supplierBalance(kSupplier), money(-100));
    QVector<OpenItem> items = suppliers::Load_Unallocated(conn(), QStringLiteral("Acm001"));
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.at(0).number, inv);
    // The last argument is the holder the caller believes is there, and an empty one means nobody.
    // The mark then carries the current user's name.
    ASSERT_TRUE(suppliers::Take_Supplier_Mark(conn(), QStringLiteral("aCm001"), QString()));
    EXPECT_EQ(suppliers::supplierMark(conn(), kSupplier), QStringLiteral("ANN"));
    items[0].payment = money(100);
    const AllocationEntry e{QStringLiteral("acM001"),
                            QStringLiteral("7650"),
                            QDate(2026, 6, 10),
                            QStringLiteral("CHQ2"),
                            QStringLiteral("Paid"),
                            QStringLiteral("Acme"),
                            money(100),
                            money(100),
                            items,
                            true};
    const suppliers::SupplierPostingResult r = suppliers::Post_Allocation(e);
    ASSERT_TRUE(r.posted()) << r.reason.toStdString();
    EXPECT_EQ(platform::db::currencyOf(allocatedOf(inv, QStringLiteral("acm001"))), money(100));
    EXPECT_EQ(supplierBalance(kSupplier), Currency());
    // An empty list means that balance and lines still agree, although the invoice and the payment
    // were entered under different spellings.
    EXPECT_TRUE(posting::Supplier_Balance_Faults(conn()).isEmpty());
    suppliers::Release_Supplier_Mark(conn(), QStringLiteral("ACm001"));
    EXPECT_EQ(suppliers::supplierMark(conn(), kSupplier), QString());
}

TEST_F(SupplierPaymentsTest, AnAllocationTouchesOnlyTheSuppliersOwnLine)
{
    // An item that is not the supplier's own (a list read before another workstation's change, say) is
    // refused: the allocation names the supplier, so another supplier's line never moves.
    const qint32 other = invoice(80, 0, QStringLiteral("OTH001"));
    // Built by hand, because the list loaded for ACM001 would not offer OTH001's invoice. The
    // entry is otherwise in order: 80 paid, 80 allocated and 80 open.
    OpenItem item;
    item.number = other;
    item.type = QStringLiteral("SI");
    item.outstanding = item.payment = money(80);
    const AllocationEntry e{
        kSupplier, QStringLiteral("7650"), QDate(2026, 6, 10), {}, {}, {}, money(80), money(80), {item},
        false};
    EXPECT_EQ(suppliers::Post_Allocation(e).outcome, suppliers::SupplierPostingOutcome::Refused);
    EXPECT_EQ(platform::db::currencyOf(allocatedOf(other, QStringLiteral("OTH001"))), Currency());
    EXPECT_EQ(supplierBalance(kSupplier), Currency()) << "no payment either";
}

TEST_F(SupplierPaymentsTest, AnAllocationOverWhatIsOpenIsRefusedWhateverItsSign)
{
    const qint32 inv = invoice(100, 0);
    QVector<OpenItem> items = suppliers::Load_Unallocated(conn(), kSupplier);
    ASSERT_EQ(items.size(), 1);
    const qint64 number = nextTransNumber();
    // 100 is open. 120 is plainly too much, while -120 is less than 100 as a number and is caught
    // only if the size is compared without its sign.
    for (const qint64 units : {120, -120}) {
        SCOPED_TRACE(units);
        items[0].payment = money(units);
        const AllocationEntry e{kSupplier,
                                QStringLiteral("7650"),
                                QDate(2026, 6, 10),
                                {},
                                {},
                                {},
                                money(150),
                                money(units),
                                items,
                                false};
        const suppliers::SupplierPostingResult r = suppliers::Post_Allocation(e);
        EXPECT_EQ(r.outcome, suppliers::SupplierPostingOutcome::Refused);
        EXPECT_EQ(platform::db::currencyOf(allocatedOf(inv)), Currency());
        // Both rounds compare with the number read before the loop, so a number lost in either
        // would show.
        EXPECT_EQ(nextTransNumber(), number) << "nothing written, no number taken";
    }

    // The window: a value typed negative for an invoice, or over a payment line, is refused too.
    auto *w = Forms::instance<suppliers::frmCreditorAllocPayment>();
    ASSERT_TRUE(w->showModeless());
    ASSERT_TRUE(testsupport::showActive(w));
    w->txtNomAccount->setText(QStringLiteral("7650"));
    w->txtTrans->setText(kSupplier);
    // The window must have locked the supplier before its lines can be worked on.
    ASSERT_EQ(w->lockedSupplier(), kSupplier);
    // Opens the first open item, here the invoice, so that its payment can be typed in txtUnPay.
    w->openLine(0);
    ASSERT_TRUE(w->validation()->setFocusTo(w->txtUnPay));
    w->txtUnPay->setText(QStringLiteral("-130"));
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("Payment cannot be greater than the outstanding amount."));
    // Moving to another box makes the window check the one being left. The result is false because
    // that check refuses -130 against the 100 outstanding, so the focus does not move.
    EXPECT_FALSE(w->validation()->setFocusTo(w->txtTransGross));
    messages().verifyAllUsed();
}

// The largest invoice of a practice, paid in full: the payment stands whole in the grid beside long details.
TEST_F(SupplierPaymentsTest, ThePaymentColumnShowsTheLargestPaymentWhole)
{
    // 833,333 net and 166,666 VAT make the 999,999 that is paid below. The long details compete
    // with the payment column for width.
    const qint32 inv = invoice(833333, 166666);
    conn().execute(
        QStringLiteral("UPDATE Transactions SET Details = ? WHERE Number = ?"),
        {QStringLiteral("Stationery, toner and archive boxes for the conveyancing department"), inv});
    auto *w = Forms::instance<suppliers::frmCreditorAllocPayment>();
    ASSERT_TRUE(w->showModeless());
    ASSERT_TRUE(testsupport::showActive(w));
    w->txtNomAccount->setText(QStringLiteral("7650"));
    w->txtTrans->setText(kSupplier);
    ASSERT_EQ(w->openItems().size(), 1);
    // The box is entered before its text is set, so that going on to the reference box leaves it
    // and has the amount checked.
    ASSERT_TRUE(w->validation()->setFocusTo(w->txtTransGross));
    w->txtTransGross->setText(QStringLiteral("999999"));
    ASSERT_TRUE(w->validation()->setFocusTo(w->txtTransRef));
    w->openLine(0);
    click(w->cmdPayFull);
    click(w->cmdUpdate);
    // Lets queued events, such as the layout after the new text, run before any width is measured.
    QCoreApplication::processEvents();
    const QTableView &grid = *w->DataGrid1;
    const QHeaderView &header = *grid.horizontalHeader();
    constexpr int payment = 6;
    EXPECT_EQ(grid.model()->index(0, payment).data().toString(), QStringLiteral("999999.00"));
    // Two conditions together: the column is at least as wide as its text, and its right edge lies
    // inside the visible part of the grid. A wide column pushed off to the right would meet only
    // the first.
    EXPECT_GE(header.sectionSize(payment), widgets::Column_Text_Width(grid, payment));
    EXPECT_LE(header.sectionViewportPosition(payment) + header.sectionSize(payment), grid.viewport()->width())
        << "the payment column runs out of sight";
    if (const QString dir = qEnvironmentVariable("TOLVANE_SHOTS_DIR"); !dir.isEmpty())
        w->grab().save(dir + QStringLiteral("/supplier-pay-allocate-largest.png"));
    // The window holds an entry, so abandoning it asks first. Yes drops the payment without
    // posting it.
    messages().answer(MsgResult::vbYes, QStringLiteral("Are you sure you want to abandon this payment?"));
    click(w->cmdAbandon);
    messages().verifyAllUsed();
}

TEST_F(SupplierPaymentsTest, TheSupplierMarkIsReleasedOnlyByItsHolder)
{
    ASSERT_TRUE(suppliers::Take_Supplier_Mark(conn(), kSupplier, QString()));
    EXPECT_EQ(suppliers::supplierMark(conn(), kSupplier), QStringLiteral("ANN"));
    // The caller still says that nobody holds the mark, but ANN now does, so it is refused even
    // though ANN is the one asking. Whoever takes a mark must pass the holder as it is now.
    EXPECT_FALSE(suppliers::Take_Supplier_Mark(conn(), kSupplier, QString()))
        << "taken only over the holder read";
    common::CurrentUser = QStringLiteral("BOB");
    // Release reports nothing to its caller. That it did nothing for BOB can be seen only by
    // reading the mark again.
    suppliers::Release_Supplier_Mark(conn(), kSupplier);
    EXPECT_EQ(suppliers::supplierMark(conn(), kSupplier), QStringLiteral("ANN")) << "not BOB's to release";
    common::CurrentUser = QStringLiteral("ANN");
    suppliers::Release_Supplier_Mark(conn(), kSupplier);
    EXPECT_EQ(suppliers::supplierMark(conn(), kSupplier), QString());
}

TEST_F(SupplierPaymentsTest, ThePayAndAllocateWindowPaysAnInvoiceAndKeepsAFailedPosting)
{
    const qint32 inv = invoice(100, 20);
    auto *w = Forms::instance<suppliers::frmCreditorAllocPayment>();
    ASSERT_TRUE(w->showModeless());
    ASSERT_TRUE(testsupport::showActive(w));
    // The chart's code in another case is the account.
    conn().execute(QStringLiteral("INSERT INTO Nominal (Code, Description, TransType, BankAccount, Status) "
                                  "VALUES ('765b', 'Office 3', 'G', 1, 'O')"));
    w->txtNomAccount->setText(QStringLiteral("765B"));
    EXPECT_EQ(w->labAccountName->text(), QStringLiteral("Office 3"));
    w->txtNomAccount->setText(QStringLiteral("7650"));
    EXPECT_EQ(w->labAccountName->text(), QStringLiteral("Account 7650"));
    EXPECT_EQ(w->txtTransDetails->text(), QStringLiteral("Bank Payment Supplier"));
    w->txtTrans->setText(kSupplier);
    // Entering the supplier does two things at once: it loads the open items and takes the mark in
    // the user's name.
    ASSERT_EQ(w->openItems().size(), 1);
    EXPECT_EQ(suppliers::supplierMark(conn(), kSupplier), QStringLiteral("ANN"));
    ASSERT_TRUE(w->validation()->setFocusTo(w->txtTransGross));
    w->txtTransGross->setText(QStringLiteral("120"));
    ASSERT_TRUE(w->validation()->setFocusTo(w->txtTransRef));
    w->txtTransRef->setText(QStringLiteral("CHQ7"));
    w->openLine(0);
    // Pay in full only fills the box, with the 120 outstanding (100 net and 20 VAT). The totals
    // follow when cmdUpdate takes the line.
    click(w->cmdPayFull);
    EXPECT_EQ(w->txtUnPay->text(), QStringLiteral("120.00"));
    click(w->cmdUpdate);
    EXPECT_EQ(w->labAmtAllocated->text(), QStringLiteral("120.00"));
    // 120 paid less 120 allocated leaves nothing over.
    EXPECT_EQ(w->labUnallocatedAmt->text(), QStringLiteral("0.00"));
    w->resize(900, 560);
    if (const QString dir = qEnvironmentVariable("TOLVANE_SHOTS_DIR"); !dir.isEmpty())
        w->grab().save(dir + QStringLiteral("/supplier-pay-allocate.png"));

    {
        // A duplicate key at the payment's transaction line: reported, the entry and the mark kept.
        FailingWrites fail({1}, platform::db::ErrorCategory::DuplicateKey);
        messages().answer(MsgResult::vbOK, QStringLiteral("The payment has not been posted."));
        // The failure lasts only to the end of this block. The writes after it work again, which
        // the second click relies on.
        click(w->cmdUpdateLedgers);
        messages().verifyAllUsed();
    }
    EXPECT_EQ(w->txtTrans->text(), kSupplier);
    EXPECT_EQ(w->labAmtAllocated->text(), QStringLiteral("120.00"));
    // The mark has to outlive the failed posting, since the user is still working on this
    // supplier.
    EXPECT_EQ(suppliers::supplierMark(conn(), kSupplier), QStringLiteral("ANN"));
    EXPECT_EQ(platform::db::currencyOf(allocatedOf(inv)), Currency()) << "rolled back whole";

    // The same entry is sent again without retyping, which shows that the failed attempt left it
    // complete.
    click(w->cmdUpdateLedgers);
    EXPECT_EQ(w->txtTrans->text(), QString());
    EXPECT_EQ(suppliers::supplierMark(conn(), kSupplier), QString()) << "released after the posting";
    EXPECT_EQ(platform::db::currencyOf(allocatedOf(inv)), money(120));
    // The invoice's -120 and the payment's 120 cancel out, while the bank keeps the -120.
    EXPECT_EQ(supplierBalance(kSupplier), Currency());
    EXPECT_EQ(nominalBalance(QStringLiteral("7650")), money(-120));
    EXPECT_TRUE(w->unload()) << "an empty supplier box: no question";
}

TEST_F(SupplierPaymentsTest, ACancellationCreditsTheSupplierAndDebitsTheBank)
{
    auto *w = Forms::instance<suppliers::frmCancelCreditorPayment>();
    ASSERT_TRUE(w->showModeless());
    ASSERT_TRUE(testsupport::showActive(w));
    w->txtTrans->setText(kSupplier);
    w->txtNomAccount->setText(QStringLiteral("7800"));
    // The default details depend on the account chosen, and 7800 brings the petty cash wording.
    EXPECT_TRUE(w->txtTransDetails->text().startsWith(QStringLiteral("Cancel\\Refund Supplier Petty Cash")));
    ASSERT_TRUE(w->validation()->setFocusTo(w->txtTransGross));
    w->txtTransGross->setText(QStringLiteral("100"));
    w->txtTransRef->setText(QStringLiteral("REFUND"));
    // The focus goes to the date and back to the reference, so the amount and the date are both
    // left, and so checked, before the posting.
    ASSERT_TRUE(w->validation()->setFocusTo(w->txtTransDate));
    ASSERT_TRUE(w->validation()->setFocusTo(w->txtTransRef));
    click(w->cmdUpdateLedgers);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Type = 'BR' AND SubNumber = 1 AND "
                             "Net = ? AND VatCode = '0' AND Reference = 'REFUND'"),
              {money(100)}),
        1);
    // The opposite of a payment: the supplier goes down by 100 and is owed it again, account 9000
    // goes with it, and the petty cash account rises by 100.
    EXPECT_EQ(supplierBalance(kSupplier), money(-100));
    EXPECT_EQ(nominalBalance(QStringLiteral("9000")), money(-100));
    EXPECT_EQ(nominalBalance(QStringLiteral("7800")), money(100));
    EXPECT_EQ(w->txtTrans->text(), QString()) << "cleared for the next one";
    const QVector<OpenItem> items = suppliers::Load_Unallocated(conn(), kSupplier);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.at(0).outstanding, money(100)) << "a BR line counts as owed";
}

// A payment or a refund its unit refuses by an error (a bank balance that would go past the money range)
// comes back to the window, which says it has not been posted, with the reason; nothing is written and the
// entry stays.
TEST_F(SupplierPaymentsTest, APaymentOrRefundRolledBackByAnErrorIsSaidByTheWindow)
{
    const qint32 inv = invoice(100, 20);
    // The bank stands at the lowest amount Currency can hold, so taking 120 from it overflows. The
    // petty cash account below stands at the highest, so adding a refund does the same.
    conn().execute(QStringLiteral("UPDATE Nominal SET Balance = ? WHERE Code = '7650'"), {Currency::min()});
    conn().execute(QStringLiteral("UPDATE Nominal SET Balance = ? WHERE Code = '7800'"), {Currency::max()});
    const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM Transactions"));
    // Expects exactly one message, made of the given sentence and the reason, and no new
    // transaction. It clears the record at the end so that the second use counts from zero. An
    // ASSERT that fails in here leaves only the lambda, and the test goes on.
    const auto expectSaid = [&](const QString &notPosted) {
        messages().verifyAllUsed();
        ASSERT_EQ(messages().messages().size(), 1);
        EXPECT_EQ(messages().last().text, notPosted + QStringLiteral("\r\n\r\nOverflow"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions")), before);
        messages().clearRecord();
    };

    auto *pay = Forms::instance<suppliers::frmCreditorAllocPayment>();
    ASSERT_TRUE(pay->showModeless());
    ASSERT_TRUE(testsupport::showActive(pay));
    pay->txtNomAccount->setText(QStringLiteral("7650"));
    pay->txtTrans->setText(kSupplier);
    ASSERT_TRUE(pay->validation()->setFocusTo(pay->txtTransGross));
    pay->txtTransGross->setText(QStringLiteral("120"));
    ASSERT_TRUE(pay->validation()->setFocusTo(pay->txtTransRef));
    pay->openLine(0);
    click(pay->cmdPayFull);
    click(pay->cmdUpdate);
    // Cleared so that messages from filling in the window are not counted by expectSaid, which
    // allows just one.
    messages().clearRecord();
    messages().answer(MsgResult::vbOK, QStringLiteral("The payment has not been posted."));
    click(pay->cmdUpdateLedgers);
    expectSaid(QStringLiteral("The payment has not been posted."));
    EXPECT_EQ(pay->txtTrans->text(), kSupplier) << "the entry stays";
    EXPECT_EQ(platform::db::currencyOf(allocatedOf(inv)), Currency()) << "rolled back whole";

    auto *refund = Forms::instance<suppliers::frmCancelCreditorPayment>();
    ASSERT_TRUE(refund->showModeless());
    ASSERT_TRUE(testsupport::showActive(refund));
    refund->txtTrans->setText(kSupplier);
    refund->txtNomAccount->setText(QStringLiteral("7800"));
    ASSERT_TRUE(refund->validation()->setFocusTo(refund->txtTransGross));
    // The petty cash account is already at the maximum, so this 100 cannot be added.
    refund->txtTransGross->setText(QStringLiteral("100"));
    ASSERT_TRUE(refund->validation()->setFocusTo(refund->txtTransRef));
    messages().answer(MsgResult::vbOK, QStringLiteral("The cancellation has not been posted."));
    click(refund->cmdUpdateLedgers);
    expectSaid(QStringLiteral("The cancellation has not been posted."));
    EXPECT_EQ(refund->txtTrans->text(), kSupplier) << "the entry stays";
    // Neither the payment of 120 nor the refund of 100 has moved it: what is left is the invoice's
    // 100 and 20 VAT.
    EXPECT_EQ(supplierBalance(kSupplier), money(-120)) << "the invoice only";
    // The banks had no lines: back to the balance their lines make.
    conn().execute(QStringLiteral("UPDATE Nominal SET Balance = 0 WHERE Code IN ('7650', '7800')"));
}

TEST_F(SupplierPaymentsTest, TheInvoiceBatchFixesItsSupplierWhileItHoldsRows)
{
    // The rates are replaced by codes 1 to 15, with 20% on code 1 and 0% on the rest, so the test
    // does not depend on what the data file held.
    conn().execute(QStringLiteral("DELETE FROM Vat_Rates"));
    for (int code = 1; code <= 15; ++code)
        conn().execute(QStringLiteral("INSERT INTO Vat_Rates (Code, Details, Rate) VALUES (?, '', ?)"),
                       {code, code == 1 ? 0.2 : 0.0});
    auto *w = Forms::instance<suppliers::frmCreditorInvoice>();
    ASSERT_TRUE(w->showModeless());
    ASSERT_TRUE(testsupport::showActive(w));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Supplier Invoices (Client Ledger)"));
    w->txtCreditor->setText(kSupplier);
    // Leaving the supplier box has the supplier checked before a row is entered.
    ASSERT_TRUE(w->validation()->setFocusTo(w->txtTrans));
    w->txtTrans->setText(kM1);
    // The gross includes the VAT: 120 less 20 leaves 100 net, which is what the matter is charged
    // below.
    w->txtTransGross->setText(QStringLiteral("120"));
    w->txtTransVat->setText(QStringLiteral("20"));
    ASSERT_TRUE(w->validation()->setFocusTo(w->txtTransRef));
    click(w->cmdInsert);
    ASSERT_EQ(w->batch().usedRows(), 1);
    EXPECT_FALSE(w->txtCreditor->isEnabled()) << "the batch's supplier is fixed while it holds rows";
    messages().answer(MsgResult::vbOK,
                      QStringLiteral("You cannot change ledger type if there are entries in the batch."));
    // The click is answered with the message and has no effect: the ledger type read next is still
    // the matters one.
    click(w->optType[1]);
    EXPECT_EQ(w->ledgerType(), posting::kSupplierToMatters);
    click(w->cmdUpdateLedgers);
    // Posting the batch gives the figures of a direct invoice: -120 for the supplier, 100 on the
    // matter and 20 on 8200.
    EXPECT_EQ(supplierBalance(kSupplier), money(-120));
    EXPECT_EQ(officeBalance(kM1), money(100));
    EXPECT_EQ(nominalBalance(QStringLiteral("8200")), money(20));
}

TEST_F(SupplierPaymentsTest, EachEntryWindowChecksTheRightAndThePeriodItself)
{
    // Functions and not pointers, so that each window is first asked for in its own turn, after
    // the right has been withdrawn.
    const std::function<Form *()> windows[] = {
        [] { return Forms::instance<suppliers::frmCreditorInvoice>(); },
        [] { return Forms::instance<suppliers::frmCreditorCredit>(); },
        [] { return Forms::instance<suppliers::frmCreditorPayments>(); },
        [] { return Forms::instance<suppliers::frmCreditorAllocPayment>(); },
        [] { return Forms::instance<suppliers::frmCancelCreditorPayment>(); },
    };
    for (const auto &make : windows) {
        // Withdrawn while the period is still open, so the message can only be about the right.
        // Below it is the other way round: the right is back and the period is 13.
        common::UserRights.SupTrans = false;
        messages().answer(MsgResult::vbOK, QStringLiteral("You do not have the rights to run this task."));
        Form *w = make();
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_FALSE(w->showModeless());
        common::UserRights.SupTrans = true;
        conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 13"));
        messages().answer(MsgResult::vbOK,
                          QStringLiteral("No entries can be posted while the year end is in progress."));
        EXPECT_FALSE(make()->showModeless());
        // Put back to an open period so that the next window in the list meets the right check on
        // its own.
        conn().execute(QStringLiteral("UPDATE SystemSettings SET CurrentPeriod = 1"));
        messages().verifyAllUsed();
    }
}

// The batches' picker buttons carry their own names and tips, whichever box they sit beside; the labels of
// the invoice and credit-note batches are named for what they show.
TEST_F(SupplierPaymentsTest, TheBatchesPickerButtonsAndLabelsAreNamedForWhatTheyShow)
{
    // The same button name can sit beside different boxes: cmdCreditorList belongs to txtCreditor
    // in the invoice and credit-note batches but to txtTrans in the payments batch, where each row
    // names a supplier.
    const struct
    {
        std::function<Form *()> make;
        const char *button;
        const char *box; // the box whose picker it is
        const char *tip;
    } cases[] = {
        {[] { return Forms::instance<suppliers::frmCreditorInvoice>(); }, "cmdCreditorList", "txtCreditor",
         "Select supplier account"},
        {[] { return Forms::instance<suppliers::frmCreditorInvoice>(); }, "cmdTransList", "txtTrans",
         "Select matter"},
        {[] { return Forms::instance<suppliers::frmCreditorCredit>(); }, "cmdCreditorList", "txtCreditor",
         "Select supplier account"},
        {[] { return Forms::instance<suppliers::frmCreditorCredit>(); }, "cmdTransList", "txtTrans",
         "Select matter"},
        {[] { return Forms::instance<suppliers::frmCreditorPayments>(); }, "cmdNominalList", "txtNomAccount",
         "Select account"},
        {[] { return Forms::instance<suppliers::frmCreditorPayments>(); }, "cmdCreditorList", "txtTrans",
         "Select supplier account"},
    };
    for (const auto &c : cases) {
        // The windows are not shown. Their child widgets exist once they are built, which is
        // enough to look them up by name.
        Form *w = c.make();
        SCOPED_TRACE(w->objectName().toStdString() + " " + c.button);
        auto *button = w->findChild<QPushButton *>(QLatin1String(c.button));
        auto *box = w->findChild<QLineEdit *>(QLatin1String(c.box));
        // findChild gives null when no child has that name and type, so this has to stop the test
        // before either pointer is used.
        ASSERT_TRUE(button && box);
        EXPECT_EQ(button->parentWidget(), box->parentWidget()) << "beside its box";
        // findChild returns one match even if there are several, so the count is what shows that
        // the name is not used twice.
        EXPECT_EQ(w->findChildren<QPushButton *>(QLatin1String(c.button)).size(), 1);
        EXPECT_EQ(button->toolTip(), QLatin1String(c.tip));
    }
    // The casts give both entries the same type, without which the list in braces has no type to
    // deduce.
    for (Form *w : {static_cast<Form *>(Forms::instance<suppliers::frmCreditorInvoice>()),
                    static_cast<Form *>(Forms::instance<suppliers::frmCreditorCredit>())})
        for (const char *name : {"labAccountName", "labCreditorBal", "labRefType", "labTransDes",
                                 "labTransBalance", "labBalType"}) {
            SCOPED_TRACE(w->objectName().toStdString() + " " + name);
            EXPECT_EQ(w->findChildren<QLabel *>(QLatin1String(name)).size(), 1);
        }
}

// Every new entry of an invoice or credit-note batch starts with the practice's VAT code for suppliers.
TEST_F(SupplierPaymentsTest, ANewSupplierInvoiceEntryTakesTheSuppliersVatCode)
{
    conn().execute(QStringLiteral("DELETE FROM Vat_Rates"));
    for (int code = 1; code <= 15; ++code)
        conn().execute(QStringLiteral("INSERT INTO Vat_Rates (Code, Details, Rate) VALUES (?, '', ?)"),
                       {code, code == 1 ? 0.2 : 0.0});
    // A stored code is taken as it is, 5 giving "5", and an empty setting falls back to code 1.
    const struct
    {
        QVariant setting;
        const char *code;
    } cases[] = {{5, "5"}, {QVariant(), "1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        conn().execute(QStringLiteral("UPDATE Settings1 SET SupplierVat = ?"), {c.setting});
        // The list type is spelled out so that both windows are held as their shared base, through
        // which the same boxes and batch are reached.
        for (suppliers::SupplierInvoiceBatch *w : std::initializer_list<suppliers::SupplierInvoiceBatch *>{
                 Forms::instance<suppliers::frmCreditorInvoice>(),
                 Forms::instance<suppliers::frmCreditorCredit>()}) {
            SCOPED_TRACE(w->objectName().toStdString());
            ASSERT_TRUE(w->showModeless());
            ASSERT_TRUE(testsupport::showActive(w));
            EXPECT_EQ(w->txtVatCode->text(), QLatin1String(c.code)) << "on opening";
            w->txtCreditor->setText(kSupplier);
            ASSERT_TRUE(w->validation()->setFocusTo(w->txtTrans));
            w->txtTrans->setText(kM1);
            // Changed to a code that neither case expects, so that the return to the default after
            // Clear can be seen.
            w->txtVatCode->setText(QStringLiteral("2"));
            click(w->cmdClear);
            EXPECT_EQ(w->txtVatCode->text(), QLatin1String(c.code)) << "after Clear";
            w->txtTrans->setText(kM1);
            w->txtTransGross->setText(QStringLiteral("50"));
            w->txtVatCode->setText(QStringLiteral("2"));
            // Leaving the amount has it checked before the row is inserted.
            ASSERT_TRUE(w->validation()->setFocusTo(w->txtTransRef));
            click(w->cmdInsert);
            ASSERT_EQ(w->batch().usedRows(), 1);
            // The row keeps the code typed for it, while the box has already gone back to the
            // default for the next entry.
            EXPECT_EQ(w->batch().row(0).VatCode, QStringLiteral("2"));
            EXPECT_EQ(w->txtVatCode->text(), QLatin1String(c.code)) << "for the next entry";
            if (const QString dir = qEnvironmentVariable("TOLVANE_SHOTS_DIR"); !dir.isEmpty())
                w->grab().save(dir + QStringLiteral("/%1-vat-%2.png").arg(w->objectName(), c.code));
            // The batch still holds a row, so unloading asks first, and Yes throws the row away.
            messages().answer(MsgResult::vbYes, QStringLiteral("Any entries in this batch will be lost."));
            EXPECT_TRUE(w->unload());
            // Carries out deletions put off with deleteLater now, since Qt holds them back until
            // control returns to the event loop. Without this the next round could meet the old
            // window and not one opened under the new setting.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// In the nominal ledger an account the chart does not hold is refused with a reason, not in silence.
TEST_F(SupplierPaymentsTest, TheInvoiceBatchSaysWhyItRefusesAnAccountNotInTheChart)
{
    auto *w = Forms::instance<suppliers::frmCreditorInvoice>();
    ASSERT_TRUE(w->showModeless());
    ASSERT_TRUE(testsupport::showActive(w));
    w->txtCreditor->setText(kSupplier);
    ASSERT_TRUE(w->validation()->setFocusTo(w->txtTrans));
    // The batch is still empty, so the ledger type may change here.
    click(w->optType[1]);
    ASSERT_EQ(w->ledgerType(), posting::kSupplierToNominal);
    // The click moved on from the account box, so the focus is put back to have the next account
    // checked on leaving it.
    ASSERT_TRUE(w->validation()->setFocusTo(w->txtTrans));
    w->txtTrans->setText(QStringLiteral("1229"));
    messages().answer(MsgResult::vbOK, QStringLiteral("Nominal account 1229 does not exist."));
    // The focus is held in the account box after the message, so the wrong code can be put right
    // at once.
    EXPECT_FALSE(w->validation()->setFocusTo(w->txtTransRef));
    messages().verifyAllUsed();
    w->txtTrans->setText(QStringLiteral("0100"));
    EXPECT_TRUE(w->validation()->setFocusTo(w->txtTransRef)) << "an account of the chart is taken";
}

// The petty-cash default is one character longer than may be typed: it is shown, fitted and posted whole.
TEST_F(SupplierPaymentsTest, TheCancellationsDefaultDetailsAreKeptWhole)
{
    // Forty-one characters, the doubled backslash counting as one, against the forty that may be
    // typed.
    const QString pettyCash = QStringLiteral("Cancel\\Refund Supplier Petty Cash Payment");
    auto *w = Forms::instance<suppliers::frmCancelCreditorPayment>();
    ASSERT_TRUE(w->showModeless());
    ASSERT_TRUE(testsupport::showActive(w));
    w->txtTrans->setText(kSupplier);
    w->txtNomAccount->setText(QStringLiteral("7800"));
    EXPECT_EQ(w->txtTransDetails->text(), pettyCash);
    QLineEdit *details = w->txtTransDetails;
    // The text has to fit in the box with 8 pixels to spare.
    EXPECT_LT(details->fontMetrics().horizontalAdvance(pettyCash), details->contentsRect().width() - 8)
        << "the whole text is in sight";
    if (const QString dir = qEnvironmentVariable("TOLVANE_SHOTS_DIR"); !dir.isEmpty())
        w->grab().save(dir + QStringLiteral("/supplier-cancel-petty-cash.png"));
    // Typing stays within forty characters.
    ASSERT_TRUE(w->validation()->setFocusTo(details));
    // The whole text is selected so that typing replaces it. Of 45 characters typed 40 stay, so
    // the longer default has not raised the limit for the user.
    details->selectAll();
    testsupport::typeText(details, QString(45, QLatin1Char('x')));
    EXPECT_EQ(details->text().size(), 40);
    details->setText(QString());
    // Going to the bank account and back makes the window fill in the petty cash default again,
    // now after the typing limit has been in force.
    w->txtNomAccount->setText(QStringLiteral("7650"));
    w->txtNomAccount->setText(QStringLiteral("7800"));
    EXPECT_EQ(details->text(), pettyCash) << "the default comes back whole";

    ASSERT_TRUE(w->validation()->setFocusTo(w->txtTransGross));
    w->txtTransGross->setText(QStringLiteral("10"));
    // Passing through the date box to the reference has both the amount and the date checked
    // before the posting.
    ASSERT_TRUE(w->validation()->setFocusTo(w->txtTransDate));
    ASSERT_TRUE(w->validation()->setFocusTo(w->txtTransRef));
    click(w->cmdUpdateLedgers);
    // Read back from the table: the forty-first character must also survive the posting and not
    // just the display.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT Details FROM Transactions WHERE Type = 'BR'")).toString(),
              pettyCash);
}

} // namespace
