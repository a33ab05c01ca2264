// Where the store's file lives beyond the process: on a disk it is there once SQLite commits; in the browser
// the file system is in memory, copied to IndexedDB when told.
#pragma once

namespace eh {

// Called after each commit that wrote to the store's file.
void storeFileWritten();

}  // namespace eh
