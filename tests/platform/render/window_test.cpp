// The real window under a real (or virtual) display: pictures of the house and the menu, read back and
// checked where a player would look.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/app/widget_painter.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/model.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_view.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "tests/platform/render/window_fixture.h"

namespace {

struct Region {
    float x0, y0, x1, y1;  // fractions of the picture
};

class WindowTest : public WindowFixture {
  protected:
    eh::Vec3 lampPosition() { return engine().scene().find("house/treatment_room/lamp")->position(); }
    // Where a world point lands in the picture, as fractions of it.
    eh::Vec2 onScreen(eh::Vec3 p) {
        auto view = eh::cameraView(engine().scene(), static_cast<float>(kWidth) / kHeight);
        glm::vec4 clip = view->projection * view->view * glm::vec4(p, 1.0f);
        return {0.5f + 0.5f * clip.x / clip.w, 0.5f - 0.5f * clip.y / clip.w};
    }

    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window_->sdlWindow());
        e.window.event = what;
        SDL_PushEvent(&e);
    }

    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }

    static float luminance(const eh::Window::Picture& p, int x, int y) {
        const unsigned char* c = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
        return 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2];
    }
    static float mean(const eh::Window::Picture& p, Region r) {
        double sum = 0;
        int n = 0;
        for (int y = static_cast<int>(r.y0 * p.height); y < static_cast<int>(r.y1 * p.height); ++y)
            for (int x = static_cast<int>(r.x0 * p.width); x < static_cast<int>(r.x1 * p.width); ++x, ++n)
                sum += luminance(p, std::clamp(x, 0, p.width - 1), std::clamp(y, 0, p.height - 1));
        return n ? static_cast<float>(sum / n) : 0.0f;
    }
    static Region around(eh::Vec2 at, float half) {
        return {at.x - half, at.y - half, at.x + half, at.y + half};
    }
};

// The treatment room seen from its north end, looking south at its lamp.
const eh::Vec3 kTreatmentRoom{432.8f, 319.14f, 1014.6f};

TEST_F(WindowTest, TheHouseIsDrawnAndItsLampsOutshineTheCorners) {
    standInHouse(kTreatmentRoom, 180.0f, 10.0f);
    eh::Window::Picture p = window_->capture(engine());
    ASSERT_EQ(p.width, kWidth);
    float whole = mean(p, {0, 0, 1, 1});
    EXPECT_GT(whole, 20.0f) << "the room is nearly black";
    // Not one flat colour: walls, floor and ceiling differ.
    EXPECT_GT(std::abs(mean(p, {0.3f, 0.85f, 0.7f, 1.0f}) - mean(p, {0.3f, 0.0f, 0.7f, 0.1f})), 5.0f);

    // The floor under the lamp against the floor in the far corners of the room.
    eh::Vec3 lamp = lampPosition();
    eh::Vec2 under = onScreen({lamp.x, 318.2f, lamp.z});
    eh::Vec2 corner1 = onScreen({430.7f, 318.2f, 1008.3f}), corner2 = onScreen({435.8f, 318.2f, 1008.3f});
    for (eh::Vec2 at : {under, corner1, corner2}) {
        ASSERT_GT(at.x, 0.0f);
        ASSERT_LT(at.x, 1.0f);
    }
    float corners = (mean(p, around(corner1, 0.01f)) + mean(p, around(corner2, 0.01f))) / 2;
    EXPECT_GT(mean(p, around(under, 0.01f)), corners * 1.3f);
}

TEST_F(WindowTest, WithoutAmbientLightOnlyTheLampsLight) {
    standInHouse(kTreatmentRoom, 180.0f, 10.0f);
    float lit = mean(window_->capture(engine()), {0, 0, 1, 1});
    engine().scene().setAmbientLight(0.0f);
    eh::Window::Picture dark = window_->capture(engine());
    EXPECT_LT(mean(dark, {0, 0, 1, 1}), lit);
    eh::Vec2 lamp = onScreen(lampPosition());
    EXPECT_GT(mean(dark, around(lamp, 0.015f)), 40.0f) << "the lamp went out with the ambient light";

    // And with every lamp off too, nothing is left to see.
    for (auto& o : engine().scene().objects())
        if (o->get<eh::Light>()) o->setActive(false);
    eh::Window::Picture black = window_->capture(engine());
    EXPECT_LT(mean(black, {0, 0, 1, 1}), 2.0f);
}

