/*
 * Shows a report's print-command file on screen one page at a time and sends the report on to the
 * printer, a PDF or a CSV. On load the preview scans the file once and keeps the position at which
 * each page starts; showing a page seeks there, parses its records and hands them to a child
 * widget, which keeps them as items and paints them at the zoom. Layout is reckoned in twips and
 * turned into pixels when widgets are placed. A report of two or more pages goes to the printer
 * through a dialog that asks for the range.
 */
#include "reportout/windows/frmPrintPreview.h"

#include "common/Globals.h"
#include "platform/printer/Fonts.h"
#include "platform/runtime/Conversions.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/ScreenArea.h"
#include "platform/ui/Validation.h"
#include "reportout/PrintFile.h"
#include "reportout/PrintOutputReader.h"
#include "reportout/windows/ReportOutputs.h"
#include "widgets/Controls.h"
#include "widgets/KeyPress.h"
#include "widgets/Layout.h"
#include "widgets/Twips.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>

#include <algorithm>
#include <cmath>

namespace reportout {

namespace ui = platform::ui;

namespace {
namespace preview {

constexpr int kButtonRow = 380; // twips
constexpr int kScrollGap = 340; // below the viewport, above its scroll bar
constexpr int kPageInset = 400; // unscrolled, the page sits this far into the viewport
// In twips; layoutWindow makes a window lower than this taller again, unless it is maximized.
constexpr int kLeastHeight = 1500;
// Twips added to the sheet's width before the zoom applies, so at 200% the picture is 900 twips
// wider than the sheet.
constexpr double kExtraWidth = 450;

} // namespace preview
} // namespace

PagePicture::PagePicture(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture2"));
    // Qt does not clear the background of an opaque widget, so paintEvent must cover its whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Takes the sizes in unzoomed twips and sets the widget's own pixel size from them. The items are
// left alone: a caller changing page clears them first.
void PagePicture::setPage(double sheetWidth, double sheetHeight, double printableWidth,
                          double printableHeight, const QString &fontName, double zoom)
{
    m_sheetWidth = sheetWidth;
    m_sheetHeight = sheetHeight;
    m_printableWidth = printableWidth;
    m_printableHeight = printableHeight;
    m_fontName = fontName;
    m_zoom = zoom;
    resize(widgets::pixelsFromTwipsX(this, static_cast<int>(std::lround(widthTwips()))),
           widgets::pixelsFromTwipsY(this, static_cast<int>(std::lround(heightTwips()))));
    update();
}

void PagePicture::clearItems()
{
    m_items.clear();
    update();
}

void PagePicture::addItem(const Item &item)
{
    m_items.push_back(item);
    update();
}

double PagePicture::widthTwips() const
{
    // An 11906 twip sheet gives 12356 at 100% and 24712 at 200%.
    return m_zoom * m_sheetWidth + m_zoom * preview::kExtraWidth;
}

double PagePicture::heightTwips() const
{
    return m_zoom * m_sheetHeight;
}

void PagePicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Drawn in twips of the page: the printable area centred on the sheet.
    painter.scale(1.0 / widgets::twipsPerPixelX(this), 1.0 / widgets::twipsPerPixelY(this));
    // Moves the origin to the printable corner, from which the items are measured. With a sheet of
    // 11906 and a printable width of 11186 the left margin is 360 twips at 100%. The shift comes
    // after the scale, so it too is in twips.
    painter.translate(m_zoom * (m_sheetWidth - m_printableWidth) / 2,
                      m_zoom * (m_sheetHeight - m_printableHeight) / 2);
    QPen hairline(Qt::black);
    // Width 0 is Qt's cosmetic pen: one pixel at any scale. A width of 1 would be one twip here, a
    // small part of a pixel.
    hairline.setWidth(0);
    // Items are painted in the order they were added, so a text covers whatever earlier items drew
    // beneath it.
    for (const Item &item : m_items) {
        if (!item.isText) {
            painter.setPen(hairline);
            // dx and dy are lengths from the start, not an end point: x 100, y 200, dx 500, dy 0
            // at 200% runs from (200, 400) to (1200, 400).
            painter.drawLine(QPointF(m_zoom * item.x, m_zoom * item.y),
                             QPointF(m_zoom * (item.x + item.dx), m_zoom * (item.y + item.dy)));
            continue;
        }
        // The point size is replaced by a size in painter units, so that text grows with the zoom
        // like everything else: 8 points at 150% is 240 units, or 16 pixels at 15 twips to the
        // pixel. The floor of 1 is there because Qt refuses a pixel size of 0.
        QFont font = platform::printer::reportFont(m_fontName, item.size, item.bold);
        // Twips are the painter's unit here: a point is 20 of them.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(m_zoom * item.size * 20))));
        // Measured after the size is set, so advance, height and ascent come out in twips at the
        // zoom and can be added to the corner directly.
        const QFontMetricsF metrics(font);
        const QPointF corner(m_zoom * item.x, m_zoom * item.y);
        // Text is opaque, as on paper.
        painter.fillRect(QRectF(corner, QSizeF(metrics.horizontalAdvance(item.text), metrics.height())),
                         Qt::white);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // An item's y is the top of its text while drawText wants the baseline, hence the ascent.
        painter.drawText(QPointF(corner.x(), corner.y() + metrics.ascent()), item.text);
    }
}

// Reports a click as soon as the left button goes down, without waiting for its release.
void PagePicture::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

// Picture2 is a child of Picture1, which clips it to the viewport and owns it. Members are
// initialised in the order the header declares them, so Picture1 must stay declared before
// Picture2.
frmPrintPreview::frmPrintPreview()
    : Form(nullptr), cmdPrint(widgets::named<QPushButton>(this, "cmdPrint", QStringLiteral("Print"))),
      cmdPDF(widgets::named<QPushButton>(this, "cmdPDF", QStringLiteral("PDF"))),
      cmdCSV(widgets::named<QPushButton>(this, "cmdCSV", QStringLiteral("CSV"))),
      cmdFirstPage(widgets::named<QPushButton>(this, "cmdFirstPage", QStringLiteral("|<"))),
      cmdPrevPage(widgets::named<QPushButton>(this, "cmdPrevPage", QStringLiteral("<"))),
      cmdNextPage(widgets::named<QPushButton>(this, "cmdNextPage", QStringLiteral(">"))),
      cmdLastPage(widgets::named<QPushButton>(this, "cmdLastPage", QStringLiteral(">|"))),
      lblZoom(widgets::named<QLabel>(this, "lblZoom", QStringLiteral("Zoom"))),
      cboZoom(widgets::named<QComboBox>(this, "cboZoom")),
      labPageNum(widgets::named<QLabel>(this, "labPageNum")),
      Picture1(widgets::named<QWidget>(this, "Picture1")), Picture2(new PagePicture(Picture1)),
      HScroll1(widgets::named<QScrollBar>(this, "HScroll1", Qt::Horizontal)),
      VScroll1(widgets::named<QScrollBar>(this, "VScroll1", Qt::Vertical))
{
    setWindowTitle(QStringLiteral("Print Preview"));
    cmdPrint->setToolTip(QStringLiteral("Print (Ctrl-P)"));
    cmdPDF->setToolTip(QStringLiteral("Create PDF file (Ctrl-D)"));
    cmdCSV->setToolTip(QStringLiteral("Create CSV file (Ctrl-S)"));
    cmdFirstPage->setToolTip(QStringLiteral("First page (Home)"));
    cmdPrevPage->setToolTip(QStringLiteral("Previous page (Page Up)"));
    cmdNextPage->setToolTip(QStringLiteral("Next page (Page Down)"));
    cmdLastPage->setToolTip(QStringLiteral("Last page (End)"));
    cboZoom->setToolTip(QStringLiteral("Zoom level"));
    // The order must match zoomFactors, since the list index picks the factor, and Form_Load and
    // Picture2_Click count on 100% at index 3 and the largest at index 0.
    for (const char *zoom : {"200%", "150%", "125%", "100%", "75%", "50%"})
        cboZoom->addItem(QString::fromLatin1(zoom));
    // Without this the viewport would not paint its palette colour, the grey that surrounds the
    // sheet.
    Picture1->setAutoFillBackground(true);
    QPalette grey = Picture1->palette();
    grey.setColor(QPalette::Window, Qt::darkGray);
    Picture1->setPalette(grey);

    on(cmdPrint, &QPushButton::clicked, &frmPrintPreview::cmdPrint_Click);
    on(cmdPDF, &QPushButton::clicked, &frmPrintPreview::cmdPDF_Click);
    on(cmdCSV, &QPushButton::clicked, &frmPrintPreview::cmdCSV_Click);
    on(cmdFirstPage, &QPushButton::clicked, &frmPrintPreview::cmdFirstPage_Click);
    on(cmdPrevPage, &QPushButton::clicked, &frmPrintPreview::cmdPrevPage_Click);
    on(cmdNextPage, &QPushButton::clicked, &frmPrintPreview::cmdNextPage_Click);
    on(cmdLastPage, &QPushButton::clicked, &frmPrintPreview::cmdLastPage_Click);
    // activated comes only from the user's choice, not from setCurrentIndex, so code that sets the
    // index must also apply the zoom itself.
    on(cboZoom, &QComboBox::activated, &frmPrintPreview::cboZoom_Click);
    on(Picture2, &PagePicture::clicked, &frmPrintPreview::Picture2_Click);
    on(HScroll1, &QScrollBar::valueChanged, [this] { placePicture(); });
    on(VScroll1, &QScrollBar::valueChanged, [this] { placePicture(); });

    shortcut(QKeySequence(Qt::Key_PageDown), &frmPrintPreview::cmdNextPage_Click);
    shortcut(QKeySequence(Qt::Key_PageUp), &frmPrintPreview::cmdPrevPage_Click);
    shortcut(QKeySequence(Qt::Key_Home), &frmPrintPreview::cmdFirstPage_Click);
    shortcut(QKeySequence(Qt::Key_End), &frmPrintPreview::cmdLastPage_Click);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_P), &frmPrintPreview::cmdPrint_Click);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), &frmPrintPreview::cmdCSV_Click, true);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_D), &frmPrintPreview::cmdPDF_Click, true);
    resize(900, 700);
}

