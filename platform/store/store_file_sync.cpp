#include "platform/store/store_file_sync.h"

namespace eh {

// SQLite's commit already put it on disk.
void storeFileWritten() {}

}  // namespace eh
