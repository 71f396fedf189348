// The criteria window every report of a chooser shares: a grid of labelled boxes with their list buttons,
// check boxes and option rows, OK and Cancel under them, and the criteria boxes by kind with the pickers
// of the reference kinds that the folder above hands in.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "reportout/windows/ReportCriteria.h"
#include "reportout/windows/ReportWindow.h"

#include <QString>

#include <initializer_list>

namespace reportout {

// The names and texts of a date pair's labels, where a window has its own.
struct DateLabels
{
    const char *from = "Label1_0";
    const char *to = "Label1_1";
    QString toText = QStringLiteral("To");
    QString tip = QString();        // of both calendar buttons
    QLabel **labels = nullptr;      // the two labels, when the window keeps them
    int column = 0;                 // of the From box, in pairs from the left
    const char *box = "txtDate";    // the boxes' name, _0 and _1 added
    const char *button = "cmdDate"; // the buttons' name, _0 and _1 added
};

class CriteriaWindow : public ReportWindow
{
public:
    QPushButton *cmdOk;
    QPushButton *cmdCancel;

    // OK: the report run.
    virtual void cmdOk_Click() { Run_Report(); }

protected:
    explicit CriteriaWindow(ReferencePickers pickers);

    // A row of the grid: the label, the box and its list button (tool tip `tip`; none when empty), at
    // `column` pairs from the left.
    QLineEdit *boxRow(int row, int column, const char *labelName, const QString &label, const char *boxName,
                      const char *buttonName, const QString &tip, QLabel **labelOut = nullptr,
                      QAbstractButton **buttonOut = nullptr);
    // The From and To date boxes txtDate_0 and txtDate_1 (or the names `labels` gives) on one row, with their
    // buttons cmdDate_0 and cmdDate_1, checked as a date pair of the criteria: a date that does not exist or
    // a To before the From keeps the focus and says why.
    void datePair(int row, const QString &fromLabel, QLineEdit *boxes[2], QAbstractButton *buttons[2],
                  const DateLabels &labels = {});
    // The From and To client references txtCliRef_0 and txtCliRef_1 on the row, labelled Label1_0 and
    // Label1_1, with their lists cmdClientList_0 and cmdClientList_1 (tool tip `tip`), checked as a pair.
    void clientPair(int row, QLineEdit *boxes[2], QAbstractButton *buttons[2],
                    const QString &tip = QStringLiteral("Client list"), QLabel **labels = nullptr);
    QCheckBox *checkRow(int row, const char *name, const QString &caption);
    // An option button across the grid's row; the first of a group starts chosen when the window loads.
    QRadioButton *optionRow(int row, const char *name, const QString &caption);
    // The OK and Cancel row under everything; OK runs the report.
    void finish();
    // Tab stays within the window (widgets/TabCycle.h).
    bool focusNextPrevChild(bool next) override;
    // At the first showing: Tab follows the grid's boxes in reading order, then anything else, OK and
    // Cancel last; the focus starts in the first box a user can reach unless the window put it elsewhere.
    void showEvent(QShowEvent *event) override;

    QGridLayout *grid;
    ReportCriteria criteria;
    // The least width of a box of boxRow, in pixels.
    int boxMinimumWidth = 90;

private:
    // The grid's reachable controls in reading order, then the rest of the window's, then OK and Cancel.
    QList<QWidget *> readingOrder();
    void orderTabs();
    bool tabsOrdered_ = false;
};

} // namespace reportout
