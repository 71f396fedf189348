/*
 * Runs one tab page that lists a matter's undertakings in a grid and edits them one at a time in
 * the boxes below it. tabChosen resets the page and then loads the matter, which in turn fills the
 * grid. Add and a double click each open an entry and lock the window's other tabs. NewUndertaking
 * and m_editedId hold which kind of entry is open, and Update reads them to save a new row or an
 * existing one. Once stored, Update and Delete finish through Clear, which closes the entry and
 * unlocks the tabs, and then reread the list.
 */
#include "clients/windows/UndertakingsTab.h"
#include "widgets/ColumnFit.h"

#include "clients/ClientRecords.h"
#include "common/DataErrors.h"
#include "common/Globals.h"
#include "common/RecordLookups.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Form.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Validation.h"
#include "widgets/Controls.h"
#include "widgets/DateBox.h"
#include "widgets/KeyPress.h"
#include "widgets/PickList.h"
#include "widgets/Twips.h"
#include "widgets/frmCodeList.h"
#include "widgets/frmMonthView.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace clients {

using platform::db::Recordset;
using namespace platform::ui::boxes;

namespace {

// Used by ownTabIndex when the page cannot be found in a tab widget.
constexpr int UndertakingsTabIndex = 5;

// A date box's text as the date it holds; a null date when it holds none.
QDate undertakingDateOf(const QLineEdit *box)
{
    return platform::runtime::parseDate(box->text(), platform::runtime::DateFloor::From1753)
        .value_or(QDate());
}

// Expects ISO text, so "2024-03-05" is read as 5 March 2024 and shown in the short date format.
// The grid columns and the entry boxes both use it, so a date looks the same in either place.
QString undertakingDateText(const QVariant &stored)
{
    return platform::runtime::Format(QDate::fromString(stored.toString(), Qt::ISODate),
                                     platform::runtime::ShortDate);
}

} // namespace

// The positions follow the order in which the constructor fills cboUTGivenRec; change one and the
// other must change too. A combo box with no selection has index -1, which falls to "U".
QString UndertakingsTab::givenRecLetter(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("G");
    case 1:
        return QStringLiteral("R");
    default:
        return QStringLiteral("U");
    }
}

// The comparison is exact and case sensitive: "R" gives 1, while "r", an empty text or any other
// letter gives 2, the Unknown entry.
int UndertakingsTab::givenRecIndex(const QString &letter)
{
    if (letter == QStringLiteral("G"))
        return 0;
    if (letter == QStringLiteral("R"))
        return 1;
    return 2;
}

