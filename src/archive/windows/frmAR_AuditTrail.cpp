/*
 * Lists the archived transaction lines between two optional dates, with net, VAT and gross, and
 * returns the number of pages. The base window calls Build_Report, which hands over to the print
 * method; that prints the chosen range, builds the SQL conditions from the date boxes, sets up the
 * columns and then streams the rows. The same conditions serve the count and the listing, so the
 * progress total agrees with the rows stepped through. The ReportColumns object filled by the
 * set-up is reused as the row buffer: each row overwrites its cell texts and prints.
 */
#include "archive/windows/frmAR_AuditTrail.h"

#include "posting/Codes.h"
#include "reportout/ReportBounds.h"
#include "reportout/ReportTexts.h"
#include "reportout/windows/frmProgress.h"

#include <QLineEdit>

namespace archive {

using reportout::BoxKind;
using reportout::ReportColumns;

frmAR_AuditTrail::frmAR_AuditTrail()
{
    setWindowTitle(QStringLiteral("Archived Audit Trail"));
    const QString tip = QStringLiteral("Select date");
    datePair(0, QStringLiteral("From Date"), txtDate, cmdDate,
             {.from = "Label1_3", .to = "Label1_2", .tip = tip});
    finish();
}

void frmAR_AuditTrail::Set_Report_Columns(reportout::RepPrint &rep, ReportColumns &c)
{
    // After the leading 0 come nine widths, one for each heading, which add up to 100.
    c = ReportColumns{0, 10, 12, 10, 20, 6, 8, 11, 11, 12};
    c.headings({QStringLiteral("Date"), QStringLiteral("Matter"), QStringLiteral("Reference"),
                QStringLiteral("Details"), QStringLiteral("TT"), QStringLiteral("Account"),
                QStringLiteral("Net"), QStringLiteral("Vat"), QStringLiteral("Gross")});
    // A transaction reference is a code: cut, or run into the details, it would read as another.
    c.amounts({6, 7, 8})
        .whole({0}, reportout::WidestDate)
        .whole({1}, reportout::WidestMatter)
        .whole({2}, QStringLiteral("WWW0000000"));
    // The layout has to be on the printer before the headings are printed, and it stays there for
    // the rows.
    c.setUp(rep);
    rep.DoColumnHeader();
}

int frmAR_AuditTrail::Print_Archived_Audit_Trail()
{
    reportout::RepPrint rep;
    openReport(rep, archiveHeading());
    ReportColumns line{0, 100};
    line.boldAt({0});
    line.setUp(rep);
    line.print(rep, {QStringLiteral("From Date: ") + txtDate[0]->text() + QStringLiteral("     To: ") +
                     txtDate[1]->text()});

    // An empty box sets no bound, so lines without a date are listed too.
    reportout::SqlConditions where;
    const QDate from = reportout::boxDate(txtDate[0]->text());
    const QDate to = reportout::boxDate(txtDate[1]->text());
    // Once either bound is set, lines without a date drop out, because an SQL comparison with NULL
    // is not true.
    if (from.isValid())
        where.add(QStringLiteral("Date >= ?"), {from});
    if (to.isValid())
        where.add(QStringLiteral("Date <= ?"), {to});
    ReportColumns c;
    Set_Report_Columns(rep, c);
    const int count =
        m_archive.scalar(QStringLiteral("SELECT COUNT(*) FROM ArchiveTrans") + where.where(), where.params())
            .toInt();
    if (count > 0) {
        reportout::Show_Progress(QStringLiteral("Creating Report"), count);
        // The columns by position: the listing reads every archived line.
        enum Column { Date, Matter, Reference, Details, Type, Net, Vat, Side };
        const QString client = QStringLiteral("Client");
        const QString office = QStringLiteral("Office");
        // The cells' texts read into their own buffers, kept from line to line.
        QString sideText;
        // The SELECT list must keep the order of the enum above, since the cells are read by
        // position.
        m_archive.forEachStep(
            QStringLiteral("SELECT Date, Matter, Reference, Details, Type, Net, Vat, DebitCredit FROM "
                           "ArchiveTrans") +
                where.where() + QStringLiteral(" ORDER BY Date, Matter COLLATE NOCASE, Number"),
            where.params(), [&](const platform::db::RowView &row) {
                reportout::Step_Progress();
                const Currency stored = Currency::fromRaw(row.integer(Net));
                const Currency vat = Currency::fromRaw(row.integer(Vat));
                // A line whose net equals its VAT is the VAT alone (the VAT line of a bill).
                const Currency net = stored == vat ? Currency() : stored;
                row.textInto(Side, sideText);
                const std::optional<posting::Side> side = posting::sideOf(sideText);
                reportout::setDateText(c.texts[0], row.date(Date));
                row.textInto(Matter, c.texts[1]);
                row.textInto(Reference, c.texts[2]);
                row.textInto(Details, c.texts[3]);
                row.textInto(Type, c.texts[4]);
                // A side that is missing or not recognised is shown as office.
                c.texts[5] = side && posting::isClientSide(*side) ? client : office;
                reportout::setMoneyText(c.texts[6], net);
                reportout::setMoneyText(c.texts[7], vat);
                // With 100.00 stored and VAT of 20.00 the gross is 120.00; with 20.00 stored and
                // VAT of 20.00 the net was set to zero, so the gross is 20.00 and not 40.00.
                reportout::setMoneyText(c.texts[8], net + vat);
                c.print(rep);
            });
    }
    reportout::Close_Progress();
    rep.EndPrint();
    return rep.MaxPage;
}

} // namespace archive