frmPrintPreview::~frmPrintPreview() = default;

// Ties a key sequence to a handler anywhere in this window. guardedBy is a flag, not a button:
// when it is set, Ctrl+S is checked against cmdCSV and any other sequence against cmdPDF, so a
// further guarded key needs its own case. The check is made at each key press, so it follows the
// button's present state.
void frmPrintPreview::shortcut(const QKeySequence &keys, void (frmPrintPreview::*handler)(), bool guardedBy)
{
    auto *sc = new QShortcut(keys, this);
    sc->setContext(Qt::WindowShortcut);
    on(sc, &QShortcut::activated, [this, handler, guardedBy, keys] {
        // Ctrl+S and Ctrl+D only while their button can be pressed.
        if (guardedBy) {
            const QPushButton *button = keys == QKeySequence(Qt::CTRL | Qt::Key_S) ? cmdCSV : cmdPDF;
            if (!button->isVisible() || !button->isEnabled())
                return;
        }
        (this->*handler)();
    });
}

// Reads AllowCSV and MaxPage, so the caller sets these before the form loads. The index has to be
// built before the first page is shown, and the width is fitted last because it depends on the
// sheet size that the page's set-up record gives.
bool frmPrintPreview::Form_Load()
{
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    cmdCSV->setEnabled(AllowCSV);
    cmdPDF->setEnabled(Check_PDF_Folder());
    int position = common::PreviewZoom;
    // A remembered zoom outside the six entries falls back to index 3, 100%.
    if (position < 0 || position > 5)
        position = 3;
    cboZoom->setCurrentIndex(position);
    m_zoom = zoomFactors[static_cast<std::size_t>(position)];
    buildIndex();
    m_page = 1;
    Show_Preview_Page(0);
    Show_Preview_Page(1);
    fitPageWidth();
    return true;
}

