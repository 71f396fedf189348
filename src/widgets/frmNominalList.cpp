/*
 * Fills a pick list with the nominal accounts inside a code range. open() copies the limits onto
 * the single instance before openUnder() shows it, and Form_Load gathers them into one struct from
 * which the statement and its values are built. listSql() and listParams() must test the same
 * flags in the same order, because values are matched to question marks by position.
 */
#include "widgets/frmNominalList.h"

#include "common/Globals.h"
#include "platform/ui/Hourglass.h"

#include <QLineEdit>
#include <QTableView>
#include <QTimer>

namespace widgets {

frmNominalList::frmNominalList() : KeyedPickList(QStringLiteral("Code")) {}

void frmNominalList::open(QLineEdit *box, const NominalListLimits &limits, PickAdjust adjust)
{
    auto *list = platform::ui::Forms::instance<frmNominalList>();
    list->NomListFrom = limits.from;
    list->NomListTo = limits.to;
    list->BanksOnly = limits.banksOnly;
    list->IncludeClosed = limits.includeClosed;
    openUnder(list, box, adjust);
}

QString frmNominalList::listSql(const NominalListLimits &limits)
{
    // Codes compare as text, so a range from 1000 to 1999 also takes in 15, and b1 equals B1.
    QString sql = QStringLiteral("SELECT Code,Description FROM Nominal WHERE Code COLLATE NOCASE >= ? "
                                 "COLLATE NOCASE AND Code COLLATE NOCASE <= ? COLLATE NOCASE");
    if (!limits.includeClosed)
        sql += QStringLiteral(" AND Status <> ?");
    if (limits.banksOnly)
        sql += QStringLiteral(" AND BankAccount = ?");
    return sql + QStringLiteral(" ORDER BY Code COLLATE NOCASE");
}

platform::db::Params frmNominalList::listParams(const NominalListLimits &limits)
{
    // With both flags at their defaults there are three values, from, to and C, for three question
    // marks.
    platform::db::Params values{limits.from, limits.to};
    if (!limits.includeClosed)
        values.append(QStringLiteral("C"));
    if (limits.banksOnly)
        values.append(true);
    return values;
}

bool frmNominalList::Form_Load()
{
    platform::ui::Hourglass wait;
    const NominalListLimits limits{NomListFrom, NomListTo, BanksOnly, IncludeClosed};
    bindKeyedRows(common::DataConnection.query(listSql(limits), listParams(limits)),
                  {{QStringLiteral("Code"), QStringLiteral("Code"), 735, {}},
                   {QStringLiteral("Description"), QStringLiteral("Description"), 3345, {}}});
    return true;
}

void frmNominalList::Form_Activate()
{
    // An empty list has nothing to choose, and a modal one could not be left: it goes as soon as it is up.
    if (!dgdGridList->isEnabled())
        QTimer::singleShot(0, this, [this] {
            // The timer fires on a later turn of the event loop, when the list may already be
            // closed.
            if (isLoaded())
                guarded(this, [this] { unload(); });
        });
}

} // namespace widgets
