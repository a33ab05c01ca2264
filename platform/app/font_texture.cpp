#include "platform/app/font_texture.h"

// The GL header first: libepoxy's must come before anything else that declares GL.
#include <imgui/imgui.h>

#include <cstdint>

#include "platform/render/gl.h"

namespace eh {

namespace {

// One byte of coverage a texel, read back as white with that coverage in alpha: what ImGui's shader expects.
// WebGL2 cannot swizzle a texture's channels, so there the texture stays as the back end made it.
void oneByteATexel(ImFontAtlas& atlas) {
#if !defined(__EMSCRIPTEN__)
    unsigned char* alpha = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&alpha, &width, &height);
    GLint bound = 0, unpack = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::intptr_t>(atlas.TexID)));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
#else
    (void)atlas;
#endif
}

}  // namespace

void slimFontTexture() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    // The four-byte copy exists only between the back end's upload and this; ImGui makes it again from the
    // one-byte atlas should the back end ask for it.
    if (!atlas.TexPixelsRGBA32 || !atlas.TexID) return;
    oneByteATexel(atlas);
    IM_FREE(atlas.TexPixelsRGBA32);
    atlas.TexPixelsRGBA32 = nullptr;
}

}  // namespace eh