// Members are initialised in the order the class declares them, so Frame8 and Frame9 must stay
// declared ahead of the controls created inside them. Passing the window to QObject makes it the
// parent, which deletes this object along with itself.
UndertakingsTab::UndertakingsTab(platform::ui::Form &window, QWidget *page)
    : QObject(&window), Frame8(widgets::named<QGroupBox>(page, "Frame8", QStringLiteral("Undertakings"))),
      labUTMatRef(widgets::panelLabel(Frame8, "labUTMatRef")),
      labUTMatterDes(widgets::panelLabel(Frame8, "labUTMatterDes")),
      labUTFeeEarner(widgets::panelLabel(Frame8, "labUTFeeEarner")),
      dtgUndertakings(widgets::named<QTableView>(Frame8, "dtgUndertakings")),
      cmdAddUT(
          widgets::button(Frame8, "cmdAddUT", QStringLiteral("&Add"), QStringLiteral("Add new undertaking"))),
      cmdUpdateUT(widgets::button(Frame8, "cmdUpdateUT", QStringLiteral("&Update"),
                                  QStringLiteral("Update undertaking"))),
      cmdClearUT(widgets::button(Frame8, "cmdClearUT", QStringLiteral("&Clear"),
                                 QStringLiteral("Clear undertaking details"))),
      cmdDeleteUT(widgets::button(Frame8, "cmdDeleteUT", QStringLiteral("&Delete"),
                                  QStringLiteral("Delete undertaking"))),
      Frame9(widgets::named<QGroupBox>(Frame8, "Frame9", QStringLiteral("Undertaking Details"))),
      txtUTDateGiven(widgets::lineBox(Frame9, "txtUTDateGiven", 10)),
      txtUTDetails(widgets::lineBox(Frame9, "txtUTDetails", 120)),
      txtUTDateDischarged(widgets::lineBox(Frame9, "txtUTDateDischarged", 10)),
      txtUTType(widgets::lineBox(Frame9, "txtUTType", 6)),
      cmdUTDateGiven(
          widgets::button(Frame9, "cmdUTDateGiven", QStringLiteral("..."), QStringLiteral("Select date"))),
      cmdUTDateDischarged(widgets::button(Frame9, "cmdUTDateDischarged", QStringLiteral("..."),
                                          QStringLiteral("Select date"))),
      cmdUTType(widgets::button(Frame9, "cmdUTType", QStringLiteral("..."),
                                QStringLiteral("Undertaking type list"))),
      cboUTGivenRec(widgets::named<QComboBox>(Frame9, "cboUTGivenRec")),
      labUndertakingType(widgets::label(Frame9, "labUndertakingType")),
      labUTStatus(widgets::label(Frame8, "labUTStatus")), m_window(window), m_page(page)
{
    dtgUndertakings->setToolTip(QStringLiteral("Select undertaking"));
    dtgUndertakings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dtgUndertakings->setSelectionBehavior(QAbstractItemView::SelectRows);
    dtgUndertakings->setSelectionMode(QAbstractItemView::SingleSelection);
    dtgUndertakings->verticalHeader()->hide();
    cboUTGivenRec->addItems(
        {QStringLiteral("G - Given"), QStringLiteral("R - Received"), QStringLiteral("U - Unknown")});
    cboUTGivenRec->setToolTip(QStringLiteral("Was undertaking given or received"));
    cboUTGivenRec->setCurrentIndex(0);

    // Climbs from the page's parent to the nearest enclosing tab widget. If there is none, m_tabs
    // stays null, enableOtherTabs does nothing and ownTabIndex returns its fixed index.
    for (QWidget *w = page ? page->parentWidget() : nullptr; w && !m_tabs; w = w->parentWidget())
        m_tabs = qobject_cast<QTabWidget *>(w);

    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(Frame8);
    auto *heading = new QHBoxLayout;
    heading->addWidget(new QLabel(common::MatterTerm, Frame8));
    heading->addWidget(labUTMatRef);
    heading->addWidget(labUTMatterDes, 1);
    heading->addWidget(new QLabel(common::FeeEarnerTerm, Frame8));
    heading->addWidget(labUTFeeEarner, 1);
    auto *details = new QGridLayout(Frame9);
    details->addWidget(new QLabel(QStringLiteral("Date of UT"), Frame9), 0, 0);
    details->addWidget(txtUTDateGiven, 0, 1);
    details->addWidget(cmdUTDateGiven, 0, 2);
    details->addWidget(new QLabel(QStringLiteral("Given or Received"), Frame9), 0, 3);
    details->addWidget(cboUTGivenRec, 0, 4, 1, 2);
    details->addWidget(new QLabel(QStringLiteral("Details"), Frame9), 1, 0);
    details->addWidget(txtUTDetails, 1, 1, 1, 6);
    details->addWidget(new QLabel(QStringLiteral("Date Discharged"), Frame9), 2, 0);
    details->addWidget(txtUTDateDischarged, 2, 1);
    details->addWidget(cmdUTDateDischarged, 2, 2);
    details->addWidget(new QLabel(QStringLiteral("Type"), Frame9), 2, 3);
    details->addWidget(txtUTType, 2, 4);
    details->addWidget(cmdUTType, 2, 5);
    details->addWidget(labUndertakingType, 2, 6);
    details->setColumnStretch(6, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(labUTStatus, 1);
    for (QPushButton *b : {cmdAddUT, cmdUpdateUT, cmdClearUT, cmdDeleteUT})
        buttons->addWidget(b);
    // The heading and button rows were built without a parent; adding them here hands them to the
    // frame's layout, which then owns them.
    auto *frame = new QVBoxLayout(Frame8);
    frame->addLayout(heading);
    frame->addWidget(dtgUndertakings, 1);
    frame->addWidget(Frame9);
    frame->addLayout(buttons);
    // The entry boxes come first in tab order, the buttons after them.
    const QList<QWidget *> tabOrder{txtUTDateGiven, txtUTDetails, txtUTDateDischarged,
                                    cboUTGivenRec,  txtUTType,    cmdAddUT,
                                    cmdUpdateUT,    cmdClearUT,   cmdDeleteUT};
    // Each call links one box to the one before it, so the loop starts at the second entry.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));

    // The sample is eleven characters wide, one more than a full date such as 05/03/2024, so the
    // text is not cramped at the edge.
    for (QLineEdit *box : {txtUTDateGiven, txtUTDateDischarged, txtUTType})
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")));
    for (QPushButton *button : {cmdUTDateGiven, cmdUTDateDischarged, cmdUTType})
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 12);

    widgets::filterKeys(txtUTDateGiven, widgets::KeyFilter::DateOnly);
    widgets::filterKeys(txtUTDateDischarged, widgets::KeyFilter::DateOnly);
    widgets::filterKeys(txtUTType, widgets::KeyFilter::MakeCapsCapsOnly);
    platform::ui::ValidationModel *checks = window.validation();
    checks->setCheck(txtUTDateGiven, [this] { return widgets::Check_Date_Format(txtUTDateGiven); });
    checks->setCheck(txtUTDateDischarged, [this] { return widgets::Check_Date_Format(txtUTDateDischarged); });
    checks->setCheck(txtUTType, [this] { return txtUTType_Validate(); });
    checks->attachPicker(txtUTDateGiven, cmdUTDateGiven);
    checks->attachPicker(txtUTDateDischarged, cmdUTDateDischarged);
    checks->attachPicker(txtUTType, cmdUTType);
    // Clear leaves what is being typed unchecked: it throws it away.
    platform::ui::setCausesValidation(cmdClearUT, false);
    for (QWidget *box : {static_cast<QWidget *>(txtUTDateGiven), static_cast<QWidget *>(txtUTDateDischarged)})
        box->installEventFilter(this);
    // The grid is watched for a change of size, which needs new column widths, and for Enter,
    // which opens the current row.
    dtgUndertakings->installEventFilter(this);

    // Binds a button to a member function through the guarded connection. The inner lambda takes
    // no arguments, so the checked flag of the clicked signal is not passed on.
    const auto handle = [this](QPushButton *button, void (UndertakingsTab::*handler)()) {
        platform::ui::connectGuarded(&m_window, button, &QPushButton::clicked,
                                     [this, handler] { (this->*handler)(); });
    };
    handle(cmdAddUT, &UndertakingsTab::cmdAddUT_Click);
    handle(cmdUpdateUT, &UndertakingsTab::cmdUpdateUT_Click);
    handle(cmdClearUT, &UndertakingsTab::cmdClearUT_Click);
    handle(cmdDeleteUT, &UndertakingsTab::cmdDeleteUT_Click);
    handle(cmdUTDateGiven, &UndertakingsTab::cmdUTDateGiven_Click);
    handle(cmdUTDateDischarged, &UndertakingsTab::cmdUTDateDischarged_Click);
    handle(cmdUTType, &UndertakingsTab::cmdUTType_Click);
    platform::ui::connectGuarded(&m_window, dtgUndertakings, &QTableView::doubleClicked,
                                 [this] { dtgUndertakings_DblClick(); });

    // Nothing can be used until tabChosen has named a matter and loaded it.
    Frame9->setEnabled(false);
    cmdUpdateUT->setEnabled(false);
    cmdClearUT->setEnabled(false);
    cmdDeleteUT->setEnabled(false);
    cmdAddUT->setEnabled(false);
    // Called even for false, because readOnly() also looks at the user's rights: someone without
    // CliUpdateRec gets the buttons hidden from the start.
    setReadOnly(false);
}

