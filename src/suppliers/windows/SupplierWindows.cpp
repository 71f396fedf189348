/*
 * Opens supplier windows in their saved place, prepares supplier reference boxes and answers the
 * checks made before an entry. supplierPair wires two boxes to a check given by the caller, a job
 * supplierBoundAccepted can do, and supplierPairRow puts such a pair on a grid. Nothing is kept
 * between calls: boxes, windows and rights come from the caller or from the common globals.
 */
#include "suppliers/windows/SupplierWindows.h"

#include "common/DataConnection.h"
#include "platform/db/Connection.h"
#include "platform/ui/ErrorGuard.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "posting/windows/PostingAllowed.h"
#include "reportout/windows/ReportCriteria.h"
#include "suppliers/SupplierRecords.h"
#include "suppliers/windows/frmCreditorList.h"
#include "widgets/KeyPress.h"
#include "widgets/Placement.h"
#include "widgets/WindowLinks.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace suppliers {

bool openPlacedSupplierWindow(const QString &name, common::WindowPlace &place, const QString &what)
{
    if (!widgets::openLinkedWindow(name, widgets::LinkKind::Child, what))
        return false;
    // The place can be restored once the window exists; if none is found under the name, the call
    // still reports success.
    if (platform::ui::Form *window = platform::ui::Forms::find(name))
        widgets::Restore_Window_Place(*window, place);
    return true;
}

void makeSupplierBox(QLineEdit *box, QWidget *pickerButton)
{
    box->setMaxLength(6);
    widgets::filterKeys(box, widgets::KeyFilter::MakeCapsCapsOnly);
    if (pickerButton)
        platform::ui::setCausesValidation(pickerButton, false);
}

void supplierPair(platform::ui::Form &window, QLineEdit *const boxes[2], QPushButton *const buttons[2],
                  const std::function<bool(int)> &check)
{
    for (int i = 0; i < 2; ++i) {
        // Held as a pointer of its own, because the click handler outlives this call and the
        // caller's array may not.
        QLineEdit *box = boxes[i];
        makeSupplierBox(box, buttons[i]);
        window.validation()->setCheck(box, [check, i] { return check(i); });
        // Tab goes on to the next box, which checks this one; the picker is reached by the mouse.
        window.validation()->attachPicker(box, buttons[i]);
        platform::ui::connectGuarded(&window, buttons[i], &QPushButton::clicked,
                                     [box] { frmCreditorList::open(box); });
    }
}

void supplierPairRow(QGridLayout *grid, int row, QLineEdit *const boxes[2], QPushButton *const buttons[2])
{
    QWidget *owner = grid->parentWidget();
    grid->addWidget(new QLabel(QStringLiteral("From Supplier"), owner), row, 0);
    grid->addWidget(boxes[0], row, 1);
    grid->addWidget(buttons[0], row, 2);
    grid->addWidget(new QLabel(QStringLiteral("To"), owner), row, 3);
    grid->addWidget(boxes[1], row, 4);
    grid->addWidget(buttons[1], row, 5);
}

bool supplierBoundAccepted(QLineEdit *const boxes[2], int index)
{
    const QString text = boxes[index]->text();
    // References compare as text: From "SMI002" with To "SMI001" is refused as out of order before
    // the supplier is looked up. An empty To skips the comparison.
    if (index == 1 && !text.isEmpty() && boxes[0]->text() > text)
        return reportout::refuseOutOfOrder();
    // The length is tested first, so a part-typed reference such as "SMI" is refused without a
    // query.
    if (text.isEmpty() || (text.size() == 6 && supplierExists(common::DataConnection, text)))
        return true;
    return reportout::refuseUnknown(QStringLiteral("Supplier"), text);
}

bool refuseWithoutRight(bool held)
{
    if (held)
        return false;
    platform::ui::MsgBox(QStringLiteral("You do not have the rights to run this task."),
                         platform::ui::MsgButtons::vbOKOnly, platform::ui::MsgIcon::vbExclamation,
                         QStringLiteral("Warning !!!"));
    return true;
}

bool mayPostSupplierEntry()
{
    return posting::Posting_Allowed(common::UserRights.SupTrans);
}

platform::db::Recordset openNominalAccount(const QString &code)
{
    // A row whose Status is null drops out as well, since SQL's <> is not true for null.
    return common::DataConnection.query(
        QStringLiteral("SELECT Code,Description,Balance FROM Nominal WHERE Code COLLATE NOCASE = ? COLLATE "
                       "NOCASE AND Status <> ?"),
        {code, QStringLiteral("C")});
}

} // namespace suppliers
