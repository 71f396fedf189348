/*
 * Builds the page on which a client's own details are entered: a group box that takes the spare
 * height, with a box of action buttons below it. The controls are made first and stored in the
 * form's members, then placed in a four-column grid with captions in columns 0 and 2 and inputs in
 * columns 1 and 3. The placing reads those members, so a control has to be made before its grid
 * line runs. No data is loaded and no signal is connected in this code.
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
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace clients {

// The tab's controls and layout.
void frmClientDetails::buildClientTab(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    Frame1 = widgets::named<QGroupBox>(page, "Frame1", QStringLiteral("Client Details"));
    v->addWidget(Frame1, 1);
    auto *g = new QGridLayout(Frame1);

    txtCliRef = detailsLineBox(Frame1, "txtCliRef", 6);
    // A copy of the box's font: making it bold changes nothing on screen until setFont hands it
    // back. The same copy later makes labInfo bold.
    QFont bold = txtCliRef->font();
    bold.setBold(true);
    txtCliRef->setFont(bold);
    cmdClientList = detailsListButton(Frame1, "cmdClientList", QStringLiteral("Client list"));
    txtCliOldRef = detailsLineBox(Frame1, "txtCliOldRef", 10);
    cmdClientListOld = detailsListButton(Frame1, "cmdClientListOld", QStringLiteral("Client list"));
    cboTitle = widgets::named<QComboBox>(Frame1, "cboTitle");
    // Has to come before the lineEdit() call below, which returns null while a combo box is not
    // editable. The five titles are suggestions; another can be typed, up to 10 characters.
    cboTitle->setEditable(true);
    cboTitle->addItems({QStringLiteral("Mr"), QStringLiteral("Mrs"), QStringLiteral("Miss"),
                        QStringLiteral("Ms."), QStringLiteral("Mr & Mrs")});
    cboTitle->lineEdit()->setMaxLength(10);
    // Filling an empty combo box selects its first item, so without this the page would start with
    // "Mr" already chosen.
    cboTitle->setCurrentIndex(-1);
    txtFirstName = detailsLineBox(Frame1, "txtFirstName", 30);
    txtLastName = detailsLineBox(Frame1, "txtLastName", 40);
    cmdClientListName = detailsListButton(Frame1, "cmdClientListName", QStringLiteral("Client list"));
    for (int i = 0; i < 4; ++i)
        txtAddress[size_t(i)] = detailsLineBox(Frame1, QStringLiteral("txtAddress_%1").arg(i), 40);
    txtPostCode = detailsLineBox(Frame1, "txtPostCode", 15);
    txtPartner = detailsLineBox(Frame1, "txtPartner", 6);
    cmdPartnerList = detailsListButton(Frame1, "cmdPartnerList", QStringLiteral("Partner list"));
    labPartner = widgets::label(Frame1, "labPartner");
    txtTaxNumber = detailsLineBox(Frame1, "txtTaxNumber", 20);
    txtHomePhone = detailsLineBox(Frame1, "txtHomePhone", 20);
    txtWorkPhone = detailsLineBox(Frame1, "txtWorkPhone", 20);
    txtFax = detailsLineBox(Frame1, "txtFax", 20);
    txtMobilephone = detailsLineBox(Frame1, "txtMobilephone", 20);
    txtEmail = detailsLineBox(Frame1, "txtEmail", 40);
    cmdEmail = detailsListButton(Frame1, "cmdEmail", QStringLiteral("Send e-mail"));
    cmdEmail->setText(QStringLiteral("@"));
    chkWillMade = widgets::named<QCheckBox>(Frame1, "chkWillMade", QStringLiteral("Will Made"));
    txtTakeOn = detailsLineBox(Frame1, "txtTakeOn", 10);
    cmdTakeOn = detailsListButton(Frame1, "cmdTakeOn", QStringLiteral("Select date"));
    txtMemo = widgets::named<QPlainTextEdit>(Frame1, "txtMemo");
    labInfo = widgets::label(Frame1, "labInfo");
    labInfo->setFont(bold);

    // Captions belong to Frame1, which deletes them with itself; no member keeps them, so they
    // suit only texts that stay as they are.
    auto label = [&](const QString &text, int row, int col) {
        g->addWidget(new QLabel(text, Frame1), row, col);
    };
    label(QStringLiteral("Reference"), 0, 0);
    g->addWidget(detailsWithButton(Frame1, txtCliRef, cmdClientList), 0, 1);
    label(QStringLiteral("Old Reference"), 0, 2);
    g->addWidget(detailsWithButton(Frame1, txtCliOldRef, cmdClientListOld), 0, 3);
    label(QStringLiteral("Title/Name"), 1, 0);
    // One grid cell holds one widget, so title and first name share a holder. Its zero margins
    // keep them in line with the other inputs, and the first name takes the spare width.
    auto *names = new QWidget(Frame1);
    auto *nl = new QHBoxLayout(names);
    nl->setContentsMargins(0, 0, 0, 0);
    nl->addWidget(cboTitle);
    nl->addWidget(txtFirstName, 1);
    g->addWidget(names, 1, 1);
    label(QStringLiteral("Last Name"), 1, 2);
    g->addWidget(detailsWithButton(Frame1, txtLastName, cmdClientListName), 1, 3);
    label(QStringLiteral("Address"), 2, 0);
    // The address lines take rows 2 to 5 (i = 3 lands in row 5), which is why the post code starts
    // at row 6.
    for (int i = 0; i < 4; ++i)
        g->addWidget(txtAddress[size_t(i)], 2 + i, 1);
    label(QStringLiteral("Post Code"), 6, 0);
    g->addWidget(txtPostCode, 6, 1);
    label(QStringLiteral("Partner"), 7, 0);
    g->addWidget(detailsWithButton(Frame1, txtPartner, cmdPartnerList, labPartner), 7, 1);
    label(QStringLiteral("Tax Number"), 2, 2);
    g->addWidget(txtTaxNumber, 2, 3);
    label(QStringLiteral("Home Phone"), 3, 2);
    g->addWidget(txtHomePhone, 3, 3);
    label(QStringLiteral("Work Phone"), 4, 2);
    g->addWidget(txtWorkPhone, 4, 3);
    label(QStringLiteral("Fax"), 5, 2);
    g->addWidget(txtFax, 5, 3);
    label(QStringLiteral("Mobile Phone"), 6, 2);
    g->addWidget(txtMobilephone, 6, 3);
    label(QStringLiteral("E-mail"), 7, 2);
    g->addWidget(detailsWithButton(Frame1, txtEmail, cmdEmail), 7, 3);
    label(QStringLiteral("Take On Date"), 8, 0);
    g->addWidget(detailsWithButton(Frame1, txtTakeOn, cmdTakeOn, chkWillMade), 8, 1);
    label(QStringLiteral("Memo"), 8, 2);
    // The memo covers rows 8 and 9. Row 9 has the grid's only row stretch, so extra height goes to
    // the memo, and labInfo has to stay below it in row 10.
    g->addWidget(txtMemo, 8, 3, 2, 1);
    g->addWidget(labInfo, 10, 0, 1, 4);
    g->setRowStretch(9, 1);

    fraCliButtons = widgets::named<QGroupBox>(page, "fraCliButtons");
    widgets::buttons(fraCliButtons, {{cmdDelete, "cmdDelete", "&Delete", "Delete client"},
                                     {cmdAbandon, "cmdAbandon", "&Abandon", "Abandon client details"},
                                     {cmdSave, "cmdSave", "&Save", "Save client details"},
                                     {cmdNewClient, "cmdNewClient", "Add &New", "Add new client"}});
    widgets::buttonRow(fraCliButtons, {cmdDelete}, {cmdAbandon, cmdSave, cmdNewClient});
    v->addWidget(fraCliButtons);
}

} // namespace clients
