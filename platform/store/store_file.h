// The store's file on the disk, before and around SQLite: the folders on its way, owner-only modes, no
// symbolic links, and a damaged file moved aside.
#pragma once

#include <filesystem>
#include <string>

#include "platform/core/outcome.h"

namespace eh {

// The path in double quotes, as messages name it.
std::string quoted(const std::filesystem::path& p);
// Creates the missing folders on the way to `dir`; those made here are for the owner only.
Outcome makeFolders(const std::filesystem::path& dir);
// Creates the file if it is missing, owner-only, and refuses one that is a symbolic link or not a regular
// file.
Outcome prepareFile(const std::filesystem::path& file);
// Renames the damaged file (and any journal that belongs to it) to a name not yet taken, e.g.
// "store.db.damaged-20261223-021500". Returns the new name, or an empty path with `error` set.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string& error);

}  // namespace eh