// Facing south (-z), +x lies on the left of the picture: the lamp, the brightest spot of the room once the
// fill light and the player's own torch are out, is found on the side that the world's axes say, whatever
// the view matrices think.
TEST_F(WindowTest, ThePictureIsNotMirrored) {
    struct Case {
        float x;
        bool lamp_on_the_right;
    };
    const Case cases[] = {{431.6f, false}, {434.6f, true}};
    for (const Case& c : cases) {
        standInHouse({c.x, 319.14f, 1014.6f}, 180.0f, 0.0f);
        engine().scene().setAmbientLight(0.0f);
        object("taskulamp").setActive(false);
        eh::Window::Picture p = window_->capture(engine());
        int brightest_x = 0;
        float brightest = -1.0f;
        for (int y = 0; y < p.height / 2; ++y)
            for (int x = 0; x < p.width; ++x)
                // Not the dot in the middle, which is drawn over the room.
                if (float l = luminance(p, x, y); l > brightest && std::abs(x - p.width / 2) > 8) {
                    brightest = l;
                    brightest_x = x;
                }
        EXPECT_EQ(brightest_x > p.width / 2, c.lamp_on_the_right) << "standing at x " << c.x;
    }
}

// Door 1's leaf seen close and from the side, where its boards, joints and grain grow finer than the pixels:
// no pixel stands out from all four of its neighbours, as the dots of a pattern that aliases do.
TEST_F(WindowTest, ADoorLeafUpCloseHasNoSpeckle) {
    standInHouse({438.2f, 319.14f, 1016.45f}, 150.0f, 20.0f);
    // The buttons' captions have sharp corners of their own.
    object("pohicanvas").get<eh::Canvas>()->enabled = false;
    eh::Window::Picture p = window_->capture(engine());
    int specks = 0;
    for (int y = 1; y + 1 < p.height; ++y)
        for (int x = 1; x + 1 < p.width; ++x) {
            float l = luminance(p, x, y);
            float around[] = {luminance(p, x - 1, y), luminance(p, x + 1, y), luminance(p, x, y - 1),
                              luminance(p, x, y + 1)};
            auto darker = [&](float n) { return l < n - 5.0f; };
            auto lighter = [&](float n) { return l > n + 5.0f; };
            specks += std::all_of(std::begin(around), std::end(around), darker) ||
                      std::all_of(std::begin(around), std::end(around), lighter);
        }
    EXPECT_LE(specks, 3);
}

TEST_F(WindowTest, FewDrawCallsForAWholeRoom) {
    standInHouse(kTreatmentRoom, 180.0f, 10.0f);
    window_->capture(engine());
    const eh::Renderer::Stats& s = window_->renderer().stats();
    EXPECT_TRUE(s.camera);
    EXPECT_GT(s.models, 100);
    EXPECT_LE(s.draw_calls, 400);
}

// Leaving out what the walls hide must not change the picture: from the middle of every room, facing
// each way, the two pictures may differ only in a few pixels seen through gaps finer than the map's cells.
TEST_F(WindowTest, LeavingOutHiddenModelsKeepsThePicture) {
    const struct Place {
        const char* room;
        eh::Vec3 at;
    } places[] = {
        {"kitchen", {428.6f, 319.14f, 1012.0f}},
        {"treatment room", {433.25f, 319.14f, 1012.0f}},
        {"examination room", {438.5f, 319.14f, 1012.0f}},
        {"office", {444.7f, 319.14f, 1012.0f}},
        {"hall, west", {428.5f, 319.14f, 1019.0f}},
        {"hall, middle", {437.5f, 319.14f, 1019.0f}},
        {"hall, east", {445.0f, 319.14f, 1019.0f}},
        {"study", {431.0f, 319.14f, 1024.7f}},
        {"stair room", {440.0f, 319.14f, 1024.7f}},
        {"box room", {446.0f, 319.14f, 1024.7f}},
        {"cellar", {438.0f, 316.3f, 1023.3f}},
        {"foot of the stairs", {436.0f, 316.3f, 1021.5f}},
    };
    standInHouse(places[0].at, 0.0f, 0.0f);
    eh::SceneObject& player = object("pohimangija");
    int left_out = 0;
    for (const Place& place : places)
        for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
            player.setPosition(place.at);
            player.setRotation(eh::angleAxis(yaw, eh::kUp));
            window_->renderer().leaveOutHidden(false);
            eh::Window::Picture all = window_->capture(engine());
            window_->renderer().leaveOutHidden(true);
            eh::Window::Picture culled = window_->capture(engine());
            left_out += window_->renderer().stats().hidden;
            ASSERT_EQ(all.rgb.size(), culled.rgb.size());
            std::size_t differing = 0;
            for (std::size_t i = 0; i < all.rgb.size(); i += 3)
                for (std::size_t c = 0; c < 3; ++c)
                    if (std::abs(int(all.rgb[i + c]) - int(culled.rgb[i + c])) > 6) {
                        ++differing;
                        break;
                    }
            EXPECT_LE(differing, all.rgb.size() / 3 / 1000) << place.room << ", facing " << yaw;
        }
    window_->renderer().leaveOutHidden(true);
    // A model a room is left out for every view, or nothing is gained.
    EXPECT_GT(left_out, std::size(places) * 4 * 100);
}

