/*
 * Lists the printers, keeps one of them or a PDF file as the current printer, and draws documents
 * on it through QPrinter and QPainter. The first drawing call or newPage() opens a document; each
 * piece drawn becomes a Stroke that is painted at once and, when several copies are wanted, also
 * kept with its sheet. endDoc() replays the kept sheets for the further copies and closes the
 * document, while killDoc() abandons it. An active painter marks a document in progress. The print
 * system behind printSystem() can be replaced and supplies both the printer list and the devices
 * of system printers.
 */
#include "platform/printer/Printer.h"

#include "platform/printer/Fonts.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

namespace platform::printer {

namespace {

QString portOf(const QPrinterInfo &info)
{
    return info.location().isEmpty() ? info.description() : info.location();
}

PrinterError noPrinterError()
{
    return PrinterError(ErrNoPrinter, QStringLiteral("Printer driver unavailable"));
}

PrinterError printerError()
{
    return PrinterError(ErrPrinter, QStringLiteral("Printer error"));
}

// The machine's printers, as Qt's print support (CUPS) lists them.
class MachinePrintSystem : public PrintSystem
{
public:
    std::vector<PrinterEntry> printers() const override
    {
        std::vector<PrinterEntry> entries;
        const QList<QPrinterInfo> infos = QPrinterInfo::availablePrinters();
        for (const QPrinterInfo &info : infos) {
            PrinterEntry e;
            e.name = info.printerName();
            e.port = portOf(info);
            e.isDefault = info.isDefault();
            e.inError = info.state() == QPrinter::Error;
            entries.push_back(e);
        }
        return entries;
    }

