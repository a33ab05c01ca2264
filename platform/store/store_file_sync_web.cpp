#include <emscripten/emscripten.h>

#include "platform/store/store_file_sync.h"

namespace {

constexpr int kReasonSize = 512;

// The page mounts IndexedDB over the data folder and sets Module.ehSaveData (web/storage.js), which starts a
// copy and answers why the last one failed; under node the files are the machine's own and there is nothing
// to do. Returns whether a reason was written into `why`.
EM_JS(int, eh_save_data, (char* why, int size), {
    var reason = Module["ehSaveData"] ? Module["ehSaveData"]() : "";
    if (!reason) return 0;
    stringToUTF8(reason, why, size);
    return 1;
});

}  // namespace

namespace eh {

Outcome storeFileWritten() {
    char why[kReasonSize] = {};
    if (!eh_save_data(why, kReasonSize)) return Outcome::ok();
    return Outcome::failed(why);
}

}  // namespace eh
