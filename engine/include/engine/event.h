#pragma once
// Multicast events: handlers run synchronously in subscription order.
// A handler may subscribe or unsubscribe during a raise: removed handlers are skipped at once,
// added ones are first called by the next raise.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Unsubscribes when it dies or is reset; movable, not copyable.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& o) noexcept : cancel_(std::move(o.cancel_)) { o.cancel_ = nullptr; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            cancel_ = std::move(o.cancel_);
            o.cancel_ = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset() {
        if (cancel_) {
            auto c = std::move(cancel_);
            cancel_ = nullptr;
            c();
        }
    }
    bool active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    [[nodiscard]] Subscription subscribe(Handler handler) {
        const std::uint64_t id = ++state_->nextId;
        state_->slots.push_back({id, std::move(handler), true});
        std::weak_ptr<State> weak = state_;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) s->remove(id);
        });
    }

    void raise(Args... args) {
        auto state = state_;  // a handler may drop the last owner of the event's holder
        ++state->raising;
        const std::size_t count = state->slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!state->slots[i].live) continue;
            Handler h = state->slots[i].handler;  // the slot vector may grow during the call
            h(args...);
        }
        if (--state->raising == 0) state->compact();
    }

    bool hasSubscribers() const {
        for (auto& s : state_->slots)
            if (s.live) return true;
        return false;
    }

    void clear() {
        for (auto& s : state_->slots) s.live = false;
        if (state_->raising == 0) state_->compact();
    }

private:
    struct Slot {
        std::uint64_t id;
        Handler handler;
        bool live;
    };
    struct State {
        std::vector<Slot> slots;
        std::uint64_t nextId = 0;
        int raising = 0;
        void remove(std::uint64_t id) {
            for (auto& s : slots)
                if (s.id == id) s.live = false;
            if (raising == 0) compact();
        }
        void compact() {
            std::erase_if(slots, [](const Slot& s) { return !s.live; });
        }
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
