// The soak's checks report each kind of fault that random play could run into, and nothing in a sound frame.
#include "tools/soak/soak_checks.h"

#include <cmath>
#include <functional>
#include <limits>

#include "enemy/ajataga1.h"
#include "interaction/puutetundlikkus.h"
#include "tests/support/game_test.h"

namespace {

using P = puutetundlikkus;

class SoakChecksTest : public GameTest {
  public:
    void SetUp() override {
        start("mainscene");
        checks_ = std::make_unique<SoakChecks>(engine(), game_->store());
        checks_->sceneLoaded(engine().scene());
        wait(11.0);
    }
    // One checked frame, with `fault` done to the game inside it (after the frame, as a script would).
    std::string checkedFrame(const std::function<void()>& fault = [] {}) {
        checks_->before();
        frames(1);
        fault();
        return checks_->after().why();
    }
    void put(const std::string& name, eh::Vec3 at) { object(name).setPosition(at); }
    void addEscapes(int n) {
        game_->store().setInt("mitmespogenemine", game_->store().getInt("mitmespogenemine", 0) + n);
    }
    void caught() { object("ajataga1").get<ajataga1>()->surebkohe = true; }

    std::unique_ptr<SoakChecks> checks_;
};

TEST_F(SoakChecksTest, ASoundFrameAndAnEscapeCountedOnceAreFine) {
    EXPECT_EQ(checkedFrame(), "");
    EXPECT_EQ(checkedFrame([&] {
                  P::pogenenud = true;
                  addEscapes(1);
              }),
              "");
    EXPECT_EQ(checks_->escapes(), 1);
    // The flag stays set through the ending: no second escape.
    EXPECT_EQ(checkedFrame(), "");
    EXPECT_EQ(checks_->escapes(), 1);
}

TEST_F(SoakChecksTest, ACatchInTheOpenIsFine) {
    EXPECT_EQ(checkedFrame([&] { caught(); }), "");
    EXPECT_EQ(checks_->catches(), 1);
}

struct Fault {
    const char* name;
    std::function<void(SoakChecksTest&)> doIt;
    const char* reported;
    bool hiding = false;  // the player hides through the frame
};

class SoakFaultTest : public SoakChecksTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(SoakFaultTest, IsNamed) {
    P::peidab = GetParam().hiding;
    std::string reported = checkedFrame([&] { GetParam().doIt(*this); });
    EXPECT_EQ(reported.rfind(GetParam().reported, 0), 0u) << reported;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Faults, SoakFaultTest,
    ::testing::Values(Fault{"ItemThroughTheCellarFloor",
                            [](SoakChecksTest& t) {
                                t.put("axe", {440.0f, 314.5f, 1024.0f});
                            },
                            "axe is below the floor"},
                      Fault{"PlayerOffEveryFloor",
                            [](SoakChecksTest& t) {
                                t.put("pohimangija", {400.0f, 319.0f, 1000.0f});
                            },
                            "pohimangija is off every floor"},
                      Fault{"PositionNotANumber",
                            [](SoakChecksTest& t) {
                                t.put("voti1", {kNaN, 318.0f, 1010.0f});
                            },
                            "voti1 is at (nan"},
                      Fault{"EscapeNotCounted", [](SoakChecksTest&) { P::pogenenud = true; },
                            "the stored escape count is 0 after 1 escapes"},
                      Fault{"EscapeCountedTwice",
                            [](SoakChecksTest& t) {
                                P::pogenenud = true;
                                t.addEscapes(2);
                            },
                            "the stored escape count is 2 after 1 escapes"},
                      Fault{"CountRaisedWithoutAnEscape", [](SoakChecksTest& t) { t.addEscapes(1); },
                            "the stored escape count is 1 after 0"},
                      Fault{"CaughtWhileHiding", [](SoakChecksTest& t) { t.caught(); },
                            "the player was caught while hiding", true}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

}  // namespace
