// The day books: which lines each book lists, bank payments by office or client account, a line's account
// from its matter, its supplier or its other codes, the amounts of cost payments with their transfer and
// retention rows, and the total.
#include "NominalReportsFixture.h"

#include "reports/nominal/windows/frmNR_Daybooks.h"

#include <QComboBox>
#include <QRadioButton>

using namespace nominalreportstest;
using nominalreports::frmNR_Daybooks;
using platform::ui::Forms;

namespace {

class DayBooksTest : public NominalReportsTest
{
protected:
    void SetUp() override
    {
        NominalReportsTest::SetUp();
        addAccount(QStringLiteral("0050"), QStringLiteral("Costs"));
        addAccount(QStringLiteral("2000"), QStringLiteral("Salaries"));
        addAccount(QStringLiteral("7650"), QStringLiteral("Office Bank"), 0, QStringLiteral("G"), false,
                   true);
        addAccount(QStringLiteral("7660"), QStringLiteral("Not a bank"), 0, QStringLiteral("G"));
        addAccount(QStringLiteral("7700"), QStringLiteral("Client Bank"), 0, QStringLiteral("G"), false,
                   true);
        addAccount(QStringLiteral("8000"), QStringLiteral("Client Control"));
        addAccount(QStringLiteral("8200"), QStringLiteral("VAT"), 0, QStringLiteral("V"));
        addAccount(QStringLiteral("9000"), QStringLiteral("Suppliers"));
        // Bank payments: office bank, a code of the range that is not a bank, an office matter line without
        // a bank code, a client bank.
        post(1, QStringLiteral("2026-05-01"), QStringLiteral("BP"), 5000, 0, {{"7650", "C"}, {"2000", "D"}});
        post(2, QStringLiteral("2026-05-02"), QStringLiteral("BP"), 6000, 0, {{"7660", "C"}, {"2000", "D"}});
        post(3, QStringLiteral("2026-05-03"), QStringLiteral("BP"), 7000, 0, {{"0050", "D"}});
        matter(3, 1, QStringLiteral("SMI001001"), QStringLiteral("OD"));
        post(4, QStringLiteral("2026-05-04"), QStringLiteral("BP"), 8000, 0, {{"7700", "C"}, {"8000", "D"}});
        matter(4, 1, QStringLiteral("TAY001001"), QStringLiteral("CD"));
        // A cost payment: 120.00 gross on line 1, 20.00 VAT on line 2, a client transfer, retention 15.00.
        post(10, QStringLiteral("2026-05-10"), QStringLiteral("CP"), 12000, 0,
             {{"7650", "D"}, {"0050", "C"}});
        post(10, QStringLiteral("2026-05-10"), QStringLiteral("CP"), 0, 2000, {{"8200", "C"}}, 2);
        post(10, QStringLiteral("2026-05-10"), QStringLiteral("TD"), 3000, 0, {{"7700", "C"}}, 3);
        post(10, QStringLiteral("2026-05-10"), QStringLiteral("BR"), 1500, 0, {{"7650", "D"}}, 4);
        // A journal of a debit and a credit.
        post(12, QStringLiteral("2026-05-12"), QStringLiteral("JD"), 900, 0, {{"2000", "D"}});
        post(12, QStringLiteral("2026-05-12"), QStringLiteral("JC"), 900, 0, {{"0050", "C"}}, 2);
        // A supplier invoice on a matter.
        post(14, QStringLiteral("2026-05-14"), QStringLiteral("SI"), 4000, 800,
             {{"9000", "C"}, {"8200", "D"}, {"2000", "D"}});
        db().execute(
            QStringLiteral("INSERT INTO CreditorTrans (CreditorRef, TransLink, SubLink, DebitCredit) "
                           "VALUES ('SUP1', 14, 1, 'C')"));
        post(14, QStringLiteral("2026-05-14"), QStringLiteral("MC"), 100, 0, {{"0050", "D"}}, 2);
        matter(14, 2, QStringLiteral("SMI001001"), QStringLiteral("OD"));
        // A supplier's credit note on a matter with no supplier line: its account is its codes', not the
        // matter's (the lowest is its Nom., so the next).
        post(16, QStringLiteral("2026-05-16"), QStringLiteral("SC"), 2500, 0, {{"9000", "D"}, {"2000", "C"}});
        matter(16, 1, QStringLiteral("SMI001001"), QStringLiteral("OC"));
    }
    void TearDown() override
    {
        if (w)
            w->unload();
        NominalReportsTest::TearDown();
    }
    void matter(int number, int sub, const QString &ref, const QString &side)
    {
        db().execute(
            QStringLiteral("INSERT INTO MatterTrans (MatterRef, TransLink, SubLink, DebitCredit) VALUES "
                           "(?, ?, ?, ?)"),
            {ref, number, sub, side});
    }
    void run(int book, int account)
    {
        w = Forms::instance<frmNR_Daybooks>();
        ASSERT_TRUE(w->showModeless());
        w->cboTransType->setCurrentIndex(book);
        w->optAccount[account]->setChecked(true);
        build(*w);
    }
    // The listed rows: number, account, Nom., details, type and the three amounts (by date the date comes
    // first, then the number).
    QVector<QStringList> listed() const
    {
        QVector<QStringList> rows;
        QVector<PrintedRow> all = printed();
        all.removeLast(); // the total
        for (const PrintedRow &r : all)
            if (r.cells.size() == 10 && r.cells.at(0) != QLatin1String("Date"))
                rows.push_back({r.cells.at(1), r.cells.at(2), r.cells.at(3), r.cells.at(5), r.cells.at(6),
                                r.cells.at(7), r.cells.at(8), r.cells.at(9)});
        return rows;
    }
    QPointer<frmNR_Daybooks> w;
};

TEST_F(DayBooksTest, EachBookListsItsLinesWithTheirAccountsAndTotals)
{
    struct Case
    {
        const char *name;
        int book;
        int account;
        const char *title;
        QVector<QStringList> rows;
        QStringList total;
    };
    const Case cases[] = {
        {"office payments",
         frmNR_Daybooks::BankPayments,
         0,
         "Daybooks (Bank Payments Office Account)",
         {{"1", "2000", "7650", "Line 1", "BP", "50.00", "0.00", "50.00"},
          {"3", "SMI001001", "N/A", "Line 3", "BP", "70.00", "0.00", "70.00"}},
         {"120.00", "0.00", "120.00"}},
        {"client payments",
         frmNR_Daybooks::BankPayments,
         1,
         "Daybooks (Bank Payments Client Account)",
         {{"4", "TAY001001", "7700", "Line 4", "BP", "80.00", "0.00", "80.00"}},
         {"80.00", "0.00", "80.00"}},
        // Both sides: lines numbered above 0 show no amounts.
        {"both",
         frmNR_Daybooks::BankPayments,
         2,
         "Daybooks (Bank Payments)",
         {{"1", "2000", "7650", "Line 1", "BP", "", "", ""},
          {"3", "SMI001001", "N/A", "Line 3", "BP", "", "", ""},
          {"4", "TAY001001", "7700", "Line 4", "BP", "", "", ""}},
         {"0.00", "0.00", "0.00"}},
        // Line 1 only, its VAT from the later lines; the transfer and the retention follow, untotalled.
        {"cost payments",
         frmNR_Daybooks::CostPayments,
         0,
         "Daybooks (Cost Payments)",
         {{"10", "0050", "7650", "Line 10", "CP", "100.00", "20.00", "120.00"},
          {"", "", "7700", "", "TD", "", "", ""},
          {"", "", "", "Retention Tax: 15.00", "", "", "", ""}},
         {"100.00", "20.00", "120.00"}},
        // The options count for nothing outside bank payments and receipts.
        {"journals",
         frmNR_Daybooks::Journals,
         0,
         "Daybooks (Journal Entries)",
         {{"12", "N/A", "2000", "Line 12", "JD", "9.00", "0.00", "9.00"},
          {"", "N/A", "0050", "Line 12", "JC", "9.00", "0.00", "9.00"}},
         {"18.00", "0.00", "18.00"}},
        {"supplier invoices",
         frmNR_Daybooks::SupplierInvoices,
         2,
         "Daybooks (Supplier Invoices)",
         {{"14", "SUP1", "2000", "(SMI001001)Line 14", "SI", "40.00", "8.00", "48.00"}},
         {"40.00", "8.00", "48.00"}},
        {"supplier credit notes",
         frmNR_Daybooks::SupplierCreditNotes,
         0,
         "Daybooks (Supplier Credit Notes)",
         {{"16", "9000", "2000", "(SMI001001)Line 16", "SC", "25.00", "0.00", "25.00"}},
         {"25.00", "0.00", "25.00"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        run(k.book, k.account);
        EXPECT_EQ(rowsWith(QString::fromLatin1(k.title)), 1);
        EXPECT_EQ(listed(), k.rows);
        EXPECT_EQ(lastRow().filled(), k.total);
    }
}

TEST_F(DayBooksTest, AnEmptyBookPrintsATotalOfNoughts)
{
    run(frmNR_Daybooks::PettyCashReceipts, 2);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(lastRow().filled(), (QStringList{"0.00", "0.00", "0.00"}));
}

} // namespace
