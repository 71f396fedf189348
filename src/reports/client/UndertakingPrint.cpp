/*
 * Prints one undertaking as four rows through three column layouts. The shared text helpers supply
 * the dates, and the caller supplies the label of the first date. Each layout is set up on the
 * printer just before its own rows, so the rows and the setUp calls must keep their order.
 */
#include "reports/client/UndertakingPrint.h"

#include "common/Globals.h"
#include "reports/client/MatterPrint.h"

namespace clientreports {

using reportout::ReportColumns;

ReportColumns UT_Report_Columns1()
{
    return ReportColumns{0, 100};
}

ReportColumns UT_Report_Columns2()
{
    return ReportColumns{0, 50, 50};
}

ReportColumns UT_Report_Columns3()
{
    return ReportColumns{0, 25, 25, 50};
}

void printUndertakingBlock(reportout::RepPrint &rep, const UndertakingBlock &u, const QString &givenLabel)
{
    ReportColumns two = UT_Report_Columns2();
    two.setUp(rep);
    two.print(rep, {QStringLiteral("Matter: ") + u.matter + QStringLiteral("  ") + u.matterDescription,
                    QStringLiteral("Client: ") + u.clientName});
    // Only a capital G or R is recognised; an empty or other code prints as "Unknown".
    two.print(rep, {QStringLiteral("Given or Received: ") +
                        (u.givenReceived == QLatin1String("G")   ? QStringLiteral("Given")
                         : u.givenReceived == QLatin1String("R") ? QStringLiteral("Received")
                                                                 : QStringLiteral("Unknown")),
                    QStringLiteral("UT Type: ") + u.type + QStringLiteral("  ") + u.typeDescription});
    ReportColumns one = UT_Report_Columns1();
    one.setUp(rep);
    one.print(rep, {QStringLiteral("Undertaking: ") + u.details});
    ReportColumns three = UT_Report_Columns3();
    three.setUp(rep);
    // A missing date gives an empty text, so an undertaking not yet discharged shows the label
    // "Date Discharged: " with nothing after it.
    three.print(rep,
                {givenLabel + dateText(u.given), QStringLiteral("Date Discharged: ") + dateText(u.discharged),
                 common::FeeEarnerTerm + QStringLiteral(": ") + u.feeEarner + QStringLiteral("  ") +
                     u.feeEarnerDescription});
    rep.DoLineBreak();
}

} // namespace clientreports
