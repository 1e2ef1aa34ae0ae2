// The progress store as the game opens it in its data folder, driven through the program
// itself: one game at a time on a folder, and what a killed game leaves behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/log.h"
#include "engine/prefs.h"
#include "support/run_binary.h"

using testing_support::RunningTiltride;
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

// What SQLite's own check says of a store file ("ok" when sound).
std::string integrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        else
            verdict = sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return verdict;
}

// A game that banks a run every three frames is killed at a random moment, fifty times over;
// after each kill the store is sound, opens quietly and holds at least what it held before.
TEST(StoreSetup, AGameKilledWhileBankingNeverLosesBankedCoins) {
    constexpr int kKills = 50;
    constexpr int kRuns = 60;
    constexpr int kCoins = 3;
    TempDir io;
    io.write("bank.txt", bankingScript(kRuns, kCoins));
    const std::string data = io.file("data");
    const std::string store = data + "/progress.sqlite";
    const auto ride = bankingRide(io, data);
    using Clock = std::chrono::steady_clock;

    // A whole ride first, to learn how long one lasts here; the kills fall in its first three
    // quarters, since on a busy machine a later ride can run faster than this first one.
    const Clock::time_point start = Clock::now();
    const auto whole = runTiltride(ride);
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    const auto rideTime =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    int banked = engine::PlayerPrefs::open(store)->getInt("TotalCoins");
    ASSERT_EQ(banked, kRuns * kCoins);

    std::mt19937 random(20261223);
    std::uniform_int_distribution<long long> moment(0, rideTime.count() * 3 / 4);
    int killedMidRide = 0, gainedAfterKill = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(testing::Message() << "kill " << kill);
        RunningTiltride game(ride);
        ASSERT_TRUE(game.started());
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        const int code = game.killAndWait(SIGKILL);
        if (code == 128 + SIGKILL)
            ++killedMidRide;
        else
            EXPECT_EQ(code, 0);

        ASSERT_EQ(integrityOf(store), "ok");
        engine::ScopedLogCapture log;
        const int now = engine::PlayerPrefs::open(store)->getInt("TotalCoins");
        EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
        ASSERT_GE(now, banked) << "banked coins went back";
        EXPECT_EQ(now % kCoins, 0) << "a run was banked in part";
        if (now > banked) ++gainedAfterKill;
        banked = now;
    }
    // The store still takes a whole ride on top of what the killed ones left.
    ASSERT_EQ(runTiltride(ride).exitCode, 0);
    EXPECT_EQ(engine::PlayerPrefs::open(store)->getInt("TotalCoins"), banked + kRuns * kCoins);

    std::cout << "[ figures  ] " << kKills << " kills over a ride of " << rideTime.count() / 1000
              << " ms: " << killedMidRide << " mid-ride, " << gainedAfterKill
              << " after some banking; " << banked << " coins banked, none lost\n";
    // Many kills land in the ride, not after its end (the moments are spread over its length).
    EXPECT_GE(killedMidRide, kKills / 5);
}

}  // namespace
