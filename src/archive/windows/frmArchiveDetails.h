// The archive record window: one archived client with its matters and, for the chosen matter, its office
// and client lines (with running balances), time lines and undertakings. Only the two memos are written,
// and only while the memo stored is still the one shown.
#pragma once

#include "platform/db/Connection.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

namespace archive {

class frmArchiveDetails : public platform::ui::Form
{
    Q_OBJECT
    Q_PROPERTY(QString SelectedArch MEMBER SelectedArch)
public:
    frmArchiveDetails();

    // The client shown when the window loads; the window keeps every client it loads here.
    QString SelectedArch;
    bool ClientChanged = false;
    bool RunningShown = false;

    QTabWidget *SSTab1;
    // Client tab.
    QGroupBox *Frame1;
    QLineEdit *txtCliRef;
    QToolButton *cmdClientList;
    QLabel *labName, *labAddress[4], *labPostCode, *labTaxNumber, *labOldRef, *labHomePhone, *labTakeOn,
        *labPartner, *labGenRef, *labInfo;
    QPlainTextEdit *txtMemo;
    QPushButton *cmdSaveClient, *cmdAbandonClient;
    // Matter tab.
    QGroupBox *Frame2;
    QLineEdit *txtCliRef1;
    QLineEdit *txtMatterRef;
    QToolButton *cmdMatterList;
    QLabel *labMatOldRef, *labFeeEarner, *labBudget, *labMatCode, *labMatDescription, *labArchiveDate,
        *labStartDate, *labLimitDate;
    QCheckBox *chkUndertaking;
    QPlainTextEdit *txtMatterMemo;
    QTreeWidget *lsvMatterList;
    QPushButton *cmdSaveMatter, *cmdAbanMatter;
    // The lists of the chosen matter.
    QGroupBox *Frame3, *Frame4, *Frame5;
    QLabel *labTransMatRef[3];
    QLabel *labTransMatDes[3];
    QTreeWidget *lsvTransList;
    QPushButton *cmdShowRunning;
    QToolButton *cmdPrint;
    QTreeWidget *lsvTimeList;
    QTreeWidget *lsvUndertakings;

    platform::db::Connection &archiveConnection() { return m_archive; }

protected:
    bool Form_Load() override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;
    void Form_Unload() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildClientTab();
    void buildMatterTab();
    QGroupBox *buildListTab(int index, const QString &caption, QTreeWidget *list);
    bool txtCliRef_Validate();
    void txtCliRef_Change();
    bool txtMatterRef_Validate();
    void cmdClientList_Click();
    void cmdMatterList_Click();
    void SSTab1_Click(int tab);
    void Load_Archived_Client();
    void Clear_Archived_Client();
    void Load_Archived_Matter_List();
    void Load_Archived_Matter();
    void Clear_Archived_Matter();
    void Redraw_Archived_Matter_Frame();
    void Save_Archived_Client_Memo();
    void Save_Archived_Matter_Memo();
    void Layout_Archive_Details();
    void Layout_Archived_Trans_List();
    void Layout_Archived_Time_List();
    void Layout_Archived_Undertakings();
    void Load_Archived_Transactions(const QString &matterRef);
    void Load_Archived_Time(const QString &matterRef);
    void Load_Archived_Undertakings(const QString &matterRef);
    void cmdShowRunning_Click();
    void cmdPrint_Click();
    void lsvMatterList_Click();
    void setTabsAvailable(bool available);
    // Before a memo's record is left: a changed memo is offered for saving; false to stay.
    bool leaveMemos(bool clientToo);
    bool saveMemo(bool client);
    QString matterDescription(const QString &matterRef, bool &found);

    platform::db::Connection m_archive;
    QString m_clientMemoLoaded;
    QString m_matterMemoLoaded;
    QString m_loadedClient; // the client whose memo is shown; empty for none
    QString m_loadedMatter; // the matter whose memo is shown; empty for none
    bool m_loading = false;
};

} // namespace archive
