// The progress store as the game opens it in its data folder, driven through the program
// itself: one game at a time on a folder, and what a killed game leaves behind.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "engine/prefs.h"
#include "support/run_binary.h"

using testing_support::runTiltride;
using testing_support::TempDir;

namespace {

// An input file of `runs` rides on the gameplay scene that each collect `coins` coins and go
// straight to the tally, which banks them, then reload the scene: three frames a run at 60 fps.
std::string bankingScript(int runs, int coins) {
    std::ostringstream s;
    for (int run = 0; run < runs; ++run) {
        const int frame = 3 * run;
        s << frame / 60.0 << " call UIControl.SetCoins " << coins << "\n"
          << (frame + 1) / 60.0 << " call UIControl.gameOverStatus\n"
          << (frame + 2) / 60.0 << " scene GamePlay\n";
    }
    s << (3 * runs + 1) / 60.0 << " quit\n";
    return s.str();
}

std::vector<std::string> bankingRide(const TempDir& io, const std::string& dataDir) {
    return {"--headless",        "--scene",    "GamePlay", "--input",
            io.file("bank.txt"), "--data-dir", dataDir};
}

TEST(StoreSetup, ASecondGameOnTheSameFolderIsRefusedAndNoCoinIsLost) {
    TempDir io;
    io.write("bank.txt", bankingScript(1, 27));
    const std::string store = io.file("progress.sqlite");
    {
        auto seed = engine::PlayerPrefs::open(store);
        ASSERT_TRUE(seed && seed->persistent());
        seed->setInt("TotalCoins", 100);
    }

    // The first game has read the balance and is riding; a second one starts on the same folder.
    std::string inUse;
    auto first = engine::PlayerPrefs::open(store, &inUse);
    ASSERT_TRUE(first) << inUse;
    const auto second = runTiltride(bankingRide(io, io.path()));
    EXPECT_EQ(second.exitCode, 2) << second.err;
    EXPECT_NE(second.err.find("has the progress store " + store + " open"), std::string::npos)
        << second.err;
    EXPECT_NE(second.err.find("--data-dir"), std::string::npos) << second.err;

    // The first game banks its run and ends; then the next game is welcome and banks its own.
    first->setInt("TotalCoins", first->getInt("TotalCoins") + 27);
    first.reset();
    const auto third = runTiltride(bankingRide(io, io.path()));
    ASSERT_EQ(third.exitCode, 0) << third.err;
    // Every game that ran banked its 27 coins, and every one of them is there.
    const int gamesThatBanked = 2 + (second.exitCode == 0 ? 1 : 0);
    EXPECT_EQ(engine::PlayerPrefs::open(store)->getInt("TotalCoins"), 100 + 27 * gamesThatBanked);
}

TEST(StoreSetup, GamesOnFoldersOfTheirOwnRunSideBySide) {
    TempDir io;
    io.write("bank.txt", bankingScript(1, 5));
    std::string inUse;
    auto elsewhere = engine::PlayerPrefs::open(io.file("a/progress.sqlite"), &inUse);
    ASSERT_TRUE(elsewhere) << inUse;
    const auto r = runTiltride(bankingRide(io, io.file("b")));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(engine::PlayerPrefs::open(io.file("b/progress.sqlite"))->getInt("TotalCoins"), 5);
}

}  // namespace
