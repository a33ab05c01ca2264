#include "platform/app/widget_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_set>
#include <utility>

#include "platform/app/buzz.h"
#include "platform/app/font_file.h"
#include "platform/app/widget_look.h"
#include "platform/app/world_text.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/engine/engine.h"
#include "platform/engine/stick_driver.h"
#include "platform/render/scene_view.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/settings_gear.h"
#include "platform/ui/text_label.h"

namespace eh {

namespace {

// Glyphs are rasterised this big (in pixels) and scaled down per label, so large titles stay sharp.
constexpr float kFontPixels = 96.0f;
constexpr float kMaxFontPixels = 160.0f;
// How far behind the screen a label under no canvas stands at z 0, in a scene without a camera.
constexpr float kStageDepth = 3000.0f;

// The keypad, in the order its areas are laid out: three columns, four rows, and the key that clears every
// digit beside the display above them.
constexpr std::array<const char*, 13> kKeyCaptions{"1", "2", "3",   "4", "5",    "6",    "7",
                                                   "8", "9", "DEL", "0", "DONE", "CLEAR"};
constexpr int kEraseKey = 9;
constexpr int kDoneKey = 11;
constexpr int kClearKey = 12;
constexpr int kGridKeys = 12;
// How long the display flashes after a code the game did not take, in seconds, and the buzz with it.
constexpr double kRefusalFlash = 0.9;
constexpr int kRefusalBuzzMs = 250;

template <class A>
float buttonRounding(const A& area) {
    return (area.max.y - area.min.y) * 0.3f;
}
template <class A>
float keyRounding(const A& area) {
    return (area.max.x - area.min.x) * 0.2f;
}

// A colour from a scene file: r g b a, missing parts white and opaque.
ImU32 sceneColour(const std::vector<float>& c) {
    auto part = [&](std::size_t i) { return i < c.size() ? std::clamp(c[i], 0.0f, 1.0f) : 1.0f; };
    return colour(part(0), part(1), part(2), part(3));
}

// Part i of a pair from a scene file, or the fallback where it is missing.
float part(const std::vector<float>& v, std::size_t i, float fallback) {
    return i < v.size() ? v[i] : fallback;
}

ImVec2 anchorPoint(const std::vector<float>& anchor, const SafeArea& safe, float width, float height) {
    Vec2 at = safe.at({part(anchor, 0, 0.5f), part(anchor, 1, 0.5f)}, {width, height});
    return {at.x, at.y};
}

// Teeth round a wheel with a hole: the settings, in any language.
void drawGear(ImDrawList& list, ImVec2 min, ImVec2 max) {
    ImVec2 c = middle(min, max);
    float r = std::min(max.x - min.x, max.y - min.y) * 0.3f;
    ImU32 ink = colour(0.92f, 0.92f, 0.92f);
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth; ++i) {
        float a = static_cast<float>(i) * 6.2831853f / kTeeth;
        ImVec2 along{std::cos(a), std::sin(a)}, across{-along.y, along.x};
        float w = r * 0.22f, in = r * 0.7f, out = r * 1.22f;
        list.AddQuadFilled({c.x + along.x * in - across.x * w, c.y + along.y * in - across.y * w},
                           {c.x + along.x * out - across.x * w, c.y + along.y * out - across.y * w},
                           {c.x + along.x * out + across.x * w, c.y + along.y * out + across.y * w},
                           {c.x + along.x * in + across.x * w, c.y + along.y * in + across.y * w}, ink);
    }
    list.AddCircle(c, r * 0.72f, ink, 32, r * 0.42f);
}

ImFont* loadFont(float pixel_scale) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    if (std::string file = fontFile(); !file.empty()) {
        ImFontConfig config;
        // Big glyphs gain nothing from oversampling; it would only quadruple the atlas.
        config.OversampleH = 1;
        config.OversampleV = 1;
        static const ImWchar latin[] = {0x0020, 0x00FF, 0};
        float pixels = std::clamp(kFontPixels * pixel_scale, kFontPixels, kMaxFontPixels);
        if (ImFont* font = atlas.AddFontFromFileTTF(file.c_str(), pixels, &config, latin);
            font && atlas.Build()) {
            // The font file's bytes only build the atlas, which is never built again.
            atlas.ClearInputData();
            return font;
        }
        atlas.Clear();
    }
    return atlas.AddFontDefault();
}

}  // namespace

