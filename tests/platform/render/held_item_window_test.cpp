// What the player holds, up against walls and doors, and the buttons and keypad around it on screens of the
// shapes phones and desktops have. The pictures are written beside the test for a person to look at.
#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "interaction/puutetundlikkus.h"
#include "platform/app/widget_painter.h"
#include "platform/audio/audio_source.h"
#include "platform/render/model.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_view.h"
#include "platform/ui/button.h"
#include "tests/platform/render/window_fixture.h"

namespace {

using Rect = eh::WidgetPainter::Rect;

// 9.5 mm at a phone's 160 points an inch.
constexpr float kPhoneFingertip = 60.0f;

struct Screen {
    const char* name;
    int width, height;
};
// In points; all fit on the virtual display, so none is cut by its edge.
const Screen kScreens[] = {
    {"16x9", 640, 360},   {"9x16", 360, 640},   {"4x3", 640, 480},           {"3x4", 480, 640},
    {"19.5x9", 780, 360}, {"9x19.5", 332, 720}, {"16x9-desktop", 1280, 720},
};

bool overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::string describe(const Rect& r) {
    return "(" + std::to_string(int(r.min.x)) + ", " + std::to_string(int(r.min.y)) + ") to (" +
           std::to_string(int(r.max.x)) + ", " + std::to_string(int(r.max.y)) + ")";
}

class HeldItemTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped()) return;
        window_->widgets().setFingertip(kPhoneFingertip);
        enterHouse();
        object("doktor").setActive(false);
    }

    void resize(const Screen& s) {
        SDL_SetWindowPosition(window_->sdlWindow(), 0, 0);
        SDL_SetWindowSize(window_->sdlWindow(), s.width, s.height);
        steps(2);
    }
    void press(const std::string& button) {
        engine().press(*object(button).get<eh::Button>());
        steps(2);
    }
    void takeAxe() {
        eh::Vec3 axe = object("axe").position();
        stand({axe.x, 319.14f, axe.z + 0.75f}, 180.0f, 10.0f);
        press("asjadkatte");
        ASSERT_EQ(object("axe").parent(), &object("pohikaamera"));
    }
    // Written to a file, then read back.
    eh::Window::Picture picture(const std::string& file) {
        eh::Outcome written = window_->writeScreenshot(engine(), file);
        EXPECT_TRUE(written) << written.why();
        return window_->capture(engine());
    }

    // Where the held pass draws the models below `item`, in points, cut to the screen.
    Rect heldRect(const eh::SceneObject& item, const Screen& s) {
        auto view = eh::cameraView(engine().scene(), static_cast<float>(s.width) / s.height);
        glm::mat4 to_clip = view->held_projection * view->view;
        Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (auto& o : engine().scene().objects()) {
            if (!o->get<eh::Model>() || (o.get() != &item && !eh::isBelow(*o, item))) continue;
            for (int corner = 0; corner < 8; ++corner) {
                eh::Vec3 half = o->scale() * 0.5f;
                eh::Vec3 c{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                           corner & 4 ? half.z : -half.z};
                glm::vec4 clip = to_clip * glm::vec4(o->position() + o->rotation() * c, 1.0f);
                eh::Vec2 at{(0.5f + 0.5f * clip.x / clip.w) * s.width,
                            (0.5f - 0.5f * clip.y / clip.w) * s.height};
                r.min = {std::min(r.min.x, at.x), std::min(r.min.y, at.y)};
                r.max = {std::max(r.max.x, at.x), std::max(r.max.y, at.y)};
            }
        }
        r.min = {std::max(r.min.x, 0.0f), std::max(r.min.y, 0.0f)};
        r.max = {std::min(r.max.x, float(s.width)), std::min(r.max.y, float(s.height))};
        return r;
    }

    // Nothing on screen covers another widget or the held axe, and the axe is on screen.
    void expectClear(const Screen& s, std::size_t widgets) {
        std::vector<Rect> shown = window_->widgets().shown();
        Rect axe = heldRect(object("axe"), s);
        EXPECT_EQ(shown.size(), widgets) << s.name;
        EXPECT_GT((axe.max.x - axe.min.x) * (axe.max.y - axe.min.y), 0.02f * s.width * s.height)
            << s.name << ": the axe is hardly on screen, " << describe(axe);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(shown[i].min.x >= 0 && shown[i].min.y >= 0 && shown[i].max.x <= s.width &&
                        shown[i].max.y <= s.height)
                << s.name << ": widget " << describe(shown[i]) << " runs off the screen";
            EXPECT_FALSE(overlap(shown[i], axe))
                << s.name << ": widget " << describe(shown[i]) << " covers the axe at " << describe(axe);
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(overlap(shown[i], shown[j])) << s.name << ": widgets " << describe(shown[i])
                                                          << " and " << describe(shown[j]) << " overlap";
        }
    }
};

