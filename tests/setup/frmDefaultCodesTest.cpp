// The default codes window of the first run: which loads run, and what they add from the shipped files.
#include "../common/DataConnectionFixture.h"
#include "../common/DefaultCodesRows.h"

#include "datafiles/FileNames.h"
#include "datafiles/InitialData.h"
#include "platform/files/AnsiText.h"
#include "setup/windows/frmDefaultCodes.h"
#include "support/RefusedWrite.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>

using namespace common;
using namespace testsupport;
using defaultcodestest::matterType;
using defaultcodestest::nominal;
using setup::frmDefaultCodes;

namespace {

const QString kLongDescription =
    QStringLiteral("Fixtures and Fittings at the Leeds office and more beyond forty");

class DefaultCodesWindowTest : public DataConnectionFixture
{
protected:
    void SetUp() override
    {
        DataConnectionFixture::SetUp();
        // A new practice in its first-run set-up, whose step this window is.
        datafiles::Init_System_Settings(DataConnection);
        datafiles::Init_Nominal_Accounts(DataConnection);
        DataConnection.execute(
            QStringLiteral("INSERT INTO MatterTypes (Code, Description) VALUES ('CONV', 'Ours')"));
    }
    void shipFiles()
    {
        platform::files::writeLines(path(datafiles::kDefaultNominalFile),
                                    {QStringLiteral("8000From the file"), QStringLiteral("0050From the file"),
                                     QStringLiteral("4999From the file"), QStringLiteral("5000Partner A"),
                                     QStringLiteral("5010Partner B"), QStringLiteral("6999Partner Z"),
                                     QStringLiteral("4998Below partners"),
                                     QStringLiteral("7000Above partners"), QStringLiteral("7650Bank"),
                                     QStringLiteral("7805Petty cash"),
                                     QStringLiteral("0100") + kLongDescription});
        platform::files::writeLines(path(datafiles::kDefaultMatterTypesFile),
                                    {QStringLiteral("CONVConveyancing"), QStringLiteral("PROBProbate")});
    }
    QString path(const QString &file) const { return QDir(programFolder()).filePath(file); }
    // Opens the window, ticks what is asked and continues, as a set-up that has the step still to do.
    void run(bool nominal, bool matter)
    {
        DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET SetupDue = ?"),
                               {int(datafiles::kSetupDefaultCodes)});
        modals().next(QStringLiteral("frmDefaultCodes"), [=](Form &f) {
            auto &w = static_cast<frmDefaultCodes &>(f);
            w.chkNominal->setChecked(nominal);
            w.chkMatter->setChecked(matter);
            click(w.cmdContinue);
        });
        platform::ui::Forms::instance<frmDefaultCodes>()->exec();
    }
    int count(const QString &table)
    {
        return DataConnection.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
};

TEST_F(DefaultCodesWindowTest, OpensWithNothingTickedAndTheCloseBoxLoadsNothing)
{
    shipFiles();
    const int nominalBefore = count(QStringLiteral("Nominal"));
    modals().next(QStringLiteral("frmDefaultCodes"), [this](Form &f) {
        auto &w = static_cast<frmDefaultCodes &>(f);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Default Codes"));
        EXPECT_EQ(w.Frame1->title(), QStringLiteral("Which defaults do you want to setup"));
        EXPECT_EQ(w.chkNominal->text(), QStringLiteral("Nominal ledger structure"));
        EXPECT_EQ(w.chkMatter->text(), QStringLiteral("Matter Type Codes"));
        EXPECT_EQ(w.cmdContinue->toolTip(), QStringLiteral("Continue setup"));
        EXPECT_FALSE(w.chkNominal->isChecked());
        EXPECT_FALSE(w.chkMatter->isChecked());
        w.grab().save(tempFile(QStringLiteral("frmDefaultCodes.png")));
        w.chkNominal->setChecked(true);
        w.close();
    });
    platform::ui::Forms::instance<frmDefaultCodes>()->exec();
    EXPECT_EQ(count(QStringLiteral("Nominal")), nominalBefore);
    EXPECT_EQ(count(QStringLiteral("MatterTypes")), 1);
}

TEST_F(DefaultCodesWindowTest, ContinueAddsWhatIsMissingButNoPartnersAccountAndNothingTwice)
{
    shipFiles();
    const QVariantList control = nominal(QStringLiteral("8000"));
    const int nominalBefore = count(QStringLiteral("Nominal"));
    run(true, true);

    EXPECT_EQ(nominal(QStringLiteral("8000")), control) << "an existing account keeps its description";
    EXPECT_NE(nominal(QStringLiteral("0050")).value(0), QStringLiteral("From the file"));
    EXPECT_NE(nominal(QStringLiteral("4999")).value(0), QStringLiteral("From the file"));
    for (const QString &partner : {QStringLiteral("5000"), QStringLiteral("5010"), QStringLiteral("6999")})
        EXPECT_TRUE(nominal(partner).isEmpty()) << partner.toStdString();
    EXPECT_EQ(nominal(QStringLiteral("4998")),
              (QVariantList{QStringLiteral("Below partners"), QStringLiteral("N"), false}));
    EXPECT_EQ(nominal(QStringLiteral("7000")),
              (QVariantList{QStringLiteral("Above partners"), QStringLiteral("N"), false}));
    EXPECT_EQ(nominal(QStringLiteral("7650")),
              (QVariantList{QStringLiteral("Bank"), QStringLiteral("G"), true}));
    EXPECT_EQ(nominal(QStringLiteral("7805")),
              (QVariantList{QStringLiteral("Petty cash"), QStringLiteral("G"), false}));
    EXPECT_EQ(nominal(QStringLiteral("0100")).value(0), kLongDescription.left(40));
    EXPECT_EQ(count(QStringLiteral("Nominal")), nominalBefore + 5);
    EXPECT_EQ(matterType(QStringLiteral("CONV")), QStringLiteral("Ours"));
    EXPECT_EQ(matterType(QStringLiteral("PROB")), QStringLiteral("Probate"));

    run(true, true);
    EXPECT_EQ(count(QStringLiteral("Nominal")), nominalBefore + 5) << "a second load adds nothing";
    EXPECT_EQ(count(QStringLiteral("MatterTypes")), 2);
}

TEST_F(DefaultCodesWindowTest, OnlyTheTickedLoadsRunAndAMissingFileIsPassedOverQuietly)
{
    shipFiles();
    const int nominalBefore = count(QStringLiteral("Nominal"));
    run(false, true);
    EXPECT_EQ(count(QStringLiteral("Nominal")), nominalBefore);
    EXPECT_EQ(count(QStringLiteral("MatterTypes")), 2);
    run(false, false);
    EXPECT_EQ(count(QStringLiteral("Nominal")), nominalBefore);

    QFile::remove(path(datafiles::kDefaultNominalFile));
    run(true, false);
    EXPECT_EQ(count(QStringLiteral("Nominal")), nominalBefore);
}

} // namespace

