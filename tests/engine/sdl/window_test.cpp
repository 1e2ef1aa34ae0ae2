// The window runner as a start of `tiltride` runs it: the Showcase drawn into a screenshot whose
// regions have the expected colours, the one-line refusal without a display, and silence with
// one log line where there is no sound device.
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/window_runner.h"
#include "engine/log.h"
#include "engine/sdl/xvfb_child.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    static Picture load(const std::string& path) {
        Picture p;
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
        if (data) {
            p.rgba.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 4);
            stbi_image_free(data);
        }
        return p;
    }
};

struct RegionStats {
    double r = 0, g = 0, b = 0;          // mean, 0..255
    double darkest = 255, lightest = 0;  // of the pixels' brightness
};

// The region is given in reference pixels of the 1280x720 screen.
RegionStats statsOf(const Picture& p, int x, int y, int w, int h) {
    RegionStats s;
    int n = 0;
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) {
            const unsigned char* px = &p.rgba[(static_cast<std::size_t>(yy) * p.width + xx) * 4];
            s.r += px[0];
            s.g += px[1];
            s.b += px[2];
            const double lum = (px[0] + px[1] + px[2]) / 3.0;
            s.darkest = std::min(s.darkest, lum);
            s.lightest = std::max(s.lightest, lum);
            ++n;
        }
    s.r /= n;
    s.g /= n;
    s.b /= n;
    return s;
}

std::string describe(const RegionStats& s) {
    std::ostringstream out;
    out << "mean rgb (" << s.r << ", " << s.g << ", " << s.b << "), brightness " << s.darkest
        << ".." << s.lightest;
    return out.str();
}

// Captures what the runner writes to standard error.
class CerrCapture {
public:
    CerrCapture() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~CerrCapture() { std::cerr.rdbuf(old_); }
    std::string text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* old_;
};

}  // namespace

XVFB_TEST(WindowRunner, ShowcaseScreenshotHasSkyRoadAndTextBox) {
    TempDir dir;
    app::WindowOptions o;
    o.scene = "Showcase";
    o.frames = 12;
    o.screenshotFile = dir.file("showcase.png");
    ASSERT_EQ(app::runWindow(o), 0);

    const Picture p = Picture::load(o.screenshotFile);
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);

    // The sky above the road, between the title panel and the speed read-out: blue.
    const RegionStats sky = statsOf(p, 600, 10, 80, 20);
    EXPECT_GT(sky.b, 150) << describe(sky);
    EXPECT_GT(sky.b, sky.r + 30) << describe(sky);

    // The middle lane at the bottom of the screen: grey asphalt, neither black nor white.
    const RegionStats road = statsOf(p, 610, 690, 60, 25);
    EXPECT_LT(std::abs(road.r - road.g), 20) << describe(road);
    EXPECT_LT(std::abs(road.g - road.b), 20) << describe(road);
    EXPECT_GT(road.g, 35) << describe(road);
    EXPECT_LT(road.g, 160) << describe(road);

    // The title panel: a dark box with light text in it.
    const RegionStats box = statsOf(p, 30, 30, 420, 90);
    EXPECT_LT(box.darkest, 40) << describe(box);
    EXPECT_GT(box.lightest, 200) << describe(box);

    // The interactable button is brighter than the locked one (same colour, greyed out), at a
    // spot of each that its label leaves free.
    const RegionStats live = statsOf(p, 1025, 295, 16, 10);
    const RegionStats locked = statsOf(p, 1025, 375, 16, 10);
    EXPECT_GT(live.b, 180) << describe(live);
    EXPECT_GT(live.b, locked.b + 40) << describe(live) << " vs " << describe(locked);
}

XVFB_TEST(WindowRunner, SilentWithOneLogLineWithoutASoundDevice) {
    ScopedEnv noSound("SDL_AUDIODRIVER", "no-such-driver");
    engine::ScopedLogCapture log;
    app::WindowOptions o;
    o.scene = "Showcase";
    o.frames = 3;
    EXPECT_EQ(app::runWindow(o), 0);
    int lines = 0;
    for (const auto& l : log.lines())
        if (l.starts_with("Audio: no sound device")) ++lines;
    EXPECT_EQ(lines, 1);
}

TEST(WindowRunner, BadOptionsAreRefusedBeforeAWindowOpens) {
    struct Case {
        const char* what;
        std::string scene;
        std::optional<long long> frames;
        std::string screenshot;
        const char* says;
    };
    const Case cases[] = {
        {"unknown scene", "NoSuchScene", 1, "", "no scene named \"NoSuchScene\""},
        {"screenshot without frames", "Showcase", std::nullopt, "x.png",
         "--screenshot needs --frames"},
    };
    for (const Case& c : cases) {
        CerrCapture err;
        app::WindowOptions o;
        o.scene = c.scene;
        o.frames = c.frames;
        o.screenshotFile = c.screenshot;
        EXPECT_EQ(app::runWindow(o), 2) << c.what;
        EXPECT_NE(err.text().find(c.says), std::string::npos) << c.what << ": " << err.text();
    }
}

XVFB_TEST(WindowRunner, AScreenshotThatCannotBeWrittenIsAnError) {
    CerrCapture err;
    app::WindowOptions o;
    o.scene = "Showcase";
    o.frames = 1;
    o.screenshotFile = "/nonexistent-folder/shot.png";
    EXPECT_EQ(app::runWindow(o), 2);
    EXPECT_NE(err.text().find("cannot write /nonexistent-folder/shot.png"), std::string::npos)
        << err.text();
}

// No X server here at all: SDL's X11 driver finds no display.
TEST(WindowRunner, WithoutADisplaySaysSoInOneLineAndHowToRunHeadless) {
    ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    ScopedEnv display("DISPLAY", "");
    CerrCapture err;
    app::WindowOptions o;
    o.scene = "Showcase";
    o.frames = 1;
    EXPECT_EQ(app::runWindow(o), 2);
    const std::string text = err.text();
    EXPECT_NE(text.find("no display"), std::string::npos) << text;
    EXPECT_NE(text.find("--headless"), std::string::npos) << text;
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: " << text;
}
