// The window runner as a start of `tiltride` runs it: the Showcase drawn into a screenshot whose
// regions have the expected colours, the one-line refusal without a display, and silence with
// one log line where there is no sound device.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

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
#include "engine/camera_system.h"
#include "engine/log.h"
#include "engine/input.h"
#include "engine/rect_transform.h"
#include "engine/sdl/sdl_window.h"
#include "engine/screen_point.h"
#include "engine/world.h"
#include "ride/bike_camera.h"
#include "engine/sdl/sdl_events.h"
#include "engine/sdl/xvfb_child.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

extern char** environ;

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

// Runs the tiltride program with extra environment (and without the variables named in
// `unset`), optionally under xvfb-run; returns the exit code, standard error in `err`.
int runProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
               const std::vector<std::string>& unset, bool underXvfb, std::string& err) {
    TempDir io;
    std::vector<std::string> argv;
    if (underXvfb)
        argv = {"xvfb-run", "-a",
                "-n",       testing_support::xvfbServerNumber(),
                "-s",       "-screen 0 1280x720x24 -noreset"};
    argv.push_back(TILTRIDE_BINARY);
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envs = env;
    // Each run gets a data folder of its own: the player's real one stays untouched, and runs
    // side by side never meet the store's one-game-at-a-time lock.
    if (std::none_of(env.begin(), env.end(),
                     [](const std::string& v) { return v.starts_with("TILTRIDE_DATA_DIR="); }))
        envs.push_back("TILTRIDE_DATA_DIR=" + io.file("data"));
    for (char** e = environ; *e; ++e) {
        if (std::string_view(*e).starts_with("TILTRIDE_DATA_DIR=")) continue;
        const std::string v(*e);
        bool drop = false;
        for (const auto& name : unset) drop = drop || v.starts_with(name + "=");
        for (const auto& set : env) drop = drop || v.starts_with(set.substr(0, set.find('=') + 1));
        if (!drop) envs.push_back(v);
    }
    std::vector<char*> rawArgs, rawEnv;
    for (auto& a : argv) rawArgs.push_back(a.data());
    rawArgs.push_back(nullptr);
    for (auto& e : envs) rawEnv.push_back(e.data());
    rawEnv.push_back(nullptr);
    const std::string errPath = io.file("err");
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    int status = 0, code = -1;
    if (posix_spawnp(&pid, rawArgs[0], &files, nullptr, rawArgs.data(), rawEnv.data()) == 0) {
        waitpid(pid, &status, 0);
        code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&files);
    err = readWholeFile(errPath);
    return code;
}

bool haveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") ==
           0;
}

}  // namespace

// The program as a player starts it, under a virtual X server.
TEST(WindowProgram, ShowcaseScreenshotFromTheCommandLine) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run and Xvfb are needed (Debian: xvfb, xauth)";
    TempDir dir;
    const std::string shot = dir.file("shot.png"), stats = dir.file("stats.json");
    std::string err;
    const int code = runProgram(
        {"--scene", "Showcase", "--frames", "10", "--screenshot", shot, "--fps-cap", "120",
         "--data-dir", dir.file("data"), "--stats", stats},
        {"SDL_AUDIODRIVER=dummy", testing_support::windowAsanOptions()}, {"DISPLAY"}, true, err);
    if (err.find("Xvfb failed to start") != std::string::npos) GTEST_SKIP() << err;
    ASSERT_EQ(code, 0) << err;
    const Picture p = Picture::load(shot);
    ASSERT_EQ(p.width, 1280) << err;
    ASSERT_EQ(p.height, 720);
    const RegionStats sky = statsOf(p, 600, 10, 80, 20);
    EXPECT_GT(sky.b, sky.r + 30) << describe(sky);
    const RegionStats box = statsOf(p, 30, 30, 420, 90);
    EXPECT_LT(box.darkest, 40) << describe(box);
    EXPECT_GT(box.lightest, 200) << describe(box);
    // The run's figures, written as it ended.
    const nlohmann::json figures = nlohmann::json::parse(readWholeFile(stats), nullptr, false);
    ASSERT_TRUE(figures.is_object()) << readWholeFile(stats);
    // Every frame drawn counts: at 120 frames a second some come between the ten steps'
    // frames, which --frames counts.
    EXPECT_GE(figures["frames"].get<int>(), 10);
    EXPECT_LE(figures["frames"].get<int>(), 40);
    EXPECT_GT(figures["frameMs"]["mean"].get<double>(), 0.0);
    EXPECT_GE(figures["frameMs"]["max"].get<double>(), figures["frameMs"]["p99"].get<double>());
    EXPECT_GT(figures["drawCalls"]["max"].get<int>(), 0);
    EXPECT_GT(figures["triangles"]["mean"].get<double>(), 0.0);
    EXPECT_GT(figures["peakResidentKb"].get<long long>(), 10000);
    EXPECT_GT(figures["firstFrameMs"].get<double>(), 0.0);
}

