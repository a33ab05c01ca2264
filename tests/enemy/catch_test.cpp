// The catch: a player in the open who comes into the doctor's catch volume is pinned, the heartbeat and
// the hit play, the light goes out, the day is counted once and the day card follows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "enemy/ajataga1.h"
#include "game/catch_moment.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/first_person_controller.h"
#include "platform/ui/canvas.h"
#include "tests/support/doctor_test.h"

namespace {

class CatchTest : public DoctorTest {
  protected:
    static constexpr eh::Vec3 kPlayerInHall{437.0f, 319.14f, 1019.0f};

    void SetUp() override {
        enterHouse();
        playerArrives();
        played();
    }
    // The doctor steps up behind the player, his catch volume round the player's body.
    void doctorReachesPlayer() {
        placePlayer(kPlayerInHall);
        placeDoctor({kPlayerInHall.x, 318.2f, kPlayerInHall.z - 0.55f});
        frames(1);
    }
    ajataga1& catcher() { return *object("ajataga1").get<ajataga1>(); }
    eh::Vec3 marker() { return object("kinnikoht").position(); }
    bool canvasEnabled(const std::string& name) { return object(name).get<eh::Canvas>()->enabled; }
};

TEST_F(CatchTest, ACaughtPlayerIsPinnedAndTheDoctorFrozen) {
    doctorReachesPlayer();
    ASSERT_TRUE(catcher().surebkohe);
    EXPECT_LT(glm::distance(player().position(), marker()), 1e-3f);
    // He faces the doctor, turned as the marker is.
    EXPECT_NEAR(eh::yawOf(player().rotation()), eh::yawOf(object("kinnikoht").rotation()), 1e-3f);
    EXPECT_FALSE(walkCycle().enabled);
    EXPECT_TRUE(agent().isStopped());
    EXPECT_FALSE(canvasEnabled("liigub"));
    EXPECT_FALSE(canvasEnabled("tekstid"));
    EXPECT_FALSE(object("pohicanvas").activeSelf());
    EXPECT_TRUE(heard("heartbeat"));
}

// Whichever way the player looked and the doctor came, the caught player's view ends on the doctor and
// stays there while he is held.
TEST_F(CatchTest, TheCaughtPlayersCameraFacesTheDoctor) {
    struct Approach {
        float playerYaw, doctorYaw;
    };
    const Approach approaches[] = {
        {0.0f, 0.0f}, {0.0f, 49.8f}, {120.0f, 49.8f}, {-90.0f, 180.0f}, {45.0f, -135.0f}};
    for (const Approach& a : approaches) {
        SCOPED_TRACE(std::to_string(a.playerYaw) + " " + std::to_string(a.doctorYaw));
        enterHouse();
        playerArrives();
        placePlayer(kPlayerInHall);
        player().setRotation(eh::angleAxis(a.playerYaw, eh::kUp));
        eh::Vec3 ahead = eh::angleAxis(a.doctorYaw, eh::kUp) * eh::kForward;
        placeDoctor({kPlayerInHall.x - 0.55f * ahead.x, 318.2f, kPlayerInHall.z - 0.55f * ahead.z},
                    a.doctorYaw);
        frames(1);
        ASSERT_TRUE(catcher().surebkohe);
        for (int frame : {0, 30}) {
            SCOPED_TRACE(frame);
            frames(frame);
            const eh::SceneObject& camera = object("pohikaamera");
            eh::Vec3 towards = doctor().position() - camera.position();
            float towardsDoctor = glm::degrees(std::atan2(towards.x, towards.z));
            EXPECT_NEAR(std::remainder(eh::yawOf(camera.rotation()) - towardsDoctor, 360.0f), 0.0f, 0.5f);
        }
    }
}

// Seen going under a table, the player comes out in front of the doctor waiting there: out of his reach, so
// that a chase starts rather than a catch, from every table. Table 1's way out is the nearest to his spot.
TEST_F(CatchTest, ComingOutInFrontOfTheWaitingDoctorStartsAChaseNotACatch) {
    for (const char* table : {"laud1", "laud2", "laud3", "laud4"}) {
        SCOPED_TRACE(table);
        enterHouse();
        playerArrives();
        doctor().setActive(false);
        const HidingPlace& place = hidingPlace(table);
        hideAt(place);
        frames(1);
        doctor().setActive(true);
        placeDoctor({place.exit.x, place.exit.y - 0.94f, place.exit.z});
        frames(1);
        ASSERT_EQ(liikumine::kuhuliigub, 0);
        wait(3.0);
        ASSERT_EQ(caption("koikasjad"), "Out");
        press("koikasjad");
        ASSERT_FALSE(P::peidab);
        int free = 0;
        while (!catcher().surebkohe && free < 120) {
            frames(1);
            ++free;
        }
        EXPECT_EQ(liikumine::kuhuliigub, 5);
        // A tenth of a second at least, standing still, to turn and run.
        EXPECT_GE(free, 6);
    }
}

TEST_F(CatchTest, TheCaughtPlayerCannotWalkAwayAndBothBodiesStayKinematic) {
    doctorReachesPlayer();
    player().get<eh::FirstPersonController>()->setMove({0.0f, 1.0f});
    frames(60);
    EXPECT_LT(glm::distance(player().position(), marker()), 1e-3f);
    EXPECT_TRUE(player().get<eh::Rigidbody>()->isKinematic());
    EXPECT_TRUE(doctor().get<eh::Rigidbody>()->isKinematic());
    EXPECT_TRUE(agent().isStopped());
}

TEST_F(CatchTest, HitAndDarknessAndTheDayCountAfter3SecondsThenTheDayCardAfter5) {
    doctorReachesPlayer();
    played();
    frames(179);
    EXPECT_EQ(surnudstseen::mitmespaev, 2);
    EXPECT_TRUE(object("heartbeat").get<eh::AudioSource>()->isPlaying());
    frames(1);
    EXPECT_EQ(surnudstseen::mitmespaev, 3);
    EXPECT_FALSE(object("heartbeat").get<eh::AudioSource>()->isPlaying());
    EXPECT_TRUE(heard("hit"));
    EXPECT_EQ(engine().scene().ambientLight(), 0.0f);
    frames(119);
    EXPECT_EQ(scene(), "mainscene");
    frames(1);
    EXPECT_EQ(scene(), "surnud");
    EXPECT_EQ(surnudstseen::mitmespaev, 3);
}

TEST_F(CatchTest, CaughtOnTheThirdDayTheCardReadsGameOver) {
    surnudstseen::mitmespaev = 3;
    doctorReachesPlayer();
    wait(5.0);
    EXPECT_EQ(surnudstseen::mitmespaev, 4);
    ASSERT_EQ(scene(), "surnud");
    frames(1);
    EXPECT_EQ(text("paevatext"), "Game Over");
}

TEST_F(CatchTest, ASecondReportDuringTheDeathSequenceCountsTheDayOnlyOnce) {
    doctorReachesPlayer();
    wait(1.0);
    played();
    // Out of the volume for a physics step and back on the marker: a second catch report, whose death
    // sequence plays the heartbeat again.
    placePlayer(kPlayerInHall + eh::Vec3{4.0f, 0.0f, 0.0f});
    frames(2);
    ASSERT_TRUE(heard("heartbeat"));
    wait(5.0);
    EXPECT_EQ(scene(), "surnud");
    EXPECT_EQ(surnudstseen::mitmespaev, 3);
}

TEST_F(CatchTest, AHidingPlayerAndOtherObjectsAreNotCaught) {
    P::peidab = true;
    doctorReachesPlayer();
    EXPECT_FALSE(catcher().surebkohe);
    P::peidab = false;
    // Items that come into the volume are no one to catch.
    object("voti").setPosition(doctor().position() + eh::Vec3{0.0f, 1.0f, 0.45f});
    object("voti").get<eh::Rigidbody>()->setKinematic(true);
    player().setPosition(kPlayerInHall + eh::Vec3{5.0f, 0.0f, 0.0f});
    frames(2);
    EXPECT_FALSE(catcher().surebkohe);
}

// The page's word of the catch, which buzzes the phone.
TEST_F(CatchTest, TheCatchMomentLastsFromTheCatchUntilTheDayCard) {
    EXPECT_FALSE(playerCaught(engine().scene()));
    doctorReachesPlayer();
    EXPECT_TRUE(playerCaught(engine().scene()));
    wait(5.0);
    ASSERT_EQ(scene(), "surnud");
    EXPECT_FALSE(playerCaught(engine().scene()));
}

}  // namespace