void frmPrintPreview::Form_Unload()
{
    // Keeps the list index, not the percentage, which is what Form_Load expects back.
    common::PreviewZoom = cboZoom->currentIndex();
}

// Reads the whole file once and notes where each page starts. Entries rise strictly by page, which
// the binary search in Show_Preview_Page needs: records of pages 1, 1, 2, 1, 3 give entries for 1,
// 2 and 3 only. The positions hold for the file as it stood at load.
void frmPrintPreview::buildIndex()
{
    m_offsets.clear();
    PrintOutputReader reader(printFilePath());
    QString line;
    // Taken before each read, so that it is the start of the line about to be read and not its
    // end.
    qint64 at = reader.position();
    while (reader.next(line)) {
        // A line no longer than the prefix is passed over, here and when a page is shown.
        if (line.size() > PrintPrefixLength) {
            // Only a page beyond every one indexed so far starts a page; one back again belongs to the last.
            const int page = parsePrintLine(line).page;
            if (page >= 0 && (m_offsets.empty() || page > m_offsets.back().page))
                m_offsets.push_back({page, at});
        }
        at = reader.position();
    }
}

// Replaces the picture's items with those of one page, leaving m_page to the caller. A negative
// page, or one past the last indexed, leaves the sheet empty at its former size.
void frmPrintPreview::Show_Preview_Page(int page)
{
    ui::Hourglass busy;
    Picture2->clearItems();
    labPageNum->setText(QString::number(page) + QStringLiteral(" of ") + QString::number(MaxPage));
    // A page missing from the file starts where the next one does: it shows empty.
    const auto start = std::lower_bound(m_offsets.begin(), m_offsets.end(), page,
                                        [](const PageStart &s, int wanted) { return s.page < wanted; });
    if (page < 0 || start == m_offsets.end())
        return;
    PrintOutputReader reader(printFilePath());
    reader.seek(start->offset);
    QString line;
    while (reader.next(line)) {
        if (line.size() <= PrintPrefixLength)
            continue;
        const PrintRecord record = parsePrintLine(line);
        const int recordPage = record.page;
        // The page ends at the first record of a higher one. With pages 1, 2 and 4 in the file,
        // asking for 3 starts at page 4 and stops at once.
        if (recordPage > page)
            break;
        // Records of a lower page can lie among those of this one, and are skipped without ending
        // it.
        if (recordPage != page)
            continue;
        // The set-up record carries the sheet's sizes, with the font name in its text. It is also
        // the only way a new zoom reaches the picture. Scrolling goes back to the top left first,
        // then layoutWindow works out new ranges for the new size.
        if (record.kind == KindSetup) {
            HScroll1->setValue(0);
            VScroll1->setValue(0);
            Picture2->setPage(record.pageWidth(), record.pageHeight(), record.printableWidth(),
                              record.printableHeight(), record.text, m_zoom);
            layoutWindow();
        } else if (record.kind == KindText || record.kind == KindLine) {
            PagePicture::Item item;
            item.isText = record.kind == KindText;
            item.x = record.x;
            item.y = record.y;
            item.dx = record.dx;
            item.dy = record.dy;
            item.size = record.fontSize;
            item.bold = record.bold;
            item.text = record.text;
            Picture2->addItem(item);
        }
    }
}

