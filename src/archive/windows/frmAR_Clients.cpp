/*
 * Prints the records of the archived clients in a reference range and, when the box is ticked, the
 * archived matters under each. One query, joined to the matters, supplies both, so a client with
 * three matters arrives as three rows: the record is printed on the first and a matter block on
 * each. This works because the rows are ordered by client, and a change of reference marks the
 * next record. Two column layouts take turns on the same printer, so each must be set up again
 * before it is used after the other.
 */
#include "archive/windows/frmAR_Clients.h"

#include "common/Globals.h"
#include "platform/runtime/Format.h"
#include "reportout/ReportBounds.h"
#include "reportout/windows/frmProgress.h"
#include "reports/client/MatterPrint.h"

#include <QCheckBox>
#include <QLineEdit>

namespace archive {

using reportout::BoxKind;
using reportout::ReportColumns;

frmAR_Clients::frmAR_Clients()
{
    setWindowTitle(QStringLiteral("Archived Client Details"));
    const QString tip = QStringLiteral("Archived client list");
    clientPair(0, txtCliRef, cmdClientList, tip);
    // The caption stays empty here and is filled in by Form_Load.
    chkIncMatters = checkRow(1, "chkIncMatters", QString());
    finish();
}

bool frmAR_Clients::Form_Load()
{
    // When the base window refuses to load, nothing more is prepared and the refusal is passed on.
    if (!ArchiveReportWindow::Form_Load())
        return false;
    chkIncMatters->setText(QStringLiteral("Include ") + common::MatterTerm + QStringLiteral(" Details"));
    return true;
}

ReportColumns frmAR_Clients::Set_Client_Block_Layout()
{
    return clientreports::clientRecordLayout();
}

// Indented under the client's record.
ReportColumns frmAR_Clients::Set_Matter_Block_Layout()
{
    return clientreports::clientRecordLayout(2, 30);
}

// Expects `block` to be set up on the printer already. The nine matter columns are read at fixed
// offsets from `first`, in the order of the SELECT list: with `first` at 12, the number is r[12],
// the budget r[17] and the archive date r[20].
void frmAR_Clients::Print_Archived_Client_Matters(reportout::RepPrint &rep, ReportColumns &block,
                                                  const QVector<QVariant> &r, int first)
{
    const auto date = [&r, first](int i) { return clientreports::dateText(dateOf(r[first + i])); };
    const auto text = [&r, first](int i) { return r[first + i].toString(); };
    block.print(rep, {QStringLiteral("Reference:"), text(0), QStringLiteral("Details:"),
                      text(1) + QStringLiteral("  ") + text(2)});
    block.print(rep, {common::FeeEarnerTerm + u':', text(3), QStringLiteral("Start Date:"), date(4)});
    block.print(rep, {QStringLiteral("Budget:"),
                      platform::runtime::Format(moneyOf(r[first + 5]), QStringLiteral("0.00")),
                      common::LimitationTerm + u':', date(6)});
    // A null undertaking converts to 0 and so prints as No.
    block.print(rep, {QStringLiteral("Undertaking:"),
                      r[first + 7].toLongLong() != 0 ? QStringLiteral("Yes") : QStringLiteral("No"),
                      QStringLiteral("Archive Date:"), date(8)});
    rep.Skip_Y(0.25f);
}

int frmAR_Clients::Print_Archived_Clients()
{
    reportout::RepPrint rep;
    openReport(rep, archiveHeading());
    ReportColumns line{0, 100};
    line.boldAt({0});
    line.setUp(rep);
    line.print(rep, {QStringLiteral("From Reference: ") + txtCliRef[0]->text() +
                     QStringLiteral("     To Reference: ") + txtCliRef[1]->text()});
    rep.DoLineBreak();

    reportout::SqlConditions where;
    where.between(QStringLiteral("c.Reference COLLATE NOCASE"), txtCliRef[0]->text(),
                  reportout::clientTo(txtCliRef[1]->text()));
    // Counts clients and not joined rows, because the progress moves one step per client, however
    // many matters follow.
    const int count =
        m_archive
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ArchiveClients c") + where.where(), where.params())
            .toInt();
    ReportColumns person = Set_Client_Block_Layout();
    person.setUp(rep);
    if (count > 0) {
        const bool matters = chkIncMatters->isChecked();
        ReportColumns block = Set_Matter_Block_Layout();
        QString sql = QStringLiteral(
            "SELECT c.Reference, c.Title, c.First_Name, c.Last_Name, c.Address1, c.Address2, c.Address3, "
            "c.Address4, c.Partner, c.GenRef, c.Home_Phone, c.TakeOnDate");
        // The matter columns go after the twelve client columns, so the client positions 0 to 11
        // are the same with or without them.
        if (matters)
            sql +=
                QStringLiteral(", m.Number, m.Description_Code, m.Description, m.Fee_Earner, m.Start_Date, "
                               "m.Budget, m.LimitDate, m.Undertaking, m.ArchiveDate");
        sql += QStringLiteral(" FROM ArchiveClients c");
        // The left join keeps a client who has no archived matters, as one row whose matter
        // columns are null.
        if (matters)
            sql += QStringLiteral(" LEFT JOIN ArchiveMatters m ON m.Reference COLLATE NOCASE = "
                                  "c.Reference COLLATE NOCASE");
        // The order by reference keeps a client's rows together; without it a client could be
        // started more than once.
        sql += where.where() + QStringLiteral(" ORDER BY c.Reference COLLATE NOCASE");
        if (matters)
            sql += QStringLiteral(", m.Number COLLATE NOCASE");
        reportout::Show_Progress(QStringLiteral("Creating Report"), count);
        // Stays null until the first client has been started, which tells endClient that there is
        // nothing to close yet.
        QString current;
        const auto endClient = [&] {
            if (current.isNull())
                return;
            // The matter layout was the last one set up, so the client layout is put back before
            // the line break.
            if (matters)
                person.setUp(rep);
            rep.DoLineBreak();
        };
        const auto date = [](const QVariant &v) { return clientreports::dateText(dateOf(v)); };
        m_archive.forEachRow(sql, where.params(), [&](const QVector<QVariant> &r) {
            const QString reference = r[0].toString();
            // Qt treats a null and an empty string as equal, so the null test is needed to start a
            // record when the first reference is empty.
            if (reference != current || current.isNull()) {
                endClient();
                current = reference;
                reportout::Step_Progress();
                person.setUp(rep);
                // Trimming removes the outer spaces left by missing parts: no title, then Ann and
                // Lee, gives "Ann Lee" without a leading space.
                person.print(rep, {QStringLiteral("Reference:"), reference, QStringLiteral("Name:"),
                                   (r[1].toString() + QLatin1Char(' ') + r[2].toString() + QLatin1Char(' ') +
                                    r[3].toString())
                                       .trimmed()});
                person.print(rep, {QStringLiteral("Address:"), r[4].toString(), common::PartnerTerm + u':',
                                   r[8].toString()});
                person.print(rep,
                             {QString(), r[5].toString(), QStringLiteral("General Ref.:"), r[9].toString()});
                person.print(rep,
                             {QString(), r[6].toString(), QStringLiteral("Home Phone:"), r[10].toString()});
                person.print(rep, {QString(), r[7].toString(), QStringLiteral("Take On Date:"), date(r[11])});
                if (matters) {
                    // Printed before the row is tested for a matter, so a client without archived
                    // matters still gets this heading with nothing under it.
                    person.print(rep, {common::MatterTerm.toUpper() + QStringLiteral("S:-")});
                    block.setUp(rep);
                }
            }
            // The order of the tests matters: without the matter columns the row ends at r[11],
            // and r[12] must not be read.
            if (!matters || r[12].isNull())
                return;
            Print_Archived_Client_Matters(rep, block, r, 12);
        });
        // The loop closes a client when the next one starts, so the last is closed here.
        endClient();
    }
    rep.EndPrint();
    reportout::Close_Progress();
    return rep.MaxPage;
}

} // namespace archive
