// The window's size: the --size argument, refused with exit code 2 when it is not a usable size,
// and the size remembered in the data folder for the next start.
#include <gtest/gtest.h>

#include "app/window_size.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

using testing_support::runTiltride;

// Bad sizes go through the real program, because the exit code and the text on stderr are what is
// checked; good ones go straight to the parser.
TEST(WindowSizeArgument, BadSizesAreRefusedWithExitTwoBeforeAnythingRuns) {
    testing_support::TempDir dir;
    struct Case {
        const char* size;
        const char* says;
    };
    // The first eight do not read as two whole numbers, and 99999999 is refused in the same way
    // instead of as too large. The rest read well but miss a limit, three of them by one: 319, 239
    // and 16385.
    for (const Case& c :
         {Case{"800", "WIDTHxHEIGHT"}, Case{"800x", "WIDTHxHEIGHT"}, Case{"x600", "WIDTHxHEIGHT"},
          Case{"wide", "WIDTHxHEIGHT"}, Case{"800x600x2", "WIDTHxHEIGHT"},
          Case{"8.5x600", "WIDTHxHEIGHT"}, Case{" 800x600", "WIDTHxHEIGHT"},
          Case{"99999999x600", "WIDTHxHEIGHT"}, Case{"0x0", "320x240"}, Case{"319x600", "320x240"},
          Case{"800x239", "320x240"}, Case{"16385x600", "16384"}}) {
        SCOPED_TRACE(c.size);
        // Headless with one frame, so a size accepted by mistake ends the run quickly instead of
        // leaving a game open.
        auto r = runTiltride(
            {"--size", c.size, "--headless", "--frames", "1", "--data-dir", dir.path()});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("--size"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // Both limits are themselves allowed, and a capital X separates as well as a small one.
    for (const char* good : {"800x600", "1920X1080", "320x240", "16384x16384"}) {
        std::string why;
        EXPECT_TRUE(app::parseWindowSize(good, why)) << good << ": " << why;
    }
    std::string why;
    EXPECT_EQ(app::parseWindowSize("1024x768", why), (app::WindowSize{1024, 768}));
}

// The data folder is a process-wide setting, so TearDown replaces it before the temporary folder
// is removed along with the fixture.
class RememberedSize : public ::testing::Test {
protected:
    void SetUp() override { engine::paths::setPersistentDataDir(dir.file("data")); }
    void TearDown() override { engine::paths::setPersistentDataDir(""); }
    TempDir dir;
};

TEST_F(RememberedSize, NothingRememberedAtFirstThenTheLastSizeKept) {
    EXPECT_FALSE(app::rememberedWindowSize());
    ASSERT_TRUE(app::rememberWindowSize({1000, 500}));
    ASSERT_TRUE(app::rememberWindowSize({800, 600}));
    EXPECT_EQ(app::rememberedWindowSize(), (app::WindowSize{800, 600}));
}

TEST_F(RememberedSize, AnUnusableFileIsReportedOnceAndIgnored) {
    // Empty, not JSON, not an object, height missing, width as text, below the minimum, too large
    // for a 32-bit int, and negative.
    for (const char* text :
         {"", "not json", "[800, 600]", "{\"width\": 800}", "{\"width\": \"800\", \"height\": 600}",
          "{\"width\": 10, \"height\": 10}", "{\"width\": 1e12, \"height\": 600}",
          "{\"width\": -5, \"height\": 600}"}) {
        SCOPED_TRACE(text);
        dir.write("data/window.json", text);
        // A fresh capture for each text, so the count of one line covers this read alone.
        engine::ScopedLogCapture log;
        EXPECT_FALSE(app::rememberedWindowSize());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.levelOf("no usable window size"), engine::LogLevel::Error);
    }
    // Remembering again mends it.
    ASSERT_TRUE(app::rememberWindowSize({640, 480}));
    EXPECT_EQ(app::rememberedWindowSize(), (app::WindowSize{640, 480}));
}

TEST_F(RememberedSize, AFolderThatCannotBeWrittenIsReported) {
    // A plain file stands where the folder should be, so nothing can be created under it, even for
    // a user whom permission bits would not stop.
    dir.write("file", "");
    engine::paths::setPersistentDataDir(dir.file("file"));
    engine::ScopedLogCapture log;
    EXPECT_FALSE(app::rememberWindowSize({800, 600}));
    EXPECT_TRUE(log.contains("cannot remember the window size"));
}