// A context that came back empty gets every GPU object made again: the same picture, the pause overlay's
// words included.
TEST_F(WindowTest, AfterTheGpuIsRebuiltTheSamePictureIsDrawn) {
    standInHouse(kTreatmentRoom, 180.0f, 10.0f);
    window_->pause();
    eh::Window::Picture before = window_->capture(engine());
    int draw_calls = window_->renderer().stats().draw_calls;
    ASSERT_TRUE(window_->rebuildGpu());
    eh::Window::Picture after = window_->capture(engine());
    EXPECT_EQ(window_->renderer().stats().draw_calls, draw_calls);
    EXPECT_TRUE(before.rgb == after.rgb);
    EXPECT_GT(mean(after, {0, 0, 1, 1}), 5.0f);
}

// A phone's notch, rounded corners and home bar: nothing the player touches or reads sits under them.
TEST_F(WindowTest, NothingThePlayerTouchesOrReadsSitsUnderTheCoveredEdges) {
    const eh::SafeArea safe{12.0f, 47.0f, 21.0f, 47.0f};
    window_->setSafeArea(safe);
    // A phone's fingertip, so that the keypad fits this small window at all.
    window_->widgets().setFingertip(40.0f);
    auto insideSafeArea = [&](const std::string& where, std::size_t at_least) {
        auto shown = window_->widgetsShown(engine());
        EXPECT_GE(shown.size(), at_least) << where;
        for (auto& [min, max] : shown) {
            EXPECT_GE(min.x, safe.left) << where;
            EXPECT_GE(min.y, safe.top) << where;
            EXPECT_LE(max.x, kWidth - safe.right) << where;
            EXPECT_LE(max.y, kHeight - safe.bottom) << where;
        }
    };
    engine().load("avastseeen");
    steps(2);
    insideSafeArea("the menu", 2);
    // At a door: its button, a thumb landed under the notch on the stick, the pause button, the heart heard.
    standInHouse({431.6f, 319.14f, 1015.45f}, 0.0f, 5.0f);
    object("doktor").setActive(false);
    finger(SDL_FINGERDOWN, 1, 0.01f, 0.7f);
    steps(2);
    object("heartbeat").get<eh::AudioSource>()->play();
    steps(1);
    insideSafeArea("at a door", 4);
    engine().keyboard().open("");
    steps(2);
    insideSafeArea("at the keypad", 2);
    engine().keyboard().close();
    // The settings page, from the pause overlay: Settings is its third choice.
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_DOWN, SDLK_DOWN, SDLK_RETURN}) {
        key(k);
        steps(1);
    }
    ASSERT_TRUE(window_->settingsShown());
    insideSafeArea("on the settings page", 8);
}

