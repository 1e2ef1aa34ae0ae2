/*
 * Runs coroutines that pause on timers, frames, conditions or other routines. A co_await stores
 * what it waits for in the promise and suspends; step() later asks ready() whether that wait is
 * over and, if so, resumes the body until its next wait. Nested routines are stepped through their
 * parent.
 */
#include "engine/routine.h"

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = WaitKind::GameTime;
    until = World::get().time().time + static_cast<double>(w.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUnscaledSeconds w) {
    wait = WaitKind::UnscaledTime;
    until = World::get().time().unscaledTime + static_cast<double>(w.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::Frame;
    // Only a later frame count satisfies this, so stepping again within the same frame does not
    // resume the routine.
    frame = World::get().time().frameCount;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(const WaitUntil& w) {
    wait = WaitKind::Condition;
    condition = w.condition;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine&& child) {
    wait = WaitKind::Nested;
    // The promise takes over the child's handle, which ready() destroys once the child ends.
    nested = child.release();
    return {};
}

namespace {
// True when the awaited thing is over (and clears the wait).
bool ready(Routine::promise_type& p, const std::string& who) {
    const Time& t = World::get().time();
    switch (p.wait) {
        case Routine::WaitKind::None:
            return true;
        case Routine::WaitKind::GameTime:
            // The small slack absorbs rounding in summed frame times, which could otherwise delay
            // the wake-up by a frame.
            return t.time + 1e-9 >= p.until;
        case Routine::WaitKind::UnscaledTime:
            return t.unscaledTime + 1e-9 >= p.until;
        case Routine::WaitKind::Frame:
            return t.frameCount > p.frame;
        case Routine::WaitKind::Condition:
            return !p.condition || p.condition();
        case Routine::WaitKind::Nested: {
            if (!p.nested) return true;
            // The raw handle is wrapped just for this step, then released back to the promise. A
            // child that ended by an error also reports false, so the parent carries on.
            Routine child(p.nested);
            const bool running = child.step(who);
            p.nested = child.release();
            if (running) return false;
            p.nested.destroy();
            p.nested = nullptr;
            p.wait = Routine::WaitKind::None;
            return true;
        }
    }
    return true;
}
}  // namespace

// Returns true while work remains, and false for an empty, finished or failed routine.
bool Routine::step(const std::string& who) {
    if (!h_ || h_.done()) return false;
    auto& p = h_.promise();
    if (!ready(p, who)) return true;
    // Must be cleared before resuming, because the body writes its next wait during resume().
    p.wait = WaitKind::None;
    p.condition = nullptr;
    h_.resume();
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            Log::line("routine of ", who, " ended by an error: ", e.what());
        } catch (...) {
            Log::line("routine of ", who, " ended by an error");
        }
        return false;
    }
    if (h_.done()) return false;
    // A nested routine starts at once, as a routine does.
    if (p.wait == WaitKind::Nested) return ready(p, who) ? step(who) : true;
    return true;
}

}  // namespace engine
