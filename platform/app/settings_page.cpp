#include "platform/app/settings_page.h"

#include <imgui/imgui.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/app/menu_keys.h"
#include "platform/app/widget_look.h"

namespace eh {

namespace {

const char* onOff(bool on) {
    return on ? "On" : "Off";
}

const char* pictureWords(Settings::Picture p) {
    switch (p) {
        case Settings::Picture::kLow:
            return "Low";
        case Settings::Picture::kFull:
            return "Full";
        default:
            return "Automatic";
    }
}

}  // namespace

void SettingsPage::show(Offers offers) {
    shown_ = true;
    offers_ = offers;
    focus_ = 0;
    press_.reset();
}

std::vector<SettingsPage::Row> SettingsPage::layout(Vec2 size) const {
    // Each row's controls: one across the whole row, or a step down and a step up at its ends.
    std::vector<std::pair<Control, Control>> kinds{{Control::kSlower, Control::kFaster},
                                                   {Control::kInvert, Control::kNone},
                                                   {Control::kLeftHanded, Control::kNone},
                                                   {Control::kQuieter, Control::kLouder}};
    if (offers_.picture) kinds.push_back({Control::kPicture, Control::kNone});
    if (offers_.vibration) kinds.push_back({Control::kVibration, Control::kNone});
    kinds.push_back({Control::kCaptions, Control::kNone});
    kinds.push_back({Control::kBack, Control::kNone});

    float unit = unitOf(size);
    // Laid out in the part of the screen no notch or home bar covers.
    Vec2 room = safe_.at({1.0f, 1.0f}, size) - safe_.at({0.0f, 0.0f}, size);
    // A phone on its side has the height for four rows: two columns of them. Held upright, one.
    bool wide = size.x > size.y;
    std::size_t per_column = wide ? (kinds.size() + 1) / 2 : kinds.size();
    Vec2 half{(wide ? 0.22f : 0.42f) * room.x, 5.5f * unit};
    float top = (wide ? 0.30f : 0.22f) * size.y;
    std::vector<Row> rows;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        std::size_t column = i / per_column;
        Vec2 centre{
            safe_.at({wide ? (column == 0 ? 0.27f : 0.73f) : 0.5f, 0.0f}, size).x,
            std::max(top, safe_.top + 8.0f * unit) + static_cast<float>(i % per_column) * 14.0f * unit};
        auto [first, second] = kinds[i];
        Row row{{first, centre - half, centre + half}, {}};
        Vec2 grid{4.0f * static_cast<float>(column) + 1.0f, 3.0f * static_cast<float>(i % per_column)};
        if (second == Control::kNone) {
            row.controls.push_back({first, row.area.min, row.area.max, grid});
        } else {
            float side = 2.0f * half.y;
            row.controls.push_back(
                {first, row.area.min, {row.area.min.x + side, row.area.max.y}, grid - Vec2{1.0f, 0.0f}});
            row.controls.push_back(
                {second, {row.area.max.x - side, row.area.min.y}, row.area.max, grid + Vec2{1.0f, 0.0f}});
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::pair<Vec2, Vec2>> SettingsPage::controlsShown(Vec2 size) const {
    std::vector<std::pair<Vec2, Vec2>> shown;
    if (shown_)
        for (const Area& a : controls(size)) shown.push_back({a.min, a.max});
    return shown;
}

std::vector<SettingsPage::Area> SettingsPage::controls(Vec2 size) const {
    std::vector<Area> all;
    for (const Row& row : layout(size)) all.insert(all.end(), row.controls.begin(), row.controls.end());
    return all;
}

SettingsPage::Control SettingsPage::at(Vec2 p, Vec2 size) const {
    for (const Area& a : controls(size))
        if (a.contains(p)) return a.control;
    return Control::kNone;
}

SettingsPage::Control SettingsPage::focusedControl(Vec2 size) const {
    std::vector<Area> all = controls(size);
    return all[std::min(focus_, all.size() - 1)].control;
}

SettingsPage::Result SettingsPage::apply(Control control, Settings& s, bool captions_on) const {
    Settings was = s;
    switch (control) {
        case Control::kSlower:
            s.look_speed = std::max(Settings::kSlowestLook, s.look_speed - Settings::kLookStep);
            break;
        case Control::kFaster:
            s.look_speed = std::min(Settings::kFastestLook, s.look_speed + Settings::kLookStep);
            break;
        case Control::kInvert:
            s.invert_look = !s.invert_look;
            break;
        case Control::kLeftHanded:
            s.left_handed = !s.left_handed;
            break;
        case Control::kQuieter:
            s.volume = std::max(0, s.volume - Settings::kVolumeStep);
            break;
        case Control::kLouder:
            s.volume = std::min(Settings::kLoudest, s.volume + Settings::kVolumeStep);
            break;
        case Control::kPicture:
            s.picture = static_cast<Settings::Picture>((static_cast<int>(s.picture) + 1) %
                                                       (static_cast<int>(Settings::Picture::kFull) + 1));
            break;
        case Control::kVibration:
            s.vibration = !s.vibration;
            break;
        case Control::kCaptions:
            s.captions = !captions_on;
            break;
        case Control::kBack:
            return Result::kBack;
        case Control::kNone:
            break;
    }
    return s == was ? Result::kNone : Result::kChanged;
}

void SettingsPage::step(FocusStep step, Vec2 size) {
    std::vector<Vec2> centres;
    for (const Area& a : controls(size)) centres.push_back(a.grid);
    focus_ = stepFocus(centres, std::min(focus_, centres.size() - 1), step);
}

SettingsPage::Result SettingsPage::handle(const SDL_Event& e, Vec2 size, Settings& s, bool captions_on) {
    switch (MenuKey key = menuKey(e); key.ask) {
        case MenuKey::Ask::kStep:
            step(key.step, size);
            return Result::kNone;
        case MenuKey::Ask::kChoose:
            return apply(focusedControl(size), s, captions_on);
        case MenuKey::Ask::kBack:
            return Result::kBack;
        case MenuKey::Ask::kNone:
            break;
    }
    return apply(press_.take(e, size, [&](Vec2 p) { return at(p, size); }), s, captions_on);
}

std::string SettingsPage::rowWords(Control first, const Settings& s, bool captions_on) {
    switch (first) {
        case Control::kSlower:
            return "Look speed: " + std::to_string(s.look_speed) + "%";
        case Control::kInvert:
            return std::string("Invert look: ") + onOff(s.invert_look);
        case Control::kLeftHanded:
            return std::string("Left-handed: ") + onOff(s.left_handed);
        case Control::kQuieter:
            return s.volume == 0 ? "Volume: Muted" : "Volume: " + std::to_string(s.volume) + "%";
        case Control::kPicture:
            return std::string("Picture: ") + pictureWords(s.picture);
        case Control::kVibration:
            return std::string("Vibration: ") + onOff(s.vibration);
        case Control::kCaptions:
            return std::string("Captions: ") + onOff(captions_on);
        case Control::kBack:
            return "Back";
        default:
            return "";
    }
}

std::string SettingsPage::focused(const Settings& s, bool captions_on) const {
    if (!shown_) return "";
    ImVec2 display = ImGui::GetIO().DisplaySize;
    switch (Control c = focusedControl({display.x, display.y})) {
        case Control::kSlower:
            return "Slower";
        case Control::kFaster:
            return "Faster";
        case Control::kQuieter:
            return "Quieter";
        case Control::kLouder:
            return "Louder";
        default:
            return rowWords(c, s, captions_on);
    }
}

void SettingsPage::paint(const Settings& s, bool captions_on) const {
    if (!shown_) return;
    ImVec2 display = ImGui::GetIO().DisplaySize;
    Vec2 size{display.x, display.y};
    if (size.x < 1.0f || size.y < 1.0f) return;
    float unit = unitOf(size);
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    ImFont* font = ImGui::GetFont();
    list.AddRectFilled({0, 0}, display, colour(0.0f, 0.0f, 0.0f, 0.92f));
    float title_y = std::max((size.x > size.y ? 0.13f : 0.1f) * size.y, safe_.top + 4.0f * unit);
    centredText(list, font, 8.0f * unit, {safe_.at({0.5f, 0.0f}, size).x, title_y}, colour(0.85f, 0.1f, 0.1f),
                "Settings");
    ImU32 ink = colour(0.95f, 0.95f, 0.95f);
    std::size_t index = 0;
    for (const Row& row : layout(size)) {
        float rounding = (row.area.max.y - row.area.min.y) * 0.3f;
        // A row of two steps is a dim bar between them; a row that is one control is a plate of its own.
        if (row.controls.size() > 1)
            list.AddRectFilled(im(row.area.min), im(row.area.max), colour(0.08f, 0.08f, 0.09f, 0.9f),
                               rounding);
        for (const Area& a : row.controls) {
            bool over = a.contains(press_.pointer());
            drawPlate(list, im(a.min), im(a.max), rounding, unit, over, over && press_.holds(a.control));
            if (index++ == focus_) drawFocusRing(list, im(a.min), im(a.max), rounding, unit);
        }
        if (row.controls.size() > 1) {
            centredText(list, font, 6.0f * unit, im((row.controls[0].min + row.controls[0].max) / 2.0f), ink,
                        "-");
            centredText(list, font, 6.0f * unit, im((row.controls[1].min + row.controls[1].max) / 2.0f), ink,
                        "+");
        }
        centredText(list, font, 4.5f * unit, im((row.area.min + row.area.max) / 2.0f), ink,
                    rowWords(row.area.control, s, captions_on));
    }
}

}  // namespace eh