struct WidgetPainter::Layout {
    float width = 0, height = 0;
    SafeArea safe;
    // A hundredth of the screen's shorter side, in points.
    float unit = 0;
    std::vector<Area> buttons;
    std::unordered_set<const TextLabel*> captions;
    // The keypad's place: open, or flashing as it goes after a refused code (drawn, never pressed).
    bool keypad = false;
    bool keypad_open = false;
    Area panel;
    std::vector<Area> keys;
    // Keys take a finger anywhere up to halfway to the next, so no tap between two is lost.
    float key_reach = 0;
    Area display;
    float typed_size = 0;

    const Area* at(ImVec2 p) const {
        if (keypad_open && panel.contains(p)) {
            for (auto& k : keys)
                if (k.contains(p, key_reach)) return &k;
            return &panel;
        }
        // Buttons drawn later lie on top.
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
            if (it->contains(p)) return &*it;
        return nullptr;
    }
};

WidgetPainter::WidgetPainter(float pixel_scale) : font_(loadFont(pixel_scale)) {}

void WidgetPainter::pointerDown(Pointer who, float x, float y) {
    input_.push_back({Input::kDown, {x, y}, 0, {}, {}, who});
}
void WidgetPainter::pointerUp(Pointer who, float x, float y) {
    input_.push_back({Input::kUp, {x, y}, 0, {}, {}, who});
}
void WidgetPainter::pointerMoved(Pointer who, float x, float y) {
    input_.push_back({Input::kMove, {x, y}, 0, {}, {}, who});
}
void WidgetPainter::mouseGone() {
    input_.push_back({Input::kGone, {}, 0, {}, {}, kMouse});
}
void WidgetPainter::pointersGone() {
    input_.push_back({Input::kAllGone, {}, 0, {}});
}
void WidgetPainter::keyDown(char key) {
    input_.push_back({Input::kKey, {}, key, {}});
}
void WidgetPainter::shortcut(std::string key) {
    input_.push_back({Input::kShortcut, {}, 0, std::move(key)});
}
void WidgetPainter::navigate(FocusStep step) {
    input_.push_back({Input::kNavigate, {}, 0, {}, step});
}
void WidgetPainter::pressFocused() {
    input_.push_back({Input::kPress, {}, 0, {}});
}

bool WidgetPainter::covers(float x, float y) const {
    return std::any_of(last_areas_.begin(), last_areas_.end(), [&](const Area& a) {
        return a.contains({x, y});
    });
}

std::vector<WidgetPainter::Rect> WidgetPainter::shown() const {
    std::vector<Rect> rects;
    for (const Area& a : last_areas_) rects.push_back({a.min, a.max});
    if (stick_ && last_size_.x > 0.0f) {
        ImVec2 c = stickCentre(safe_, {last_size_.x, last_size_.y});
        rects.push_back(
            {{c.x - stick_radius_, c.y - stick_radius_}, {c.x + stick_radius_, c.y + stick_radius_}});
    }
    return rects;
}

ImVec2 WidgetPainter::stickCentre(const SafeArea& safe, Vec2 size) const {
    // A thumb that lands under a notch or a rounded corner steers a ring drawn where it can be seen.
    Vec2 c = safe.keepInside(stick_->centre, stick_radius_, size);
    return {c.x, c.y};
}

