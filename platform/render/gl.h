// The OpenGL the renderer and the window draw with: any desktop GL or GLES through libepoxy, which loads its
// functions at run time; in the browser WebGL2, which emscripten serves through the GLES 3 header.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace eh {

// True on desktop OpenGL, false on GLES 3 and WebGL2: the shaders' version line depends on it.
inline bool desktopGl() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

}  // namespace eh
