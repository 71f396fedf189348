/*
 * Asks for a client range and filters, then prints the matching clients either as a one-line list
 * or as full records. The constructor builds the rows and wires the boxes, and Form_Load adds the
 * wording that depends on global terms. Build_Report turns the boxes into one set of SQL
 * conditions, counts the clients with it, and hands the same conditions, parameters and count to
 * one of two printers. The three check boxes choose the printer and how far the query is widened
 * to matters and their transactions.
 */
#include "reports/client/windows/frmCR_Clients.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/runtime/Conversions.h"
#include "reportout/ReportBounds.h"
#include "reportout/windows/frmProgress.h"
#include "reports/client/BillFigures.h"
#include "reports/client/MatterPrint.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace clientreports {

using reportout::BoxKind;
using reportout::ReportColumns;

// Rows are numbered from the top, with the client range in row 0 and the check boxes in rows 6 to
// 8. boxRow returns the text box and hands the button, and where wanted the label, back through
// pointers. A null label pointer means the window keeps no hold on that label.
frmCR_Clients::frmCR_Clients()
{
    setWindowTitle(QStringLiteral("Client Details"));
    offerToEveryUser();
    clientPair(0, txtCliRef, cmdClientList, QStringLiteral("Client list"), Label1);
    // The caption is left empty here and its label kept in Label1[2], because Form_Load writes the
    // partner term into it.
    txtPartner =
        boxRow(1, 0, "Label1_2", QString(), "txtPartner", "cmdFeeList", QString(), &Label1[2], &cmdFeeList);
    txtClientType = boxRow(2, 0, "Label1_3", QStringLiteral("Client Type"), "txtClientType", "cmdCTList",
                           QStringLiteral("Client type list"), nullptr, &cmdCTList);
    txtLocality = boxRow(3, 0, "Label1_4", QStringLiteral("Locality Code"), "txtLocality", "cmdLocalList",
                         QStringLiteral("Locality list"), nullptr, &cmdLocalList);
    txtGeneralRef =
        boxRow(4, 0, "Label1_5", QStringLiteral("General Reference"), "txtGeneralRef", "cmdGeneralList",
               QStringLiteral("General reference list"), nullptr, &cmdGeneralList);
    grid->addWidget(widgets::named<QLabel>(this, "Label1_6", QStringLiteral("Will Made")), 5, 0);
    cboWillMade = widgets::named<QComboBox>(this, "cboWillMade");
    // Build_Report compares the chosen text with these words, so a change of wording here has to
    // be made there too.
    cboWillMade->addItems({QStringLiteral("Ignore"), QStringLiteral("Yes"), QStringLiteral("No")});
    grid->addWidget(cboWillMade, 5, 1);
    chkFullDets = checkRow(6, "chkFullDets", QStringLiteral("Full details"));
    chkIncMatters = checkRow(7, "chkIncMatters", QString());
    chkIncTransactions = checkRow(8, "chkIncTransactions", QStringLiteral("Include transaction details"));
    finish();
    // The partner box has a kind of its own, while the three code boxes each pass the name of
    // their code set.
    criteria.box(txtPartner, cmdFeeList, BoxKind::Partner);
    criteria.box(txtClientType, cmdCTList, BoxKind::Code, QStringLiteral("ClientTypes"));
    criteria.box(txtLocality, cmdLocalList, BoxKind::Code, QStringLiteral("LocalityCodes"));
    criteria.box(txtGeneralRef, cmdGeneralList, BoxKind::Code, QStringLiteral("GeneralCodes"));
    // The handlers hang on clicked, which Qt emits for a user's click but not for setChecked. One
    // handler changing another box therefore sets off no further handler, and each must set every
    // box its own change affects.
    on(chkFullDets, &QCheckBox::clicked, &frmCR_Clients::chkFullDets_Click);
    on(chkIncMatters, &QCheckBox::clicked, &frmCR_Clients::chkIncMatters_Click);
    on(chkIncTransactions, &QCheckBox::clicked, &frmCR_Clients::chkIncTransactions_Click);
}

