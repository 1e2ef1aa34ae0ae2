// The progress store: a read is a map lookup (menus re-read the balances every frame, target
// under 100 ns); a frame's writes cost one SQLite transaction at the end of the frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "engine/world.h"

#include <nlohmann/json.hpp>

namespace {

// About as many keys as a player who has played for a while has.
void fillLikeAPlayer(engine::PlayerPrefs& prefs) {
    const char* ints[] = {"TotalCoins",
                          "TotalDiamonds",
                          "SelectedBus",
                          "SelectedEnv",
                          "LockEnv1",
                          "MagnetPurchaseCount",
                          "MultiplierPurchaseCount",
                          "BoostPurchaseCount",
                          "MultiplierValue",
                          "NitrousCount",
                          "MagnetCount",
                          "BestScore",
                          "FirstTimeTruck",
                          "tiltPlayTimes",
                          "HelpToShow",
                          "TotalLevels",
                          "UnlockedLevelsCount",
                          "SelectedLevel",
                          "LaunchedCount",
                          "DayBasedRatingRemindMeLatterStarted",
                          "LaunchCountRemindMeLatterStarted",
                          "RatingSystemDisabled",
                          "GameStart",
                          "GameFail",
                          "UpdateDialogueSkip",
                          "GameCompleteSkipCount",
                          "GamePauseSkipCount"};
    std::int32_t n = 1;
    for (const char* key : ints) prefs.setInt(key, n++);
    for (int bike = 1; bike <= 6; ++bike) prefs.setInt("LockBus" + std::to_string(bike), 1);
    for (int product = 0; product < 3; ++product)
        prefs.setInt("Product" + std::to_string(product), product);
    prefs.setFloat("BestDistance", 1834.5f);
    prefs.setString("VEXASceneToLoadName", "GamePlay");
    prefs.setString("LastLaunchTime", "2024-05-01 10:00:00");
    prefs.setString("DayBasedRatingTimeStart", "2024-04-28 09:12:44");
}

// A store file in a folder of its own, removed afterwards.
class TempStore {
public:
    TempStore() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        prefs = engine::PlayerPrefs::open((dir_ / "progress.sqlite").string());
        fillLikeAPlayer(*prefs);
        prefs->commit();
    }
    ~TempStore() {
        prefs.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    std::unique_ptr<engine::PlayerPrefs> prefs;
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

// The key already held in a std::string, as a behaviour's constant would be.
void BM_GetIntExistingKey(benchmark::State& state) {
    engine::PlayerPrefs prefs;
    fillLikeAPlayer(prefs);
    const std::string key = "TotalCoins";
    for (auto _ : state) benchmark::DoNotOptimize(prefs.getInt(key));
    state.counters["keys"] = static_cast<double>(prefs.all().size());
}
BENCHMARK(BM_GetIntExistingKey);

// The key written as a literal at the call: the std::string is built on each call, which costs
// a heap allocation once the key is longer than the small-string buffer.
void BM_GetIntLiteralKey(benchmark::State& state) {
    engine::PlayerPrefs prefs;
    fillLikeAPlayer(prefs);
    for (auto _ : state) benchmark::DoNotOptimize(prefs.getInt("TotalCoins"));
}
BENCHMARK(BM_GetIntLiteralKey);

void BM_GetIntLongLiteralKey(benchmark::State& state) {
    engine::PlayerPrefs prefs;
    fillLikeAPlayer(prefs);
    for (auto _ : state)
        benchmark::DoNotOptimize(prefs.getInt("DayBasedRatingRemindMeLatterStarted"));
}
BENCHMARK(BM_GetIntLongLiteralKey);

// A frame that banks coins: one key changed, then the end-of-frame commit.
void BM_SetIntCommitOneKeyPerFrame(benchmark::State& state) {
    TempStore store;
    std::int32_t coins = 0;
    for (auto _ : state) {
        store.prefs->setInt("TotalCoins", ++coins);
        store.prefs->commit();
    }
    state.counters["persistent"] = store.prefs->persistent() ? 1 : 0;
}
BENCHMARK(BM_SetIntCommitOneKeyPerFrame)->Unit(benchmark::kMicrosecond);

// A purchase or an end-of-run tally: ten keys changed in one frame, one commit.
void BM_SetTenKeysOneCommit(benchmark::State& state) {
    TempStore store;
    std::vector<std::string> keys;
    for (int i = 0; i < 10; ++i) keys.push_back("Product" + std::to_string(i));
    std::int32_t value = 0;
    for (auto _ : state) {
        ++value;
        for (const std::string& key : keys) store.prefs->setInt(key, value);
        store.prefs->commit();
    }
}
BENCHMARK(BM_SetTenKeysOneCommit)->Unit(benchmark::kMicrosecond);

// A launch and its exit: the lock, the check of the file, the read of every entry, and the
// checkpoint of the WAL at the close.
void BM_OpenAndCloseStore(benchmark::State& state) {
    TempStore store;
    store.prefs.reset();
    const std::string path = (store.dir() / "progress.sqlite").string();
    for (auto _ : state) benchmark::DoNotOptimize(engine::PlayerPrefs::open(path));
}
BENCHMARK(BM_OpenAndCloseStore)->Unit(benchmark::kMicrosecond);

// Frames that bank while the file cannot be written (here: its folder cannot be made, since a
// plain file is in the way): the changes wait, and about once a second a frame tries the file
// again. The average must stay far below a frame.
void BM_CommitWhileTheFileCannotBeWritten(benchmark::State& state) {
    TempStore store;
    std::ofstream(store.dir() / "blocked") << "x";
    auto prefs = engine::PlayerPrefs::open((store.dir() / "blocked" / "progress.sqlite").string());
    std::int32_t coins = 0;
    for (auto _ : state) {
        prefs->setInt("TotalCoins", ++coins);
        prefs->commit();
    }
    state.counters["persistent"] = prefs->persistent() ? 1 : 0;
}
BENCHMARK(BM_CommitWhileTheFileCannotBeWritten);

// Most frames change nothing: the commit must then cost next to nothing.
void BM_CommitWithNothingChanged(benchmark::State& state) {
    TempStore store;
    for (auto _ : state) store.prefs->commit();
}
BENCHMARK(BM_CommitWithNothingChanged);

}  // namespace

// The dump of a world whose store holds many entries (a replay of a recording that kept them):
// linear in the entries, so a tenfold store costs about tenfold.
void BM_DumpOfALargeStore(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < state.range(0); ++i) world.prefs().setInt("Key" + std::to_string(i), i);
    for (auto _ : state) benchmark::DoNotOptimize(world.dump());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DumpOfALargeStore)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(200000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
