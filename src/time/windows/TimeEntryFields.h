// The entry fields the time sheet, the single entry and the recorder share: fee earner, matter, date, week
// number, reference, details, units and multiplier, with their key filters, checks and defaults, the value
// labels and the entry check. A part of its window, not a window: the window makes it with the frames that
// hold the boxes and lays the controls out itself.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "posting/TimePosting.h"
#include "time/TimeSettings.h"
#include "time/TimeValue.h"

#include <QDate>
#include <QString>
#include <functional>
#include <initializer_list>

namespace platform::ui {
class Form;
}

namespace timerec {

// A row of boxes, packed to the left unless stretched out.
QHBoxLayout *timeBoxRow(std::initializer_list<QWidget *> controls, bool stretch = true);

// Which window the fields serve; where they differ, they follow it.
enum class TimeEntryKind { Sheet, Entry, Recorder };

class TimeEntryFields
{
public:
    // feeFrame holds the fee-earner box, matterFrame the matter box, entryFrame the rest.
    TimeEntryFields(platform::ui::Form &window, TimeEntryKind kind, QWidget *feeFrame, QWidget *matterFrame,
                    QWidget *entryFrame);

    QLineEdit *txtFeeEarner;
    QPushButton *cmdFeeList;
    QLabel *labFeeName;
    QLabel *labChargeRate; // the sheet's own; hidden elsewhere
    QLineEdit *txtTrans;
    QPushButton *cmdMatterList;
    QLabel *labMatDetails, *labMatBalance, *labBalType;
    QLineEdit *txtTransDate;
    QPushButton *cmdTransDate;
    QLineEdit *txtWeekNumber, *txtTransRef, *txtTransDetails;
    QPushButton *cmdQuickDes;
    QLineEdit *txtUnits, *txtMultiplier;
    QLabel *labRate, *labTransNet, *labHours;

    // The window's state of the entry.
    FeeEarnerRates rates;
    QDate rememberedDate;
    int minutesPerUnit = 0;

    // Called when the fee-earner box is left with a known code (the single entry locks it then).
    std::function<void()> feeEarnerAccepted;
    // Called after every look-up of the matter box with its answer.
    std::function<void(bool)> matterLookedUp;

    // The single entry's and the recorder's rows, from `row` of the grid of the frame that holds the boxes;
    // each returns the row after. The matter's two rows; then the date's to the value's, the details
    // stretched to the grid's width or not.
    int layMatterRows(QGridLayout &grid, int row);
    int layEntryRows(QGridLayout &grid, int row, bool detailsStretch);

    // Once, while the window loads: the boxes the practice leaves out are greyed with their defaults.
    // The widths of the single entry's and the recorder's boxes and figures, by the width of a digit (which
    // it returns).
    int Size_Boxes();
    void Apply_Time_Settings();
    void Show_Time_Value();
    // Reads the minutes per unit again.
    void readTimeUnit();
    // The entry check of the single-entry windows; true when it may be posted, else the warnings shown.
    bool Check_Time_Entry();
    // The boxes as the posting takes them; the minutes are none when they do not fit (said to the user).
    std::optional<posting::TimeEntry> values() const;
    // Update Ledgers of the single entry and the recorder: the entry checked, with the right and the period,
    // and posted; its details are remembered in `details` and its date in rememberedDate. False when nothing
    // was posted (a refusal said as `notPosted` and its reason).
    bool Post_Entry(const QString &notPosted, QString &details);

private:
    bool feeEarnerLookup(bool leaving);
    bool matterCheck();
    bool dateCheck();
    bool weekCheck();
    bool unitsCheck();
    bool multiplierCheck();
    void showFactor();

    platform::ui::Form &window_;
    TimeEntryKind kind_;
};

} // namespace timerec
