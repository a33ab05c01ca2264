// While the window's display opens, libX11 (and xkbcommon on Wayland) would read the locale's table of
// compose keys, thousands of lines, for text the game never takes: it reads only keys. Pointing them at an
// empty table while it lives saves that; what the environment said before is put back, so a program started
// later (the browser for a web address) still gets the player's table.
#pragma once

#include <optional>
#include <string>

namespace eh {

class ComposeKeysOff {
  public:
    ComposeKeysOff();
    ~ComposeKeysOff();
    ComposeKeysOff(const ComposeKeysOff&) = delete;
    ComposeKeysOff& operator=(const ComposeKeysOff&) = delete;

  private:
    std::optional<std::string> was_;
};

}  // namespace eh