// Either reason is enough on its own. The user right is read at each call, but the buttons are
// only shown or hidden when setReadOnly runs.
bool UndertakingsTab::readOnly() const
{
    return m_readOnly || !common::UserRights.CliUpdateRec;
}

void UndertakingsTab::setReadOnly(bool readOnly)
{
    // Must be stored before the next line, which calls the method readOnly() and not the parameter
    // of the same name; that method reads this field.
    m_readOnly = readOnly;
    const bool shown = !this->readOnly();
    cmdAddUT->setVisible(shown);
    cmdUpdateUT->setVisible(shown);
    cmdDeleteUT->setVisible(shown);
    labUTStatus->setVisible(shown);
}

// The window may report any tab; calls for the others are ignored. The whole reset comes before
// the load, because the load switches controls off again when the matter is missing or its status
// is not "O".
void UndertakingsTab::tabChosen(int tabIndex, const QString &matterRef, const QString &)
{
    if (tabIndex != ownTabIndex())
        return;
    // Entering the tab starts with nothing open.
    NewUndertaking = false;
    m_editedId = 0;
    for (QLineEdit *box : {txtUTDateGiven, txtUTDetails, txtUTDateDischarged, txtUTType})
        box->clear();
    labUndertakingType->clear();
    labUTStatus->clear();
    cboUTGivenRec->setCurrentIndex(0);
    // This is the one place that turns the frame back on after Load_Undertaking_Matter has
    // disabled it for an earlier matter.
    Frame8->setEnabled(true);
    Frame9->setEnabled(false);
    // Load_Undertaking_Matter takes its search key from this label, as do Update and Delete later,
    // so it has to be set before the load.
    labUTMatRef->setText(matterRef);
    cmdAddUT->setEnabled(true);
    cmdUpdateUT->setEnabled(false);
    cmdClearUT->setEnabled(false);
    cmdDeleteUT->setEnabled(false);
    Load_Undertaking_Matter();
    Layout_Undertaking_Grid();
}

