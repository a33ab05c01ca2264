#include "platform/store/store_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>
#include <vector>

namespace eh {
namespace {

namespace fs = std::filesystem;

// Only the owner may read what the player did.
constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

std::string quoted(const fs::path& p) {
    std::string q = "\"";
    q += p.string();
    q += '"';
    return q;
}

// The folders the player already had are left as they are.
Outcome makeFolders(const fs::path& dir) {
    if (dir.empty()) return Outcome::ok();
    std::error_code ec;
    std::vector<fs::path> missing;
    for (fs::path p = dir; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    fs::create_directories(dir, ec);
    if (ec) return Outcome::failed("cannot create the folder " + quoted(dir) + ": " + ec.message());
    if (!fs::is_directory(dir, ec)) return Outcome::failed(quoted(dir) + " is not a folder");
    for (const fs::path& p : missing) ::chmod(p.c_str(), kFolderMode);
    return Outcome::ok();
}

// Made owner-only before sqlite sees it: sqlite would create it world-readable, and its journal copies the
// file's mode. An existing file keeps only its owner bits, so a read-only file stays read-only. A symbolic
// link is refused, never followed: the game would change the mode of, and write into, whatever file it
// points at, or create one where a dangling link points.
Outcome prepareFile(const fs::path& file) {
    static constexpr const char* kLink =
        "it is a symbolic link, which the game does not follow; it was not used";
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return Outcome::failed(kLink);
    // Without following, also when a link has taken the file's place since the look above.
    constexpr int kNoFollow = O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    bool made = false;
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | kNoFollow);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | kNoFollow, kFileMode);
        made = fd >= 0;
        // Another copy of the game may have made it in between: then it is opened as it is.
        if (fd < 0 && errno == EEXIST) fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | kNoFollow);
    }
    if (fd < 0) return Outcome::failed(errno == ELOOP ? kLink : std::strerror(errno));
    std::string problem;
    if (::fstat(fd, &st) != 0) {
        problem = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        problem = "it is not a regular file";
    } else {
        // The umask may have taken owner bits away from a new file.
        mode_t wanted = made ? kFileMode : st.st_mode & kFileMode;
        if ((st.st_mode & 07777) != wanted) ::fchmod(fd, wanted);
    }
    ::close(fd);
    return problem.empty() ? Outcome::ok() : Outcome::failed(problem);
}

fs::path moveAside(const fs::path& file, std::string& error) {
    static constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};
    std::error_code ec;
    fs::path base = file;
    base += ".damaged-";
    base += timestamp();
    fs::path target = base;
    for (int n = 2; fs::exists(target, ec) || fs::exists(fs::path(target) += "-journal", ec); ++n) {
        target = base;
        target += "-";
        target += std::to_string(n);
    }
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // Keeping a hot journal next to its own file lets someone still recover the old copy with sqlite.
    for (const char* suffix : kCompanions) {
        fs::path from = file, to = target;
        from += suffix;
        to += suffix;
        if (fs::exists(from, ec)) fs::rename(from, to, ec);
    }
    return target;
}

}  // namespace eh
