// The bot's eye on the doctor: where he is, how far he has to walk to the player, whether he is coming, and
// which hiding place the player reaches well before him.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace eh {
class Engine;
class SceneObject;
}  // namespace eh

struct HidingSpot {
    std::string volume;  // the trigger volume that offers it
    std::string button;  // the button that hides and lets out
    eh::Vec3 stand;      // feet on the walk mesh, inside the volume
    // Where to come from: the cabinet's open door sticks out beside its hinge.
    std::optional<eh::Vec3> via;
};

class DoctorWatch {
  public:
    explicit DoctorWatch(eh::Engine& engine) : engine_(engine) {}

    // A new day in the house: finds the standing spots of the hiding places.
    void enterHouse();
    // Once a frame while in the house, with the player's feet.
    void look(eh::Vec3 feet);
    // He is too near, or coming, or has the player in front of him.
    bool danger() const { return danger_; }
    // Seconds since the last look that found danger.
    double calmFor() const;
    // The doctor's walking distance to the player at the last look.
    float distance() const { return distance_; }
    std::string where() const;

    // The hiding place to run to from `feet`: the nearest one the doctor reaches well after the player, on a
    // way that does not pass him. The cabinet counts only when `cabinetOpen`.
    std::optional<HidingSpot> bestPlace(eh::Vec3 feet, bool cabinetOpen) const;
    // With nowhere to hide in time: a spot near by, as far from him as can be had without passing him.
    std::optional<eh::Vec3> keepAway(eh::Vec3 feet) const;

  private:
    struct Sample {
        double time;
        eh::Vec3 at;
    };
    const eh::SceneObject* doctor() const;
    float walkingDistance(eh::Vec3 from, eh::Vec3 to) const;
    bool facesPlayer(eh::Vec3 feet) const;
    bool passesHim(eh::Vec3 from, eh::Vec3 to) const;
    // Near enough for his detection volume, on the same floor.
    bool closeTo(eh::Vec3 feet) const;

    eh::Engine& engine_;
    std::vector<HidingSpot> spots_;
    std::deque<Sample> samples_;
    double next_look_ = 0.0;
    double last_danger_ = -1e9;
    float distance_ = 1e9f;
    bool danger_ = false;
};
