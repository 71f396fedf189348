// A cheque request posted as a bank payment: the office example with VAT and the client example, the cheque
// queued only with a payee, the request keeping what was asked for, and a request that another user (another
// process) processed first posted once only.
#include "PostingFixture.h"

#include "cheques/ChequeRecords.h"
#include "cheques/ChequeRequestPosting.h"
#include "posting/Codes.h"
#include "support/SecondProcess.h"

#include <cstdio>

using namespace postingtest;
using namespace cheques;

namespace {

// Currency keeps four decimal places in its raw number, so a cent is 100 raw units: cents(12000)
// is raw 1,200,000, or 120.00.
Currency cents(qint64 c)
{
    return Currency::fromRaw(c * 100);
}

// Pairs a stored request with a posting that differs from it in bank, reference, details, payee
// and VAT code, so a test can tell which of the two a stored value came from.
class ChequeRequestPostingTest : public PostingTest
{
protected:
    // The bank asked for; the processor posts from another.
    static inline const QString bankRequested = QStringLiteral("7651");
    void SetUp() override
    {
        PostingTest::SetUp();
        // The matter starts with no office balance and 1,000.00 of client money. The tests compare
        // its balances with fixed amounts, so changing these opening figures breaks them.
        addMatter(kM1, {}, cents(100000));
    }

    // Stores a request through Add_Request and finds its ident as the highest CR_Ident, which
    // holds as long as nothing else adds a request between the two statements.
    static qint64 raise(const QString &type, Currency gross, Currency vat,
                        const QString &payee = QStringLiteral("HMLR"))
    {
        RequestFields f;
        f.dateRequested = QDate(2026, 6, 1);
        f.reference = QStringLiteral("REQ");
        f.details = QStringLiteral("Search fee");
        f.payee = payee;
        f.gross = gross;
        f.vat = vat;
        // Net is derived, so callers give gross and VAT alone: 150.00 with 25.00 VAT is stored as
        // 125.00 net.
        f.net = gross - vat;
        f.vatCode = 2;
        f.bankAc = bankRequested;
        f.account = kM1;
        f.chequeType = type;
        // A function that returns a value cannot use ASSERT, so a failed insert is recorded here
        // and the test carries on with whatever ident the query gives.
        EXPECT_EQ(Add_Request(conn(), f, QStringLiteral("BOB")), platform::db::UnitOutcome::Committed);
        return conn().scalar(QStringLiteral("SELECT MAX(CR_Ident) FROM ChequeRequest")).toLongLong();
    }

