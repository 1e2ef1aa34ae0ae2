#pragma once
// The progress store: integers, floats and texts under case-sensitive keys, the only state
// that survives from one launch to the next. Reads are served from memory; every set is
// written to disk by the end of its frame (commit()), one transaction a frame.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace engine {

class PlayerPrefs {
public:
    enum class Kind { Int, Float, Text };
    using Value = std::variant<std::int32_t, float, std::string>;

    // A store held in memory only (tests, or when the data folder cannot be written).
    PlayerPrefs();
    // Opens (or creates) the SQLite file. A damaged file is moved aside and the game starts on
    // a new store holding every entry that could still be read from it. A file that cannot be
    // written (a read-only folder, a full disk) is still read; the changes wait in memory and are
    // saved once it can be written. A file that cannot be read at all is left alone and the launch
    // keeps its progress in memory only. Each of these is reported in one log line. One process at
    // a time has a store file open: while another holds it, open() returns nothing and says so in
    // `inUse`.
    static std::unique_ptr<PlayerPrefs> open(const std::string& path, std::string* inUse = nullptr);
    ~PlayerPrefs();

    std::int32_t getInt(const std::string& key, std::int32_t fallback = 0) const;
    void setInt(const std::string& key, std::int32_t value);
    // Adds `delta` to an integer (a balance, a counter) in one read, change and write. A sum past
    // the 32-bit range stops at its end instead of wrapping round to the other sign; the result
    // says whether it had to.
    bool addInt(const std::string& key, long long delta);
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    void setFloat(const std::string& key, float value);
    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    void setString(const std::string& key, const std::string& value);
    void deleteAll();

    // Writes what changed since the last commit in one transaction. The frame loop calls it.
    // Changes that cannot be written wait, and are written by a later commit once they can.
    void commit();
    // Whether the store file is open for writing now.
    bool persistent() const;
    const std::map<std::string, Value>& all() const { return values_; }

private:
    bool reopen();

    struct Db;
    std::map<std::string, Value> values_;
    std::unique_ptr<Db> db_;
};

}  // namespace engine
