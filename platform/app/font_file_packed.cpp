#include <filesystem>

#include "platform/app/font_file.h"

namespace eh {

// The page has no fontconfig: the font file is packed with it, under /fonts.
std::string fontFile() {
    const char* const packed = "/fonts/DejaVuSans-Bold.ttf";
    std::error_code ec;
    return std::filesystem::is_regular_file(packed, ec) ? packed : std::string{};
}

}  // namespace eh
