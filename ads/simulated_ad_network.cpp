#include "ads/simulated_ad_network.h"

#include "engine/random.h"

namespace {
// Frame times are sums of float steps: a request due at exactly a frame's time must not
// wait one more frame for a rounding error.
constexpr double kTimeSlack = 1e-6;

void raise(const std::function<void()>& callback) {
    if (callback) callback();
}
}  // namespace

void SimulatedAdNetwork::initialize() {
    if (state_ == State::Uninitialised) state_ = State::Idle;
}

bool SimulatedAdNetwork::load(double now, engine::Random& random) {
    if (state_ != State::Idle) return false;
    // A fill of 1 always fills and 0 never does, whatever the draw.
    willFill_ = fill_ >= 1 || (fill_ > 0 && random.value() < fill_);
    answerAt_ = now + latency_;
    state_ = State::Loading;
    return true;
}

void SimulatedAdNetwork::tick(double now) {
    if (state_ != State::Loading || now + kTimeSlack < answerAt_) return;
    if (willFill_) {
        state_ = State::Ready;
        raise(onLoaded);
    } else {
        state_ = State::Idle;
        raise(onLoadFailed);
    }
}

bool SimulatedAdNetwork::show(double now) {
    if (state_ != State::Ready) return false;
    state_ = State::Showing;
    shownAt_ = now;
    raise(onOpened);
    return true;
}

void SimulatedAdNetwork::close(double now) {
    if (state_ != State::Showing) return;
    lastShown_ = now - shownAt_;
    state_ = State::Idle;
    raise(onClosed);
}

void SimulatedAdNetwork::expire() {
    if (state_ != State::Ready) return;
    state_ = State::Idle;
    raise(onExpired);
}
