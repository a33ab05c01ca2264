// The device's local time of day; tests put a fixed one in its place.
#pragma once

#include <functional>

namespace eh {

struct TimeOfDay {
    int hour = 0;  // 0 to 23
    int minute = 0;
    int second = 0;
};

class LocalTime {
  public:
    TimeOfDay now() const { return source_ ? source_() : systemTime(); }
    void inject(std::function<TimeOfDay()> source) { source_ = std::move(source); }

  private:
    static TimeOfDay systemTime();
    std::function<TimeOfDay()> source_;
};

}  // namespace eh