void WidgetPainter::placeKeypad(Layout& l, float key) {
    float gap = key * 0.12f;
    float margin = key * 0.2f;
    float grid_w = 3 * key + 2 * gap;
    float grid_h = 4 * key + 3 * gap;
    // The display row: what is typed across two columns, CLEAR in the third, a little lower than a key.
    float row_h = key * 0.8f;
    l.typed_size = row_h * 0.62f;
    l.key_reach = gap / 2;
    float panel_w = grid_w + 2 * margin;
    float panel_h = row_h + gap + grid_h + 2 * margin;
    // In the top left corner: the buttons stand along the right edge and what the player holds low on the
    // right.
    ImVec2 panel_min{l.safe.left + 2 * l.unit, l.safe.top + 2 * l.unit};
    l.panel = {{}, panel_min, {panel_min.x + panel_w, panel_min.y + panel_h}};
    ImVec2 row_min{panel_min.x + margin, panel_min.y + margin};
    l.display = {{}, row_min, {row_min.x + 2 * key + gap, row_min.y + row_h}};
    ImVec2 grid_min{row_min.x, row_min.y + row_h + gap};
    l.keys.clear();
    for (int i = 0; i < kGridKeys; ++i) {
        ImVec2 min{grid_min.x + (i % 3) * (key + gap), grid_min.y + (i / 3) * (key + gap)};
        l.keys.push_back({{nullptr, i}, min, {min.x + key, min.y + key}});
    }
    ImVec2 clear_min{row_min.x + 2 * (key + gap), row_min.y};
    l.keys.push_back({{nullptr, kClearKey}, clear_min, {clear_min.x + key, clear_min.y + row_h}});
}

WidgetPainter::Layout WidgetPainter::layout(Engine& engine) const {
    Layout l;
    ImVec2 display = ImGui::GetIO().DisplaySize;
    l.width = display.x;
    l.height = display.y;
    l.unit = std::min(l.width, l.height) / 100.0f;
    l.safe = safe_;
    for (auto& object : engine.scene().objects()) {
        auto* button = object->get<Button>();
        if (!button) continue;
        l.captions.insert(object->getInChildren<TextLabel>(true));
        if (!shownOnScreen(*object)) continue;
        float w = part(button->size, 0, 0.0f) * l.unit;
        float h = part(button->size, 1, 0.0f) * l.unit;
        // Never smaller than a fingertip, whatever the window: grown in proportion.
        if (h > 0.0f && h < fingertip_) {
            w *= fingertip_ / h;
            h = fingertip_;
        }
        ImVec2 at = anchorPoint(button->anchor, l.safe, l.width, l.height);
        ImVec2 min{at.x + part(button->offset, 0, 0.0f) * l.unit - part(button->pivot, 0, 0.5f) * w,
                   at.y + part(button->offset, 1, 0.0f) * l.unit - part(button->pivot, 1, 0.5f) * h};
        l.buttons.push_back({{button}, min, {min.x + w, min.y + h}});
    }
    l.keypad_open = engine.keyboard().isOpen();
    if (l.keypad_open || flashing()) {
        l.keypad = true;
        // Keys a thumb finds and hits at once on a phone, smaller where the screen or the buttons leave no
        // room, but never smaller than a fingertip.
        auto room = [&] {
            if (l.panel.max.x > l.width - l.safe.right - 2 * l.unit ||
                l.panel.max.y > l.height - l.safe.bottom - 2 * l.unit)
                return false;
            return std::none_of(l.buttons.begin(), l.buttons.end(),
                                [&](const Area& b) { return l.panel.overlaps(b); });
        };
        float key = std::max(15.0f * l.unit, fingertip_ * 1.2f);
        placeKeypad(l, key);
        while (key > fingertip_ && !room()) {
            key = std::max(fingertip_, key * 0.95f);
            placeKeypad(l, key);
        }
    }
    return l;
}

