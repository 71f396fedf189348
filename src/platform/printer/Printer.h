// The printers of the system, the one current printer of the program, and a printer that writes a PDF file.
#pragma once

#include <QImage>

#include "platform/printer/Surface.h"

#include <QFont>
#include <QPageLayout>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPrinter;

namespace platform::printer {

// The printer list's stand-in when the system has none.
inline const QString NoPrinterInstalled = QStringLiteral("No Printer Installed");

struct PrinterEntry
{
    int index = 0; // position in the list, from 0
    QString name;
    QString port; // CUPS location, else its description
    bool isDefault = false;
    bool inError = false;
};

// "name  On  port", as the printer lists show it.
QString listText(const PrinterEntry &entry);

// The list in its stable order: by name (case-insensitive, then exact), numbered from 0.
std::vector<PrinterEntry> ordered(std::vector<PrinterEntry> entries);

// Where the printers come from: the machine's print system, or the stand-in a test puts in its place, so
// that a test sees only the printers it was given.
class PrintSystem
{
public:
    virtual ~PrintSystem() = default;
    // Every printer, in no set order.
    virtual std::vector<PrinterEntry> printers() const = 0;
    // A device printing to the printer named exactly `name`; null when there is no such printer.
    virtual std::unique_ptr<QPrinter> open(const QString &name) const = 0;
};

// Null puts the machine's print system back.
void setPrintSystem(std::shared_ptr<const PrintSystem> system);

// The system's printers, ordered. Empty when there are none (or no print system at all).
std::vector<PrinterEntry> installedPrinters();

// The printer named exactly `name`, asked afresh; none when it has gone.
std::optional<PrinterEntry> installedPrinter(const QString &name);

// The index of the printer named exactly `name`; unknown: the default one, else the first; -1 for an empty
// list.
int choosePrinter(const std::vector<PrinterEntry> &entries, const QString &name);

// A paged surface on a printer. Each document begins with the first thing drawn (or the first new page)
// and is sent by endDoc; nothing drawn, nothing sent. n copies are n jobs, each the whole document (a PDF
// file holds them one after another).
class Printer : public Surface
{
public:
    enum class Kind { None, System, Pdf };

    static std::unique_ptr<Printer> none();                            // "No Printer Installed", never ready
    static std::unique_ptr<Printer> system(const QString &deviceName); // a system printer, by its exact name
    static std::unique_ptr<Printer> pdf(const QString &filePath); // writes each document to this file (A4)
    ~Printer() override;                                          // an unfinished document is dropped

    Kind kind() const { return kind_; }
    QString deviceName() const;
    QString port() const;

    // Known, valid and not in error.
    bool isReady() const;
    // Throws PrinterError 484 without a printer, 482 for one that cannot be used.
    void checkReady() const;

    // Also the readiness probe: throws as checkReady does.
    void setScaleMode(ScaleMode mode) override;
    // Takes effect on the next page begun.
    void setOrientation(int orientation) override;

    // The title the print queue shows for the jobs from the next document on.
    void setJobTitle(const QString &title) { jobTitle_ = title; }

    int copies() const { return copies_; }
    void setCopies(int copies); // PrinterError 380 below 1; applies from the next document

    bool inDocument() const;
    int page() const { return page_; } // 0 outside a document

    void newPage();
    // A picture at `topLeft`, `size` twips (its own size in twips when empty).
    void drawPicture(const QPointF &topLeft, const QImage &picture, QSizeF size = {});
    void endDoc();
    void killDoc(); // abandons the document: nothing is printed, a PDF file is removed

protected:
    void drawText(const QPointF &cellTopLeft, const QString &text, double cellWidth, double cellHeight,
                  double ascent) override;
    void drawLine(const QPointF &from, const QPointF &to) override;

private:
    // What a page was drawn with, kept to print the further copies.
    struct Stroke
    {
        bool isText = false;
        QPointF from, to; // text: the cell's top left, and its width and height; a picture's size
        QImage picture;
        QString text;
        QFont font;
        double ascent = 0;
    };
    struct Sheet
    {
        QPageLayout layout;
        std::vector<Stroke> strokes;
    };

    Printer(Kind kind, const QString &deviceName, const QString &filePath);
    void beginDocument();
    void startJob(const QPageLayout &layout);
    void paint(const Stroke &stroke);
    void record(Stroke stroke);

    Kind kind_;
    QString deviceName_;
    QString filePath_;
    std::unique_ptr<QPrinter> device_;
    std::unique_ptr<QPainter> painter_;
    double deviceScaleX_ = 1.0;
    double deviceScaleY_ = 1.0;
    QString jobTitle_;
    int copies_ = 1;
    int documentCopies_ = 1; // copies_ when the document began
    int page_ = 0;
    std::vector<Sheet> sheets_; // of the document being drawn
};

// The program-wide printer. Made on first use from the system's default (or none).
Printer &currentPrinter();
// Unknown name: the default printer, else the first; no printer: the "No Printer Installed" one.
void setCurrentPrinter(const QString &deviceName);
// The printer named exactly `deviceName`, never another: false, and the current printer kept, when it has
// gone.
bool useNamedPrinter(const QString &deviceName);
// Prints to a PDF file instead (tests, and printing to PDF).
void setCurrentPdfPrinter(const QString &filePath);

} // namespace platform::printer
