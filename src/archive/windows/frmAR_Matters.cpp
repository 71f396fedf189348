#include "archive/windows/frmAR_Matters.h"

#include "common/Globals.h"
#include "platform/runtime/Format.h"
#include "reportout/ReportBounds.h"
#include "reportout/windows/frmProgress.h"
#include "reports/client/MatterPrint.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace archive {

using clientreports::dateText;
using reportout::BoxKind;
using reportout::ReportColumns;

void frmAR_Matters::Print_Archived_Matter_Trans(reportout::RepPrint &rep,
                                                const QVector<clientreports::MatterLine> &lines, bool running)
{
    clientreports::ListingOptions options;
    options.runningBalances = running;
    options.archived = true;
    clientreports::printMatterTransactions(rep, lines, options);
}

void frmAR_Matters::Print_Archived_Matter_Time(reportout::RepPrint &rep, const QVector<ArchivedTime> &lines)
{
    ReportColumns c{0, 11, 12, 30, 4, 9, 12, 12};
    c.headings({QStringLiteral("Date"), QStringLiteral("Ref."), QStringLiteral("Description"),
                QStringLiteral("TT"), QStringLiteral("Units"), QStringLiteral("Time Dr"),
                QStringLiteral("Time Cr")});
    c.right({4, 5, 6});
    c.setUp(rep);
    rep.DoColumnHeader();
    if (lines.isEmpty()) {
        c.print(rep, {QString(), QString(), QStringLiteral("No Transactions")});
        return;
    }
    const QString money = QStringLiteral("0.00");
    for (const ArchivedTime &l : lines)
        c.print(rep, {dateText(l.date), l.reference, l.details, l.type, QString::number(l.units),
                      l.side == QLatin1String("D") ? platform::runtime::Format(l.net, money) : QString(),
                      l.side == QLatin1String("C") ? platform::runtime::Format(l.net, money) : QString()});
}

frmAR_Matters::frmAR_Matters()
{
    setWindowTitle(QStringLiteral("Archived Matter Details"));
    const QString dateTip = QStringLiteral("Select date");
    txtMatterRef[0] = boxRow(0, 0, "Label1_0", QString(), "txtMatterRef_0", "cmdMatterList_0", QString(),
                             nullptr, &cmdMatterList[0]);
    txtMatterRef[1] = boxRow(0, 1, "Label1_1", QStringLiteral("To "), "txtMatterRef_1", "cmdMatterList_1",
                             QString(), nullptr, &cmdMatterList[1]);
    datePair(1, QStringLiteral("Archived from"), txtDate, cmdDate,
             {.from = "Label2", .to = "Label1_2", .toText = QStringLiteral("To "), .tip = dateTip});
    chkIncTransactions =
        checkRow(2, "chkIncTransactions", QStringLiteral("Include Office/Client Transactions"));
    chkShowBalance = checkRow(3, "chkShowBalance", QStringLiteral("Show Running Balance"));
    chkIncTime = checkRow(4, "chkIncTime", QStringLiteral("Include Time Transactions"));
    finish();
    criteria.pair(txtMatterRef[0], cmdMatterList[0], txtMatterRef[1], cmdMatterList[1], BoxKind::Matter);
    on(chkIncTransactions, &QCheckBox::clicked, &frmAR_Matters::chkIncTransactions_Click);
    on(chkIncTime, &QCheckBox::clicked, &frmAR_Matters::chkIncTime_Click);
}

bool frmAR_Matters::Form_Load()
{
    if (!ArchiveReportWindow::Form_Load())
        return false;
    setWindowTitle(QStringLiteral("Archived ") + common::MatterTerm + QStringLiteral(" Details"));
    findChild<QLabel *>(QStringLiteral("Label1_0"))
        ->setText(QStringLiteral("From ") + common::MatterTerm + QStringLiteral(" Reference"));
    const QString tip = QStringLiteral("Archived ") + common::MatterTerm.toLower() + QStringLiteral(" list");
    cmdMatterList[0]->setToolTip(tip);
    cmdMatterList[1]->setToolTip(tip);
    txtMatterRef[0]->setText(FromReference);
    txtMatterRef[1]->setText(ToReference);
    chkIncTransactions->setChecked(IncludeTrans);
    chkIncTransactions_Click();
    return true;
}

void frmAR_Matters::chkIncTransactions_Click()
{
    if (chkIncTransactions->isChecked()) {
        chkIncTime->setChecked(false);
        chkShowBalance->setEnabled(true);
    } else {
        chkShowBalance->setChecked(false);
        chkShowBalance->setEnabled(false);
    }
}

void frmAR_Matters::chkIncTime_Click()
{
    if (!chkIncTime->isChecked())
        return;
    chkIncTransactions->setChecked(false);
    chkShowBalance->setChecked(false);
    chkShowBalance->setEnabled(false);
}

