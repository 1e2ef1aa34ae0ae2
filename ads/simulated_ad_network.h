#pragma once
// One simulated ad network SDK: initialised or not, one interstitial request at a time that
// answers after the network's latency (filled or not, by the network's fill rate), a ready
// ad, and the ad on screen until it is closed. Times are unscaled seconds, so a paused or
// slowed game neither hurries nor holds back the network. The fill draws come from the
// simulation's seeded random source, so a run with the same seed gets the same answers.
#include <functional>
#include <string>

namespace engine {
class Random;
}

class SimulatedAdNetwork {
public:
    enum class State { Uninitialised, Idle, Loading, Ready, Showing };

    explicit SimulatedAdNetwork(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    State state() const { return state_; }

    // [Tuning] fill: chance 0 to 1 that a request is filled; latency: seconds until it answers.
    void setTuning(float fill, float latencySeconds) {
        fill_ = fill;
        latency_ = latencySeconds;
    }
    float fill() const { return fill_; }
    float latency() const { return latency_; }

    // The key the SDK registers with: a secret of the service, held here and never logged.
    void setSdkKey(std::string key) { sdkKey_ = std::move(key); }
    bool hasSdkKey() const { return !sdkKey_.empty(); }

    // [SDK operations]
    void initialize();
    bool isInitialized() const { return state_ != State::Uninitialised; }
    // Sends a request unless the network is uninitialised, already loading, holding a ready
    // ad or showing one. The fill is drawn now and told when the latency has passed.
    bool load(double now, engine::Random& random);
    bool isReady() const { return state_ == State::Ready; }
    // Puts the ready ad on screen; false when none is ready.
    bool show(double now);
    bool isShowing() const { return state_ == State::Showing; }
    // Takes the ad off the screen (the player closed it, or its time ran out).
    void close(double now);
    // Seconds the last closed ad was on screen.
    double lastShownSeconds() const { return lastShown_; }
    // The ready ad is no longer valid (it expired): back to idle without a close.
    void expire();
    // Seconds the ad on screen has shown, 0 when none.
    double shownFor(double now) const { return isShowing() ? now - shownAt_ : 0; }

    // Answers a request whose latency has passed. Safe to call more than once a frame.
    void tick(double now);

    // [Callbacks] Raised from tick, show and close, on the main thread.
    std::function<void()> onLoaded;
    std::function<void()> onLoadFailed;
    std::function<void()> onOpened;
    std::function<void()> onClosed;
    std::function<void()> onExpired;

    // Back to a new process's network (tests and tools); tuning and callbacks stay.
    void reset() { state_ = State::Uninitialised; }

private:
    std::string name_;
    std::string sdkKey_;
    State state_ = State::Uninitialised;
    float fill_ = 1;
    float latency_ = 1;
    double answerAt_ = 0;
    bool willFill_ = false;
    double shownAt_ = 0;
    double lastShown_ = 0;
};
