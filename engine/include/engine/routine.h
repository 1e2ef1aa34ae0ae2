#pragma once
// Step-wise routines as C++20 coroutines. A routine belongs to a behaviour and ends with it
// (or when its object is deactivated). It runs at once up to its first wait, then resumes
// in the routine phase of the frame once the wait is over:
//
//   engine::Routine Loader::download() {
//       co_await engine::WaitSeconds{1.0f};          // game time: frozen at time scale 0
//       co_await engine::NextFrame{};
//       co_await engine::WaitUntil{[this] { return done_; }};
//       engine::WaitUntil finished{[request] { return request->done(); }};
//       co_await std::move(finished);                  // see below
//       co_await other();                              // a nested routine, to its end
//   }
//
// GCC 12 destroys a temporary awaited object twice when the condition holds captured values
// that own something (a shared_ptr, a string): await a named WaitUntil then, as above. A
// condition that captures only `this` or plain pointers may be written in place.
#include <coroutine>
#include <exception>
#include <functional>
#include <string>

namespace engine {

struct WaitSeconds {
    float seconds;
};
struct WaitUnscaledSeconds {
    float seconds;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, GameTime, UnscaledTime, Frame, Condition, Nested };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;     // GameTime / UnscaledTime
        long long frame = 0;  // Frame: resume on a later frame than this
        std::function<bool()> condition;
        Handle nested;  // Nested: run this one to its end first
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitUnscaledSeconds w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(const WaitUntil& w);
        std::suspend_always await_transform(Routine&& child);
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }

    // Runs the routine as far as it can go now. Returns false once it has ended; an error
    // thrown inside is logged under `who` and ends it.
    bool step(const std::string& who);

    Handle release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

private:
    void destroy() {
        if (h_) h_.destroy();
        h_ = nullptr;
    }
    Handle h_;
};

}  // namespace engine