TEST_F(WindowTest, AButtonsCaptionIsDrawnOnTheButton) {
    engine().load("avastseeen");
    steps(2);
    eh::Window::Picture p = window_->capture(engine());
    auto& mangu = *object("mangu").get<eh::Button>();
    eh::Vec2 centre{mangu.anchor[0], mangu.anchor[1]};
    auto whiteIn = [&](Region r) {
        int n = 0;
        for (int y = static_cast<int>(r.y0 * p.height); y < static_cast<int>(r.y1 * p.height); ++y)
            for (int x = static_cast<int>(r.x0 * p.width); x < static_cast<int>(r.x1 * p.width); ++x)
                n += luminance(p, x, y) > 200.0f;
        return n;
    };
    // "START" in white inside the plate; the same band beside the plate is bare.
    EXPECT_GT(whiteIn({centre.x - 0.06f, centre.y - 0.03f, centre.x + 0.06f, centre.y + 0.03f}), 100);
    EXPECT_EQ(whiteIn({0.0f, centre.y - 0.03f, 0.25f, centre.y + 0.03f}), 0);
}

// Away from the window the game stands still; back, it waits under the pause overlay until Resume.
TEST_F(WindowTest, LostFocusStopsGameTimeAndTheReturnFindsTheGamePaused) {
    engine().load("avastseeen");
    steps(2);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    steps(1);
    double stopped = engine().time();
    steps(30);
    EXPECT_TRUE(window_->paused());
    EXPECT_EQ(engine().time(), stopped);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    steps(30);
    EXPECT_TRUE(window_->pauseShown());
    EXPECT_EQ(engine().time(), stopped);
    key(SDLK_RETURN);
    steps(30);
    EXPECT_FALSE(window_->paused());
    EXPECT_GT(engine().time(), stopped);
}

TEST_F(WindowTest, ShrunkToOnePixelTheGamePlaysOnAndGrownBackItIsDrawnAgain) {
    // In the house and in the menu, where the buttons are laid out for the window's size.
    for (const char* scene : {"mainscene", "avastseeen"}) {
        if (std::string(scene) == "mainscene")
            standInHouse(kTreatmentRoom, 180.0f, 10.0f);
        else
            engine().load(scene);
        SDL_SetWindowSize(window_->sdlWindow(), 1, 1);
        double before = engine().time();
        steps(30);
        EXPECT_GT(engine().time(), before) << scene;
        EXPECT_LE(window_->capture(engine()).width, 1) << scene;

        SDL_SetWindowSize(window_->sdlWindow(), kWidth, kHeight);
        steps(2);
        eh::Window::Picture p = window_->capture(engine());
        ASSERT_EQ(p.width, kWidth) << scene;
        EXPECT_GT(mean(p, {0, 0, 1, 1}), 2.0f) << scene << " is not drawn again";
    }
}

TEST_F(WindowTest, EscapePausesAndQuitLeavesTheGame) {
    standInHouse(kTreatmentRoom, 180.0f, 10.0f);
    key(SDLK_ESCAPE);
    EXPECT_TRUE(window_->step(engine(), kDt));
    double stopped = engine().time();
    EXPECT_TRUE(window_->pauseShown());
    // The overlay darkens the stopped game behind it.
    float lit = mean(window_->capture(engine()), {0, 0, 1, 1});
    key(SDLK_ESCAPE);
    steps(1);
    EXPECT_FALSE(window_->paused());
    EXPECT_GT(mean(window_->capture(engine()), {0, 0, 1, 1}), lit * 1.3f);

    // Quit is the last of Resume, the captions, the settings and Quit.
    key(SDLK_ESCAPE);
    for (int i = 0; i < 3; ++i) key(SDLK_DOWN);
    EXPECT_TRUE(window_->step(engine(), kDt));
    EXPECT_EQ(window_->focused(engine()), "Quit");
    key(SDLK_RETURN);
    EXPECT_FALSE(window_->step(engine(), kDt)) << "Quit did not leave";
    EXPECT_EQ(engine().time(), stopped + kDt);
}

// Under the pause overlay the lines of the game behind it no longer read: "You wake up..." makes next to no
// difference to the picture.
TEST_F(WindowTest, ThePauseOverlayHidesTheWordsBehindIt) {
    engine().load("mainscene");
    object("doktor").setActive(false);
    steps(2);
    window_->pause();
    auto picture = [&](bool words) {
        object("heraamine").setActive(words);
        return window_->capture(engine());
    };
    eh::Window::Picture with = picture(true), without = picture(false);
    float most = 0.0f;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x)
            most = std::max(most, std::abs(luminance(with, x, y) - luminance(without, x, y)));
    EXPECT_LT(most, 30.0f);
}

