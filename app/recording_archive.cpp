/*
 * Stores a finished run as a file and trims the folder to the configured count. The setting is
 * read afresh on each add, so an edit takes effect at the next save. The folder is made, a name
 * taken from the clock and the run saved before pruning starts, so a failed save costs no older
 * run.
 */
#include "app/recording_archive.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/run_recording.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/private_file.h"

namespace app {
namespace fs = std::filesystem;

namespace {
// Pruning matches on this suffix, so files with another extension stay in the folder.
constexpr const char* kExtension = ".tiltride-run";
}

int RecordingArchive::keep() {
    const std::string path = engine::paths::persistent(kSettingsFile);
    std::ifstream in(path);
    if (!in) return kDefaultKeep;
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    // Malformed JSON parses to a discarded value, which is no object, so it ends here too. The key
    // must be checked before operator[], which on a const object requires it to exist.
    if (!j.is_object() || !j.contains("keep") || !j["keep"].is_number_integer() ||
        j["keep"].get<long long>() < 0 || j["keep"].get<long long>() > kMaxKeep) {
        engine::Log::line("Recordings: ", path, " is not {\"keep\": N} with N from 0 to ", kMaxKeep,
                          "; keeping the last ", kDefaultKeep, " runs");
        return kDefaultKeep;
    }
    return static_cast<int>(j["keep"].get<long long>());
}

namespace {

// Removes the oldest runs of the folder until `kept` are left.
void prune(const fs::path& folder, int kept) {
    std::error_code ec;
    std::vector<fs::path> runs;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == kExtension)
            runs.push_back(entry.path());
    std::sort(runs.begin(), runs.end());
    // Adding kept to i, instead of subtracting it from the unsigned size, avoids a wrap: of 12
    // runs with 10 kept, indexes 0 and 1 go; of 3 runs, none.
    for (std::size_t i = 0; i + static_cast<std::size_t>(kept) < runs.size(); ++i)
        fs::remove(runs[i], ec);
}

}  // namespace

std::optional<std::string> RecordingArchive::add(const RunRecording& recording) {
    const int kept = keep();
    const fs::path folder = fs::path(engine::paths::persistent(kFolder));
    std::error_code ec;
    if (kept == 0) {
        // Keeping none: the runs kept before go too.
        if (fs::is_directory(folder, ec)) prune(folder, 0);
        return std::nullopt;
    }
    std::string folderError;
    if (!engine::PrivateFile::makeFolders(folder.string(), &folderError)) {
        engine::Log::line("Recordings: ", folderError);
        return std::nullopt;
    }
    // UTC, so that names sort by time whatever the zone; a second run within the same second
    // gets a number.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "run-%Y%m%d-%H%M%S", &utc);
    fs::path file = folder / (std::string(stamp) + kExtension);
    for (int n = 2; fs::exists(file, ec) && n < 100; ++n)
        file = folder / (std::string(stamp) + "-" + std::to_string(n) + kExtension);
    std::string error;
    if (!recording.save(file.string(), error)) {
        engine::Log::line("Recordings: ", error);
        return std::nullopt;
    }
    // The run just saved is among those counted here.
    prune(folder, kept);
    return file.string();
}

}  // namespace app
