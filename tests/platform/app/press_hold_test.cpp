// A menu's press: it acts when lifted over the control it went down on, and only the finger that holds a
// control lifts it, whatever other fingers do meanwhile.
#include "platform/app/press_hold.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Two pads side by side along the top half of a window 100 points square; nothing below.
enum class Pad { kNone, kLeft, kRight };
constexpr eh::Vec2 kSize{100, 100};
constexpr eh::Vec2 kLeft{25, 25}, kRight{75, 25}, kOff{50, 75};

Pad padAt(eh::Vec2 p) {
    if (p.y >= 50) return Pad::kNone;
    return p.x < 50 ? Pad::kLeft : Pad::kRight;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, eh::Vec2 p) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = p.x / kSize.x;
    e.tfinger.y = p.y / kSize.y;
    return e;
}

SDL_Event mouse(Uint32 type, eh::Vec2 p, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = static_cast<Sint32>(p.x);
    e.button.y = static_cast<Sint32>(p.y);
    return e;
}

// An event and what take() must give for it.
struct Step {
    SDL_Event event;
    Pad pressed;
};
struct PressCase {
    const char* what;
    std::vector<Step> steps;
};

TEST(PressHold, APressActsOnlyWhenItComesUpOverThePadItWentDownOn) {
    const PressCase cases[] = {
        {"a finger lifted over its pad",
         {{finger(SDL_FINGERDOWN, 1, kLeft), Pad::kNone}, {finger(SDL_FINGERUP, 1, kLeft), Pad::kLeft}}},
        {"a finger lifted over the other pad",
         {{finger(SDL_FINGERDOWN, 1, kLeft), Pad::kNone}, {finger(SDL_FINGERUP, 1, kRight), Pad::kNone}}},
        {"a finger lifted off every pad",
         {{finger(SDL_FINGERDOWN, 1, kLeft), Pad::kNone}, {finger(SDL_FINGERUP, 1, kOff), Pad::kNone}}},
        {"a finger that went down off every pad",
         {{finger(SDL_FINGERDOWN, 1, kOff), Pad::kNone}, {finger(SDL_FINGERUP, 1, kLeft), Pad::kNone}}},
        {"another finger comes and goes over the held pad",
         {{finger(SDL_FINGERDOWN, 1, kLeft), Pad::kNone},
          {finger(SDL_FINGERDOWN, 2, kOff), Pad::kNone},
          {finger(SDL_FINGERUP, 2, kLeft), Pad::kNone},
          {finger(SDL_FINGERUP, 1, kLeft), Pad::kLeft}}},
        {"a second finger down on a pad takes the press over",
         {{finger(SDL_FINGERDOWN, 1, kLeft), Pad::kNone},
          {finger(SDL_FINGERDOWN, 2, kRight), Pad::kNone},
          {finger(SDL_FINGERUP, 1, kLeft), Pad::kNone},
          {finger(SDL_FINGERUP, 2, kRight), Pad::kRight}}},
        {"the mouse let go over its pad",
         {{mouse(SDL_MOUSEBUTTONDOWN, kRight), Pad::kNone}, {mouse(SDL_MOUSEBUTTONUP, kRight), Pad::kRight}}},
        {"the mouse let go over the other pad",
         {{mouse(SDL_MOUSEBUTTONDOWN, kRight), Pad::kNone}, {mouse(SDL_MOUSEBUTTONUP, kLeft), Pad::kNone}}},
        {"the mouse's right button",
         {{mouse(SDL_MOUSEBUTTONDOWN, kRight, SDL_BUTTON_RIGHT), Pad::kNone},
          {mouse(SDL_MOUSEBUTTONUP, kRight, SDL_BUTTON_RIGHT), Pad::kNone}}},
        {"a press acts once",
         {{finger(SDL_FINGERDOWN, 1, kLeft), Pad::kNone},
          {finger(SDL_FINGERUP, 1, kLeft), Pad::kLeft},
          {finger(SDL_FINGERUP, 1, kLeft), Pad::kNone},
          {mouse(SDL_MOUSEBUTTONUP, kLeft), Pad::kNone}}},
    };
    for (const PressCase& c : cases) {
        eh::PressHold<Pad> press;
        for (std::size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_EQ(press.take(c.steps[i].event, kSize, padAt), c.steps[i].pressed)
                << c.what << ", event " << i + 1;
    }
}

TEST(PressHold, AFingerEventIsThePresssOnlyWhenItGoesDownOnAPadOrHoldsOne) {
    eh::PressHold<Pad> press;
    EXPECT_EQ(press.takeFinger(finger(SDL_FINGERDOWN, 1, kOff), kSize, padAt), std::nullopt);
    EXPECT_EQ(press.takeFinger(finger(SDL_FINGERDOWN, 2, kLeft), kSize, padAt), Pad::kNone);
    EXPECT_TRUE(press.holds(Pad::kLeft));
    // The finger on the stick moves on as before; the one on the pad moves nothing else.
    EXPECT_EQ(press.takeFinger(finger(SDL_FINGERMOTION, 1, kLeft), kSize, padAt), std::nullopt);
    EXPECT_EQ(press.takeFinger(finger(SDL_FINGERMOTION, 2, kOff), kSize, padAt), Pad::kNone);
    EXPECT_EQ(press.takeFinger(finger(SDL_FINGERUP, 1, kLeft), kSize, padAt), std::nullopt);
    EXPECT_EQ(press.takeFinger(finger(SDL_FINGERUP, 2, kLeft), kSize, padAt), Pad::kLeft);
    EXPECT_FALSE(press.holds(Pad::kLeft));
    EXPECT_EQ(press.takeFinger(finger(SDL_FINGERUP, 2, kLeft), kSize, padAt), std::nullopt);
}

}  // namespace
