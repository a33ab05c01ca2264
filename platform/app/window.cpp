#include "platform/app/window.h"

// The GL header first: libepoxy's must come before anything else that declares GL.
#include <SDL.h>
#include <imgui/backends/imgui_impl_opengl3.h>
#include <imgui/backends/imgui_impl_sdl.h>
#include <imgui/imgui.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/buzz.h"
#include "platform/app/centre_dot.h"
#include "platform/app/compose_keys_off.h"
#include "platform/app/font_texture.h"
#include "platform/app/picture_choice.h"
#include "platform/app/player_input.h"
#include "platform/app/widget_painter.h"
#include "platform/app/world_text.h"
#include "platform/audio/audio_device.h"
#include "platform/core/png_file.h"
#include "platform/core/program_name.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/render/gl.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_view.h"
#include "platform/render/shaders.h"
#include "platform/store/store.h"

namespace eh {

namespace {

// Without vsync (a virtual display, a driver that ignores it) the loop would spin a core; a few hundred
// frames a second is plenty.
constexpr double kShortestFrame = 1.0 / 300.0;

[[noreturn]] void fail(const std::string& what) {
    throw WindowError(what + SDL_GetError());
}

// What the window draws with, for its messages.
#if defined(__EMSCRIPTEN__)
constexpr const char* kGlName = "WebGL2";
#else
constexpr const char* kGlName = "OpenGL 3.3 core";
#endif

// SDL falls back to drawing off screen when there is no display, which would leave a game nobody can see
// running for ever. Those drivers are only for someone who names them in SDL_VIDEODRIVER.
void needDisplay() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return;
#if defined(__linux__) && !defined(__ANDROID__)
    // Checked before SDL looks, so the Wayland library does not print its own complaint first.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        throw WindowError("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
#endif
}

void checkDriver() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked))
        throw WindowError("no display (SDL found only its " + driver + " driver)");
}

// A shader the driver rejects stops the window as if it had not opened, whenever it is compiled.
template <typename Use>
auto shadersChecked(Use use) {
    try {
        return use();
    } catch (const ShaderError& e) {
        throw WindowError(std::string("the 3D view cannot start: ") + e.what());
    }
}

// The version line of ImGui's shaders, for the context's GL flavour.
const char* imguiGlsl() {
    return desktopGl() ? "#version 330 core" : "#version 300 es";
}

// 9.5 mm in window points, the least a thumb hits without a second try. Displays that do not say their
// density are taken at 160 pixels an inch, a phone's baseline.
float fingertipPoints(SDL_Window* window, float pixel_scale) {
    float dpi = 0.0f;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || dpi < 50.0f ||
        dpi > 1000.0f)
        dpi = 160.0f * pixel_scale;
    return 9.5f / 25.4f * dpi / std::max(pixel_scale, 1.0f);
}

}  // namespace

Window::Window(const std::string& title, int width, int height, const std::function<void()>& beside) {
    std::future<void> alongside;
    try {
        needDisplay();
        // Fingers are read as fingers. SDL's mouse copies of them would move its one pointer to every tap,
        // and the next real mouse event (a browser sends some on its own, as the page changes) would then
        // look like a leap of the mouse across the screen, and turn the view.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        {
            ComposeKeysOff while_the_display_opens;
            if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0 && SDL_Init(SDL_INIT_VIDEO) != 0)
                fail("");
        }
        checkDriver();
        if (beside) alongside = std::async(std::launch::async, beside);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
