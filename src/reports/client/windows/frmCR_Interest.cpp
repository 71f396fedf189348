/*
 * Works out and prints the interest earned by money in matters' client accounts. Ledger lines
 * become signed moves, and the moves become spans that each carry a capital, a rate band and two
 * dates. One window prints a single matter's spans with a running total; the other prints one line
 * a matter for a range of clients. Both load the rate table once at the start of a run and use the
 * same conversion of lines to moves, so they count a matter's money alike.
 */
#include "reports/client/windows/frmCR_Interest.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/os/Clock.h"
#include "posting/Codes.h"
#include "reportout/ReportBounds.h"
#include "reportout/ReportColumns.h"
#include "reportout/windows/frmProgress.h"
#include "reports/client/BillFigures.h"
#include "reports/client/windows/MatterList.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include <memory>

namespace clientreports {

using common::MatterTerm;
using reportout::BoxKind;
using reportout::ReportColumns;

namespace {
namespace interest {

const QString kDayFirst = QStringLiteral("dd/MM/yyyy");

// An empty or malformed To date becomes today, as the box then shows.
QDate toDateOf(QLineEdit *box)
{
    // Writing the date back matters because the criteria line prints the box's text, not the
    // returned date. Callers therefore run this before printCriteria. The From date gets no such
    // default and is passed on as boxDate returns it.
    QDate to = reportout::boxDate(box->text());
    if (!to.isValid()) {
        to = platform::os::today();
        box->setText(to.toString(kDayFirst));
    }
    return to;
}

} // namespace interest
} // namespace

// Turns ledger lines into signed amounts and keeps their order. A client credit of 1000 followed
// by a client debit of 250 gives +1000 and -250. Lines on any other side, such as the office
// account, add no move.
QVector<periodend::ClientMove> clientMovesOf(const QVector<MatterLine> &lines)
{
    QVector<periodend::ClientMove> moves;
    for (const MatterLine &line : lines) {
        if (line.isMemo())
            continue;
        const auto side = posting::sideOf(line.side);
        if (side == posting::Side::ClientCredit)
            moves.push_back({line.date, line.net});
        else if (side == posting::Side::ClientDebit)
            moves.push_back({line.date, -line.net});
    }
    return moves;
}

// ---- one matter, span by span

frmCR_InterestAccount::frmCR_InterestAccount()
{
    // The matter row takes slot 2 of Label1, while the date pair is handed the start of the array
    // for its own labels.
    setWindowTitle(QStringLiteral("Interest On Account"));
    txtMatterRef = boxRow(0, 0, "Label1_2", QStringLiteral("For ") + MatterTerm, "txtMatterRef",
                          "cmdMatterList", MatterTerm + QStringLiteral(" list"), &Label1[2], &cmdMatterList);
    datePair(1, QStringLiteral("Calculate Interest From"), txtDate, cmdDate, {.labels = Label1});
    finish();
    criteria.box(txtMatterRef, cmdMatterList, BoxKind::Matter);
}

bool frmCR_InterestAccount::Form_Load()
{
    if (!ClientReportWindow::Form_Load())
        return false;
    // The To box starts at today in the same day-first form that toDateOf writes.
    txtDate[1]->setText(platform::os::today().toString(interest::kDayFirst));
    txtMatterRef->setFocus();
    return true;
}

// The matter box may not stay empty: OK waits for a matter on file.
void frmCR_InterestAccount::cmdOk_Click()
{
    if (!reportout::isKnownMatter(txtMatterRef->text())) {
        txtMatterRef->setFocus();
        return;
    }
    Run_Report();
}

int frmCR_InterestAccount::Build_Report()
{
    const periodend::InterestTable table = periodend::InterestTable::load(common::DataConnection);
    reportout::RepPrint rep;
    openReport(rep);
    // Has to come before printCriteria, which reads the To box again and would otherwise print it
    // empty or malformed.
    const QDate to = interest::toDateOf(txtDate[1]);
    const QDate from = reportout::boxDate(txtDate[0]->text());
    const QString matter = txtMatterRef->text();
    printCriteria(rep, QStringLiteral("For: ") + matter + QStringLiteral("   ") +
                           QStringLiteral("Interest calculated from: ") + txtDate[0]->text() +
                           QStringLiteral("  To: ") + txtDate[1]->text());
    ReportColumns columns{0, 12, 11, 10, 10, 16, 17};
    columns.headings({QStringLiteral("Capital"), QStringLiteral("Date"), QStringLiteral("Days"),
                      QStringLiteral("Rate"), QStringLiteral("Current Interest"),
                      QStringLiteral("Cumulative Interest")});
    // Days and rate are plain numbers, so they are only aligned to the right; the money columns
    // are marked as amounts on the next line.
    columns.right({2, 3});
    columns.amounts({0, 4, 5}).whole({1}, reportout::WidestDate);
    columns.setUp(rep);
    rep.DoColumnHeader();

    // Only the four columns of the matter's client-account lines that its moves are made of (OK has
    // found the matter on file): not the matter's record and its client's names again on every line.
    QVector<MatterLine> lines;
    common::DataConnection.forEachStep(
        QStringLiteral(
            "SELECT t.Date, t.Type, mt.DebitCredit, t.Net FROM MatterTrans mt INNER JOIN Transactions "
            "t ON t.Number = mt.TransLink AND t.SubNumber = mt.SubLink WHERE mt.MatterRef COLLATE "
            "NOCASE = ? COLLATE NOCASE AND ") +
            clientAccountLines() + QStringLiteral(" ORDER BY ") + linesOrder(),
        {matter}, [&lines](const platform::db::RowView &row) {
            // Just the fields read here are filled and the rest of the MatterLine keeps its
            // defaults, so these lines serve clientMovesOf and not code that needs a complete
            // ledger line.
            MatterLine l;
            l.date = row.date(0);
            l.type = row.text(1);
            l.side = row.text(2);
            l.net = row.currency(3);
            lines.push_back(l);
        });
    const QVector<periodend::ClientMove> moves = clientMovesOf(lines);
    const std::vector<periodend::InterestSpan> spans = Client_Interest_Spans(moves, from, to, table);
    // Starts at zero and is passed by reference through all the spans, so the last column runs on
    // over the whole report and does not restart with each span.
    Currency cumulative;
    if (!spans.empty())
        reportout::Show_Progress(QStringLiteral("Creating Report"), static_cast<int>(spans.size()));
    // Progress counts spans, not printed lines, as one span may print several.
    for (const periodend::InterestSpan &span : spans) {
        reportout::Step_Progress();
        Print_Interest_Periods(rep, table, span, cumulative);
    }
    rep.EndPrint();
    reportout::Close_Progress();
    return rep.MaxPage;
}

// A line for each piece of the span its band's rate changes cut it into.
void frmCR_InterestAccount::Print_Interest_Periods(reportout::RepPrint &rep,
                                                   const periodend::InterestTable &table,
                                                   const periodend::InterestSpan &span, Currency &cumulative)
{
    // The capital stays the same through a span, but the rate of its band may change inside it, so
    // each piece is calculated with its own days and rate. If two pieces earn 2.50 and 1.25, the
    // cumulative column shows 2.50 and then 3.75, added to what earlier spans left.
    for (const periodend::InterestTable::Piece &piece : table.pieces(span.start, span.end, span.band)) {
        const Currency earned = periodend::Calc_Interest(span.capital, piece.days, piece.rate);
        cumulative += earned;
        // The table holds the rate as a fraction: 0.025 becomes 2.5 and prints as 2.500.
        const float percent = piece.rate * 100.0f;
        QStringList cells = {amountText(span.capital),    piece.start.toString(interest::kDayFirst),
                             QString::number(piece.days), QString::number(double(percent), 'f', 3),
                             amountText(earned),          amountText(cumulative)};
        rep.DoDetail(cells, QList<bool>(cells.size(), false));
    }
}

// ---- every matter of a range of clients

Currency frmCR_InterestClient::Calc_Client_Interest_Span(const MatterRecord &m, const QDate &from,
                                                         const QDate &to,
                                                         const periodend::InterestTable &table)
{
    // Follows the same path as the single-matter report but adds the spans up instead of printing
    // them. It reads m.lines, so the record must have been loaded with its lines.
    return Spans_Interest(Client_Interest_Spans(clientMovesOf(m.lines), from, to, table), table);
}

frmCR_InterestClient::frmCR_InterestClient()
{
    setWindowTitle(QStringLiteral("Interest on Client Accounts"));
    clientPair(0, txtCliRef, cmdClientList);
    datePair(1, QStringLiteral("Calculate interest from"), txtDate, cmdDate,
             {.from = "Label1_2", .to = "Label1_3"});
    finish();
}

void frmCR_InterestClient::cmdOk_Click()
{
    // Called for its effect on the box: the To date is filled in before the run starts.
    // Build_Report calls it again to get the date itself.
    interest::toDateOf(txtDate[1]);
    Run_Report();
}

int frmCR_InterestClient::Build_Report()
{
    // Held by shared pointer because the prepare callback captures by value; the callback then
    // keeps the table alive without copying it.
    const auto table =
        std::make_shared<periodend::InterestTable>(periodend::InterestTable::load(common::DataConnection));
    const QDate to = interest::toDateOf(txtDate[1]);
    const QDate from = reportout::boxDate(txtDate[0]->text());
    reportout::RepPrint rep;
    openReport(rep);
    printCriteria(rep, QStringLiteral("From Reference: ") + txtCliRef[0]->text() +
                           QStringLiteral("     To Reference: ") + txtCliRef[1]->text() +
                           QStringLiteral("     Interest calculated from: ") + txtDate[0]->text() +
                           QStringLiteral("   To: ") + txtDate[1]->text());
    MatterList list;
    list.columns = ReportColumns{0, 12, 20, 22, 7, 13, 13, 13};
    list.columns.headings({MatterTerm + QStringLiteral(" Ref."), QStringLiteral("Client Name"),
                           QStringLiteral("Description"), QStringLiteral("FE"),
                           QStringLiteral("Office Balance"), QStringLiteral("Client Balance"),
                           QStringLiteral("Interest")});
    list.columns.amounts({4, 5, 6}).whole({0}, reportout::WidestMatter).whole({3}, WidestCode);
    // The range is on the client's reference, whereas the list is ordered by matter number, so the
    // matters of one client need not stand together.
    list.where.between(QStringLiteral("m.Reference COLLATE NOCASE"), txtCliRef[0]->text(),
                       reportout::clientTo(txtCliRef[1]->text()));
    list.order = QStringLiteral("m.Number COLLATE NOCASE");
    // The interest is calculated from each matter's lines, so they must be loaded; linesOn limits
    // them to the client account, as in the single-matter report.
    list.withLines = true;
    list.linesOn = clientAccountLines();
    // One value shared by the callbacks below, holding the interest of the matter in hand. prepare
    // overwrites it for each matter, so it must run before skip, detail and amounts are asked
    // about the same matter.
    auto earned = std::make_shared<Currency>();
    list.prepare = [=](MatterRecord &m) { *earned = Calc_Client_Interest_Span(m, from, to, *table); };
    // A matter that earned nothing is skipped even if it has an office or client balance.
    list.skip = [earned](const MatterRecord &) { return *earned == Currency(); };
    list.detail = [earned](const MatterRecord &m) {
        return QStringList{m.number,           clientName(m),        m.description,
                           m.feeEarner,        amountText(m.office), amountText(m.client),
                           amountText(*earned)};
    };
    // The order here fixes what sums[0], sums[1] and sums[2] mean in totalLine: office balance,
    // client balance and interest.
    list.amounts = [earned](const MatterRecord &m) { return QVector<Currency>{m.office, m.client, *earned}; };
    list.totalLine = [](const QVector<Currency> &sums, int) {
        return QStringList{
            QString(),           QString(),           QString(),          QStringLiteral("Total:"),
            amountText(sums[0]), amountText(sums[1]), amountText(sums[2])};
    };
    printMatterList(rep, list);
    return rep.MaxPage;
}

} // namespace clientreports
