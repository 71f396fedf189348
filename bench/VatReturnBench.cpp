// The VAT return over the whole practice, on the invoice and on the cash basis, and the bank reconciliation
// statement of every bank account, each laid out into the print-command file (no output), timed, with the
// process's peak memory; each VAT return beside its own statements run alone.
#include "BenchSupport.h"
#include "Benchmarks.h"
#include "ReportStatements.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/printer/Surface.h"
#include "reportout/RepPrint.h"
#include "reports/nominal/BankRecReports.h"
#include "reports/nominal/VatReturn.h"

#include <QTemporaryDir>

namespace bench {

int runVatReturnBench(const Args &args)
{
    const QString data = args.text(QStringLiteral("data"));
    QTemporaryDir work;
    pointFoldersAt(work.path(), data);
    openPractice(data);
    readyForReports();
    common::CurrentUser = QStringLiteral("BENCH");
    platform::printer::MeasuringSurface surface;
    // Beside what one would write for it by hand: the reads of the lines it prints and sums, by kind, in the
    // order it walks them, with no count before each (the year is every line of the practice).
    const QString byCode = QStringLiteral("CASE WHEN LTRIM(TRIM(t.VatCode), '0123456789') = '' AND "
                                          "LENGTH(TRIM(t.VatCode)) BETWEEN 1 AND 9 THEN "
                                          "CAST(TRIM(t.VatCode) AS INTEGER) ELSE 0 END");
    const QString firstMatter =
        QStringLiteral("(SELECT MIN(m1.MatterRef) FROM MatterTrans m1 WHERE m1.TransLink = t.Number AND "
                       "m1.SubLink = (SELECT "
                       "MIN(m2.SubLink) FROM MatterTrans m2 WHERE m2.TransLink = t.Number))");
    const QString notVat = QStringLiteral("n.NomCode NOT IN ('8200', '7500', '8000', '7501')");
    // The kinds in order by the case-blind type, or by its text lower-cased once a row (the same order, and
    // a sort that does not fold both sides of every comparison).
    const auto everyBasisBy = [&](const QString &type) {
        return QStringList{
            QStringLiteral("SELECT Code, Rate FROM VAT_Rates WHERE Code >= 1 AND Code <= 15"),
            QStringLiteral(
                "SELECT t.Number, t.SubNumber, t.Type, t.VatCode, t.Net, t.Vat, CASE WHEN mt.DebitCredit "
                "LIKE 'C%' THEN 0 ELSE 1 END, %1, (SELECT MIN(c1.CreditorRef) FROM CreditorTrans c1 WHERE "
                "c1.TransLink = t.Number AND c1.SubLink = (SELECT MIN(c2.SubLink) FROM CreditorTrans c2 "
                "WHERE c2.TransLink = t.Number)) FROM Transactions t LEFT JOIN MatterTrans mt ON "
                "mt.TransLink = t.Number AND mt.SubLink = t.SubNumber WHERE (t.Type = 'SC' OR t.Type = "
                "'SI') AND t.VatCode > '0' ORDER BY %3, %2, t.Number, t.SubNumber")
                .arg(firstMatter, byCode, type),
            QStringLiteral(
                "SELECT t.Number, t.SubNumber, t.Type, t.VatCode, t.Net, t.Vat, CASE WHEN mt.DebitCredit "
                "LIKE 'C%' THEN 0 ELSE 1 END, %1, n.NomCode FROM Transactions t LEFT JOIN MatterTrans mt "
                "ON mt.TransLink = t.Number AND mt.SubLink = t.SubNumber LEFT JOIN NominalTrans n ON "
                "n.TransLink = t.Number AND %2 WHERE t.Type = 'BP' AND t.VatCode > '0' ORDER BY %3, "
                "t.Number, t.SubNumber, n.SubLink, n.NomCode")
                .arg(firstMatter, notVat, byCode),
            QStringLiteral(
                "SELECT t.Number, t.SubNumber, t.Type, t.VatCode, t.Net, t.Vat FROM Transactions t WHERE "
                "t.Type IN ('BR', 'PP') AND t.VatCode > '0' ORDER BY %2, %1, t.Number, t.SubNumber")
                .arg(byCode, type)};
    };
    const QStringList everyBasis = everyBasisBy(QStringLiteral("t.Type"));
    const QStringList everyBasisLowered = everyBasisBy(QStringLiteral("lower(CAST(t.Type AS TEXT))"));
    // A client's cost payments or credit notes with what each paid, and the matters' lines of one kind.
    const auto paid = [&notVat](const QString &type) {
        return QStringList{
            QStringLiteral(
                "SELECT bp.PaidTransNumber, bp.PaidTransSub, bp.Net, bp.Vat, t.Number, t.Type, "
                "t.VatCode FROM Transactions p INNER JOIN BillPayments bp ON bp.PaidTransNumber = "
                "p.Number AND bp.PaidTransSub = p.SubNumber INNER JOIN Transactions t ON bp.TransLink = "
                "t.Number AND bp.SubLink = t.SubNumber WHERE p.Type = '%1' ORDER BY bp.PaidTransNumber, "
                "bp.PaidTransSub, bp.TransLink, bp.SubLink, bp.Net, bp.Vat")
                .arg(type),
            QStringLiteral(
                "SELECT n.TransLink, n.NomCode FROM NominalTrans n WHERE n.TransLink IN (SELECT "
                "bp.TransLink FROM Transactions p INNER JOIN BillPayments bp ON bp.PaidTransNumber = "
                "p.Number AND bp.PaidTransSub = p.SubNumber WHERE p.Type = '%1') AND %2 ORDER BY "
                "n.TransLink, n.SubLink, n.NomCode")
                .arg(type, notVat)};
    };
    const auto matterLines = [&notVat, &byCode](const QString &type) {
        return QStringLiteral(
                   "SELECT t.Number, t.SubNumber, t.Type, t.VatCode, t.Net, t.Vat, mt.MatterRef, "
                   "mt.BillNumber, n.NomCode FROM Transactions t INNER JOIN MatterTrans mt ON t.Number "
                   "= mt.TransLink AND t.SubNumber = mt.SubLink LEFT JOIN NominalTrans n ON "
                   "n.TransLink = t.Number AND %1 WHERE t.Type = '%2' ORDER BY %3, t.Number, "
                   "t.SubNumber, n.SubLink, n.NomCode")
            .arg(notVat, type, byCode);
    };
    const QString billsLines =
        QStringLiteral(
            "SELECT b.MatterRef, b.BillNumber, m.TransLink, m.SubLink, m.DebitCredit, t.Type, t.VatCode, "
            "t.Net, t.Vat, "
            "n.NomCode FROM (SELECT DISTINCT mb.MatterRef, mb.BillNumber FROM Transactions bt INNER JOIN "
            "MatterTrans mb "
            "ON mb.TransLink = bt.Number AND mb.SubLink = bt.SubNumber WHERE bt.Type = 'CI' AND bt.SubNumber "
            "= 1 AND "
            "mb.BillNumber >= 0) b INNER JOIN MatterTrans m ON m.MatterRef COLLATE NOCASE = b.MatterRef "
            "COLLATE NOCASE AND m.BillNumber = "
            "b.BillNumber INNER JOIN Transactions t ON t.Number = m.TransLink AND t.SubNumber = m.SubLink "
            "LEFT JOIN "
            "NominalTrans n ON n.TransLink = m.TransLink AND %1 WHERE t.Type NOT IN ('CI', 'CP', 'CC') AND "
            "m.DebitCredit <> 'CD' ORDER BY b.MatterRef COLLATE NOCASE, b.BillNumber, m.TransLink, "
            "m.SubLink, n.SubLink, "
            "n.NomCode")
            .arg(notVat);
    // The same bills' lines with no probe of the matter lines' bill index for each bill: every matter line
    // of a bill number joined to its transaction and kept where its matter and bill, lower-cased once, are
    // among the bills' (one hash of each side), in the same order.
    const QString billsLinesHashed =
        QStringLiteral(
            "SELECT m.MatterRef, m.BillNumber, m.TransLink, m.SubLink, m.DebitCredit, t.Type, t.VatCode, "
            "t.Net, "
            "t.Vat, n.NomCode FROM MatterTrans m INNER JOIN Transactions t ON t.Number = m.TransLink AND "
            "t.SubNumber = m.SubLink LEFT JOIN NominalTrans n ON n.TransLink = m.TransLink AND %1 WHERE "
            "t.Type "
            "NOT IN ('CI', 'CP', 'CC') AND m.DebitCredit <> 'CD' AND m.BillNumber >= 0 AND "
            "(lower(CAST(m.MatterRef AS TEXT)), m.BillNumber) IN (SELECT lower(CAST(mb.MatterRef AS TEXT)), "
            "mb.BillNumber FROM Transactions bt INNER JOIN MatterTrans mb ON mb.TransLink = bt.Number AND "
            "mb.SubLink = bt.SubNumber WHERE bt.Type = 'CI' AND bt.SubNumber = 1 AND mb.BillNumber >= 0) "
            "ORDER "
            "BY lower(CAST(m.MatterRef AS TEXT)), m.BillNumber, m.TransLink, m.SubLink, n.SubLink, n.NomCode")
            .arg(notVat);
    const QStringList invoiceLines =
        paid(QStringLiteral("CC")) +
        QStringList{matterLines(QStringLiteral("CC")), matterLines(QStringLiteral("CI"))};
    const QStringList invoiceBasis = everyBasis + QStringList{billsLines} + invoiceLines;
    const QStringList invoiceBasisHashed = everyBasisLowered + QStringList{billsLinesHashed} + invoiceLines;
    const QStringList cashLines = paid(QStringLiteral("CP")) + QStringList{matterLines(QStringLiteral("CP"))};
    const QStringList cashBasis = everyBasis + cashLines;
    const QStringList cashBasisLowered = everyBasisLowered + cashLines;
    for (const char *basis : {"I", "C"}) {
        int pages = 0;
        reportBesideFastestStatements(
            QStringLiteral("VAT return, the whole year, basis ") + QString::fromLatin1(basis),
            [&] {
                return secondsOf([&] {
                    reportout::RepPrint rep;
                    rep.PrintObj = &surface;
                    rep.Title = QStringLiteral("Vat Analysis");
                    rep.DoHeader();
                    nominalreports::VatReturnCriteria c;
                    c.fromText = QStringLiteral("1");
                    c.toText = QStringLiteral("12");
                    c.vatType = QString::fromLatin1(basis);
                    nominalreports::Print_Vat_Return(rep, common::DataConnection, c);
                    rep.EndPrint();
                    pages = rep.MaxPage;
                });
            },
            *basis == 'I' ? QVector<QStringList>{invoiceBasis, invoiceBasisHashed}
                          : QVector<QStringList>{cashBasis, cashBasisLowered});
        figure(QStringLiteral("  pages"), pages, QString());
    }
    const double cpu = processCpuSeconds();
    const double statement = secondsOf([&] {
        reportout::RepPrint rep;
        rep.PrintObj = &surface;
        rep.DoHeader();
        nominalreports::Print_Bank_Rec_Statement(
            rep, nominalreports::bankStatements(common::DataConnection, {}, {}),
            common::Get_Current_Period());
        rep.EndPrint();
    });
    figure(QStringLiteral("bank reconciliation statement, every bank account"), statement,
           QStringLiteral("s"));
    figure(QStringLiteral("  processor"), processCpuSeconds() - cpu, QStringLiteral("s"));
    figure(QStringLiteral("peak memory"), peakMemoryMiB(), QStringLiteral("MiB"));
    return 0;
}

} // namespace bench
