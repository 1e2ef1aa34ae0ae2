/*
 * Starts the program under test as a child process and turns the way it ended into one number.
 * Both ways of running it share the same spawn and wait helpers. The blocking run sends output to
 * files in a temporary folder and reads them back after the exit. The background run discards
 * output and keeps the process id until the child is killed and reaped.
 */
#include "support/run_binary.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace testing_support {

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tiltride-test-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    path_ = made ? made : "";
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

namespace {

// Starts the program with its standard output and error going to the named files; -1 when it
// cannot be started.
pid_t spawnTiltride(const std::vector<std::string>& args, const std::string& outPath,
                    const std::string& errPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> argv{TILTRIDE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    // These pointers refer into the strings of argv, so argv must be complete before this loop and
    // stay unchanged until the spawn call returns.
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    pid_t pid = 0;
    const bool ok = posix_spawn(&pid, TILTRIDE_BINARY, &actions, nullptr, raw.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return ok ? pid : -1;
}

// An exit with code 3 gives 3, and death by SIGKILL (9) gives 128 + 9 = 137. A failed wait gives
// -1.
int waitForExit(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

RunResult runTiltride(const std::vector<std::string>& args) {
    TempDir io;
    RunResult result;
    const pid_t pid = spawnTiltride(args, io.file("out"), io.file("err"));
    // Waiting comes before reading, so the child has finished writing. If it never started,
    // exitCode stays -1.
    if (pid > 0) result.exitCode = waitForExit(pid);
    result.out = io.read("out");
    result.err = io.read("err");
    return result;
}

RunningTiltride::RunningTiltride(const std::vector<std::string>& args)
    : pid_(spawnTiltride(args, "/dev/null", "/dev/null")) {}

RunningTiltride::~RunningTiltride() {
    if (pid_ > 0) killAndWait(SIGKILL);
}

int RunningTiltride::killAndWait(int signal) {
    if (pid_ <= 0) return -1;
    kill(pid_, signal);
    const int code = waitForExit(pid_);
    // The system may reuse a reaped id, so forgetting it keeps a second call or the destructor
    // from signalling an unrelated process.
    pid_ = -1;
    return code;
}

}  // namespace testing_support
