#include "reports/client/ClientReportWindow.h"

#include "clients/frmClientList.h"
#include "clients/frmMatterList.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Validation.h"
#include "widgets/Controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace clientreports {

reportout::ReferencePickers clientPickers()
{
    return {[](QLineEdit *box) { clients::frmClientList::open(box, box, 1); },
            [](QLineEdit *box) { clients::frmMatterList::open(box); }};
}

bool Check_Header_Depth(QLineEdit *box)
{
    const QString typed = box->text();
    if (!platform::runtime::IsNumeric(typed)) {
        box->setText(QStringLiteral("0.0"));
        return true;
    }
    const double depth = platform::runtime::CDbl(typed);
    if (depth < 0 || depth > 9)
        return false;
    box->setText(platform::runtime::Format(depth, QStringLiteral("0.0")));
    return true;
}

ClientReportWindow::ClientReportWindow()
    : cmdOk(widgets::named<QPushButton>(this, "cmdOk", QStringLiteral("OK"))),
      cmdCancel(widgets::named<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel"))),
      grid(new QGridLayout), criteria(*this, clientPickers())
{
}

QLineEdit *ClientReportWindow::boxRow(int row, int column, const char *labelName, const QString &label,
                                      const char *boxName, const char *buttonName, const QString &tip,
                                      QLabel **labelOut, QAbstractButton **buttonOut)
{
    QLabel *caption = widgets::named<QLabel>(this, labelName, label);
    auto *box = widgets::named<QLineEdit>(this, boxName);
    box->setMinimumWidth(90);
    grid->addWidget(caption, row, column * 3);
    grid->addWidget(box, row, column * 3 + 1);
    QToolButton *button = nullptr;
    if (buttonName) {
        button = widgets::named<QToolButton>(this, buttonName);
        button->setText(QStringLiteral("..."));
        button->setToolTip(tip);
        grid->addWidget(button, row, column * 3 + 2);
    }
    if (labelOut)
        *labelOut = caption;
    if (buttonOut)
        *buttonOut = button;
    return box;
}

QCheckBox *ClientReportWindow::checkRow(int row, const char *name, const QString &caption)
{
    auto *check = widgets::named<QCheckBox>(this, name, caption);
    grid->addWidget(check, row, 0, 1, 6, Qt::AlignLeft);
    return check;
}

void ClientReportWindow::finish()
{
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(widgets::buttonRow({}, {cmdOk, cmdCancel}));
    platform::ui::ValidationModel *model = validation();
    platform::ui::setCausesValidation(cmdCancel, false);
    model->setCancelButton(cmdCancel);
    on(cmdOk, &QPushButton::clicked, [this] { cmdOk_Click(); });
    on(cmdCancel, &QPushButton::clicked, [this] { unload(); });
}

} // namespace clientreports
