// The golden ride: a scripted ride of fixed seed and input whose final dump is known. Two runs
// agreeing with each other (the runner's determinism test) says nothing about whether either is
// the ride we had yesterday; this compares with a recorded hash of the dump. A change to the
// game's content or rules changes the hash: that is expected, and updating it is one command
// (see the README's "Developing" section), taken on purpose after looking at what changed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/run_binary.h"

using testing_support::runTiltride;
using testing_support::TempDir;

namespace {

const std::string kDataDir = TILTRIDE_TEST_DATA_DIR;
const std::string kInput = kDataDir + "/golden_ride_input.txt";
const std::string kGolden = kDataDir + "/golden_ride.txt";
const std::string kUpdateCommand =
    "TILTRIDE_UPDATE_GOLDEN=1 build/tests/tiltride_tests --gtest_filter='GoldenRide.*'";

// FNV-1a, 64 bits: a fixed, documented hash that no library or platform can change under us.
std::uint64_t fnv1a64(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex(std::uint64_t v) {
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(v));
    return out;
}

// The recorded hash: the file's first line that is not a comment.
std::string recordedHash() {
    std::ifstream in(kGolden);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') return line;
    return {};
}

void record(const std::string& hash) {
    std::ofstream out(kGolden, std::ios::trunc);
    out << "# FNV-1a 64 of the headless dump of golden_ride_input.txt (GamePlay, seed 4, 60 fps, "
           "an empty\n"
           "# data folder, its path written as DATA). Update on purpose when the game changes:\n"
           "#   "
        << kUpdateCommand << "\n"
        << hash << "\n";
}

}  // namespace

TEST(GoldenRide, TheScriptedRideEndsInTheRecordedState) {
    TempDir io;
    const std::string data = io.file("data");
    auto r = runTiltride({"--headless", "--scene", "GamePlay", "--seed", "4", "--fps", "60",
                          "--input", kInput, "--data-dir", data, "--dump", io.file("d.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The data folder is a fresh temporary one each time; its path is no part of the ride.
    std::string dump = io.read("d.json");
    for (std::size_t at; (at = dump.find(data)) != std::string::npos;)
        dump.replace(at, data.size(), "DATA");
    const std::string hash = hex(fnv1a64(dump));

    if (std::getenv("TILTRIDE_UPDATE_GOLDEN")) {
        record(hash);
        std::cout << "recorded the golden ride's hash " << hash << " in " << kGolden << "\n";
        return;
    }
    const auto ride = nlohmann::json::parse(dump)["ride"];
    EXPECT_EQ(recordedHash(), hash)
        << "The golden ride ended in another state: its dump hashes to " << hash << " (frame "
        << nlohmann::json::parse(dump)["frame"] << ", distance " << ride["distanceTravelled"]
        << " m, coins " << ride["collectedCoinsCounts"] << ", crashed " << ride["isGameEnded"]
        << ").\n"
        << "If the game changed on purpose, record the new state with\n  " << kUpdateCommand
        << "\n(or write " << hash << " as the last line of " << kGolden << ") and commit it.";
}