// Runs through page 0 first, so that a set-up record the file holds there takes effect; whatever
// items it adds are cleared again by the second call.
void frmPrintPreview::showPage(int page)
{
    Show_Preview_Page(0);
    Show_Preview_Page(page);
    m_page = page;
}

void frmPrintPreview::cmdFirstPage_Click()
{
    showPage(1);
}

void frmPrintPreview::cmdPrevPage_Click()
{
    // Page 1 is the lowest reached by stepping back.
    if (m_page >= 2)
        showPage(m_page - 1);
}

void frmPrintPreview::cmdNextPage_Click()
{
    if (m_page < MaxPage)
        showPage(m_page + 1);
}

void frmPrintPreview::cmdLastPage_Click()
{
    showPage(MaxPage);
}

void frmPrintPreview::cboZoom_Click(int index)
{
    if (index < 0 || index > 5)
        return;
    m_zoom = zoomFactors[static_cast<std::size_t>(index)];
    // Shows the page again because the zoom is handed over while its records are read; only then
    // does fitPageWidth see the new width.
    showPage(m_page);
    fitPageWidth();
}

// Only ever widens the window. At 900 pixels, with a page needing 1200 and room for 1000, it
// becomes 1000; with a page needing 700 it stays at 900, so zooming out does not shrink it.
void frmPrintPreview::fitPageWidth()
{
    if (isMaximized() || isMinimized())
        return;
    const int page = widgets::pixelsFromTwipsX(
                         this, preview::kPageInset + static_cast<int>(std::lround(Picture2->widthTwips()))) +
                     VScroll1->sizeHint().width();
    const QRect area = ui::screenArea(this);
    // The frame's borders are taken off because resize sets the width inside them. With no screen
    // area known, the page's width is the only limit.
    const int room = area.isEmpty() ? page : area.width() - (frameGeometry().width() - width());
    const int wanted = std::max(width(), std::min(page, room));
    if (wanted == width())
        return;
    resize(wanted, height());
    if (isVisible())
        ui::keepOnScreen(*this);
}

