/*
 * Shows two pie charts side by side and prints either of them. Choosing a kind leads through
 * cboChartType_Click to drawChart, which reads the figures, builds the slices and labels the
 * legend; printing takes a picture of the view as it stands and sends it to the chosen printer.
 * The number passed as `chart`, 0 for the left and 1 for the right, picks the controls of one
 * side. Positions in the two chart lists are ChartKind values, so Form_Load must fill them in that
 * order before a choice can be drawn.
 */
#include "reports/client/windows/frmClientChart.h"

#include "common/Globals.h"
#include "common/RecordLookups.h"
#include "platform/os/Clock.h"
#include "platform/printer/Printer.h"
#include "platform/ui/MessageBox.h"
#include "reportout/windows/PrinterList.h"
#include "reportout/windows/frmProgress.h"
#include "reports/client/MatterLedger.h"
#include "widgets/Controls.h"
#include "widgets/Layout.h"
#include "widgets/Placement.h"
#include "widgets/Twips.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace clientreports {

namespace ui = platform::ui;

namespace {
namespace chartwindow {

// Form_Load casts 0 up to one less than this to ChartKind, so it has to keep pace with that
// enumeration.
constexpr int kKinds = 6;
// The least outer size of the window.
constexpr int kLeastWidthTwips = 12100;
constexpr int kLeastHeightTwips = 8500;

// The title serves as a prompt until the first draw, and the legend stays hidden until drawChart
// has labels for it.
QChartView *chartView(QWidget *parent, const char *name)
{
    auto *view = widgets::named<QChartView>(parent, name);
    view->setRenderHint(QPainter::Antialiasing);
    view->chart()->setTitle(QStringLiteral("Select Chart"));
    view->chart()->legend()->setAlignment(Qt::AlignRight);
    view->chart()->legend()->hide();
    view->setMinimumSize(380, 320);
    return view;
}

} // namespace chartwindow
} // namespace

frmClientChart::frmClientChart()
    : Form(nullptr), cboChartType(widgets::named<QComboBox>(this, "cboChartType")),
      cmdPrintChart1(widgets::named<QToolButton>(this, "cmdPrintChart1")),
      cboPrinters(widgets::named<QComboBox>(this, "cboPrinters")),
      cboChartType2(widgets::named<QComboBox>(this, "cboChartType2")),
      cmdPrintChart2(widgets::named<QToolButton>(this, "cmdPrintChart2")),
      MSChart1(chartwindow::chartView(this, "MSChart1")), MSChart2(chartwindow::chartView(this, "MSChart2")),
      lblFootnote1(widgets::named<QLabel>(this, "lblFootnote1")),
      lblFootnote2(widgets::named<QLabel>(this, "lblFootnote2"))
{
    setWindowTitle(QStringLiteral("Client Charts"));
    for (QToolButton *b : {cmdPrintChart1, cmdPrintChart2}) {
        b->setText(QStringLiteral("Print"));
        b->setToolTip(QStringLiteral("Print chart"));
    }
    cboPrinters->setToolTip(QStringLiteral("Select printer"));
    for (QComboBox *c : {cboChartType, cboChartType2}) {
        // The placeholder is set before Form_Load adds the entries, so the list stays without a
        // current entry and the prompt remains visible until the user picks one.
        c->setPlaceholderText(QStringLiteral("Select chart to view"));
        c->setMinimumWidth(200);
    }
    cboPrinters->setMinimumWidth(320);

    auto *strip = new QHBoxLayout;
    strip->addWidget(cboChartType);
    strip->addWidget(cmdPrintChart1);
    strip->addStretch();
    strip->addWidget(cboPrinters);
    strip->addStretch();
    strip->addWidget(cboChartType2);
    strip->addWidget(cmdPrintChart2);
    auto *charts = new QGridLayout;
    charts->addWidget(MSChart1, 0, 0);
    charts->addWidget(MSChart2, 0, 1);
    charts->addWidget(lblFootnote1, 1, 0);
    charts->addWidget(lblFootnote2, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(strip);
    // The stretch of 1 gives spare height to the charts, and the strip of controls keeps its own.
    layout->addLayout(charts, 1);
    resize(1000, 620);

    // The activated signal comes only from a choice by the user. Filling the lists therefore draws
    // nothing, and picking the same entry again reads the figures afresh.
    on(cboChartType, &QComboBox::activated, [this] { cboChartType_Click(0); });
    on(cboChartType2, &QComboBox::activated, [this] { cboChartType_Click(1); });
    on(cmdPrintChart1, &QToolButton::clicked, [this] { cmdPrintChart_Click(0); });
    on(cmdPrintChart2, &QToolButton::clicked, [this] { cmdPrintChart_Click(1); });
}

bool frmClientChart::Form_Load()
{
    // Whoever opens it, the charts are for those with the right.
    if (!common::UserRights.CliCharts) {
        ui::MsgBox(QStringLiteral("You do not have the rights to view the charts."), ui::MsgButtons::vbOKOnly,
                   ui::MsgIcon::vbExclamation, QStringLiteral("Warning !!!"));
        // The window is still running its own method here, so it can't be deleted at once.
        // deleteLater leaves that to the event loop.
        deleteLater();
        return false;
    }
    if (common::FontSize > 0 && !common::FontName.isEmpty())
        widgets::Apply_Font(*this, common::FontSize, common::FontName);
    for (QComboBox *c : {cboChartType, cboChartType2})
        for (int k = 0; k < chartwindow::kKinds; ++k)
            c->addItem(chartTitle(static_cast<ChartKind>(k)));
    reportout::Fill_Printer_List(cboPrinters);
    return true;
}

void frmClientChart::Form_Unload()
{
    widgets::Save_Window_Place(*this, common::ClientChartPlace);
}

// Form_Resize may call resize and so lead back here. The second pass finds the size large enough
// and the chain ends.
void frmClientChart::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    Form_Resize();
}

