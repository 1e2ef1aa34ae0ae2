/*
 * Puts a thin layer in front of SQLite's default file layer and makes chosen operations fail
 * according to a mode. The constructor copies the real layer's table, replaces opening, deleting
 * and access checks, and registers the copy as the default. Each file opened through it carries a
 * small header ahead of the real file object, and its methods look up the owner's mode there
 * before they refuse or forward the call. Construct it before the database is opened, and close
 * every connection before it is destroyed, because open files point back to it.
 */
#pragma once
// An SQLite file layer for tests that behaves like a folder that cannot be written or a disk that
// is full, whoever runs the test (root writes anywhere, so permissions cannot show it). While
// it lives it is SQLite's default, so code under test opens its files through it unchanged.
#include <sqlite3.h>
#include <sys/stat.h>

#include <string>

namespace testing_support {

class FaultVfs {
public:
    enum class Mode {
        None,            // everything passes through
        ReadOnlyFolder,  // existing files open read-only; no file can be made, written or removed
        FullDisk,        // no file grows: writes past a file's end and shared-memory growth fail
    };
    // Looked up at each call, so a test can open a database normally and then switch the fault on;
    // writes to files already open fail from then on.
    Mode mode = Mode::None;

    FaultVfs() : real_(sqlite3_vfs_find(nullptr)) {
        // Copying keeps the real layer's functions for whatever is not replaced below.
        vfs_ = *real_;
        // Tells SQLite that the table ends with the version 1 members, so the later ones copied
        // from the real layer are not used.
        vfs_.iVersion = 1;
        vfs_.zName = "tiltride-test-faults";
        // SQLite allocates this many bytes per file, so it has to cover the header and, right
        // behind it, the real layer's own file object.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pNext = nullptr;
        // The way back from the C callbacks to this object. It replaces the real layer's own
        // value, which is why forwarded calls pass real_ and not vfs_.
        vfs_.pAppData = this;
        vfs_.xOpen = &FaultVfs::xOpen;
        vfs_.xDelete = &FaultVfs::xDelete;
        vfs_.xAccess = &FaultVfs::xAccess;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultVfs() {
        sqlite3_vfs_unregister(&vfs_);
        // Registering a layer that is already registered just makes it the default again.
        sqlite3_vfs_register(real_, 1);
    }
    // SQLite holds the address of vfs_, and pAppData holds this object's, so a copy would refer to
    // the wrong object.
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

private:
    struct File {
        // Has to stay first: SQLite sees just this part, and of() casts its pointer back to the
        // whole File.
        sqlite3_file base;
        FaultVfs* owner;
        const char* name;
        // The real object starts directly after the header. With 8-byte pointers the header is 24
        // bytes, so it begins at byte 24 of the block SQLite allocated.
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static FaultVfs& of(sqlite3_vfs* vfs) { return *static_cast<FaultVfs*>(vfs->pAppData); }
    static File& of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
    static bool exists(const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0;
    }
    // Gives -1 for a missing file, which counts as too short in any comparison with a needed size.
    static long long sizeOf(const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
    }

    static int xOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                     int* outFlags) {
        FaultVfs& self = of(vfs);
        File& f = of(file);
        // SQLite calls xClose after a failed open if the methods are set, so they stay null until
        // the real open has succeeded.
        f.base.pMethods = nullptr;
        // Temporary files come without a name and pass through.
        if (self.mode == Mode::ReadOnlyFolder && name) {
            if (!exists(name)) return SQLITE_CANTOPEN;
            if (flags & SQLITE_OPEN_READWRITE) {
                // Dropping the write request lets the open succeed as read-only, and the real
                // layer reports that to SQLite through outFlags.
                flags =
                    (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
            }
        }
        const int rc = self.real_->xOpen(self.real_, name, f.real(), flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        f.owner = &self;
        f.name = name;
        f.base.pMethods = &kMethods;
        return SQLITE_OK;
    }
    static int xDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
        FaultVfs& self = of(vfs);
        if (self.mode == Mode::ReadOnlyFolder) return SQLITE_IOERR_DELETE;
        return self.real_->xDelete(self.real_, name, syncDir);
    }
    static int xAccess(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
        FaultVfs& self = of(vfs);
        const int rc = self.real_->xAccess(self.real_, name, flags, result);
        // Just the question whether a file is writable gets a changed answer; whether it exists is
        // still answered truthfully.
        if (rc == SQLITE_OK && flags == SQLITE_ACCESS_READWRITE &&
            self.mode == Mode::ReadOnlyFolder)
            *result = 0;
        return rc;
    }

    // The table is shared by all instances, so the lambdas capture nothing and reach their own
    // FaultVfs through the file's owner.
    static sqlite3_io_methods makeMethods() {
        sqlite3_io_methods m{};
        m.iVersion = 2;  // with shared memory, without memory-mapped reads
        m.xClose = [](sqlite3_file* f) {
            sqlite3_file* real = of(f).real();
            const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
            return rc;
        };
        m.xRead = [](sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
            sqlite3_file* real = of(f).real();
            return real->pMethods->xRead(real, buf, n, at);
        };
        m.xWrite = [](sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
            File& file = of(f);
            sqlite3_file* real = file.real();
            if (file.owner->mode == Mode::ReadOnlyFolder) return SQLITE_IOERR_WRITE;
            if (file.owner->mode == Mode::FullDisk) {
                sqlite3_int64 size = 0;
                real->pMethods->xFileSize(real, &size);
                // Overwriting inside the file still works. With a 4096-byte file, 4096 bytes at
                // offset 0 end at 4096 and pass, while the same write at offset 4096 would end at
                // 8192 and is refused whole.
                if (at + n > size) return SQLITE_FULL;
            }
            return real->pMethods->xWrite(real, buf, n, at);
        };
        m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            File& file = of(f);
            sqlite3_file* real = file.real();
            if (file.owner->mode == Mode::ReadOnlyFolder) return SQLITE_IOERR_TRUNCATE;
            return real->pMethods->xTruncate(real, size);
        };
        m.xSync = [](sqlite3_file* f, int flags) {
            sqlite3_file* real = of(f).real();
            return real->pMethods->xSync(real, flags);
        };
        m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            sqlite3_file* real = of(f).real();
            return real->pMethods->xFileSize(real, size);
        };
        // Locks are forwarded in every mode, so connections still exclude each other as usual.
        m.xLock = [](sqlite3_file* f, int level) {
            sqlite3_file* real = of(f).real();
            return real->pMethods->xLock(real, level);
        };
        m.xUnlock = [](sqlite3_file* f, int level) {
            sqlite3_file* real = of(f).real();
            return real->pMethods->xUnlock(real, level);
        };
        m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            sqlite3_file* real = of(f).real();
            return real->pMethods->xCheckReservedLock(real, out);
        };
        m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            sqlite3_file* real = of(f).real();
            return real->pMethods->xFileControl(real, op, arg);
        };
        m.xSectorSize = [](sqlite3_file* f) {
            sqlite3_file* real = of(f).real();
            return real->pMethods->xSectorSize(real);
        };
        m.xDeviceCharacteristics = [](sqlite3_file* f) {
            sqlite3_file* real = of(f).real();
            return real->pMethods->xDeviceCharacteristics(real);
        };
        // The shared-memory file is made and grown by the real layer itself, past xOpen and
        // xWrite: a missing one cannot be made in a folder that cannot be written, and it
        // cannot grow on a full disk.
        m.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
            File& file = of(f);
            sqlite3_file* real = file.real();
            const std::string shm = std::string(file.name ? file.name : "") + "-shm";
            if (file.owner->mode == Mode::ReadOnlyFolder && !exists(shm)) return SQLITE_CANTOPEN;
            // Regions count from 0, so region 1 with a size of 32768 needs 65536 bytes; a file of
            // 32768 holds region 0 alone and the request fails. Without extend nothing would grow,
            // and the call is forwarded.
            if (file.owner->mode == Mode::FullDisk && extend &&
                sizeOf(shm) < static_cast<long long>(region + 1) * size)
                return SQLITE_IOERR_SHMSIZE;
            return real->pMethods->xShmMap(real, region, size, extend, out);
        };
        m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            sqlite3_file* real = of(f).real();
            return real->pMethods->xShmLock(real, offset, n, flags);
        };
        m.xShmBarrier = [](sqlite3_file* f) {
            sqlite3_file* real = of(f).real();
            real->pMethods->xShmBarrier(real);
        };
        m.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            sqlite3_file* real = of(f).real();
            return real->pMethods->xShmUnmap(real, deleteFlag);
        };
        return m;
    }
    // Static because open files keep a pointer to it through pMethods.
    static inline const sqlite3_io_methods kMethods = makeMethods();

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_{};
};

}  // namespace testing_support
