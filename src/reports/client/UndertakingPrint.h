// The printed block of one undertaking, which the undertakings reports of the main file and of the archive
// share: matter and client, given or received and type, the undertaking's text, and the two dates with the
// fee earner, then the separator line.
#pragma once

#include "reportout/ReportColumns.h"

#include <QDate>

namespace clientreports {

// The block's three layouts: one column, two halves, and two quarters with a half.
reportout::ReportColumns UT_Report_Columns1();
reportout::ReportColumns UT_Report_Columns2();
reportout::ReportColumns UT_Report_Columns3();

struct UndertakingBlock
{
    QString matter, matterDescription, clientName;
    QString givenReceived; // "G", "R" or anything else ("Unknown")
    QString type, typeDescription;
    QString details;
    QDate given, discharged;
    QString feeEarner, feeEarnerDescription;
};

// `givenLabel` opens the dates line ("Date of UT: " or "UT Date: ").
void printUndertakingBlock(reportout::RepPrint &rep, const UndertakingBlock &u, const QString &givenLabel);

} // namespace clientreports
