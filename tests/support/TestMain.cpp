// main() of every test program: one application object for the whole run (the layer's, so no exception
// leaves an event handler), offscreen unless told otherwise.
#include "support/ProcessState.h"
#include "support/SecondProcess.h"
#include "support/TestServer.h"

#include "platform/ui/ErrorGuard.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    // Started again by a test as a second workstation.
    if (const auto peerResult = testsupport::runPeerIfAsked(argc, argv))
        return *peerResult;
    ::testing::InitGoogleTest(&argc, argv);
    if (testsupport::onServerLeg() && !testsupport::haveTestServer())
        return testsupport::kNoServerExitCode;
    // For plain TEST()s too: no box waits for a user, no setting outlives its test.
    testsupport::installBetweenTests();
    return RUN_ALL_TESTS();
}
