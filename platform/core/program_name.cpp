/*
 * Holds the program's name in a function-local static, "game" until setProgramName replaces it.
 */
#include "platform/core/program_name.h"

namespace eh {
namespace {

std::string& name() {
    static std::string n = "game";
    return n;
}

}  // namespace

void setProgramName(std::string n) {
    name() = std::move(n);
}
const std::string& programName() {
    return name();
}

}  // namespace eh
