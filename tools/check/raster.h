// A small picture to draw a plan on, and text in a TrueType font.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "platform/core/outcome.h"

namespace plan {

struct Rgb {
    float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t);

inline constexpr Rgb kWhite{1, 1, 1};

class Image {
  public:
    Image(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, kWhite) {}
    int width() const { return w_; }
    int height() const { return h_; }
    void blend(int x, int y, Rgb c, float a);
    void fill(float x0, float y0, float x1, float y1, Rgb c, float a = 1.0f);
    // An antialiased segment; `dash` > 0 draws dashes of that many pixels.
    void line(float x0, float y0, float x1, float y1, Rgb c, float width = 1.0f, float dash = 0.0f,
              float alpha = 1.0f);
    void disc(float cx, float cy, float radius, Rgb c, float a = 1.0f);
    void diamond(float cx, float cy, float radius, Rgb c);
    eh::Outcome save(const std::filesystem::path& file) const;

  private:
    int w_, h_;
    std::vector<Rgb> px_;
};

class Font {
  public:
    eh::Outcome load(const std::filesystem::path& file);
    float width(const std::string& text, float size) const;
    // Text with its top left at (x, y), on a white halo so that it reads over any fill.
    void draw(Image& image, float x, float y, const std::string& text, float size, Rgb colour) const;

  private:
    std::vector<unsigned char> data_;
    stbtt_fontinfo info_{};
};

}  // namespace plan
