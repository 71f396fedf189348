#include "reports/nominal/windows/frmNR_TrialBalance.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "reportout/ReportBounds.h"
#include "reportout/ReportColumns.h"
#include "reportout/windows/frmProgress.h"
#include "reports/nominal/NominalReportRun.h"
#include "widgets/Controls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <optional>

namespace nominalreports {

namespace ui = platform::ui;
using platform::runtime::Currency;

namespace {
namespace trial {

struct Account
{
    QString code;
    QString description;
    Currency balance;
};

// Income and expenditure below this code, the balance sheet from it; the profit or loss goes just before.
const QString kResultCode = QStringLiteral("4999");

// The year's period, read with the balances: the heading's period in the same trip and the same read unit.
const QString kPeriodColumn = QStringLiteral("(SELECT CurrentPeriod FROM SystemSettings LIMIT 1) AS Period");

struct Balances
{
    QVector<Account> list;
    std::optional<int> period; // none without an account: the statement had no row to carry it
};

// Every account with its balance on the basis, in code order, in one statement.
Balances accounts(const QString &sql, const platform::db::Params &params)
{
    Balances read;
    platform::db::Recordset rs = common::DataConnection.query(sql, params);
    for (; !rs.eof(); rs.moveNext()) {
        if (!read.period)
            read.period = static_cast<int>(rs.integer(QStringLiteral("Period")));
        read.list.push_back({rs.text(QStringLiteral("Code")), rs.text(QStringLiteral("Description")),
                             rs.currency(QStringLiteral("Amount"))});
    }
    return read;
}

} // namespace trial
} // namespace

frmNR_TrialBalance::frmNR_TrialBalance()
    : NominalReportWindow(ReportRight::AllReports),
      fraType(widgets::named<QGroupBox>(this, "fraType", QStringLiteral("Type"))),
      optCurrent(
          widgets::named<QRadioButton>(fraType, "optCurrent", QStringLiteral("Current Trial Balance"))),
      optOpening(
          widgets::named<QRadioButton>(fraType, "optOpening", QStringLiteral("Opening Trial Balance"))),
      optPeriod(widgets::named<QRadioButton>(fraType, "optPeriod", QStringLiteral("Periodic Trial Balance"))),
      optDate(widgets::named<QRadioButton>(fraType, "optDate", QStringLiteral("Trial Balance to Date"))),
      txtPeriod(widgets::named<QLineEdit>(fraType, "txtPeriod")),
      txtDate(widgets::named<QLineEdit>(fraType, "txtDate")),
      cmdDate(widgets::named<QToolButton>(fraType, "cmdDate"))
{
    setWindowTitle(QStringLiteral("Trial Balance"));
    cmdDate->setText(QStringLiteral("..."));
    cmdDate->setToolTip(QStringLiteral("Select date"));
    auto *g = new QGridLayout(fraType);
    g->addWidget(optCurrent, 0, 0, 1, 3);
    g->addWidget(optOpening, 1, 0, 1, 3);
    g->addWidget(optPeriod, 2, 0, 1, 3);
    g->addWidget(widgets::named<QLabel>(fraType, "lblPeriod", QStringLiteral("To end of period")), 3, 0);
    g->addWidget(txtPeriod, 3, 1);
    g->addWidget(optDate, 4, 0, 1, 3);
    g->addWidget(txtDate, 5, 1);
    g->addWidget(cmdDate, 5, 2);
    grid->addWidget(fraType, 0, 0);
    criteria.box(txtDate, cmdDate, reportout::BoxKind::Date);
    // Once entered, the box holds a date.
    validation()->setCheck(txtDate, [this] {
        return criteria.check(txtDate) && (reportout::boxDate(txtDate->text()).isValid() ||
                                           reportout::refuse(QStringLiteral("Enter a date.")));
    });
    for (QRadioButton *o : {optCurrent, optOpening, optPeriod, optDate})
        on(o, &QRadioButton::toggled, [this](bool checked) {
            if (checked)
                option_Click();
        });
    finish();
}

bool frmNR_TrialBalance::Form_Load()
{
    if (!NominalReportWindow::Form_Load())
        return false;
    // The period and the year-end flag in one read: on a server each read is a round trip.
    const platform::db::Recordset settings = common::DataConnection.query(
        QStringLiteral("SELECT CurrentPeriod, YearEnd FROM SystemSettings LIMIT 1"));
    currentPeriod = settings.eof() ? 0 : static_cast<int>(settings.integer(QStringLiteral("CurrentPeriod")));
    const bool yearEnd = !settings.eof() && settings.integer(QStringLiteral("YearEnd")) != 0;
    // The closed periods: the current one is still open; period 12 is the last; none while a year end runs.
    criteria.period(txtPeriod, std::min(currentPeriod - 1, 12));
    optCurrent->setChecked(true);
    option_Click();
    optOpening->setEnabled(yearEnd);
    txtPeriod->setText(QStringLiteral("1"));
    optPeriod->setEnabled(currentPeriod > 1 && periodsReadable(currentPeriod));
    return true;
}

void frmNR_TrialBalance::option_Click()
{
    txtPeriod->setEnabled(optPeriod->isChecked());
    txtDate->setEnabled(optDate->isChecked());
    cmdDate->setEnabled(optDate->isChecked());
}

int frmNR_TrialBalance::periodNumber() const
{
    bool numeric = false;
    const int n = txtPeriod->text().trimmed().toInt(&numeric);
    return numeric ? n : 0;
}

bool frmNR_TrialBalance::okChecks()
{
    if (optDate->isChecked()) {
        if (!reportout::boxDate(txtDate->text()).isValid()) {
            txtDate->setFocus(Qt::OtherFocusReason);
            return false;
        }
        ui::MsgBox(QStringLiteral("Only data from the current financial year will be included."),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbInformation);
    }
    if (optPeriod->isChecked()) {
        const int n = periodNumber();
        if (n < 1 || n > std::min(currentPeriod - 1, 12) || !periodsReadable(currentPeriod)) {
            ui::MsgBox(QStringLiteral("Invalid period number."), ui::MsgButtons::vbOKOnly,
                       ui::MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
            txtPeriod->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

int frmNR_TrialBalance::Build_Report()
{
    QString suffix;
    QString criteriaText;
    QString sql;
    platform::db::Params params;
    if (optOpening->isChecked()) {
        suffix = QStringLiteral(" (Opening)");
        // The year's opening-balance transaction, each line as its net and VAT together; its number read in
        // the same statement.
        sql = QStringLiteral(
                  "SELECT MIN(n.Code COLLATE BINARY) AS Code, n.Description, COALESCE(SUM(%1), 0) AS "
                  "Amount, %2 FROM Nominal n "
                  "LEFT JOIN NominalTrans t ON t.NomCode COLLATE NOCASE = n.Code COLLATE NOCASE AND "
                  "t.TransLink = COALESCE((SELECT TransNumber FROM PeriodicDetails WHERE PeriodNumber = 0), "
                  "0) GROUP BY n.Code COLLATE NOCASE, n.Description ORDER BY n.Code COLLATE NOCASE")
                  .arg(lineAmountSql(QStringLiteral("'G'"), QStringLiteral("t.TransNet"),
                                     QStringLiteral("t.TransVat"), QStringLiteral("t.DebitCredit")),
                       trial::kPeriodColumn);
    } else if (optPeriod->isChecked()) {
        suffix = QStringLiteral(" (Periodic)");
        criteriaText = QStringLiteral("To end of period: ") + txtPeriod->text();
        sql = QStringLiteral("SELECT Code, Description, COALESCE(%1, 0) AS Amount, %2 FROM Nominal ORDER BY "
                             "Code COLLATE NOCASE")
                  .arg(nominalreports::periodColumn(datafiles::NominalPeriod::Actual, periodNumber()),
                       trial::kPeriodColumn);
    } else if (optDate->isChecked()) {
        suffix = QStringLiteral(" (To Date)");
        criteriaText = QStringLiteral("To date: ") + txtDate->text();
        // The lines to the date summed once a code as it is written (a file groups them case-blind, a
        // server by their text: either way a few groups an account), signed, net and VAT apart; only then
        // the groups joined case-blind to their accounts and the account's kind choosing between them. A
        // line joined to its account and its kind's CASE taken for it cost three times as much on a server.
        // The side, one letter, is named in both its cases: each engine compares it as a plain text, and a
        // lower() of every line cost a tenth more on a server.
        const auto signedSum = [](const char *column) {
            return QStringLiteral(
                       "SUM(CASE DebitCredit WHEN 'D' THEN COALESCE(%1, 0) WHEN 'd' THEN COALESCE(%1, "
                       "0) WHEN 'C' THEN -COALESCE(%1, 0) WHEN 'c' THEN -COALESCE(%1, 0) ELSE 0 END)")
                .arg(QLatin1String(column));
        };
        sql = QStringLiteral(
                  "SELECT MIN(n.Code COLLATE BINARY) AS Code, n.Description, COALESCE(%1, 0) AS Amount, %4 "
                  "FROM Nominal n LEFT JOIN "
                  "(SELECT NomCode, %2 AS Net, %3 AS Vat FROM NominalTrans WHERE TransDate <= ? GROUP BY "
                  "NomCode) s ON s.NomCode COLLATE NOCASE = n.Code COLLATE NOCASE GROUP BY n.Code COLLATE "
                  "NOCASE, "
                  "n.Description, n.TransType ORDER BY n.Code COLLATE NOCASE")
                  .arg(lineAmountSql(QStringLiteral("n.TransType"), QStringLiteral("SUM(s.Net)"),
                                     QStringLiteral("SUM(s.Vat)")),
                       signedSum("TransNet"), signedSum("TransVat"), trial::kPeriodColumn);
        params = {reportout::boxDate(txtDate->text())};
    } else {
        suffix = QStringLiteral(" (Current)");
        sql = QStringLiteral("SELECT Code, Description, COALESCE(Balance, 0) AS Amount, %1 FROM Nominal "
                             "ORDER BY Code COLLATE NOCASE")
                  .arg(trial::kPeriodColumn);
    }

    const trial::Balances read = trial::accounts(sql, params);
    const QVector<trial::Account> &list = read.list;
    reportout::RepPrint rep;
    const QString caption = windowTitle();
    setWindowTitle(caption + suffix);
    Heading heading;
    heading.periodRead = read.period;
    openReport(rep, heading);
    setWindowTitle(caption);
    if (!criteriaText.isEmpty())
        reportout::printBoldLine(rep, criteriaText);

    rep.Skip_Y(0.1F);
    reportout::ReportColumns groups{52, 29, 29};
    groups.boldAt({0, 1});
    groups.setUp(rep);
    groups.print(rep, {QStringLiteral("Income & Expenditure"), QStringLiteral("Balance Sheet")});
    reportout::ReportColumns c{0, 6, 41, 13, 13, 13, 13};
    c.headings({QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Debit"),
                QStringLiteral("Credit"), QStringLiteral("Debit"), QStringLiteral("Credit")});
    c.amounts({2, 3, 4, 5}).whole({0}, WidestCode);
    c.setUp(rep);
    rep.DoColumnHeader();

    Currency ieDebit, ieCredit, bsDebit, bsCredit;
    if (!list.isEmpty())
        reportout::Show_Progress(QStringLiteral("Creating Report"), static_cast<qint32>(list.size()));
    for (const trial::Account &a : list) {
        reportout::Step_Progress();
        if (a.code == trial::kResultCode) {
            // The difference of income and expenditure carried across to the balance sheet.
            rep.Skip_Y(0.2F);
            c.clear();
            c.bold = {false, true, true, true, true, true};
            Currency d = ieDebit - ieCredit;
            if (d < Currency()) {
                d = -d;
                c.texts[1] = QStringLiteral("PROFIT TO DATE");
                c.texts[2] = c.texts[5] = moneyGrouped(d);
                ieDebit = ieDebit + d;
                bsCredit = bsCredit + d;
            } else {
                // Nil is neither: a loss of 0.00 would say there was one.
                c.texts[1] =
                    d.isZero() ? QStringLiteral("NO PROFIT OR LOSS TO DATE") : QStringLiteral("LOSS TO DATE");
                c.texts[3] = c.texts[4] = moneyGrouped(d);
                ieCredit = ieCredit + d;
                bsDebit = bsDebit + d;
            }
            c.print(rep);
            rep.Skip_Y(0.2F);
            c.bold = {false, false, false, false, false, false};
        }
        if (a.balance == Currency())
            continue;
        c.clear();
        c.texts[0] = a.code;
        c.texts[1] = a.description;
        const bool balanceSheet = a.code >= trial::kResultCode;
        if (a.balance > Currency()) {
            c.texts[balanceSheet ? 4 : 2] = moneyGrouped(a.balance);
            (balanceSheet ? bsDebit : ieDebit) = (balanceSheet ? bsDebit : ieDebit) + a.balance;
        } else {
            c.texts[balanceSheet ? 5 : 3] = moneyGrouped(-a.balance);
            (balanceSheet ? bsCredit : ieCredit) = (balanceSheet ? bsCredit : ieCredit) - a.balance;
        }
        c.print(rep);
    }
    rep.DoTotal({QString(), QString(), moneyGrouped(ieDebit), moneyGrouped(ieCredit), moneyGrouped(bsDebit),
                 moneyGrouped(bsCredit)});
    reportout::Close_Progress();
    rep.EndPrint();
    return rep.MaxPage;
}

} // namespace nominalreports
