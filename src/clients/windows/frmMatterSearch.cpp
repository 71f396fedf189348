/*
 * Sets up a search of Matter_Details on top of RecordSearch, which receives the statement, the
 * sort order, the grid columns and the two search boxes, each tied to its field. For a found row,
 * clientOfRow and afterOpening split the matter number between them: the front part names the
 * client, and the end goes into the matter box of the record window.
 */
#include "clients/windows/frmMatterSearch.h"

#include "platform/runtime/Format.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace clients {

using platform::db::Recordset;

namespace {
// Passed as the formatter of both balance columns; 1234.5 shows as 1234.50, without a thousands
// separator.
QString searchBalanceText(const QVariant &stored)
{
    return platform::runtime::Format(platform::db::currencyOf(stored), QStringLiteral("0.00"));
}
} // namespace

frmMatterSearch::frmMatterSearch()
    : RecordSearch(
          QStringLiteral(
              "SELECT Number,OldRef,Description_Code,Description,Office_Bal,Client_Bal FROM Matter_Details"),
          QStringLiteral("Number COLLATE NOCASE"),
          {{QStringLiteral("Reference"), QStringLiteral("Number"), 1165, {}},
           {QStringLiteral("Old Reference"), QStringLiteral("OldRef"), 1450, {}},
           {QStringLiteral("Code"), QStringLiteral("Description_Code"), 675, {}},
           {QStringLiteral("Details"), QStringLiteral("Description"), 3780, {}},
           {QStringLiteral("Office Bal."), QStringLiteral("Office_Bal"), 1260, searchBalanceText, true},
           {QStringLiteral("Client Bal."), QStringLiteral("Client_Bal"), 1260, searchBalanceText, true}},
          {12, 15, 7, 39, 13, 13}, 10380, 6795, common::MatterSearchPlace)
{
    placeTwips(Frame1, {30, 0, 10095, 1095});
    txtOldReference = addBox("txtOldReference", QStringLiteral("Old Reference"), QStringLiteral("OldRef"), 10,
                             {120, 285, 1400, 255}, {1560, 260, 1695, 315});
    // addBox hands the caption label back through its last argument, so Label2 can be used only
    // after this call, here and in Form_Load.
    txtMatterDetails =
        addBox("txtMatterDetails", common::MatterTerm + QStringLiteral(" Details"),
               QStringLiteral("Description"), 40, {3600, 280, 1300, 255}, {4920, 260, 5055, 315}, &Label2);
    Label2->setObjectName(QStringLiteral("Label2"));
    addButtonsAndGrid({6600, 720, 1815, 315}, {8880, 700, 1125, 315}, {0, 1200, 9795, 4455});
}

// The title and caption take MatterTerm as it stands at loading, which replaces the wording the
// constructor gave the label.
bool frmMatterSearch::Form_Load()
{
    setWindowTitle(common::MatterTerm + QStringLiteral(" Search"));
    Label2->setText(common::MatterTerm + QStringLiteral(" Details"));
    return RecordSearch::Form_Load();
}

QString frmMatterSearch::clientOfRow(const Recordset &row) const
{
    // SMI001012 gives the client SMI001.
    return row.text(QStringLiteral("Number")).left(6);
}

// For SMI001012 the box receives 012. A record window without a box of that name is left as it
// opened.
void frmMatterSearch::afterOpening(platform::ui::Form &recordWindow, const Recordset &row)
{
    // The record window shows the matter once its matter box holds the counter.
    if (auto *box = recordWindow.findChild<QLineEdit *>(QStringLiteral("txtMatterRef")))
        box->setText(row.text(QStringLiteral("Number")).right(3));
}

} // namespace clients
