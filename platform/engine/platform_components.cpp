#include "platform/engine/platform_components.h"

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip.h"
#include "platform/core/camera.h"
#include "platform/core/registry.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/walk_mesh_geometry.h"
#include "platform/physics/collider.h"
#include "platform/physics/first_person_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/model.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/settings_gear.h"
#include "platform/ui/text_label.h"
#include "platform/ui/twin_stick.h"

namespace eh {
namespace {

constexpr FieldLimits kNotNegative{.least = 0.0f};
// A point or offset in the object's space: x, y, z.
constexpr FieldLimits kPoint{.shortest = 3, .longest = 3};
constexpr FieldLimits kBoxSize{.least = 0.0f, .shortest = 3, .longest = 3};
// On the screen: x and y.
constexpr FieldLimits kScreenPoint{.shortest = 2, .longest = 2};
constexpr FieldLimits kScreenSize{.least = 0.0f, .shortest = 2, .longest = 2};
constexpr FieldLimits kRgb{.shortest = 3, .longest = 3};
// Red, green, blue and, if given, opacity.
constexpr FieldLimits kRgba{.shortest = 3, .longest = 4};
constexpr FieldLimits kPoints{.group = 3};
// Indices into the points, three to a triangle.
constexpr FieldLimits kTriangles{.least = 0.0f, .group = 3};

}  // namespace

void registerPlatformComponents(Registry& registry, const ClipSet& clips) {
    registry.add<Canvas>("Canvas").field("enabled", &Canvas::enabled);
    registry.add<Button>("Button")
        .field("anchor", &Button::anchor, kScreenPoint)
        .field("pivot", &Button::pivot, kScreenPoint)
        .field("offset", &Button::offset, kScreenPoint)
        .field("size", &Button::size, kScreenSize)
        .field("key", &Button::key);
    registry.add<SettingsGear>("SettingsGear");
    registry.add<TwinStick>("TwinStick")
        .ref("player", &TwinStick::player)
        .field("radius", &TwinStick::radius)
        .field("lookDegrees", &TwinStick::lookDegrees);
    registry.add<TextLabel>("TextLabel")
        .field("text", &TextLabel::text_)
        .field("anchor", &TextLabel::anchor, kScreenPoint)
        .field("size", &TextLabel::size, kNotNegative)
        .field("colour", &TextLabel::colour, kRgba);
    registry.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("length", &AudioSource::length, kNotNegative)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .check("clip", [&clips](const AudioSource& source) {
            return clips.knows(source.clip)
                       ? Outcome::ok()
                       : Outcome::failed("there is no sound called \"" + source.clip + "\"");
        });

    registry.add<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass, kNotNegative)
        .field("kinematic", &Rigidbody::kinematic)
        .field("lockRotation", &Rigidbody::lockRotation);
    registry.add<BoxCollider>("BoxCollider")
        .field("center", &BoxCollider::center, kPoint)
        .field("trigger", &BoxCollider::trigger)
        .field("size", &BoxCollider::size, kBoxSize);
    registry.add<CapsuleCollider>("CapsuleCollider")
        .field("center", &CapsuleCollider::center, kPoint)
        .field("trigger", &CapsuleCollider::trigger)
        .field("radius", &CapsuleCollider::radius, kNotNegative)
        .field("height", &CapsuleCollider::height, kNotNegative);
    registry.add<SphereCollider>("SphereCollider")
        .field("center", &SphereCollider::center, kPoint)
        .field("trigger", &SphereCollider::trigger)
        .field("radius", &SphereCollider::radius, kNotNegative);
    registry.add<MeshCollider>("MeshCollider")
        .field("center", &MeshCollider::center, kPoint)
        .field("trigger", &MeshCollider::trigger)
        .field("points", &MeshCollider::points, kPoints)
        .field("triangles", &MeshCollider::triangles, kTriangles);
    registry.add<FirstPersonController>("FirstPersonController")
        .ref("camera", &FirstPersonController::camera)
        .field("walkSpeed", &FirstPersonController::walkSpeed)
        .field("maxPitch", &FirstPersonController::maxPitch);

    registry.add<WalkMeshGeometry>("WalkMeshGeometry");
    registry.add<NavAgent>("NavAgent")
        .field("radius", &NavAgent::radius, kNotNegative)
        .field("height", &NavAgent::height, kNotNegative)
        .field("acceleration", &NavAgent::acceleration)
        .field("arrivalDistance", &NavAgent::arrivalDistance)
        .field("turnSpeed", &NavAgent::turnSpeed)
        .field("startSpeed", &NavAgent::startSpeed);
    registry.add<Animator>("Animator")
        .field("enabled", &Animator::enabled)
        .field("speed", &Animator::speed)
        .field("limbs", &Animator::limbs)
        .field("swingDegrees", &Animator::swingDegrees)
        .field("cyclesPerMetre", &Animator::cyclesPerMetre);

    registry.add<Model>("Model")
        .field("shape", &Model::shape)
        .field("material", &Model::material)
        .field("colour", &Model::colour, kRgb);
    registry.add<Light>("Light")
        .field("colour", &Light::colour, kRgb)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range, kNotNegative)
        .field("flicker", &Light::flicker);
    registry.add<Camera>("Camera").field("fieldOfView", &Camera::fieldOfView);
}

}  // namespace eh
