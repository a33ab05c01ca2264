// The game's window: SDL2 with an OpenGL 3.3 core context, the 3D view, and the scene's widgets drawn over it
// through Dear ImGui.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

struct SDL_Window;

namespace eh {

class Engine;
class PlayerInput;
class Renderer;
class WidgetPainter;

// The window could not open; what() is SDL's or OpenGL's reason.
class WindowError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Window {
  public:
    // Opens the window, `width` by `height` points; throws WindowError when there is no display or no
    // OpenGL 3.3.
    explicit Window(int width = 1280, int height = 720);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Writes the window as a PNG at the first frame whose game time reaches `seconds`, and ends the loop
    // there.
    void screenshotAt(std::filesystem::path file, double seconds);
    // Plays in real time until the player leaves or the window is closed. 0, or 1 when the screenshot could
    // not be written.
    int run(Engine& engine);

    // One frame of `dt` game seconds: input, the game's frame (none while paused), drawing, showing it.
    // False once the player has asked to leave.
    bool step(Engine& engine, double dt);
    // Draws the game as it stands, without stepping it, and reads the picture back: rows top down, RGB.
    struct Picture {
        int width = 0, height = 0;
        std::vector<unsigned char> rgb;
    };
    Picture capture(Engine& engine);
    // Writes capture() as a PNG; false, with the reason on stderr, when it cannot.
    bool writeScreenshot(Engine& engine, const std::filesystem::path& file);
    // Draws the game as it stands into the window's back buffer, without stepping or showing it.
    void draw(Engine& engine);
    // Minimised or out of focus: game time stands still until the player comes back.
    bool paused() const { return paused_; }
    const Renderer& renderer() const { return *renderer_; }
    Renderer& renderer() { return *renderer_; }
    SDL_Window* sdlWindow() const { return window_; }

  private:
    struct Screenshot {
        std::filesystem::path file;
        double at;
    };

    void close();
    // False once the player has asked to quit.
    bool handleEvents();
    Picture readBack() const;

    SDL_Window* window_ = nullptr;
    void* gl_context_ = nullptr;
    bool imgui_context_ = false;
    bool imgui_sdl_ = false;
    bool imgui_gl_ = false;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<WidgetPainter> painter_;
    std::unique_ptr<PlayerInput> input_;
    bool paused_ = false;
    std::optional<Screenshot> screenshot_;
};

}  // namespace eh
