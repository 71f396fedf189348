/*
 * Builds the page on which one matter is edited, with the list of matters and its two totals
 * underneath and the action buttons at the bottom. As on a form filled from top to bottom, the
 * controls are made and stored in members first, then placed in a four-column grid that reads
 * those members. Several captions and tips are put together from the terms in common, which
 * therefore have to be set before the page is built; changing a term later leaves these texts as
 * they were.
 */
#include "clients/windows/frmClientDetails.h"

#include "clients/windows/ClientDetailsTabs.h"
#include "common/Globals.h"
#include "widgets/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace clients {

// The tab's controls and layout.
void frmClientDetails::buildMattersTab(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    Frame2 = widgets::named<QGroupBox>(page, "Frame2", common::MatterTerm + QStringLiteral(" Details"));
    v->addWidget(Frame2, 1);
    auto *g = new QGridLayout(Frame2);

    txtCliRef1 = detailsLineBox(Frame2, "txtCliRef1", 6);
    // The box only shows the client's reference: it cannot be typed in, and neither Tab nor a
    // click gives it the focus. Code can still set its text.
    txtCliRef1->setReadOnly(true);
    txtCliRef1->setFocusPolicy(Qt::NoFocus);
    txtMatterRef = detailsLineBox(Frame2, "txtMatterRef", 3);
    cmdMatterList = detailsListButton(Frame2, "cmdMatterList", common::MatterTerm + QStringLiteral(" list"));
    cmdMatterListOld =
        detailsListButton(Frame2, "cmdMatterListOld", QStringLiteral("Matter list by old reference"));
    txtOldMatRef = detailsLineBox(Frame2, "txtOldMatRef", 10);
    // Kept in a member, unlike the captions made by the label lambda below, so the form can still
    // reach it after building.
    Label8 = widgets::label(Frame2, "Label8", common::FeeEarnerTerm);
    txtFeeEarner = detailsLineBox(Frame2, "txtFeeEarner", 6);
    cmdFeeList = detailsListButton(Frame2, "cmdFeeList", common::FeeEarnerTerm + QStringLiteral(" list"));
    labFeeEarner = widgets::label(Frame2, "labFeeEarner");
    txtDetailsCode = detailsLineBox(Frame2, "txtDetailsCode", 6);
    cmdDetailsList =
        detailsListButton(Frame2, "cmdDetailsList", common::MatterTypeTerm + QStringLiteral(" list"));
    txtMatterDes = detailsLineBox(Frame2, "txtMatterDes", 40);
    // The condition holds only while a matter is being added and the description is still exactly
    // TypeDescription. With TypeDescription "Sale", a box holding "Sale" meets it and "Sale of
    // flat" does not. The isEmpty test matters because an empty box would otherwise equal an empty
    // TypeDescription. The members are read when the condition is called, so it follows their
    // later values.
    widgets::selectOnEntry(txtMatterDes, [this] {
        return AddingMatter && !TypeDescription.isEmpty() && txtMatterDes->text() == TypeDescription;
    });
    txtMatterStart = detailsLineBox(Frame2, "txtMatterStart", 10);
    cmdStartDate = detailsListButton(Frame2, "cmdStartDate", QStringLiteral("Select date"));
    Label14 = widgets::label(Frame2, "Label14", QStringLiteral("Limitation Date"));
    txtLimitation = detailsLineBox(Frame2, "txtLimitation", 10);
    cmdLimitationDate = detailsListButton(Frame2, "cmdLimitationDate", QStringLiteral("Select date"));
    txtDiary = detailsLineBox(Frame2, "txtDiary", 10);
    cmdDiaryDate = detailsListButton(Frame2, "cmdDiaryDate", QStringLiteral("Select date"));
    txtMatterBudget = detailsLineBox(Frame2, "txtMatterBudget", 12);
    txtMatterValue = detailsLineBox(Frame2, "txtMatterValue", 12);
    txtMatterLoanValue = detailsLineBox(Frame2, "txtMatterLoanValue", 12);
    txtMatterSettleValue = detailsLineBox(Frame2, "txtMatterSettleValue", 12);
    for (QLineEdit *amount : {txtMatterBudget, txtMatterValue, txtMatterLoanValue, txtMatterSettleValue})
        amount->setAlignment(Qt::AlignRight);
    txtMatterMemo = widgets::named<QPlainTextEdit>(Frame2, "txtMatterMemo");
    cboStatus = widgets::named<QComboBox>(Frame2, "cboStatus");
    // The first item added to an empty combo box becomes current, so the page starts on "O -
    // Open". The items carry no data of their own: only index 0 to 2 or the text tells them apart.
    cboStatus->addItems(
        {QStringLiteral("O - Open"), QStringLiteral("C - Closed"), QStringLiteral("A - Archive")});
    chkUndertaking = widgets::named<QCheckBox>(Frame2, "chkUndertaking", QStringLiteral("Undertaking"));

    lsvMatterList = widgets::named<QTreeWidget>(Frame2, "lsvMatterList");
    lsvMatterList->setRootIsDecorated(false);
    lsvMatterList->setColumnCount(6);
    // Turning sorting off also makes the header unclickable in Qt, so setSectionsClickable has to
    // come after it. Together they let a header click be reported without the tree reordering its
    // rows itself.
    lsvMatterList->setSortingEnabled(false);
    lsvMatterList->header()->setSectionsClickable(true);
    lsvMatterList->setSelectionMode(QAbstractItemView::SingleSelection);
    labTotOffice = widgets::label(Frame2, "labTotOffice");
    labTotClient = widgets::label(Frame2, "labTotClient");
    labTotOffice->setAlignment(Qt::AlignRight);
    labTotClient->setAlignment(Qt::AlignRight);

    auto label = [&](const QString &text, int row, int col) {
        g->addWidget(new QLabel(text, Frame2), row, col);
    };
    label(QStringLiteral("Reference"), 0, 0);
    // Both parts of the reference and the list button share one grid cell; the closing stretch
    // keeps them together at the left.
    auto *refs = new QWidget(Frame2);
    auto *rl = new QHBoxLayout(refs);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(txtCliRef1);
    rl->addWidget(txtMatterRef);
    rl->addWidget(cmdMatterList);
    rl->addStretch();
    g->addWidget(refs, 0, 1);
    label(QStringLiteral("Old Reference"), 0, 2);
    g->addWidget(detailsWithButton(Frame2, txtOldMatRef, cmdMatterListOld), 0, 3);
    g->addWidget(Label8, 1, 0);
    g->addWidget(detailsWithButton(Frame2, txtFeeEarner, cmdFeeList, labFeeEarner), 1, 1);
    label(QStringLiteral("Status"), 1, 2);
    g->addWidget(cboStatus, 1, 3);
    label(QStringLiteral("Details"), 2, 0);
    // Spans columns 1 to 3, so that the description beside the code gets the full width.
    g->addWidget(detailsWithButton(Frame2, txtDetailsCode, cmdDetailsList, txtMatterDes), 2, 1, 1, 3);
    label(QStringLiteral("Date Opened"), 3, 0);
    g->addWidget(detailsWithButton(Frame2, txtMatterStart, cmdStartDate, chkUndertaking), 3, 1);
    label(QStringLiteral("Budget"), 3, 2);
    g->addWidget(txtMatterBudget, 3, 3);
    g->addWidget(Label14, 4, 0);
    g->addWidget(detailsWithButton(Frame2, txtLimitation, cmdLimitationDate), 4, 1);
    label(QStringLiteral("Property Value"), 4, 2);
    g->addWidget(txtMatterValue, 4, 3);
    label(QStringLiteral("Diary Date"), 5, 0);
    g->addWidget(detailsWithButton(Frame2, txtDiary, cmdDiaryDate), 5, 1);
    label(QStringLiteral("Loan Value"), 5, 2);
    g->addWidget(txtMatterLoanValue, 5, 3);
    label(QStringLiteral("Memo"), 6, 0);
    // Covers rows 6 and 7, beside the settlement value in row 6. The height limit set below keeps
    // the memo small, leaving spare height to the matter list.
    g->addWidget(txtMatterMemo, 6, 1, 2, 1);
    label(QStringLiteral("Settlement Value"), 6, 2);
    g->addWidget(txtMatterSettleValue, 6, 3);
    txtMatterMemo->setMaximumHeight(60);
    g->addWidget(lsvMatterList, 8, 0, 1, 4);
    auto *totals = new QWidget(Frame2);
    auto *tl = new QHBoxLayout(totals);
    tl->setContentsMargins(0, 0, 0, 0);
    // The stretches add up to 100, so each total gets about 18 percent of the width at the right:
    // in 1000 pixels roughly 640 stay empty and 180 go to each label.
    tl->addStretch(64);
    tl->addWidget(labTotOffice, 18);
    tl->addWidget(labTotClient, 18);
    g->addWidget(totals, 9, 0, 1, 4);
    // The list's row is the only one with a stretch, so it alone grows with the window.
    g->setRowStretch(8, 1);

    fraMatButtons = widgets::named<QGroupBox>(page, "fraMatButtons");
    // Lower case because the term stands inside a sentence here: "Matter" gives "Delete matter"
    // and "Save matter details". The status box gets its tip further down for the same reason,
    // once this text exists.
    const QString term = common::MatterTerm.toLower();
    cmdDeleteMatter = widgets::button(fraMatButtons, "cmdDeleteMatter", QStringLiteral("&Delete"),
                                      QStringLiteral("Delete ") + term);
    cmdAbanMatter = widgets::button(fraMatButtons, "cmdAbanMatter", QStringLiteral("&Abandon"),
                                    QStringLiteral("Abandon ") + term);
    cmdSaveMatter = widgets::button(fraMatButtons, "cmdSaveMatter", QStringLiteral("&Save"),
                                    QStringLiteral("Save ") + term + QStringLiteral(" details"));
    cmdNewMatter = widgets::button(fraMatButtons, "cmdNewMatter", QStringLiteral("Add &New"),
                                   QStringLiteral("Add new ") + term);
    cboStatus->setToolTip(QStringLiteral("Select ") + term + QStringLiteral(" status"));
    widgets::buttonRow(fraMatButtons, {cmdDeleteMatter}, {cmdAbanMatter, cmdSaveMatter, cmdNewMatter});
    v->addWidget(fraMatButtons);
}

} // namespace clients
