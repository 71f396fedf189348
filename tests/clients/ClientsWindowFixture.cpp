/*
 * Opens the main data file and sets a known font before each test, since a test may change the
 * font, and afterwards drops the window links and the main window before the base class cleans up.
 */
#include "ClientsWindowFixture.h"

#include "common/Globals.h"
#include "widgets/WindowLinks.h"

namespace clientstest {

void ClientsWindowFixture::SetUp()
{
    TolvaneTest::SetUp();
    common::DataConnection.open(mainDataFile());
    common::FontName = QStringLiteral("Sans Serif");
    common::FontSize = 8;
}

void ClientsWindowFixture::TearDown()
{
    links.reset();
    closeMain();
    TolvaneTest::TearDown();
}

void ClientsWindowFixture::addClients(const char *columns,
                                      std::initializer_list<std::initializer_list<const char *>> rows)
{
    for (const auto &row : rows) {
        QString marks;
        platform::db::Params values;
        for (const char *value : row) {
            // One mark for each value, so a row of two gives "?, ?"; the columns named must be as
            // many.
            marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
            values.append(QLatin1String(value));
        }
        db().execute(
            QStringLiteral("INSERT INTO Client_Details (%1) VALUES (%2)").arg(QLatin1String(columns), marks),
            values);
    }
}

} // namespace clientstest
