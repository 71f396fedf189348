/*
 * Turns the boxes a user fills into one SELECT, lists its rows in a grid and opens the client
 * record window from a double-clicked row. A derived constructor calls addBox for each box and
 * then addButtonsAndGrid; until that last call the check box, the button and the grid are null,
 * and Form_Load uses them unchecked. A search leaves its rows in m_results, where the double-click
 * handler finds the client again. That client goes into common::CurrentClientRef before the record
 * window opens, because the window opens at it.
 */
#include "clients/windows/frmClientSearch.h"

#include "clients/windows/frmClients.h"
#include "common/MultiUserGuards.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MdiMainForm.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Placement.h"
#include "widgets/Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>

namespace clients {

using platform::db::Recordset;
using namespace platform::ui::boxes;

// `place` is kept as a reference for Form_Unload, so the object handed in must outlive the window.
// `shares` needs one entry for each entry of `columns`.
RecordSearch::RecordSearch(QString select, QString order, QVector<widgets::PickListModel::Column> columns,
                           QVector<int> shares, int minWidth, int height, common::WindowPlace &place)
    : Form(nullptr), Frame1(widgets::named<QGroupBox>(this, "Frame1", QStringLiteral("Search Parameters"))),
      chkExactMatch(nullptr), cmdSearch(nullptr), DataGrid1(nullptr), m_select(std::move(select)),
      m_order(std::move(order)), m_columns(std::move(columns)), m_shares(std::move(shares)),
      m_minWidth(minWidth), m_height(height), m_place(place)
{
}

void RecordSearch::placeTwips(QWidget *control, QRect twips)
{
    control->setGeometry(widgets::pixelsFromTwipsX(control, twips.x()),
                         widgets::pixelsFromTwipsY(control, twips.y()),
                         widgets::pixelsFromTwipsX(control, twips.width()),
                         widgets::pixelsFromTwipsY(control, twips.height()));
}

// The order of the calls matters: m_boxes keeps it, and cmdSearch_Click builds the conditions in
// the same order. `column` becomes part of the SQL text as it stands, so it must be a constant;
// only what is typed in the box is bound as a value.
QLineEdit *RecordSearch::addBox(const char *name, const QString &caption, const QString &column,
                                int maxLength, QRect labelTwips, QRect boxTwips, QLabel **label)
{
    auto *text = new QLabel(caption, Frame1);
    placeTwips(text, labelTwips);
    if (label)
        *label = text;
    QLineEdit *box = widgets::lineBox(Frame1, name, maxLength);
    placeTwips(box, boxTwips);
    m_boxes.append({box, column});
    return box;
}

// The first two rectangles are measured within Frame1, the grid's within the window, because the
// grid is the window's own child.
void RecordSearch::addButtonsAndGrid(QRect exactTwips, QRect searchTwips, QRect gridTwips)
{
    chkExactMatch = widgets::named<QCheckBox>(Frame1, "chkExactMatch", QStringLiteral("Exact match"));
    placeTwips(chkExactMatch, exactTwips);
    cmdSearch = widgets::named<QPushButton>(Frame1, "cmdSearch", QStringLiteral("&Search"));
    placeTwips(cmdSearch, searchTwips);
    DataGrid1 = widgets::named<QTableView>(this, "DataGrid1");
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DataGrid1->verticalHeader()->hide();
    placeTwips(DataGrid1, gridTwips);
    on(cmdSearch, &QPushButton::clicked, &RecordSearch::cmdSearch_Click);
    on(DataGrid1, &QTableView::doubleClicked, &RecordSearch::DataGrid1_DblClick);
}

// Each condition ends in a blank so that the next "AND " or the "ORDER BY" can follow directly.
// First_Name "Ann" and Last_Name "Lee" with `exact` give "First_Name = ? AND Last_Name = ? ", with
// Ann and Lee bound in that order. Values are appended in step with the question marks, so a new
// condition must add both or neither.
QString RecordSearch::searchSql(const QString &select, const QVector<Field> &fields, bool exact,
                                const QString &order, platform::db::Params &values)
{
    QString condition;
    values = {};
    for (const Field &field : fields) {
        // Blanks are a search too: only an empty box is left out.
        if (field.text.isEmpty())
            continue;
        condition += condition.isEmpty() ? QString() : QStringLiteral("AND ");
        if (exact) {
            condition += field.column + QStringLiteral(" = ? ");
            values.append(field.text);
            continue;
        }
        // Folded on both sides, as the files' LIKE folds; a typed "%" or "_" stays a wildcard, a backslash
        // is itself (the server would take it for an escape).
        condition += QStringLiteral("lower(") + field.column + QStringLiteral(") LIKE lower(?) ESCAPE '\\' ");
        QString pattern = field.text;
        // Doubled before the outer percent signs go on: a typed a\b is bound as %a\\b%, which the
        // ESCAPE clause reads as one plain backslash.
        pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        values.append(QLatin1Char('%') + pattern + QLatin1Char('%'));
    }
    // With no condition the whole table would be listed; the empty statement tells cmdSearch_Click
    // to beep instead.
    if (condition.isEmpty())
        return {};
    return select + QStringLiteral(" WHERE ") + condition + QStringLiteral("ORDER BY ") + order;
}

// Returning false without the ToolsMenu right comes before the window is set up. The size is set
// from the same two figures as in sizeHint, so the two must stay in step.
bool RecordSearch::Form_Load()
{
    if (common::Refuse_Without_Right(common::UserRights.ToolsMenu))
        return false;
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    resize(widgets::pixelsFromTwipsX(this, m_minWidth), widgets::pixelsFromTwipsY(this, m_height));
    chkExactMatch->setChecked(false);
    validation()->setDefaultButton(cmdSearch);
    return true;
}

QSize RecordSearch::sizeHint() const
{
    return {widgets::pixelsFromTwipsX(this, m_minWidth), widgets::pixelsFromTwipsY(this, m_height)};
}

void RecordSearch::Form_Activate()
{
    // The rows are painted on the grid's viewport, so an update of the grid widget itself would
    // not redraw them.
    DataGrid1->viewport()->update();
}

void RecordSearch::Form_Unload()
{
    widgets::Save_Window_Place(*this, m_place);
    m_results = {};
}

void RecordSearch::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    // A resize can arrive before addButtonsAndGrid has made the grid, and a minimised window has
    // no useful width to share among the columns.
    if (isMinimized() || !DataGrid1)
        return;
    guarded(this,
            [this] { widgets::Resize_List_Window(*this, 5, m_shares, m_minWidth, DataGrid1, nullptr); });
}