    std::unique_ptr<QPrinter> open(const QString &name) const override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return nullptr;
        return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
};

std::shared_ptr<const PrintSystem> &printSystem()
{
    static std::shared_ptr<const PrintSystem> system = std::make_shared<MachinePrintSystem>();
    return system;
}

std::unique_ptr<Printer> &current()
{
    static std::unique_ptr<Printer> printer;
    return printer;
}

// The printer holds a QPrinter, which must go before the application does.
void install(std::unique_ptr<Printer> printer)
{
    static bool cleanupRegistered = false;
    if (!cleanupRegistered) {
        // Registered once, however often the printer changes: the routine looks up whichever
        // printer is current when the application is destroyed.
        qAddPostRoutine([] { current().reset(); });
        cleanupRegistered = true;
    }
    current() = std::move(printer);
}

// Returns null for Kind::None and for a system printer that the print system cannot open, so users
// of the device test it or call checkReady() first.
std::unique_ptr<QPrinter> makeDevice(Printer::Kind kind, const QString &deviceName, const QString &filePath)
{
    switch (kind) {
    case Printer::Kind::None:
        return nullptr;
    case Printer::Kind::System:
        return printSystem()->open(deviceName);
    case Printer::Kind::Pdf: {
        auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
        device->setOutputFormat(QPrinter::PdfFormat);
        device->setOutputFileName(filePath);
        device->setPageLayout(measuringPage());
        return device;
    }
    }
    return nullptr;
}

} // namespace

QString listText(const PrinterEntry &entry)
{
    return entry.name + QStringLiteral("  On  ") + entry.port;
}

std::vector<PrinterEntry> ordered(std::vector<PrinterEntry> entries)
{
    // Names that differ only in case are ordered by a case-sensitive comparison, so "Laser" comes
    // before "laser" whatever order the print system gave.
    std::stable_sort(entries.begin(), entries.end(), [](const PrinterEntry &a, const PrinterEntry &b) {
        const int folded = QString::compare(a.name, b.name, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    });
    // Numbered after sorting, so an entry's index is also its position in the list;
    // setCurrentPrinter() relies on that.
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i].index = static_cast<int>(i);
    return entries;
}

void setPrintSystem(std::shared_ptr<const PrintSystem> system)
{
    // Null brings back the machine's own printers.
    printSystem() = system ? std::move(system) : std::make_shared<MachinePrintSystem>();
}

std::vector<PrinterEntry> installedPrinters()
{
    return ordered(printSystem()->printers());
}

std::optional<PrinterEntry> installedPrinter(const QString &name)
{
    for (const PrinterEntry &e : installedPrinters())
        if (e.name == name)
            return e;
    return std::nullopt;
}

// Tries the exact name, then the default printer, then the first entry; -1 means the list is
// empty.
int choosePrinter(const std::vector<PrinterEntry> &entries, const QString &name)
{
    if (entries.empty())
        return -1;
    for (const PrinterEntry &e : entries)
        if (e.name == name)
            return e.index;
    for (const PrinterEntry &e : entries)
        if (e.isDefault)
            return e.index;
    return entries.front().index;
}

Printer::Printer(Kind kind, const QString &deviceName, const QString &filePath)
    : Surface(measuringPage()), kind_(kind), deviceName_(deviceName), filePath_(filePath),
      device_(makeDevice(kind, deviceName, filePath))
{
    if (device_) {
        // The surface starts with the measuring page and takes over the real device's page as soon
        // as there is one, so that measuring and printing agree.
        const QPageLayout layout = device_->pageLayout();
        setPage(layout, layout.orientation() == QPageLayout::Landscape ? Landscape : Portrait);
    }
}

Printer::~Printer()
{
    // A document still open here is abandoned, not printed; endDoc() must come first to keep it.
    killDoc();
}

std::unique_ptr<Printer> Printer::none()
{
    return std::unique_ptr<Printer>(new Printer(Kind::None, QString(), QString()));
}

std::unique_ptr<Printer> Printer::system(const QString &deviceName)
{
    return std::unique_ptr<Printer>(new Printer(Kind::System, deviceName, QString()));
}

std::unique_ptr<Printer> Printer::pdf(const QString &filePath)
{
    return std::unique_ptr<Printer>(new Printer(Kind::Pdf, QString(), filePath));
}

QString Printer::deviceName() const
{
    switch (kind_) {
    case Kind::None:
        return NoPrinterInstalled;
    case Kind::Pdf:
        return QStringLiteral("PDF file");
    case Kind::System:
        break;
    }
    return deviceName_;
}

QString Printer::port() const
{
    switch (kind_) {
    case Kind::None:
        return QString();
    case Kind::Pdf:
        return filePath_;
    case Kind::System:
        break;
    }
    const std::optional<PrinterEntry> entry = installedPrinter(deviceName_);
    return entry ? entry->port : QString();
}

bool Printer::isReady() const
{
    switch (kind_) {
    case Kind::None:
        return false;
    case Kind::Pdf:
        return device_ && device_->isValid() && !filePath_.isEmpty();
    case Kind::System:
        break;
    }
    // Asked afresh each time: a printer can be removed or fail while the program runs.
    const std::optional<PrinterEntry> entry = installedPrinter(deviceName_);
    return entry && !entry->inError && device_ && device_->isValid();
}

// Tells having no printer at all from having one that cannot print now, by two different error
// codes.
void Printer::checkReady() const
{
    if (kind_ == Kind::None)
        throw noPrinterError();
    if (!isReady())
        throw printerError();
}

void Printer::setScaleMode(ScaleMode mode)
{
    checkReady();
    Surface::setScaleMode(mode);
}

void Printer::setOrientation(int orientation)
{
    // The surface changes first because pageLayout() is then read back for the device. Within a
    // document the new layout counts from the next page.
    Surface::setOrientation(orientation);
    if (device_)
        device_->setPageLayout(pageLayout());
}

void Printer::setCopies(int copies)
{
    if (copies < 1)
        throw PrinterError(ErrInvalidValue, QStringLiteral("Invalid property value"));
    copies_ = copies;
}

bool Printer::inDocument() const
{
    return painter_ && painter_->isActive();
}

void Printer::beginDocument()
{
    checkReady();
    // Fixed for the whole document, since record() decides by it whether to keep strokes; a later
    // setCopies() applies to the next document.
    documentCopies_ = copies_;
    sheets_.clear();
    sheets_.push_back({pageLayout(), {}});
    startJob(pageLayout());
    page_ = 1;
}

void Printer::startJob(const QPageLayout &layout)
{
    device_->setPageLayout(layout);
    // Copies are jobs of their own, never the print system's copy count.
    device_->setCopyCount(1);
    device_->setDocName(jobTitle_);
    // Handed to painter_ only once begin() has succeeded, so after a failure inDocument() does not
    // report an open document.
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(device_.get()))
        throw printerError();
    // Draw in twips from the printable corner, whatever the device's resolution.
    deviceScaleX_ = device_->logicalDpiX() / TwipsPerInch;
    // With 1440 twips to the inch, a 1200 dpi device gets a scale of about 0.833, so 1440 twips
    // cover 1200 dots, one inch.
    deviceScaleY_ = device_->logicalDpiY() / TwipsPerInch;
    painter->scale(deviceScaleX_, deviceScaleY_);
    painter_ = std::move(painter);
}

