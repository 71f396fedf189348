#include "time/windows/frmTimeImport.h"

#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace timerec {

frmTimeImport::frmTimeImport() : Form(nullptr)
{
    setWindowTitle(QStringLiteral("Import Time from Case Management"));
    auto *import = widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Import Time"));
    auto *edit = widgets::named<QGroupBox>(this, "Frame2", QStringLiteral("Edit Imported Batch"));
    txtPath = widgets::lineBox(import, "txtPath");
    cmdBrowse = widgets::button(import, "cmdBrowse", QStringLiteral("&Browse"));
    cmdCancel = widgets::button(this, "cmdCancel", QStringLiteral("&Cancel"));
    auto *rows = new QVBoxLayout(import);
    rows->addWidget(new QLabel(QStringLiteral("Enter folder containing the file to import :-"), import));
    auto *path = new QHBoxLayout;
    path->addWidget(txtPath, 1);
    path->addWidget(cmdBrowse);
    rows->addLayout(path);
    edit->setMinimumHeight(120);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(import);
    outer->addWidget(edit, 1);
    outer->addLayout(widgets::buttonRow({}, {cmdCancel}));
    on(cmdCancel, &QPushButton::clicked, [this] { unload(); });
}

bool frmTimeImport::Form_Load()
{
    if (common::Refuse_Without_Right(common::UserRights.TimeRec))
        return false;
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    return true;
}

} // namespace timerec
