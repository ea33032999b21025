#include <QApplication>
#include <gtest/gtest.h>

#include "core/RunState.h"
#include "platform/QtSetup.h"
#include "platform/TimerHold.h"

void InitTowaResources();

namespace {

// Every test starts from the state a new run has, whatever ran before it.
class FreshRunState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ResetRunState(); }
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    new RepeatingTimerHold(&app);  // a test fires the page's timers itself
    InitTowaResources();
    InstallJapaneseFonts();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRunState);
    return RUN_ALL_TESTS();
}
