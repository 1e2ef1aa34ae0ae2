#include "engine/prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "engine/log.h"
#include "engine/private_file.h"

// On disk the store is one table, prefs(key, kind, value):
//   kind "int"   value is an INTEGER in the 32-bit signed range
//   kind "float" value is the INTEGER bit pattern of the 32-bit float (0 .. 2^32-1); SQLite
//                would turn NaN into NULL and -0.0 into 0 if it were stored as REAL
//   kind "text"  value is the TEXT, byte for byte
// The file runs in WAL mode, so a committed frame survives the process being killed right
// after commit() at synchronous=NORMAL (only a power cut can lose the last frames).

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLogPrefix = "Progress store: ";
// The frame loop commits on the main thread; another process holding the file must not stall
// a frame for long. A busy commit is retried at the next frame.
constexpr int kBusyTimeoutMs = 20;
// While the file cannot be written, every this many commits (about a second of frames that
// have something to save) tries to open it for writing again.
constexpr int kReopenEvery = 60;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID";

const char* kindName(const PlayerPrefs::Value& value) {
    switch (value.index()) {
        case 0:
            return "int";
        case 1:
            return "float";
        default:
            return "text";
    }
}

// Equal bits for floats: 0.0 and -0.0 differ, and a NaN equals itself.
bool sameValue(const PlayerPrefs::Value& a, const PlayerPrefs::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) ==
               std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

std::string columnBytes(sqlite3_stmt* stmt, int column) {
    const void* data = sqlite3_column_blob(stmt, column);
    const int size = sqlite3_column_bytes(stmt, column);
    if (!data || size <= 0) return {};
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// Why a store file could not be used.
enum class Fault {
    None,
    Broken,       // not a database, corrupt, or a table layout we cannot use: move it aside
    Unavailable,  // cannot be created, opened or written: keep progress in memory
};

Fault faultOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return Fault::None;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return Fault::Broken;
        default:
            return Fault::Unavailable;
    }
}

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// One open store file and the statements a commit runs.
struct Connection {
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        for (sqlite3_stmt* s : {begin, commit, rollback, upsert, clear}) sqlite3_finalize(s);
        sqlite3_close_v2(db);
    }

    // Runs a prepared statement that returns no rows.
    int run(sqlite3_stmt* stmt) {
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_ROW ? SQLITE_DONE : rc;
    }

    int upsertValue(const std::string& key, const PlayerPrefs::Value& value) {
        sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_text(upsert, 2, kindName(value), -1, SQLITE_STATIC);
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            sqlite3_bind_int64(upsert, 3, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            sqlite3_bind_int64(upsert, 3, std::bit_cast<std::uint32_t>(*f));
        } else {
            const auto& s = std::get<std::string>(value);
            sqlite3_bind_text64(upsert, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        return run(upsert);
    }

    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* clear = nullptr;
    std::string path;
};

// Only one process may have a store open: each would bank onto the balance it read at its
// start, and the last to write would undo the other's coins. The lock is an flock() on a file
// beside the store, which the kernel drops when the process ends however it ends; the file
// holds the holder's process id for the message of the one refused.
class StoreLock {
public:
    // NoFile: the lock file cannot be made (a folder that cannot be written, where nothing can
    // be saved either). NoLocking: the file system has no locks; the store is used without.
    enum class State { Held, InUse, NoFile, NoLocking };

    StoreLock() = default;
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    ~StoreLock() {
        if (fd_ >= 0) close(fd_);
    }

    State acquire(const std::string& storePath) {
        if (fd_ < 0) state_ = take(storePath);
        return state_;
    }

    State state() const { return state_; }
    const std::string& error() const { return error_; }
    // The process id written by the holder, or empty when it cannot be read.
    const std::string& holder() const { return holder_; }
    // The lock file is a symbolic link: the store is not written while it is.
    bool linked() const { return linked_; }

private:
    State take(const std::string& storePath) {
        const std::string path = storePath + ".lock";
        bool writable = true;
        int fd = PrivateFile::open(path, O_RDWR | O_CREAT);
        if (fd < 0 && errno != ELOOP) {
            // A folder that cannot be written may still hold the lock file of the last run.
            writable = false;
            fd = PrivateFile::open(path, O_RDONLY);
        }
        if (fd < 0) {
            linked_ = errno == ELOOP;
            error_ = path + ": " + PrivateFile::reason(errno);
            return State::NoFile;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            // The holder writes its id only where it can write the file; in a file that nobody
            // can write the id is an earlier run's, and naming it would mislead.
            if (e == EWOULDBLOCK && writable) holder_ = holderOf(fd);
            error_ = path + ": " + std::strerror(e);
            close(fd);
            return e == EWOULDBLOCK ? State::InUse : State::NoLocking;
        }
        if (writable) {
            const std::string pid = std::to_string(getpid()) + "\n";
            if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) < 0) {
                // The id is only for the message; the lock holds without it.
            }
        }
        fd_ = fd;
        return State::Held;
    }

    static std::string holderOf(int fd) {
        char buffer[32] = {};
        const ssize_t n = pread(fd, buffer, sizeof buffer - 1, 0);
        std::string id(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
        while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
        return id.find_first_not_of("0123456789") == std::string::npos ? id : std::string();
    }

    int fd_ = -1;
    State state_ = State::NoFile;
    bool linked_ = false;
    std::string error_;
    std::string holder_;
};

}  // namespace

