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

void registerPlatformComponents(Registry& registry, const ClipSet& clips) {
    registry.add<Canvas>("Canvas").field("enabled", &Canvas::enabled);
    registry.add<Button>("Button")
        .field("anchor", &Button::anchor)
        .field("pivot", &Button::pivot)
        .field("offset", &Button::offset)
        .field("size", &Button::size)
        .field("key", &Button::key);
    registry.add<SettingsGear>("SettingsGear");
    registry.add<TwinStick>("TwinStick")
        .ref("player", &TwinStick::player)
        .field("radius", &TwinStick::radius)
        .field("lookDegrees", &TwinStick::lookDegrees);
    registry.add<TextLabel>("TextLabel")
        .field("text", &TextLabel::text_)
        .field("anchor", &TextLabel::anchor)
        .field("size", &TextLabel::size)
        .field("colour", &TextLabel::colour);
    registry.add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("length", &AudioSource::length)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .check("clip", [&clips](const AudioSource& source) {
            return clips.knows(source.clip)
                       ? Outcome::ok()
                       : Outcome::failed("there is no sound called \"" + source.clip + "\"");
        });

    registry.add<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass)
        .field("kinematic", &Rigidbody::kinematic)
        .field("lockRotation", &Rigidbody::lockRotation);
    registry.add<BoxCollider>("BoxCollider")
        .field("center", &BoxCollider::center)
        .field("trigger", &BoxCollider::trigger)
        .field("size", &BoxCollider::size);
    registry.add<CapsuleCollider>("CapsuleCollider")
        .field("center", &CapsuleCollider::center)
        .field("trigger", &CapsuleCollider::trigger)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height);
    registry.add<SphereCollider>("SphereCollider")
        .field("center", &SphereCollider::center)
        .field("trigger", &SphereCollider::trigger)
        .field("radius", &SphereCollider::radius);
    registry.add<MeshCollider>("MeshCollider")
        .field("center", &MeshCollider::center)
        .field("trigger", &MeshCollider::trigger)
        .field("points", &MeshCollider::points)
        .field("triangles", &MeshCollider::triangles);
    registry.add<FirstPersonController>("FirstPersonController")
        .ref("camera", &FirstPersonController::camera)
        .field("walkSpeed", &FirstPersonController::walkSpeed)
        .field("maxPitch", &FirstPersonController::maxPitch);

    registry.add<WalkMeshGeometry>("WalkMeshGeometry");
    registry.add<NavAgent>("NavAgent")
        .field("radius", &NavAgent::radius)
        .field("height", &NavAgent::height)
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
        .field("colour", &Model::colour);
    registry.add<Light>("Light")
        .field("colour", &Light::colour)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("flicker", &Light::flicker);
    registry.add<Camera>("Camera").field("fieldOfView", &Camera::fieldOfView);
}

}  // namespace eh