// Works from the text of labUTMatRef and leaves m_matterFound for Add and Clear to consult.
void UndertakingsTab::Load_Undertaking_Matter()
{
    platform::ui::Hourglass wait;
    labUTMatterDes->clear();
    labUTFeeEarner->clear();
    // NOCASE matches the number without regard to the case of the letters A to Z, so "ab12" finds
    // "AB12".
    const Recordset matter = common::DataConnection.query(
        QStringLiteral("SELECT Description,Fee_Earner,Status FROM Matter_Details WHERE Number COLLATE NOCASE "
                       "= ? COLLATE NOCASE"),
        {labUTMatRef->text()});
    // Set before the early return so that both outcomes record it; otherwise Clear could enable
    // Add for a matter that does not exist.
    m_matterFound = !matter.eof();
    if (!m_matterFound) {
        // No matter: nothing is listed and there is nothing to add an undertaking to.
        Frame9->setEnabled(false);
        m_rows = Recordset();
        // An empty reference skips the query and binds an empty set, which clears the grid and
        // disables it.
        Refresh_Undertaking_List(QString());
        cmdAddUT->setEnabled(false);
        return;
    }
    labUTMatterDes->setText(matter.text(QStringLiteral("Description")));
    labUTFeeEarner->setText(common::Get_Code_Description(matter.text(QStringLiteral("Fee_Earner")),
                                                         QStringLiteral("FeeEarners")));
    // The list is filled whatever the matter's status. When that is not "O" the whole frame is
    // then disabled, so the undertakings can be seen but not opened, added to or changed.
    Refresh_Undertaking_List(labUTMatRef->text());
    // The stored status counts, not a choice not yet saved on the matter tab.
    if (matter.text(QStringLiteral("Status")) != QStringLiteral("O"))
        Frame8->setEnabled(false);
}

