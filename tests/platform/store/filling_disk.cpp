#include "tests/platform/store/filling_disk.h"

#include <sqlite3.h>

namespace {

// The shim's file: its methods, then the real file that sqlite's own access fills in right behind it.
struct ShimFile {
    const sqlite3_io_methods* methods;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->real;
}

bool& full() {
    static bool value = false;
    return value;
}

sqlite3_vfs* realVfs() {
    static sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
    return vfs;
}

int shimWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (full()) return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), data, amount, offset);
}

const sqlite3_io_methods kMethods = {
    1,
    [](sqlite3_file* f) {
        int rc = real(f)->pMethods->xClose(real(f));
        reinterpret_cast<ShimFile*>(f)->methods = nullptr;
        return rc;
    },
    [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return real(f)->pMethods->xRead(real(f), data, amount, offset);
    },
    shimWrite,
    [](sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); },
    [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
    [](sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); },
    [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
    [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
    [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); },
    [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
    [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
    // Version 1: no shared memory, no memory mapping.
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int shimOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out_flags) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    shim->methods = nullptr;
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    int rc = realVfs()->xOpen(realVfs(), name, shim->real, flags, out_flags);
    if (rc == SQLITE_OK && shim->real->pMethods) shim->methods = &kMethods;
    return rc;
}

sqlite3_vfs& shimVfs() {
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs v = *realVfs();
        v.szOsFile = static_cast<int>(sizeof(ShimFile)) + realVfs()->szOsFile;
        v.zName = "filling-disk";
        v.xOpen = shimOpen;
        return v;
    }();
    return vfs;
}

}  // namespace

FillingDisk::FillingDisk() : before_(sqlite3_vfs_find(nullptr)) {
    sqlite3_vfs_register(&shimVfs(), 1);
}

void FillingDisk::fill() {
    full() = true;
}

void FillingDisk::makeRoom() {
    full() = false;
}

FillingDisk::~FillingDisk() {
    full() = false;
    sqlite3_vfs_register(before_, 1);
}
