/*
 * Builds the criteria window for archived undertakings and prints one block for each undertaking
 * found. The print method gathers the matter range and two date ranges into one set of conditions,
 * counts with it, then reads the rows joined to their matter and client. All rows are held in
 * memory before the first block is printed, because printing may need further client lookups on
 * m_archive. Undertakings whose matter or client is missing from the archive are still printed,
 * with substitute texts.
 */
#include "archive/windows/frmAR_Undertakings.h"

#include "common/Globals.h"
#include "reportout/ReportBounds.h"
#include "reportout/windows/frmProgress.h"
#include "reports/client/MatterLedger.h"
#include "reports/client/UndertakingPrint.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>

namespace archive {

using reportout::BoxKind;
using reportout::ReportColumns;

frmAR_Undertakings::frmAR_Undertakings()
{
    setWindowTitle(QStringLiteral("Archived Undertakings"));
    const QString dateTip = QStringLiteral("Select date");
    txtMatterRef[0] = boxRow(0, 0, "Label1_0", QStringLiteral("From Matter Reference"), "txtMatterRef_0",
                             "cmdMatterList_0", QString(), &Label1[0], &cmdMatterList[0]);
    txtMatterRef[1] = boxRow(0, 1, "Label1_1", QStringLiteral("To "), "txtMatterRef_1", "cmdMatterList_1",
                             QString(), &Label1[1], &cmdMatterList[1]);
    // The two matter boxes are registered as one range rather than as separate boxes.
    criteria.pair(txtMatterRef[0], cmdMatterList[0], txtMatterRef[1], cmdMatterList[1], BoxKind::Matter);
    // Two date pairs share this window, so each is given its own label, box and button names.
    // Label1 has room for the two matter captions alone, so no label array is passed here.
    datePair(1, QStringLiteral("UT Date from"), txtDateGiven, cmdDateGiven,
             {.from = "Label1_2",
              .to = "Label1_3",
              .tip = dateTip,
              .box = "txtDateGiven",
              .button = "cmdDateGiven"});
    datePair(2, QStringLiteral("Discharged from"), txtDateDischarged, cmdDateDischarged,
             {.from = "Label1_4",
              .to = "Label1_5",
              .tip = dateTip,
              .box = "txtDateDischarged",
              .button = "cmdDateDischarged"});
    finish();
}

bool frmAR_Undertakings::Form_Load()
{
    if (!ArchiveReportWindow::Form_Load())
        return false;
    // Just the first caption contains the matter term; "To " stays as the constructor set it.
    Label1[0]->setText(QStringLiteral("From ") + common::MatterTerm + QStringLiteral(" Reference"));
    // The constructor leaves both tips empty because their text depends on the term: "Matter"
    // gives "Archived matter list".
    const QString tip = QStringLiteral("Archived ") + common::MatterTerm.toLower() + QStringLiteral(" list");
    cmdMatterList[0]->setToolTip(tip);
    cmdMatterList[1]->setToolTip(tip);
    return true;
}

int frmAR_Undertakings::Print_Archived_Undertakings()
{
    reportout::RepPrint rep;
    openReport(rep, archiveHeading());
    ReportColumns line{0, 100};
    line.boldAt({0});
    line.setUp(rep);
    line.print(rep, {QStringLiteral("From Matter Ref: ") + txtMatterRef[0]->text() +
                     QStringLiteral("   To: ") + txtMatterRef[1]->text() + QStringLiteral("   Given From: ") +
                     txtDateGiven[0]->text() + QStringLiteral("    To: ") + txtDateGiven[1]->text() +
                     QStringLiteral("   Discharged From: ") + txtDateDischarged[0]->text() +
                     QStringLiteral("    To: ") + txtDateDischarged[1]->text()});
    rep.DoLineBreak();

    // Empty date boxes set no bound: undertakings with no date given or not yet discharged are listed.
    reportout::SqlConditions where;
    where.between(QStringLiteral("u.MatterRef COLLATE NOCASE"), txtMatterRef[0]->text(),
                  reportout::matterTo(txtMatterRef[1]->text()));
    // Adds up to two inclusive bounds for one column, boxes[0] being the lower and boxes[1] the
    // upper. The column name becomes part of the SQL text, so it must be a literal from the code;
    // the dates go in as parameters.
    const auto bounds = [&where](const QString &column, QLineEdit *const *boxes) {
        const QDate from = reportout::boxDate(boxes[0]->text());
        const QDate to = reportout::boxDate(boxes[1]->text());
        if (from.isValid())
            where.add(column + QStringLiteral(" >= ?"), {from});
        if (to.isValid())
            where.add(column + QStringLiteral(" <= ?"), {to});
    };
    bounds(QStringLiteral("u.DateOfUT"), txtDateGiven);
    // One discharge bound is enough to leave out the undertakings not yet discharged: their NULL
    // date meets neither comparison.
    bounds(QStringLiteral("u.DischargeDate"), txtDateDischarged);

    // The count reads ArchiveUndertakings without the joins. That works because each condition
    // names a column of u; a condition on the matter or client would need the joins here too.
    const int count =
        m_archive
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ArchiveUndertakings u") + where.where(),
                    where.params())
            .toInt();
    if (count > 0) {
        // Both caches are made once, outside the row loop, and serve the whole run.
        clientreports::DescriptionCache types(QStringLiteral("UndertakingTypes"));
        clientreports::DescriptionCache feeEarners(QStringLiteral("FeeEarners"));
        // The client of an undertaking whose matter has gone, looked up by its reference.
        QHash<QString, QString> orphans;
        // Finds a client name by reference and remembers the answer, "Unknown Client" included, so
        // several undertakings of one lost matter cost a single query.
        const auto clientOf = [&](const QString &reference) -> QString {
            const auto found = orphans.constFind(reference);
            if (found != orphans.constEnd())
                return *found;
            const platform::db::Recordset rs = m_archive.query(
                QStringLiteral("SELECT First_Name, Last_Name FROM ArchiveClients WHERE Reference COLLATE "
                               "NOCASE = ? COLLATE NOCASE"),
                {reference});
            const QString name = rs.eof() ? QStringLiteral("Unknown Client")
                                          : nameOf(rs.value(QStringLiteral("First_Name")),
                                                   rs.value(QStringLiteral("Last_Name")));
            orphans.insert(reference, name);
            return name;
        };
        reportout::Show_Progress(QStringLiteral("Creating Report"), count);
        // An undertaking has no key: all its columns order it, those without a date first. The rows are
        // read whole before the lost matters' clients are looked up on the same connection.
        QVector<QVector<QVariant>> rows;
        // The select list fixes the positions used below: r[0] to r[5] are the undertaking, r[6]
        // to r[8] the matter, r[9] to r[11] the client. A column added in the middle shifts all
        // that follow.
        m_archive.forEachRow(
            QStringLiteral(
                "SELECT u.MatterRef, u.DateOfUT, u.DetailsOfUT, u.DischargeDate, u.GivenRecUT, u.TypeOfUT, "
                "m.Number, m.Description, m.Fee_Earner, c.Reference, c.First_Name, c.Last_Name "
                "FROM ArchiveUndertakings u LEFT JOIN ArchiveMatters m ON m.Number COLLATE NOCASE = "
                "u.MatterRef COLLATE NOCASE "
                "LEFT JOIN ArchiveClients c ON c.Reference COLLATE NOCASE = m.Reference COLLATE NOCASE") +
                where.where() +
                QStringLiteral(" ORDER BY u.MatterRef COLLATE NOCASE, u.DateOfUT NULLS FIRST, "
                               "u.DischargeDate NULLS FIRST, u.DetailsOfUT NULLS FIRST, "
                               "u.GivenRecUT NULLS FIRST, u.TypeOfUT COLLATE NOCASE NULLS FIRST"),
            where.params(), [&rows](const QVector<QVariant> &r) { rows << r; });
        for (const QVector<QVariant> &r : rows) {
            reportout::Step_Progress();
            const QString matter = r[0].toString();
            // Number is the column the matter is joined on, so it is NULL exactly when no matter
            // was found. An empty description could not tell the two cases apart.
            const bool found = !r[6].isNull();
            clientreports::UndertakingBlock u;
            u.matter = matter;
            u.matterDescription = found ? r[7].toString() : QStringLiteral("Unknown Matter");
            // Without a joined client, the first six characters of the matter number serve as the
            // client reference: "SMI001002" gives "SMI001". This also covers a matter that is
            // present while its client is not.
            u.clientName = !r[9].isNull() ? nameOf(r[10], r[11]) : clientOf(matter.left(6));
            u.givenReceived = r[4].toString();
            u.type = r[5].toString();
            u.typeDescription = types.of(u.type);
            u.details = r[2].toString();
            u.given = dateOf(r[1]);
            u.discharged = dateOf(r[3]);
            // A missing matter leaves the fee earner code empty, and the description is then
            // looked up for that empty code.
            u.feeEarner = found ? r[8].toString() : QString();
            u.feeEarnerDescription = feeEarners.of(u.feeEarner);
            clientreports::printUndertakingBlock(rep, u, QStringLiteral("UT Date: "));
        }
    }
    // With no rows, the report ends with just its heading and the criteria line. The pages are
    // ended before MaxPage is returned.
    rep.EndPrint();
    reportout::Close_Progress();
    return rep.MaxPage;
}

} // namespace archive
