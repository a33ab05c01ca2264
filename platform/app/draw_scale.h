// How much of the display's resolution the game draws at. A device that cannot keep its frame rate for a
// few seconds draws fewer pixels; once frames come quick again for longer, it draws more.
#pragma once

#include <cstddef>

namespace eh {

class DrawScale {
  public:
    // The fewest pixels it ever draws, per side.
    static constexpr double kLowest = 0.5;

    // The time since the frame before was shown; true when factor() changed with it.
    bool frameShown(double seconds);
    // The share of the display's pixels per side to draw: 1 at full resolution.
    double factor() const;

  private:
    void startWindow();

    std::size_t step_ = 0;
    double window_time_ = 0.0;
    int window_frames_ = 0;
    int quick_windows_ = 0;
};

}  // namespace eh