// Replaces m_rows and the grid's model together. They must come from the same query, because
// dtgUndertakings_DblClick uses a grid row number as a position in m_rows.
void UndertakingsTab::Refresh_Undertaking_List(const QString &MatterRef)
{
    m_rows = MatterRef.isEmpty()
                 ? Recordset()
                 : common::DataConnection.query(
                       QStringLiteral("SELECT * FROM Undertakings WHERE MatterRef COLLATE NOCASE = "
                                      "? COLLATE NOCASE ORDER BY DateOfUT NULLS FIRST, IDNumber"),
                       {MatterRef});
    // A view does not delete the model it is relieved of, so the old one is remembered here and
    // deleted once the new one is in place. On the first call it is null, and deleting null does
    // nothing.
    QAbstractItemModel *old = dtgUndertakings->model();
    // The column order matters beyond this call: column 5 is hidden by number below, and
    // Layout_Undertaking_Grid gives its shares to columns 0 to 4 by position.
    dtgUndertakings->setModel(new widgets::PickListModel(
        m_rows,
        {{QStringLiteral("Date of UT"), QStringLiteral("DateOfUT"), 0, undertakingDateText},
         {QStringLiteral("G/R"), QStringLiteral("GivenRecUT"), 0, {}},
         {QStringLiteral("Details"), QStringLiteral("DetailsOfUT"), 0, {}},
         {QStringLiteral("Type"), QStringLiteral("TypeOfUT"), 0, {}},
         {QStringLiteral("Date Discharged"), QStringLiteral("DischargeDate"), 0, undertakingDateText},
         {QString(), QStringLiteral("IDNumber"), 0, {}}},
        dtgUndertakings));
    delete old;
    // The counter only identifies the row.
    dtgUndertakings->setColumnHidden(5, true);
    // Comes after setModel, since widths can only be given to columns the current model has.
    Layout_Undertaking_Grid();
    const bool any = m_rows.recordCount() > 0;
    // An empty list offers nothing to open; a list of rows is there to be opened.
    dtgUndertakings->setEnabled(any);
    // Making the first row current gives Enter a row to open at once. After a save or a delete the
    // highlight therefore goes back to the top.
    if (any) {
        m_rows.moveFirst();
        dtgUndertakings->setCurrentIndex(dtgUndertakings->model()->index(0, 0));
    }
}

// Works in twips and converts back for each column. With a grid 6300 twips wide, unit is (6300 -
// 300) / 100 = 60, so the columns get 720, 300, 3480, 480 and 1020 twips, 6000 in all.
void UndertakingsTab::Layout_Undertaking_Grid()
{
    const int width = widgets::twipsFromPixelsX(dtgUndertakings, dtgUndertakings->width());
    const double unit = (width - 300) / 100.0;
    // The shares add up to 100, so together the columns fill the width apart from the 300 twips
    // held back.
    const int shares[5] = {12, 5, 58, 8, 17};
    // A grid narrower than 300 twips makes unit negative; the lower bound of 0 keeps a negative
    // width from reaching the view.
    for (int c = 0; c < 5; ++c)
        dtgUndertakings->setColumnWidth(
            c, std::max(0, widgets::pixelsFromTwipsX(dtgUndertakings, int(unit * shares[c]))));
    widgets::Keep_Columns_Fitted(*dtgUndertakings);
}

// Both tests run before anything is shown, so one message names both gaps. Details made of spaces
// alone count as blank.
bool UndertakingsTab::Check_Undertaking()
{
    QString message;
    // Uses the same parser and the same floor as undertakingDateOf, so a date given that passes
    // here is not null when cmdUpdateUT_Click reads it.
    if (!platform::runtime::parseDate(txtUTDateGiven->text(), platform::runtime::DateFloor::From1753))
        message = QStringLiteral("You must enter the date the undertaking was given.\n\r");
    if (txtUTDetails->text().trimmed().isEmpty())
        message += QStringLiteral("You must enter details of the undertaking.");
    if (message.isEmpty())
        return true;
    MsgBox(message, MsgButtons::vbOKOnly, MsgIcon::vbInformation, QStringLiteral("Warning"));
    return false;
}

// Starts at the page itself and moves outwards: indexOf gives -1 for a widget that is not itself a
// tab page, so the first ancestor with an index of 0 or more is the tab. It is worked out at each
// call, so it follows tabs that are moved.
int UndertakingsTab::ownTabIndex() const
{
    // The page handed over may sit inside the tab's own page.
    for (QWidget *w = m_page; m_tabs && w; w = w->parentWidget())
        if (const int index = m_tabs->indexOf(w); index >= 0)
            return index;
    return UndertakingsTabIndex;
}

// Keeps the user on this tab while an entry is open: Add and the double click pass false, Clear
// passes true.
void UndertakingsTab::enableOtherTabs(bool on)
{
    if (!m_tabs)
        return;
    const int mine = ownTabIndex();
    for (int i = 0; i < m_tabs->count(); ++i)
        if (i != mine)
            m_tabs->setTabEnabled(i, on);
}