void WidgetPainter::activate(Engine& engine, const Target& target) {
    NumericKeyboard& keyboard = engine.keyboard();
    if (target.key == kEraseKey) {
        keyboard.erase();
    } else if (target.key == kClearKey) {
        keyboard.clear();
    } else if (target.key == kDoneKey) {
        keyboard.pressDone();
    } else if (target.key >= 0) {
        keyboard.type(kKeyCaptions[target.key]);
    } else if (target.button && target.button->object().get<SettingsGear>()) {
        settings_asked_ = true;
    } else if (target.button) {
        engine.press(*target.button);
    }
}

void WidgetPainter::act(Engine& engine, const Layout& layout) {
    // A press held across a scene change or a closed keypad has lost what it was on. Only targets found in
    // this layout are ever acted on, so a button pointer from an unloaded scene is compared, never used.
    auto live = [&](const Target& t) {
        if (t.key >= 0) return layout.keypad_open;
        return std::any_of(layout.buttons.begin(), layout.buttons.end(),
                           [&](const Area& a) { return a.target == t; });
    };
    for (auto& [who, held] : pointers_)
        if (held.target && !live(held.target)) held.target = {};

    std::vector<Input> input = std::move(input_);
    input_.clear();
    for (auto& in : input) {
        switch (in.kind) {
            case Input::kDown:
            case Input::kUp:
            case Input::kMove: {
                Held& held = pointers_[in.who];
                held.at = in.at;
                if (in.kind == Input::kMove) break;
                const Area* area = layout.at(in.at);
                Target under = area ? area->target : Target{};
                // Like a phone's buttons: it acts when the finger lifts over the button it went down on.
                if (in.kind == Input::kDown) {
                    held.target = under;
                    break;
                }
                if (held.target && held.target == under) activate(engine, held.target);
                held.target = {};
                // A finger lifted is gone; the mouse stays over the window.
                if (in.who != kMouse) pointers_.erase(in.who);
                break;
            }
            case Input::kGone:
                pointers_.erase(in.who);
                break;
            case Input::kAllGone:
                pointers_.clear();
                break;
            case Input::kShortcut:
                if (layout.keypad_open) break;
                for (auto& area : layout.buttons)
                    if (area.target.button->key == in.shortcut) {
                        activate(engine, area.target);
                        break;
                    }
                break;
            case Input::kKey: {
                const Area* focused = focusedArea(engine, layout);
                if (layout.keypad_open) {
                    if (in.key >= '0' && in.key <= '9') engine.keyboard().type(std::string(1, in.key));
                    if (in.key == '\b') engine.keyboard().erase();
                    // Once the arrows have put the focus on a key, Enter presses that key.
                    if (in.key == '\n' && focused) activate(engine, focused->target);
                    if (in.key == '\n' && !focused) engine.keyboard().pressDone();
                } else if (in.key == '\n' || in.key == ' ') {
                    if (focused)
                        activate(engine, focused->target);
                    else if (layout.buttons.size() == 1)
                        activate(engine, layout.buttons.front().target);
                }
                break;
            }
            case Input::kNavigate:
                moveFocus(engine, layout, in.step);
                break;
            case Input::kPress:
                if (const Area* focused = focusedArea(engine, layout))
                    activate(engine, focused->target);
                else  // the keypad's focus shows, on its first key
                    moveFocus(engine, layout, in.step);
                break;
        }
    }
}

std::vector<const WidgetPainter::Area*> WidgetPainter::focusable(Engine& engine, const Layout& layout) const {
    std::vector<const Area*> areas;
    if (layout.keypad_open) {
        for (auto& k : layout.keys) areas.push_back(&k);
    } else if (!shownTwinStick(engine.scene())) {
        // While the player walks, the buttons have their own keys (E, F) and nothing else to choose from.
        for (auto& b : layout.buttons) areas.push_back(&b);
    }
    return areas;
}

