// The program's own start-up on a practice, from common::Main to the moment the login window shows,
// where a stop takes the login's place. The splash window's fixed pause (its 3 s timer) is left out: the
// sequence it would start is run at once. On a server (`--data postgresql://...`, its socket or its TCP
// address with TLS) it goes through the bench's delay proxy (`--delay-us`, 0 none) and says the
// connections, statements and round trips; `--statements FILE` writes there each statement it sends, a
// line each. The password is the program's own affair (libpq's password file or PGPASSWORD): an address
// carrying one is refused as a workstation refuses it.
#include "Benchmarks.h"

#include "BenchSupport.h"
#include "DelayProxy.h"

#include "common/DataConnection.h"
#include "common/Globals.h"
#include "common/StartUp.h"
#include "platform/db/Connection.h"
#include "platform/db/KillSeam.h"
#include "platform/db/StatementSeam.h"
#include "platform/os/Locale.h"
#include "platform/os/SingleInstance.h"
#include "platform/ui/Form.h"
#include "shell/windows/Splash.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <memory>

namespace bench {

int runStartUpBench(const Args &args)
{
    const QString root =
        args.text(QStringLiteral("work"), QDir::tempPath() + QStringLiteral("/tolvane-bench-start"));
    QString data = args.text(QStringLiteral("data"));
    std::unique_ptr<DelayProxy> proxy;
    const int delayUs = int(args.number(QStringLiteral("delay-us"), 0));
    if (platform::db::namesServer(data) && delayUs > 0) {
        proxy = std::make_unique<DelayProxy>(DelayProxy::upstreamOf(data), delayUs);
        data = proxy->throughProxy(data);
    }
    pointFoldersAt(root, data);
    const qint64 connections = platform::db::serverConnectionsMade();
    const qint64 sent = platform::db::serverStatementsSent();
    // The program starts only under a day-first British or Irish locale.
    platform::os::LocaleFacts gb;
    gb.territory = QLocale::UnitedKingdom;
    gb.countryCode = platform::os::countryCodeOf(QLocale::UnitedKingdom);
    gb.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    gb.longDateFormat = QStringLiteral("dd MMMM yyyy");
    platform::os::setLocaleFacts(gb);

    QFile statementsFile(args.text(QStringLiteral("statements")));
    if (!statementsFile.fileName().isEmpty() &&
        statementsFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        platform::db::watchServerStatements(
            [&statementsFile](const platform::db::ServerStatement &statement) {
                QByteArray line = statement.text.simplified();
                for (const auto &value : statement.values)
                    line += " | " + (value ? value->left(40) : QByteArray("NULL"));
                statementsFile.write(line + '\n');
            });

    QElapsedTimer clock;
    qint64 atLogin = -1;
    platform::ui::Form::setModalHook([&](platform::ui::Form &form) {
        if (form.objectName() == QStringLiteral("frmLogin") ||
            form.metaObject()->className() == QByteArray("shell::frmLogin")) {
            if (atLogin < 0)
                atLogin = clock.nsecsElapsed();
            form.unload();
        }
    });

    platform::os::SingleInstance singleCopy;
    shell::Splash *splash = nullptr;
    const common::StartUpWindows windows{[] { return false; },
                                         [&splash] {
                                             splash = platform::ui::Forms::instance<shell::Splash>();
                                             splash->showModeless();
                                         }};
    clock.start();
    const bool started = common::Main(singleCopy, windows);
    const qint64 firstStage = clock.nsecsElapsed();
    if (started && splash)
        splash->runSequence();
    platform::ui::Form::setModalHook({});
    if (statementsFile.isOpen())
        platform::db::watchServerStatements({});
    const qint64 made = platform::db::serverConnectionsMade() - connections;
    const qint64 statements = platform::db::serverStatementsSent() - sent;
    const qint64 trips = proxy ? proxy->trips() : -1;
    const qint64 reached = proxy ? proxy->connections() : -1;
    common::DataConnection.close();

    if (!started || atLogin < 0) {
        std::fprintf(stderr, "start-up did not reach the login window\n");
        return 1;
    }
    figure(QStringLiteral("start-up first stage"), double(firstStage) / 1e6, QStringLiteral("ms"));
    figure(QStringLiteral("start-up to login"), double(atLogin) / 1e6, QStringLiteral("ms (target < 1000)"));
    if (platform::db::namesServer(data))
        std::printf("start-up on the server%s: connections %lld, statements sent %lld, round trips %lld, "
                    "connections at the proxy %lld\n",
                    proxy ? qPrintable(QStringLiteral(" through %1 us each way").arg(delayUs)) : "",
                    static_cast<long long>(made), static_cast<long long>(statements),
                    static_cast<long long>(trips), static_cast<long long>(reached));
    return 0;
}

} // namespace bench
