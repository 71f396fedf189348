/*
 * Prints a block for each archived matter in a range of numbers and archive dates, optionally
 * followed by its office and client lines or its time lines. A single ordered query returns a
 * matter repeated for each of its lines. The print method stores the matter's texts on its first
 * row, collects the lines in a vector, and prints block and lines together when the number changes
 * or the rows end. The check box handlers keep transactions and time from being ticked together,
 * and the query relies on that, as it joins one line table under one alias.
 */
#include "archive/windows/frmAR_Matters.h"

#include "common/Globals.h"
#include "reportout/ReportBounds.h"
#include "reportout/ReportTexts.h"
#include "reportout/windows/frmProgress.h"
#include "reports/client/MatterPrint.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace archive {

using clientreports::dateText;
using reportout::BoxKind;
using reportout::ReportColumns;

// Hands the collected lines to the listing in clientreports, marked as archived, so the layout of
// the lines is decided there. The listing can leave its own columns on the printer, and the caller
// sets its block up again afterwards.
void frmAR_Matters::Print_Archived_Matter_Trans(reportout::RepPrint &rep,
                                                const QVector<clientreports::MatterLine> &lines, bool running)
{
    clientreports::ListingOptions options;
    options.runningBalances = running;
    options.archived = true;
    clientreports::printMatterTransactions(rep, lines, options);
}

// Prints the headings even for a matter without time lines, then a single "No Transactions" row in
// the description column. Like the transaction listing, it changes the columns set up on the
// printer, which the caller has to restore.
void frmAR_Matters::Print_Archived_Matter_Time(reportout::RepPrint &rep, const QVector<ArchivedTime> &lines)
{
    // Seven widths follow the leading 0, one for each heading, and add up to 90.
    ReportColumns c{0, 11, 12, 30, 4, 9, 12, 12};
    c.headings({QStringLiteral("Date"), QStringLiteral("Ref."), QStringLiteral("Description"),
                QStringLiteral("TT"), QStringLiteral("Units"), QStringLiteral("Time Dr"),
                QStringLiteral("Time Cr")});
    c.right({4});
    c.amounts({5, 6})
        .whole({0}, reportout::WidestDate)
        .whole({1}, QStringLiteral("WWW0000000"))
        .whole({3}, QStringLiteral("WW"));
    c.setUp(rep);
    rep.DoColumnHeader();
    if (lines.isEmpty()) {
        c.print(rep, {QString(), QString(), QStringLiteral("No Transactions")});
        return;
    }
    // The amount goes under Time Dr for side "D" and under Time Cr for "C"; with another side both
    // cells stay blank.
    for (const ArchivedTime &l : lines)
        c.print(rep, {dateText(l.date), l.reference, l.details, l.type, QString::number(l.units),
                      l.side == QLatin1String("D") ? reportout::moneyText(l.net) : QString(),
                      l.side == QLatin1String("C") ? reportout::moneyText(l.net) : QString()});
}

frmAR_Matters::frmAR_Matters()
{
    setWindowTitle(QStringLiteral("Archived Matter Details"));
    const QString dateTip = QStringLiteral("Select date");
    // The label and the button tips of this row are left empty here, because they contain the
    // matter term that Form_Load fills in.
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
    // Qt emits clicked when the user clicks and not on setChecked, so the handlers can change each
    // other's boxes without setting each other off.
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
    // The opener must set FromReference, ToReference and IncludeTrans before the window loads;
    // later changes to them do not reach the boxes.
    txtMatterRef[0]->setText(FromReference);
    txtMatterRef[1]->setText(ToReference);
    chkIncTransactions->setChecked(IncludeTrans);
    // Setting the box from code emits no click, so the handler is called directly to bring the
    // running balance box into line.
    chkIncTransactions_Click();
    return true;
}

