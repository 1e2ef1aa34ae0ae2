#include "engine/prefs.h"

#include <sqlite3.h>

#include <bit>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "engine/log.h"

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

}  // namespace

struct PlayerPrefs::Db {
    std::unique_ptr<Connection> conn;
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

OpenResult tryOpen(const std::string& path) {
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

    int rc =
        sqlite3_open_v2(path.c_str(), &db->db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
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

void reportSkipped(const std::string& path, int skipped) {
    if (skipped > 0)
        Log::error(kLogPrefix, "ignored ", skipped, " unreadable entr", skipped == 1 ? "y" : "ies",
                  " in ", path, "; they stay in the file until overwritten");
}

}  // namespace

PlayerPrefs::PlayerPrefs() = default;
PlayerPrefs::~PlayerPrefs() {
    commit();
}

std::unique_ptr<PlayerPrefs> PlayerPrefs::open(const std::string& path) {
    auto prefs = std::make_unique<PlayerPrefs>();
    const auto memoryOnly = [&](const std::string& reason) {
        Log::error(kLogPrefix, "cannot write to ", path, " (", reason,
                  "); progress is kept in memory only and will be lost on exit");
        return std::move(prefs);
    };

    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec)
            return memoryOnly("cannot create the folder " + parent.string() + ": " + ec.message());
    }

    OpenResult result = tryOpen(path);
    if (result.fault == Fault::Broken) {
        std::string moveError;
        const std::optional<std::string> movedTo = moveAside(path, moveError);
        if (!movedTo)
            return memoryOnly("the file cannot be read (" + result.reason +
                              ") and cannot be moved aside: " + moveError);
        Log::error(kLogPrefix, path, " cannot be read (", result.reason, "); moved it to ", *movedTo,
                  " and started with an empty store");
        result = tryOpen(path);
    }
    if (result.fault != Fault::None) {
        prefs->values_ = std::move(result.values);
        reportSkipped(path, result.skipped);
        return memoryOnly(result.reason);
    }
    prefs->values_ = std::move(result.values);
    prefs->db_ = std::make_unique<Db>();
    prefs->db_->conn = std::move(result.db);
    reportSkipped(path, result.skipped);
    return prefs;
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
    return db_ != nullptr;
}

}  // namespace engine
