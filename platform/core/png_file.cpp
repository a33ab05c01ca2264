#include "platform/core/png_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

// Static, so that it cannot clash with the copy of stb that ImGui's package links.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace eh {
namespace {

void append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

// fwrite and fclose each may be the first to learn that the disk is full.
Outcome writeAll(const std::filesystem::path& file, const std::string& bytes) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return Outcome::failed(std::strerror(errno));
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
    int error = errno;
    if (std::fclose(out) != 0 && written) {
        written = false;
        error = errno;
    }
    return written ? Outcome::ok() : Outcome::failed(std::strerror(error));
}

}  // namespace

Outcome writePng(const std::filesystem::path& file, int width, int height,
                 const std::vector<unsigned char>& rgb) {
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3)
        return Outcome::failed("cannot write " + file.string() + ": the picture has no pixels");
    // Pictures are kept and shared: the smallest file is worth the few milliseconds more.
    stbi_write_png_compression_level = 9;
    std::string bytes;
    if (!stbi_write_png_to_func(append, &bytes, width, height, 3, rgb.data(), width * 3))
        return Outcome::failed("cannot write " + file.string() + ": the picture could not be encoded");
    Outcome written = writeAll(file, bytes);
    if (written) return written;
    // A picture cut short is worse than none; a device or pipe named as the file is left alone.
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) std::filesystem::remove(file, ec);
    return Outcome::failed("cannot write " + file.string() + ": " + written.why());
}

}  // namespace eh