namespace {

// Both loads and the set-up's mark of this step are one unit: a load that fails part-way keeps no row of
// either file and leaves the step due, so the next start offers the codes again.
TEST_F(DefaultCodesWindowTest, ALoadThatFailsKeepsNothingAndTheStepStaysDue)
{
    shipFiles();
    datafiles::Init_System_Settings(DataConnection);
    DataConnection.execute(QStringLiteral("UPDATE SystemSettings SET SetupDue = ?"),
                           {int(datafiles::kSetupDefaultCodes)});
    const int nominalBefore = count(QStringLiteral("Nominal"));
    testsupport::RefusedWrite refused(DataConnection, QStringLiteral("MatterTypes"), QStringLiteral("INSERT"),
                                      QStringLiteral("NEW.Code = 'PROB'"));
    messages().answer(testsupport::MsgResult::vbOK, testsupport::kRefusedByTheTest);
    run(true, true);
    EXPECT_EQ(count(QStringLiteral("Nominal")), nominalBefore);
    EXPECT_EQ(count(QStringLiteral("MatterTypes")), 1);
    EXPECT_EQ(datafiles::Setup_Steps_Due(DataConnection), datafiles::kSetupDefaultCodes);

    refused.lift();
    run(true, true);
    EXPECT_EQ(count(QStringLiteral("Nominal")), nominalBefore + 5);
    EXPECT_EQ(count(QStringLiteral("MatterTypes")), 2);
    EXPECT_EQ(datafiles::Setup_Steps_Due(DataConnection), 0);
}

} // namespace
