// The widgets' font, rasterised into an atlas of its own. Its glyphs take milliseconds to make, so the window
// makes them on a thread while its display and GL context open, and hands the atlas to ImGui after.
#pragma once

#include <imgui/imgui.h>

#include <memory>

namespace eh {

struct WidgetFont {
    std::unique_ptr<ImFontAtlas> atlas;
    ImFont* font = nullptr;
    float pixels = 0;
};

// How big the glyphs are made for a display of `pixel_scale` pixels per point.
float widgetFontPixels(float pixel_scale);
// DejaVu Sans Bold as fontconfig finds it, else ImGui's own font, its atlas built. Uses no ImGui context, and
// must not run while another thread uses one: ImGui counts every allocation in the current context.
WidgetFont makeWidgetFont(float pixels);

}  // namespace eh