// The query runs into a local first: if it throws, m_results and the grid still hold the previous
// search.
void RecordSearch::cmdSearch_Click()
{
    QVector<Field> fields;
    for (const Box &b : m_boxes)
        fields.append({b.column, b.box->text()});
    platform::db::Params values;
    const QString sql = searchSql(m_select, fields, chkExactMatch->isChecked(), m_order, values);
    if (sql.isEmpty()) {
        platform::ui::Beep();
        return;
    }
    platform::ui::Hourglass wait;
    Recordset found = common::DataConnection.query(sql, values);
    // setModel does not delete the model it replaces. The old one is a child of the grid and would
    // stay until the grid goes, so it is deleted here, but only once the grid has let go of it.
    auto *old = DataGrid1->model();
    m_results = std::move(found);
    m_searched = true;
    DataGrid1->setModel(new widgets::PickListModel(m_results, m_columns, DataGrid1));
    delete old;
    // The new model brings new columns, so the shares are applied again here and not only on a
    // resize.
    widgets::Resize_List_Window(*this, 5, m_shares, m_minWidth, DataGrid1, nullptr);
    if (m_results.recordCount() > 0)
        DataGrid1->setCurrentIndex(DataGrid1->model()->index(0, 0));
}

// The checks run from the cheapest to those that show a message, and CurrentClientRef changes only
// after all of them have passed, so a refused double-click leaves the current client alone.
void RecordSearch::DataGrid1_DblClick(const QModelIndex &index)
{
    if (!m_searched || m_results.recordCount() == 0)
        return;
    // An invalid index falls back on the grid's current row; with no current row that is -1, which
    // the range check below turns away.
    const int row = index.isValid() ? index.row() : DataGrid1->currentIndex().row();
    if (row < 0 || row >= m_results.recordCount())
        return;
    if (platform::ui::Forms::isLoaded(QStringLiteral("frmClientDetails"))) {
        MsgBox(QStringLiteral("Close the Client Details window before selecting a ") + selecting() +
                   QLatin1Char('.'),
               MsgButtons::vbOKOnly, MsgIcon::vbInformation);
        return;
    }
    if (!clientRecordAllowed())
        return;
    Recordset current = m_results;
    current.setPosition(row);
    common::CurrentClientRef = clientOfRow(current);
    if (!openPlacedWindow(QStringLiteral("frmClientDetails"), common::ClientDetailsPlace,
                          QStringLiteral("Client Details")))
        return;
    // openPlacedWindow returns true even when no form of that name can be found, so the pointer is
    // tested before afterOpening gets a reference to it.
    platform::ui::Form *record = platform::ui::Forms::find(QStringLiteral("frmClientDetails"));
    if (!record)
        return;
    afterOpening(*record, current);
    if (auto *main = qobject_cast<platform::ui::MdiMainForm *>(platform::ui::Forms::mainForm()))
        main->activateChild(record);
}

