#include "platform/app/compose_keys_off.h"

#include <cstdlib>

namespace eh {

namespace {

constexpr const char* kTable = "XCOMPOSEFILE";

}  // namespace

ComposeKeysOff::ComposeKeysOff() {
    if (const char* was = std::getenv(kTable)) was_ = was;
    setenv(kTable, "/dev/null", 1);
}

ComposeKeysOff::~ComposeKeysOff() {
    if (was_)
        setenv(kTable, was_->c_str(), 1);
    else
        unsetenv(kTable);
}

}  // namespace eh
