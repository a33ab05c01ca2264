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
    // The first toggle stores the opposite of the default, so from then on the output no longer
    // decides.
    chosen_ = !on(audio);
    if (!*chosen_) lines_.clear();
}

void CaptionBoard::hear(Audio& audio, double now) {
    // Taken even while captions are off, so these clips do not turn up as late captions after a
    // switch on.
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

std::vector<CaptionBoard::Box> CaptionBoard::boxes(double now, Vec2 size, const SafeArea& safe) const {
    std::vector<std::string> shown = lines(now);
    std::vector<Box> out;
    if (shown.empty() || size.x < 1.0f || size.y < 1.0f) return out;
    float unit = std::min(size.x, size.y) / 100.0f;
    float text = 4.2f * unit, pad = 1.2f * unit, step = text + 2.6f * pad;
    ImFont* font = ImGui::GetFont();
    // The newest at the bottom, below the keypad's keys and the action buttons.
    Vec2 centre = safe.at({0.5f, 1.0f}, size);
    centre.y -= 2.5f * unit + text / 2 + pad;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it, centre.y -= step) {
        ImVec2 extent = font->CalcTextSizeA(text, FLT_MAX, 0.0f, it->c_str());
        Vec2 half{extent.x / 2 + 2 * pad, text / 2 + pad};
        out.insert(out.begin(), {*it, centre - half, centre + half, text});
    }
    return out;
}

void CaptionBoard::paint(double now, const SafeArea& safe) const {
    ImVec2 display = ImGui::GetIO().DisplaySize;
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    for (const Box& b : boxes(now, {display.x, display.y}, safe)) {
        float pad = (b.max.y - b.min.y - b.size) / 2;
        list.AddRectFilled({b.min.x, b.min.y}, {b.max.x, b.max.y}, colour(0.0f, 0.0f, 0.0f, 0.72f), pad);
        centredText(list, ImGui::GetFont(), b.size, {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2},
                    colour(0.96f, 0.96f, 0.92f), b.text);
    }
}

}  // namespace eh
