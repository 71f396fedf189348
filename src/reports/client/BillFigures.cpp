/*
 * Works out figures for the bill reports: the age band of a date, the amounts each credit note
 * takes back, and the lines of a letterhead. Prices and letterhead are read through the shared
 * data connection, while the banding is plain date arithmetic. The letterhead takes two steps,
 * reading then printing, and the printing relies on the order in which the reading lays out its
 * lines.
 */
#include "reports/client/BillFigures.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/db/Connection.h"
#include "posting/Codes.h"
#include "reportout/ReportColumns.h"

namespace clientreports {

int ageBand(const QDate &base, const QDate &date)
{
    // The count runs from the item to the base date, so 31 days back gives band 1 and 90 gives
    // band 2. A later date counts negative and falls in band 0, as does an invalid one, for which
    // daysTo answers 0.
    const qint64 days = date.daysTo(base);
    if (days <= 30)
        return 0;
    if (days <= 60)
        return 1;
    if (days <= 90)
        return 2;
    return 3;
}

QStringList ageBandHeadings(const QString &last)
{
    return {QStringLiteral("30 Days"), QStringLiteral("60 Days"), QStringLiteral("90 Days"), last};
}

QHash<qint64, CreditNotePrice> creditNotePrices(qint32 yearStart)
{
    using posting::FixedNominal::BadDebtsControl;
    using posting::FixedNominal::CostsControl;
    using posting::FixedNominal::VatControl;
    using posting::FixedNominal::VatSuspense;
    QHash<qint64, CreditNotePrice> prices;
    common::DataConnection.forEachRow(
        QStringLiteral("SELECT t.Number, SUM(CASE WHEN n.NomCode COLLATE NOCASE = ? COLLATE NOCASE THEN "
                       "t.Net ELSE 0 END), "
                       "SUM(CASE WHEN n.NomCode COLLATE NOCASE = ? COLLATE NOCASE THEN t.Net ELSE 0 END), "
                       "SUM(CASE WHEN n.NomCode COLLATE NOCASE = ? COLLATE NOCASE THEN t.Vat END), "
                       "SUM(CASE WHEN n.NomCode COLLATE NOCASE = ? COLLATE NOCASE THEN t.Vat END) "
                       "FROM Transactions t JOIN NominalTrans n ON n.TransLink = t.Number AND n.SubLink = "
                       "t.SubNumber WHERE t.Type = ? AND t.Number > ? GROUP BY t.Number"),
        {BadDebtsControl, CostsControl, VatControl, VatSuspense,
         posting::codeText(posting::TransType::CreditNote), yearStart},
        [&prices](const QVector<QVariant> &row) {
            // The two VAT sums have no ELSE, so a note with no line on that nominal gives Null,
            // not 0. Only then does the suspense sum step in; a control sum of 0 is kept.
            const QVariant vat = row[3].isNull() ? row[4] : row[3];
            prices.insert(row[0].toLongLong(),
                          {platform::db::currencyOf(row[1]), platform::db::currencyOf(row[2]),
                           platform::db::currencyOf(vat)});
        });
    return prices;
}

QStringList readLetterhead()
{
    const platform::db::Recordset rs =
        common::DataConnection.query(QStringLiteral("SELECT * FROM CompanyDetails"));
    // Without a company row each field is empty but the labels stay, so the list still has eight
    // lines.
    const auto f = [&rs](const char *column) {
        return rs.eof() ? QString() : rs.text(QString::fromLatin1(column));
    };
    return {f("CompanyName"),
            f("Address1"),
            f("Address2"),
            f("Address3"),
            f("Address4"),
            QStringLiteral("Phone: ") + f("Phone"),
            QStringLiteral("Fax: ") + f("Fax"),
            QStringLiteral("VAT Num.: ") + f("VatNumber")};
}

void printLetterhead(reportout::RepPrint &rep, reportout::ReportColumns &layout, const QStringList &lines)
{
    layout.setUp(rep);
    for (int i = 0; i < lines.size(); ++i) {
        // Indexes 0 to 4 are the name and address lines; this bound must follow any change to the
        // order in readLetterhead().
        layout.bold[1] = i < 5;
        layout.print(rep, {QString(), lines.at(i)});
    }
}

} // namespace clientreports
