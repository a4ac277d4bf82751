/*
 * A SQLite file layer named "faulty" that passes every call to the default layer found at
 * construction, except that writes fail while a countdown stays above zero. SQLite gives each open
 * file one block of szOsFile bytes: a TFile header first, then the real layer's own file right
 * after it. The wrapper methods reach that real file through Real and call the real layer's method
 * table on it. Three globals hold the shared state: gReal, gError and gFailures. The constructor
 * makes this layer the default, FailWrites arms it, and the destructor puts the real layer back as
 * default.
 */
#include "support/faulty_disk.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

// The default layer as found by the constructor; Open, the file wrappers and the other layer calls
// all forward to it.
sqlite3_vfs* gReal = nullptr;
// The system error to report and the number of writes still to fail; FailWrites sets both and Heal
// sets both to zero.
int gError = 0;
int gFailures = 0;

// Our file: the real layer's file follows it in the same block.
struct TFile {
  // Base must stay the only member, so that a sqlite3_file pointer and a TFile pointer are the
  // same address and this + 1 lands on the real file that szOsFile made room for.
  sqlite3_file Base;
  sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

TFile* Of(sqlite3_file* file) { return reinterpret_cast<TFile*>(file); }
sqlite3_file* Real(sqlite3_file* file) { return Of(file)->Real(); }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), p, n, at); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
  // A countdown: after FailWrites(ENOSPC, 2), the next two writes on any file of the layer,
  // journal included, return SQLITE_FULL, and the third reaches the disk.
  if (gFailures > 0) {
    --gFailures;
    // Set before returning, so that anything reading errno sees the injected error; LastError
    // reports the same value.
    errno = gError;
    // As the operating system's layer maps them.
    return gError == ENOSPC ? SQLITE_FULL : SQLITE_IOERR_WRITE;
  }
  return Real(f)->pMethods->xWrite(Real(f), p, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReserved(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int Characteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }

// Version 1: no shared memory (the store keeps its rollback journal) and no memory mapping.
const sqlite3_io_methods kMethods = {1,     Close,        Read,         Write,      Truncate,    Sync, FileSize,
                                     Lock,  Unlock,       CheckReserved, FileControl, SectorSize, Characteristics};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  TFile* ours = Of(file);
  // SQLite calls xClose after a failed open only if pMethods is not null. Clearing it first means
  // a failed real open leaves our file without methods, so neither layer gets closed twice.
  ours->Base.pMethods = nullptr;
  int rc = gReal->xOpen(gReal, name, ours->Real(), flags, outFlags);
  // Copies the real layer's choice: our methods are installed only when the real file got methods
  // of its own.
  if (ours->Real()->pMethods != nullptr) ours->Base.pMethods = &kMethods;
  return rc;
}
int Delete(sqlite3_vfs*, const char* name, int sync) { return gReal->xDelete(gReal, name, sync); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return gReal->xAccess(gReal, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return gReal->xFullPathname(gReal, name, size, out);
}
int Randomness(sqlite3_vfs*, int size, char* out) { return gReal->xRandomness(gReal, size, out); }
int Sleep(sqlite3_vfs*, int us) { return gReal->xSleep(gReal, us); }
int CurrentTime(sqlite3_vfs*, double* now) { return gReal->xCurrentTime(gReal, now); }
// The system error SQLite reports with an I/O error: the injected one, whatever ran since.
int LastError(sqlite3_vfs*, int, char*) { return gError; }

// szOsFile and mxPathname here are only placeholders; the constructor overwrites both from the
// real layer before registering.
sqlite3_vfs gFaulty = {1, 0, 1024, nullptr, "faulty", nullptr, Open, Delete, Access, FullPathname,
                       nullptr, nullptr, nullptr, nullptr, Randomness, Sleep, CurrentTime, LastError};

}  // namespace

TFaultyDisk::TFaultyDisk() {
  // A null name asks SQLite for its current default layer.
  gReal = sqlite3_vfs_find(nullptr);
  if (gReal == nullptr) throw std::runtime_error("no SQLite file layer");
  // Room for our TFile header followed by the real layer's file, which is the layout Real depends
  // on.
  gFaulty.szOsFile = int(sizeof(TFile)) + gReal->szOsFile;
  gFaulty.mxPathname = gReal->mxPathname;
  // The globals outlive any instance, so failures left armed by an earlier instance are cleared
  // before registering.
  Heal();
  // The second argument 1 makes this layer the default, so connections opened from now on go
  // through it.
  if (sqlite3_vfs_register(&gFaulty, 1) != SQLITE_OK) throw std::runtime_error("cannot register the faulty layer");
}

TFaultyDisk::~TFaultyDisk() {
  // Unregistering leaves SQLite without this default, so the real layer is registered again as
  // default.
  sqlite3_vfs_unregister(&gFaulty);
  sqlite3_vfs_register(gReal, 1);
}

void TFaultyDisk::FailWrites(int error, int count) {
  // Takes effect at the next write; writes already done are not affected.
  gError = error;
  gFailures = count;
}
