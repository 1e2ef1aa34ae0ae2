/*
 * Loads a JSON file once in the constructor and then hands out its members with type and range
 * checks. The status starts as Missing and becomes Loaded only after every check in the
 * constructor has passed. From then on the first bad member turns it Invalid, and later reads
 * leave their outputs alone. Callers can therefore read all fields in a row and test usable() once
 * at the end.
 */
#include "common/settings_asset.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

SettingsAsset::SettingsAsset(const std::string& path, std::string_view assetType)
    : name_(std::filesystem::path(path).filename().string()) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;  // Missing
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file passes this test, since inserting nothing marks only `text` as failed; it is
    // then turned down by the parse below.
    if (!in) {
        status_ = Status::Invalid;
        error_ = name_ + ": cannot be read";
        return;
    }
    root_ = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (root_.is_discarded() || !root_.is_object()) {
        status_ = Status::Invalid;
        error_ = name_ + ": not a JSON object";
        return;
    }
    known_.insert("asset");
    auto type = root_.find("asset");
    if (type == root_.end() || !type->is_string() || type->get<std::string>() != assetType) {
        status_ = Status::Invalid;
        error_ = name_ + ": \"asset\" is not \"" + std::string(assetType) + "\"";
        return;
    }
    status_ = Status::Loaded;
}

const nlohmann::json* SettingsAsset::member(const char* key) {
    // Noted before any early return, so an absent key still counts as known. The returned pointer
    // leads into root_ and must not outlive this object.
    known_.insert(key);
    if (!usable()) return nullptr;
    auto it = root_.find(key);
    return it == root_.end() ? nullptr : &*it;
}

void SettingsAsset::invalidate(const std::string& key, const std::string& why) {
    // Keeps the first error, and a missing file stays Missing.
    if (!usable()) return;
    status_ = Status::Invalid;
    error_ = name_ + ": \"" + key + "\" " + why;
}

void SettingsAsset::read(const char* key, std::string& out) {
    const nlohmann::json* v = member(key);
    if (!v) return;
    if (!v->is_string()) return invalidate(key, "must be a text");
    out = v->get<std::string>();
}

void SettingsAsset::read(const char* key, float& out) {
    const nlohmann::json* v = member(key);
    if (!v) return;
    if (!v->is_number()) return invalidate(key, "must be a number");
    const double d = v->get<double>();
    // Checked as a double before narrowing, because converting a value beyond float's range is
    // undefined: 1e39 is refused here.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        return invalidate(key, "is out of range");
    out = static_cast<float>(d);
}

void SettingsAsset::read(const char* key, std::int32_t& out, std::int32_t min, std::int32_t max) {
    const nlohmann::json* v = member(key);
    if (!v) return;
    if (!v->is_number_integer()) return invalidate(key, "must be a whole number");
    // Values above the signed 64-bit range would wrap when read as int64: 18446744073709551615
    // would become -1. Such a value is replaced by max + 1, computed in 64 bits, so the range
    // check below refuses it.
    const bool tooBig = v->is_number_unsigned() && v->get<std::uint64_t>() > std::uint64_t(max);
    const std::int64_t n = tooBig ? std::int64_t(max) + 1 : v->get<std::int64_t>();
    if (n < min || n > max) {
        return invalidate(key,
                          "must be from " + std::to_string(min) + " to " + std::to_string(max));
    }
    out = static_cast<std::int32_t>(n);
}

// Call this after all reads, or fields not yet asked for are listed as unknown.
std::vector<std::string> SettingsAsset::unknownMembers() const {
    std::vector<std::string> out;
    if (!usable()) return out;
    for (auto it = root_.begin(); it != root_.end(); ++it)
        if (!known_.count(it.key())) out.push_back(it.key());
    return out;
}
