// The bot and the economy report as people run them: what they print, what they refuse, and
// what the economy buys with a balance to spend.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <tuple>

#include "engine/prefs.h"
#include "support/run_binary.h"

using testing_support::runTiltride;
using testing_support::TempDir;

// Runs the bot and economy commands as child processes and checks their output, their refusals and
// the progress they leave behind. The bot tests read the printed table and the error stream. The
// economy test seeds a progress store, lets the command spend from it, then compares the JSON
// report, the plot and the reopened store with each other.
TEST(BotCommand, PrintsEachRunAndASummary) {
    auto r = runTiltride({"bot", "--skill", "novice", "--runs", "2", "--seed", "5", "--max-minutes",
                          "0.5", "--progress"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("bot novice: 2 runs from seed 5"), std::string::npos) << r.out;
    // A row starts with the run number and its seed. Seeds count up from the given one, so run 1
    // uses 5 and run 2 uses 6.
    EXPECT_NE(r.out.find("\n   1          5 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n   2          6 "), std::string::npos) << r.out;
    for (const char* row : {"riding s", "distance m", "score", "coins", "close calls", "median"})
        EXPECT_NE(r.out.find(row), std::string::npos) << row;
    // Progress goes to the error stream, apart from the table on standard output.
    EXPECT_NE(r.err.find("2/2 runs"), std::string::npos) << "the progress bar: " << r.err;
}

TEST(BotCommand, RefusesAnUnknownSkill) {
    // Both commands must refuse the name with the same list of valid skills.
    for (const char* command : {"bot", "economy"}) {
        auto r = runTiltride({command, "--skill", "godlike", "--runs", "1"});
        EXPECT_EQ(r.exitCode, 2) << command;
        EXPECT_NE(r.err.find("novice, average or expert"), std::string::npos) << r.err;
    }
}

// With 5000 coins banked the bot buys the cheapest goods first, one chain level after the
// other, rides the bike it bought, and the store says so.
TEST(EconomyCommand, BuysTheCheapestGoodsFirstWithTheShopsKeys) {
    TempDir io;
    const std::string data = io.file("data");
    std::filesystem::create_directories(data);
    {
        // This handle lives only in the inner block, so it is gone before the child process opens
        // the same file.
        auto prefs = engine::PlayerPrefs::open(data + "/progress.sqlite");
        ASSERT_TRUE(prefs);
        prefs->setInt("TotalCoins", 5000);
        // The coins must be committed here, since the command reads them from the file in another
        // process.
        prefs->commit();
    }
    auto r =
        runTiltride({"economy", "--skill", "novice", "--runs", "1", "--max-minutes", "0.3",
                     "--data-dir", data, "--json", io.file("e.json"), "--plot", io.file("e.svg")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto report = nlohmann::json::parse(io.read("e.json"));
    std::vector<std::string> bought;
    for (const auto& p : report["purchases"]) bought.push_back(p["good"].get<std::string>());
    // Order matters in this comparison: magnet level 2 comes after bike 1, not straight after
    // level 1.
    const std::vector<std::string> expected = {"magnet level 1", "multiplier level 1",
                                               "boost level 1", "bike 1", "magnet level 2"};
    EXPECT_EQ(bought, expected) << r.out;
    // 5000 coins do not cover everything, so some goods must be listed as not reached.
    EXPECT_FALSE(report["notReached"].empty());
    EXPECT_NE(io.read("e.svg").find("<svg"), std::string::npos);
    EXPECT_NE(io.read("e.svg").find("magnet level 2"), std::string::npos);

    // Opened afresh after the run, to see what the command saved and not only what it reported.
    auto prefs = engine::PlayerPrefs::open(data + "/progress.sqlite");
    ASSERT_TRUE(prefs);
    // The count equals the levels bought: two for the magnet, one for the boost.
    EXPECT_EQ(prefs->getInt("MagnetPurchaseCount"), 2);
    EXPECT_EQ(prefs->getInt("BoostPurchaseCount"), 1);
    EXPECT_EQ(prefs->getInt("LockBus1"), 1);
    EXPECT_EQ(prefs->getInt("SelectedBus"), 1);
    // Index 4 is the last of the five expected purchases, so its remaining balance must be the
    // stored one.
    EXPECT_EQ(prefs->getInt("TotalCoins"), report["purchases"][4]["balanceAfter"].get<int>());
}

// The coins pay for the garage at the pace it is priced for: a novice takes 60 coins a minute
// of riding or more, an average rider 150, and the report says so.
TEST(EconomyCommand, RidersEarnCoinsAtThePaceTheGarageIsPricedFor) {
    TempDir io;
    for (const auto& [skill, runs, least] :
         {std::tuple{"novice", "40", 60.0}, std::tuple{"average", "20", 150.0}}) {
        auto r = runTiltride({"economy", "--skill", skill, "--runs", runs, "--json",
                              io.file(std::string(skill) + ".json")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto report = nlohmann::json::parse(io.read(std::string(skill) + ".json"));
        const double perMinute = report["coinsPerMinute"].get<double>();
        EXPECT_GE(perMinute, least) << skill;
        EXPECT_NEAR(perMinute,
                    report["coinsEarned"].get<double>() / report["minutes"].get<double>(), 1e-6);
        EXPECT_NE(r.out.find("coins a minute of riding"), std::string::npos) << r.out;
    }
}
