// The nominal reports over a whole practice: the trial balance on the current and the to-date basis, the
// audit trail of every line, and the day book of bank payments, each laid out into the print-command file
// (no output), timed, each beside its own statements run alone, with the process's peak memory.
#include "BenchSupport.h"
#include "Benchmarks.h"
#include "ReportStatements.h"

#include "common/Globals.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageBox.h"
#include "reports/nominal/windows/frmNR_AuditTrail.h"
#include "reports/nominal/windows/frmNR_Daybooks.h"
#include "reports/nominal/windows/frmNR_TrialBalance.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace bench {

int runNominalReportsBench(const Args &args)
{
    using namespace nominalreports;
    const QString data = args.text(QStringLiteral("data"));
    QTemporaryDir work;
    pointFoldersAt(work.path(), data);
    openPractice(data);
    readyForReports();
    common::CurrentUser = QStringLiteral("BENCH");
    common::UserRights.NominalLedger = common::UserRights.NomAllReports = true;
    ToDateNoteAnswers answers;
    platform::ui::MessageAnswerer *before = platform::ui::setMessageAnswerer(&answers);
    // Beside what one would write for it by hand: the accounts and their balances, in code order, on a
    // session that has read before, as the program's has: cold, a read of 55 rows costs more than the
    // program's own four statements.
    reportBesideFastestStatements(
        QStringLiteral("trial balance, current"),
        [] { return timedReport<frmNR_TrialBalance>([](frmNR_TrialBalance &) {}); },
        {{QStringLiteral("SELECT Code, Description, COALESCE(Balance, 0) FROM Nominal ORDER BY Code COLLATE "
                         "NOCASE")}},
        true);
    // Beside what one would write for it by hand: each account's lines to the date summed once, net and VAT
    // apart, then signed and the account's kind choosing between them; grouped by the case-blind code, or
    // by the code's and side's own text (a plain compare, where a case-blind key is lower-cased at each
    // row) with the few groups then joined to the accounts case-blind.
    const QString byKind = QStringLiteral(
        "CASE UPPER(n.TransType) WHEN 'N' THEN s.Net WHEN 'V' THEN s.Vat WHEN 'G' THEN s.Net + "
        "s.Vat ELSE 0 END");
    reportBesideFastestStatements(
        QStringLiteral("trial balance, to date"),
        [] {
            return timedReport<frmNR_TrialBalance>([](frmNR_TrialBalance &w) {
                w.optDate->setChecked(true);
                w.txtDate->setText(QStringLiteral("31/12/2099"));
            });
        },
        {{QStringLiteral(
              "SELECT n.Code, n.Description, COALESCE(%1, 0) FROM Nominal n LEFT JOIN (SELECT "
              "NomCode, SUM(CASE DebitCredit WHEN 'D' THEN COALESCE(TransNet, 0) WHEN 'C' THEN "
              "-COALESCE(TransNet, 0) ELSE 0 END) AS Net, SUM(CASE DebitCredit WHEN 'D' THEN "
              "COALESCE(TransVat, 0) WHEN 'C' THEN -COALESCE(TransVat, 0) ELSE 0 END) AS Vat FROM "
              "NominalTrans WHERE TransDate <= '2099-12-31' GROUP BY NomCode) s ON s.NomCode COLLATE "
              "NOCASE = n.Code COLLATE NOCASE ORDER BY n.Code COLLATE NOCASE")
              .arg(byKind)},
         {QStringLiteral(
              "SELECT MIN(n.Code COLLATE BINARY), n.Description, COALESCE(SUM((%1) * CASE UPPER(s.Side) WHEN "
              "'D' THEN 1 "
              "WHEN 'C' THEN -1 ELSE 0 END), 0) FROM Nominal n LEFT JOIN (SELECT CAST(NomCode AS "
              "TEXT) AS Code, CAST(DebitCredit AS TEXT) AS Side, SUM(COALESCE(TransNet, 0)) AS Net, "
              "SUM(COALESCE(TransVat, 0)) AS Vat FROM NominalTrans WHERE TransDate <= '2099-12-31' "
              "GROUP BY CAST(NomCode AS TEXT), CAST(DebitCredit AS TEXT)) s ON UPPER(s.Code) = "
              "UPPER(n.Code) GROUP BY n.Code COLLATE NOCASE, n.Description ORDER BY n.Code COLLATE NOCASE")
              .arg(byKind)}});
    // Beside what one would write for it by hand: every line with its ledger account, its nominal codes
    // in order and, on a cost payment's or credit note's first line, the VAT of its later lines; each
    // line's codes and VAT looked up for it, or gathered in one pass over the nominal lines and the later
    // lines of the cost payments and joined (a server's merge joins), the faster the limit.
    reportBesideFastestStatements(
        QStringLiteral("audit trail, every line by number"),
        [] {
            return timedReport<frmNR_AuditTrail>(
                [](frmNR_AuditTrail &w) { w.optSort[TransSelectionWindow::ByNumber]->setChecked(true); });
        },
        {{QStringLiteral(
             "SELECT t.Date, t.Number, t.SubNumber, t.Reference, t.Details, t.Type, t.Net, t.Vat, "
             "COALESCE(am.MatterRef, ac.CreditorRef, at.MatterRef, ''), (SELECT group_concat(x.NomCode, ' ') "
             "FROM NominalTrans x WHERE x.TransLink = t.Number AND x.SubLink = t.SubNumber), CASE WHEN "
             "t.SubNumber = 1 AND t.Type IN ('CP', 'CC') THEN (SELECT SUM(v.Vat) FROM Transactions v WHERE "
             "v.Number = t.Number AND v.SubNumber > 1) END FROM Transactions t LEFT JOIN MatterTrans "
             "am "
             "ON am.TransLink = t.Number AND am.SubLink = t.SubNumber LEFT JOIN CreditorTrans ac ON "
             "ac.TransLink = t.Number AND ac.SubLink = t.SubNumber LEFT JOIN TimeTrans at ON at.TransLink "
             "= "
             "t.Number AND at.SubLink = t.SubNumber ORDER BY t.Number, t.SubNumber")},
         {QStringLiteral(
             "SELECT t.Date, t.Number, t.SubNumber, t.Reference, t.Details, t.Type, t.Net, t.Vat, "
             "COALESCE(am.MatterRef, ac.CreditorRef, at.MatterRef, ''), n.Codes, CASE WHEN t.SubNumber = 1 "
             "AND t.Type IN ('CP', 'CC') THEN v.Vat END FROM Transactions t LEFT JOIN MatterTrans am ON "
             "am.TransLink = t.Number AND am.SubLink = t.SubNumber LEFT JOIN CreditorTrans ac ON "
             "ac.TransLink = t.Number AND ac.SubLink = t.SubNumber LEFT JOIN TimeTrans at ON at.TransLink = "
             "t.Number AND at.SubLink = t.SubNumber LEFT JOIN (SELECT o.TransLink, o.SubLink, "
             "group_concat(o.NomCode, ' ') AS Codes FROM (SELECT TransLink, SubLink, NomCode FROM "
             "NominalTrans ORDER BY TransLink, SubLink, NomCode) o GROUP BY o.TransLink, o.SubLink) n ON "
             "n.TransLink = t.Number AND n.SubLink = t.SubNumber LEFT JOIN (SELECT l.Number, SUM(l.Vat) AS "
             "Vat FROM Transactions l WHERE l.SubNumber > 1 AND l.Number IN (SELECT f.Number FROM "
             "Transactions f WHERE f.SubNumber = 1 AND f.Type IN ('CP', 'CC')) GROUP BY l.Number) v ON "
             "v.Number = t.Number ORDER BY t.Number, t.SubNumber")}});
    // Beside what one would write for it by hand: the bank accounts, and every bank payment's line with its
    // matter, its supplier and the nominal codes it prints (its lowest, the lowest but the VAT's and the
    // creditors', the lowest bank account's, and the lowest two but the VAT's); the codes looked up for each
    // line, or gathered in one pass over the bank payments' nominal lines and joined, the faster the limit.
    const QString bankPayments = QStringLiteral(
        "SELECT t.Date, t.Number, t.SubNumber, t.Reference, t.Details, t.Type, t.Net, t.Vat, am.TransLink, "
        "am.MatterRef, am.DebitCredit, ac.TransLink, ac.CreditorRef, %1 FROM Transactions t LEFT JOIN "
        "MatterTrans am ON am.TransLink = t.Number AND am.SubLink = t.SubNumber LEFT JOIN CreditorTrans ac "
        "ON "
        "ac.TransLink = t.Number AND ac.SubLink = t.SubNumber%2 WHERE t.Type = 'BP' ORDER BY t.Date, "
        "t.Number, "
        "t.SubNumber");
    const QString lowest = QStringLiteral(
        "(SELECT MIN(y.NomCode) FROM NominalTrans y WHERE y.TransLink = t.Number AND y.SubLink = "
        "t.SubNumber%1)");
    const QString banks = QStringLiteral("SELECT Code FROM Nominal WHERE BankAccount = 1");
    reportBesideFastestStatements(
        QStringLiteral("day book, bank payments, both sides"),
        [] { return timedReport<frmNR_Daybooks>([](frmNR_Daybooks &) {}); },
        {{banks,
          bankPayments.arg(QStringList{lowest.arg(QString()),
                                       lowest.arg(QStringLiteral(" AND y.NomCode <> '9000' AND y.NomCode "
                                                                 "<> '8200'")),
                                       lowest.arg(QStringLiteral(" AND y.NomCode >= '7650' AND y.NomCode "
                                                                 "<= '7999'")),
                                       lowest.arg(QStringLiteral(" AND y.NomCode <> '8200'")),
                                       lowest.arg(QStringLiteral(" AND y.NomCode <> '8200' AND y.NomCode > "
                                                                 "(SELECT MIN(z.NomCode) FROM NominalTrans "
                                                                 "z WHERE z.TransLink = t.Number AND "
                                                                 "z.SubLink = t.SubNumber AND z.NomCode <> "
                                                                 "'8200')"))}
                               .join(QStringLiteral(", ")),
                           QString())},
         {banks,
          bankPayments.arg(
              QStringLiteral("x.NomAny, x.NomSupplier, x.NomBank, x.Other1, %1")
                  .arg(lowest.arg(QStringLiteral(" AND y.NomCode <> '8200' AND y.NomCode > x.Other1"))),
              QStringLiteral(
                  " LEFT JOIN (SELECT TransLink, SubLink, MIN(NomCode) AS NomAny, MIN(CASE WHEN NomCode <> "
                  "'9000' "
                  "AND NomCode <> '8200' THEN NomCode END) AS NomSupplier, MIN(CASE WHEN NomCode >= '7650' "
                  "AND "
                  "NomCode <= '7999' THEN NomCode END) AS NomBank, MIN(CASE WHEN NomCode <> '8200' THEN "
                  "NomCode "
                  "END) AS Other1 FROM NominalTrans WHERE TransLink IN (SELECT Number FROM Transactions "
                  "WHERE "
                  "Type = 'BP') GROUP BY TransLink, SubLink) x ON x.TransLink = t.Number AND x.SubLink = "
                  "t.SubNumber"))}});
    figure(QStringLiteral("peak memory"), peakMemoryMiB(), QStringLiteral("MiB"));
    platform::ui::setMessageAnswerer(before);
    return 0;
}

} // namespace bench
