// What every benchmark shares: the command line, the clock, the process's peak memory, the printed
// figures and the folders of a practice made by the generator.
#pragma once

#include "platform/ui/Form.h"
#include "platform/ui/MessageBox.h"

#include <QDate>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>

namespace bench {

// No box belongs in a benchmark run: one means something went wrong, so it ends the run, loudly.
class NoBoxes : public platform::ui::MessageAnswerer
{
public:
    platform::ui::MsgResult answerMessage(const platform::ui::MessageRequest &request) override;
    QString answerInput(const platform::ui::InputRequest &request) override;
    void beep() override {}
};

// The note that a to-date report reads only the current financial year is taken; anything else stops the
// run.
class ToDateNoteAnswers : public NoBoxes
{
public:
    platform::ui::MsgResult answerMessage(const platform::ui::MessageRequest &request) override;
};

// --name value pairs after the subcommand; a missing name gives the fallback.
class Args
{
public:
    explicit Args(const QStringList &args);
    QString text(const QString &name, const QString &fallback = {}) const;
    qint64 number(const QString &name, qint64 fallback) const;
    bool has(const QString &name) const;

private:
    QStringList args_;
};

// Seconds of one run of `work`.
double secondsOf(const std::function<void()> &work);
// The best (least disturbed) of `runs` runs: these machines are noisy.
double bestSecondsOf(int runs, const std::function<void()> &work);

// A report window run as its OK button would, after `fill` has set its choices; its seconds.
template <class W> double timedReport(const std::function<void(W &)> &fill)
{
    W *window = platform::ui::Forms::instance<W>();
    window->PrintType = 0;
    platform::ui::Form::setModalHook([&fill](platform::ui::Form &form) {
        if (auto *w = qobject_cast<W *>(&form)) {
            fill(*w);
            w->cmdOk->click();
        }
    });
    const double seconds = secondsOf([window] { window->exec(); });
    platform::ui::Form::setModalHook({});
    return seconds;
}

// Processor seconds (user and system) this process, and the children it has waited for, have used so far:
// steadier than wall time on a machine that others share.
double processCpuSeconds();
double childrenCpuSeconds();

// The process's peak resident memory so far, in MiB.
double peakMemoryMiB();

// One figure, as "name: value unit", and a ratio with its target, which is only printed.
void figure(const QString &name, double value, const QString &unit);
void ratio(const QString &name, double value, const QString &target);

// Points the system's folders (config, user, output, lock) under `root` and writes DataPath.Dat naming
// `dataFolder`, so the program's own start-up finds the practice. Returns the data folder with "/" (a
// server's address as it is).
QString pointFoldersAt(const QString &root, const QString &dataFolder);

// The dates a bench's month ends and year end use, within the practice's own year from its opening date:
// each month's accruals on the 28th day of its period and reversed on the first day of the next, and the
// year end's new opening date a year on, with its cut-offs inside the year it closes.
struct PracticeYear
{
    QDate opening;
    QDate accrualDate(int month) const { return opening.addMonths(month - 1).addDays(27); }
    QDate reversalDate(int month) const { return opening.addMonths(month); }
    QDate nextOpening() const { return opening.addYears(1); }
    QDate reconciledBefore() const { return opening; }
    QDate suppliersBefore() const { return opening.addMonths(6); }
    QDate requestsBefore() const { return opening.addMonths(9); }
};

// What the program has done before a user can start a report, done before a report step times any: the
// report fonts registered (by main()), a window shown (the font database and the style, loaded by the login
// window) and the printer set up (by the report chooser's opening). The report fonts' first use stays with
// the step's first report, as the user's first report pays it.
void readyForReports();

// The shared connection on the practice's main file (in a folder or on a server), DataPath set and the
// practice's settings loaded.
void openPractice(const QString &dataFolder);

} // namespace bench
