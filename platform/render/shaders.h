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

// Compiles each stage from its parts, behind the version line of the context's GL flavour, and links them.
// The GL context must be current. Throws ShaderError.
unsigned linkProgram(std::initializer_list<std::string_view> vertex,
                     std::initializer_list<std::string_view> fragment);

}  // namespace eh