// Too small to read two charts side by side: the window snaps back to its least outer size, unless it
// is minimised or maximised.
void frmClientChart::Form_Resize()
{
    if (isMinimized() || isMaximized() || isFullScreen())
        return;
    // The limits are outer sizes while resize sets the inner one, so the frame is taken off first.
    // At 96 dots to the inch 12100 twips are about 807 pixels; with a frame 16 pixels wide the
    // least inner width is about 791.
    const QSize frame = frameGeometry().size() - size();
    const int leastWidth = widgets::pixelsFromTwipsX(this, chartwindow::kLeastWidthTwips) - frame.width();
    const int leastHeight = widgets::pixelsFromTwipsY(this, chartwindow::kLeastHeightTwips) - frame.height();
    // Only a side that is too short grows. A window that is too narrow but high enough keeps its
    // height.
    if (width() < leastWidth || height() < leastHeight)
        resize(std::max(width(), leastWidth), std::max(height(), leastHeight));
}

void frmClientChart::cboChartType_Click(int chart)
{
    QComboBox *list = chart == 0 ? cboChartType : cboChartType2;
    // Without a selection the index is -1, which is no ChartKind.
    if (list->currentIndex() < 0)
        return;
    const auto kind = static_cast<ChartKind>(list->currentIndex());
    drawChart(chart == 0 ? MSChart1 : MSChart2, kind);
    (chart == 0 ? lblFootnote1 : lblFootnote2)->setText(chartFootnote(kind));
}

