#pragma once

#include <filesystem>
#include <string_view>

namespace eh {

// The folder of the game's data: $XDG_DATA_HOME/NAME/ if XDG_DATA_HOME is set and absolute, else
// $HOME/.local/share/NAME/, NAME being the game's own folder name. The override (from --data-dir) wins when
// not empty.
// Without HOME the account's home from the password database is used; empty if there is none either.
std::filesystem::path dataDirectory(const std::filesystem::path& override_dir, std::string_view name);
// The store file inside it: "store.db"
std::filesystem::path storeFile(const std::filesystem::path& data_dir);

}  // namespace eh