// A player's terminal shows the start's facts; the game's own lines go to the log file, in the
// data folder unless --log names one, and to the terminal too with --verbose.
TEST(WindowProgram, GameLinesGoToTheLogFileAndTheTerminalGetsTheStartsFacts) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run and Xvfb are needed (Debian: xvfb, xauth)";
    TempDir dir;
    const std::string gameLine = "Creating Ads Handler Instance";
    const std::vector<std::string> env{"SDL_AUDIODRIVER=dummy",
                                       testing_support::windowAsanOptions()};
    const std::vector<std::string> plain{"--scene", "Showcase",   "--frames",
                                         "5",       "--data-dir", dir.file("data")};
    std::string err;
    int code = runProgram(plain, env, {"DISPLAY"}, true, err);
    if (err.find("Xvfb failed to start") != std::string::npos) GTEST_SKIP() << err;
    ASSERT_EQ(code, 0) << err;
    EXPECT_NE(err.find("Window: 1280x720"), std::string::npos) << err;
    EXPECT_NE(err.find("Log: " + dir.file("data/tiltride.log")), std::string::npos) << err;
    EXPECT_EQ(err.find(gameLine), std::string::npos) << err;
    const std::string log = readWholeFile(dir.file("data/tiltride.log"));
    EXPECT_NE(log.find(gameLine), std::string::npos) << log;
    EXPECT_NE(log.find("Window: 1280x720"), std::string::npos) << log;

    std::vector<std::string> verbose = plain;
    verbose.push_back("--verbose");
    ASSERT_EQ(runProgram(verbose, env, {"DISPLAY"}, true, err), 0) << err;
    EXPECT_NE(err.find(gameLine), std::string::npos) << err;

    std::vector<std::string> named = plain;
    named.insert(named.end(), {"--log", dir.file("named.log")});
    ASSERT_EQ(runProgram(named, env, {"DISPLAY"}, true, err), 0) << err;
    EXPECT_NE(readWholeFile(dir.file("named.log")).find(gameLine), std::string::npos);
    EXPECT_EQ(err.find(gameLine), std::string::npos) << err;
}

// SDL would fall back to drawing off screen here; the program must not run unseen.
TEST(WindowProgram, WithoutADisplayExitsWithOneLineSayingHowToRunHeadless) {
    std::string err;
    const int code = runProgram({"--scene", "Showcase", "--frames", "1"}, {},
                                {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, false, err);
    EXPECT_EQ(code, 2) << err;
    int ours = 0;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("tiltride:")) {
            ++ours;
            EXPECT_NE(line.find("no display"), std::string::npos) << line;
            EXPECT_NE(line.find("--headless"), std::string::npos) << line;
        }
    EXPECT_EQ(ours, 1) << err;
}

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
    EXPECT_EQ(log.levelOf("Audio: no sound device"), engine::LogLevel::Notice)
        << "a player's terminal says why the game is silent";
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