    // Builds what the processor enters. No net is given: the posting works it out from gross and
    // VAT, as the first test shows with 120.00 less 20.00 stored as 100.00.
    static RequestPosting posting(qint64 ident, const QString &type, const QString &bank, Currency gross,
                                  Currency vat)
    {
        RequestPosting q;
        q.requestIdent = ident;
        q.chequeType = type;
        q.matter = kM1;
        q.bank = bank;
        q.date = QDate(2026, 6, 30);
        q.reference = QStringLiteral("CHQ100");
        q.details = QStringLiteral("Search fee paid");
        q.payee = QStringLiteral("Land Registry");
        q.vatCode = 1;
        q.gross = gross;
        q.vat = vat;
        q.requestedBy = QStringLiteral("BOB");
        q.processedBy = QStringLiteral("ANN");
        return q;
    }
};

// The request asked for 150.00 with 25.00 VAT, but 120.00 with 20.00 VAT is posted. The matter and
// 7500 take the net 100.00, 8200 takes 20.00 and the bank falls by 120.00, so the nominal changes
// cancel out.
TEST_F(ChequeRequestPostingTest, AnOfficeRequestWithVatMovesTheMatterTheControlsAndTheBank)
{
    const qint64 ident = raise(kOfficeCheque, cents(15000), cents(2500));
    // The bank is compared with its balance beforehand, whereas 7500 and 8200 are compared with
    // absolute figures and so must start at nil.
    const Currency bankBefore = nominalBalance(QStringLiteral("7650"));
    const RequestPostResult r =
        Post_Cheque_Request(posting(ident, kOfficeCheque, QStringLiteral("7650"), cents(12000), cents(2000)));
    // The checks below look rows up by the numbers in this result, so the test stops here if
    // nothing was posted.
    ASSERT_TRUE(r.posted()) << r.reason.toStdString();
    EXPECT_EQ(officeBalance(kM1), cents(10000));
    EXPECT_EQ(nominalBalance(QStringLiteral("7500")), cents(10000));
    EXPECT_EQ(nominalBalance(QStringLiteral("8200")), cents(2000));
    EXPECT_EQ(nominalBalance(QStringLiteral("7650")), bankBefore - cents(12000));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM MatterTrans WHERE TransLink = ? AND DebitCredit = 'OD' "
                             "AND BillStatus = 0"),
              {r.transNumber}),
        1);
    platform::db::Recordset line = conn().query(
        QStringLiteral("SELECT Net, Vat, Type FROM Transactions WHERE Number = ?"), {r.transNumber});
    EXPECT_EQ(platform::db::currencyOf(line.value(0)), cents(10000));
    EXPECT_EQ(platform::db::currencyOf(line.value(1)), cents(2000));
    EXPECT_EQ(line.value(2).toString(), QStringLiteral("BP"));
    // A chequeId of zero means that no cheque was queued, which would leave the next query without
    // a row.
    ASSERT_NE(r.chequeId, 0);
    platform::db::Recordset cheque = conn().query(
        QStringLiteral(
            "SELECT Amount, Account, LedgerRef, RequestedBy, Printed FROM Cheques WHERE IDNumber = ?"),
        {r.chequeId});
    // The cheque is for the gross amount posted, not the net and not the 150.00 requested, and it
    // is drawn on the bank the processor chose.
    EXPECT_EQ(platform::db::currencyOf(cheque.value(0)), cents(12000));
    EXPECT_EQ(cheque.value(1).toString(), QStringLiteral("7650"));
    EXPECT_EQ(cheque.value(2).toString(), kM1);
    EXPECT_EQ(cheque.value(3).toString(), QStringLiteral("BOB"));
    // A queued cheque starts unprinted; printing it is a separate step taken later from the cheque
    // printing window.
    EXPECT_EQ(cheque.value(4).toInt(), 0);

    // The request keeps what was asked for: only the processing and the reference posted are written back.
    platform::db::Recordset req = conn().query(
        QStringLiteral(
            "SELECT CR_ProcessedBy, CR_DateProcessed, CR_TransLink, CR_Reference, CR_Gross, CR_Vat, "
            "CR_Net, CR_BankAc, CR_Payee, CR_Details, CR_RequestedBy, CR_VatCode FROM ChequeRequest "
            "WHERE CR_Ident = ?"),
        {ident});
    EXPECT_EQ(req.value(0).toString(), QStringLiteral("ANN"));
    EXPECT_EQ(req.value(1).toString(), QStringLiteral("2026-06-30"));
    EXPECT_EQ(req.value(2).toLongLong(), r.transNumber);
    EXPECT_EQ(req.value(3).toString(), QStringLiteral("CHQ100"));
    // Still 150.00, 25.00 and 125.00, although 120.00 with 20.00 VAT went through the books.
    EXPECT_EQ(platform::db::currencyOf(req.value(4)), cents(15000));
    EXPECT_EQ(platform::db::currencyOf(req.value(5)), cents(2500));
    EXPECT_EQ(platform::db::currencyOf(req.value(6)), cents(12500));
    EXPECT_EQ(req.value(7).toString(), bankRequested);
    EXPECT_EQ(req.value(8).toString(), QStringLiteral("HMLR"));
    EXPECT_EQ(req.value(9).toString(), QStringLiteral("Search fee"));
    EXPECT_EQ(req.value(10).toString(), QStringLiteral("BOB"));
    // The request was raised with VAT code 2 and posted with 1, so a 1 here would mean the posting
    // had overwritten it.
    EXPECT_EQ(req.value(11).toInt(), 2);
}

