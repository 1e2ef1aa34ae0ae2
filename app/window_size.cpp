/*
 * Reads a window size from text or from a small JSON settings file, and writes that file for a
 * later start. Both readers end in the same range check, so a size they return is within the
 * limits. The writer checks nothing: a size out of range would be stored, then refused when read
 * back.
 */
#include "app/window_size.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/private_file.h"
#include "engine/log.h"
#include "engine/paths.h"

namespace app {

namespace {

bool inRange(int w, int h) {
    return w >= kMinWindowWidth && h >= kMinWindowHeight && w <= kMaxWindowSide &&
           h <= kMaxWindowSide;
}

std::string rangeText() {
    return "from " + std::to_string(kMinWindowWidth) + "x" + std::to_string(kMinWindowHeight) +
           " to " + std::to_string(kMaxWindowSide) + "x" + std::to_string(kMaxWindowSide);
}

// The whole text must be digits, bar a leading minus, which the range check refuses later. On
// false, out may still have changed: "12a" leaves 12 in it.
bool wholeNumber(std::string_view s, int& out) {
    if (s.empty() || s.size() > 6) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

std::optional<WindowSize> parseWindowSize(std::string_view text, std::string& why) {
    const auto x = text.find_first_of("xX");
    int w = 0, h = 0;
    // The npos test must come first: without it "1280" would be taken as both width and height,
    // since npos + 1 wraps to 0.
    if (x == std::string_view::npos || !wholeNumber(text.substr(0, x), w) ||
        !wholeNumber(text.substr(x + 1), h)) {
        why = "takes WIDTHxHEIGHT in whole pixels, such as 1280x720";
        return std::nullopt;
    }
    if (!inRange(w, h)) {
        why = "takes a size " + rangeText();
        return std::nullopt;
    }
    return WindowSize{w, h};
}

std::optional<WindowSize> rememberedWindowSize() {
    const std::string path = engine::paths::persistent(kWindowSettingsFile);
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened, as before any size was kept, is not logged as an error.
    if (!in) return std::nullopt;
    // With exceptions off, broken JSON gives a discarded value, which is no object, so both
    // lookups below come back empty.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    const auto number = [&](const char* key) -> std::optional<int> {
        if (!doc.is_object() || !doc.contains(key) || !doc[key].is_number_integer())
            return std::nullopt;
        const auto v = doc[key].get<long long>();
        // Checked while still a long long, so that a huge number cannot wrap into a plausible int.
        if (v < 0 || v > kMaxWindowSide) return std::nullopt;
        return static_cast<int>(v);
    };
    const auto w = number("width"), h = number("height");
    if (!w || !h || !inRange(*w, *h)) {
        engine::Log::error("Window: ", path, " holds no usable window size; the default is used");
        return std::nullopt;
    }
    return WindowSize{*w, *h};
}

bool rememberWindowSize(WindowSize size) {
    const std::string path = engine::paths::persistent(kWindowSettingsFile);
    std::string error;
    // Written aside and moved over the old file, so that a cut-off write leaves the old size.
    if (!engine::PrivateFile::makeFolders(engine::paths::persistentDataDir(), &error) ||
        !engine::PrivateFile::replace(
            path, nlohmann::json{{"width", size.width}, {"height", size.height}}.dump() + "\n",
            error)) {
        engine::Log::error("Window: cannot remember the window size in ", path, " (", error, ")");
        return false;
    }
    return true;
}

}  // namespace app
