// The Undertakings tab of the client record window: the undertakings given or received on the matter that
// the matter tab shows, each with its date, details, type and discharge date; the user adds, changes
// (discharging it with a date), clears and deletes them. An undischarged undertaking keeps the matter open
// and any undertaking keeps it from being deleted; the tab never touches the matter's own Undertaking flag.
//
// The record window makes the tab page and hands it over; the tab builds its controls inside it.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/ui/ControlTypes.h"

#include <QObject>
#include <QString>

namespace platform::ui {
class Form;
}

namespace clients {

class UndertakingsTab : public QObject
{
    Q_OBJECT
public:
    UndertakingsTab(platform::ui::Form &window, QWidget *page);

    // The window chose this tab: matterRef is the client reference followed by the matter box's counter
    // (the heading's matter number). The description comes from the matter row itself.
    void tabChosen(int tabIndex, const QString &matterRef, const QString &matterDescription);
    // Read-only (past the twelfth month end): Add, Update, Delete and the status label are hidden, so an
    // undertaking can be opened and left again with Clear. A user without CliUpdateRec always sees the tab
    // so.
    void setReadOnly(bool readOnly);

    // The heading and the list of the matter labUTMatRef names. A matter that is not found empties the
    // heading and the list and leaves nothing to add to.
    void Load_Undertaking_Matter();
    // The matter's undertakings by date given, then by counter; an empty list disables the grid.
    void Refresh_Undertaking_List(const QString &MatterRef);
    // The date given must be a date and the details not blank; false after saying what is missing.
    bool Check_Undertaking();
    // Columns 0 to 4 get 12, 5, 58, 8 and 17 hundredths of the grid's width less 300 twips.
    void Layout_Undertaking_Grid();

    void cmdAddUT_Click();
    void cmdUpdateUT_Click();
    void cmdClearUT_Click();
    void cmdDeleteUT_Click();
    // Opens the current row of the grid for editing.
    void dtgUndertakings_DblClick();
    void cmdUTDateGiven_Click();
    void cmdUTDateDischarged_Click();
    void cmdUTType_Click();

    // True from Add until Update or Clear.
    bool NewUndertaking = false;
    // The IDNumber of the undertaking open for editing; 0 for none.
    qint64 editedId() const { return m_editedId; }
    const platform::db::Recordset &undertakings() const { return m_rows; }

    QGroupBox *Frame8;
    QLabel *labUTMatRef, *labUTMatterDes, *labUTFeeEarner;
    QTableView *dtgUndertakings;
    QPushButton *cmdAddUT, *cmdUpdateUT, *cmdClearUT, *cmdDeleteUT;
    QGroupBox *Frame9;
    QLineEdit *txtUTDateGiven, *txtUTDetails, *txtUTDateDischarged, *txtUTType;
    QPushButton *cmdUTDateGiven, *cmdUTDateDischarged, *cmdUTType;
    QComboBox *cboUTGivenRec;
    QLabel *labUndertakingType, *labUTStatus;

    // The letter stored for a position of the given-or-received list, and back ("U" for anything else).
    static QString givenRecLetter(int index);
    static int givenRecIndex(const QString &letter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The index of this tab in the window's tabs.
    int ownTabIndex() const;
    // Every tab of the window but this one (on: all of them again).
    void enableOtherTabs(bool on);
    bool readOnly() const;
    bool txtUTType_Validate();
    // Writes the entry into a new row or the opened one; false when nothing was stored.
    bool storeEntry();

    platform::ui::Form &m_window;
    QWidget *m_page;
    QTabWidget *m_tabs = nullptr;
    platform::db::Recordset m_rows;
    qint64 m_editedId = 0;
    bool m_readOnly = false;
    bool m_matterFound = false;
};

} // namespace clients
