/*
 * Permanently deletes a range of archived matters, and if asked the clients left without any,
 * after checking the user, the date and a yes/no question. The constructor lays out the boxes and
 * hands them to criteria, which ties each to its picker button and marks the date as required.
 * Form_Load opens the archive connection that the pickers, the number check and the deletion
 * share, and Form_Unload closes it. cmdOk_Click collects the boxes into an ArchiveDeletion, runs
 * it behind the progress window and tells three endings apart: not committed, nothing matched, and
 * done.
 */
#include "archive/windows/frmArchiveDelete.h"

#include "archive/ArchiveRecords.h"
#include "archive/windows/ArchiveWindows.h"
#include "archive/windows/frmArchMatterList1.h"
#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/db/DbError.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "reportout/ReportBounds.h"
#include "reportout/windows/frmProgress.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace archive {

namespace ui = platform::ui;
using reportout::BoxKind;

namespace {
namespace deletion {

reportout::ReferencePickers pickersOf(frmArchiveDelete *w)
{
    // The lambdas keep the window pointer and fetch the connection when they are called. The
    // constructor can therefore build them before Form_Load has opened the archive.
    return {{},
            [w](QLineEdit *box) { frmArchMatterList1::open(box, w->archiveConnection()); },
            {},
            [w](const QString &number) { return isArchivedMatter(w->archiveConnection(), number); }};
}

QToolButton *listButton(QWidget *parent, const char *name)
{
    auto *b = widgets::named<QToolButton>(parent, name);
    b->setText(QStringLiteral("..."));
    return b;
}

} // namespace deletion
} // namespace

