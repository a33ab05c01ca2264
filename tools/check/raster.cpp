#include "tools/check/raster.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

// Static, so that it cannot clash with another copy of stb in the program.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "platform/core/png_file.h"

namespace plan {

Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void Image::blend(int x, int y, Rgb c, float a) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0.0f) return;
    Rgb& p = px_[static_cast<std::size_t>(y) * w_ + x];
    p = mix(p, c, std::min(a, 1.0f));
}

void Image::fill(float x0, float y0, float x1, float y1, Rgb c, float a) {
    for (int y = int(std::floor(y0)); y < int(std::ceil(y1)); ++y)
        for (int x = int(std::floor(x0)); x < int(std::ceil(x1)); ++x) blend(x, y, c, a);
}

void Image::line(float x0, float y0, float x1, float y1, Rgb c, float width, float dash, float alpha) {
    float len = std::hypot(x1 - x0, y1 - y0), r = width / 2 + 1;
    for (int y = int(std::floor(std::min(y0, y1) - r)); y <= int(std::ceil(std::max(y0, y1) + r)); ++y)
        for (int x = int(std::floor(std::min(x0, x1) - r)); x <= int(std::ceil(std::max(x0, x1) + r)); ++x) {
            float t =
                len > 0 ? std::clamp(((x - x0) * (x1 - x0) + (y - y0) * (y1 - y0)) / (len * len), 0.0f, 1.0f)
                        : 0.0f;
            if (dash > 0 && std::fmod(t * len, 2 * dash) > dash) continue;
            float d = std::hypot(x - (x0 + t * (x1 - x0)), y - (y0 + t * (y1 - y0)));
            blend(x, y, c, alpha * std::min(width / 2 + 0.5f - d, 1.0f));
        }
}

void Image::disc(float cx, float cy, float radius, Rgb c, float a) {
    for (int y = int(cy - radius - 1); y <= int(cy + radius + 1); ++y)
        for (int x = int(cx - radius - 1); x <= int(cx + radius + 1); ++x)
            blend(x, y, c, a * std::clamp(radius + 0.5f - std::hypot(x - cx, y - cy), 0.0f, 1.0f));
}

void Image::diamond(float cx, float cy, float radius, Rgb c) {
    for (int y = int(cy - radius - 1); y <= int(cy + radius + 1); ++y)
        for (int x = int(cx - radius - 1); x <= int(cx + radius + 1); ++x)
            blend(x, y, c, std::clamp(radius + 0.5f - std::abs(x - cx) - std::abs(y - cy), 0.0f, 1.0f));
}

eh::Outcome Image::save(const std::filesystem::path& file) const {
    std::vector<unsigned char> bytes;
    bytes.reserve(px_.size() * 3);
    for (Rgb p : px_)
        for (float v : {p.r, p.g, p.b})
            bytes.push_back(static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255));
    return eh::writePng(file, w_, h_, bytes);
}

eh::Outcome Font::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    data_.assign(std::istreambuf_iterator<char>(in), {});
    if (data_.empty())
        return eh::Outcome::failed("cannot read the font " + file.string() + " (install fonts-dejavu-core)");
    if (!stbtt_InitFont(&info_, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0)))
        return eh::Outcome::failed(file.string() + " is not a font that can be drawn with");
    return eh::Outcome::ok();
}

float Font::width(const std::string& text, float size) const {
    float scale = stbtt_ScaleForPixelHeight(&info_, size), w = 0;
    for (unsigned char c : text) {
        int advance, lsb;
        stbtt_GetCodepointHMetrics(&info_, c, &advance, &lsb);
        w += advance * scale;
    }
    return w;
}

void Font::draw(Image& image, float x, float y, const std::string& text, float size, Rgb colour) const {
    float scale = stbtt_ScaleForPixelHeight(&info_, size);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
    for (int pass = 0; pass < 2; ++pass) {
        float pen = x;
        for (unsigned char c : text) {
            int w = 0, h = 0, xoff = 0, yoff = 0, advance = 0, lsb = 0;
            unsigned char* glyph = stbtt_GetCodepointBitmap(&info_, 0, scale, c, &w, &h, &xoff, &yoff);
            int gx = int(pen) + xoff, gy = int(y + ascent * scale) + yoff;
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) {
                    float a = glyph[j * w + i] / 255.0f;
                    if (pass == 1) {
                        image.blend(gx + i, gy + j, colour, a);
                        continue;
                    }
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            image.blend(gx + i + dx, gy + j + dy, kWhite, a * 0.8f);
                }
            stbtt_FreeBitmap(glyph, nullptr);
            stbtt_GetCodepointHMetrics(&info_, c, &advance, &lsb);
            pen += advance * scale;
        }
    }
}

}  // namespace plan
