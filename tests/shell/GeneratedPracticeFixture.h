// A shell test over a practice of the benchmarks' generator (about 20,000 postings, with the codes the
// generator leaves out and the reports read), made once a test program and copied into each test's data
// folder (on the server leg, into the test's main schema); MANAGER logged in and the main window shown. The
// output's own boxes are answered; any other box fails the test.
#pragma once

#include "Generator.h"
#include "GeneratorBills.h"
#include "ShellFixture.h"

#include "datafiles/FileNames.h"
#include "datafiles/Schema.h"
#include "platform/db/DataContent.h"
#include "platform/os/Folders.h"
#include "reportout/PrintFile.h"
#include "support/TestServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>

namespace shelltest {

inline constexpr qint64 kGeneratedPostings = 20'000;

struct GeneratedPractice
{
    QTemporaryDir folder;
    QString file;
    bench::PracticeFacts facts;
};

inline GeneratedPractice &generatedPractice()
{
    static GeneratedPractice practice = [] {
        GeneratedPractice p;
        bench::GenerateOptions options;
        options.dataFolder = p.folder.path() + QStringLiteral("/data");
        options.transactions = kGeneratedPostings;
        options.group = 5000;
        p.facts = bench::generatePractice(options);
        auto &db = common::DataConnection;
        // What the generator leaves out and the client reports read: database and general codes, and
        // undertakings.
        db.execute(QStringLiteral("INSERT INTO DBCodes (Code, Description) VALUES ('VIP', 'Valued client')"));
        for (int i = 1; i <= 30; ++i)
            db.execute(QStringLiteral("INSERT INTO GeneralCodes (Code, Description) VALUES (?, ?)"),
                       {QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0')),
                        QStringLiteral("General code %1").arg(i)});
        db.execute(
            QStringLiteral("INSERT INTO ClientsDB (CliReference, Number, DBCode) SELECT o.made, 1, 'VIP' "
                           "FROM %1 WHERE o.n % 10 = 0")
                .arg(bench::clientsInOrderMade()));
        db.execute(QStringLiteral("INSERT INTO Undertakings (MatterRef, DateOfUT, DetailsOfUT, GivenRecUT, "
                                  "TypeOfUT) SELECT o.made, '2020-02-03', 'To redeem the mortgage', 'G', '' "
                                  "FROM %1 WHERE o.n % 5 = 0")
                       .arg(bench::mattersInOrderMade()));
        db.close();
        p.file = QDir(options.dataFolder).filePath(datafiles::kMainFile);
        return p;
    }();
    return practice;
}

// Answers the output's own boxes; any other box fails the test. An entry of later work says so and is
// counted.
class OutputBoxes : public platform::ui::MessageAnswerer
{
public:
    OutputBoxes() : previous_(platform::ui::setMessageAnswerer(this)) {}
    ~OutputBoxes() override { platform::ui::setMessageAnswerer(previous_); }
    int notYet = 0;
    QString report;

    platform::ui::MsgResult answerMessage(const platform::ui::MessageRequest &request) override
    {
        if (request.text.contains(QStringLiteral("is not available yet"))) {
            ++notYet;
            return platform::ui::MsgResult::vbOK;
        }
        if (request.text.contains(QStringLiteral("file is located at")))
            return request.buttons == platform::ui::MsgButtons::vbOKOnly ? platform::ui::MsgResult::vbOK
                                                                         : platform::ui::MsgResult::vbNo;
        ADD_FAILURE() << report.toStdString() << ": " << request.text.toStdString();
        return platform::ui::MsgResult::vbOK;
    }
    QString answerInput(const platform::ui::InputRequest &request) override
    {
        ADD_FAILURE() << report.toStdString() << ": " << request.prompt.toStdString();
        return {};
    }
    void beep() override {}

private:
    platform::ui::MessageAnswerer *previous_;
};

class GeneratedPracticeShellTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        common::DataConnection.close();
        // The generator points the data folder at its own; this test's comes back.
        const QString ours = dataFolder();
        GeneratedPractice &practice = generatedPractice();
        platform::os::setDataFolder(ours);
        ASSERT_TRUE(QFile::exists(practice.file)) << practice.file.toStdString();
        if (testsupport::onServerLeg()) {
            // Made in a folder, where it takes a fraction of the time, and put on the server as a restore
            // puts a backup's files there.
            QStringList ddl;
            for (const datafiles::TableDdl &table : datafiles::schemaOf(datafiles::FileKind::Main))
                ddl << table.statements;
            platform::db::replaceContents({{mainDataFile(), practice.file, ddl}});
        } else {
            QFile::remove(mainDataFile());
            ASSERT_TRUE(QFile::copy(practice.file, mainDataFile()));
        }
        common::DataPath = dataPlace();
        common::Open_Data_Connection();
        logIn(QStringLiteral("MANAGER"), allRights());
        showMain();
        ASSERT_TRUE(testsupport::showActive(main));
    }

    // The print-command file's texts a row at a time (page, then height), each row's cells from the left.
    static std::vector<QStringList> printedRows()
    {
        std::map<std::pair<int, int>, std::map<int, QString>> rows;
        for (const reportout::PrintRecord &r : reportout::readPrintFile())
            if (r.kind == reportout::KindText && !r.text.isEmpty())
                rows[{r.page, r.y}][r.x] += r.text;
        std::vector<QStringList> out;
        for (const auto &[at, cells] : rows) {
            QStringList row;
            for (const auto &[x, text] : cells)
                row << text;
            out.push_back(row);
        }
        return out;
    }
};

} // namespace shelltest
