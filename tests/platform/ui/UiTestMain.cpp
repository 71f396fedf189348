// main() of the window tests: as the shared one, but on the layer's application object, whose guard the
// error tests need.
#include "platform/ui/ErrorGuard.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