frmArchiveDelete::frmArchiveDelete()
    : Form(nullptr), Label1{widgets::named<QLabel>(this, "Label1_0"),
                            widgets::named<QLabel>(this, "Label1_1", QStringLiteral("To "))},
      txtMatterRef{widgets::named<QLineEdit>(this, "txtMatterRef_0"),
                   widgets::named<QLineEdit>(this, "txtMatterRef_1")},
      cmdMatterList{deletion::listButton(this, "cmdMatterList_0"),
                    deletion::listButton(this, "cmdMatterList_1")},
      Label2(widgets::named<QLabel>(this, "Label2", QStringLiteral("Archived Before"))),
      txtDate(widgets::named<QLineEdit>(this, "txtDate")), cmdDate(deletion::listButton(this, "cmdDate")),
      chkDelClients(widgets::named<QCheckBox>(this, "chkDelClients")),
      cmdOk(widgets::named<QPushButton>(this, "cmdOk", QStringLiteral("OK"))),
      cmdCancel(widgets::named<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel"))),
      criteria(*this, deletion::pickersOf(this))
{
    setWindowTitle(QStringLiteral("Delete Archived Matters & Clients"));
    cmdDate->setToolTip(QStringLiteral("Select date"));
    auto *grid = new QGridLayout;
    // Each half of the range takes three columns: the first fills 0 to 2, the second 3 to 5. The
    // tick box in row 2 spans all six.
    for (int i = 0; i < 2; ++i) {
        grid->addWidget(Label1[i], 0, i * 3);
        grid->addWidget(txtMatterRef[i], 0, i * 3 + 1);
        grid->addWidget(cmdMatterList[i], 0, i * 3 + 2);
    }
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(txtDate, 1, 1);
    grid->addWidget(cmdDate, 1, 2);
    grid->addWidget(chkDelClients, 2, 0, 1, 6);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(widgets::buttonRow({}, {cmdOk, cmdCancel}));
    criteria.pair(txtMatterRef[0], cmdMatterList[0], txtMatterRef[1], cmdMatterList[1], BoxKind::Matter);
    criteria.box(txtDate, cmdDate, BoxKind::Date);
    // The date box names what goes: it cannot be left empty.
    criteria.require(txtDate);
    // Cancel does not cause validation, so the window can be left while the required date is still
    // empty or a reference is wrong.
    ui::ValidationModel *model = validation();
    ui::setCausesValidation(cmdCancel, false);
    model->setCancelButton(cmdCancel);
    on(cmdOk, &QPushButton::clicked, &frmArchiveDelete::cmdOk_Click);
    on(cmdCancel, &QPushButton::clicked, [this] { unload(); });
}

bool frmArchiveDelete::Form_Load()
{
    // MANAGER's alone, however it was opened; refused, nothing else would delete it.
    if (common::Refuse_Unless_Manager() || !archiveAllowed() || !openArchive(m_archive)) {
        deleteLater();
        return false;
    }
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    // The captions set by the constructor are replaced with the configured word for a matter, and
    // the tick box gets its only caption here.
    const QString matter = common::MatterTerm;
    setWindowTitle(QStringLiteral("Delete Archived ") + matter + QStringLiteral("s and Clients"));
    Label1[0]->setText(QStringLiteral("From ") + matter + QStringLiteral(" Reference"));
    const QString tip = QStringLiteral("Archived ") + matter.toLower() + QStringLiteral(" list");
    cmdMatterList[0]->setToolTip(tip);
    cmdMatterList[1]->setToolTip(tip);
    chkDelClients->setText(QStringLiteral("Delete Archived Clients Without ") + matter + QStringLiteral("s"));
    chkDelClients->setChecked(false);
    return true;
}

void frmArchiveDelete::Form_Unload()
{
    m_archive.close();
}

void frmArchiveDelete::cmdOk_Click()
{
    // The right is asked for again at the click, before anything is read from the boxes. A refusal
    // leaves the window open and the archive untouched.
    if (common::Refuse_Unless_Manager())
        return;
    // An empty box or text that is not a date gives an invalid QDate. The deletion has no default
    // cut-off, so it stops here and returns the user to the box.
    const QDate before = reportout::boxDate(txtDate->text());
    if (!before.isValid()) {
        ui::MsgBox(QStringLiteral("No date specified"), ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbInformation);
        txtDate->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (ui::MsgBox(QStringLiteral("Are you sure you want to delete the specified archived matters?"),
                   ui::MsgButtons::vbYesNo, ui::MsgIcon::vbQuestion,
                   QStringLiteral("Confirm?")) != ui::MsgResult::vbYes)
        return;
    // The references are passed on as typed; a box left empty goes through as empty text.
    ArchiveDeletion what;
    what.fromMatter = txtMatterRef[0]->text();
    what.toMatter = txtMatterRef[1]->text();
    what.archivedBefore = before;
    what.clientsWithoutMatters = chkDelClients->isChecked();
    hide();
    DeletionResult result;
    QString failure;
    // A database error is turned into text here, so that every ending reaches the messages and the
    // unload below. The hourglass lives inside the try block and is gone before a message box
    // opens.
    try {
        ui::Hourglass wait;
        result = Delete_Archived_Matters(m_archive, what, reportout::progressWindow());
    } catch (const platform::db::DbError &e) {
        failure = e.description();
    }
    // Failure is either an error text or an outcome other than Committed. The second case can come
    // without any text, so the message adds its explanation only when there is one.
    if (!failure.isEmpty() || result.outcome != platform::db::UnitOutcome::Committed) {
        ui::MsgBox(QStringLiteral("The archived ") + common::MatterTerm.toLower() +
                       QStringLiteral("s were not deleted; the archive is as it was.") +
                       (failure.isEmpty() ? QString() : QStringLiteral("\n\n") + failure),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbCritical, QStringLiteral("Error !!!"));
    } else if (result.matters == 0 && result.clients == 0) {
        // The deletion committed but both counts are zero, which gets its own message so that the
        // user does not take it for a completed deletion.
        ui::MsgBox(QStringLiteral("No archived ") + common::MatterTerm.toLower() +
                       QStringLiteral(" matched; nothing was deleted."),
                   ui::MsgButtons::vbOKOnly, ui::MsgIcon::vbInformation);
    } else {
        ui::MsgBox(QStringLiteral("Finished deleting."), ui::MsgButtons::vbOKOnly,
                   ui::MsgIcon::vbInformation);
    }
    unload();
}

} // namespace archive
