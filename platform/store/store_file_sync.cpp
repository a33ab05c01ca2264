#include "platform/store/store_file_sync.h"

namespace eh {

// SQLite's commit already put it on disk.
Outcome storeFileWritten() {
    return Outcome::ok();
}

}  // namespace eh