#if defined(__EMSCRIPTEN__)
        // WebGL2, which is GLES 3.0.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        // macOS hands out a core context only when it is forward compatible.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ =
            SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) fail("");
        gl_context_ = SDL_GL_CreateContext(window_);
        if (!gl_context_) fail(std::string("no ") + kGlName + " context: ");
        SDL_GL_MakeCurrent(window_, gl_context_);
        SDL_GL_SetSwapInterval(1);

        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        imgui_context_ = true;
        ImGuiIO& io = ImGui::GetIO();
        // The game keeps no ImGui layout between runs.
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        imgui_sdl_ = ImGui_ImplSDL2_InitForOpenGL(window_, gl_context_);
        if (!imgui_sdl_) fail("ImGui cannot use the SDL window: ");
        imgui_gl_ = ImGui_ImplOpenGL3_Init(imguiGlsl());
        if (!imgui_gl_) fail(std::string("ImGui cannot use ") + kGlName + ": ");

        int w = 0, h = 0, pixels_w = 0;
        SDL_GetWindowSize(window_, &w, &h);
        SDL_GL_GetDrawableSize(window_, &pixels_w, &h);
        float pixel_scale = w > 0 ? static_cast<float>(pixels_w) / w : 1.0f;
        painter_ = std::make_unique<WidgetPainter>(pixel_scale);
        painter_->setFingertip(fingertipPoints(window_, pixel_scale));
        input_ = std::make_unique<PlayerInput>(window_, *painter_);
        renderer_ = std::make_unique<Renderer>();
        if (alongside.valid()) alongside.get();
    } catch (...) {
        if (alongside.valid()) alongside.wait();
        close();
        throw;
    }
}

Window::~Window() {
    close();
}

void Window::close() {
    input_.reset();
    renderer_.reset();
    painter_.reset();
    if (imgui_gl_) ImGui_ImplOpenGL3_Shutdown();
    if (imgui_sdl_) ImGui_ImplSDL2_Shutdown();
    if (imgui_context_) ImGui::DestroyContext();
    imgui_gl_ = imgui_sdl_ = imgui_context_ = false;
    if (gl_context_) SDL_GL_DeleteContext(gl_context_);
    gl_context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
}

void Window::finishOpening() {
    shadersChecked([&] { renderer_->compileAll(); });
}

Renderer& Window::renderer() {
    finishOpening();
    return *renderer_;
}

Outcome Window::rebuildGpu() {
    SDL_GL_MakeCurrent(window_, gl_context_);
    // ImGui's back end keeps the sizes of the buffers it dropped: only a fresh start forgets them.
    ImGui_ImplOpenGL3_Shutdown();
    imgui_gl_ = ImGui_ImplOpenGL3_Init(imguiGlsl());
    if (!imgui_gl_) return Outcome::failed(std::string("ImGui cannot use ") + kGlName + " again");
    try {
        renderer_->rebuild();
    } catch (const ShaderError& e) {
        return Outcome::failed(std::string("the 3D view cannot start again: ") + e.what());
    }
    return Outcome::ok();
}

void Window::screenshotAt(std::filesystem::path file, double seconds) {
    screenshot_ = Screenshot{std::move(file), seconds};
}

void Window::pause() {
    input_->letGo();
    pause_.show();
}

void Window::setAway(bool away) {
    if (away) pause();
    away_ = away;
}

void Window::keepSettingsIn(Store& store, std::ostream& log) {
    settings_store_ = &store;
    Settings was = settings_;
    settings_ = readSettings(store, log);
    useSettings(was);
}

void Window::useSettings(const Settings& was) {
    input_->useSettings(settings_);
    captions_.choose(settings_.captions);
    allowBuzz(settings_.vibration);
    if (settings_.picture != was.picture) choosePicture(settings_.picture);
}

void Window::change(const Settings& settings) {
    Settings was = std::exchange(settings_, settings);
    useSettings(was);
    if (settings_store_) keepSettings(*settings_store_, settings_);
}

void Window::toggleCaptions(Engine& engine) {
    Settings s = settings_;
    s.captions = !captions_.on(engine.audio());
    change(s);
}

void Window::sendVolume(Engine& engine) {
    AudioOutput* sound = engine.audio().output();
    if (!sound || (sound == volume_output_ && settings_.volume == volume_sent_)) return;
    sound->setVolume(static_cast<float>(settings_.volume) / static_cast<float>(Settings::kLoudest));
    volume_output_ = sound;
    volume_sent_ = settings_.volume;
}

