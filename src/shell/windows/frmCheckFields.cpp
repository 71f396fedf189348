/*
 * Replaces line breaks in two text columns of the data files, one for clients and one for matters,
 * as ticked by the user. Start runs Check_Client_Fields and then Check_Matter_Fields; each walks
 * its whole table, shows the current key in its status label and gives non-empty text to
 * Remove_Line_Breaks, which writes a row back through repairField when the text has changed. The
 * right to the Tools menu is tested on loading and again on Start.
 */
#include "shell/windows/frmCheckFields.h"

#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/db/Database.h"
#include "platform/ui/Hourglass.h"
#include "shell/ShellRecords.h"
#include "shell/Terms.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace shell {

namespace ui = platform::ui;

namespace {

constexpr int kStatusWidth = 160;

} // namespace

frmCheckFields::frmCheckFields()
    : Form(nullptr), lblStatus(widgets::named<QLabel>(this, "lblStatus", QStringLiteral("Status"))),
      labClientStatus(widgets::statusLabel(this, "labClientStatus", kStatusWidth)),
      labMatterStatus(widgets::statusLabel(this, "labMatterStatus", kStatusWidth)),
      cmdStart(widgets::named<QPushButton>(this, "cmdStart", QStringLiteral("&Start"))),
      cmdExit(widgets::named<QPushButton>(this, "cmdExit", QStringLiteral("E&xit")))
{
    setWindowTitle(QStringLiteral("Check Fields"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(lblStatus, 0, 1);
    // Box 0 stands for clients and box 1 for matters; box i goes into grid row i + 1, beside the
    // status label of the same ledger. The captions are set in Form_Load.
    for (int i = 0; i < 2; ++i) {
        chkLedger[i] = new QCheckBox(this);
        chkLedger[i]->setObjectName(QStringLiteral("chkLedger_%1").arg(i));
        grid->addWidget(chkLedger[i], i + 1, 0);
    }
    grid->addWidget(labClientStatus, 1, 1);
    grid->addWidget(labMatterStatus, 2, 1);
    auto *buttons = widgets::buttonRow({}, {cmdStart, cmdExit});
    grid->addLayout(buttons, 3, 0, 1, 2);

    on(cmdStart, &QPushButton::clicked, &frmCheckFields::cmdStart_Click);
    on(cmdExit, &QPushButton::clicked, &frmCheckFields::cmdExit_Click);
}

bool frmCheckFields::Form_Load()
{
    // Returning false here refuses the load before any caption or tick is set.
    if (common::Refuse_Without_Right(common::UserRights.ToolsMenu))
        return false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    chkLedger[0]->setText(QStringLiteral("Client fields"));
    chkLedger[1]->setText(MatterTerm + QStringLiteral(" fields"));
    chkLedger[0]->setChecked(true);
    chkLedger[1]->setChecked(true);
    return true;
}

bool frmCheckFields::Remove_Line_Breaks(QString &text, const QString &key, FieldKind kind)
{
    bool changed = false;
    // The loop works on references, so the caller's string itself is altered. A four-character
    // text of A, CR, LF, B becomes A, two spaces, B, still four characters.
    for (QChar &ch : text) {
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            ch = QLatin1Char(' ');
            changed = true;
        }
    }
    if (!changed)
        return false;
    // The kind picks both the table and the column to be written; the key must be the Reference of
    // a client or the Number of a matter to match it.
    repairField(common::DataConnection,
                kind == FieldKind::Client ? RepairedField::ClientAddress1 : RepairedField::MatterDescription,
                key, text);
    return true;
}

void frmCheckFields::Check_Client_Fields()
{
    platform::db::Recordset rs = common::DataConnection.query(
        QStringLiteral("SELECT Address1, Reference FROM Client_Details ORDER BY Reference COLLATE NOCASE"));
    // Counts the rows read, not the rows repaired, so the closing message gives the size of the
    // table.
    int count = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ++count;
        const QString reference = rs.text(QStringLiteral("Reference"));
        labClientStatus->setText(reference);
        QString address = rs.text(QStringLiteral("Address1"));
        // An empty address has nothing to replace, so the call is skipped.
        if (!address.isEmpty())
            Remove_Line_Breaks(address, reference, FieldKind::Client);
    }
    labClientStatus->setText(QStringLiteral("Finished. ") + QString::number(count));
}

void frmCheckFields::Check_Matter_Fields()
{
    platform::db::Recordset rs = common::DataConnection.query(
        QStringLiteral(R"(SELECT Description, Number FROM Matter_Details ORDER BY Number COLLATE NOCASE)"));
    // As for clients, rows with an empty description are counted too.
    int count = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ++count;
        const QString number = rs.text(QStringLiteral("Number"));
        labMatterStatus->setText(number);
        QString description = rs.text(QStringLiteral("Description"));
        if (!description.isEmpty())
            Remove_Line_Breaks(description, number, FieldKind::Matter);
    }
    labMatterStatus->setText(QStringLiteral("Finished. ") + QString::number(count));
}

void frmCheckFields::cmdStart_Click()
{
    // Tested again because the rights may have changed since the window was loaded.
    if (common::Refuse_Without_Right(common::UserRights.ToolsMenu))
        return;
    // A named object, so the busy state lasts until the end of the method and covers both checks.
    const ui::Hourglass busy;
    if (chkLedger[0]->isChecked())
        Check_Client_Fields();
    if (chkLedger[1]->isChecked())
        Check_Matter_Fields();
}

void frmCheckFields::cmdExit_Click()
{
    unload(ui::UnloadMode::Code);
}

} // namespace shell
