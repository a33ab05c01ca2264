// The game's window: SDL2 with an OpenGL 3.3 core context, the 3D view, and the scene's widgets drawn over it
// through Dear ImGui.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

struct SDL_Window;

namespace eh {

class Engine;
class Renderer;
class WidgetPainter;

// The window could not open; what() is SDL's or OpenGL's reason.
class WindowError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Window {
  public:
    // Opens the window; throws WindowError when there is no display or no OpenGL 3.3.
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Writes the window as a PNG at the first frame whose game time reaches `seconds`, and ends the loop
    // there.
    void screenshotAt(std::filesystem::path file, double seconds);
    // Plays until Escape or the window is closed. 0, or 1 when the screenshot could not be written.
    int run(Engine& engine);

  private:
    struct Screenshot {
        std::filesystem::path file;
        double at;
    };

    void close();
    // False once the player has asked to quit.
    bool handleEvents();
    void draw(Engine& engine);
    bool writeScreenshot(const std::filesystem::path& file) const;

    SDL_Window* window_ = nullptr;
    void* gl_context_ = nullptr;
    bool imgui_context_ = false;
    bool imgui_sdl_ = false;
    bool imgui_gl_ = false;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<WidgetPainter> painter_;
    std::optional<Screenshot> screenshot_;
};

}  // namespace eh
