// The name that begins every line the platform writes for a person to read; the game sets it at start.
#pragma once

#include <string>

namespace eh {

void setProgramName(std::string name);
const std::string& programName();

}  // namespace eh