const WidgetPainter::Area* WidgetPainter::focusedArea(Engine& engine, const Layout& layout) const {
    std::vector<const Area*> areas = focusable(engine, layout);
    for (const Area* a : areas)
        if (a->target == focus_) return a;
    // A menu's focus starts on its first button; the keypad's shows only once the arrows or the D-pad ask
    // for it, so that Enter still means done to someone typing digits.
    return !layout.keypad_open && !areas.empty() ? areas.front() : nullptr;
}

void WidgetPainter::moveFocus(Engine& engine, const Layout& layout, FocusStep step) {
    std::vector<const Area*> areas = focusable(engine, layout);
    if (areas.empty()) return;
    const Area* from = focusedArea(engine, layout);
    if (!from) {
        focus_ = areas.front()->target;
        return;
    }
    std::vector<Vec2> centres;
    std::size_t at = 0;
    for (const Area* a : areas) {
        if (a == from) at = centres.size();
        ImVec2 c = middle(a->min, a->max);
        centres.push_back({c.x, c.y});
    }
    focus_ = areas[stepFocus(centres, at, step)]->target;
}

void WidgetPainter::drawFocus(Engine& engine, const Layout& layout) {
    const Area* focused = focusedArea(engine, layout);
    focused_text_.clear();
    if (!focused) return;
    const Target& t = focused->target;
    if (t.key >= 0) {
        focused_text_ = kKeyCaptions[t.key];
    } else if (auto* caption = t.button->object().getInChildren<TextLabel>(true)) {
        focused_text_ = caption->text();
    }
    float rounding = t.key >= 0 ? keyRounding(*focused) : buttonRounding(*focused);
    drawFocusRing(*ImGui::GetForegroundDrawList(), focused->min, focused->max, rounding, layout.unit);
}

