#include "platform/app/window.h"

// libepoxy's GL header first: it must come before anything else that declares GL.
#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui/backends/imgui_impl_opengl3.h>
#include <imgui/backends/imgui_impl_sdl.h>
#include <imgui/imgui.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

// Static, so it cannot clash with the copy in libstb that ImGui's package links.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_view.h"
#include "platform/render/shaders.h"
#include "platform/ui/widget_painter.h"

namespace eh {

namespace {

// Without vsync (a virtual display, a driver that ignores it) the loop would spin a core; a few hundred
// frames a second is plenty.
constexpr double kShortestFrame = 1.0 / 300.0;

[[noreturn]] void fail(const std::string& what) {
    throw WindowError(what + SDL_GetError());
}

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

}  // namespace

Window::Window() {
    try {
        needDisplay();
        if (SDL_Init(SDL_INIT_VIDEO) != 0) fail("");
        checkDriver();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        // macOS hands out a core context only when it is forward compatible.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("escape-house", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) fail("");
        gl_context_ = SDL_GL_CreateContext(window_);
        if (!gl_context_) fail("no OpenGL 3.3 core context: ");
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
        imgui_gl_ = ImGui_ImplOpenGL3_Init("#version 330 core");
        if (!imgui_gl_) fail("ImGui cannot use OpenGL 3.3: ");

        int w = 0, h = 0, pixels_w = 0;
        SDL_GetWindowSize(window_, &w, &h);
        SDL_GL_GetDrawableSize(window_, &pixels_w, &h);
        painter_ = std::make_unique<WidgetPainter>(w > 0 ? static_cast<float>(pixels_w) / w : 1.0f);
        try {
            renderer_ = std::make_unique<Renderer>();
        } catch (const ShaderError& e) {
            throw WindowError(std::string("the 3D view cannot start: ") + e.what());
        }
    } catch (...) {
        close();
        throw;
    }
}

Window::~Window() {
    close();
}

void Window::close() {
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

void Window::screenshotAt(std::filesystem::path file, double seconds) {
    screenshot_ = Screenshot{std::move(file), seconds};
}

bool Window::handleEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                // The size is read afresh every frame, so a resize needs nothing here.
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
                if (e.window.event == SDL_WINDOWEVENT_LEAVE) painter_->pointerGone();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) painter_->pointerDown(e.button.x, e.button.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) painter_->pointerUp(e.button.x, e.button.y);
                // SDL turns touches into mouse events; a lifted finger leaves nothing hovering.
                if (e.button.which == SDL_TOUCH_MOUSEID) painter_->pointerGone();
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) painter_->pointerMoved(e.motion.x, e.motion.y);
                break;
            case SDL_KEYDOWN: {
                SDL_Keycode k = e.key.keysym.sym;
                if (k == SDLK_ESCAPE) return false;
                if (k == SDLK_BACKSPACE) painter_->keyDown('\b');
                // Holding a key must not press a button over and over.
                if (e.key.repeat) break;
                if (k >= SDLK_0 && k <= SDLK_9) painter_->keyDown(static_cast<char>('0' + (k - SDLK_0)));
                if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
                    painter_->keyDown(static_cast<char>('1' + (k - SDLK_KP_1)));
                if (k == SDLK_KP_0) painter_->keyDown('0');
                if (k == SDLK_RETURN || k == SDLK_KP_ENTER) painter_->keyDown('\n');
                if (k == SDLK_SPACE) painter_->keyDown(' ');
                break;
            }
            default:
                break;
        }
    }
    return true;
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
    renderer_->draw(engine.scene(), w, h, engine.time());

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    painter_->paint(engine);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool Window::writeScreenshot(const std::filesystem::path& file) const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) {
        std::cerr << "cannot take a screenshot of a window with no size\n";
        return false;
    }
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows run bottom up; PNG's top down.
    std::size_t row = static_cast<std::size_t>(w) * 3;
    for (int y = 0; y < h / 2; ++y)
        std::swap_ranges(pixels.begin() + y * row, pixels.begin() + (y + 1) * row,
                         pixels.end() - (y + 1) * row);
    if (!stbi_write_png(file.c_str(), w, h, 3, pixels.data(), static_cast<int>(row))) {
        std::cerr << "cannot write the screenshot " << file.string() << '\n';
        return false;
    }
    return true;
}

int Window::run(Engine& engine) {
    const double ticks_per_second = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (handleEvents()) {
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / ticks_per_second;
        last = now;
        engine.frame(dt);
        draw(engine);
        if (screenshot_ && engine.time() >= screenshot_->at)
            return writeScreenshot(screenshot_->file) ? 0 : 1;
        SDL_GL_SwapWindow(window_);
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / ticks_per_second;
        if (spent < kShortestFrame) SDL_Delay(static_cast<Uint32>((kShortestFrame - spent) * 1000.0) + 1);
    }
    return 0;
}

}  // namespace eh
