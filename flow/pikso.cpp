#include "flow/pikso.h"

#include "platform/core/scene_object.h"

void pikso::onStart() {
    start(piksosi());
}

void pikso::onFrame() {
    eh::SceneObject& text = piksos->object();
    text.setPosition(text.position() + eh::Vec3{0.0f, 0.0f, -500.0f * deltaTime()});
}

eh::Sequence pikso::piksosi() {
    co_await eh::wait(1.5f);
    pikssi->play();
    co_await eh::wait(4.0f);
    loadScene("avastseeen");
}
