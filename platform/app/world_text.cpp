#include "platform/app/world_text.h"

#include <imgui/imgui.h>
#include <imgui/imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <string_view>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text_label.h"

namespace eh {

// The climb starts at the object itself, so a canvas beside the label counts as much as one on an
// ancestor.
bool inWorld(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (o->get<Canvas>()) return false;
    return true;
}

void layoutWorldText(const TextLabel& label, const ImFont& font, std::vector<TextVertex>& out) {
    std::string_view text = label.text();
    if (text.empty() || label.size <= 0.0f || font.FontSize <= 0.0f) return;
    const SceneObject& object = label.object();
    Vec3 origin = object.position();
    Quat rotation = object.rotation();
    Vec3 scale = object.scale();
    // From the font's pixels to the object's frame.
    float k = label.size * kWorldTextUnit / font.FontSize;
    Vec3 normal = rotation * -kForward;
    auto part = [&](std::size_t i) {
        return i < label.colour.size() ? std::clamp(label.colour[i], 0.0f, 1.0f) : 1.0f;
    };
    float colour[4] = {part(0), part(1), part(2), part(3)};
    auto vertex = [&](float x, float y, float u, float v) {
        Vec3 p = origin + rotation * Vec3{x * k * scale.x, y * k * scale.y, 0.0f};
        out.push_back({{p.x, p.y, p.z},
                       {u, v},
                       {colour[0], colour[1], colour[2], colour[3]},
                       {normal.x, normal.y, normal.z}});
    };

    // Spaced as on screen, so a label looks the same in the world as on a canvas.
    int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    float line_h = font.FontSize * 1.15f;
    float top = lines * line_h / 2 - (line_h - font.FontSize) / 2;
    while (true) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        const char* s = line.data();
        const char* s_end = line.data() + line.size();
        float pen = -font.CalcTextSizeA(font.FontSize, FLT_MAX, 0.0f, s, s_end).x / 2;
        while (s < s_end) {
            unsigned int c = 0;
            int used = ImTextCharFromUtf8(&c, s, s_end);
            s += used > 0 ? used : 1;
            const ImFontGlyph* g = font.FindGlyph(static_cast<ImWchar>(c));
            if (!g) continue;
            if (g->Visible) {
                // ImGui's glyph boxes run down from the top of the line; the world's y runs up.
                float x0 = pen + g->X0, x1 = pen + g->X1;
                float y0 = top - g->Y0, y1 = top - g->Y1;
                vertex(x0, y0, g->U0, g->V0);
                vertex(x1, y0, g->U1, g->V0);
                vertex(x1, y1, g->U1, g->V1);
                vertex(x0, y0, g->U0, g->V0);
                vertex(x1, y1, g->U1, g->V1);
                vertex(x0, y1, g->U0, g->V1);
            }
            pen += g->AdvanceX;
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
        top -= line_h;
    }
}

WorldLetters worldLetters(const Scene& scene, std::vector<TextVertex>& storage) {
    storage.clear();
    WorldLetters letters;
    if (!ImGui::GetCurrentContext()) return letters;
    ImFontAtlas& fonts = *ImGui::GetIO().Fonts;
    if (fonts.Fonts.empty()) return letters;
    unsigned char* pixels = nullptr;
    fonts.GetTexDataAsAlpha8(&pixels, &letters.atlas_width, &letters.atlas_height);
    letters.atlas = pixels;
    for (auto& object : scene.objects()) {
        auto* label = object->get<TextLabel>();
        if (!label || label->text().empty() || !object->activeInHierarchy() || !inWorld(*object)) continue;
        layoutWorldText(*label, *fonts.Fonts[0], storage);
        ++letters.labels;
    }
    // Taken after the last append, since a growing vector may move its elements.
    letters.vertices = storage;
    return letters;
}

}  // namespace eh
