#pragma once
// Runs the tiltride program as a person would, capturing its exit code and output.
#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

RunResult runTiltride(const std::vector<std::string>& args);

// The program started in the background, its output thrown away; killed when the object dies
// if it still runs.
class RunningTiltride {
public:
    explicit RunningTiltride(const std::vector<std::string>& args);
    ~RunningTiltride();
    RunningTiltride(const RunningTiltride&) = delete;
    RunningTiltride& operator=(const RunningTiltride&) = delete;

    bool started() const { return pid_ > 0; }
    // Sends `signal` and waits for the end: the exit code, or 128 + the signal that ended it.
    int killAndWait(int signal);

private:
    pid_t pid_ = -1;
};

// A fresh temporary folder, removed when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& text) const;
    std::string read(const std::string& name) const;

private:
    std::string path_;
};

}  // namespace testing_support
