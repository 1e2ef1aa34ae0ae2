#pragma once
// The game window's size: as `--size WxH` gives it, and as the last window run left it, kept in
// "window.json" of the persistent data folder (the progress store holds the game's progress
// only). Sizes are in screen coordinates.
#include <optional>
#include <string>
#include <string_view>

namespace app {

struct WindowSize {
    int width = 1280;
    int height = 720;
    bool operator==(const WindowSize&) const = default;
};

inline constexpr int kMinWindowWidth = 320;
inline constexpr int kMinWindowHeight = 240;
inline constexpr int kMaxWindowSide = 16384;
inline constexpr const char* kWindowSettingsFile = "window.json";

// "1280x720" (an x or X between two whole numbers); none for anything else or a size outside
// kMinWindowWidth x kMinWindowHeight .. kMaxWindowSide, with the reason in `why`.
std::optional<WindowSize> parseWindowSize(std::string_view text, std::string& why);

// The remembered size; none when nothing is remembered. A file that cannot be read or holds a
// size out of range is reported in one log line and otherwise ignored.
std::optional<WindowSize> rememberedWindowSize();
// Keeps `size` for the next start; false (with a log line) if the file cannot be written.
bool rememberWindowSize(WindowSize size);

}  // namespace app