void WidgetPainter::draw(Engine& engine, const Layout& l) const {
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    auto state = [&](const Target& t, const Area& area) { return pointerState(t, area); };

    // A scene with a camera has its world labels drawn in 3D; one without (the splash) keeps them at their
    // anchors.
    bool world_text = hasCamera(engine.scene());
    std::size_t next_button = 0;
    for (auto& object : engine.scene().objects()) {
        if (next_button < l.buttons.size() &&
            &l.buttons[next_button].target.button->object() == object.get()) {
            const Area& area = l.buttons[next_button++];
            auto [over, down] = state(area.target, area);
            drawPlate(list, area.min, area.max, buttonRounding(area), l.unit, over, down);
            if (area.target.button->object().get<SettingsGear>()) {
                drawGear(list, area.min, area.max);
                continue;
            }
            if (auto* caption = area.target.button->object().getInChildren<TextLabel>(true))
                centredText(list, font_, caption->size * l.unit, middle(area.min, area.max),
                            sceneColour(caption->colour), caption->text());
            continue;
        }
        auto* label = object->get<TextLabel>();
        if (!label || l.captions.contains(label) || !shownOnScreen(*object)) continue;
        float size = label->size * l.unit;
        if (inWorld(*object)) {
            if (world_text) continue;
            // No camera: the label stands behind the screen, its z how far, and comes closer as z falls.
            float depth = kStageDepth + object->position().z;
            if (depth <= kStageDepth * 0.01f) continue;
            size *= kStageDepth / depth;
        }
        // A soft dark shadow first, so that a line over a lit wall still reads.
        ImVec2 at = anchorPoint(label->anchor, l.safe, l.width, l.height);
        float drop = std::max(1.0f, size * 0.06f);
        ImU32 text = sceneColour(label->colour);
        float alpha = static_cast<float>((text >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f;
        ImU32 shade = colour(0.0f, 0.0f, 0.0f, 0.75f * alpha);
        centredText(list, font_, size, {at.x + drop, at.y + drop}, shade, label->text());
        centredText(list, font_, size, at, text, label->text());
    }

    if (stick_) {
        // A ring where the thumb landed and a knob under it, faint so the room still shows through.
        ImVec2 c = stickCentre(l.safe, {l.width, l.height});
        Vec2 d = stick_->thumb - stick_->centre;
        if (float len = glm::length(d); len > stick_radius_ && len > 0.0f) d *= stick_radius_ / len;
        ImVec2 knob{c.x + d.x, c.y + d.y};
        list.AddCircleFilled(c, stick_radius_, colour(0.05f, 0.05f, 0.05f, 0.35f), 48);
        list.AddCircle(c, stick_radius_, colour(0.85f, 0.85f, 0.85f, 0.45f), 48,
                       std::max(1.5f, l.unit * 0.4f));
        list.AddCircleFilled(knob, stick_radius_ * 0.42f, colour(0.8f, 0.8f, 0.8f, 0.5f), 32);
    }

    if (l.keypad) drawKeypad(engine, l);
}

std::pair<bool, bool> WidgetPainter::pointerState(const Target& t, const Area& area) const {
    bool over = false, down = false;
    for (auto& [who, held] : pointers_) {
        if (!area.contains(held.at)) continue;
        over = true;
        down = down || held.target == t;
    }
    return {over, down};
}

void WidgetPainter::drawKeypad(Engine& engine, const Layout& l) const {
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    list.AddRectFilled(l.panel.min, l.panel.max, colour(0.03f, 0.03f, 0.035f, 0.96f), l.unit * 3);
    list.AddRect(l.panel.min, l.panel.max, colour(0.35f, 0.06f, 0.06f), l.unit * 3, 0,
                 std::max(1.0f, l.unit * 0.3f));
    const std::string& typed = engine.keyboard().text();
    // A refused code blinks red a few times as the keypad goes.
    bool red = !l.keypad_open && static_cast<int>((flash_until_ - ImGui::GetTime()) * 6.0) % 2 == 0;
    ImU32 well = red ? colour(0.55f, 0.05f, 0.04f) : colour(0.0f, 0.0f, 0.0f);
    list.AddRectFilled(l.display.min, l.display.max, well, keyRounding(l.display) * 0.5f);
    ImU32 ink = red ? colour(1.0f, 0.85f, 0.8f) : typed.empty() ? colour(0.4f, 0.4f, 0.4f) : colour(1, 1, 1);
    centredText(list, font_, l.typed_size, middle(l.display.min, l.display.max), ink,
                typed.empty() ? "_" : typed);
    for (auto& key : l.keys) {
        auto [over, down] = l.keypad_open ? pointerState(key.target, key) : std::pair{false, false};
        drawKey(list, key.min, key.max, keyRounding(key), l.unit, over, down);
        bool word = key.target.key == kEraseKey || key.target.key == kDoneKey || key.target.key == kClearKey;
        float size = std::min(key.max.y - key.min.y, key.max.x - key.min.x) * (word ? 0.3f : 0.5f);
        centredText(list, font_, size, middle(key.min, key.max), colour(1.0f, 1.0f, 1.0f),
                    kKeyCaptions[key.target.key]);
    }
}

bool WidgetPainter::flashing() const {
    return ImGui::GetTime() < flash_until_;
}

void WidgetPainter::noticeRefusal(Engine& engine) {
    int refusals = engine.keyboard().refusals();
    if (refusals == refusals_seen_) return;
    refusals_seen_ = refusals;
    flash_until_ = ImGui::GetTime() + kRefusalFlash;
    buzz(kRefusalBuzzMs);
}

void WidgetPainter::paint(Engine& engine) {
    noticeRefusal(engine);
    Layout l = layout(engine);
    act(engine, l);
    // Acting may have opened or closed the keypad; draw what is true now.
    Layout now = layout(engine);
    last_areas_ = now.buttons;
    last_size_ = {now.width, now.height};
    if (now.keypad_open) last_areas_.push_back(now.panel);
    // A minimised window has no size; there is nothing to draw into.
    if (now.width < 1.0f || now.height < 1.0f) return;
    draw(engine, now);
    drawFocus(engine, now);
}

}  // namespace eh
