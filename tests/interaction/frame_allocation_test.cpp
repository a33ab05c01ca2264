// The controller's per-frame step allocates nothing in a frame that starts no timed sequence, at rest or with
// every door and lid turning. Its own binary, as it replaces the global operator new.
#include <gtest/gtest.h>

#include "tests/support/allocation_count.h"
#include "tests/support/house_in_motion.h"
#include "tests/support/house_test.h"

namespace {

class FrameAllocationTest : public HouseTest {};

TEST_F(FrameAllocationTest, StepThatStartsNoSequenceAllocatesNothing) {
    for (bool moving : {false, true}) {
        SCOPED_TRACE(moving ? "everything turning" : "at rest");
        enterFreshHouse();
        if (moving) setHouseInMotion(controller());
        std::uint64_t before = eh::allocationsOnThisThread();
        for (int i = 0; i < 120; ++i) controller().onFrame();
        EXPECT_EQ(eh::allocationsOnThisThread() - before, 0u);
    }
    // The count is live: a press that starts a sequence allocates it.
    controller().misasi = 12.0f;
    std::uint64_t before = eh::allocationsOnThisThread();
    controller().midagitahab();
    EXPECT_GT(eh::allocationsOnThisThread() - before, 0u);
}

}  // namespace
