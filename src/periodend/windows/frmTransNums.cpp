/*
 * Shows a fixed grid of thirteen numbers, the start number and the last number of periods 1 to 12,
 * filled by one query in Form_Load and closed by OK.
 */
#include "periodend/windows/frmTransNums.h"

#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace periodend {

frmTransNums::frmTransNums()
    : Form(nullptr), cmdOk(widgets::named<QPushButton>(this, "cmdOk", QStringLiteral("&OK")))
{
    setWindowTitle(QStringLiteral("Transaction Numbers"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    auto *grid = new QGridLayout(this);
    // The row number is also the period number and the index in labTrans; Form_Load relies on
    // this.
    for (int i = 0; i < 13; ++i) {
        const QString caption =
            i == 0 ? QStringLiteral("Start Number") : QStringLiteral("Period %1 Last Number").arg(i);
        grid->addWidget(new QLabel(caption, this), i, 0);
        labTrans[i] = widgets::label(this, QStringLiteral("labTrans_%1").arg(i));
        labTrans[i]->setMinimumWidth(90);
        labTrans[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(labTrans[i], i, 1);
    }
    grid->addLayout(widgets::buttonRow({}, {cmdOk}), 13, 0, 1, 2);
    on(cmdOk, &QPushButton::clicked, &frmTransNums::cmdOk_Click);
}

bool frmTransNums::Form_Load()
{
    if (common::Refuse_Without_Right(common::UserRights.ToolsMenu))
        return false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    for (QLabel *label : labTrans)
        label->clear();
    // A period row the file lacks shows nothing, as an open period does.
    for (auto rs = common::DataConnection.query(
             QStringLiteral("SELECT PeriodNumber, TransNumber FROM PeriodicDetails ORDER BY PeriodNumber"));
         !rs.eof(); rs.moveNext()) {
        const qint64 period = rs.integer(QStringLiteral("PeriodNumber"));
        const qint64 number = rs.integer(QStringLiteral("TransNumber"));
        // The range test keeps a stray period from writing outside the 13 labels, since operator[]
        // does not check. The number shown is one below the stored one: 501 shows as 500, while 0
        // or less leaves the label blank.
        if (period >= 0 && period <= 12 && number > 0)
            labTrans[static_cast<size_t>(period)]->setText(QString::number(number - 1));
    }
    // The size is fixed last, once the font and the numbers are in, because both change the size
    // the layout asks for.
    layout()->activate();
    setFixedSize(sizeHint());
    return true;
}

void frmTransNums::cmdOk_Click()
{
    unload(platform::ui::UnloadMode::Code);
}

} // namespace periodend
