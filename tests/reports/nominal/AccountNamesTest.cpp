// The chart of accounts report: a range of codes, two accounts to a line, across and then down.
#include "NominalReportsFixture.h"

#include "reports/nominal/windows/frmNR_NomNames.h"

#include <QLineEdit>

using namespace nominalreportstest;
using nominalreports::frmNR_NomNames;
using platform::ui::Forms;

namespace {

// Prints the chart of accounts for a typed range of codes and compares the printed lines with
// those expected. SetUp adds five accounts, run() opens the form, fills in both codes and builds
// the report, and accountRows() then gives the accounts as printed. The form is expected to be
// gone after each build, so every run begins by asking Forms for it again.
class AccountNamesTest : public NominalReportsTest
{
protected:
    void SetUp() override
    {
        NominalReportsTest::SetUp();
        addAccount(QStringLiteral("0100"), QStringLiteral("Fees"));
        addAccount(QStringLiteral("2000"), QStringLiteral("Salaries"));
        addAccount(QStringLiteral("3000"), QStringLiteral("Rent"), 0, QStringLiteral("N"), true);
        addAccount(QStringLiteral("7650"), QStringLiteral("Office Bank"));
        addAccount(QStringLiteral("8000"), QStringLiteral("Client Control"));
    }
    void run(const QString &fromCode, const QString &toCode)
    {
        // The form unloads during build, and a QPointer turns null when its object is deleted
        // where a plain pointer would dangle.
        QPointer<frmNR_NomNames> w = Forms::instance<frmNR_NomNames>();
        ASSERT_TRUE(w->showModeless());
        // The boxes are looked up by object name, and findChild gives null for a name it doesn't
        // find, so the names here must follow those in the form.
        w->findChild<QLineEdit *>(QStringLiteral("txtNomAccount_0"))->setText(fromCode);
        w->findChild<QLineEdit *>(QStringLiteral("txtNomAccount_1"))->setText(toCode);
        build(*w);
        EXPECT_FALSE(Forms::isLoaded<frmNR_NomNames>());
    }
};

TEST_F(AccountNamesTest, ListsTheRangeAcrossThenDown)
{
    struct Case
    {
        const char *from;
        const char *to;
        const char *criteria;
        QVector<QStringList> lines;
    };
    // Both ends are inclusive and an empty one is open: 2000 to 7650 takes three accounts, the
    // third alone on its line. An end needn't be an account, as 9999 shows. A range typed
    // backwards lists nothing but still prints its criteria.
    const Case cases[] = {
        {"",
         "",
         "From Code:      To Code: ",
         {{"0100", "Fees", "2000", "Salaries"},
          {"3000", "Rent", "7650", "Office Bank"},
          {"8000", "Client Control"}}},
        {"2000",
         "7650",
         "From Code: 2000     To Code: 7650",
         {{"2000", "Salaries", "3000", "Rent"}, {"7650", "Office Bank"}}},
        {"8000", "9999", "From Code: 8000     To Code: 9999", {{"8000", "Client Control"}}},
        {"7650", "3000", "From Code: 7650     To Code: 3000", {}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.criteria);
        run(QString::fromLatin1(k.from), QString::fromLatin1(k.to));
        EXPECT_EQ(rowsWith(QString::fromLatin1(k.criteria)), 1);
        EXPECT_EQ(accountRows(), k.lines);
    }
}

// Codes in either case come in their case-blind order, and a range typed in another case takes them.
TEST_F(AccountNamesTest, CodesInEitherCaseComeInTheirCaseBlindOrder)
{
    // A plain character comparison would put 3B00 before 3a00, as capitals come first there. The
    // expected order is the other way round.
    addAccount(QStringLiteral("3a00"), QStringLiteral("Rates"));
    addAccount(QStringLiteral("3B00"), QStringLiteral("Repairs"));
    run({}, {});
    EXPECT_EQ(accountRows(), (QVector<QStringList>{{"0100", "Fees", "2000", "Salaries"},
                                                   {"3000", "Rent", "3a00", "Rates"},
                                                   {"3B00", "Repairs", "7650", "Office Bank"},
                                                   {"8000", "Client Control"}}));
    run(QStringLiteral("3A00"), QStringLiteral("3b00"));
    EXPECT_EQ(accountRows(), (QVector<QStringList>{{"3a00", "Rates", "3B00", "Repairs"}}));
}

} // namespace
