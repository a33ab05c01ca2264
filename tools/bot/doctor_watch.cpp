#include "tools/bot/doctor_watch.h"

#include <cmath>

#include "interaction/hiding_places.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "tools/scenario/path_follower.h"
#include "tools/scenario/walkable_spot.h"

namespace {

// Seconds between two looks at the doctor.
constexpr double kLookEvery = 0.2;
// Walking distances: nearer than kClose he is too near whatever he does; nearer than kNear and coming closer
// he is coming for the player.
constexpr float kClose = 4.5f;
constexpr float kNear = 8.0f;
// What he sees in front of him, with room to spare: his sight reaches 4.9 ahead, 0.8 to each side.
constexpr float kSightAhead = 7.5f;
constexpr float kSightSide = 2.2f;
constexpr float kSightHeight = 2.2f;
// Walking speeds: the player's and the doctor's on patrol; and the 2.25 s in which he sees a player who has
// just hidden, with the reach of his detection volume.
constexpr float kPlayerSpeed = 1.6f;
constexpr float kDoctorSpeed = 1.4f;
constexpr float kJustHidden = 2.25f;
constexpr float kDetectionReach = 1.8f;
constexpr float kCellarDetour = 15.0f;
// A way to a hiding place that comes this near him leads into his arms.
constexpr float kPassBy = 2.5f;

// The prompts of two places work only from one side of them.
bool promptWorksFrom(const std::string& volume, eh::Vec3 at) {
    if (volume == "laud1") return at.x > 436.05f;
    if (volume == "laud3") return at.z < 1021.95f;
    return true;
}

}  // namespace

void DoctorWatch::enterHouse() {
    spots_.clear();
    samples_.clear();
    next_look_ = 0.0;
    last_danger_ = -1e9;
    danger_ = false;
    for (const HidingPlace& place : kHidingPlaces) {
        const eh::SceneObject* volume = engine_.scene().findByName(place.volume);
        const eh::Collider* collider = volume ? volume->get<eh::Collider>() : nullptr;
        if (!collider) continue;
        std::string name = place.volume;
        auto stand = walkableIn(engine_.navigation(), *collider,
                                [&](eh::Vec3 at) { return promptWorksFrom(name, at); });
        if (!stand) continue;
        if (name != "peitukappi") {
            spots_.push_back({name, "koikasjad", *stand, std::nullopt});
            continue;
        }
        const eh::SceneObject* hinge = engine_.scene().findByName("arstikappkeerleb");
        std::optional<eh::Vec3> via;
        if (hinge) {
            eh::Vec3 away = *stand - hinge->position();
            away.y = 0.0f;
            via = engine_.navigation().nearestPoint(*stand + glm::normalize(away) * 0.7f, 0.5f);
        }
        spots_.push_back({name, "lahebpeitu", *stand, via});
    }
}

const eh::SceneObject* DoctorWatch::doctor() const {
    const eh::SceneObject* d = engine_.scene().findByName("doktor");
    return d && d->activeInHierarchy() ? d : nullptr;
}

float DoctorWatch::walkingDistance(eh::Vec3 from, eh::Vec3 to) const {
    // A player held under a table stands below the floor's walk mesh.
    const eh::Navigation& navigation = engine_.navigation();
    from = navigation.nearestPoint(from, 1.5f).value_or(from);
    to = navigation.nearestPoint(to, 1.5f).value_or(to);
    auto path = navigation.findPath(from, to);
    // Off the walk mesh (on the stairs' edge, say): as the crow flies.
    if (!path || path->size() < 2 || glm::distance(path->back(), to) > 0.5f) return glm::distance(from, to);
    float sum = 0.0f;
    for (std::size_t i = 1; i < path->size(); ++i) sum += glm::distance((*path)[i - 1], (*path)[i]);
    return sum;
}

bool DoctorWatch::closeTo(eh::Vec3 feet) const {
    eh::Vec3 to = feet - doctor()->position();
    return std::abs(to.y) < kSightHeight && glm::distance(to, eh::Vec3{0.0f}) < kClose;
}

