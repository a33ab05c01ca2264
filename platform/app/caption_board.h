// Captions of what the player hears, shown at the bottom of the screen for a few seconds: on by themselves
// when there is no sound output, and switched on or off by the player for as long as the game runs.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/safe_area.h"

namespace eh {

class Audio;

class CaptionBoard {
  public:
    // How long a caption stays, in game seconds: a paused game keeps its captions.
    static constexpr double kShown = 3.0;

    // Until the player chooses, on exactly when there is no sound output.
    bool on(const Audio& audio) const;
    void toggle(const Audio& audio);
    // After each game frame: the captions of the clips that started in it. Off, they are dropped.
    void hear(Audio& audio, double now);
    // The captions showing at `now`, the newest last.
    std::vector<std::string> lines(double now) const;
    // Between ImGui::NewFrame and ImGui::Render: at the bottom of the safe part of the screen.
    void paint(double now, const SafeArea& safe) const;
    // The boxes of the captions showing at `now` on a screen `size` points big, the newest last: their text,
    // corners and the text's size.
    struct Box {
        std::string text;
        Vec2 min, max;
        float size;
    };
    std::vector<Box> boxes(double now, Vec2 size, const SafeArea& safe) const;

  private:
    struct Line {
        std::string text;
        double until;
    };
    std::optional<bool> chosen_;
    std::vector<Line> lines_;
};

}  // namespace eh
