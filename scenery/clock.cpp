#include "scenery/clock.h"

#include "platform/engine/engine.h"

void Clock::onStart() {
    if (!realTime) return;
    eh::TimeOfDay now = engine().localTime().now();
    hour = now.hour;
    minutes = now.minute;
    seconds = now.second;
}

void Clock::onFrame() {
    msecs += deltaTime() * clockSpeed;
    // At most one clock second a frame; the rest waits in msecs for the next frames.
    if (msecs >= 1.0f) {
        msecs -= 1.0f;
        seconds += 1;
        if (seconds >= 60) {
            seconds = 0;
            minutes += 1;
        }
        // A test of its own, so a minute of 60 or more set in the scene rolls over in the next clock second.
        if (minutes >= 60) {
            minutes = 0;
            hour += 1;
            if (hour >= 24) hour = 0;
        }
    }
    // Not reduced modulo 360: hour 13 stands at 390 degrees, which looks the same as 30.
    pointerSeconds->setLocalEulerAngles({0.0f, 0.0f, static_cast<float>(seconds) * 6.0f});
    pointerMinutes->setLocalEulerAngles({0.0f, 0.0f, static_cast<float>(minutes) * 6.0f});
    pointerHours->setLocalEulerAngles(
        {0.0f, 0.0f, static_cast<float>(minutes) * 0.5f + static_cast<float>(hour) * 30.0f});
}
