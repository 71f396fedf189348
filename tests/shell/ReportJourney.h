// What the report journeys share: the way to a chooser through a module's Reports task, an entry run from
// the chooser to its output, the files a run leaves, and the looks kept for a person when TOLVANE_SHOT_DIR
// names a folder.
#pragma once

#include "ShellFixture.h"

#include "reportout/OutputFolders.h"
#include "reportout/windows/ReportChooser.h"
#include "reportout/windows/frmPrintPreview.h"
#include "support/WidgetDriver.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPixmap>
#include <QRadioButton>
#include <QTest>

namespace shelltest {

using platform::ui::Form;
using platform::ui::Forms;
using testsupport::click;

// A journey over a new practice's initial data; a test's own set-up adds to it.
class ReportJourneyTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        setUpPractice();
    }
    void TearDown() override
    {
        messages().verifyAllUsed();
        for (const QString &name : leftOpen)
            if (platform::ui::Form *w = platform::ui::Forms::find(name); w && w->isLoaded())
                w->unload();
        ShellTest::TearDown();
    }

    // A copy of a file the run made, kept for a look.
    static void keep(const QString &file, const QString &name)
    {
        if (!qEnvironmentVariableIsSet("TOLVANE_SHOT_DIR"))
            return;
        const QString kept = QDir(qEnvironmentVariable("TOLVANE_SHOT_DIR")).filePath(name);
        QFile::remove(kept);
        QFile::copy(file, kept);
    }
    void shoot(QWidget *w, const QString &name)
    {
        const QPixmap shot = w->grab();
        EXPECT_FALSE(shot.isNull());
        shot.save(tempFile(name));
        if (qEnvironmentVariableIsSet("TOLVANE_SHOT_DIR"))
            shot.save(QDir(qEnvironmentVariable("TOLVANE_SHOT_DIR")).filePath(name));
    }

    // The preview at the size a person reads it, shot.
    void shootPreview(reportout::frmPrintPreview &preview, const QString &name)
    {
        preview.resize(900, 1000);
        shoot(&preview, name);
    }
    // The report's preview, as previewOf(), shot as `name` at that size.
    reportout::frmPrintPreview *shownPreview(const QString &report, const QString &name)
    {
        reportout::frmPrintPreview *preview = previewOf(report);
        if (preview)
            shootPreview(*preview, name);
        return preview;
    }

    // The chooser that a module's second task, Reports, opens.
    template <class Chooser> Chooser *openReportsTask(int module)
    {
        main->moduleLeftClick(module);
        const QRect reports = main->lsvSubmenu->visualItemRect(main->lsvSubmenu->item(1));
        QTest::mouseClick(main->lsvSubmenu->viewport(), Qt::LeftButton, {}, reports.center());
        return platform::ui::Forms::find<Chooser>();
    }

    // Starts the chooser's entry to the output chosen: `operate` is given the criteria window and closes it;
    // a CSV file's message is answered OK, a PDF file's No (not opened).
    void runEntry(reportout::ReportChooser &chooser, int entry, const QString &window,
                  const testsupport::ModalScript::Operate &operate)
    {
        chooser.lstRepList->setCurrentRow(entry);
        modals().next(window, operate);
        if (chooser.optPrintType[reportout::ReportChooser::CsvFile]->isChecked())
            messages().answer(MsgResult::vbOK, QStringLiteral("Your CSV file is located at"));
        else if (chooser.optPrintType[reportout::ReportChooser::PdfFile]->isChecked())
            messages().answer(MsgResult::vbNo, QStringLiteral("Your PDF file is located at"));
        testsupport::click(chooser.cmdStartRep);
        modals().verifyAllUsed();
    }

    // The preview the run left on screen, with the report's name; none (and a failure) otherwise.
    reportout::frmPrintPreview *previewOf(const QString &report)
    {
        auto *preview = platform::ui::Forms::find<reportout::frmPrintPreview>();
        EXPECT_TRUE(preview && preview->isVisible()) << "the report opens in the preview";
        if (!preview || !preview->isVisible())
            return nullptr;
        EXPECT_EQ(preview->ReportName, report);
        return preview;
    }

    // MANAGER's PDF file of the report: it must be there; kept as `keptAs`, or else by its name in lower
    // case with dashes for spaces.
    void expectPdf(const QString &report, const QString &keptAs = {})
    {
        const QString pdf =
            QDir(reportout::pdfFolder(QStringLiteral("MANAGER"))).filePath(report + QStringLiteral(".pdf"));
        ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
        keep(pdf, keptAs.isEmpty() ? QString(report).toLower().replace(QLatin1Char(' '), QLatin1Char('-')) +
                                         QStringLiteral(".pdf")
                                   : keptAs);
    }
    // The preview's PDF button, with its message answered No.
    void pdfFromPreview(reportout::frmPrintPreview &preview, const QString &report, const QString &keptAs)
    {
        messages().answer(MsgResult::vbNo, QStringLiteral("Your PDF file is located at"));
        testsupport::click(preview.cmdPDF);
        expectPdf(report, keptAs);
    }
    // The text of MANAGER's CSV file of the report (empty, and a failure, when it cannot be read); kept as
    // `keptAs` when one is given.
    QString csvText(const QString &report, const QString &keptAs = {})
    {
        QFile csv(
            QDir(reportout::csvFolder(QStringLiteral("MANAGER"))).filePath(report + QStringLiteral(".csv")));
        EXPECT_TRUE(csv.open(QIODevice::ReadOnly)) << csv.fileName().toStdString();
        const QString text = QString::fromLatin1(csv.readAll());
        if (!keptAs.isEmpty())
            keep(csv.fileName(), keptAs);
        return text;
    }

    // Windows a test may leave open, unloaded before the practice goes.
    QStringList leftOpen{QStringLiteral("frmPrintPreview")};
};

} // namespace shelltest
