// The real house past its held-back start, with the player's controller at hand: tests tell it which volume
// the player stands in, press its buttons and step frames.
#pragma once

#include <cmath>
#include <string>

#include "interaction/puutetundlikkus.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/game_test.h"

class HouseTest : public GameTest {
  protected:
    // Loads the house and steps past the 10 s in which the player is hidden, to the controller's first frame.
    // The doctor is sent out of the house unless a test asks for him: left walking, he opens doors and
    // changes his target in the middle of what these tests look at.
    void enterHouse(std::unique_ptr<eh::Store> store = eh::Store::inMemory(), bool withDoctor = false) {
        start("mainscene", std::move(store));
        if (!withDoctor) object("doktor").setActive(false);
        pastTheHold();
    }
    // A house as a new run of the game has it, for each case of a table: the class-level variables back to
    // their start values first.
    void enterFreshHouse() {
        gameRegistry().resetClassVariables();
        enterHouse();
    }
    // Steps to the end of the frame in which the controller has its first frame.
    void pastTheHold() {
        while (!object("pohimangija").activeInHierarchy()) frames(1);
        frames(1);
    }
    puutetundlikkus& controller() { return *object("pohimangija").get<puutetundlikkus>(); }
    eh::Collider& volume(const std::string& name) { return *object(name).get<eh::Collider>(); }
    // One physics step's report that the player stands in (stay) or has left (leave) the named volume.
    void stay(const std::string& name) { controller().onTriggerStay(volume(name)); }
    void leave(const std::string& name) { controller().onTriggerExit(volume(name)); }
    bool shown(const std::string& name) { return object(name).activeInHierarchy(); }
    float yaw(const std::string& name) { return eh::yawOf(object(name).rotation()); }
    // Degrees turned since `before`, in (-180, 180].
    static float turned(float before, float after) { return std::remainder(after - before, 360.0f); }
    bool kinematic(const std::string& name) { return object(name).get<eh::Rigidbody>()->isKinematic(); }
};