void frmClientChart::drawChart(QChartView *view, ChartKind kind)
{
    QChart *chart = view->chart();
    chart->setTitle(chartTitle(kind));
    reportout::Show_Progress(QStringLiteral("Creating Chart"), 1);
    // The new figures are read before the old series is removed, so the previous pie isn't cleared
    // until its replacement is at hand.
    const ChartSlots table = readChart(kind);
    reportout::Close_Progress();
    chart->removeAllSeries();
    auto *series = new QPieSeries;
    DescriptionCache descriptions(byFeeEarner(kind) ? QStringLiteral("FeeEarners")
                                                    : QStringLiteral("MatterTypes"));
    QStringList legend;
    Currency total;
    const QVector<ChartSlot> columns = table.columns();
    for (const ChartSlot &slot : columns)
        total = total + slot.value;
    for (const ChartSlot &slot : columns) {
        // These two slots gather several codes or none, so there is no single code to describe and
        // chartLabel gets an empty description.
        const bool named =
            slot.code != QLatin1String("Others") && slot.code != QLatin1String("Unknown Codes");
        legend << chartLabel(slot, kind, named ? descriptions.of(slot.code) : QString());
        // A pie takes no negative share; the legend still gives the figure.
        QPieSlice *piece = series->append(QString(), std::max(0.0, slot.value / 1.0));
        // A zero total would mean dividing by zero, so the share is then 0. Otherwise 25 out of
        // 200 is 12.5, which is shown as 13%.
        const double share = total == Currency() ? 0 : 100.0 * (slot.value / total);
        piece->setLabel(QStringLiteral("%1%").arg(qRound(share)));
        piece->setLabelVisible(true);
        QFont f = piece->labelFont();
        f.setPointSize(10);
        piece->setLabelFont(f);
    }
    chart->addSeries(series);
    // The markers exist only once the series is in the chart, and by default they repeat the slice
    // labels, here the percentages. They are matched to the legend texts by position, as both
    // follow the order of the columns.
    const QList<QLegendMarker *> markers = chart->legend()->markers(series);
    for (int i = 0; i < markers.size() && i < legend.size(); ++i)
        markers[i]->setLabel(legend.at(i));
    chart->legend()->show();
    // Kept on the view so that legendOf can return the labels later. Before the first draw the
    // property is missing and legendOf gives an empty list.
    view->setProperty("legend", legend);
}

QStringList frmClientChart::legendOf(int chart) const
{
    return (chart == 0 ? MSChart1 : MSChart2)->property("legend").toStringList();
}

void frmClientChart::cmdPrintChart_Click(int chart)
{
    // A disabled list, or a current entry that carries no data, counts as having no printer.
    if (!cboPrinters->isEnabled() || !cboPrinters->currentData().isValid()) {
        ui::MsgBox(QStringLiteral("No printer is installed."), ui::MsgButtons::vbOKOnly,
                   ui::MsgIcon::vbExclamation, QStringLiteral("Printer Error"));
        return;
    }
    if (!reportout::Use_Chosen_Printer(cboPrinters))
        return;
    platform::printer::Printer &printer = platform::printer::currentPrinter();
    printer.setJobTitle(windowTitle());
    if (chart == 0)
        common::LastPrinterName = printer.deviceName();
    // Straight to the page, the clipboard left alone: the chart, and the caption under it.
    QChartView *view = chart == 0 ? MSChart1 : MSChart2;
    // The picture is the widget as drawn on screen, so the title, legend and percentages are
    // printed at the size the window has now.
    const QImage picture = view->grab().toImage();
    printer.drawPicture(QPointF(0, 0), picture);
    // Converts the picture's height to twips to place the caption. A picture 480 pixels high at 96
    // dots to the inch is 5 inches or 7200 twips, and the caption starts 120 lower, at 7320. The
    // lower limit of 1 avoids dividing by zero.
    const double below =
        picture.height() * platform::printer::TwipsPerInch / std::max(1, picture.logicalDpiY());
    printer.setFontName(QStringLiteral("Arial"));
    printer.setFontSize(10);
    printer.setFontBold(false);
    printer.setCurrentX(0);
    printer.setCurrentY(below + 120);
    printer.print(QStringLiteral("Chart created: ") +
                  platform::os::today().toString(QStringLiteral("dd/MM/yyyy")));
    printer.endDoc();
}

} // namespace clientreports
