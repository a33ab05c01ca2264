#include <emscripten/emscripten.h>

#include "platform/store/store_file_sync.h"

namespace {

// The page mounts IndexedDB over the data folder and sets Module.ehSaveData (web/page.js); under node the
// files are the machine's own and there is nothing to do.
EM_JS(void, eh_save_data, (), {
    if (Module["ehSaveData"]) Module["ehSaveData"]();
});

}  // namespace

namespace eh {

Outcome storeFileWritten() {
    eh_save_data();
    return Outcome::ok();
}

}  // namespace eh
