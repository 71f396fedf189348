// The month end's question for the date of the reversing journals: a date box (today to begin with) with
// its calendar button, and OK. Closing it any other way (close box, Esc) cancels, so the month end never
// goes on with a date nobody chose.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

#include <QDate>
#include <optional>

namespace widgets {

class frmMonthDate : public platform::ui::Form
{
    Q_OBJECT
public:
    frmMonthDate();

    // Shows the dialog modally: the date confirmed with OK, which PickedMonthDate then holds as dd/mm/yyyy;
    // none when it was closed otherwise, and PickedMonthDate is then empty.
    static std::optional<QDate> ask();

    QLabel *lblDate;
    QLineEdit *txtDate;
    QPushButton *cmdDate;
    QPushButton *cmdOk;

protected:
    bool Form_Load() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void txtDate_GotFocus(QWidget *control);
    bool txtDate_Validate();
    void cmdDate_Click();
    void cmdOk_Click();
};

} // namespace widgets