Vec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::openSettings(bool from_pause) {
    input_->letGo();
    pause_.hide();
    back_to_pause_ = from_pause;
    settings_page_.show({pictureChoosable(), canBuzz()});
}

bool Window::settingsTake(const SDL_Event& e, Engine& engine) {
    if (!settings_page_.shown()) return false;
    Settings s = settings_;
    switch (settings_page_.handle(e, size(), s, captions_.on(engine.audio()))) {
        case SettingsPage::Result::kChanged:
            change(s);
            break;
        case SettingsPage::Result::kBack:
            settings_page_.hide();
            if (back_to_pause_) pause_.show();
            break;
        case SettingsPage::Result::kNone:
            break;
    }
    return true;
}

bool Window::pauseTakes(const SDL_Event& e, Engine& engine, bool& quit) {
    Vec2 size = this->size();
    if (!pause_.shown()) {
        bool opens = false;
        if (!pause_.cornerTakes(e, size, opens)) return false;
        if (opens) pause();
        return true;
    }
    switch (pause_.handle(e, size)) {
        case PauseMenu::Choice::kResume:
            pause_.hide();
            break;
        case PauseMenu::Choice::kCaptions:
            toggleCaptions(engine);
            break;
        case PauseMenu::Choice::kSettings:
            openSettings(true);
            break;
        case PauseMenu::Choice::kQuit:
            quit = true;
            break;
        case PauseMenu::Choice::kNone:
            break;
    }
    return true;
}

bool Window::handleEvents(Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        if (e.type == SDL_QUIT) return false;
        if (e.type == SDL_WINDOWEVENT) {
            // The size is read afresh every frame.
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return false;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    input_->resized();
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    painter_->mouseGone();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    setAway(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    setAway(false);
                    break;
                default:
                    break;
            }
            continue;
        }
        if (settingsTake(e, engine)) continue;
        bool quit = false;
        if (pauseTakes(e, engine, quit)) {
            if (quit) return false;
            continue;
        }
        switch (input_->handle(e)) {
            case PlayerInput::Request::kPause:
                pause();
                break;
            case PlayerInput::Request::kCaptions:
                toggleCaptions(engine);
                break;
            case PlayerInput::Request::kNone:
                break;
        }
    }
    return true;
}

void Window::setSafeArea(SafeArea safe) {
    safe_ = safe;
    painter_->setSafeArea(safe);
    pause_.setSafeArea(safe);
    settings_page_.setSafeArea(safe);
}

std::vector<std::pair<Vec2, Vec2>> Window::widgetsShown(const Engine& engine) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    Vec2 size{static_cast<float>(w), static_cast<float>(h)};
    std::vector<std::pair<Vec2, Vec2>> shown;
    for (const WidgetPainter::Rect& r : painter_->shown())
        shown.push_back({{r.min.x, r.min.y}, {r.max.x, r.max.y}});
    if (auto corner = pause_.cornerShown(size)) shown.push_back(*corner);
    for (const auto& control : settings_page_.controlsShown(size)) shown.push_back(control);
    for (const CaptionBoard::Box& b : captions_.boxes(engine.time(), size, safe_))
        shown.push_back({b.min, b.max});
    return shown;
}

std::vector<std::string> Window::captions(const Engine& engine) const {
    return captions_.lines(engine.time());
}

bool Window::captionsOn(Engine& engine) const {
    return captions_.on(engine.audio());
}

std::string Window::focused(Engine& engine) const {
    if (settings_page_.shown()) return settings_page_.focused(settings_, captionsOn(engine));
    return pause_.shown() ? pause_.focused(captionsOn(engine)) : painter_->focused();
}

