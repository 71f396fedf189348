/*
 * Checks the machine's name, the user's login name and the locale facts, each as the system gives
 * it and, for the computer name and the locale, as an override replaces it. Overrides are shared
 * by the whole process: the computer name tests rely on the shared fixture to set a known name,
 * while the locale test resets its facts itself, before and after.
 */
#include "platform/os/Machine.h"
#include "platform/os/Locale.h"
#include "support/TestFolders.h"

#include <QSysInfo>

#include <gtest/gtest.h>

namespace os = platform::os;

using MachineTest = TolvaneTest;

TEST_F(MachineTest, ComputerNameIsTheShortHostNameUnlessOverridden)
{
    // The shared fixture has already set this name, so the test starts with an override in force.
    EXPECT_EQ(os::computerName(), "TESTPC");
    // A null name takes the override away, and the real host name shows through.
    os::setComputerName(QString());
    const QString host = QSysInfo::machineHostName();
    // Keeps what stands before the first dot: "pc7.example.org" gives "pc7", and a name without a
    // dot stays whole.
    EXPECT_EQ(os::computerName(), host.section('.', 0, 0));
    EXPECT_FALSE(os::computerName().contains('.'));
    os::setComputerName("  OFFICE-07  ");
    EXPECT_EQ(os::computerName(), "OFFICE-07");
}

TEST(Machine, ComputerNamesCompareIgnoringCaseAndBlanks)
{
    const struct
    {
        // Blanks at either end and case are ignored, but the rest must match in full: "PC1" is not
        // "PC10", and an empty name equals only another empty one.
        const char *a, *b;
        bool same;
    } cases[] = {
        {"OFFICE-07", "office-07", true},
        {"Office-07 ", " OFFICE-07", true},
        {"OFFICE-07", "OFFICE-7", false},
        {"", "", true},
        {"PC1", "", false},
        {"PC1", "PC10", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(os::sameComputer(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(Machine, UserLoginNameIsNeverEmpty)
{
    EXPECT_FALSE(os::userLoginName().isEmpty());
    // A slash would split the lock file's name, which contains the login name, into a folder and a
    // file.
    EXPECT_FALSE(os::userLoginName().contains('/'));
}

TEST(Locale, FactsComeFromTheSystemLocaleUntilOverridden)
{
    os::resetLocaleFacts();
    const QLocale system = QLocale::system();
    os::LocaleFacts facts = os::localeFacts();
    EXPECT_EQ(facts.territory, system.territory());
    EXPECT_EQ(facts.shortDateFormat, system.dateFormat(QLocale::ShortFormat));
    EXPECT_EQ(facts.longDateFormat, system.dateFormat(QLocale::LongFormat));
    EXPECT_EQ(facts.countryCode, os::countryCodeOf(system.territory()));

    // The values go in by position: territory, country code, short date format, long date format,
    // locale name.
    os::setLocaleFacts({QLocale::Ireland, "353", "dd/MM/yyyy", "dd MMMM yyyy", "en_IE.UTF-8"});
    facts = os::localeFacts();
    EXPECT_EQ(facts.territory, QLocale::Ireland);
    EXPECT_EQ(facts.countryCode, "353");
    EXPECT_EQ(facts.shortDateFormat, "dd/MM/yyyy");
    os::resetLocaleFacts();
    EXPECT_EQ(os::localeFacts().territory, system.territory());
}

TEST(Locale, CountryCodesOfTerritories)
{
    const struct
    {
        QLocale::Territory territory;
        // A territory without a known code gives an empty string, not an error.
        const char *code;
    } cases[] = {
        {QLocale::UnitedKingdom, "44"}, {QLocale::Ireland, "353"},   {QLocale::UnitedStates, "1"},
        {QLocale::Germany, "49"},       {QLocale::AnyTerritory, ""}, {QLocale::Antarctica, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(os::countryCodeOf(c.territory), c.code)
            << QLocale::territoryToString(c.territory).toStdString();
}