void Printer::newPage()
{
    // Without an open document this starts one and then moves on, which leaves page 1 blank and
    // page_ at 2.
    if (!inDocument())
        beginDocument();
    if (!device_->newPage())
        throw printerError();
    // The sheet remembers the layout it was begun with, so a replay can mix portrait and landscape
    // pages.
    sheets_.push_back({device_->pageLayout(), {}});
    ++page_;
    resetPosition();
}

void Printer::endDoc()
{
    if (!inDocument())
        return;
    bool sent = true;
    try {
        // Copy 1 was painted as it was drawn, so the replay starts at 2. Three copies of a
        // two-page document make one PDF of six pages, or three print jobs of two pages each.
        for (int copy = 2; copy <= documentCopies_ && sent; ++copy) {
            if (kind_ == Kind::Pdf) {
                // One file: the next copy follows on its own sheets.
                device_->setPageLayout(sheets_.front().layout);
                sent = device_->newPage();
            } else {
                sent = painter_->end();
                // Dropped before the next job starts: if startJob() throws, no finished painter is
                // left for the code below to end again.
                painter_.reset();
                if (sent)
                    startJob(sheets_.front().layout);
            }
            for (std::size_t i = 0; i < sheets_.size() && sent; ++i) {
                // The first sheet already has its page, from the new job or from the newPage()
                // call above.
                if (i > 0) {
                    device_->setPageLayout(sheets_[i].layout);
                    sent = device_->newPage();
                }
                for (const Stroke &stroke : sheets_[i].strokes)
                    paint(stroke);
            }
        }
    } catch (const PrinterError &) {
        // Held back so that the clean-up below runs first; the error is thrown again at the end.
        sent = false;
    }
    // end() stands first in the expression so that the painter is closed even when an earlier step
    // failed.
    if (painter_ && painter_->isActive())
        sent = painter_->end() && sent;
    painter_.reset();
    sheets_.clear();
    page_ = 0;
    resetPosition();
    if (!sent)
        throw printerError();
}

// Does nothing without a document. The job is aborted before the painter ends, since ending the
// painter first would complete the job and send it.
void Printer::killDoc()
{
    if (!painter_)
        return;
    device_->abort();
    if (painter_->isActive())
        painter_->end();
    painter_.reset();
    sheets_.clear();
    page_ = 0;
    resetPosition();
    // An aborted QPrinter takes no further document; the next one gets a fresh device.
    device_ = makeDevice(kind_, deviceName_, filePath_);
    // The fresh device knows nothing of the page chosen so far, so it is given the surface's
    // layout again.
    if (device_)
        device_->setPageLayout(pageLayout());
    // Removes the file of the abandoned document, so no partial PDF stays behind.
    if (kind_ == Kind::Pdf)
        QFile::remove(filePath_);
}

