// The client charts: two charts side by side of matters, bills or cost payments by matter type or fee
// earner, each with its own choice of kind and its own print button, one printer list for both.
#pragma once

#include "platform/ui/ControlTypes.h"
#include "platform/ui/Form.h"
#include "reports/client/ChartData.h"

class QChart;
class QChartView;

namespace clientreports {

class frmClientChart : public platform::ui::Form
{
    Q_OBJECT
public:
    frmClientChart();

    QComboBox *cboChartType;
    QToolButton *cmdPrintChart1;
    QComboBox *cboPrinters;
    QComboBox *cboChartType2;
    QToolButton *cmdPrintChart2;
    QChartView *MSChart1;
    QChartView *MSChart2;
    QLabel *lblFootnote1;
    QLabel *lblFootnote2;

    // The legend labels the chart shows, in column order.
    QStringList legendOf(int chart) const;

protected:
    bool Form_Load() override;
    void Form_Unload() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void cboChartType_Click(int chart);
    void cmdPrintChart_Click(int chart);
    void drawChart(QChartView *view, ChartKind kind);
    void Form_Resize();
};

} // namespace clientreports