bool DoctorWatch::facesPlayer(eh::Vec3 feet) const {
    const eh::SceneObject* d = doctor();
    eh::Vec3 to = feet - d->position();
    if (std::abs(to.y) > kSightHeight) return false;
    eh::Vec3 forward = d->rotation() * eh::Vec3{0.0f, 0.0f, 1.0f};
    float ahead = to.x * forward.x + to.z * forward.z;
    float side = std::abs(to.x * forward.z - to.z * forward.x);
    // His sight is a volume in front of him, which walls do not stop.
    return ahead > 0.0f && ahead < kSightAhead && side < kSightSide;
}

void DoctorWatch::look(eh::Vec3 feet) {
    double now = engine_.time();
    if (now < next_look_) return;
    next_look_ = now + kLookEvery;
    const eh::SceneObject* d = doctor();
    if (!d) {
        danger_ = false;
        distance_ = 1e9f;
        return;
    }
    distance_ = walkingDistance(d->position(), feet);
    samples_.push_back({now, d->position()});
    while (samples_.size() > 1 && samples_.front().time < now - 0.6) samples_.pop_front();
    // Coming by his own walking, not by the player's.
    bool coming = distance_ < kNear && walkingDistance(samples_.front().at, feet) - distance_ > 0.2f;
    danger_ = closeTo(feet) || coming || facesPlayer(feet);
    if (danger_) last_danger_ = now;
}

double DoctorWatch::calmFor() const {
    return engine_.time() - last_danger_;
}

std::string DoctorWatch::where() const {
    const eh::SceneObject* d = doctor();
    if (!d) return "the doctor is gone";
    char buf[96];
    std::snprintf(buf, sizeof buf, "the doctor is at %s, %.1f walking from the player",
                  pointText(d->position()).c_str(), distance_);
    return buf;
}

bool DoctorWatch::passesHim(eh::Vec3 from, eh::Vec3 to) const {
    const eh::SceneObject* d = doctor();
    auto path = engine_.navigation().findPath(from, to);
    if (!d || !path) return false;
    eh::Vec3 him = d->position();
    for (std::size_t i = 1; i < path->size(); ++i) {
        eh::Vec3 a = (*path)[i - 1], b = (*path)[i];
        for (int s = 0; s <= 10; ++s) {
            eh::Vec3 p = glm::mix(a, b, s / 10.0f);
            if (std::abs(p.y - him.y) < kSightHeight && flatDistance(p, him) < kPassBy) return true;
        }
    }
    return false;
}

std::optional<HidingSpot> DoctorWatch::bestPlace(eh::Vec3 feet, bool cabinetOpen) const {
    const eh::SceneObject* d = doctor();
    std::optional<HidingSpot> best;
    float best_ours = 1e9f;
    for (const HidingSpot& spot : spots_) {
        if (spot.volume == "peitukappi" && !cabinetOpen) continue;
        float ours = walkingDistance(feet, spot.stand);
        float theirs = d ? walkingDistance(d->position(), spot.stand) : 1e9f;
        // Seconds to spare between being hidden and his detection volume reaching the place.
        float margin = (theirs - kDetectionReach) / kDoctorSpeed - ours / kPlayerSpeed - kJustHidden;
        // Table 4 stands in the cellar he keeps going back to: the last choice.
        if (spot.volume == "laud4") ours += kCellarDetour;
        if (margin > 0.5f && ours < best_ours && !passesHim(feet, spot.stand)) {
            best = spot;
            best_ours = ours;
        }
    }
    return best;
}

std::optional<eh::Vec3> DoctorWatch::keepAway(eh::Vec3 feet) const {
    const eh::SceneObject* d = doctor();
    if (!d) return std::nullopt;
    std::optional<eh::Vec3> best;
    float farthest = walkingDistance(d->position(), feet);
    for (float reach : {1.5f, 3.0f, 4.5f}) {
        for (int k = 0; k < 12; ++k) {
            float a = glm::radians(30.0f * k);
            auto p = engine_.navigation().nearestPoint(
                feet + eh::Vec3{std::sin(a), 0.0f, std::cos(a)} * reach, 0.5f);
            if (!p || std::abs(p->y - feet.y) > 0.5f || walkingDistance(feet, *p) > 1.5f * reach) continue;
            float theirs = walkingDistance(d->position(), *p);
            if (theirs > farthest && !passesHim(feet, *p)) {
                farthest = theirs;
                best = p;
            }
        }
    }
    return best;
}
