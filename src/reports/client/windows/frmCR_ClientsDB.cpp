/*
 * Selects clients by the database codes they hold and prints those that hold every code entered,
 * as a list or as full records. The constructor makes one row for each code, with a box, a button
 * and a description label, and attaches txtDBCode_Validate to each box. That check fills the label
 * and refuses unknown or repeated codes. OK runs the report only if a code was entered, and
 * Build_Report then makes one SQL condition for each code and prints through a single read of the
 * clients.
 */
#include "reports/client/windows/frmCR_ClientsDB.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/ui/Validation.h"
#include "reportout/windows/frmProgress.h"
#include "reports/client/BillFigures.h"
#include "reports/client/MatterLedger.h"
#include "reports/client/MatterPrint.h"
#include "widgets/CodeBox.h"
#include "widgets/Controls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace clientreports {

using reportout::ReportColumns;

// The instruction text takes row 0, so the row for code i sits at i + 1 and the check box follows
// at Codes + 1. The control names count from 0: the first box, txtDBCode_0, is in row 1.
frmCR_ClientsDB::frmCR_ClientsDB()
    : Label1(widgets::named<QLabel>(this, "Label1",
                                    QStringLiteral("Enter the database codes to select the clients by:-")))
{
    setWindowTitle(QStringLiteral("Client Details by Database Codes"));
    offerToEveryUser();
    grid->addWidget(Label1, 0, 0, 1, 4);
    for (int i = 0; i < Codes; ++i) {
        // The names are held in local arrays because boxRow receives bare pointers into them,
        // which must stay valid during the call.
        const QByteArray box = QByteArrayLiteral("txtDBCode_") + QByteArray::number(i);
        const QByteArray button = QByteArrayLiteral("cmdDBCode_") + QByteArray::number(i);
        const QByteArray label = QByteArrayLiteral("Label2_") + QByteArray::number(i);
        txtDBCode[i] = boxRow(i + 1, 0, label.constData(), QString(), box.constData(), button.constData(),
                              QStringLiteral("Database code list"), nullptr, &cmdDBCode[i]);
        labDBCode[i] = widgets::named<QLabel>(this, QStringLiteral("labDBCode_%1").arg(i));
        labDBCode[i]->setMinimumWidth(200);
        grid->addWidget(labDBCode[i], i + 1, 3);
        criteria.box(txtDBCode[i], cmdDBCode[i], reportout::BoxKind::Code, QStringLiteral("DBCodes"));
        // The index is captured by value, as the check runs long after the loop variable has gone.
        validation()->setCheck(txtDBCode[i], [this, i] { return txtDBCode_Validate(i); });
    }
    chkFullDets = checkRow(Codes + 1, "chkFullDets", QStringLiteral("Full details"));
    finish();
}

// Returns true to accept the box. An empty box is accepted without a query, which also means that
// empty boxes never count as duplicates of each other.
bool frmCR_ClientsDB::txtDBCode_Validate(int i)
{
    const QString code = txtDBCode[i]->text();
    // Cleared before any test, so a refused or emptied box does not keep the description of its
    // former code.
    labDBCode[i]->clear();
    if (code.isEmpty())
        return true;
    const platform::db::Recordset rs = common::DataConnection.query(
        QStringLiteral("SELECT Description FROM DBCodes WHERE Code COLLATE NOCASE = ? COLLATE NOCASE"),
        {code});
    if (rs.eof()) {
        widgets::Refuse_Unknown_Code(txtDBCode[i], cmdDBCode[i]);
        return false;
    }
    labDBCode[i]->setText(rs.text(QStringLiteral("Description")));
    // Skips the box itself, which would otherwise match its own text. If box 0 holds "A" and "A"
    // is entered in box 2, the description just written to label 2 gives way to "Duplicate Code"
    // and the entry is refused.
    for (int k = 0; k < Codes; ++k)
        if (k != i && txtDBCode[k]->text() == code) {
            labDBCode[i]->setText(QStringLiteral("Duplicate Code"));
            return false;
        }
    return true;
}

void frmCR_ClientsDB::cmdOk_Click()
{
    // The first filled box is enough to start the report, whichever row it is in. With none filled
    // the window closes instead; Build_Report would have no condition and would select every
    // client.
    for (QLineEdit *box : txtDBCode)
        if (!box->text().isEmpty()) {
            Run_Report();
            return;
        }
    unload();
}

