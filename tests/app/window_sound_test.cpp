// What a player hears, recorded: the game in a window with SDL's disk sound driver writing the
// mixed output to a file. Clicks through the menu, a ride with the throttle held and a crash: the
// recording is not silent, the click and the crash are in it, and the engine's hum rises in
// pitch as the bike speeds up. And the menu with its music: heard throughout, in stereo, never
// at full scale.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "app/game_setup.h"
#include "app/store_setup.h"
#include "engine/audio.h"
#include "engine/sdl/sdl_audio_device.h"
#include "engine/sdl/sdl_events.h"
#include "engine/sdl/window_stack.h"
#include "engine/sdl/xvfb_child.h"
#include "engine/world.h"
#include "ride/game_play_controller.h"
#include "ride/player_bike_control.h"
#include "run_ui/music_player.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = engine::SdlAudioDevice::kSampleRate;

// The left channel of the recording.
struct Recording {
    std::vector<float> samples;

    static Recording load(const std::string& path) {
        const std::string bytes = readWholeFile(path);
        Recording r;
        const std::size_t frames = bytes.size() / 4;
        r.samples.resize(frames);
        for (std::size_t i = 0; i < frames; ++i) {
            std::int16_t left = 0;
            std::memcpy(&left, bytes.data() + i * 4, sizeof left);
            r.samples[i] = static_cast<float>(left) / 32768.0f;
        }
        return r;
    }
    double seconds() const { return static_cast<double>(samples.size()) / kRate; }

    // The samples from `from` for `length` seconds, cut to what was recorded.
    std::vector<float> window(double from, double length) const {
        const auto a = static_cast<std::size_t>(std::max(0.0, from) * kRate);
        const auto b = static_cast<std::size_t>(std::max(0.0, from + length) * kRate);
        if (a >= samples.size()) return {};
        return {samples.begin() + static_cast<std::ptrdiff_t>(a),
                samples.begin() + static_cast<std::ptrdiff_t>(std::min(b, samples.size()))};
    }
};

double rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

float peak(const std::vector<float>& s) {
    float m = 0;
    for (float v : s) m = std::max(m, std::abs(v));
    return m;
}

