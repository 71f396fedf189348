// What the entries of the bill windows (Issue Costs, Cost Payment, Credit Note, Cancel Paid Bill) share: the
// figures and box rows of their frames, the matter box's keys, the dressing at load, the date box's check and
// the list of warnings said before a posting.
#pragma once

#include "platform/ui/ControlTypes.h"

#include <QString>

namespace billing {

// A panel figure, right-aligned and at least `minimumWidth` pixels wide.
QLabel *figureLabel(QWidget *parent, const char *name, int minimumWidth = 100);
// The box with its picker (if any) at the left of a row that stretches.
QHBoxLayout *boxWithPicker(QLineEdit *box, QPushButton *picker);
// Apostrophes and double quotes are dropped, letters made capitals.
void filterMatterKeys(QLineEdit *box, QWidget *owner);
// The window's font, and the practice's word for a matter on the matter box's label and picker.
void Dress_Bill_Window(QWidget &window, QLabel *matterLabel, QPushButton *matterPicker);

// The warnings an entry collects before it posts, said together in one box.
class BillWarnings
{
public:
    void warn(const QString &line);
    // No full matter reference; no bill number.
    void Matter_And_Bill(const QLineEdit *matter, const QLineEdit *bill);
    // No valid date, or a date outside the period not yet asked about (`dateChecked`) and not accepted now.
    void Valid_Date(const QLineEdit *date, bool dateChecked);
    // True when there is nothing to say; otherwise says it all and is false.
    bool none() const;

private:
    QString m_lines;
};

} // namespace billing
