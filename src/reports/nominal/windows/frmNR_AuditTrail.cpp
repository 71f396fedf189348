#include "reports/nominal/windows/frmNR_AuditTrail.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "posting/Codes.h"
#include "reportout/ReportColumns.h"
#include "reportout/ReportTexts.h"
#include "reportout/windows/frmProgress.h"
#include "widgets/Controls.h"

#include <algorithm>

#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace nominalreports {

using platform::runtime::Currency;
using posting::TransType;

QString lineAccountSql()
{
    // Each ledger holds at most one line per transaction line.
    return QStringLiteral("CASE WHEN am.TransLink IS NOT NULL THEN am.MatterRef WHEN ac.TransLink IS NOT "
                          "NULL THEN ac.CreditorRef "
                          "WHEN at.TransLink IS NOT NULL THEN at.MatterRef ELSE '' END AS Account");
}

namespace {
namespace audit {

// The joins of lineAccountSql().
const QString kAccountJoins =
    QStringLiteral(" LEFT JOIN MatterTrans am ON am.TransLink = t.Number AND am.SubLink = t.SubNumber"
                   " LEFT JOIN CreditorTrans ac ON ac.TransLink = t.Number AND ac.SubLink = t.SubNumber"
                   " LEFT JOIN TimeTrans at ON at.TransLink = t.Number AND at.SubLink = t.SubNumber"
                   " LEFT JOIN NominalTrans x ON x.TransLink = t.Number AND x.SubLink = t.SubNumber");

} // namespace audit
} // namespace

QString auditTrailSql(const QString &where, const QString &order)
{
    // A row a nominal line: one seek of (TransLink, SubLink, NomCode) a line where a subquery a code cost
    // a seek and a cursor each. The line's codes are put in order by the report, not by the statement: a
    // server's merge join gives the lines in order but sorted every line's codes again. A cost payment's
    // or credit note's first line is shown without the VAT its later lines carry.
    return QStringLiteral("SELECT t.Date, t.Number, t.SubNumber, t.Reference, t.Details, t.Type, t.Net, "
                          "t.Vat, %1, x.NomCode, CASE WHEN t.SubNumber = 1 AND t.Type IN (?, ?) THEN (SELECT "
                          "SUM(v.Vat) FROM Transactions v WHERE v.Number = t.Number AND v.SubNumber > 1) "
                          "END AS LaterVat")
               .arg(lineAccountSql()) +
           QStringLiteral(" FROM Transactions t") + audit::kAccountJoins + QStringLiteral(" WHERE ") + where +
           QStringLiteral(" ORDER BY ") + order;
}

platform::db::Params auditTrailParams(const platform::db::Params &selection)
{
    platform::db::Params params = {posting::codeText(TransType::CostPayment),
                                   posting::codeText(TransType::CreditNote)};
    for (int i = 0; i < selection.size(); ++i)
        params.append(platform::db::Param(selection.at(i)));
    return params;
}

