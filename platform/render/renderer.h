// Draws a scene's models and lamps, and the letters standing in it, through its first active camera, with
// OpenGL 3.3 core.
// Part of the window library; a headless build never links it.
#pragma once

#include <memory>

#include "platform/render/world_letters.h"

namespace eh {

class Scene;

class Renderer {
  public:
    // Needs the window's OpenGL context current: builds the unit meshes. The shaders are compiled later, by
    // compileSome() or compileAll(), or else by the first draw through a camera.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // A part of the shaders not compiled yet, for the time between two frames: true once every one is.
    // Throws ShaderError when the driver rejects a shader.
    bool compileSome();
    // Every shader not compiled yet. Throws ShaderError.
    void compileAll();

    // Draws over the bound framebuffer's rectangle (0, 0, width, height) without clearing it. A scene
    // without an active camera draws nothing. `time` in game seconds drives the lamps' flicker. Compiles the
    // shaders still missing first, and throws ShaderError as compileAll().
    void draw(const Scene& scene, int width, int height, double time = 0.0, const WorldLetters& letters = {});

    // Every GPU object dropped and made again, for a context that came back empty (a phone's browser takes it
    // away in the background); what it draws is the same as before. Compiles every shader at once, and
    // throws ShaderError as compileAll().
    void rebuild();

    // Whether models sure to be hidden behind solid boxes are left out of the drawing, as they are unless
    // this says otherwise; the picture is the same either way, only slower to draw with them.
    void leaveOutHidden(bool on);

    // What the last draw did.
    struct Stats {
        bool camera = false;
        int draw_calls = 0;
        int models = 0;
        // Of those, left out as sure not to show.
        int hidden = 0;
        // Of those, held by the camera and drawn over the world.
        int held = 0;
        int lights = 0;
        int labels = 0;
    };
    const Stats& stats() const;

  private:
    struct Gl;
    std::unique_ptr<Gl> gl_;
};

}  // namespace eh
