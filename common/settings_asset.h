#pragma once
// One settings asset of the shipped data: a JSON object whose "asset" member names the settings
// class it holds, and one member per field, named after the field. Members that are absent keep
// the field's default; a member of the wrong type makes the whole asset unusable, as does a
// file that is not such an object.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

class SettingsAsset {
public:
    enum class Status { Loaded, Missing, Invalid };

    // Reads the file; `assetType` is the class name the "asset" member must hold.
    SettingsAsset(const std::string& path, std::string_view assetType);

    Status status() const { return status_; }
    bool usable() const { return status_ == Status::Loaded; }
    // Why the asset is unusable: its name and the first problem found.
    const std::string& error() const { return error_; }

    // Each copies a present member into `out`; a member of the wrong type makes the asset
    // invalid and leaves `out` alone.
    void read(const char* key, std::string& out);
    void read(const char* key, float& out);
    void read(const char* key, std::int32_t& out, std::int32_t min, std::int32_t max);
    // A present member for the caller to read itself (marked as known); null when absent.
    const nlohmann::json* member(const char* key);
    void invalidate(const std::string& key, const std::string& why);

    // Members no field reads, for one log line each: most likely a misspelt field name.
    std::vector<std::string> unknownMembers() const;

private:
    std::string name_;
    Status status_ = Status::Missing;
    std::string error_;
    nlohmann::json root_;
    std::set<std::string, std::less<>> known_;
};