void Printer::drawText(const QPointF &cellTopLeft, const QString &text, double cellWidth, double cellHeight,
                       double ascent)
{
    if (!inDocument())
        beginDocument();
    Stroke s;
    s.isText = true;
    s.from = cellTopLeft;
    // For text and pictures `to` holds a width and height, not a point; paint() reads it that way.
    s.to = QPointF(cellWidth, cellHeight);
    s.text = text;
    // The painter works in twips, so the font is sized for twips too: one pixel per twip.
    s.font = font();
    // The painter turns points into units by the device's resolution, which this cancels out. For
    // 10 points at 1200 dpi: 10 * 1440 / 1200 = 12, and 12 * 1200 / 72 = 200 units, which is 10
    // points at 20 twips each.
    s.font.setPointSizeF(fontSize() * TwipsPerInch / device_->logicalDpiY());
    s.ascent = ascent;
    record(std::move(s));
}

void Printer::drawLine(const QPointF &from, const QPointF &to)
{
    if (!inDocument())
        beginDocument();
    Stroke s;
    s.from = from;
    s.to = to;
    record(std::move(s));
}

void Printer::drawPicture(const QPointF &topLeft, const QImage &picture, QSizeF size)
{
    if (!inDocument())
        beginDocument();
    // If either side is zero or negative, both are replaced by the picture's natural size: 300
    // pixels at 96 dpi give 300 * 1440 / 96 = 4500 twips. The lower bound of 1 prevents a division
    // by zero.
    if (size.isEmpty())
        size = QSizeF(picture.width() * TwipsPerInch / std::max(1, picture.logicalDpiX()),
                      picture.height() * TwipsPerInch / std::max(1, picture.logicalDpiY()));
    Stroke s;
    s.from = topLeft;
    s.to = QPointF(size.width(), size.height());
    s.picture = picture;
    record(std::move(s));
}

void Printer::record(Stroke stroke)
{
    // Painted before it is stored, because storing moves the stroke away. With a single copy
    // nothing is kept, which spares the memory.
    paint(stroke);
    if (documentCopies_ > 1)
        sheets_.back().strokes.push_back(std::move(stroke));
}

void Printer::paint(const Stroke &stroke)
{
    if (!stroke.picture.isNull()) {
        painter_->drawImage(QRectF(stroke.from, QSizeF(stroke.to.x(), stroke.to.y())), stroke.picture);
        return;
    }
    if (stroke.isText) {
        // The cell is filled with white first, so text covers whatever lies beneath it; strokes
        // must therefore be replayed in the order they were drawn.
        painter_->fillRect(QRectF(stroke.from, QSizeF(stroke.to.x(), stroke.to.y())), Qt::white);
        painter_->setFont(stroke.font);
        painter_->setPen(QPen(Qt::black));
        // QPainter places text by its baseline, hence the ascent added to the top of the cell.
        painter_->drawText(QPointF(stroke.from.x(), stroke.from.y() + stroke.ascent), stroke.text);
        return;
    }
    QPen hairline(Qt::black);
    // Width 0 is a cosmetic pen in Qt: one device pixel wide, whatever the painter's scale.
    hairline.setWidth(0);
    painter_->setPen(hairline);
    painter_->drawLine(stroke.from, stroke.to);
}

// Chooses a printer on first use. The reference holds until another printer is installed, which
// destroys this one along with any document open on it.
Printer &currentPrinter()
{
    if (!current())
        setCurrentPrinter(QString());
    return *current();
}

void setCurrentPrinter(const QString &deviceName)
{
    const std::vector<PrinterEntry> entries = installedPrinters();
    const int chosen = choosePrinter(entries, deviceName);
    install(chosen < 0 ? Printer::none() : Printer::system(entries[static_cast<std::size_t>(chosen)].name));
}

bool useNamedPrinter(const QString &deviceName)
{
    // Unlike setCurrentPrinter(), this falls back on no other printer: an unknown name leaves the
    // current one in place.
    if (!installedPrinter(deviceName))
        return false;
    install(Printer::system(deviceName));
    return true;
}

void setCurrentPdfPrinter(const QString &filePath)
{
    install(Printer::pdf(filePath));
}

} // namespace platform::printer
