#include "platform/app/draw_scale.h"

#include <array>

namespace eh {
namespace {

constexpr std::array kSteps{1.0, 0.8, 0.64, DrawScale::kLowest};
// Frames are judged by their average over this long, so one hitch (a scene loading) changes nothing.
constexpr double kWindow = 2.0;
// Under 40 frames a second the picture shrinks; over 50 it may grow again, after kQuickWindows in a row.
constexpr double kSlowFrame = 1.0 / 40.0;
constexpr double kQuickFrame = 1.0 / 50.0;
constexpr int kQuickWindows = 3;
// A longer gap is the page hidden or the game paused, which says nothing of the device's speed. It is long,
// as the devices that most need fewer pixels draw a frame in a good part of a second.
constexpr double kGap = 1.0;

}  // namespace

double DrawScale::factor() const {
    return kSteps[step_];
}

void DrawScale::startWindow() {
    window_time_ = 0.0;
    window_frames_ = 0;
}

bool DrawScale::frameShown(double seconds) {
    if (seconds > kGap) {
        startWindow();
        return false;
    }
    window_time_ += seconds;
    ++window_frames_;
    if (window_time_ < kWindow) return false;
    double average = window_time_ / window_frames_;
    startWindow();
    if (average > kSlowFrame) {
        quick_windows_ = 0;
        if (step_ + 1 == kSteps.size()) return false;
        ++step_;
        return true;
    }
    quick_windows_ = average < kQuickFrame ? quick_windows_ + 1 : 0;
    if (quick_windows_ < kQuickWindows || step_ == 0) return false;
    quick_windows_ = 0;
    --step_;
    return true;
}

}  // namespace eh