TEST_F(ChequeRequestPostingTest, AClientRequestIsAClientDebitWithoutVat)
{
    const qint64 ident = raise(kClientCheque, cents(25000), {});
    RequestPosting q = posting(ident, kClientCheque, QStringLiteral("7700"), cents(25000), cents(999));
    q.supplier = QStringLiteral("SUP001");
    // Both accounts are measured as a change from here, so whatever the fixture has already put in
    // them does not affect the result.
    const Currency control = nominalBalance(QStringLiteral("8000"));
    const Currency bank = nominalBalance(QStringLiteral("7700"));
    const RequestPostResult r = Post_Cheque_Request(q);
    ASSERT_TRUE(r.posted()) << r.reason.toStdString();
    EXPECT_EQ(clientBalance(kM1), cents(100000 - 25000));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM MatterTrans WHERE TransLink = ? AND DebitCredit = 'CD' "
                             "AND BillStatus = 2 AND SuppCode = 'SUP001'"),
              {r.transNumber}),
        1);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM NominalTrans WHERE TransLink = ? AND NomCode = '8200'"),
              {r.transNumber}),
        0)
        << "a client cheque carries no VAT whatever the box held";
    // The control rises by 250.00 and the bank falls by the same amount, so the posting balances
    // without a VAT line.
    EXPECT_EQ(nominalBalance(QStringLiteral("8000")) - control, cents(25000));
    EXPECT_EQ(nominalBalance(QStringLiteral("7700")) - bank, -cents(25000));
    EXPECT_EQ(platform::db::currencyOf(conn().scalar(
                  QStringLiteral("SELECT Amount FROM Cheques WHERE IDNumber = ?"), {r.chequeId})),
              cents(25000));
}

// A payee made up of spaces counts as no payee. The payment itself still goes through; the cheque
// alone is left out, and chequeId stays zero.
TEST_F(ChequeRequestPostingTest, APayeeOfBlanksQueuesNoCheque)
{
    const qint64 ident = raise(kOfficeCheque, cents(5000), {});
    RequestPosting q = posting(ident, kOfficeCheque, QStringLiteral("7650"), cents(5000), {});
    q.payee = QStringLiteral("   ");
    const RequestPostResult r = Post_Cheque_Request(q);
    ASSERT_TRUE(r.posted());
    EXPECT_EQ(r.chequeId, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cheques")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NominalTrans WHERE NomCode = '8200'")), 0);
}

// Posting the same ident twice must leave the books as the first posting left them: the same
// number of transaction lines, one cheque and 50.00 on the matter.
TEST_F(ChequeRequestPostingTest, ARequestAlreadyProcessedOrDeletedRollsTheWholePostingBack)
{
    const qint64 ident = raise(kOfficeCheque, cents(5000), {});
    ASSERT_TRUE(
        Post_Cheque_Request(posting(ident, kOfficeCheque, QStringLiteral("7650"), cents(5000), {})).posted());
    // Counted after the first posting, so any line left behind by the refused second one would
    // show as a difference.
    const qint64 lines = count(QStringLiteral("SELECT COUNT(*) FROM Transactions"));
    const RequestPostResult again =
        Post_Cheque_Request(posting(ident, kOfficeCheque, QStringLiteral("7650"), cents(5000), {}));
    EXPECT_EQ(again.outcome, RequestPostOutcome::TakenByAnother);
    EXPECT_FALSE(requestNotPostedText(again).isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions")), lines);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cheques")), 1);
    EXPECT_EQ(officeBalance(kM1), cents(5000));

    // No request has this ident, which is how a deleted one looks to the posting. The outcome is
    // the same as for a processed request, so a caller cannot tell the two apart.
    const RequestPostResult gone =
        Post_Cheque_Request(posting(ident + 100, kOfficeCheque, QStringLiteral("7650"), cents(5000), {}));
    EXPECT_EQ(gone.outcome, RequestPostOutcome::TakenByAnother);
    EXPECT_EQ(officeBalance(kM1), cents(5000));
}