TEST_F(HeldItemTest, AtTheSafeTheKeypadTheButtonsAndTheHeldAxeLeaveEachOtherClear) {
    takeAxe();
    puutetundlikkus::pulkpeal = false;
    puutetundlikkus::pulk1peal = false;
    eh::Vec3 safe = object("seif").position();
    stand({safe.x + 0.825f, 319.14f, safe.z}, -90.0f, 30.0f);
    press("koikasjad");
    ASSERT_TRUE(engine().keyboard().isOpen());
    engine().keyboard().type("47");
    for (const Screen& s : kScreens) {
        resize(s);
        picture(std::string("held-axe-keypad-") + s.name + ".png");
        // The keypad, "Enter code" and "Drop".
        expectClear(s, 3);
    }
}

// The action button and the cabinet's hide button offer what a thumb presses at one place, "Hide" among it:
// they share a home, and never show together. Take and Drop have their own.
TEST_F(HeldItemTest, EveryButtonAndTheHeldAxeLeaveEachOtherClear) {
    takeAxe();
    for (const Screen& s : kScreens) {
        resize(s);
        std::vector<Rect> homes;
        for (const char* action : {"koikasjad", "lahebpeitu"}) {
            object("koikasjad").setActive(action == std::string("koikasjad"));
            object("lahebpeitu").setActive(action == std::string("lahebpeitu"));
            object("asjadkatte").setActive(true);
            picture(std::string("held-axe-") + action + "-" + s.name + ".png");
            expectClear(s, 2);
            homes.push_back(window_->widgets().shown().front());
        }
        EXPECT_EQ(describe(homes[0]), describe(homes[1])) << s.name;
    }
}

// A sound's caption at the bottom of a screen held upright leaves the held axe in sight: switching the
// captions off changes nothing where the axe is drawn.
TEST_F(HeldItemTest, ACaptionLeavesTheHeldAxeInSightOnAnUprightScreen) {
    takeAxe();
    for (const Screen& s : kScreens) {
        if (s.height <= s.width) continue;
        resize(s);
        // The player and what he holds at rest, so that the one frame between the pictures moves nothing.
        steps(60);
        object("heartbeat").get<eh::AudioSource>()->play();
        steps(1);
        ASSERT_FALSE(window_->captions(engine()).empty()) << s.name;
        eh::Window::Picture with = picture(std::string("held-axe-caption-") + s.name + ".png");
        key(SDLK_c);
        steps(1);
        eh::Window::Picture without = window_->capture(engine());
        key(SDLK_c);
        Rect axe = heldRect(object("axe"), s);
        int covered = 0;
        for (int y = int(axe.min.y); y < int(axe.max.y); ++y)
            for (int x = int(axe.min.x); x < int(axe.max.x); ++x) {
                std::size_t i = (std::size_t(y) * with.width + x) * 3;
                covered += std::abs(int(with.rgb[i]) - int(without.rgb[i])) > 40;
            }
        EXPECT_EQ(covered, 0) << s.name << ": the caption covers the axe at " << describe(axe);
    }
}

// Up against a wall or a door the axe is drawn whole, as in the middle of a room: as many pixels change
// when it is taken out of the picture.
TEST_F(HeldItemTest, WallsAndDoorsNeverCutTheHeldAxe) {
    takeAxe();
    auto axePixels = [&](eh::Vec3 at, float yaw, const std::string& name) {
        object("axe").setActive(true);
        stand(at, yaw, 0.0f);
        eh::Window::Picture with = picture("held-axe-" + name + ".png");
        EXPECT_EQ(window_->renderer().stats().held, 2) << name << ": the axe's handle and head";
        object("axe").setActive(false);
        eh::Window::Picture without = window_->capture(engine());
        int changed = 0;
        for (std::size_t i = 0; i < with.rgb.size(); i += 3)
            for (std::size_t c = 0; c < 3; ++c)
                if (std::abs(int(with.rgb[i + c]) - int(without.rgb[i + c])) > 6) {
                    ++changed;
                    break;
                }
        return changed;
    };
    int open = axePixels({437.5f, 319.14f, 1019.0f}, 90.0f, "hall");
    EXPECT_GT(open, kWidth * kHeight / 100);
    const struct Place {
        const char* name;
        eh::Vec3 at;
        float yaw;
    } places[] = {
        {"kitchen-wall", {428.05f, 319.14f, 1008.5f}, 180.0f},
        {"door-1", {440.425f, 319.14f, 1016.45f}, 180.0f},
    };
    for (const Place& p : places) EXPECT_GT(axePixels(p.at, p.yaw, p.name), open * 0.8f) << p.name;
}

}  // namespace
