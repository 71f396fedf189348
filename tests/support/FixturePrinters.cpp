/*
 * Stands in for the machine's print system with queues held in memory. Listing turns each queue
 * into a printer entry, and opening one by name gives a PDF printer aimed at the test's folder.
 * The installer hands the same object to the platform and to the test.
 */
#include "support/FixturePrinters.h"

#include <QDir>
#include <QPrinter>

namespace testsupport {

FixturePrinters::FixturePrinters(std::vector<FixtureQueue> queues, QString folder)
    : queues_(std::move(queues)), folder_(std::move(folder))
{
}

std::vector<platform::printer::PrinterEntry> FixturePrinters::printers() const
{
    std::vector<platform::printer::PrinterEntry> entries;
    for (const FixtureQueue &q : queues_) {
        platform::printer::PrinterEntry e;
        e.name = q.name;
        e.port = q.location;
        e.isDefault = q.isDefault;
        e.inError = q.stopped;
        entries.push_back(e);
    }
    return entries;
}

// The first queue of exactly this name is taken, and an unknown name gives null. The stopped flag
// is not looked at, so a queue listed as in error still opens.
std::unique_ptr<QPrinter> FixturePrinters::open(const QString &name) const
{
    for (const FixtureQueue &q : queues_) {
        if (q.name != name)
            continue;
        auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
        device->setOutputFormat(QPrinter::PdfFormat);
        device->setOutputFileName(folder_.isEmpty() ? QString() : jobFile(name));
        device->setPageLayout(platform::printer::measuringPage());
        return device;
    }
    return nullptr;
}

QString FixturePrinters::jobFile(const QString &name) const
{
    // The path depends only on folder and name: queue Front in /tmp/t gives /tmp/t/Front.pdf for
    // each of its jobs.
    return QDir(folder_).filePath(name + QStringLiteral(".pdf"));
}

std::shared_ptr<FixturePrinters> useFixturePrinters(std::vector<FixtureQueue> queues, QString folder)
{
    auto printers = std::make_shared<FixturePrinters>(std::move(queues), std::move(folder));
    platform::printer::setPrintSystem(printers);
    return printers;
}

} // namespace testsupport
