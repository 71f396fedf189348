// What the practice preferences and the first-run details window share: the details tab, the settings
// both keep (VAT basis, Section 239 limit, cheque printing, time unit, base currency, month), how they
// are loaded, checked and written, and Save with its time-stamp question. Each window adds its own
// fields and lays out its settings tab.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/db/Values.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"
#include "settings/SettingsRecords.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform::db {
class Connection;
}

namespace settings {

class PracticeDetailsForm : public platform::ui::Form
{
    Q_OBJECT
public:
    // Trims the name box; false (on the details tab, with the reason shown) when it is left empty.
    bool Name_Okay();

    QTabWidget *SSTab1;
    QGroupBox *Frame1;
    QLineEdit *txtName;
    QLineEdit *txtAddress1;
    QLineEdit *txtAddress2;
    QLineEdit *txtAddress3;
    QLineEdit *txtAddress4;
    QLineEdit *txtPhone;
    QLineEdit *txtFax;
    QLineEdit *txtEmail;
    QLineEdit *txtVatNumber;
    QLabel *labInfo;

    QGroupBox *Frame3;
    QRadioButton *optInvoiceCash[2]; // 0 invoice basis, 1 cash basis
    QLineEdit *txtS239Limit;

    QGroupBox *Frame2;
    QCheckBox *chkChequePrint;
    QLineEdit *txtTimeUnit;

    QGroupBox *frame4;
    QComboBox *cboCurrency;
    QLabel *labRate;

    QGroupBox *Frame5;
    QLabel *labPeriod;
    QComboBox *cboMonth;

    QPushButton *cmdSave;

protected:
    // The month list's items, as the window names the months.
    explicit PracticeDetailsForm(const QStringList &monthNames);

    using PracticeValues = settings::PracticeValues;

    QWidget *settingsTab() const;
    // The bottom row, for the window's own buttons after Save.
    QHBoxLayout *buttonRow() const { return m_buttons; }
    static QLabel *captionFor(const QString &text, QWidget *buddy, QWidget *parent);
    static QLineEdit *namedBox(QWidget *parent, const QString &name, int maxLength, bool right = false);
    // The VAT basis and the limit as the first rows of Frame3's grid, over `span` columns.
    QGridLayout *vatBasisGrid(int span);

    // Fills the details and the shared settings from the first rows of CompanyDetails and SystemSettings;
    // returns the SystemSettings row (at its end when there is none) for the window's own fields.
    platform::db::Recordset Load_Practice_Details();
    // On the details tab, the name box with the focus.
    void openOnDetails();
    void showTab(int tab);

    PracticeValues practiceValues() const;
    // After a committed save: the settings in memory and the stamp the next save compares with.
    void keepPracticeDetails(const PracticeValues &values, const QDateTime &stamp);

    // "&Save": the name check, the question when another user changed the details since opening, then
    // save (false when it did not go through: the window stays open) and close.
    void saveThenClose(const std::function<bool()> &save);

    // Written back unchanged should a list have no valid position.
    int loadedCurrency = 0;
    int loadedMonth = 0;

private:
    bool timeUnit_Okay();
    bool limit_Okay();

    QString keptTimeStamp;
    QHBoxLayout *m_buttons;
};

} // namespace settings
