#include "platform/app/browser_web_opener.h"

#include <emscripten/emscripten.h>

namespace {

// noopener: the new tab gets no handle on the game's page (and so window.open hands none back either).
EM_JS(void, eh_open_tab, (const char* address),
      { window.open(UTF8ToString(address), "_blank", "noopener"); });

}  // namespace

namespace eh {

void BrowserWebOpener::launch(const std::string& address) {
    eh_open_tab(address.c_str());
}

}  // namespace eh