// Does not clear the boxes. It relies on tabChosen or Clear having emptied them, and on Frame9
// being disabled while no entry is open.
void UndertakingsTab::cmdAddUT_Click()
{
    if (readOnly() || !m_matterFound)
        return;
    labUTStatus->setText(QStringLiteral("Add New Undertaking"));
    enableOtherTabs(false);
    Frame9->setEnabled(true);
    // With the grid off, no existing row can be opened over the new entry.
    dtgUndertakings->setEnabled(false);
    NewUndertaking = true;
    // A new entry has no IDNumber yet; 0 also makes cmdDeleteUT_Click do nothing.
    m_editedId = 0;
    cboUTGivenRec->setCurrentIndex(0);
    cmdAddUT->setEnabled(false);
    cmdUpdateUT->setEnabled(true);
    cmdClearUT->setEnabled(true);
    cmdDeleteUT->setEnabled(false);
    // Comes after Frame9 is enabled, because a disabled box cannot take the focus.
    m_window.validation()->setFocusTo(txtUTDateGiven);
}

// Reached by a double click or by Enter in the grid. Unlike Add it leaves the grid enabled, so
// another row can be opened straight away and its values replace those in the boxes. There is no
// read-only test, as opening a row to look at it is allowed.
void UndertakingsTab::dtgUndertakings_DblClick()
{
    if (NewUndertaking || !dtgUndertakings->isEnabled() || m_rows.recordCount() == 0)
        return;
    const QModelIndex current = dtgUndertakings->currentIndex();
    if (!current.isValid())
        return;
    // The grid's row number serves as the record position, so the view must keep the query's
    // order; sorting it on screen would open a different undertaking.
    Recordset row = m_rows;
    row.setPosition(current.row());
    txtUTDateGiven->setText(undertakingDateText(row.value(QStringLiteral("DateOfUT"))));
    // A null discharge date means the undertaking is still open, and the box is left empty.
    txtUTDateDischarged->setText(row.isNull(QStringLiteral("DischargeDate"))
                                     ? QString()
                                     : undertakingDateText(row.value(QStringLiteral("DischargeDate"))));
    txtUTDetails->setText(row.text(QStringLiteral("DetailsOfUT")));
    txtUTType->setText(row.text(QStringLiteral("TypeOfUT")));
    labUndertakingType->setText(common::Get_Code_Description(row.text(QStringLiteral("TypeOfUT")),
                                                             QStringLiteral("UndertakingTypes")));
    cboUTGivenRec->setCurrentIndex(givenRecIndex(row.text(QStringLiteral("GivenRecUT"))));
    // Update and Delete find the row by this number and not by its place in the list, which other
    // users' changes can shift.
    m_editedId = row.integer(QStringLiteral("IDNumber"));
    Frame9->setEnabled(true);
    labUTStatus->setText(QStringLiteral("Edit Undertaking"));
    cmdAddUT->setEnabled(false);
    cmdUpdateUT->setEnabled(true);
    cmdClearUT->setEnabled(true);
    cmdDeleteUT->setEnabled(true);
    enableOtherTabs(false);
    m_window.validation()->setFocusTo(txtUTDateGiven);
}