// The player drags the ride's window to 800x600: the picture, the HUD's layout and the pointer
// follow the new size, and the next start opens at that size.
XVFB_TEST(WindowRunner, AResizedWindowRelaysTheHudAndIsRememberedForTheNextStart) {
    TempDir dir;
    app::WindowOptions o;
    o.scene = "GamePlay";
    o.frames = 50;
    o.screenshotFile = dir.file("resized.png");
    glm::vec2 pauseBefore{0.0f}, pauseAfter{0.0f}, viewAt{0.0f}, screenAfter{0.0f};
    bool innerView = false;
    auto click = [](engine::SdlWindow& window, glm::vec2 reference, bool down) {
        testing_support::pushMouseButton(
            window.id(), down,
            reference * glm::vec2(window.size()) /
                glm::vec2(engine::kReferenceWidth, engine::kReferenceHeight));
    };
    o.afterFrame = [&](engine::World& world, engine::SdlWindow& window, long long frame) {
        if (BIKECamera* camera = BIKECamera::Static.get()) innerView = camera->isInnerCamera;
        engine::GameObject* pause = world.find("pauseIngame");
        engine::GameObject* view = world.find("CameraChangeAngleBtn");
        if (!pause || !view) return;
        if (frame == 5) {
            pauseBefore = engine::screenPointOf(world, *pause).value_or(glm::vec2(-1.0f));
            window.setSize({800, 600});
        }
        if (frame == 20) {
            screenAfter = world.cameras().screenSize();
            pauseAfter = engine::screenPointOf(world, *pause).value_or(glm::vec2(-1.0f));
            viewAt = engine::screenPointOf(world, *view).value_or(glm::vec2(-1.0f));
            click(window, viewAt, true);  // where the resized window shows the button
        }
        if (frame == 21) click(window, viewAt, false);
    };
    ASSERT_EQ(app::runWindow(o), 0);
    EXPECT_EQ(screenAfter, glm::vec2(800.0f, 600.0f));
    EXPECT_TRUE(innerView) << "the click on the camera button where it now is changed the view";
    // The pause button keeps to the top right corner, as far from it as the layout's scale
    // makes its place on the reference screen (reference pixels stretch with the window).
    EXPECT_GT(pauseBefore.x, 1150.0f);
    EXPECT_LT(pauseBefore.y, 100.0f);
    const glm::vec2 expected = engine::ScreenLayout{{800.0f, 600.0f}}.referencePoint(
        {1.0f, 0.0f}, pauseBefore - glm::vec2(engine::kReferenceWidth, 0.0f));
    EXPECT_NEAR(pauseAfter.x, expected.x, 2.0f);
    EXPECT_NEAR(pauseAfter.y, expected.y, 2.0f);
    const Picture p = Picture::load(o.screenshotFile);
    ASSERT_EQ(p.width, 800);
    ASSERT_EQ(p.height, 600);
    // The picture shows the pause button there: its light label on its dark face.
    const int px = static_cast<int>(pauseAfter.x * 800.0f / 1280.0f);
    const int py = static_cast<int>(pauseAfter.y * 600.0f / 720.0f);
    const RegionStats face = statsOf(p, px - 15, py - 2, 4, 4);
    const RegionStats label = statsOf(p, px - 6, py - 6, 12, 12);
    EXPECT_LT(face.lightest, 110) << describe(face);
    EXPECT_GT(label.lightest, 180) << describe(label);

    // The next start without --size opens at the size the window was left at.
    engine::ScopedLogCapture log;
    app::WindowOptions again;
    again.scene = "Showcase";
    again.frames = 2;
    ASSERT_EQ(app::runWindow(again), 0);
    EXPECT_TRUE(log.contains("Window: 800x600")) << (log.lines().empty() ? "" : log.lines()[0]);
}
