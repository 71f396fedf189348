/*
 * Sets up the surroundings that the benchmarks run in, and measures and prints their results. A
 * report benchmark points the program's folders at a scratch root, opens the practice, which is
 * upgraded if need be, and then warms up fonts, widgets and printer, so that none of this falls
 * inside a timing. The practice is shared through common::DataPath and common::DataConnection,
 * which later code reads. Message and input boxes nobody expects end the process, as there is no
 * one to answer them.
 */
#include "BenchSupport.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "common/StartUp.h"
#include "datafiles/FileNames.h"
#include "platform/db/Connection.h"
#include "platform/os/Folders.h"
#include "platform/printer/Fonts.h"
#include "platform/printer/Printer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextStream>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sys/resource.h>

namespace bench {

// Ends the process at once with code 3, without running destructors or flushing stdout; the
// figures already printed survive because figure() and ratio() flush each line.
platform::ui::MsgResult NoBoxes::answerMessage(const platform::ui::MessageRequest &request)
{
    std::fprintf(stderr, "unexpected message \"%s\": %s\n", qPrintable(request.title),
                 qPrintable(request.text));
    std::_Exit(3);
}

// Accepts the one note that is expected, known by a part of its text, and leaves any other message
// to end the run.
platform::ui::MsgResult ToDateNoteAnswers::answerMessage(const platform::ui::MessageRequest &request)
{
    if (request.text.contains(QStringLiteral("Only data from the current financial year")))
        return platform::ui::MsgResult::vbOK;
    return NoBoxes::answerMessage(request);
}

QString NoBoxes::answerInput(const platform::ui::InputRequest &request)
{
    std::fprintf(stderr, "unexpected input box: %s\n", qPrintable(request.prompt));
    std::_Exit(3);
}

Args::Args(const QStringList &args) : args_(args) {}

// The word after the first --name. The fallback is given when the name is missing or is the last
// word.
QString Args::text(const QString &name, const QString &fallback) const
{
    const qsizetype at = args_.indexOf(QStringLiteral("--") + name);
    if (at < 0 || at + 1 >= args_.size())
        return fallback;
    return args_.at(at + 1);
}

// Text that is not wholly a number gives the fallback: "--rounds ten" with a fallback of 40 gives
// 40.
qint64 Args::number(const QString &name, qint64 fallback) const
{
    bool ok = false;
    const qint64 n = text(name).toLongLong(&ok);
    return ok ? n : fallback;
}

bool Args::has(const QString &name) const
{
    return args_.contains(QStringLiteral("--") + name);
}

// Elapsed time and not processor time, so waits for the disk or a server are included.
double secondsOf(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return double(clock.nsecsElapsed()) / 1e9;
}

// Takes the fastest run, since other load on the machine can only add time. A count of zero or
// less still makes one run.
double bestSecondsOf(int runs, const std::function<void()> &work)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < std::max(1, runs); ++i)
        best = std::min(best, secondsOf(work));
    return best;
}

namespace {

// User and system time together, running since the process began, so callers subtract two
// readings: 1 s and 250,000 microseconds read as 1.25.
double cpuOf(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

double processCpuSeconds()
{
    return cpuOf(RUSAGE_SELF);
}

// Counts child processes once they have ended and been waited for; one still running adds nothing.
double childrenCpuSeconds()
{
    return cpuOf(RUSAGE_CHILDREN);
}

// The highest level since the process began, which does not fall when memory is freed, so it
// includes the set-up and every earlier step.
double peakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void figure(const QString &name, double value, const QString &unit)
{
    std::printf("%s: %.3f %s\n", qPrintable(name), value, qPrintable(unit));
    std::fflush(stdout);
}

void ratio(const QString &name, double value, const QString &target)
{
    std::printf("%s: %.3f (target %s)\n", qPrintable(name), value, qPrintable(target));
    std::fflush(stdout);
}

QString pointFoldersAt(const QString &root, const QString &dataFolder)
{
    namespace os = platform::os;
    const QDir base(root);
    for (const char *name : {"config", "user", "output", "lock", "program"})
        base.mkpath(QString::fromLatin1(name));
    os::setConfigFolder(base.filePath(QStringLiteral("config")));
    os::setUserFolder(base.filePath(QStringLiteral("user")));
    os::setOutputRoot(base.filePath(QStringLiteral("output")));
    os::setLockFolder(base.filePath(QStringLiteral("lock")));
    os::setProgramFolder(base.filePath(QStringLiteral("program")));
    // A server's location is kept as it stands, while a folder gets its closing slash.
    const QString folder =
        platform::db::namesServer(dataFolder) ? dataFolder : os::asFolderWithSlash(dataFolder);
    // The configuration folder must be set by now, as the data path is written into it for program
    // code that looks there.
    QFile pathFile(QDir(os::configFolder()).filePath(datafiles::kDataPathFile));
    if (pathFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream out(&pathFile);
        out << folder << "\r\n";
    }
    return folder;
}

void readyForReports()
{
    // Registered before any window, as main() does: registering a face later has every font resolved again.
    platform::printer::loadReportFonts();
    {
        // A throwaway window, shown and painted once, so that the first use of widgets, style and
        // text is paid for here and not by the first report timed. It owns its layout and
        // children, which go with it at the end of the block.
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("User name")));
        layout->addWidget(new QPushButton(QStringLiteral("OK")));
        window.show();
        window.repaint();
    }
    platform::printer::currentPrinter();
}

void openPractice(const QString &dataFolder)
{
    if (platform::db::namesServer(dataFolder)) {
        common::DataPath = dataFolder;
    } else {
        common::DataPath = platform::os::asFolderWithSlash(dataFolder);
        platform::os::setDataFolder(common::DataPath);
    }
    // Given no path of its own, so common::DataPath is set beforehand.
    common::Open_Data_Connection();
    // A practice kept from an older build is brought up to date as the program's start-up would.
    QList<int> steps;
    const double cpu = processCpuSeconds();
    const double seconds =
        secondsOf([&] { common::Upgrade_Data_File_Steps(common::DataConnection, common::DataPath, &steps); });
    // Steps 6 and 16 are not reported: a run of 6, 16 and 21 prints 21, and a run of those two
    // alone prints nothing. The time printed still covers every step.
    steps.removeAll(6);
    steps.removeAll(16);
    if (!steps.isEmpty()) {
        QStringList numbers;
        for (int step : steps)
            numbers << QString::number(step);
        std::printf("upgrade of the practice (steps %s): %.3f s (processor %.3f s)\n",
                    qPrintable(numbers.join(u',')), seconds, processCpuSeconds() - cpu);
    }
    // What the posters and reports read of the settings (the VAT basis, the opening date), as the
    // program's start-up loads them.
    common::Load_System_Settings();
}

} // namespace bench