void frmPrintPreview::Picture2_Click()
{
    // One step larger; from the largest back to the smallest.
    const int index = cboZoom->currentIndex() == 0 ? 5 : cboZoom->currentIndex() - 1;
    // This does not emit activated, so the zoom is applied by the call that follows.
    cboZoom->setCurrentIndex(index);
    cboZoom_Click(index);
}

void frmPrintPreview::cmdPrint_Click()
{
    // A report of one page has no range to choose and skips the dialog.
    if (MaxPage < 2) {
        Print_Report_File(0, 0, ReportName);
        return;
    }
    frmPrintPages *pages = ui::Forms::instance<frmPrintPages>();
    // Set before the dialog runs, as its Form_Load copies ToPage into the second box.
    pages->ToPage = MaxPage;
    pages->ReportName = ReportName;
    pages->exec();
}

void frmPrintPreview::cmdCSV_Click()
{
    CreateCSVReport(ReportName);
}

void frmPrintPreview::cmdPDF_Click()
{
    CreatePDFReport(ReportName);
}

void frmPrintPreview::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    layoutWindow();
}

// Places every control by hand and works out the scroll ranges from the picture's size. Runs on
// each resize and each set-up record.
void frmPrintPreview::layoutWindow()
{
    if (isMinimized() || (ui::Forms::mainForm() && ui::Forms::mainForm()->isMinimized()))
        return;
    const int pxPerTwipRow = widgets::pixelsFromTwipsY(this, preview::kButtonRow);
    // This can come back here through resizeEvent before it returns; by then the height is enough,
    // so it does not go on repeating.
    if (!isMaximized() && widgets::twipsFromPixelsY(this, height()) < preview::kLeastHeight)
        resize(width(), widgets::pixelsFromTwipsY(this, preview::kLeastHeight));

    // The button row.
    int x = 2;
    for (QWidget *w :
         std::initializer_list<QWidget *>{cmdPrint, cmdPDF, cmdCSV, cmdFirstPage, cmdPrevPage, cmdNextPage,
                                          cmdLastPage, lblZoom, cboZoom, labPageNum}) {
        // Widths are in pixels with 4 between controls: cmdPrint starts at 2 and cmdPDF at 2 + 48
        // + 4 = 54.
        const int w0 = w == labPageNum ? 140 : w == cboZoom ? 80 : w == lblZoom ? 40 : 48;
        w->setGeometry(x, 1, w0, pxPerTwipRow - 2);
        x += w0 + 4;
    }

    const int bar = VScroll1->sizeHint().width();
    const int barHeight = HScroll1->sizeHint().height();
    const int innerW = widgets::twipsFromPixelsX(this, width());
    const int innerH = widgets::twipsFromPixelsY(this, height());
    const int barW = widgets::twipsFromPixelsX(this, bar);
    const int barH = widgets::twipsFromPixelsY(this, barHeight);
    const int viewW = std::max(0, innerW - barW);
    // Held at 0 so that a very low window never gives a negative height.
    const int viewH = std::max(0, innerH - barH - preview::kScrollGap);
    Picture1->setGeometry(0, pxPerTwipRow, widgets::pixelsFromTwipsX(this, viewW),
                          widgets::pixelsFromTwipsY(this, viewH));
    // Unless viewH was held at 0, this is innerH - barH, so the bar ends at the window's bottom
    // edge: 10500 high with a bar of 240 gives a viewH of 9920 and a bar from 10260 to 10500.
    HScroll1->setGeometry(0, widgets::pixelsFromTwipsY(this, viewH + preview::kScrollGap), Picture1->width(),
                          barHeight);
    VScroll1->setGeometry(Picture1->width(), Picture1->y(), bar, Picture1->height());

    const double picW = Picture2->widthTwips();
    const double picH = Picture2->heightTwips();
    // One step across is 5 twips, which placePicture multiplies back; one step down is a single
    // twip. The 800 is the inset on both sides: a picture of 12356 in a view of 10000 gives a
    // range of 631, which at its end leaves about 400 twips of grey on the right.
    HScroll1->setRange(0, std::max(0, static_cast<int>(std::lround((picW - viewW + 800) / 5))));
    VScroll1->setRange(0, std::max(0, static_cast<int>(std::lround(picH - viewH + 800))));
    HScroll1->setPageStep(std::max(1, viewW / 5));
    VScroll1->setPageStep(std::max(1, viewH / 5));
    // The bar shows once the picture, starting at its inset of 400, would pass the viewport's
    // edge.
    HScroll1->setVisible(picW + 400 > viewW);
    VScroll1->setVisible(picH + 400 > viewH);
    // Needed even though the bars call it too: they do so only when their value changes.
    placePicture();
}

