#include "reportout/windows/CriteriaWindow.h"

#include "platform/ui/Validation.h"
#include "widgets/Controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace reportout {

CriteriaWindow::CriteriaWindow(ReferencePickers pickers)
    : cmdOk(widgets::named<QPushButton>(this, "cmdOk", QStringLiteral("OK"))),
      cmdCancel(widgets::named<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel"))),
      grid(new QGridLayout), criteria(*this, std::move(pickers))
{
}

QLineEdit *CriteriaWindow::boxRow(int row, int column, const char *labelName, const QString &label,
                                  const char *boxName, const char *buttonName, const QString &tip,
                                  QLabel **labelOut, QAbstractButton **buttonOut)
{
    QLabel *caption = widgets::named<QLabel>(this, labelName, label);
    auto *box = widgets::named<QLineEdit>(this, boxName);
    box->setMinimumWidth(boxMinimumWidth);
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

void CriteriaWindow::datePair(int row, const QString &fromLabel, QLineEdit *boxes[2],
                              QAbstractButton *buttons[2])
{
    boxes[0] =
        boxRow(row, 0, "Label1_0", fromLabel, "txtDate_0", "cmdDate_0", QString(), nullptr, &buttons[0]);
    boxes[1] = boxRow(row, 1, "Label1_1", QStringLiteral("To"), "txtDate_1", "cmdDate_1", QString(), nullptr,
                      &buttons[1]);
}

QCheckBox *CriteriaWindow::checkRow(int row, const char *name, const QString &caption)
{
    auto *check = widgets::named<QCheckBox>(this, name, caption);
    grid->addWidget(check, row, 0, 1, 6, Qt::AlignLeft);
    return check;
}

QRadioButton *CriteriaWindow::optionRow(int row, const char *name, const QString &caption)
{
    auto *option = widgets::named<QRadioButton>(this, name, caption);
    grid->addWidget(option, row, 0, 1, 6, Qt::AlignLeft);
    return option;
}

void CriteriaWindow::finish()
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

} // namespace reportout
