/*
 * Lists the clients of a reference range in reference order, one line each with name, address and
 * post code. The window offers just the two ends of the range; Build_Report prints them as a bold
 * line, sets the columns and headings, then counts and reads the clients. A range without clients
 * still gives a report, with its headings and no lines.
 */
#include "reports/client/windows/frmCR_NamesAddresses.h"

#include "common/DataConnection.h"
#include "reportout/ReportBounds.h"
#include "reportout/windows/frmProgress.h"
#include "reports/client/MatterLedger.h"

#include <QLineEdit>

namespace clientreports {

frmCR_NamesAddresses::frmCR_NamesAddresses()
{
    setWindowTitle(QStringLiteral("Client Names and Addresses"));
    offerToEveryUser();
    clientPair(0, txtCliRef, cmdClientList, QStringLiteral("Client list"), Label1);
    finish();
}

int frmCR_NamesAddresses::Build_Report()
{
    reportout::RepPrint rep;
    openReport(rep, {false, false, true});
    reportout::printBoldLine(rep, QStringLiteral("From Reference: ") + txtCliRef[0]->text() +
                                      QStringLiteral("     To Reference: ") + txtCliRef[1]->text());

    // The seven figures after the leading 0 answer to the seven headings and add up to 100, so
    // widening one column means narrowing another.
    reportout::ReportColumns c{0, 9, 22, 15, 15, 15, 14, 10};
    c.headings({QStringLiteral("Ref."), QStringLiteral("Name"), QStringLiteral("Address1"),
                QStringLiteral("Address2"), QStringLiteral("Address3"), QStringLiteral("Address4"),
                QStringLiteral("Post Code")});
    c.whole({0}, reportout::WidestClient).whole({6}, QStringLiteral("WW99 9WW"));
    c.setUp(rep);
    rep.DoColumnHeader();

    // The count and the reading share these conditions, so the progress total matches the clients
    // read.
    reportout::SqlConditions where;
    where.between(QStringLiteral("c.Reference COLLATE NOCASE"), txtCliRef[0]->text(),
                  reportout::clientTo(txtCliRef[1]->text()));
    const int count =
        common::DataConnection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Client_Details c") + where.where(), where.params())
            .toInt();
    if (count > 0) {
        reportout::Show_Progress(QStringLiteral("Creating Report"), count);
        forEachClient(
            QStringLiteral("SELECT ") + clientColumns() + QStringLiteral(" FROM Client_Details c") +
                where.where() + QStringLiteral(" ORDER BY c.Reference COLLATE NOCASE"),
            where.params(), false, false, [&](ClientRecord &client) {
                reportout::Step_Progress();
                const auto f = [&client](const char *column) {
                    return client.text(QString::fromLatin1(column));
                };
                // Each name is trimmed before joining and the result again after, so a client with
                // only a last name gets no leading space.
                c.print(rep, {f("Reference"),
                              (f("First_Name").trimmed() + u' ' + f("Last_Name").trimmed()).trimmed(),
                              f("Address1"), f("Address2"), f("Address3"), f("Address4"), f("PostCode")});
            });
    }
    rep.EndPrint();
    reportout::Close_Progress();
    return rep.MaxPage;
}

} // namespace clientreports