bool frmCR_Clients::Form_Load()
{
    // When the base window refuses to load, the captions below are left unset and the refusal is
    // passed on.
    if (!ClientReportWindow::Form_Load())
        return false;
    cboWillMade->setCurrentIndex(0);
    Label1[2]->setText(common::PartnerTerm);
    cmdFeeList->setToolTip(common::PartnerTerm + QStringLiteral(" list"));
    // The term is lowered because it stands inside a sentence: with the term "Matter" the box
    // reads "Include matter details".
    chkIncMatters->setText(QStringLiteral("Include ") + common::MatterTerm.toLower() +
                           QStringLiteral(" details"));
    return true;
}

// The options nest: transactions only with matters, matters only with the full details.
void frmCR_Clients::chkFullDets_Click()
{
    // Only clearing matters here: full details may be printed without matters, so ticking this box
    // leaves the other two alone.
    if (!chkFullDets->isChecked()) {
        chkIncMatters->setChecked(false);
        chkIncTransactions->setChecked(false);
    }
}

void frmCR_Clients::chkIncMatters_Click()
{
    // Works in both directions: ticking pulls in the level above, full details, and clearing drops
    // the level below, transactions. Full details stays ticked when matters is cleared.
    if (chkIncMatters->isChecked())
        chkFullDets->setChecked(true);
    else
        chkIncTransactions->setChecked(false);
}

void frmCR_Clients::chkIncTransactions_Click()
{
    // The deepest level needs both levels above it. Clearing it changes nothing else, since
    // matters can be listed without transactions.
    if (chkIncTransactions->isChecked()) {
        chkFullDets->setChecked(true);
        chkIncMatters->setChecked(true);
    }
}

// Prints the criteria first, then the clients, and returns the page count read after EndPrint. The
// conditions name their columns through the alias c, so each query that takes them must call
// Client_Details c.
int frmCR_Clients::Build_Report()
{
    reportout::RepPrint rep;
    openReport(rep);

    // Every box that is empty sets no condition, so clients without a partner or a code are listed too.
    reportout::SqlConditions where;
    where
        .between(QStringLiteral("c.Reference COLLATE NOCASE"), txtCliRef[0]->text(),
                 reportout::clientTo(txtCliRef[1]->text()))
        .equals(QStringLiteral("c.Partner COLLATE NOCASE"), txtPartner->text())
        .equals(QStringLiteral("c.ClientType COLLATE NOCASE"), txtClientType->text())
        .equals(QStringLiteral("c.Local COLLATE NOCASE"), txtLocality->text())
        .equals(QStringLiteral("c.GenRef COLLATE NOCASE"), txtGeneralRef->text());
    const QString will = cboWillMade->currentText();
    // "Ignore" adds no condition, so both kinds of client stay in. For "No" the Null test is
    // needed because in SQL a Null compared with 0 is not true: a client whose Will is Null would
    // otherwise appear under neither "Yes" nor "No".
    if (will != QLatin1String("Ignore"))
        where.add(will == QLatin1String("Yes") ? QStringLiteral("c.Will <> 0")
                                               : QStringLiteral("(c.Will = 0 OR c.Will IS NULL)"));

    ReportColumns line{0, 100};
    line.boldAt({0});
    line.setUp(rep);
    // Shows the range as it was typed, whereas the query takes its upper end through clientTo.
    line.print(rep, {QStringLiteral("From Reference: ") + txtCliRef[0]->text() +
                     QStringLiteral("     To Reference: ") + txtCliRef[1]->text() +
                     QStringLiteral("     Will Made: ") + will});
    line.print(rep, {common::PartnerTerm + QStringLiteral(": ") + txtPartner->text() +
                     QStringLiteral("     Cliient Type: ") + txtClientType->text() +
                     QStringLiteral("     Locality: ") + txtLocality->text() +
                     QStringLiteral("     General Ref.: ") + txtGeneralRef->text()});

    // Counts clients and not joined rows, because both printers step the progress once for each
    // client. Zero also tells them to stop before reading anything.
    const int count =
        common::DataConnection
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Client_Details c") + where.where(), where.params())
            .toInt();
    // Matters and transactions are looked at only inside the full printer; the plain list takes no
    // notice of those boxes.
    if (chkFullDets->isChecked())
        Print_Client_Details(rep, where.where(), where.params(), count);
    else
        Print_Client_List_Line(rep, where.where(), where.params(), count);
    rep.EndPrint();
    reportout::Close_Progress();
    return rep.MaxPage;
}

