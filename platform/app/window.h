// The game's window: SDL2 with an OpenGL 3.3 core context, the 3D view, and the scene's widgets drawn over it
// through Dear ImGui.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/caption_board.h"
#include "platform/app/pause_menu.h"
#include "platform/app/safe_area.h"
#include "platform/app/settings.h"
#include "platform/app/settings_page.h"
#include "platform/core/outcome.h"
#include "platform/render/world_letters.h"

struct SDL_Window;
union SDL_Event;

namespace eh {

class AudioOutput;
class Engine;
class PlayerInput;
class Renderer;
class Store;
class WidgetPainter;

// The window could not open; what() is SDL's or OpenGL's reason.
class WindowError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Window {
  public:
    // Opens the window, `width` by `height` points; throws WindowError when there is no display or no
    // OpenGL 3.3 (in a browser, no WebGL2). `beside`, when given, runs on a thread of its own once the
    // display is open, while the window and its GL context open (the sound output opens there); it has
    // finished when the constructor returns or throws.
    explicit Window(const std::string& title, int width = 1280, int height = 720,
                    const std::function<void()>& beside = {});
    // Compiles at once what the first frame does without, the 3D view's shaders, for what cannot wait for
    // them (a window scenario, a benchmark): otherwise betweenFrames() compiles them from the first frame on,
    // and draw() what is still missing before it draws a scene through a camera. Throws WindowError, as the
    // constructor does, when the driver rejects a shader.
    void finishOpening();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Reads the player's settings from `store`, uses them, and keeps every change there. A stored value that
    // cannot be used is said on `log`, which must outlive the window.
    void keepSettingsIn(Store& store, std::ostream& log);
    const Settings& settings() const { return settings_; }
    bool settingsShown() const { return settings_page_.shown(); }
    // Writes the window as a PNG at the first frame whose game time reaches `seconds`, and ends the loop
    // there.
    void screenshotAt(std::filesystem::path file, double seconds);
    // Plays in real time until the player quits or the window is closed. 0, or 1 when the screenshot could
    // not be written.
    int run(Engine& engine);

    // One frame of `dt` game seconds: input, the game's frame (none while paused), drawing, showing it.
    // False once the player has asked to leave, or the screenshot is taken.
    bool step(Engine& engine, double dt);
    // Draws the game as it stands, without stepping it, and reads the picture back: rows top down, RGB.
    struct Picture {
        int width = 0, height = 0;
        std::vector<unsigned char> rgb;
    };
    Picture capture(Engine& engine);
    // Writes capture() as a PNG.
    Outcome writeScreenshot(Engine& engine, const std::filesystem::path& file);
    // Draws the game as it stands into the window's back buffer, without stepping or showing it.
    void draw(Engine& engine);
    // The time between two frames, for what the first frame need not wait for: a part of the 3D view's
    // shaders compiled, the next sound clip made where there is no thread for them. Throws WindowError when
    // the driver rejects a shader, as the window's opening would have.
    void betweenFrames(Engine& engine);
    // Game time stands still: the pause overlay shows, or the window is minimised or out of focus (and shows
    // the overlay when the player comes back).
    bool paused() const { return away_ || pause_.shown() || settings_page_.shown(); }
    // The window went out of sight (minimised, out of focus, a page in a hidden tab) or came back. Whoever
    // comes back finds the pause overlay, not a game already running on.
    void setAway(bool away);
    // The GL context came back empty after it was lost (a phone's browser takes it away in the background or
    // when short of memory): every GPU object, the 3D view's and the widgets', is made again. The game's
    // state never left the CPU.
    Outcome rebuildGpu();
    bool pauseShown() const { return pause_.shown(); }
    // The edges of the screen that a notch, rounded corners or a home bar cover; none unless set.
    void setSafeArea(SafeArea safe);
    // Where the last frame put what the player touches or reads: buttons, the keypad, the move stick's ring,
    // the pause button and the captions, each as its top left and bottom right corners in window points.
    std::vector<std::pair<Vec2, Vec2>> widgetsShown(const Engine& engine) const;
    // Shows the pause overlay, as the player's pause does.
    void pause();
    // The captions showing, the newest last.
    std::vector<std::string> captions(const Engine& engine) const;
    bool captionsOn(Engine& engine) const;
    // The words on what Enter or the gamepad's A would press, as last drawn; empty when there is nothing.
    std::string focused(Engine& engine) const;
    // The 3D view, its shaders compiled (see finishOpening()).
    Renderer& renderer();
    WidgetPainter& widgets() { return *painter_; }
    SDL_Window* sdlWindow() const { return window_; }

  private:
    struct Screenshot {
        std::filesystem::path file;
        double at;
    };

    void close();
    // False once the player has asked to quit.
    bool handleEvents(Engine& engine);
    // Whether the event was for the pause overlay, open or about to open; false on the player's Quit too, in
    // `quit`.
    bool pauseTakes(const SDL_Event& event, Engine& engine, bool& quit);
    // Whether the event was for the settings page, which shows.
    bool settingsTake(const SDL_Event& event, Engine& engine);
    Vec2 size() const;
    // Opens the settings page; going back from it comes back to the pause overlay when it came from there.
    void openSettings(bool from_pause);
    // Uses `settings` at once and keeps them.
    void change(const Settings& settings);
    void toggleCaptions(Engine& engine);
    void useSettings(const Settings& was);
    void sendVolume(Engine& engine);
    Picture readBack() const;

    SDL_Window* window_ = nullptr;
    void* gl_context_ = nullptr;
    bool imgui_context_ = false;
    bool imgui_sdl_ = false;
    bool imgui_gl_ = false;
    std::unique_ptr<Renderer> renderer_;
    std::vector<TextVertex> letters_;
    std::unique_ptr<WidgetPainter> painter_;
    std::unique_ptr<PlayerInput> input_;
    // Minimised or out of focus.
    bool away_ = false;
    // Whether the sounds on the device are held for a pause.
    bool sound_held_ = false;
    PauseMenu pause_;
    SettingsPage settings_page_;
    bool back_to_pause_ = false;
    Settings settings_;
    Store* settings_store_ = nullptr;
    // The volume the sound output was last given, and which output it was.
    const AudioOutput* volume_output_ = nullptr;
    int volume_sent_ = -1;
    CaptionBoard captions_;
    SafeArea safe_;
    std::optional<Screenshot> screenshot_;
    int exit_code_ = 0;
};

}  // namespace eh
