/*
 * Supplies the small parts that the bill windows build their entries from: right-aligned figures,
 * rows of a box with its picker, a key filter for the matter box and the dressing at load.
 * BillWarnings gathers one line for each thing wrong with an entry. A window runs its checks first
 * and calls none() last, which hands the whole text over at once, so the user sees all the
 * warnings together.
 */
#include "billing/windows/BillEntryKit.h"

#include "common/DateChecks.h"
#include "common/Globals.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Text.h"
#include "posting/EntryBatch.h"
#include "widgets/Controls.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"

#include <QChar>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace billing {

using platform::runtime::vbCrLf;

QLabel *figureLabel(QWidget *parent, const char *name, int minimumWidth)
{
    QLabel *l = widgets::panelLabel(parent, name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(minimumWidth);
    return l;
}

QHBoxLayout *boxWithPicker(QLineEdit *box, QPushButton *picker)
{
    auto *h = new QHBoxLayout;
    h->addWidget(box);
    if (picker)
        h->addWidget(picker);
    h->addStretch();
    return h;
}

void filterMatterKeys(QLineEdit *box, QWidget *owner)
{
    widgets::onKeyPress(box, owner, [](int &key) {
        if (key == '\'' || key == '"')
            key = 0;
        else
            key = QChar(key).toUpper().unicode();
    });
}

void Dress_Bill_Window(QWidget &window, QLabel *matterLabel, QPushButton *matterPicker)
{
    widgets::Apply_Font(window, common::FontSize, common::FontName);
    matterLabel->setText(common::MatterTerm);
    matterPicker->setToolTip(QStringLiteral("Select ") + common::MatterTerm.toLower());
}

void BillWarnings::warn(const QString &line)
{
    // Each line is indented and ends with a line break, so that several warnings read as a list.
    m_lines += QStringLiteral("    ") + line + vbCrLf;
}

void BillWarnings::Matter_And_Bill(const QLineEdit *matter, const QLineEdit *bill)
{
    // Only the length is tested here; whether the matter exists is settled by the matter box's own
    // check.
    if (matter->text().size() != 9)
        warn(QStringLiteral("You have not entered a ") + common::MatterTerm.toLower() +
             QStringLiteral(" reference."));
    if (bill->text().isEmpty())
        warn(QStringLiteral("You have not entered a bill number."));
}

void BillWarnings::Valid_Date(const QLineEdit *date, bool dateChecked)
{
    const std::optional<QDate> day =
        platform::runtime::parseDate(date->text(), platform::runtime::DateFloor::From1753);
    // The period is asked about only for a date that could be read, and not again once dateChecked
    // is set.
    if (!day)
        warn(QStringLiteral("You have not entered a valid transaction date."));
    else if (!dateChecked && !common::Check_Trans_Date(*day))
        warn(QStringLiteral("Transaction date warning."));
}

bool BillWarnings::none() const
{
    return posting::No_Entry_Warnings(m_lines);
}

} // namespace billing
