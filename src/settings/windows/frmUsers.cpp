/*
 * Shows the Users table in a read-only, one-row-at-a-time grid and passes the chosen row on to the
 * record window. Refresh_Users is the centre: loading and activation both run it, and it replaces
 * the recordset and the model together, so that a grid row number is also a position in m_rows.
 * The shared SelectedUserNumber links the two directions: opening a row sets it, and the next
 * refresh uses it to find that row again.
 */
#include "settings/windows/frmUsers.h"
#include "widgets/ColumnFit.h"

#include "common/Globals.h"
#include "common/MultiUserGuards.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MdiMainForm.h"
#include "settings/windows/frmUserDetails.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/PickList.h"
#include "widgets/Twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace settings {

namespace ui = platform::ui;

frmUsers::frmUsers() : Form(nullptr), dgdUsers(widgets::named<QTableView>(this, "dgdUsers"))
{
    setWindowTitle(QStringLiteral("User Names"));
    dgdUsers->setSelectionBehavior(QAbstractItemView::SelectRows);
    dgdUsers->setSelectionMode(QAbstractItemView::SingleSelection);
    dgdUsers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgdUsers->verticalHeader()->hide();
    dgdUsers->horizontalHeader()->setStretchLastSection(true);
    dgdUsers->installEventFilter(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dgdUsers);
    resize(widgets::pixelsFromTwipsX(this, 6000), widgets::pixelsFromTwipsY(this, 4000));
    // A child window opens at the size its layout asks for: room for all three columns.
    dgdUsers->setMinimumSize(widgets::pixelsFromTwipsX(this, 6000), widgets::pixelsFromTwipsY(this, 3000));
    on(dgdUsers, &QTableView::doubleClicked, &frmUsers::dgdUsers_DblClick);
}

bool frmUsers::Form_Load()
{
    // Refusing here makes the load fail before the table is read.
    if (common::Refuse_Unless_Manager())
        return false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    Refresh_Users();
    return true;
}

void frmUsers::Form_Activate()
{
    // Coming back from the record window activates this one, so added, renamed or deleted users
    // show at once.
    const ui::Hourglass busy;
    Refresh_Users();
    dgdUsers->setFocus(Qt::OtherFocusReason);
}

void frmUsers::Form_Unload()
{
    // The view lets go of its model before the rows behind it are dropped.
    dgdUsers->setModel(nullptr);
    m_rows = {};
}

void frmUsers::Refresh_Users()
{
    // Kept until the view has the new model, then deleted; on the first fill it is null and the
    // delete does nothing.
    QAbstractItemModel *old = dgdUsers->model();
    m_rows =
        common::DataConnection.query(QStringLiteral("SELECT * FROM Users ORDER BY UserName COLLATE NOCASE"));
    // Any value but 0 reads as Yes.
    const auto yesNo = [](const QVariant &v) {
        return v.toInt() != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    };
    auto *model =
        new widgets::PickListModel(m_rows,
                                   {{QStringLiteral("User Name"), QStringLiteral("UserName"), 1500, {}},
                                    {QStringLiteral("Full Name"), QStringLiteral("FullName"), 3000, {}},
                                    {QStringLiteral("Logged On"), QStringLiteral("Active"), 1000, yesNo}},
                                   this);
    dgdUsers->setModel(model);
    delete old;
    for (int c = 0; c < model->columnCount(); ++c)
        dgdUsers->setColumnWidth(c, widgets::pixelsFromTwipsX(this, model->columns().at(c).width));
    widgets::Keep_Columns_Fitted(*dgdUsers);
    // The user last opened stays current; otherwise the first row.
    int current = 0;
    platform::db::Recordset r = m_rows;
    // Counts along with the cursor, because the order of the query is also the order of the model:
    // a match on the third record gives row 2. If the number is no longer in the table, current
    // stays 0, the first row.
    int row = 0;
    for (r.moveFirst(); !r.eof(); r.moveNext(), ++row)
        if (r.integer(QStringLiteral("Number")) == common::SelectedUserNumber)
            current = row;
    if (m_rows.recordCount() > 0)
        dgdUsers->setCurrentIndex(model->index(current, 0));
}

void frmUsers::dgdUsers_DblClick()
{
    const QModelIndex index = dgdUsers->currentIndex();
    if (!index.isValid())
        return;
    platform::db::Recordset r = m_rows;
    // Valid only while the model was built from these same rows, which Refresh_Users sees to.
    r.setPosition(index.row());
    common::SelectedUserNumber = qint32(r.integer(QStringLiteral("Number")));
    frmUserDetails *details = ui::Forms::instance<frmUserDetails>();
    if (auto *main = qobject_cast<ui::MdiMainForm *>(ui::Forms::mainForm()))
        main->showChild(details);
    else
        details->showModeless();
}

bool frmUsers::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dgdUsers && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded(this, [this] { dgdUsers_DblClick(); });
            // The key stops here, so the table view does not handle Enter as well.
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

} // namespace settings