// Saves the open entry, then closes it and rereads the list.
void UndertakingsTab::cmdUpdateUT_Click()
{
    // Check_Undertaking comes last so that its message appears only when there is an entry that
    // may be saved.
    if (readOnly() || (!NewUndertaking && m_editedId == 0) || !Check_Undertaking())
        return;
    UndertakingFields fields;
    fields.given = undertakingDateOf(txtUTDateGiven);
    fields.discharged = undertakingDateOf(txtUTDateDischarged);
    fields.details = txtUTDetails->text();
    fields.givenRec = givenRecLetter(cboUTGivenRec->currentIndex());
    fields.type = txtUTType->text();
    // No id means a new row; otherwise the id names the row to change.
    const UndertakingChange change =
        saveUndertaking(common::DataConnection, labUTMatRef->text(),
                        NewUndertaking ? std::nullopt : std::optional<qint64>(m_editedId), fields);
    // Not stored (the user cancelled at a lock, or the program is ending): the entry stays as typed.
    if (change.outcome != platform::db::UnitOutcome::Committed)
        return;
    // The method carries on after this message, so the entry closes and the reread list no longer
    // shows the deleted row.
    if (change.rowMissing)
        MsgBox(QStringLiteral("This undertaking was not updated: another user has deleted it."),
               MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning!"));
    NewUndertaking = false;
    // Clear enables the grid without looking at its rows, so the refresh must follow it to disable
    // the grid again when the list is empty.
    cmdClearUT_Click();
    Refresh_Undertaking_List(labUTMatRef->text());
}

// Returns the tab to browsing. Besides serving its button it is the last step of Update and
// Delete, so it resets every piece of state that Add or the double click sets.
void UndertakingsTab::cmdClearUT_Click()
{
    for (QLineEdit *box : {txtUTDateGiven, txtUTDetails, txtUTDateDischarged, txtUTType})
        box->clear();
    labUndertakingType->clear();
    labUTStatus->clear();
    cboUTGivenRec->setCurrentIndex(0);
    // Add comes back only if the last load found the matter.
    cmdAddUT->setEnabled(m_matterFound);
    cmdUpdateUT->setEnabled(false);
    cmdClearUT->setEnabled(false);
    cmdDeleteUT->setEnabled(false);
    NewUndertaking = false;
    m_editedId = 0;
    dtgUndertakings->setEnabled(true);
    Frame9->setEnabled(false);
    enableOtherTabs(true);
}

void UndertakingsTab::cmdDeleteUT_Click()
{
    // An id of 0 means that nothing is open or that the entry is new, so there is no stored row to
    // delete.
    if (readOnly() || m_editedId == 0)
        return;
    if (MsgBox(QStringLiteral("Are you sure you want to delete this undertaking?"), MsgButtons::vbYesNo,
               MsgIcon::vbQuestion, QStringLiteral("Delete Undertaking")) != MsgResult::vbYes)
        return;
    const UndertakingChange change =
        deleteUndertaking(common::DataConnection, labUTMatRef->text(), m_editedId);
    // When the deletion was not committed the entry stays open with its values, ready for another
    // try.
    if (change.outcome != platform::db::UnitOutcome::Committed)
        return;
    if (change.rowMissing)
        MsgBox(QStringLiteral("This undertaking was not deleted: another user has deleted it already."),
               MsgButtons::vbOKOnly, MsgIcon::vbExclamation, QStringLiteral("Warning!"));
    // The same order as in Update: after the last undertaking is deleted, the refresh finds no
    // rows and disables the grid that Clear has just enabled.
    cmdClearUT_Click();
    Refresh_Undertaking_List(labUTMatRef->text());
}

void UndertakingsTab::cmdUTDateGiven_Click()
{
    widgets::frmMonthView::open(txtUTDateGiven);
}

void UndertakingsTab::cmdUTDateDischarged_Click()
{
    widgets::frmMonthView::open(txtUTDateDischarged);
}

void UndertakingsTab::cmdUTType_Click()
{
    // Names the same code table as txtUTType_Validate, so the list and the check agree on the
    // codes.
    widgets::frmCodeList::open(txtUTType, QStringLiteral("UndertakingTypes"));
}

// A code counts as known when the lookup finds a description for it. The label is set before the
// result is returned, so an unknown code also blanks the description of the previous one.
bool UndertakingsTab::txtUTType_Validate()
{
    const QString description =
        common::Get_Code_Description(txtUTType->text(), QStringLiteral("UndertakingTypes"));
    labUndertakingType->setText(description);
    return !description.isEmpty();
}

bool UndertakingsTab::eventFilter(QObject *watched, QEvent *event)
{
    // Selecting the text lets the first key typed replace the old date. The event is not consumed,
    // so the box still handles its own focus change.
    if (event->type() == QEvent::FocusIn && (watched == txtUTDateGiven || watched == txtUTDateDischarged))
        static_cast<QLineEdit *>(watched)->selectAll();
    if (watched == dtgUndertakings) {
        // The column widths are shares of the grid's width, so they are worked out again at each
        // new size.
        if (event->type() == QEvent::Resize)
            Layout_Undertaking_Grid();
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                platform::ui::guarded(&m_window, [this] { dtgUndertakings_DblClick(); });
                // Enter has been dealt with, so it is kept from the grid's own key handling.
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace clients
