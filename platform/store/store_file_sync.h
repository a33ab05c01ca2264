// Where the store's file lives beyond the process: on a disk it is there once SQLite commits; in the browser
// the file system is in memory, copied to IndexedDB when told.
#pragma once

#include "platform/core/outcome.h"

namespace eh {

// Called after each commit that wrote to the store's file, and again while it fails: a failure counts as a
// failed save, which the store tries again later. Its why() is shown to the player after "could not be
// saved: ".
Outcome storeFileWritten();

}  // namespace eh