void frmPrintPreview::placePicture()
{
    Picture2->move(widgets::pixelsFromTwipsX(this, preview::kPageInset - 5 * HScroll1->value()),
                   widgets::pixelsFromTwipsY(this, preview::kPageInset - VScroll1->value()));
}

frmPrintPages::frmPrintPages()
    : Form(nullptr), lblFrom(widgets::named<QLabel>(this, "lblFrom", QStringLiteral("From Page"))),
      txtPage_0(widgets::named<QLineEdit>(this, "txtPage_0")),
      lblTo(widgets::named<QLabel>(this, "lblTo", QStringLiteral("To "))),
      txtPage_1(widgets::named<QLineEdit>(this, "txtPage_1")),
      cmdOK(widgets::named<QPushButton>(this, "cmdOK", QStringLiteral("OK"))),
      cmdCancel(widgets::named<QPushButton>(this, "cmdCancel", QStringLiteral("Cancel")))
{
    setWindowTitle(QStringLiteral("Select Pages to Print"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(lblFrom, 0, 0);
    layout->addWidget(txtPage_0, 0, 1);
    layout->addWidget(lblTo, 1, 0);
    layout->addWidget(txtPage_1, 1, 1);
    layout->addWidget(cmdOK, 2, 0);
    layout->addWidget(cmdCancel, 2, 1);

    for (QLineEdit *box : {txtPage_0, txtPage_1}) {
        widgets::filterKeys(box, widgets::KeyFilter::NumberOnly);
        validation()->setCheck(box, [this, box] { return txtPage_Validate(box); });
        // With the box as context object, Qt drops the connection when the box is destroyed.
        // Selecting the text lets typing replace the number.
        connect(validation(), &ui::ValidationModel::gotFocus, box, [box](QWidget *w) {
            if (w == box)
                box->selectAll();
        });
    }
    // Cancel discards the range whatever the boxes hold, so it is marked as causing no validation.
    ui::setCausesValidation(cmdCancel, false);
    validation()->setCancelButton(cmdCancel);
    on(cmdOK, &QPushButton::clicked, &frmPrintPages::cmdOK_Click);
    on(cmdCancel, &QPushButton::clicked, &frmPrintPages::cmdCancel_Click);
}

bool frmPrintPages::Form_Load()
{
    widgets::Apply_Font(*this, common::FontSize, common::FontName);
    txtPage_0->setText(QStringLiteral("1"));
    txtPage_1->setText(QString::number(ToPage));
    return true;
}

// Either box fails when one of them is no number or the range runs backwards; beyond that each
// answers only for its own limit. With ToPage 5 and a range of 2 to 7, the first box passes and
// the second fails.
bool frmPrintPages::txtPage_Validate(QLineEdit *box)
{
    bool fromOk = false;
    bool toOk = false;
    const int from = txtPage_0->text().toInt(&fromOk);
    const int to = txtPage_1->text().toInt(&toOk);
    if (!fromOk || !toOk || to < from)
        return false;
    return (box == txtPage_0 ? from : to) <= ToPage;
}

// Reads the boxes without checking them again: toInt gives 0 for text that is no number, so the
// range rests on txtPage_Validate.
void frmPrintPages::cmdOK_Click()
{
    const int from = txtPage_0->text().toInt();
    const int to = txtPage_1->text().toInt();
    Print_Report_File(from, to, ReportName);
    unload();
}

void frmPrintPages::cmdCancel_Click()
{
    unload();
}

} // namespace reportout
