#pragma once
// When a frame of the window's loop may end and the next begin.
#include <algorithm>
#include <chrono>

namespace app {

class FramePacing {
public:
    using Clock = std::chrono::steady_clock;
    // A display's picture: the pace of frames that only draw again.
    static constexpr Clock::duration kDisplayFrame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));

    // The frame began at `start`. A frame that stepped nothing (a paused or slowed replay,
    // drawn again as it stands) ends a display frame after its start, whatever its own drawing
    // took, so that its pictures come evenly; with an --fps-cap `budget` (zero for none) no
    // frame ends before start + budget.
    static Clock::time_point frameEnd(Clock::time_point start, bool held, Clock::duration budget) {
        Clock::time_point end = start;
        if (held) end = start + kDisplayFrame;
        if (budget > Clock::duration::zero()) end = std::max(end, start + budget);
        return end;
    }
};

}  // namespace app
