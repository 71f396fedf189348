// The record window of one client and its matters: the client's details, its matters with their list,
// the ledger, bill and time views and the undertakings of the matter shown, and the client's codes.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>

namespace platform::db {
class ChangeNotices;
}

namespace clients {

class MatterViews;
class UndertakingsTab;

class frmClientDetails : public platform::ui::Form
{
    Q_OBJECT
public:
    frmClientDetails();

    enum Tab { ClientTab = 0, MattersTab, TransactionsTab, BillsTab, TimeTab, UndertakingsTab, CodesTab };

    QTabWidget *SSTab1;
    // The pages of the ledger views and the undertakings, filled by their components.
    QWidget *pageTransactions;
    QWidget *pageBills;
    QWidget *pageTime;
    QWidget *pageUndertakings;
    MatterViews *matterViews = nullptr;
    ::clients::UndertakingsTab *undertakings = nullptr;

    // Client tab.
    QGroupBox *Frame1;
    QLineEdit *txtCliRef;
    QPushButton *cmdClientList;
    QLineEdit *txtCliOldRef;
    QPushButton *cmdClientListOld;
    QComboBox *cboTitle;
    QLineEdit *txtFirstName;
    QLineEdit *txtLastName;
    QPushButton *cmdClientListName;
    std::array<QLineEdit *, 4> txtAddress;
    QLineEdit *txtPostCode;
    QLineEdit *txtPartner;
    QPushButton *cmdPartnerList;
    QLabel *labPartner;
    QLineEdit *txtTaxNumber;
    QLineEdit *txtHomePhone;
    QLineEdit *txtWorkPhone;
    QLineEdit *txtFax;
    QLineEdit *txtMobilephone;
    QLineEdit *txtEmail;
    QPushButton *cmdEmail;
    QCheckBox *chkWillMade;
    QLineEdit *txtTakeOn;
    QPushButton *cmdTakeOn;
    QPlainTextEdit *txtMemo;
    QLabel *labInfo;
    QGroupBox *fraCliButtons;
    QPushButton *cmdDelete;
    QPushButton *cmdAbandon;
    QPushButton *cmdSave;
    QPushButton *cmdNewClient;

    // Matters tab.
    QGroupBox *Frame2;
    QLineEdit *txtCliRef1;
    QLineEdit *txtMatterRef;
    QPushButton *cmdMatterList;
    QPushButton *cmdMatterListOld;
    QLineEdit *txtOldMatRef;
    QLabel *Label8;
    QLineEdit *txtFeeEarner;
    QPushButton *cmdFeeList;
    QLabel *labFeeEarner;
    QLineEdit *txtDetailsCode;
    QPushButton *cmdDetailsList;
    QLineEdit *txtMatterDes;
    QLineEdit *txtMatterStart;
    QPushButton *cmdStartDate;
    QLabel *Label14;
    QLineEdit *txtLimitation;
    QPushButton *cmdLimitationDate;
    QLineEdit *txtDiary;
    QPushButton *cmdDiaryDate;
    QLineEdit *txtMatterBudget;
    QLineEdit *txtMatterValue;
    QLineEdit *txtMatterLoanValue;
    QLineEdit *txtMatterSettleValue;
    QPlainTextEdit *txtMatterMemo;
    QComboBox *cboStatus;
    QCheckBox *chkUndertaking;
    QTreeWidget *lsvMatterList;
    QLabel *labTotOffice;
    QLabel *labTotClient;
    QGroupBox *fraMatButtons;
    QPushButton *cmdAbanMatter;
    QPushButton *cmdSaveMatter;
    QPushButton *cmdDeleteMatter;
    QPushButton *cmdNewMatter;

    // Codes tab.
    QGroupBox *Frame3;
    QLineEdit *txtClientType;
    QPushButton *cmdClientType;
    QLabel *labClientType;
    QLineEdit *txtLocal;
    QPushButton *cmdLocal;
    QLabel *labLocal;
    QLineEdit *txtGenRef;
    QPushButton *cmdGenRef;
    QLabel *labGenRef;
    QGroupBox *Frame4;
    std::array<QLineEdit *, 10> txtDBCode;
    std::array<QLabel *, 10> labDBCode;
    std::array<QPushButton *, 10> cmdDBCode;
    QGroupBox *fraCodeButtons;
    QPushButton *cmdSaveCodes;
    QPushButton *cmdAbanCodes;

