#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

#include "platform/app/font_file.h"

namespace eh {

namespace {

std::string matchedFile() {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
    if (!pattern) return {};
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    std::string file;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
            file = reinterpret_cast<char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

}  // namespace

std::string fontFile() {
    if (!FcInit()) return {};
    std::string file = matchedFile();
    // Nothing else asks fontconfig anything: its configuration and the font caches it mapped go.
    FcFini();
    // The match can be a bitmap font on a bare system; ImGui reads only TrueType and OpenType.
    std::string type = file.substr(std::min(file.size(), file.rfind('.')));
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    return type == ".ttf" || type == ".otf" || type == ".ttc" ? file : std::string{};
}

}  // namespace eh