int frmAR_Matters::Print_Archived_Matters()
{
    reportout::RepPrint rep;
    openReport(rep, archiveHeading());
    const QDate from = reportout::boxDate(txtDate[0]->text());
    const QDate to = reportout::boxDate(txtDate[1]->text());
    ReportColumns line{0, 100};
    line.boldAt({0});
    line.setUp(rep);
    line.print(rep, {QStringLiteral("From Reference: ") + txtMatterRef[0]->text() +
                     QStringLiteral("     To Reference: ") + txtMatterRef[1]->text() +
                     QStringLiteral("     Archived From: ") + dateText(from) + QStringLiteral("  To: ") +
                     dateText(to)});
    rep.DoLineBreak();

    // A matter without an archive date is never left out by the dates.
    reportout::SqlConditions where;
    where.between(QStringLiteral("m.\"Number\""), txtMatterRef[0]->text(),
                  reportout::matterTo(txtMatterRef[1]->text()));
    if (from.isValid())
        where.add(QStringLiteral("(m.ArchiveDate IS NULL OR m.ArchiveDate >= ?)"), {from});
    if (to.isValid())
        where.add(QStringLiteral("(m.ArchiveDate IS NULL OR m.ArchiveDate <= ?)"), {to});
    const bool trans = chkIncTransactions->isChecked();
    const bool time = chkIncTime->isChecked();
    const bool running = chkShowBalance->isChecked();

    const int count =
        m_archive
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ArchiveMatters m") + where.where(), where.params())
            .toInt();
    if (count > 0) {
        QString sql = QStringLiteral("SELECT m.\"Number\", m.Description, m.Description_Code, m.Fee_Earner, "
                                     "m.ArchiveDate, m.Start_Date, "
                                     "m.LimitDate, m.Budget, m.Undertaking, c.First_Name, c.Last_Name");
        if (trans || time)
            sql +=
                QStringLiteral(", t.Matter, t.\"Date\", t.\"Number\", t.Reference, t.Details, t.Type, t.Net, "
                               "t.DebitCredit, ") +
                (time ? QStringLiteral("t.Units") : QStringLiteral("NULL"));
        sql +=
            QStringLiteral(" FROM ArchiveMatters m LEFT JOIN ArchiveClients c ON c.Reference = m.Reference");
        if (trans || time)
            sql += (trans ? QStringLiteral(" LEFT JOIN ArchiveTrans t")
                          : QStringLiteral(" LEFT JOIN ArchiveTime t")) +
                   QStringLiteral(" ON t.Matter = m.\"Number\"");
        sql += where.where() + QStringLiteral(" ORDER BY m.\"Number\"");
        if (trans || time)
            sql += QStringLiteral(", t.\"Date\", t.\"Number\"");

        ReportColumns block = clientreports::clientRecordLayout(0, 30);
        block.setUp(rep);
        QVector<QVariant> matter;
        QVector<clientreports::MatterLine> lines;
        QVector<ArchivedTime> timeLines;
        const auto endMatter = [&] {
            if (matter.isEmpty())
                return;
            reportout::Step_Progress();
            const auto d = [&](int i) { return dateText(dateOf(matter[i])); };
            const QString code = matter[2].toString();
            const QString description = matter[1].toString();
            block.print(rep, {QStringLiteral("Client Name:"), nameOf(matter[9], matter[10])});
            block.print(rep, {QStringLiteral("Reference:"), matter[0].toString(), QStringLiteral("Details:"),
                              code + QStringLiteral("  ") + description});
            block.print(rep, {common::FeeEarnerTerm + u':', matter[3].toString(),
                              QStringLiteral("Start Date:"), d(5)});
            block.print(rep, {QStringLiteral("Budget:"),
                              platform::runtime::Format(moneyOf(matter[7]), QStringLiteral("0.00")),
                              common::LimitationTerm + u':', d(6)});
            block.print(rep, {QStringLiteral("Undertaking:"),
                              matter[8].toLongLong() != 0 ? QStringLiteral("Yes") : QStringLiteral("No"),
                              QStringLiteral("Archive Date:"), d(4)});
            if (trans) {
                Print_Archived_Matter_Trans(rep, lines, running);
                block.setUp(rep);
            }
            if (time) {
                Print_Archived_Matter_Time(rep, timeLines);
                block.setUp(rep);
            }
            rep.DoLineBreak();
            lines.clear();
            timeLines.clear();
        };
        reportout::Show_Progress(QStringLiteral("Creating Report"), count);
        m_archive.forEachRow(sql, where.params(), [&](const QVector<QVariant> &r) {
            if (matter.isEmpty() || matter[0].toString() != r[0].toString()) {
                endMatter();
                matter = r.mid(0, 11);
            }
            if (!(trans || time) || r[11].isNull())
                return;
            if (trans) {
                clientreports::MatterLine l;
                l.date = dateOf(r[12]);
                l.number = r[13].toInt();
                l.reference = r[14].toString();
                l.details = r[15].toString();
                l.type = r[16].toString();
                l.net = moneyOf(r[17]);
                l.side = r[18].toString();
                lines.push_back(l);
            } else {
                timeLines.push_back({dateOf(r[12]), r[14].toString(), r[15].toString(), r[16].toString(),
                                     r[18].toString(), r[19].toLongLong(), moneyOf(r[17])});
            }
        });
        endMatter();
    }
    rep.EndPrint();
    reportout::Close_Progress();
    return rep.MaxPage;
}

} // namespace archive
