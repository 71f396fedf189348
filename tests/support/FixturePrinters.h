// The printers a test is given, in place of the machine's: each a queue that writes its jobs as PDF files
// into a folder of the test's, so a test sees which printer a job went to and under what title.
#pragma once

#include "platform/printer/Printer.h"

#include <QString>
#include <memory>
#include <vector>

namespace testsupport {

struct FixtureQueue
{
    QString name;
    QString location;
    bool isDefault = false;
    bool stopped = false; // reads as a printer in error, as a paused queue does
};

class FixturePrinters : public platform::printer::PrintSystem
{
public:
    // `folder` receives "<queue name>.pdf" for each job; empty for a list that is never printed to.
    explicit FixturePrinters(std::vector<FixtureQueue> queues = {}, QString folder = {});

    std::vector<platform::printer::PrinterEntry> printers() const override;
    std::unique_ptr<QPrinter> open(const QString &name) const override;

    // The queues change under a program that has the list open, as a print system's do.
    void setQueues(std::vector<FixtureQueue> queues) { queues_ = std::move(queues); }
    // The file the named queue's last job was written to.
    QString jobFile(const QString &name) const;

private:
    std::vector<FixtureQueue> queues_;
    QString folder_;
};

// Puts a fresh list of these queues in place of the machine's printers and returns it to be changed.
std::shared_ptr<FixturePrinters> useFixturePrinters(std::vector<FixtureQueue> queues = {},
                                                    QString folder = {});

} // namespace testsupport