// The shares are the column widths as whole percents of their sum, rounded down: the widths add up
// to 9380, so 1140 gives 12 and 2085 gives 22. A changed width needs its share worked out again.
// Each field named in the columns must also be in the SELECT.
frmClientSearch::frmClientSearch()
    : RecordSearch(
          QStringLiteral(
              "SELECT Reference,Last_Name,First_Name,Address1,Home_Phone,TaxNumber FROM Client_Details"),
          QStringLiteral("Reference COLLATE NOCASE"),
          {{QStringLiteral("Reference"), QStringLiteral("Reference"), 1140, {}},
           {QStringLiteral("Last Name"), QStringLiteral("Last_Name"), 2085, {}},
           {QStringLiteral("First Name"), QStringLiteral("First_Name"), 1610, {}},
           {QStringLiteral("Address"), QStringLiteral("Address1"), 1895, {}},
           {QStringLiteral("Phone"), QStringLiteral("Home_Phone"), 1420, {}},
           {QStringLiteral("Tax Number"), QStringLiteral("TaxNumber"), 1230, {}}},
          {12, 22, 17, 20, 15, 13}, 10140, 6795, common::ClientSearchPlace)
{
    setWindowTitle(QStringLiteral("Client Search"));
    // The frame ends at 1575 twips and the grid starts at 1680. Inside the frame the three lines
    // of boxes lie 440 twips apart: 280, 720 and 1160.
    placeTwips(Frame1, {30, 0, 9855, 1575});
    txtFirstName = addBox("txtFirstName", QStringLiteral("First name"), QStringLiteral("First_Name"), 30,
                          {120, 300, 1300, 255}, {1440, 280, 2655, 315});
    txtLastName = addBox("txtLastName", QStringLiteral("Last name"), QStringLiteral("Last_Name"), 40,
                         {4920, 300, 1180, 255}, {6120, 280, 3615, 315});
    txtAddress = addBox("txtAddress", QStringLiteral("Address line 1"), QStringLiteral("Address1"), 40,
                        {120, 740, 1300, 255}, {1440, 720, 3330, 315});
    txtHomePhone = addBox("txtHomePhone", QStringLiteral("Home phone"), QStringLiteral("Home_Phone"), 20,
                          {4920, 740, 1180, 255}, {6120, 720, 2655, 315});
    txtTaxNumber = addBox("txtTaxNumber", QStringLiteral("Tax number"), QStringLiteral("TaxNumber"), 20,
                          {120, 1180, 1300, 255}, {1440, 1160, 2775, 315});
    addButtonsAndGrid({6120, 1160, 1815, 315}, {8760, 1200, 1000, 315}, {0, 1680, 9795, 4455});
}

// Reads the found row itself, so Reference has to stay in the SELECT above.
QString frmClientSearch::clientOfRow(const Recordset &row) const
{
    return row.text(QStringLiteral("Reference"));
}

// Nothing is left to do: the record window has already opened at the client in CurrentClientRef.
void frmClientSearch::afterOpening(platform::ui::Form &, const Recordset &) {}

} // namespace clients
