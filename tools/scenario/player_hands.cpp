/*
 * Acts on the scene as it stands at each call: buttons are looked up by name and used only while
 * shown, and stick movement goes through the driver.
 */
#include "tools/scenario/player_hands.h"

#include "platform/engine/engine.h"
#include "platform/ui/button.h"

bool PlayerHands::stick(eh::Vec2 move, float turn) {
    // A hand off the stick stays off: no need to look for the stick again.
    bool idle = move == eh::Vec2{0.0f} && turn == 0.0f;
    // The first idle call after a movement still goes to the driver, so that the release is passed
    // on; those after it return false here.
    if (idle && idle_) return false;
    idle_ = idle;
    return driver_.drive(engine_.scene(), move, {turn, 0.0f}) != nullptr;
}

bool PlayerHands::press(const std::string& name) {
    eh::SceneObject* o = engine_.scene().findByName(name);
    eh::Button* button = o ? o->get<eh::Button>() : nullptr;
    if (!button || !button->shown()) return false;
    engine_.press(*button);
    return true;
}

std::vector<eh::Button*> PlayerHands::shownButtons() const {
    std::vector<eh::Button*> shown;
    for (auto& o : engine_.scene().objects())
        if (auto* button = o->get<eh::Button>(); button && button->shown()) shown.push_back(button);
    return shown;
}

std::string PlayerHands::caption(const std::string& name) const {
    eh::SceneObject* o = engine_.scene().findByName(name);
    eh::Button* button = o ? o->get<eh::Button>() : nullptr;
    if (!button || !button->shown()) return {};
    auto* label = o->getInChildren<eh::TextLabel>(true);
    // A button without a label gives the same empty text as a hidden one.
    return label ? label->text() : std::string();
}
