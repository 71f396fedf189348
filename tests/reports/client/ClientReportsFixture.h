// A small practice for the client reports: clients, matters and their ledger lines written straight into
// the data file, and the report's rows read back from the print-command file.
#pragma once

#include "platform/ui/Form.h"
#include "reportout/windows/ReportWindow.h"
#include "support/PrintedRows.h"
#include "support/TestFolders.h"
#include "support/WidgetDriver.h"

#include <QPointer>

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>
#include <QVector>

namespace clientreportstest {

using testsupport::PrintedRow;

class ClientReportsTest : public TolvaneTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    void addClient(const QString &ref, const QString &first, const QString &last,
                   const QVariant &partner = {});
    void addMatter(const QString &number, const QString &client, const QVariant &feeEarner = {},
                   const QVariant &type = {}, qint64 officeCents = 0, qint64 clientCents = 0,
                   const QString &memo = {});
    // A ledger line of the matter; `cents` in hundredths.
    void addLine(const QString &matter, int number, const QString &date, const QString &side, qint64 cents,
                 const QString &type = QStringLiteral("BR"), int billNumber = 0, int billStatus = 0);

    // The rows of the report just built.
    QVector<PrintedRow> printed() const;
    // The first row that holds the text in one of its cells (an empty row when none does).
    PrintedRow rowWith(const QString &text) const;
    int rowsWith(const QString &text) const;
    PrintedRow rowStarting(const QString &prefix) const;
    int rowsStarting(const QString &prefix) const;

    // Opens the criteria window, lets `fill` set its boxes and presses OK; the report goes to no output, and
    // the window is gone after it.
    template <class W> void run(const std::function<void(W &)> &fill)
    {
        W *w = platform::ui::Forms::instance<W>();
        w->PrintType = 0;
        modals().next(QString::fromLatin1(W::staticMetaObject.className()).section(QStringLiteral("::"), -1),
                      [fill](platform::ui::Form &f) {
                          W &window = static_cast<W &>(f);
                          fill(window);
                          testsupport::click(window.cmdOk);
                      });
        w->exec();
        modals().verifyAllUsed();
        ASSERT_FALSE(platform::ui::Forms::isLoaded<W>());
    }

    // Each window made refuses to open, saying why, for a user without the right to run it.
    void expectEachRefused(const std::vector<std::function<reportout::ReportWindow *()>> &windows)
    {
        for (const auto &make : windows) {
            QPointer<reportout::ReportWindow> w = make();
            const QString name = QString::fromLatin1(w->metaObject()->className());
            messages().answer(testsupport::MsgResult::vbOK,
                              QStringLiteral("You do not have the rights to run this report."));
            w->exec();
            messages().verifyAllUsed();
            EXPECT_TRUE(!w || !w->isLoaded()) << name.toStdString();
        }
    }
};

} // namespace clientreportstest
