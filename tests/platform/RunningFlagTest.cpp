#include <gtest/gtest.h>
#include <stdexcept>

#include "platform/RunningFlag.h"

TEST(RunningFlag, ASecondStartIsRefusedAndTheFlagFallsHoweverTheFirstEnds)
{
    bool running = false;
    int runs = 0;
    const auto routine = [&](bool again, bool fail) {
        const RunningFlag once(running);
        if (!once.entered()) return;
        ++runs;
        if (again) {
            // Started again from an event while it runs: refused, and the
            // refusal leaves the flag of the run that holds it alone.
            const RunningFlag nested(running);
            EXPECT_FALSE(nested.entered());
        }
        EXPECT_TRUE(running);
        if (fail) throw std::runtime_error("step failed");
    };
    routine(true, false);
    EXPECT_FALSE(running);
    EXPECT_THROW(routine(false, true), std::runtime_error);
    EXPECT_FALSE(running);
    routine(false, false);
    EXPECT_EQ(runs, 3);
}