void frmCR_Clients::Print_Client_List_Line(reportout::RepPrint &rep, const QString &where,
                                           const platform::db::Params &params, int count)
{
    // Nine numbers serve eight headings, as the leading 0 is not the width of a cell. The cells
    // filled below are therefore numbered 0 to 7.
    ReportColumns c{0, 11, 35, 14, 8, 8, 8, 8, 8};
    c.headings({QStringLiteral("Reference"), QStringLiteral("Client Name"), QStringLiteral("Home Phone"),
                QStringLiteral("Will"), common::PartnerTerm.left(1) + QStringLiteral("C"),
                QStringLiteral("CT"), QStringLiteral("LC"), QStringLiteral("GC")});
    c.whole({0}, reportout::WidestClient).whole({4, 5, 6, 7}, WidestCode);
    c.setUp(rep);
    // Printed before the test for no clients, so an empty report still shows its headings.
    rep.DoColumnHeader();
    if (count == 0)
        return;
    reportout::Show_Progress(QStringLiteral("Creating Report"), count);
    // Only the columns the line prints, taken by position as the read steps (a Null reads as an empty text),
    // each into its cell's own buffer, kept from line to line.
    const QString yes = QStringLiteral("Yes");
    const QString no = QStringLiteral("No");
    // The read is by position, so the order of the selected columns, the indexes in the callback
    // and the order of the headings must change together.
    common::DataConnection.forEachStep(
        QStringLiteral("SELECT c.Reference, c.First_Name, c.Last_Name, c.Home_Phone, c.Will, c.Partner, "
                       "c.ClientType, c.Local, c.GenRef FROM Client_Details c") +
            where + QStringLiteral(" ORDER BY c.Reference COLLATE NOCASE"),
        params, [&](const platform::db::RowView &row) {
            reportout::Step_Progress();
            row.textInto(0, c.texts[0]);
            // Two selected columns share one cell, which puts each later column one cell to the
            // left of its position in the query. Trimming removes the joining space when a name is
            // missing: no first name and "Smith" gives "Smith", not " Smith".
            c.texts[1] = joined(row.text(1), QLatin1StringView(" "), row.text(2)).trimmed();
            row.textInto(3, c.texts[2]);
            c.texts[3] = row.integer(4) != 0 ? yes : no;
            // Partner, client type, locality and general code move from columns 5 to 8 into cells
            // 4 to 7.
            for (int column = 5; column <= 8; ++column)
                row.textInto(column, c.texts[column - 1]);
            c.print(rep);
        });
}

