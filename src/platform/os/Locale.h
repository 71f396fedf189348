// The workstation's regional settings, as far as the start-up's regional check needs them.
#pragma once

#include <QLocale>
#include <QString>

namespace platform::os {

struct LocaleFacts
{
    QLocale::Territory territory = QLocale::AnyTerritory;
    QString countryCode;     // international dialling code: "44" United Kingdom, "353" Ireland; "" unknown
    QString shortDateFormat; // Qt pattern, e.g. "dd/MM/yyyy"
    QString longDateFormat;  // Qt pattern, e.g. "dd MMMM yyyy"
    QString name;            // the locale as the system names it, e.g. "en_GB.UTF-8", "C.UTF-8"
};

// From QLocale::system(), or the override when one is set.
LocaleFacts localeFacts();
void setLocaleFacts(const LocaleFacts &facts);
void resetLocaleFacts();

// The dialling code of a territory, "" when not in our table.
QString countryCodeOf(QLocale::Territory territory);

} // namespace platform::os
