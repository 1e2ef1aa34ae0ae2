/*
 * Runs a window test in a child copy of the current test program under xvfb-run and turns the
 * child's exit status and log into the result of the calling test. The parent builds the child's
 * arguments and environment, sends its output to a log file, and polls it until it ends or the
 * time limit passes. In the child, the fixture's SetUp skips the test when there is no display,
 * and the parent recognises that skip by its text in the log. The log must therefore outlive the
 * child, and is read only after the child has been waited for.
 */
#include "engine/sdl/xvfb_child.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace testing_support {

namespace {

constexpr auto kChildTimeout = std::chrono::seconds(180);

// Tries each PATH entry in turn; for "/usr/bin:/bin" the first colon is at 8, which leaves "/bin"
// for a last round. Empty entries are passed over, and the error code keeps an unreadable folder
// from throwing.
bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string dir(rest.substr(0, colon));
        std::error_code ec;
        if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / program, ec))
            return true;
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return false;
}

}  // namespace

// The result lies between 100 and 30099: process 31234 starts at 1334.
std::string xvfbServerNumber() {
    // xvfb-run -a takes the first free number from where it starts; tests started together from
    // one number could take the same server, and one would lose it when the other ends. Each
    // test process starts from its own.
    return std::to_string(100 + getpid() % 30000);
}

// Returns a whole environment entry, not just the value: "verbosity=1" becomes
// "ASAN_OPTIONS=verbosity=1:detect_leaks=0". The leak setting goes last so that it overrides one
// already given.
std::string windowAsanOptions() {
    const char* given = std::getenv("ASAN_OPTIONS");
    std::string options = given && *given ? std::string(given) + ":" : std::string();
    return "ASAN_OPTIONS=" + options + "detect_leaks=0";
}

void XvfbChild::SetUp() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "runs inside the X server its parent test starts";
}

void runUnderXvfb(const std::string& childTest) {
    if (!onPath("xvfb-run") || !onPath("Xvfb"))
        GTEST_SKIP() << "xvfb-run and Xvfb are needed for window tests (Debian: xvfb, xauth)";
    std::error_code ec;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    ASSERT_FALSE(ec) << "cannot find this test program: " << ec.message();

    TempDir dir;
    const std::string log = dir.file("child.log");
    // -noreset: Xvfb otherwise resets when its last client leaves, and a test that closes one
    // window and opens the next can reach it mid-reset and find no display.
    std::vector<std::string> args{"xvfb-run",
                                  "-a",
                                  "-n",
                                  xvfbServerNumber(),
                                  "-s",
                                  "-screen 0 1280x720x24 -noreset",
                                  self,
                                  "--gtest_also_run_disabled_tests",
                                  "--gtest_filter=" + childTest};
    std::vector<std::string> env{"SDL_AUDIODRIVER=dummy", "TILTRIDE_DATA_DIR=" + dir.file("data"),
                                 windowAsanOptions()};
    // The variables set above must not appear twice, so inherited copies are dropped. DISPLAY goes
    // too, leaving the child only the server xvfb-run gives it. GoogleTest reads GTEST_ variables
    // as flags, and an inherited shard setting could leave the child with no test to run.
    for (char** e = environ; *e; ++e) {
        const std::string_view v(*e);
        if (v.starts_with("SDL_AUDIODRIVER=") || v.starts_with("TILTRIDE_DATA_DIR=") ||
            v.starts_with("DISPLAY=") || v.starts_with("GTEST_") || v.starts_with("ASAN_OPTIONS="))
            continue;
        env.emplace_back(v);
    }
    // These pointers lead into the strings of args and env, so neither vector may change before
    // the spawn.
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order added: stdout must already be the log when stderr is made a
    // copy of it.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own process group, so that a child that hangs goes down with its X server.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group numbered by the child's own pid, which is what lets kill(-pid)
    // below reach xvfb-run and its descendants.
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "xvfb-run", &files, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    if (spawned != 0) GTEST_SKIP() << "cannot start xvfb-run";

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kChildTimeout;
    bool timedOut = false;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(-pid, SIGKILL);
            // The killed child still has to be reaped, and its output is complete enough to report
            // only after that.
            waitpid(pid, &status, 0);
            timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::string output = readWholeFile(log);
    ASSERT_FALSE(timedOut) << childTest << " did not finish in time:\n" << output;
    // This comes before the exit code is judged, because a server that cannot start also makes
    // xvfb-run fail.
    if (output.find("Xvfb failed to start") != std::string::npos ||
        output.find("xauth command not found") != std::string::npos)
        GTEST_SKIP() << "no X server could be started: " << output;
    if (output.find("[  SKIPPED ] 1 test") != std::string::npos)
        GTEST_SKIP() << "the child skipped:\n" << output;
    // A death by signal is given the shell's form, so signal 11 becomes 139.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    EXPECT_EQ(code, 0) << output;
    // GoogleTest also exits with 0 when the filter matches nothing, so the log must show that one
    // test really passed.
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos)
        << childTest << " did not run and pass:\n"
        << output;
}

}  // namespace testing_support
