// The interest bands and each band's dated rates. A band is chosen first; only then can its amount be
// changed or its rates entered, so no rate is ever stored without a band.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"

namespace settings {

class frmIntBands : public platform::ui::Form
{
    Q_OBJECT
public:
    frmIntBands();

    QGroupBox *fraBand;
    QLineEdit *txtBandCode;
    QPushButton *cmdBandList;
    QLineEdit *txtBandValue;
    QPushButton *cmdBandUpdate;
    QLabel *labInfo;
    QGroupBox *fraRates;
    QTableView *dgdRates;
    QLineEdit *txtDate;
    QPushButton *cmdDate;
    QLineEdit *txtRate;
    QLabel *labRateInfo;
    QPushButton *cmdInsertRate;
    QPushButton *cmdUpdateRate;
    QPushButton *cmdDelRate;
    QPushButton *cmdClearRate;
    QPushButton *cmdAbandon;

protected:
    bool Form_Load() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class RateMode { New, Edit };
    void Load_Interest_Rates(const QString &band);
    void Set_Rate_Buttons(RateMode mode);
    bool Check_Rate_Entry(const QString &dateText, const QString &rateText);
    // The band check: true when the box holds a band of the table, which then becomes the band on show.
    bool Band_Okay();
    bool txtBandValue_Validate();
    bool txtRate_Validate();
    void dgdRates_DblClick();
    void cmdBandList_Click();
    void cmdDate_Click();
    void cmdBandUpdate_Click();
    void cmdInsertRate_Click();
    void cmdUpdateRate_Click();
    // Insert or Update: the entry checked, then refused when the band has a rate of that date already.
    void saveRate(bool inserting);
    void cmdDelRate_Click();
    void cmdClearRate_Click();
    void cmdAbandon_Click();
    void afterRateChange();

    platform::db::Recordset m_rates;
    QString m_band; // empty until a valid band is chosen
    RateMode m_mode = RateMode::New;
    qint64 m_rateId = 0;
};

} // namespace settings