// Forces a key clash inside the posting and checks that the matter, the cheque queue and the
// request are all left untouched, with an outcome distinct from TakenByAnother.
TEST_F(ChequeRequestPostingTest, ADuplicateKeyRollsBackAndSaysSo)
{
    const qint64 ident = raise(kOfficeCheque, cents(5000), {});
    // The transaction number the posting takes is in use already.
    const qint64 next = nextTransNumber();
    // The clash depends on this index: it makes a second row with the same Number and SubNumber
    // fail instead of being stored beside the first.
    conn().execute(
        QStringLiteral("CREATE UNIQUE INDEX Transactions_Unique ON Transactions (Number, SubNumber)"));
    conn().execute(QStringLiteral("INSERT INTO Transactions (Number, SubNumber, Date, Net, Vat) "
                                  "VALUES (?, 0, '2026-01-01', 0, 0)"),
                   {next});
    const RequestPostResult r =
        Post_Cheque_Request(posting(ident, kOfficeCheque, QStringLiteral("7650"), cents(5000), {}));
    EXPECT_EQ(r.outcome, RequestPostOutcome::DuplicateKey);
    EXPECT_FALSE(requestNotPostedText(r).isEmpty());
    EXPECT_EQ(officeBalance(kM1), Currency());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cheques")), 0);
    // The processor's name is still blank, so the request remains open to be processed again.
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral("SELECT CR_ProcessedBy FROM ChequeRequest WHERE CR_Ident = ?"), {ident})
            .toString(),
        QString());
    // The planted row has a net of zero, which sets it apart from a line of the 50.00 posting.
    conn().execute(QStringLiteral("DELETE FROM Transactions WHERE Number = ? AND Net = 0"), {next});
}

// args: data file, request. Waits for "go", then posts the request as another user.
const bool requestPeerRegistered =
    testsupport::registerPeer(QStringLiteral("cheques-process-request"), [](const QStringList &args) {
        // The peer runs in its own process and opens its own connection to the data file, which it
        // must then pass to the posting explicitly.
        platform::db::Connection c;
        c.open(args.value(0));
        // Said only once the file is open, so the parent knows that the peer is connected before
        // it posts.
        testsupport::peerSay(QStringLiteral("ready"));
        testsupport::peerListen();
        RequestPosting q;
        q.requestIdent = args.value(1).toLongLong();
        q.chequeType = kOfficeCheque;
        q.matter = kM1;
        q.bank = QStringLiteral("7650");
        q.date = QDate(2026, 6, 30);
        q.reference = QStringLiteral("PEER");
        q.payee = QStringLiteral("Peer payee");
        // Fifty units is the same amount as the cents(5000) posted by the test, so the matter's
        // balance alone does not show who posted; the processor's name does.
        q.gross = Currency::fromUnits(50);
        q.processedBy = QStringLiteral("PEER");
        const RequestPostResult r = Post_Cheque_Request(q, c);
        testsupport::peerSay(r.posted() ? QStringLiteral("posted") : QStringLiteral("taken"));
        return 0;
    });

// The order is fixed rather than raced: the peer opens the file, this process posts, and the peer
// is then released to try the same request and must be turned away.
TEST_F(ChequeRequestPostingTest, TwoWorkstationsProcessingOneRequestPostItOnce)
{
    const qint64 ident = raise(kOfficeCheque, cents(5000), {});
    testsupport::SecondProcess peer(QStringLiteral("cheques-process-request"),
                                    {mainDataFile(), QString::number(ident)});
    ASSERT_TRUE(peer.start());
    ASSERT_TRUE(peer.waitForLine(QStringLiteral("ready"))) << peer.errorOutput().toStdString();
    // Posted before "go" is written, so the peer is still waiting and this side is the one that
    // takes the request.
    const RequestPostResult here =
        Post_Cheque_Request(posting(ident, kOfficeCheque, QStringLiteral("7650"), cents(5000), {}));
    peer.writeLine(QStringLiteral("go"));
    const QString there = peer.readLine();
    // The peer must have ended before the counts below, or something it was still writing could be
    // missed.
    ASSERT_TRUE(peer.finish());
    EXPECT_TRUE(here.posted());
    EXPECT_EQ(there, QStringLiteral("taken")) << peer.errorOutput().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Type = 'BP'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cheques")), 1);
    EXPECT_EQ(officeBalance(kM1), cents(5000));
    // The name belongs to the first processor; the refused posting did not replace it with PEER.
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral("SELECT CR_ProcessedBy FROM ChequeRequest WHERE CR_Ident = ?"), {ident})
            .toString(),
        QStringLiteral("ANN"));
}

} // namespace
