/*
 * Gathers the regional settings from Qt and the environment into one LocaleFacts, unless an
 * override has been set, which is then returned whole in their place.
 */
#include "platform/os/Locale.h"

#include <optional>
#include <utility>

namespace platform::os {
namespace {

// An optional tells "no override" from an override whose fields are all at their defaults.
std::optional<LocaleFacts> &overrideFacts()
{
    static std::optional<LocaleFacts> facts;
    return facts;
}

} // namespace

QString countryCodeOf(QLocale::Territory territory)
{
    // Enough to name the usual territories in the regional check's message.
    static const std::pair<QLocale::Territory, const char *> codes[] = {
        {QLocale::UnitedKingdom, "44"}, {QLocale::Ireland, "353"},    {QLocale::UnitedStates, "1"},
        {QLocale::Canada, "1"},         {QLocale::Australia, "61"},   {QLocale::NewZealand, "64"},
        {QLocale::SouthAfrica, "27"},   {QLocale::India, "91"},       {QLocale::Germany, "49"},
        {QLocale::France, "33"},        {QLocale::Spain, "34"},       {QLocale::Italy, "39"},
        {QLocale::Netherlands, "31"},   {QLocale::Belgium, "32"},     {QLocale::Portugal, "351"},
        {QLocale::Poland, "48"},        {QLocale::Switzerland, "41"}, {QLocale::Austria, "43"},
        {QLocale::Denmark, "45"},       {QLocale::Sweden, "46"},      {QLocale::Norway, "47"},
    };
    // Territories may share a code, as the United States and Canada share "1", so a code does not
    // lead back to one territory.
    for (const auto &[t, code] : codes)
        if (t == territory)
            return QString::fromLatin1(code);
    return QString();
}

LocaleFacts localeFacts()
{
    if (overrideFacts())
        return *overrideFacts();
    const QLocale system = QLocale::system();
    LocaleFacts facts;
    facts.territory = system.territory();
    facts.countryCode = countryCodeOf(facts.territory);
    facts.shortDateFormat = system.dateFormat(QLocale::ShortFormat);
    facts.longDateFormat = system.dateFormat(QLocale::LongFormat);
    // On Linux the variable that chose the dates names the locale better than Qt's reading of it ("C").
    for (const char *variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        // The order is that of the C library: LC_ALL outranks LC_TIME, which outranks LANG. A
        // variable that is set but empty counts as unset. With LC_ALL empty, LC_TIME "en_GB.UTF-8"
        // and LANG "C", the name is "en_GB.UTF-8".
        facts.name = qEnvironmentVariable(variable);
        if (!facts.name.isEmpty())
            break;
    }
    if (facts.name.isEmpty())
        facts.name = system.name();
    return facts;
}

void setLocaleFacts(const LocaleFacts &facts)
{
    overrideFacts() = facts;
}

void resetLocaleFacts()
{
    overrideFacts().reset();
}

} // namespace platform::os
