// "tiltride ads-check FILE" as a settings-document author runs it.
#include <gtest/gtest.h>

#include "support/run_binary.h"

using testing_support::runTiltride;
using testing_support::TempDir;

TEST(AdsCheckCommand, AcceptsTheShippedDocumentAndRejectsABrokenOne) {
    auto good = runTiltride({"ads-check", std::string(TILTRIDE_SOURCE_DATA_DIR) +
                                              "/VEXAAds/ManualXML/com.pembrook.tiltride.xml"});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_NE(good.out.find("GameStart"), std::string::npos);

    TempDir dir;
    dir.write("bad.xml", "<Pembrook_SERVER><Advertisement>");
    auto bad = runTiltride({"ads-check", dir.file("bad.xml")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_FALSE((bad.out + bad.err).empty());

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
    for (const char* bad : {"Foo=0.5", "Vungle=1.5", "Vungle"}) {
        SCOPED_TRACE(bad);
        auto r = runTiltride(
            {"--headless", "--frames", "1", "--data-dir", dir.path(), "--ad-fill", bad});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("--ad-fill"), std::string::npos) << r.err;
    }
    auto good = runTiltride({"--headless", "--frames", "1", "--data-dir", dir.path(), "--ad-fill",
                             "AdColony=0,Vungle=1"});
    EXPECT_EQ(good.exitCode, 0) << good.err;
}
