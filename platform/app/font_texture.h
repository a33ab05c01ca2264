// ImGui's OpenGL back end uploads the font atlas as four bytes a texel, white with the glyphs' coverage in
// alpha, and keeps that copy in memory. This shrinks both to what the atlas holds: one byte a texel.
#pragma once

namespace eh {

// Call after the back end has made its device objects (after its NewFrame); does nothing once done, and again
// whatever is needed after the back end made them anew. The texture samples exactly as before.
void slimFontTexture();

}  // namespace eh
