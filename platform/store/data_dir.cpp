#include "platform/store/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace eh {
namespace {

std::filesystem::path homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    // Services and some sandboxes run without HOME; the account still has a home.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir)
        return found->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path dataDirectory(const std::filesystem::path& override_dir, std::string_view name) {
    if (!override_dir.empty()) return override_dir;
    // A relative XDG_DATA_HOME is invalid and must be ignored, or the data would follow the working folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        std::filesystem::path base(xdg);
        if (base.is_absolute()) return base / name;
    }
    std::filesystem::path home = homeDirectory();
    if (home.empty()) return {};
    return home / ".local" / "share" / name;
}

std::filesystem::path storeFile(const std::filesystem::path& data_dir) {
    return data_dir / "store.db";
}

}  // namespace eh
