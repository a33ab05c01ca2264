#include "platform/app/widget_font.h"

#include <algorithm>
#include <string>

#include "platform/app/font_file.h"

namespace eh {

namespace {

// Glyphs are rasterised this big (in pixels) and scaled down per label, so large titles stay sharp.
constexpr float kFontPixels = 96.0f;
constexpr float kMaxFontPixels = 160.0f;

}  // namespace

float widgetFontPixels(float pixel_scale) {
    return std::clamp(kFontPixels * pixel_scale, kFontPixels, kMaxFontPixels);
}

WidgetFont makeWidgetFont(float pixels) {
    WidgetFont made{std::make_unique<ImFontAtlas>(), nullptr, pixels};
    ImFontAtlas& atlas = *made.atlas;
    if (std::string file = fontFile(); !file.empty()) {
        ImFontConfig config;
        // Big glyphs gain nothing from oversampling; it would only quadruple the atlas.
        config.OversampleH = 1;
        config.OversampleV = 1;
        static const ImWchar latin[] = {0x0020, 0x00FF, 0};
        made.font = atlas.AddFontFromFileTTF(file.c_str(), pixels, &config, latin);
        if (!made.font || !atlas.Build()) {
            atlas.Clear();
            made.font = nullptr;
        }
    }
    if (!made.font) made.font = atlas.AddFontDefault();
    // The pixels as the GL back end uploads them, made here rather than in the first frame.
    unsigned char* rgba = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsRGBA32(&rgba, &width, &height);
    return made;
}

}  // namespace eh
