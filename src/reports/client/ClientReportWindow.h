// What the client report windows share beyond every report window's run: the criteria boxes with the
// clients' pick lists behind the reference kinds, a grid of labelled boxes, and OK and Cancel.
#pragma once

#include "reportout/windows/ReportCriteria.h"
#include "reportout/windows/ReportWindow.h"

class QAbstractButton;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace clientreports {

// The clients' pickers: the client list in reference order, the matter list.
reportout::ReferencePickers clientPickers();

// The depth of headed paper's header, in centimetres: a text that is no number becomes "0.0", a number
// outside 0 to 9 is refused, any other is written "0.0".
bool Check_Header_Depth(QLineEdit *box);

class ClientReportWindow : public reportout::ReportWindow
{
public:
    QPushButton *cmdOk;
    QPushButton *cmdCancel;

    // OK: the report run.
    virtual void cmdOk_Click() { Run_Report(); }

protected:
    ClientReportWindow();

    // A row of the grid: the label, the box and its list button (tool tip `tip`; none when empty), at
    // `column` pairs from the left.
    QLineEdit *boxRow(int row, int column, const char *labelName, const QString &label, const char *boxName,
                      const char *buttonName, const QString &tip, QLabel **labelOut = nullptr,
                      QAbstractButton **buttonOut = nullptr);
    QCheckBox *checkRow(int row, const char *name, const QString &caption);
    // The OK and Cancel row under everything; OK runs the report.
    void finish();

    QGridLayout *grid;
    reportout::ReportCriteria criteria;
};

} // namespace clientreports