// A store file that this launch has read. While it cannot be written (a read-only folder, a
// full disk), conn is empty: the changes wait in memory and every kReopenEvery-th commit tries
// to open the file for writing again; they are written once that works and the file still
// holds what was read at the start, so a launch never writes its changes over values it did
// not see.
struct PlayerPrefs::Db {
    std::string path;
    StoreLock lock;
    std::unique_ptr<Connection> conn;
    std::map<std::string, PlayerPrefs::Value> base;  // the file's values, while conn is empty
    int commitsUntilReopen = 0;
    std::set<std::string> dirty;  // keys set since the last successful commit
    bool clearPending = false;    // deleteAll() since the last successful commit
    bool failing = false;         // the last commit failed (and was reported)
};

namespace {

struct OpenResult {
    Fault fault = Fault::None;
    std::string reason;
    std::unique_ptr<Connection> db;  // set when fault is None
    std::map<std::string, PlayerPrefs::Value> values;
    int skipped = 0;  // rows that could not be read as a key of a known kind
};

std::string sqliteReason(sqlite3* db, int rc) {
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (reason.empty()) reason = sqlite3_errstr(rc);
    return reason;
}

// Reads one row of prefs into `values`; false when the row is not a value we can use.
bool readRow(sqlite3_stmt* stmt, std::map<std::string, PlayerPrefs::Value>& values) {
    const int keyType = sqlite3_column_type(stmt, 0);
    if (keyType != SQLITE_TEXT && keyType != SQLITE_BLOB) return false;
    std::string key = columnBytes(stmt, 0);
    const std::string kind = columnBytes(stmt, 1);
    const int type = sqlite3_column_type(stmt, 2);
    if (kind == "int" && type == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
        if (v < INT32_MIN || v > INT32_MAX) return false;
        values[std::move(key)] = static_cast<std::int32_t>(v);
        return true;
    }
    if (kind == "float" && type == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
        if (v < 0 || v > UINT32_MAX) return false;
        values[std::move(key)] = std::bit_cast<float>(static_cast<std::uint32_t>(v));
        return true;
    }
    if (kind == "text" && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
        values[std::move(key)] = columnBytes(stmt, 2);
        return true;
    }
    return false;
}

// How a store file is opened: for the game's reads and writes, or only to read its values
// where it cannot be written. A WAL file needs its -wal and -shm side files even to be read,
// and cannot make them in a folder that cannot be written (or on a full disk); "immutable"
// reads the main file alone, which holds everything when there is no WAL content beside it.
enum class Access { ReadWrite, ReadOnly, Immutable };

// The file name as an SQLite URI: everything but unreserved characters and '/' escaped.
std::string fileUri(const std::string& path, Access access) {
    std::string uri = "file:";
    for (const unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + (access == Access::Immutable ? "?immutable=1" : "?mode=ro");
}

OpenResult tryOpen(const std::string& path, Access access = Access::ReadWrite) {
    OpenResult out;
    auto db = std::make_unique<Connection>();
    db->path = path;
    auto fail = [&](int rc, std::string reason = {}) {
        out.fault = faultOf(rc);
        if (out.fault == Fault::None) out.fault = Fault::Unavailable;
        out.reason = reason.empty() ? sqliteReason(db->db, rc) : std::move(reason);
        return std::move(out);
    };
    auto broken = [&](std::string reason) {
        out.fault = Fault::Broken;
        out.reason = std::move(reason);
        return std::move(out);
    };

    if (access == Access::ReadWrite) {
        // Made here rather than by SQLite, so that a new store is the owner's alone (its
        // journals take the store's mode); an empty file is an empty database to SQLite.
        const int made = PrivateFile::open(path, O_RDWR | O_CREAT);
        if (made >= 0) ::close(made);
    }
    int rc = access == Access::ReadWrite
                 ? sqlite3_open_v2(path.c_str(), &db->db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                       SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                                   nullptr)
                 : sqlite3_open_v2(fileUri(path, access).c_str(), &db->db,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX |
                                       SQLITE_OPEN_NOFOLLOW,
                                   nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db->db, 1);
    sqlite3_busy_timeout(db->db, kBusyTimeoutMs);

    // Everything is read before anything is written, so a file that turns out unusable is
    // moved aside exactly as it was found. A file that is not a database fails at the first read.
    {
        Statement check;
        rc = sqlite3_prepare_v2(db->db, "PRAGMA quick_check", -1, &check.stmt, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(check.stmt);
        if (rc != SQLITE_ROW) return fail(rc);
        const std::string verdict = columnBytes(check.stmt, 0);
        if (verdict != "ok") return broken("damaged database: " + verdict);
    }

    // A prefs table written by something else (other columns, no unique key) cannot be used.
    {
        Statement info;
        rc = sqlite3_prepare_v2(db->db, "PRAGMA table_info(prefs)", -1, &info.stmt, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        std::set<std::string> columns;
        bool keyIsPrimary = false;
        while ((rc = sqlite3_step(info.stmt)) == SQLITE_ROW) {
            const std::string name = columnBytes(info.stmt, 1);
            if (name == "key") keyIsPrimary = sqlite3_column_int(info.stmt, 5) == 1;
            columns.insert(name);
        }
        if (rc != SQLITE_DONE) return fail(rc);
        const bool exists = !columns.empty();
        if (exists && (columns != std::set<std::string>{"key", "kind", "value"} || !keyIsPrimary))
            return broken("the prefs table has an unknown layout");
        if (exists) {
            Statement rows;
            rc = sqlite3_prepare_v2(db->db, "SELECT key, kind, value FROM prefs", -1, &rows.stmt,
                                    nullptr);
            if (rc != SQLITE_OK) return fail(rc);
            while ((rc = sqlite3_step(rows.stmt)) == SQLITE_ROW)
                if (!readRow(rows.stmt, out.values)) ++out.skipped;
            if (rc != SQLITE_DONE) return fail(rc);
        }
    }
    if (access != Access::ReadWrite) return out;
    // A read-only file still gives this session its values.
    if (sqlite3_db_readonly(db->db, "main") == 1)
        return fail(SQLITE_READONLY, "the file is read-only");

    rc = sqlite3_exec(db->db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db->db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db->db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);

    const auto prepare = [&](const char* sql, sqlite3_stmt** stmt) {
        return sqlite3_prepare_v3(db->db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    };
    rc = prepare("BEGIN IMMEDIATE", &db->begin);
    if (rc == SQLITE_OK) rc = prepare("COMMIT", &db->commit);
    if (rc == SQLITE_OK) rc = prepare("ROLLBACK", &db->rollback);
    if (rc == SQLITE_OK) rc = prepare("DELETE FROM prefs", &db->clear);
    if (rc == SQLITE_OK)
        rc = prepare(
            "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
            &db->upsert);
    if (rc != SQLITE_OK) return fail(rc);

    out.db = std::move(db);
    return out;
}

// Renames the store file (and its WAL files, which belong to it) to "<path>.broken-<unix time>",
// never overwriting an earlier one. Returns the new name, or nothing with `error` set.
std::optional<std::string> moveAside(const std::string& path, std::string& error) {
    const std::string stem = path + ".broken-" + std::to_string(std::time(nullptr));
    std::string target = stem;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
        target = stem + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, target + suffix, ignored);
    }
    return target;
}

// Reads every entry that can still be read from a damaged store file, leaving it as it is.
// A damaged page ends a scan of the table, so it is scanned from both ends: in key order up to
// the damage and in reverse key order back to it. What is lost is what the damaged pages hold.
std::map<std::string, PlayerPrefs::Value> salvage(const std::string& path) {
    std::map<std::string, PlayerPrefs::Value> values;
    for (const Access access : {Access::ReadOnly, Access::Immutable}) {
        Connection c;
        if (sqlite3_open_v2(fileUri(path, access).c_str(), &c.db,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            continue;
        bool scanned = false;
        for (const bool reverse : {false, true}) {
            Statement rows;
            const char* sql = reverse ? "SELECT key, kind, value FROM prefs ORDER BY key DESC"
                                      : "SELECT key, kind, value FROM prefs ORDER BY key";
            if (sqlite3_prepare_v2(c.db, sql, -1, &rows.stmt, nullptr) != SQLITE_OK) break;
            scanned = true;
            while (sqlite3_step(rows.stmt) == SQLITE_ROW) {
                // The reverse scan stops where it meets the entries of the forward one.
                if (reverse && values.count(columnBytes(rows.stmt, 0))) break;
                readRow(rows.stmt, values);
            }
        }
        if (scanned) break;
    }
    return values;
}

// The values of a store file that cannot be opened for writing. Reading as immutable would
// miss what a WAL beside it holds, so that is tried only when there is none.
OpenResult readOnly(const std::string& path) {
    OpenResult result = tryOpen(path, Access::ReadOnly);
    if (result.fault == Fault::None) return result;
    std::error_code ec;
    const auto walSize = fs::file_size(path + "-wal", ec);
    if (!ec && walSize > 0) return result;
    OpenResult immutable = tryOpen(path, Access::Immutable);
    return immutable.fault == Fault::None ? std::move(immutable) : std::move(result);
}

void reportSkipped(const std::string& path, int skipped) {
    if (skipped > 0)
        Log::error(kLogPrefix, "ignored ", skipped, " unreadable entr", skipped == 1 ? "y" : "ies",
                   " in ", path, "; they stay in the file until overwritten");
}

}  // namespace

PlayerPrefs::PlayerPrefs() = default;
PlayerPrefs::~PlayerPrefs() {
    // The last chance to save what waits for a file that could not be written.
    if (db_) db_->commitsUntilReopen = 0;
    commit();
}

namespace {

// Makes the store's folder and takes the lock; false when another process holds it.
bool prepareFolderAndLock(const std::string& path, StoreLock& lock, std::string& reason) {
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        PrivateFile::makeFolders(parent.string(), &reason);
    }
    return lock.acquire(path) != StoreLock::State::InUse;
}

}  // namespace

std::unique_ptr<PlayerPrefs> PlayerPrefs::open(const std::string& path, std::string* inUse) {
    auto prefs = std::make_unique<PlayerPrefs>();
    auto db = std::make_unique<Db>();
    db->path = path;
    // Nothing of this launch reaches the file: it could not be read, and writing would replace
    // what it holds with values the player never had.
    const auto memoryOnly = [&](const std::string& reason) {
        Log::error(kLogPrefix, "cannot read ", path, " (", reason,
                   "); progress is kept in memory only and the file is left as it is");
        return std::move(prefs);
    };

    std::string folderError;
    if (!prepareFolderAndLock(path, db->lock, folderError)) {
        if (inUse)
            *inUse = "another process" +
                     (db->lock.holder().empty() ? "" : " (" + db->lock.holder() + ")") +
                     " has the progress store " + path + " open";
        return nullptr;
    }

    OpenResult result;
    if (db->lock.linked()) {
        // Writing unlocked would let a second game write over this one's progress.
        result.fault = Fault::Unavailable;
        folderError = db->lock.error();
    } else {
        result = tryOpen(path);
    }
    std::optional<std::map<std::string, Value>> saved;  // what a damaged file still gave
    // The new store in place of a damaged file is empty: the saved entries are its first write.
    const auto keepSaved = [&] {
        if (!saved) return;
        for (const auto& entry : *saved) prefs->db_->dirty.insert(entry.first);
        prefs->values_ = std::move(*saved);
        prefs->commit();
    };
    if (result.fault == Fault::Broken) {
        saved = salvage(path);
        std::string moveError;
        const std::optional<std::string> movedTo = moveAside(path, moveError);
        if (!movedTo) {
            prefs->values_ = std::move(*saved);
            return memoryOnly(result.reason + ", and it cannot be moved aside: " + moveError);
        }
        Log::error(kLogPrefix, path, " cannot be read (", result.reason, "); moved it to ",
                   *movedTo, " and carried the ", saved->size(), " entr",
                   saved->size() == 1 ? "y" : "ies", " still readable in it into a new store");
        result = tryOpen(path);
    }
    if (result.fault != Fault::None) {
        // The file cannot be written now; its values are read all the same, and the changes of
        // this launch wait in memory until it can be.
        const std::string reason = folderError.empty() ? result.reason : folderError;
        std::error_code ec;
        if (fs::exists(path, ec) || (ec && ec != std::errc::no_such_file_or_directory &&
                                     ec != std::errc::not_a_directory)) {
            result = readOnly(path);
            if (result.fault != Fault::None) return memoryOnly(result.reason);
        } else {
            result = OpenResult{};
        }
        Log::error(kLogPrefix, "cannot write to ", path, " (", reason,
                   "); progress is kept in memory and saved once the file can be written");
        prefs->values_ = result.values;
        db->base = std::move(result.values);
        db->commitsUntilReopen = kReopenEvery;
        prefs->db_ = std::move(db);
        reportSkipped(path, result.skipped);
        keepSaved();
        return prefs;
    }
    if (db->lock.state() == StoreLock::State::NoLocking)
        Log::error(kLogPrefix, "cannot lock ", db->lock.error(),
                   "; a second game on the same folder would not be stopped");
    prefs->values_ = std::move(result.values);
    prefs->db_ = std::move(db);
    prefs->db_->conn = std::move(result.db);
    reportSkipped(path, result.skipped);
    keepSaved();
    return prefs;
}

// Opens the store file for writing again after it could not be; true once it is open.
bool PlayerPrefs::reopen() {
    Db& db = *db_;
    std::string folderError;
    prepareFolderAndLock(db.path, db.lock, folderError);
    const StoreLock::State lock = db.lock.state();
    if (lock != StoreLock::State::Held && lock != StoreLock::State::NoLocking) return false;
    OpenResult result = tryOpen(db.path);
    if (result.fault != Fault::None) return false;
    if (result.values.size() != db.base.size() ||
        !std::equal(result.values.begin(), result.values.end(), db.base.begin(),
                    [](const auto& a, const auto& b) {
                        return a.first == b.first && sameValue(a.second, b.second);
                    })) {
        Log::error(kLogPrefix, db.path,
                   " has changed since it was read; this launch's progress is kept in memory only");
        db_.reset();
        return false;
    }
    db.conn = std::move(result.db);
    db.base.clear();
    Log::notice(kLogPrefix, "saving progress to ", db.path, " works again");
    return true;
}

std::int32_t PlayerPrefs::getInt(const std::string& key, std::int32_t fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : fallback;
}

float PlayerPrefs::getFloat(const std::string& key, float fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string PlayerPrefs::getString(const std::string& key, const std::string& fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

namespace {
// Stores `value` under `key`; true when that changed what the key holds.
bool assign(std::map<std::string, PlayerPrefs::Value>& values, const std::string& key,
            PlayerPrefs::Value value) {
    const auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(key, std::move(value));
        return true;
    }
    if (sameValue(it->second, value)) return false;
    it->second = std::move(value);
    return true;
}
}  // namespace

void PlayerPrefs::setInt(const std::string& key, std::int32_t value) {
    if (assign(values_, key, value) && db_) db_->dirty.insert(key);
}

bool PlayerPrefs::addInt(const std::string& key, long long delta) {
    constexpr long long lo = std::numeric_limits<std::int32_t>::min();
    constexpr long long hi = std::numeric_limits<std::int32_t>::max();
    const long long sum = static_cast<long long>(getInt(key)) + delta;
    const long long kept = std::clamp(sum, lo, hi);
    setInt(key, static_cast<std::int32_t>(kept));
    return kept != sum;
}

void PlayerPrefs::setFloat(const std::string& key, float value) {
    if (assign(values_, key, value) && db_) db_->dirty.insert(key);
}

void PlayerPrefs::setString(const std::string& key, const std::string& value) {
    if (assign(values_, key, value) && db_) db_->dirty.insert(key);
}

void PlayerPrefs::deleteAll() {
    values_.clear();
    if (!db_) return;
    db_->dirty.clear();
    db_->clearPending = true;
}

void PlayerPrefs::commit() {
    if (!db_ || (db_->dirty.empty() && !db_->clearPending)) return;
    if (!db_->conn) {
        if (--db_->commitsUntilReopen > 0) return;
        db_->commitsUntilReopen = kReopenEvery;
        if (!reopen()) return;
    }
    Db& db = *db_;
    Connection& c = *db.conn;

    int rc = c.run(c.begin);
    if (rc == SQLITE_DONE && db.clearPending) rc = c.run(c.clear);
    for (auto key = db.dirty.begin(); rc == SQLITE_DONE && key != db.dirty.end(); ++key) {
        const auto it = values_.find(*key);
        if (it != values_.end()) rc = c.upsertValue(it->first, it->second);
    }
    if (rc == SQLITE_DONE) rc = c.run(c.commit);

    if (rc != SQLITE_DONE) {
        const std::string reason = sqliteReason(c.db, rc);
        if (!sqlite3_get_autocommit(c.db)) c.run(c.rollback);
        // Everything stays dirty, so the next commit writes it all again.
        if (!db.failing)
            Log::error(kLogPrefix, "cannot save progress to ", c.path, " (", reason,
                       "); keeping it in memory and retrying every frame");
        db.failing = true;
        return;
    }
    db.dirty.clear();
    db.clearPending = false;
    if (db.failing) Log::notice(kLogPrefix, "saving progress to ", c.path, " works again");
    db.failing = false;
}

bool PlayerPrefs::persistent() const {
    return db_ && db_->conn;
}

}  // namespace engine