// Returns the page count, read after EndPrint. When no client matches, the report still has its
// line of codes but no column headings.
int frmCR_ClientsDB::Build_Report()
{
    QStringList codes;
    QString listed;
    // Gaps between filled boxes do not matter, because only the filled ones are collected, in row
    // order.
    for (QLineEdit *box : txtDBCode)
        if (!box->text().isEmpty()) {
            codes << box->text();
            listed += box->text() + QStringLiteral("   ");
        }
    reportout::RepPrint rep;
    openReport(rep, {true, false, true});
    ReportColumns line{0, 100};
    line.boldAt({0});
    line.setUp(rep);
    line.print(rep, {QStringLiteral("For Database Codes: ") + listed});

    // The clients holding every chosen code, in one read.
    QString where;
    platform::db::Params params;
    // Each code gets its own EXISTS, since one ClientsDB row carries a single code. For "A" and
    // "B" the text is " WHERE EXISTS (...) AND EXISTS (...)", and a client with only "A" fails the
    // second test. EXISTS also yields each client once, where a join could repeat it.
    for (const QString &code : codes) {
        where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
                 QStringLiteral("EXISTS (SELECT 1 FROM ClientsDB d WHERE d.CliReference COLLATE NOCASE = "
                                "c.Reference COLLATE NOCASE AND d.DBCode COLLATE NOCASE = ? COLLATE NOCASE)");
        // Appended in the same pass as the condition, so the values stand in the order of the
        // question marks.
        params.append(code);
    }
    // Uses the same conditions as the read below, so the progress total matches the clients
    // stepped through.
    const int count =
        common::DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM Client_Details c") + where, params)
            .toInt();
    const bool full = chkFullDets->isChecked();
    if (count > 0) {
        reportout::Show_Progress(QStringLiteral("Creating Report"), count);
        ReportColumns list{0, 10, 41, 16, 8, 8, 8, 8};
        list.headings({QStringLiteral("Reference"), QStringLiteral("Client Name/Address"),
                       QStringLiteral("Home Phone"), QStringLiteral("Will"), QStringLiteral("PC"),
                       QStringLiteral("LC"), QStringLiteral("GC")});
        list.whole({0}, reportout::WidestClient).whole({4, 5, 6}, WidestCode);
        // The fourth column has no width of its own: its text prints whole.
        ReportColumns person{0, 13, 31, 17, 0};
        person.boldAt({0, 2});
        // One layout serves the whole run, so it is set up once here and not again for each
        // client. Only the list has column headings; the full record carries its labels in cells 0
        // and 2.
        if (full) {
            rep.DoLineBreak();
            person.setUp(rep);
        } else {
            list.setUp(rep);
            rep.DoColumnHeader();
        }
        DescriptionCache feeEarners(QStringLiteral("FeeEarners"));
        // The two false flags match a query that selects client columns only, without matters or
        // transaction lines. Both layouts read the same full set of columns, though the list
        // prints only some of them.
        forEachClient(
            QStringLiteral("SELECT ") + clientColumns() + QStringLiteral(" FROM Client_Details c") + where +
                QStringLiteral(" ORDER BY c.Reference COLLATE NOCASE"),
            params, false, false, [&](ClientRecord &client) {
                reportout::Step_Progress();
                const auto f = [&client](const char *column) {
                    return client.text(QString::fromLatin1(column));
                };
                const QString will = client.will ? QStringLiteral("Yes") : QStringLiteral("No");
                if (!full) {
                    // Trimming cuts the blanks left by empty address lines at the end: "Ann",
                    // "Lee" and "1 High St" alone give "Ann Lee   1 High St". Blanks from a gap in
                    // the middle remain.
                    list.print(rep, {f("Reference"),
                                     (f("First_Name") + u' ' + f("Last_Name") + QStringLiteral("   ") +
                                      f("Address1") + u' ' + f("Address2") + u' ' + f("Address3"))
                                         .trimmed(),
                                     f("Home_Phone"), will, f("Partner"), f("Local"), f("GenRef")});
                    // Leaves the callback for this client only; the read goes on to the next one.
                    return;
                }
                const QString partner = f("Partner");
                person.print(rep, {QStringLiteral("Reference:"), f("Reference"),
                                   QStringLiteral("Old Reference:"), f("OldRef")});
                person.print(rep, {QStringLiteral("First Name:"), f("First_Name"),
                                   QStringLiteral("Home Phone:"), f("Home_Phone")});
                person.print(rep, {QStringLiteral("Last Name:"), f("Last_Name"),
                                   QStringLiteral("Work Phone:"), f("Work_Phone")});
                person.print(rep,
                             {QStringLiteral("Address:"), f("Address1"), QStringLiteral("Fax:"), f("Fax")});
                person.print(rep, {QString(), f("Address2"), QStringLiteral("Mobile:"), f("Mobile_Phone")});
                person.print(rep, {QString(), f("Address3"), QStringLiteral("Email:"), f("Email")});
                person.print(rep, {QString(), f("Address4"), QStringLiteral("Will Made:"), will});
                person.print(rep, {QStringLiteral("Tax Number:"), f("TaxNumber")});
                // The partner code is followed by its description, and trimming leaves an empty
                // cell if both are empty. The date is parsed from its first ten characters, so a
                // time part after the day is ignored.
                person.print(rep, {common::PartnerTerm + u':',
                                   (partner + QStringLiteral("  ") + feeEarners.of(partner)).trimmed(),
                                   QStringLiteral("Take On Date:"),
                                   dateText(QDate::fromString(f("TakeOnDate").left(10),
                                                              QStringLiteral("yyyy-MM-dd")))});
                rep.DoLineBreak();
            });
        // Inside the same test as Show_Progress, so the progress window is closed only when it was
        // opened.
        reportout::Close_Progress();
    }
    rep.EndPrint();
    return rep.MaxPage;
}

} // namespace clientreports