// Ticking transactions clears time and makes the running balance available without ticking it.
// Unticking also clears the balance box, because the report reads its state even while it is
// disabled.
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
    // Unticking time changes nothing else: transactions and running balance were already cleared
    // when it was ticked.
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
    // An empty box gives an invalid date, which adds no condition further down.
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
    where.between(QStringLiteral("m.Number COLLATE NOCASE"), txtMatterRef[0]->text(),
                  reportout::matterTo(txtMatterRef[1]->text()));
    // The explicit NULL test is what keeps undated matters, since a plain comparison would drop
    // them once a date is given.
    if (from.isValid())
        where.add(QStringLiteral("(m.ArchiveDate IS NULL OR m.ArchiveDate >= ?)"), {from});
    if (to.isValid())
        where.add(QStringLiteral("(m.ArchiveDate IS NULL OR m.ArchiveDate <= ?)"), {to});
    const bool trans = chkIncTransactions->isChecked();
    const bool time = chkIncTime->isChecked();
    const bool running = chkShowBalance->isChecked();

    // Counts matters without joining their lines, which matches the progress step taken once per
    // matter in endMatter. The conditions name the alias m, so both queries must use it.
    const int count =
        m_archive
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ArchiveMatters m") + where.where(), where.params())
            .toInt();
    if (count > 0) {
        QString sql = QStringLiteral("SELECT m.Number, m.Description, m.Description_Code, m.Fee_Earner, "
                                     "m.ArchiveDate, m.Start_Date, "
                                     "m.LimitDate, m.Budget, m.Undertaking, c.First_Name, c.Last_Name");
        // Time lines have units and transactions do not, so a NULL takes that place for
        // transactions and both forms have the same column positions.
        if (trans || time)
            sql += QStringLiteral(", t.Matter, t.Date, t.Number, t.Reference, t.Details, t.Type, t.Net, "
                                  "t.DebitCredit, ") +
                   (time ? QStringLiteral("t.Units") : QStringLiteral("NULL"));
        // A matter whose client is not in the archive is still listed, with null name columns.
        sql += QStringLiteral(
            " FROM ArchiveMatters m LEFT JOIN ArchiveClients c ON c.Reference COLLATE NOCASE = "
            "m.Reference COLLATE NOCASE");
        // With the left join a matter without lines still gives one row, whose line columns are
        // null. Had both boxes been ticked, transactions would be joined here while t.Units was
        // selected above.
        if (trans || time)
            sql += (trans ? QStringLiteral(" LEFT JOIN ArchiveTrans t")
                          : QStringLiteral(" LEFT JOIN ArchiveTime t")) +
                   QStringLiteral(" ON t.Matter COLLATE NOCASE = m.Number COLLATE NOCASE");
        // Ordering by number keeps the rows of a matter together, which the change test in the
        // loop depends on. Within a matter the lines are collected in date and number order and
        // printed in that order.
        sql += where.where() + QStringLiteral(" ORDER BY m.Number COLLATE NOCASE");
        if (trans || time)
            sql += QStringLiteral(", t.Date, t.Number");

        // The columns by position: the matter's, read on its first row, then one of its lines (none: nulls).
        enum Column {
            Number,
            Description,
            Code,
            FeeEarner,
            ArchiveDate,
            StartDate,
            LimitDate,
            Budget,
            Undertaking,
            First,
            Last,
            // From here on the columns exist in the query only when transactions or time were
            // asked for.
            LineMatter,
            LineDate,
            LineNumber,
            LineReference,
            LineDetails,
            LineType,
            LineNet,
            LineSide,
            LineUnits
        };
        ReportColumns block = clientreports::clientRecordLayout(0, 30);
        block.setUp(rep);
        // The labels of the block, the same for every matter.
        const QString clientLabel = QStringLiteral("Client Name:");
        const QString referenceLabel = QStringLiteral("Reference:");
        const QString detailsLabel = QStringLiteral("Details:");
        const QString feeEarnerLabel = common::FeeEarnerTerm + u':';
        const QString startLabel = QStringLiteral("Start Date:");
        const QString budgetLabel = QStringLiteral("Budget:");
        const QString limitLabel = common::LimitationTerm + u':';
        const QString undertakingLabel = QStringLiteral("Undertaking:");
        const QString archiveLabel = QStringLiteral("Archive Date:");
        const QString yes = QStringLiteral("Yes");
        const QString no = QStringLiteral("No");
        struct Matter
        {
            QString number, details, name, feeEarner, started, budget, limit, archived;
            bool undertaking = false;
        };
        // The matter's texts each read or written into a buffer of its own, kept from matter to matter: a
        // cell shares one only until the block's next row takes its place.
        Matter matter;
        // False until the first row has been read, so the first call of endMatter prints nothing.
        bool inMatter = false;
        QString number;
        QVector<clientreports::MatterLine> lines;
        QVector<ArchivedTime> timeLines;
        // Fills the four cells of one block row and prints it; the block layout must be the one
        // set up on the printer.
        const auto blockLine = [&](const QString &label, const QString &value, const QString &label2,
                                   const QString &value2) {
            block.texts[0] = label;
            block.texts[1] = value;
            block.texts[2] = label2;
            block.texts[3] = value2;
            block.print(rep);
        };
        // Prints the matter held in the buffers. It must run before they are overwritten with the
        // next matter, and once more after the last row.
        const auto endMatter = [&] {
            if (!inMatter)
                return;
            reportout::Step_Progress();
            blockLine(clientLabel, matter.name, QString(), QString());
            blockLine(referenceLabel, matter.number, detailsLabel, matter.details);
            blockLine(feeEarnerLabel, matter.feeEarner, startLabel, matter.started);
            blockLine(budgetLabel, matter.budget, limitLabel, matter.limit);
            blockLine(undertakingLabel, matter.undertaking ? yes : no, archiveLabel, matter.archived);
            if (trans) {
                Print_Archived_Matter_Trans(rep, lines, running);
                // The listing has set up its own columns, so the block layout is restored for the
                // line break and the next matter.
                block.setUp(rep);
            }
            if (time) {
                Print_Archived_Matter_Time(rep, timeLines);
                block.setUp(rep);
            }
            rep.DoLineBreak();
            // Emptied here so that the next matter does not print these lines again.
            lines.clear();
            timeLines.clear();
        };
        reportout::Show_Progress(QStringLiteral("Creating Report"), count);
        m_archive.forEachStep(sql, where.params(), [&](const platform::db::RowView &row) {
            row.textInto(Number, number);
            // Before the first row the stored number is empty, so an empty first number would look
            // unchanged; inMatter makes that row start a matter as well.
            if (!inMatter || matter.number != number) {
                endMatter();
                // The swap makes the new number current and leaves the old buffer to receive the
                // next row's number. It follows endMatter, which still prints the old one.
                matter.number.swap(number);
                matter.details =
                    clientreports::joined(row.text(Code), QLatin1StringView("  "), row.text(Description));
                matter.name = nameOf(row.text(First), row.text(Last));
                row.textInto(FeeEarner, matter.feeEarner);
                reportout::setDateText(matter.started, row.date(StartDate));
                reportout::setMoneyText(matter.budget, Currency::fromRaw(row.integer(Budget)));
                reportout::setDateText(matter.limit, row.date(LimitDate));
                reportout::setDateText(matter.archived, row.date(ArchiveDate));
                matter.undertaking = row.integer(Undertaking) != 0;
                inMatter = true;
            }
            // LineMatter is the column the join matches on, so a real line cannot have it null: a
            // null means the matter has no lines. The first test must stay first, because without
            // lines the column is not in the query.
            if (!(trans || time) || row.isNull(LineMatter))
                return;
            if (trans) {
                clientreports::MatterLine l;
                l.date = row.date(LineDate);
                l.number = static_cast<qint32>(row.integer(LineNumber));
                l.reference = row.text(LineReference);
                l.details = row.text(LineDetails);
                l.type = row.text(LineType);
                l.net = Currency::fromRaw(row.integer(LineNet));
                l.side = row.text(LineSide);
                lines.push_back(l);
            } else {
                // The values follow the order of the fields in ArchivedTime, where side and units
                // come before the net amount, and not the order of the SELECT list.
                timeLines.push_back({row.date(LineDate), row.text(LineReference), row.text(LineDetails),
                                     row.text(LineType), row.text(LineSide), row.integer(LineUnits),
                                     Currency::fromRaw(row.integer(LineNet))});
            }
        });
        // No further number follows the last matter, so it is printed here.
        endMatter();
    }
    rep.EndPrint();
    reportout::Close_Progress();
    return rep.MaxPage;
}

} // namespace archive