// The strongest frequency between `low` and `high` Hz (1 Hz steps), by Goertzel's filter.
double strongestFrequency(const std::vector<float>& s, double low, double high) {
    double best = 0, bestPower = -1;
    for (double f = low; f <= high; f += 1.0) {
        const double k = 2.0 * std::cos(2.0 * M_PI * f / kRate);
        double s1 = 0, s2 = 0;
        for (float v : s) {
            const double s0 = v + k * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

void key(const testing_support::WindowStack& s, bool down, SDL_Keycode sym) {
    testing_support::pushKey(s.window->id(), down, sym);
}

}  // namespace

XVFB_TEST(WindowSound, AClickARideAndACrashAreHeardAndTheHumRisesWithSpeed) {
    TempDir dir;
    const std::string recordingFile = dir.file("out.raw");
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", recordingFile);
    GamePlayController::isGameEnded = false;

    Clock::time_point opened;
    double clickAt = 0, rideAt = 0, crashAt = 0;
    float earlySpeed = 0, lateSpeed = 0;
    {
        testing_support::WindowStack s;
        ASSERT_TRUE(s.open());
        engine::World& world = *s.world;
        app::setUpGame(world);
        world.random().setSeed(3);
        auto sound = engine::SdlAudioDevice::open();
        ASSERT_TRUE(sound.device) << sound.message;
        ASSERT_EQ(sound.device->driverName(), "disk");
        world.audio().setDevice(std::move(sound.device));
        opened = Clock::now();
        app::openStore(world);
        ASSERT_TRUE(world.loadSceneNow("MainMenu"));

        // Frames at the display's pace in real time, as the window runner runs them: the sound
        // card takes its samples in real time too.
        auto run = [&](double seconds) {
            const Clock::time_point end =
                Clock::now() +
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
            Clock::time_point last = Clock::now();
            while (Clock::now() < end) {
                const Clock::time_point start = Clock::now();
                s.frame(
                    std::clamp(std::chrono::duration<float>(start - last).count(), 0.001f, 0.1f));
                last = start;
                std::this_thread::sleep_until(start + std::chrono::milliseconds(16));
            }
        };
        auto since = [&] { return std::chrono::duration<double>(Clock::now() - opened).count(); };
        auto bike = [&] { return world.findObjectOfType<playerBIKEControl>(); };

        run(0.6);
        clickAt = since();
        // Play, the first bike and the hills, as a player with a mouse goes through the menu.
        for (const char* control : {"PlayBtn", "Vehicle0", "Env0"}) {
            s.mouseOn(control, true);
            run(0.1);
            s.mouseOn(control, false);
            run(0.3);
        }
        // The start goes through the loading scene, which holds its screen a second first.
        for (int wait = 0; wait < 50 && world.sceneName() != "GamePlay"; ++wait) run(0.1);
        run(0.2);
        ASSERT_EQ(world.sceneName(), "GamePlay");
        ASSERT_NE(bike(), nullptr);
        rideAt = since();
        earlySpeed = bike()->currentSpeed;
        key(s, true, SDLK_w);
        run(6.0);
        lateSpeed = bike()->currentSpeed;

        // A van right ahead on the bike's line, again every half second until the bike hits one
        // (the traffic may remove a second heavy vehicle, and a slow build takes longer frames).
        const Clock::time_point until = Clock::now() + std::chrono::seconds(10);
        while (!GamePlayController::isGameEnded && Clock::now() < until) {
            {
                engine::World::BuildScope build(world);
                engine::GameObject* van =
                    world.instantiate(world.findObjectOfType<GamePlayController>()->trafficCars[3]);
                van->transform().setPosition(bike()->transform().position() +
                                             glm::vec3(0.0f, 0.0f, 6.0f));
            }
            // The first ride's help panel holds the ride 7 s in; Enter closes it.
            key(s, true, SDLK_RETURN);
            for (int i = 0; i < 25 && !GamePlayController::isGameEnded; ++i) run(0.02);
            key(s, false, SDLK_RETURN);
        }
        ASSERT_TRUE(GamePlayController::isGameEnded);
        crashAt = since();
        key(s, false, SDLK_w);
        run(2.0);
        // The world's device closes with the window stack, ending the recording.
    }
    GamePlayController::isGameEnded = false;

    const Recording rec = Recording::load(recordingFile);
    ASSERT_GT(rec.seconds(), crashAt + 1.5) << "the recording is shorter than the run";
    std::printf("recording %.1f s, rms per second:", rec.seconds());
    for (double t = 0; t + 1 <= rec.seconds(); t += 1) std::printf(" %.3f", rms(rec.window(t, 1)));
    std::printf("\n");

    EXPECT_GT(rms(rec.window(0, rec.seconds())), 0.02) << "the game is silent";
    // The click: a sharp sound over the quiet menu (the disk driver runs a little behind).
    EXPECT_GT(peak(rec.window(clickAt - 0.05, 0.35)), 0.1) << "no click at " << clickAt << " s";
    EXPECT_LT(rms(rec.window(clickAt - 0.5, 0.4)), 0.005) << "the menu is not quiet";
    // The crash is louder than the ride's hum.
    EXPECT_GT(peak(rec.window(crashAt - 0.05, 0.5)), 1.5f * peak(rec.window(crashAt - 1.5, 1.0)));

    // The hum's fundamental, early in the ride and just before the crash.
    ASSERT_GT(lateSpeed, earlySpeed + 20.0f);
    const double early = strongestFrequency(rec.window(rideAt + 0.2, 0.5), 30, 300);
    const double late = strongestFrequency(rec.window(rideAt + 5.4, 0.5), 30, 300);
    std::printf("hum %.0f Hz at %.0f units/s, %.0f Hz at %.0f units/s\n", early, earlySpeed, late,
                lateSpeed);
    EXPECT_GT(late, early * 1.3) << early << " Hz, then " << late << " Hz";
    // The wreck is quiet once the crash has faded.
    EXPECT_LT(rms(rec.window(crashAt + 1.3, 0.5)), 0.01);
}

// The menu with the session's music, recorded: every tenth of a second is heard once the
// music has faded in, nothing reaches full scale, and the mix is stereo.
XVFB_TEST(WindowSound, TheMenusMusicPlaysOnInStereoUnderFullScale) {
    TempDir dir;
    const std::string recordingFile = dir.file("menu.raw");
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", recordingFile);
    {
        testing_support::WindowStack s;
        ASSERT_TRUE(s.open());
        engine::World& world = *s.world;
        app::setUpGame(world);
        auto sound = engine::SdlAudioDevice::open();
        ASSERT_TRUE(sound.device) << sound.message;
        world.audio().setDevice(std::move(sound.device));
        MusicPlayer::install(world);
        app::openStore(world);
        ASSERT_TRUE(world.loadSceneNow("MainMenu"));
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(3500);
        while (Clock::now() < end) {
            const Clock::time_point start = Clock::now();
            s.frame(1.0f / 60.0f);
            std::this_thread::sleep_until(start + std::chrono::milliseconds(16));
        }
    }
    const std::string bytes = readWholeFile(recordingFile);
    const std::size_t frames = bytes.size() / 4;
    ASSERT_GT(frames, static_cast<std::size_t>(kRate * 3));
    std::vector<float> left(frames), right(frames);
    int full = 0;
    std::size_t apart = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        std::int16_t l = 0, r = 0;
        std::memcpy(&l, bytes.data() + i * 4, sizeof l);
        std::memcpy(&r, bytes.data() + i * 4 + 2, sizeof r);
        if (std::abs(static_cast<int>(l)) >= 32767 || std::abs(static_cast<int>(r)) >= 32767)
            ++full;
        if (l != r) ++apart;
        left[i] = static_cast<float>(l) / 32768.0f;
        right[i] = static_cast<float>(r) / 32768.0f;
    }
    EXPECT_EQ(full, 0);
    EXPECT_GT(apart, frames / 5) << "the two channels differ";
    // From half a second in (the fade-in), every 100 ms window is above -50 dBFS.
    const std::size_t window = kRate / 10;
    for (std::size_t at = kRate / 2; at + window <= frames; at += window) {
        const std::vector<float> w(left.begin() + static_cast<std::ptrdiff_t>(at),
                                   left.begin() + static_cast<std::ptrdiff_t>(at + window));
        EXPECT_GT(rms(w), 0.00316) << "silent at " << static_cast<double>(at) / kRate << " s";
    }
}
