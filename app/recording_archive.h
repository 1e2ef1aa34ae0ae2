#pragma once
// The window's recent runs, kept in the "recordings" folder of the persistent data folder:
// every window run is saved there when it ends, and the oldest go once there are more than the
// setting keeps. The setting is the file "recordings.json" of the data folder,
// {"keep": N} (N from 0, which keeps none, to 1000; 10 without the file).
#include <optional>
#include <string>

namespace app {

class RunRecording;

class RecordingArchive {
public:
    static constexpr const char* kFolder = "recordings";
    static constexpr const char* kSettingsFile = "recordings.json";
    static constexpr int kDefaultKeep = 10;
    static constexpr int kMaxKeep = 1000;

    // How many runs to keep; a setting file that cannot be read is said in one log line and
    // the default holds.
    static int keep();
    // Saves the run under a name that sorts by its time, then removes the oldest beyond
    // keep(). The saved file's path, or nothing (with a log line) when it cannot be written.
    static std::optional<std::string> add(const RunRecording& recording);
};

}  // namespace app
