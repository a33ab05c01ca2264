#include <cctype>

#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/numeric_keyboard.h"

namespace eh {

bool shownOnScreen(const SceneObject& object) {
    if (!object.activeInHierarchy()) return false;
    for (const SceneObject* o = &object; o; o = o->parent())
        if (auto* canvas = o->get<Canvas>(); canvas && !canvas->enabled) return false;
    return true;
}

TextLabel& Button::label() const {
    auto* label = object().getInChildren<TextLabel>(true);
    if (!label) throw MissingReference("caption label of button " + object().path());
    return *label;
}

bool Button::shown() const {
    return shownOnScreen(object());
}

void NumericKeyboard::open(std::string_view text) {
    if (open_) return;
    open_ = true;
    done_ = false;
    text_ = text;
}

// text_ is left alone, so what was typed can still be read until the next open() replaces it.
void NumericKeyboard::close() {
    open_ = false;
    done_ = false;
}

void NumericKeyboard::endFrame() {
    if (done_) close();
}

void NumericKeyboard::type(std::string_view digits) {
    if (!open_) return;
    for (char c : digits)
        if (std::isdigit(static_cast<unsigned char>(c))) text_ += c;
}

void NumericKeyboard::erase() {
    if (open_ && !text_.empty()) text_.pop_back();
}

void NumericKeyboard::clear() {
    if (open_) text_.clear();
}

void NumericKeyboard::pressDone() {
    if (open_) done_ = true;
}

}  // namespace eh
