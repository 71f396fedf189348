// What the time transfer and the time write-off share: the matter whose open time they take, accepted and
// locked against other users' transfers and write-offs while this window works on it; the list of its open
// entries with a tick each and the running total; the date, reference and details of the posting; the
// closing question and the release of the lock.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "posting/windows/FreshBalances.h"
#include "time/TimeLedger.h"

#include <QDate>

namespace timerec {

class OpenTimeWindow : public posting::BalancesWindow
{
public:
    ~OpenTimeWindow() override;

    QGroupBox *Frame1, *Frame3;
    QLineEdit *txtTrans1; // the matter whose time is taken
    QPushButton *cmdMatterList1;
    QLabel *labMatDetails1, *labMatBalance1, *labBalType1;
    QLineEdit *txtTransDate, *txtTransRef, *txtTransDetails;
    QPushButton *cmdTransDate, *cmdQuickDes;
    QLabel *labAmount; // the total of the ticked entries
    QTreeWidget *lsvTimeList;
    QPushButton *cmdUpdateLedgers, *cmdClear, *cmdAbandon;

    // The ticked entries, in list order.
    QVector<OpenTimeEntry> tickedEntries() const;
    // Their total from the stored amounts.
    Currency total() const { return Time_Totals(tickedEntries()).amount; }
    bool matterAccepted() const { return accepted; }

protected:
    struct Texts
    {
        QString emptyLine;       // the list's line for a matter without open entries
        QString details;         // the details box after every clear
        QString quickType;       // the recent-details code
        QString closingQuestion; // asked on closing while a matter box holds a number
        QString amountName;      // objectName of the total's label
    };
    OpenTimeWindow(const QString &caption, const Texts &texts, const QString &matterName);

    bool Form_Load() override;
    void followBalances(posting::FreshBalances &balances) override;
    void Form_QueryUnload(bool &cancel, platform::ui::UnloadMode mode) override;
    void Form_Unload() override;

    // The window's own: the entry check, the posting, more boxes to clear and to ask about on closing.
    virtual bool checkPosting() = 0;
    virtual TimeLedgerResult post() = 0;
    virtual void clearMore() {}
    virtual bool moreTyped() const { return false; }

    // A matter frame: the matter's term, the box and picker, the balance's kind and figure, the details
    // below.
    static QGridLayout *Lay_Out_Matter_Frame(QGroupBox *frame, QLineEdit *box, QPushButton *picker,
                                             QLabel *type, QLabel *balance, QLabel *details);
    // The posting's frame: date and amount, reference, details with the recent-details picker.
    void Lay_Out_Details_Frame();
    // "You have not entered a <side><matter> Reference." when the box is empty.
    static void Warn_Matter(QStringList &lines, const QLineEdit *box, const QString &side);
    // The entry check's end: the date, the total (`amountWarning` when not above zero), and the warnings said
    // together; true when there are none.
    bool Check_Date_And_Amount(QStringList lines, const QString &amountWarning);

    void Clear_Form();
    void showTotal();
    void Update_Click();
    void tickAll();

    Texts texts;
    QDate rememberedDate;
    bool accepted = false;
    bool loading = false;
    QVector<OpenTimeEntry> entries;

private:
    bool matterCheck();
    // Warns of another user's lock and takes the matter, or empties the window; true when taken.
    bool Lock_Time_Matter();
    bool dateCheck();
    void Load_Open_Time_Entries();
    void Layout_Open_Time_List();
    void cmdClear_Click();
};

} // namespace timerec
