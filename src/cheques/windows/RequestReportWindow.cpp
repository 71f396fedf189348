#include "cheques/windows/RequestReportWindow.h"

#include "platform/db/Values.h"
#include "platform/runtime/Dates.h"
#include "platform/ui/Validation.h"
#include "settings/windows/frmUserList.h"
#include "widgets/Controls.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace cheques {

namespace rt = platform::runtime;

RequestReportWindow::RequestReportWindow(const QString &fromLabel)
    : cmdOk(widgets::named<QPushButton>(this, "cmdOk", QStringLiteral("OK"))),
      cmdCancel(widgets::named<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel"))),
      grid(new QGridLayout), criteria(*this)
{
    requireRight(&common::Rights::ProcessChequeReq);
    Label1[0] = widgets::named<QLabel>(this, "Label1_0", fromLabel);
    Label1[1] = widgets::named<QLabel>(this, "Label1_1", QStringLiteral("To"));
    for (int i = 0; i < 2; ++i) {
        txtDate[i] = widgets::named<QLineEdit>(this, QStringLiteral("txtDate_%1").arg(i));
        auto *button = widgets::named<QToolButton>(this, QStringLiteral("cmdDate_%1").arg(i));
        button->setText(QStringLiteral("..."));
        button->setToolTip(QStringLiteral("Select date"));
        cmdDate[i] = button;
    }
    grid->addWidget(Label1[0], 0, 0);
    grid->addWidget(txtDate[0], 0, 1);
    grid->addWidget(cmdDate[0], 0, 2);
    grid->addWidget(Label1[1], 0, 3);
    grid->addWidget(txtDate[1], 0, 4);
    grid->addWidget(cmdDate[1], 0, 5);
    criteria.pair(txtDate[0], cmdDate[0], txtDate[1], cmdDate[1], reportout::BoxKind::Date);
}

QLineEdit *RequestReportWindow::userRow(int row, int labelIndex, const char *boxName, const char *buttonName,
                                        const QString &label, QAbstractButton **buttonOut)
{
    Label1[labelIndex] = widgets::named<QLabel>(this, QStringLiteral("Label1_%1").arg(labelIndex), label);
    auto *box = widgets::named<QLineEdit>(this, boxName);
    box->setMaxLength(10);
    box->setReadOnly(true);
    box->setEnabled(false);
    auto *button = widgets::named<QToolButton>(this, buttonName);
    button->setText(QStringLiteral("..."));
    button->setToolTip(QStringLiteral("Select user"));
    grid->addWidget(Label1[labelIndex], row, 0);
    grid->addWidget(box, row, 1, 1, 2);
    grid->addWidget(button, row, 3);
    on(button, &QToolButton::clicked, [box] { settings::frmUserList::open(box); });
    *buttonOut = button;
    return box;
}

void RequestReportWindow::finish()
{
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(widgets::buttonRow({}, {cmdOk, cmdCancel}));
    platform::ui::ValidationModel *model = validation();
    platform::ui::setCausesValidation(cmdCancel, false);
    model->setCancelButton(cmdCancel);
    on(cmdOk, &QPushButton::clicked, [this] {
        if (okAllowed())
            Run_Report();
    });
    on(cmdCancel, &QPushButton::clicked, [this] { unload(); });
}

QDate RequestReportWindow::fromDate() const
{
    return rt::IsDate(txtDate[0]->text()) ? rt::CDate(txtDate[0]->text()) : QDate(100, 1, 1);
}

QDate RequestReportWindow::toDate() const
{
    return rt::IsDate(txtDate[1]->text()) ? rt::CDate(txtDate[1]->text()) : QDate(9999, 12, 31);
}

QString RequestReportWindow::shownDate(const QVariant &stored)
{
    const QDate d = QDate::fromString(stored.toString().left(10), platform::db::StoredDateFormat);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace cheques
