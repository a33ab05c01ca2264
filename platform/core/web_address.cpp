#include "platform/core/web_address.h"

#include <iostream>

#include "platform/core/program_name.h"

namespace eh {

bool isSafeWebAddress(std::string_view address) {
    constexpr std::string_view scheme = "https://";
    if (address.substr(0, scheme.size()) != scheme) return false;
    std::string_view rest = address.substr(scheme.size());
    if (rest.empty() || rest.front() == '/') return false;
    // Unsigned, so bytes from 128 up don't compare as negative and pass.
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

void WebOpener::open(std::string_view address) {
    if (!isSafeWebAddress(address)) {
        std::cerr << programName() << ": not opening \"" << address
                  << "\": only https addresses are opened\n";
        return;
    }
    launch(std::string(address));
}

}  // namespace eh
