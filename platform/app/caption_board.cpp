#include "platform/app/caption_board.h"

#include <imgui/imgui.h>

#include <algorithm>
#include <cfloat>

#include "platform/app/widget_look.h"
#include "platform/audio/audio.h"
#include "platform/audio/clip.h"

namespace eh {

namespace {

// More at once would cover the room; the oldest goes first.
constexpr std::size_t kMostLines = 2;

}  // namespace

bool CaptionBoard::on(const Audio& audio) const {
    return chosen_ ? *chosen_ : audio.output() == nullptr;
}

void CaptionBoard::toggle(const Audio& audio) {
    choose(!on(audio));
}

void CaptionBoard::choose(std::optional<bool> on) {
    chosen_ = on;
    if (chosen_ == false) lines_.clear();
}

void CaptionBoard::hear(Audio& audio, double now) {
    std::vector<std::string> clips = audio.takeStartedClips();
    std::erase_if(lines_, [&](const Line& l) { return l.until <= now; });
    if (!on(audio)) return;
    for (const std::string& clip : clips) {
        std::string_view caption = audio.clips().captionOf(clip);
        if (caption.empty()) continue;
        // A sound heard again keeps one line, moved to the bottom with its time renewed.
        std::erase_if(lines_, [&](const Line& l) { return l.text == caption; });
        lines_.push_back({std::string(caption), now + kShown});
        if (lines_.size() > kMostLines) lines_.erase(lines_.begin());
    }
}

std::vector<std::string> CaptionBoard::lines(double now) const {
    std::vector<std::string> shown;
    for (const Line& l : lines_)
        if (l.until > now) shown.push_back(l.text);
    return shown;
}

void CaptionBoard::paint(double now) const {
    std::vector<std::string> shown = lines(now);
    ImVec2 display = ImGui::GetIO().DisplaySize;
    if (shown.empty() || display.x < 1.0f || display.y < 1.0f) return;
    float unit = std::min(display.x, display.y) / 100.0f;
    float size = 4.2f * unit, pad = 1.2f * unit, step = size + 2.6f * pad;
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    ImFont* font = ImGui::GetFont();
    // The newest at the bottom, below the keypad's keys and the action buttons.
    float y = display.y - 2.5f * unit - size / 2 - pad;
    // Held upright, what the player holds fills the bottom of the narrow screen: the lines stand above it.
    if (display.y > display.x) y = display.y * 0.74f;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it, y -= step) {
        ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, it->c_str());
        ImVec2 centre{display.x / 2, y};
        list.AddRectFilled({centre.x - extent.x / 2 - 2 * pad, centre.y - size / 2 - pad},
                           {centre.x + extent.x / 2 + 2 * pad, centre.y + size / 2 + pad},
                           colour(0.0f, 0.0f, 0.0f, 0.72f), pad);
        centredText(list, font, size, centre, colour(0.96f, 0.96f, 0.92f), *it);
    }
}

}  // namespace eh
