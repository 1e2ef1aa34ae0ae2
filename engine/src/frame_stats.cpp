/*
 * Gathers the time, draw calls and triangles of each frame and reduces them to means, maxima and
 * percentiles. addFrame only stores the time and updates running totals; summary does the heavier
 * work on a copy of the times, so it can be asked for in mid-run. toJson builds on summary, and
 * write on toJson.
 */
#include "engine/private_file.h"
#include "engine/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>

namespace engine {

void FrameStats::addFrame(double milliseconds, int drawCalls, std::int64_t triangles) {
    // A NaN or infinite time is kept as 0 ms: the frame still counts, and the partial sort in
    // summary never meets a NaN, which has no order.
    frameMs_.push_back(std::isfinite(milliseconds) ? static_cast<float>(milliseconds) : 0.0f);
    drawCallsSum_ += drawCalls;
    trianglesSum_ += static_cast<double>(triangles);
    drawCallsMax_ = std::max(drawCallsMax_, drawCalls);
    trianglesMax_ = std::max(trianglesMax_, triangles);
}

FrameStats::Summary FrameStats::summary() const {
    Summary s;
    s.frames = static_cast<long long>(frameMs_.size());
    s.firstFrameMs = firstFrameMs_;
    s.peakMemoryKb = peakResidentKb();
    // Without frames the means would divide by zero.
    if (frameMs_.empty()) return s;
    const double n = static_cast<double>(frameMs_.size());
    s.drawCallsMean = drawCallsSum_ / n;
    s.trianglesMean = trianglesSum_ / n;
    s.drawCallsMax = drawCallsMax_;
    s.trianglesMax = trianglesMax_;
    // The first frame is left out of the time figures, though its draw calls and triangles count.
    // A lone frame stays in, so times is never empty.
    std::vector<float> times(frameMs_.size() > 1 ? frameMs_.begin() + 1 : frameMs_.begin(),
                             frameMs_.end());
    s.meanMs = std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
    // The nearest rank: the smallest time that at least that share of frames keeps to. A
    // partial sort, as the overlay asks twice a second over a run of any length.
    auto rank = [&](double q) {
        // With 10 times, q = 0.99 gives ceil(9.9) = 10, so index 9; q = 0.5 gives index 4.
        const auto k = static_cast<std::size_t>(std::ceil(q * static_cast<double>(times.size())));
        const auto at = times.begin() + static_cast<std::ptrdiff_t>(
                                            std::clamp<std::size_t>(k, 1, times.size()) - 1);
        std::nth_element(times.begin(), at, times.end());
        return static_cast<double>(*at);
    };
    s.p50Ms = rank(0.5);
    s.p99Ms = rank(0.99);
    s.maxMs = *std::max_element(times.begin(), times.end());
    return s;
}

nlohmann::json FrameStats::toJson() const {
    const Summary s = summary();
    auto orNull = [](const auto& v) { return v ? nlohmann::json(*v) : nlohmann::json(nullptr); };
    return {
        {"frames", s.frames},
        {"frameMs", {{"mean", s.meanMs}, {"p50", s.p50Ms}, {"p99", s.p99Ms}, {"max", s.maxMs}}},
        {"drawCalls", {{"mean", s.drawCallsMean}, {"max", s.drawCallsMax}}},
        {"triangles", {{"mean", s.trianglesMean}, {"max", s.trianglesMax}}},
        {"peakResidentKb", orNull(s.peakMemoryKb)},
        {"firstFrameMs", orNull(s.firstFrameMs)},
    };
}

bool FrameStats::write(const std::string& path, std::string& error) const {
    // Only ever a path named on the command line (--stats).
    return PrivateFile::write(path, toJson().dump(2) + "\n", error, Links::Follow);
}

std::optional<long long> FrameStats::peakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) {
            try {
                // stoll skips the padding after the prefix and stops at the unit behind the
                // number.
                return std::stoll(line.substr(6));
            } catch (...) {
                return std::nullopt;
            }
        }
    return std::nullopt;
}

}  // namespace engine