frmNR_AuditTrail::frmNR_AuditTrail()
    : TransSelectionWindow(true, QStringLiteral("Select by Transaction Number")),
      Frame1(widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Display"))),
      optDisplayType{widgets::named<QRadioButton>(Frame1, "optDisplayType_0", QStringLiteral("Net + VAT")),
                     widgets::named<QRadioButton>(Frame1, "optDisplayType_1", QStringLiteral("Gross + VAT"))}
{
    setWindowTitle(QStringLiteral("Audit Trail"));
    auto *box = new QVBoxLayout(Frame1);
    box->addWidget(optDisplayType[0]);
    box->addWidget(optDisplayType[1]);
    grid->addWidget(Frame1, 0, 6, 3, 1, Qt::AlignTop);
    finish();
}

bool frmNR_AuditTrail::Form_Load()
{
    if (!TransSelectionWindow::Form_Load())
        return false;
    optDisplayType[0]->setChecked(true);
    return true;
}

int frmNR_AuditTrail::Build_Report()
{
    const TransSelection s = selection();
    const bool netAndVat = optDisplayType[0]->isChecked();
    reportout::RepPrint rep;
    openReport(rep);
    reportout::printBoldLine(rep, s.criteria);
    // The type column is wide enough for every type code ("CP" would be cut to "C" in 4).
    reportout::ReportColumns c{0, 8, 9, 10, 6, 6, 6, 9, 20, 5, 10, 10};
    c.headings({QString(), QString(), QStringLiteral("Account"), QStringLiteral("Nom1"),
                QStringLiteral("Nom2"), QStringLiteral("Nom3"), QStringLiteral("Reference"),
                QStringLiteral("Details"), QStringLiteral("TT"),
                netAndVat ? QStringLiteral("Net") : QStringLiteral("Vat"),
                netAndVat ? QStringLiteral("Vat") : QStringLiteral("Gross")});
    c.right({6});
    c.amounts({9, 10})
        .whole({2}, reportout::WidestMatter)
        .whole({3, 4, 5}, WidestCode)
        .whole({6}, WidestReference);
    leadingColumns(c);
    c.setUp(rep);
    rep.DoColumnHeader();

    const qint64 count =
        common::DataConnection
            .query(QStringLiteral("SELECT COUNT(*) AS n FROM Transactions t WHERE ") + s.where, s.params)
            .integer(QStringLiteral("n"));
    if (count > 0) {
        reportout::Show_Progress(QStringLiteral("Creating Report"), static_cast<qint32>(count));
        const QString sql = auditTrailSql(s.where, s.order);
        const platform::db::Params params = auditTrailParams(s.params);
        // The statement's columns by position: a listing of every line reads millions of values.
        enum Column {
            Date,
            Number,
            SubNumber,
            Reference,
            Details,
            Type,
            Net,
            Vat,
            Account,
            NomCode,
            LaterVat
        };
        const QString costsIssued = posting::codeText(TransType::CostsIssued);
        const QString costPayment = posting::codeText(TransType::CostPayment);
        const QString creditNote = posting::codeText(TransType::CreditNote);
        qint64 previous = 0;
        qint64 lineNumber = 0;
        qint64 lineSub = 0;
        bool started = false;
        int codes = 0;
        // The line's three lowest codes in order, case-blind as the codes are kept.
        const auto keepCode = [&c, &codes](const QString &code) {
            int at = codes;
            while (at > 0 && code.compare(c.texts[3 + at - 1], Qt::CaseInsensitive) < 0)
                --at;
            if (at >= 3)
                return;
            for (int i = std::min(codes, 2); i > at; --i)
                c.texts[3 + i] = c.texts[3 + i - 1];
            c.texts[3 + at] = code;
            codes = std::min(codes + 1, 3);
        };
        common::DataConnection.forEachStep(sql, params, [&](const platform::db::RowView &row) {
            const qint64 number = row.integer(Number);
            const qint64 sub = row.integer(SubNumber);
            if (started && number == lineNumber && sub == lineSub) {
                keepCode(row.text(NomCode));
                return;
            }
            if (started)
                c.print(rep);
            started = true;
            lineNumber = number;
            lineSub = sub;
            reportout::Step_Progress();
            // Every cell is set: a cleared text would only be freed to be filled again.
            const bool first = number != previous;
            c.texts[s.byDate ? 1 : 0] = first ? QString::number(number) : QString();
            c.texts[s.byDate ? 0 : 1] = first ? reportout::dateText(row.date(Date)) : QString();
            previous = number;
            c.texts[2] = row.text(Account);
            // A line without a nominal line has a row of its own with no code.
            c.texts[3] = row.text(NomCode);
            c.texts[4] = QString();
            c.texts[5] = QString();
            codes = 1;
            c.texts[6] = row.text(Reference);
            c.texts[7] = row.text(Details);
            const QString typeText = row.text(Type);
            c.texts[8] = typeText;
            Currency net = row.currency(Net);
            Currency vat = row.currency(Vat);
            // Only three types are shown their own way: each compared whole, not looked up among them all.
            if (typeText == costsIssued) {
                if (sub == 1)
                    vat = Currency();
                else
                    net = Currency();
            } else if ((typeText == costPayment || typeText == creditNote) && sub == 1) {
                net = net - row.currency(LaterVat);
            }
            c.texts[9] = reportout::moneyText(netAndVat ? net : vat);
            c.texts[10] = reportout::moneyText(netAndVat ? vat : net + vat);
        });
        if (started)
            c.print(rep);
    }
    reportout::Close_Progress();
    rep.EndPrint();
    return rep.MaxPage;
}

} // namespace nominalreports
