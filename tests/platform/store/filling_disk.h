// A disk that fills up when a test says so: sqlite's own file access, except that every write fails as on a
// full disk while it is full. In use for the stores opened while a FillingDisk lives.
#pragma once

struct sqlite3_vfs;

class FillingDisk {
  public:
    FillingDisk();
    ~FillingDisk();
    FillingDisk(const FillingDisk&) = delete;
    FillingDisk& operator=(const FillingDisk&) = delete;

    static void fill();
    static void makeRoom();

  private:
    sqlite3_vfs* before_;
};
