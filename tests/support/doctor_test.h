// A fixture for the doctor's scripts in the real house: places him and the player, and stands in for the
// player's hiding, which the tests set as the hiding places' holds leave it.
#pragma once

#include <string>
#include <vector>

#include "enemy/liikumine.h"
#include "flow/surnudstseen.h"
#include "interaction/hiding_places.h"
#include "interaction/puutetundlikkus.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/game_test.h"

class DoctorTest : public GameTest {
  protected:
    using P = puutetundlikkus;

    // The house on day 2 of a new run, all doors closed and still; the doctor has had his first frame. Each
    // call starts from the class-level variables' start values, so that the cases of a table start alike.
    void enterHouse(bool door5Unlocked = false, std::uint64_t seed = 1) {
        gameRegistry().resetClassVariables();
        surnudstseen::mitmespaev = 2;
        start("mainscene");
        engine().random().reseed(seed);
        P::voti1ukslahti = door5Unlocked;
        for (bool* kinni : {&P::uks1kinni, &P::uks2kinni, &P::uks3kinni, &P::uks4kinni, &P::uks5kinni})
            *kinni = true;
        frames(1);
    }
    // Past the house's held-back start, to the end of the player's first frame in the world.
    void playerArrives() {
        while (!player().activeInHierarchy()) frames(1);
        frames(1);
    }

    eh::SceneObject& doctor() { return object("doktor"); }
    eh::SceneObject& player() { return object("pohimangija"); }
    eh::NavAgent& agent() { return *doctor().get<eh::NavAgent>(); }
    eh::Animator& walkCycle() { return *doctor().get<eh::Animator>(); }
    eh::Vec3 at(const std::string& name) { return object(name).position(); }

    // Puts the doctor's feet at `feet`, facing `yaw`; his volumes report what they meet in the next frame.
    void placeDoctor(eh::Vec3 feet, float yaw = 0.0f) {
        doctor().setPosition(feet);
        doctor().setRotation(eh::angleAxis(yaw, eh::kUp));
    }
    // The player's feet are 0.9 below the middle of his capsule.
    void placePlayer(eh::Vec3 middle) { player().setPosition(middle); }

    // The player as the hold of a hiding place leaves him: held there, kinematic, and for the tables and
    // the cabinet a trigger.
    void hide(const HidingPlace& place, float justpeitis, float mislauall) {
        placePlayer(place.held);
        player().get<eh::Rigidbody>()->setKinematic(true);
        player().get<eh::CapsuleCollider>()->setTrigger(std::string(place.volume) != "kast");
        P::peidab = true;
        P::justpeitis = justpeitis;
        P::mislauall = mislauall;
    }
    // The player hides there as a player does: standing at its way out, offered "Hide", he presses it.
    void hideAt(const HidingPlace& place) {
        placePlayer(place.exit);
        player().get<puutetundlikkus>()->onTriggerStay(*object(place.volume).get<eh::Collider>());
        ASSERT_EQ(caption("koikasjad"), "Hide") << place.volume;
        press("koikasjad");
    }
    static const HidingPlace& hidingPlace(const std::string& volume) {
        for (const HidingPlace& place : kHidingPlaces)
            if (place.volume == volume) return place;
        throw std::runtime_error("no hiding place " + volume);
    }

    std::vector<std::string> played() { return engine().audio().takePlayed(); }
    bool heard(const std::string& sound) {
        auto all = played();
        return std::find(all.begin(), all.end(), sound) != all.end();
    }
};
