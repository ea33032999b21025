#include <QApplication>
#include <gtest/gtest.h>

#include "platform/QtSetup.h"

void InitTowaResources();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitTowaResources();
    InstallFontSubstitutions();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
