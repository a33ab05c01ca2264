// The renderer's shaders: GLSL 3.30 core bodies kept to what GLSL ES 3.00 also accepts, so a phone build
// only swaps the first line.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string_view>

namespace eh {

// A shader that did not compile or link; what() carries the driver's log.
class ShaderError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace shaders {

// Lamps and fog, for either stage; goes before the bodies.
extern const char* const kLighting;
// Noise and lines for the materials' patterns; goes before the fragment bodies.
extern const char* const kPatterns;
// With VERTEX_LIGHT defined, a matte material is lit at the corners of its mesh rather than at every pixel.
extern const char* const kModelVertex;
extern const char* const kModelFragment;
extern const char* const kTextVertex;
extern const char* const kTextFragment;

}  // namespace shaders

// A program asked of the driver, which may still be compiling it.
struct PendingProgram {
    unsigned program = 0;
    unsigned vertex = 0;
    unsigned fragment = 0;
};

// Asks the driver to compile each stage from its parts, behind the version line of the context's GL flavour,
// and to link them; whether that worked is told by finishProgram. The GL context must be current.
PendingProgram startProgram(std::initializer_list<std::string_view> vertex,
                            std::initializer_list<std::string_view> fragment);
// Whether the driver compiles programs beside the game and says when each is done
// (KHR_parallel_shader_compile); any other finishes compiling a program when it is first asked about it.
bool compilesBeside();
// Whether a driver that compiles beside the game is done with the program, so that finishing it will not
// wait.
bool programDone(const PendingProgram& pending);
// Waits for the program and gives it, linked. Throws ShaderError, with the driver's log, when a stage does
// not compile or the two do not link; the program is gone then.
unsigned finishProgram(const PendingProgram& pending);
// Drops a program that was never finished.
void dropProgram(const PendingProgram& pending);

}  // namespace eh
