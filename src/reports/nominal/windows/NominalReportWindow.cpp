#include "reports/nominal/windows/NominalReportWindow.h"

#include "common/Globals.h"
#include "nominal/windows/NominalWindows.h"
#include "platform/runtime/Format.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "reportout/ReportColumns.h"
#include "reportout/ReportTexts.h"
#include "widgets/Controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace nominalreports {

namespace ui = platform::ui;

bool mayRunReport(ReportRight right)
{
    if (right == ReportRight::AllReports)
        return nominal::nominalTaskAllowed({&common::Rights::NomAllReports}, false);
    return nominal::nominalTaskAllowed({&common::Rights::NomAllReports, &common::Rights::NomRecReports},
                                       false);
}

NominalReportWindow::NominalReportWindow(ReportRight right)
    : cmdOk(widgets::named<QPushButton>(this, "cmdOk", QStringLiteral("OK"))),
      cmdCancel(widgets::named<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel"))),
      grid(new QGridLayout), criteria(*this), right_(right)
{
}

bool NominalReportWindow::Form_Load()
{
    if (!mayRunReport(right_)) {
        // Refused, it was never loaded, so nothing else would delete it.
        deleteLater();
        return false;
    }
    return ReportWindow::Form_Load();
}

void NominalReportWindow::cmdOk_Click()
{
    // Rights may have changed since the window opened (another user's edit is read at the next log-in,
    // but a test or the shortcut of a record window may open it under others).
    if (!mayRunReport(right_))
        return;
    if (!okChecks())
        return;
    Run_Report();
}

QLineEdit *NominalReportWindow::boxRow(int row, int column, const char *labelName, const QString &label,
                                       const char *boxName, const char *buttonName, const QString &tip,
                                       QAbstractButton **buttonOut)
{
    QLabel *caption = widgets::named<QLabel>(this, labelName, label);
    auto *box = widgets::named<QLineEdit>(this, boxName);
    box->setMinimumWidth(70);
    grid->addWidget(caption, row, column * 3);
    grid->addWidget(box, row, column * 3 + 1);
    QToolButton *button = nullptr;
    if (buttonName) {
        button = widgets::named<QToolButton>(this, buttonName);
        button->setText(QStringLiteral("..."));
        button->setToolTip(tip);
        grid->addWidget(button, row, column * 3 + 2);
    }
    if (buttonOut)
        *buttonOut = button;
    return box;
}

QCheckBox *NominalReportWindow::checkRow(int row, const char *name, const QString &caption)
{
    auto *check = widgets::named<QCheckBox>(this, name, caption);
    grid->addWidget(check, row, 0, 1, 6, Qt::AlignLeft);
    return check;
}

void NominalReportWindow::nominalPair(int row, const QString &fromLabel, const QString &tip,
                                      reportout::BoxKind kind)
{
    txtNomAccount[0] = boxRow(row, 0, "lblNomAccount_0", fromLabel, "txtNomAccount_0", "cmdNominalList_0",
                              tip, &cmdNominalList[0]);
    txtNomAccount[1] = boxRow(row, 1, "lblNomAccount_1", QStringLiteral("To"), "txtNomAccount_1",
                              "cmdNominalList_1", tip, &cmdNominalList[1]);
    criteria.pair(txtNomAccount[0], cmdNominalList[0], txtNomAccount[1], cmdNominalList[1], kind);
}

void NominalReportWindow::finish()
{
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(widgets::buttonRow({}, {cmdOk, cmdCancel}));
    ui::ValidationModel *model = validation();
    ui::setCausesValidation(cmdCancel, false);
    model->setCancelButton(cmdCancel);
    on(cmdOk, &QPushButton::clicked, [this] { cmdOk_Click(); });
    on(cmdCancel, &QPushButton::clicked, [this] { unload(); });
}

void printCriteria(reportout::RepPrint &rep, const QString &text)
{
    reportout::ReportColumns line{0, 100};
    line.boldAt({0});
    line.setUp(rep);
    line.print(rep, {text});
}

QString codeFrom(const QString &text, const QString &widest)
{
    return text.size() == 4 ? text : widest;
}

QString codeTo(const QString &text, const QString &widest)
{
    return text.size() == 4 ? text : widest;
}

QString money(platform::runtime::Currency amount)
{
    return reportout::moneyText(amount);
}

QString moneyGrouped(platform::runtime::Currency amount)
{
    return reportout::moneyTextGrouped(amount);
}

} // namespace nominalreports