    // The old reference is free or is this client's; the last name is not blank. Each says why not in
    // labInfo.
    bool OldRef_Okay();
    bool LastName_Okay();
    bool Client_Changed() const;
    bool Matter_Changed() const;
    bool isAddingClient() const { return AddingClient; }
    bool isAddingMatter() const { return AddingMatter; }
    bool isReadOnly() const { return ReadOnly; }
    // Whether the client, matter and codes may be written now: the buttons that write are hidden without
    // the right and after the twelfth month end, and a hidden button is no right, so each asks again.
    bool mayUpdate() const;
    // The nine-character number of the matter shown; "" when none is.
    QString shownMatter() const;
    // What a change notice naming the client or a matter shown reads again: the matter list and its totals,
    // or the ledger tab on view; never a box.
    void Read_Figures_Again();

protected:
    bool Form_Load() override;
    // The matter's ledger tab read again once, as another workstation may have posted meanwhile.
    void Form_Activate() override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;
    void Form_Unload() override;
    // The size a new child window opens at.
    QSize sizeHint() const override;

private:
    void buildClientTab(QWidget *page);
    void buildMattersTab(QWidget *page);
    void buildCodesTab(QWidget *page);
    void connectHandlers();

    // Frame and modes.
    void SSTab1_Click(int tab);
    void Disable_All_Frames();
    void Apply_Client_Rights();
    void Set_Client_Mode();
    void Set_Matter_Mode();
    void Set_Client_Read_Only();
    void Enable_Client_Fields(bool enabled);
    void setOtherTabsEnabled(int keep, bool enabled);
    void setCaptionFromBoxes();

    // Client tab.
    void txtCliRef_Change();
    bool txtCliRef_Validate();
    bool checkClientReference(bool leaving);
    // The client could not be read (the connection lost): the window says so and holds nothing of it.
    void clientUnread(const QString &ref, const QString &why);
    // The client's Delete button by whether it has matters; the first matter's own three digits, or "".
    QString Check_Client_Matters(const QString &reference);
    void Load_Client_Fields(const QString &reference);
    void Clear_Client_Fields();
    void Keep_Client_Values();
    QStringList clientTexts() const;
    void cmdSave_Click();
    // The boxes into the client's row, a new client's under a new reference.
    void Save_Client_Record();
    void cmdDelete_Click();
    void cmdNewClient_Click();
    void cmdAbandon_Click();
    void cmdEmail_Click();
    void openClientList(QLineEdit *box, int order);
    bool codeBoxCheck(QLineEdit *box, const QAbstractButton *list, QLabel *label, const QString &table);

    // Matters tab.
    void txtMatterRef_Change();
    bool txtMatterRef_Validate();
    bool lookUpMatter(bool leaving);
    void Load_Matter_Fields(const QString &number);
    void Clear_Matter_Fields();
    void Keep_Matter_Values();
    QStringList matterTexts() const;
    void Colour_Date_Box(QLineEdit *box);
    bool amountBoxCheck(QLineEdit *box);
    bool txtDetailsCode_Validate();
    bool cboStatus_Validate();
    void cmdSaveMatter_Click();
    // The boxes into the matter's row, a new matter's under the client's next number.
    void Save_Matter_Record();
    void cmdAbanMatter_Click();
    void cmdDeleteMatter_Click();
    void Delete_Matter(const QString &number);
    void cmdNewMatter_Click();
    void showFirstMatter();
    void Load_Matter_List();
    // The matter list's columns in their shares as the window resizes; the frames follow the layouts.
    void Layout_Client_Details();
    void Fill_Matter_List(int sortColumn, bool ascending, const QString &searchKey);
    void lsvMatterList_ColumnClick(int column);
    void lsvMatterList_ItemClick(QTreeWidgetItem *item);
    void lsvMatterList_KeyPress(int &key);

    // Codes tab.
    void Load_Database_Codes();
    void showSpecificCodeDescriptions();
    bool txtDBCode_Validate(int slot);
    void cmdSaveCodes_Click();
    void cmdAbanCodes_Click();

    bool AddingClient = false;
    bool AddingMatter = false;
    // The description the matter type last wrote into a new matter's details; any other text was typed.
    QString TypeDescription;
    bool ReloadClient = false;
    bool ReloadMatter = false;
    bool ReadOnly = false;
    int LastTab = 6;
    QString LoadedClient; // the client whose row the boxes hold
    QDateTime ClientTimeStamp;
    QDateTime MatterTimeStamp;
    QStringList keptClient;
    bool keptWill = false;
    QStringList keptMatter;
    bool keptUndertaking = false;
    int keptStatus = 0;
    int MatterSortColumn = 1;
    std::array<bool, 7> MatterSortAscending{};
    bool fillingMatter = false;
    // The order the matter list was last filled in, for a fill again.
    int MatterListColumn = 1;
    bool MatterListAscending = true;
    platform::db::ChangeNotices *notices = nullptr;
    // Follows the client and every matter the window shows.
    void Follow_Shown();
};

} // namespace clients