// Builds one query as wide as the options ask for and prints from the records that forEachClient
// makes of its rows. The where text goes after the joins and before the ordering, so it can be
// appended unchanged.
void frmCR_Clients::Print_Client_Details(reportout::RepPrint &rep, const QString &where,
                                         const platform::db::Params &params, int count)
{
    rep.DoLineBreak();
    ReportColumns person = clientRecordLayout();
    person.setUp(rep);
    if (count == 0)
        return;
    const bool matters = chkIncMatters->isChecked();
    // Transactions count only together with matters, since their join is added on top of the
    // matter join.
    const bool lines = matters && chkIncTransactions->isChecked();
    QString sql = QStringLiteral("SELECT ") + clientColumns();
    if (matters)
        sql += QStringLiteral(", ") + matterColumns();
    if (lines)
        sql += QStringLiteral(", ") + lineColumns();
    sql += QStringLiteral(" FROM Client_Details c");
    // A left join keeps a client who has no matters; an inner join would drop that client from the
    // report although it was counted.
    if (matters)
        sql += QStringLiteral(
            " LEFT JOIN Matter_Details m ON m.Reference COLLATE NOCASE = c.Reference COLLATE NOCASE");
    if (lines)
        sql += linesJoin();
    // The client reference leads the ordering, which keeps a client's joined rows next to each
    // other. Matter number and then the order of the lines only sort within that.
    sql += where + QStringLiteral(" ORDER BY c.Reference COLLATE NOCASE");
    if (matters)
        sql += QStringLiteral(", m.Number COLLATE NOCASE");
    if (lines)
        sql += QStringLiteral(", ") + linesOrder();

    // Declared outside the callback so that one set of descriptions serves the partners and the
    // matters' fee earners of the whole run.
    DescriptionCache feeEarners(QStringLiteral("FeeEarners"));
    ReportColumns block = matterBlockLayout();
    ListingOptions options; // running balances, no opening balance
    reportout::Show_Progress(QStringLiteral("Creating Report"), count);
    // The two flags passed here are the ones that chose the columns above, so the reader and the
    // query agree on what each row holds.
    forEachClient(sql, params, matters, lines, [&](ClientRecord &client) {
        reportout::Step_Progress();
        const auto f = [&client](const char *column) { return client.text(QString::fromLatin1(column)); };
        const QString partner = f("Partner");
        person.print(rep, {QStringLiteral("Reference:"), f("Reference"), QStringLiteral("Old Reference:"),
                           f("OldRef")});
        person.print(rep, {QStringLiteral("First Name:"), f("First_Name"), QStringLiteral("Home Phone:"),
                           f("Home_Phone")});
        person.print(rep, {QStringLiteral("Last Name:"), f("Last_Name"), QStringLiteral("Work Phone:"),
                           f("Work_Phone")});
        person.print(rep, {QStringLiteral("Address:"), f("Address1"), QStringLiteral("Fax:"), f("Fax")});
        person.print(rep, {QString(), f("Address2"), QStringLiteral("Mobile:"), f("Mobile_Phone")});
        person.print(rep, {QString(), f("Address3"), QStringLiteral("Email:"), f("Email")});
        person.print(rep, {QString(), f("Address4") + u' ' + f("PostCode"), QStringLiteral("Will Made:"),
                           client.will ? QStringLiteral("Yes") : QStringLiteral("No")});
        person.print(rep, {QStringLiteral("Tax Number:"), f("TaxNumber")});
        // Only the first ten characters of the date are parsed, so "2024-03-05 00:00:00" is read
        // as "2024-03-05". Text in another form gives an invalid QDate.
        person.print(rep,
                     {common::PartnerTerm + u':',
                      (partner + QStringLiteral("  ") + feeEarners.of(partner)).trimmed(),
                      QStringLiteral("Take On Date:"),
                      dateText(QDate::fromString(f("TakeOnDate").left(10), QStringLiteral("yyyy-MM-dd")))});
        person.print(rep, {QStringLiteral("Memo:"), memoLine(f("Memo"))});
        if (matters) {
            // Printed even when the client has no matters; with the term "Matter" it reads
            // "MATTERS:-".
            person.print(rep, {common::MatterTerm.toUpper() + QStringLiteral("S:-")});
            for (const MatterRecord &m : client.matters) {
                printMatterBlock(rep, block, m, feeEarners.of(m.feeEarner), {false, true});
                if (lines) {
                    printMatterTransactions(rep, m.lines, options);
                    // The transaction listing is not given this layout, so the block's columns are
                    // set again before the blank row and the next matter.
                    block.setUp(rep);
                }
                block.print(rep, {});
            }
            // Returns to the client columns after the matter blocks; without this the next
            // client's rows would follow the wrong layout.
            person.setUp(rep);
        }
        rep.DoLineBreak();
    });
}

} // namespace clientreports