void Window::draw(Engine& engine) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    glViewport(0, 0, std::max(w, 0), std::max(h, 0));
    if (activeCamera(engine.scene())) {
        // The colour the fog fades to, so the far end of a long hall melts into it.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    } else {
        // Menus: near black, a little lighter where the scene is lit.
        float light = std::clamp(engine.scene().ambientLight(), 0.0f, 1.0f);
        glClearColor(0.012f + 0.05f * light, 0.010f + 0.04f * light, 0.012f + 0.04f * light, 1.0f);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    shadersChecked([&] {
        renderer_->draw(engine.scene(), w, h, engine.time(), worldLetters(engine.scene(), letters_));
    });

    ImGui_ImplOpenGL3_NewFrame();
    slimFontTexture();
    ImGui_ImplSDL2_NewFrame();
    // Two frames on one tick of the clock (the browser's animation frames can share a timestamp) would give
    // ImGui no time between them, which it refuses.
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = std::max(io.DeltaTime, 1e-6f);
    ImGui::NewFrame();
    painter_->paint(engine);
    if (input_->walking() && !paused()) paintCentreDot();
    captions_.paint(engine.time(), safe_);
    pause_.paint(captions_.on(engine.audio()));
    settings_page_.paint(settings_, captions_.on(engine.audio()));
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

Window::Picture Window::readBack() const {
    Picture p;
    SDL_GL_GetDrawableSize(window_, &p.width, &p.height);
    if (p.width <= 0 || p.height <= 0) return {};
    p.rgb.resize(static_cast<std::size_t>(p.width) * p.height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, p.width, p.height, GL_RGB, GL_UNSIGNED_BYTE, p.rgb.data());
    // OpenGL's rows run bottom up; a picture's top down.
    std::size_t row = static_cast<std::size_t>(p.width) * 3;
    for (int y = 0; y < p.height / 2; ++y)
        std::swap_ranges(p.rgb.begin() + y * row, p.rgb.begin() + (y + 1) * row, p.rgb.end() - (y + 1) * row);
    return p;
}

Window::Picture Window::capture(Engine& engine) {
    draw(engine);
    return readBack();
}

Outcome Window::writeScreenshot(Engine& engine, const std::filesystem::path& file) {
    Picture p = capture(engine);
    if (p.rgb.empty()) return Outcome::failed("cannot take a screenshot of a window with no size");
    return writePng(file, p.width, p.height, p.rgb);
}

bool Window::step(Engine& engine, double dt) {
    if (!handleEvents(engine)) return false;
    sendVolume(engine);
    if (AudioOutput* sound = engine.audio().output(); sound && sound_held_ != paused()) {
        sound_held_ = paused();
        sound->setPaused(sound_held_);
    }
    if (!paused()) {
        input_->apply(engine, dt);
        engine.frame(dt);
        captions_.hear(engine.audio(), engine.time());
        // The screenshot is of the frame whose game time reaches the moment, before it is shown.
        if (screenshot_ && engine.time() >= screenshot_->at) {
            Outcome written = writeScreenshot(engine, screenshot_->file);
            if (!written) std::cerr << programName() << ": " << written.why() << '\n';
            exit_code_ = written ? 0 : 1;
            return false;
        }
    }
    draw(engine);
    // The menu's gear, pressed in the paint just done.
    if (painter_->takeSettingsAsked()) openSettings(false);
    SDL_GL_SwapWindow(window_);
    return true;
}

void Window::betweenFrames(Engine& engine) {
    shadersChecked([&] { renderer_->compileSome(); });
    if (AudioOutput* sound = engine.audio().output()) sound->betweenFrames();
}

int Window::run(Engine& engine) {
    const double ticks_per_second = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (true) {
        Uint64 now = SDL_GetPerformanceCounter();
        // A paused game counts none of the time it stood still.
        double dt = paused() ? 0.0 : static_cast<double>(now - last) / ticks_per_second;
        last = now;
        if (!step(engine, dt)) return exit_code_;
        betweenFrames(engine);
        if (paused()) {
            // Nothing moves while paused: sleep until something happens.
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / ticks_per_second;
        if (spent < kShortestFrame) SDL_Delay(static_cast<Uint32>((kShortestFrame - spent) * 1000.0) + 1);
    }
}

}  // namespace eh
