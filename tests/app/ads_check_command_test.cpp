// "tiltride ads-check FILE" as a settings-document author runs it.
#include <gtest/gtest.h>

#include <fstream>

#include "support/run_binary.h"

using testing_support::runTiltride;
using testing_support::TempDir;

// The exit code tells the two kinds of failure apart: 1 for a document that cannot be used, 2 for
// a mistake on the command line.
TEST(AdsCheckCommand, AcceptsTheShippedDocumentAndRejectsABrokenOne) {
    auto good = runTiltride({"ads-check", std::string(TILTRIDE_SOURCE_DATA_DIR) +
                                              "/VEXAAds/ManualXML/com.pembrook.tiltride.xml"});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_NE(good.out.find("GameplayHome"), std::string::npos);

    TempDir dir;
    // Neither element is closed, so this is not well-formed XML.
    dir.write("bad.xml", "<Pembrook_SERVER><Advertisement>");
    auto bad = runTiltride({"ads-check", dir.file("bad.xml")});
    EXPECT_EQ(bad.exitCode, 1);
    // The two streams are joined because the test asks only that something is said, not where.
    EXPECT_FALSE((bad.out + bad.err).empty());

    // With no FILE there is no document to judge, hence 2 and not 1.
    auto missing = runTiltride({"ads-check"});
    EXPECT_EQ(missing.exitCode, 2);
}

TEST(AdsCheckCommand, AdServerMustBeAWebAddress) {
    TempDir dir;
    auto r = runTiltride(
        {"--headless", "--frames", "1", "--data-dir", dir.path(), "--ad-server", "file:///etc"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--ad-server"), std::string::npos);
}

TEST(AdsCheckCommand, AdFillTakesKnownNetworksAndFillsFromZeroToOne) {
    TempDir dir;
    // In turn: an unknown network with a fill in range, a known network with a fill above 1, and a
    // network with no fill at all.
    for (const char* bad : {"Foo=0.5", "Vungle=1.5", "Vungle"}) {
        SCOPED_TRACE(bad);
        auto r = runTiltride(
            {"--headless", "--frames", "1", "--data-dir", dir.path(), "--ad-fill", bad});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("--ad-fill"), std::string::npos) << r.err;
    }
    // Both ends of the range are accepted, and a comma separates the networks.
    auto good = runTiltride({"--headless", "--frames", "1", "--data-dir", dir.path(), "--ad-fill",
                             "AdColony=0,Vungle=1"});
    EXPECT_EQ(good.exitCode, 0) << good.err;
}

TEST(AdsSimulateCommand, PrintsTheSharesOfTheDrawAndRefusesBadFillsAndDocuments) {
    TempDir dir;
    dir.write("split.xml", R"(<Root><Advertisement Name="GamePause"><SkipCount>0</SkipCount>
      <AdvertisementType Name="Chartboost"><Percentage>70</Percentage></AdvertisementType>
      <AdvertisementType Name="Vungle"><Percentage>30</Percentage></AdvertisementType>
      </Advertisement></Root>)");
    // The percentages add up to 100, no occurrence is skipped and both networks always fill, so
    // whichever network is drawn, all 2000 occurrences show an ad: 2000 / 2000 = 100.0%.
    auto r = runTiltride({"ads-simulate", dir.file("split.xml"), "--events", "2000", "--fill",
                          "Chartboost=1,Vungle=1", "--data-dir", dir.path()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("2000 occurrences"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("GamePause:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("shown: 2000 (100.0%)"), std::string::npos) << r.out;
    // The tool writes no analytics into the data folder it reads.
    EXPECT_FALSE(std::ifstream(dir.file("analytics.jsonl")).good());

    EXPECT_EQ(runTiltride({"ads-simulate", dir.file("split.xml"), "--fill", "Vungle=2"}).exitCode,
              2);
    // Zero events is refused as a bad argument, while the absent file below exits 1 as a broken
    // document does.
    EXPECT_EQ(runTiltride({"ads-simulate", dir.file("split.xml"), "--events", "0"}).exitCode, 2);
    EXPECT_EQ(runTiltride({"ads-simulate", dir.file("none.xml")}).exitCode, 1);
}
