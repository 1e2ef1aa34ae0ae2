#pragma once
// The figures of a run's frames: frame times (mean, median, 99th percentile, longest), draw
// calls and triangles a frame (mean and most), the process's peak resident memory, and the
// time from the program's start to its first presented frame. The window's F3 overlay shows
// them live; `tiltride --stats FILE` writes them as JSON when the run ends.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class FrameStats {
public:
    // One frame: the time since the one before (milliseconds), and what it drew.
    void addFrame(double milliseconds, int drawCalls, std::int64_t triangles);
    void setFirstFrameMs(double ms) { firstFrameMs_ = ms; }

    struct Summary {
        long long frames = 0;
        double meanMs = 0, p50Ms = 0, p99Ms = 0, maxMs = 0;
        double drawCallsMean = 0, trianglesMean = 0;
        int drawCallsMax = 0;
        std::int64_t trianglesMax = 0;
        std::optional<double> firstFrameMs;     // unknown until the first frame is shown
        std::optional<long long> peakMemoryKb;  // VmHWM; unknown where /proc does not tell
    };
    // Frame times over the frames seen; the first frame (start-up work) is left out of the
    // times once there are others.
    Summary summary() const;
    nlohmann::json toJson() const;
    // Writes toJson() to `path`; false (with the reason) when it cannot be written.
    bool write(const std::string& path, std::string& error) const;

    // The process's peak resident memory in kilobytes, from /proc/self/status.
    static std::optional<long long> peakResidentKb();

private:
    std::vector<float> frameMs_;
    double drawCallsSum_ = 0, trianglesSum_ = 0;
    int drawCallsMax_ = 0;
    std::int64_t trianglesMax_ = 0;
    std::optional<double> firstFrameMs_;
};

}  // namespace engine
