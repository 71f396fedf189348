// A small practice for the time reports: fee earners, clients, matters, time lines and office lines
// written straight into the data file, a report run through its window, and its rows read back from the
// print-command file.
#pragma once

#include "platform/ui/Form.h"
#include "support/PrintedRows.h"
#include "support/TestFolders.h"
#include "support/WidgetDriver.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace timereportstest {

using testsupport::PrintedRow;

// One time line; amounts in hundredths.
struct TimeLine
{
    QString matter;
    int number;
    QString date;
    QString type = QStringLiteral("UI");
    QString side = QStringLiteral("D");
    QString feeEarner;
    int units = 0;
    qint64 netCents = 0;
    qint64 costCents = 0;
    int week = 0;
    int status = 0;
};

class TimeReportsTest : public TolvaneTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    void addFeeEarner(const QString &code, const QString &name, const QVariant &grade = {},
                      const QVariant &dept = {});
    void addClient(const QString &ref, const QString &first, const QString &last,
                   const QVariant &partner = {});
    // Balances and budget in hundredths.
    void addMatter(const QString &number, const QString &client, const QVariant &feeEarner = {},
                   qint64 officeCents = 0, qint64 clientCents = 0, qint64 timeCents = 0,
                   qint64 budgetCents = 0);
    void addTime(const TimeLine &line);
    // A client ledger line of the matter.
    void addLine(const QString &matter, int number, const QString &date, const QString &type,
                 const QString &side, qint64 netCents, int billStatus = 0);
    // The period in course and the first transaction number of each closed period.
    void setPeriod(int current, const QVector<int> &starts);

    // Runs the report window T (preview print type, nothing sent), `fill` setting its criteria first.
    template <class T> void run(const std::function<void(T &)> &fill = {})
    {
        T *w = platform::ui::Forms::instance<T>();
        w->PrintType = 0;
        modals().next(QString::fromLatin1(T::staticMetaObject.className()).section(QStringLiteral("::"), -1),
                      [fill](platform::ui::Form &f) {
                          T &window = static_cast<T &>(f);
                          if (fill)
                              fill(window);
                          testsupport::click(window.cmdOk);
                      });
        w->exec();
        modals().verifyAllUsed();
    }

    QVector<PrintedRow> printed() const;
    // The first row holding the text in one of its cells (an empty row when none does).
    PrintedRow rowWith(const QString &text) const;
    int rowsWith(const QString &text) const;
};

} // namespace timereportstest