TEST_F(WindowTest, TheArrowsAndEnterOpenTheMoreGamesPage) {
    engine().load("avastseeen");
    steps(2);
    key(SDLK_DOWN);
    key(SDLK_RETURN);
    steps(2);
    EXPECT_EQ(web_->opened().size(), 1u);
}

// The dot in the middle shows only while the player walks about: not while he hides, pinned in place, nor
// at the keypad. The room is dark, so only the dot can light the middle brightly; the keypad's dark plates
// may lie under it.
// The browser reports a new drawing buffer (fewer pixels when frames run slow) as a resize of a window whose
// size stays: the thumb on the stick must keep walking.
TEST_F(WindowTest, AResizeThatKeepsTheWindowsSizeKeepsTheWalkingThumbsPush) {
    standInHouse(kTreatmentRoom, 180.0f, 10.0f);
    object("doktor").setActive(false);
    eh::Vec3 from = object("pohimangija").position();
    finger(SDL_FINGERDOWN, 1, 0.2f, 0.7f);
    steps(1);
    windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    finger(SDL_FINGERMOTION, 1, 0.2f, 0.5f);
    steps(30);
    eh::Vec3 to = object("pohimangija").position();
    finger(SDL_FINGERUP, 1, 0.2f, 0.5f);
    EXPECT_GT(std::hypot(to.x - from.x, to.z - from.z), 0.1f);
}

TEST_F(WindowTest, TheCentreDotShowsWhileThePlayerWalks) {
    standInHouse(kTreatmentRoom, 180.0f, 10.0f);
    engine().scene().setAmbientLight(0.0f);
    object("taskulamp").setActive(false);
    for (auto& o : engine().scene().objects())
        if (o->get<eh::Light>()) o->setActive(false);
    auto middle = [&] {
        steps(1);
        return mean(window_->capture(engine()), around({0.5f, 0.5f}, 0.004f));
    };
    EXPECT_GT(middle(), 100.0f) << "walking";
    auto* body = object("pohimangija").get<eh::Rigidbody>();
    body->setKinematic(true);
    EXPECT_LT(middle(), 5.0f) << "hiding";
    body->setKinematic(false);
    engine().keyboard().open("");
    EXPECT_LT(middle(), 60.0f) << "at the keypad";
}

// No sound device here: the captions are on without being asked, and a sound heard shows its line at the
// bottom of the screen until C switches them off.
TEST_F(WindowTest, ASoundsCaptionShowsAtTheBottomUntilCaptionsAreSwitchedOff) {
    standInHouse(kTreatmentRoom, 180.0f, 10.0f);
    EXPECT_TRUE(window_->captionsOn(engine()));
    object("doktor").setActive(false);
    ASSERT_TRUE(window_->captions(engine()).empty());
    const Region bottom{0.4f, 0.9f, 0.6f, 0.97f};
    float bare = mean(window_->capture(engine()), bottom);
    object("heartbeat").get<eh::AudioSource>()->play();
    steps(1);
    EXPECT_EQ(window_->captions(engine()), std::vector<std::string>{"Your heart pounds"});
    EXPECT_GT(std::abs(mean(window_->capture(engine()), bottom) - bare), 15.0f);
    key(SDLK_c);
    steps(1);
    EXPECT_FALSE(window_->captionsOn(engine()));
    EXPECT_TRUE(window_->captions(engine()).empty());
    // The player settles a little on his feet meanwhile.
    EXPECT_NEAR(mean(window_->capture(engine()), bottom), bare, 4.0f);
}

// stb's own writer reports success on a full disk, with nothing written.
TEST_F(WindowTest, AScreenshotThatCannotBeWrittenSaysWhy) {
    engine().load("splash");
    steps(1);
    const std::pair<std::string, std::string> cases[] = {
        {"/dev/full", "No space left on device"},
        {"/nonexistent-folder/shot.png", "No such file or directory"},
    };
    for (const auto& [file, why] : cases) {
        eh::Outcome written = window_->writeScreenshot(engine(), file);
        EXPECT_FALSE(written) << file;
        EXPECT_EQ(written.why(), "cannot write " + file + ": " + why);
    }
}

}  // namespace
